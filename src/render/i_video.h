// The game window: SDL2 window, renderer and streaming texture showing
// screen 0 through the palette and gamma curve, the mouse capture, and the
// keyboard, mouse, joystick and window events posted to the event ring.
// Its settings (page_flip, use_vsync, grabmouse, correct_aspect_ratio,
// use_mouse, use_joystick, joystickSens_x/y, usegamma, ...) are the
// configuration variables of m_misc.h.
#pragma once

#include "vorntype.h"

struct SDL_Window;
struct SDL_Renderer;

// 1 while the view fills the screen (rewritten by the frame composer).
extern int fullscreen;

void I_InitGraphics();
void I_InitGraphicsMode();
void I_ShutdownGraphics();
void I_StartFrame();
void I_StartTic();
void I_UpdateNoBlit();
void I_FinishUpdate();
void I_ReadScreen(byte *scr);
// palette: 768 bytes, 256 x red, green, blue.
void I_SetPalette(const byte *palette);

void I_BeginRead();
void I_EndRead();
void I_InitDiskFlash();

// SDL key symbol (SDL_Keycode) to game key code; only codes 1..255 are posted.
int I_TranslateKey(int sdlkey);
int I_ScanCode2VornCode(int a);
int I_VornCode2ScanCode(int a);

// The capture rule, applied before every presented frame.
bool I_MouseShouldBeGrabbed();

// Inspection, for tests.
SDL_Window *I_GetWindow();
SDL_Renderer *I_GetRenderer();
bool I_InGraphicsMode();
bool I_MouseGrabbed();
