// The game window: SDL2 window, renderer and streaming texture showing
// screen 0 through the palette and gamma curve, the mouse capture, and the
// keyboard, mouse, joystick and window events posted to the event ring.
#pragma once

#include "vorntype.h"

struct SDL_Window;
struct SDL_Renderer;

// 1 while the view fills the screen (rewritten by the frame composer).
extern int fullscreen;

// Settings read by the video layer, under their configuration key names.
// stub: these belong to the configuration table (core/m_misc); until it
// defines these keys, the defaults live here behind this accessor.
struct video_config_t
{
    int page_flip = 1;            // accelerated renderer (0: software)
    int use_vsync = 1;            // present in step with the display refresh
    int grabmouse = 1;            // capture the mouse while playing
    int correct_aspect_ratio = 1; // show 320x200 as 320x240
    int video_scale = 1;          // read, not used: the window is desktop full-screen
    int disk_icon = 1;            // the disk indicator hooks are empty
    int use_mouse = 1;
    int use_joystick = 0;
    int joystickSens_x = 0; // axis dead zones
    int joystickSens_y = 0;
};
video_config_t &I_VideoConfig();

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
