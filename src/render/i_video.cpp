#include "i_video.h"

int fullscreen = 1;

// stub: the SDL2 window, palette and events.
void I_InitGraphics() {}
void I_ShutdownGraphics() {}
void I_StartFrame() {}
void I_StartTic() {}
void I_UpdateNoBlit() {}
void I_FinishUpdate() {}
void I_ReadScreen(byte *) {}
void I_SetPalette(const byte *) {}
