// Screenshots: the PCX and BMP writers and the screenshot action.
#pragma once

#include "vorntype.h"

#include <string>

// Write an 8-bit picture of width x height palette indexes (row-major) with a
// 768-byte RGB palette. On a failed or short write the partial file is
// removed; the result says whether the whole file was written.
bool WritePCXfile(const char *filename, const byte *data, int width, int height, const byte *palette);
bool WriteBMPfile(const char *filename, const byte *data, int width, int height, const byte *palette);

// The file images themselves, as the writers put them on disk.
std::string M_PCXImage(const byte *data, int width, int height, const byte *palette);
std::string M_BMPImage(const byte *data, int width, int height, const byte *palette);

// The folder screenshots go to: the current directory when it is writable,
// else the per-user data folder ($XDG_DATA_HOME/tavlin, or
// $HOME/.local/share/tavlin), created when missing; "" when neither works.
std::string M_ScreenShotDir();

// The ga_screenshot action: writes the next free "vorn%02d.pcx" (or ".bmp")
// of screen 0 with the gamma-corrected game palette, reports failure through
// the player's message line, and plays the confirmation sound. The format
// follows screenshot_pcx (m_misc.h).
void M_ScreenShot();
