// The game window, palette and input events.
#pragma once

#include "vorntype.h"

extern int fullscreen;

void I_InitGraphics();
void I_ShutdownGraphics();
void I_StartFrame();
void I_StartTic();
void I_UpdateNoBlit();
void I_FinishUpdate();
void I_ReadScreen(byte *scr);
void I_SetPalette(const byte *palette);
