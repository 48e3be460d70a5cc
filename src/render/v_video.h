// The five 320x200 screens and picture drawing.
#pragma once

#include "vorntype.h"

extern byte *screens[5];
extern int usegamma;

void V_Init();
void V_InitColorTranslation();
// Draws a picture lump (patch format) at x, y on screen scrn.
void V_DrawPatch(int x, int y, int scrn, const byte *patch, int patchlen);
