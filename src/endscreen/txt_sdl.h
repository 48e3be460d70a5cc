// The text screen layer (an 80 x 25 code page 437 screen with 16 colours and
// blinking, in an SDL2 window of its own) and the end screen shown at exit.
#pragma once

#include "vorntype.h"

#include "txt_font.h"

struct SDL_Surface;
struct SDL_Window;

constexpr int TXT_SCREEN_W = 80;
constexpr int TXT_SCREEN_H = 25;

enum txt_input_mode_t
{
    TXT_INPUT_NORMAL,
    TXT_INPUT_RAW,
    TXT_INPUT_TEXT
};

// Key and button codes returned by TXT_GetChar besides the key codes.
constexpr int TXT_MOUSE_LEFT = 256;
constexpr int TXT_MOUSE_RIGHT = 257;
constexpr int TXT_MOUSE_MIDDLE = 258;
constexpr int TXT_MOUSE_SCROLLUP = 259;
constexpr int TXT_MOUSE_SCROLLDOWN = 260;

// The 16 colours, RGB.
extern const byte ega_colors[16][3];

// Opens the window; 0 on failure (nothing is left open then).
int TXT_Init();
void TXT_Shutdown();
void TXT_SetWindowTitle(const char *title);
// The 4000 bytes of the screen: 25 rows of 80 (character, attribute) pairs.
byte *TXT_GetScreenData();
void TXT_UpdateScreen();
// A key or button code, 0 for a mouse movement into another cell, -1 when no
// event is waiting.
int TXT_GetChar();
// Waits up to timeout milliseconds (0: until an event arrives); shorter while
// a cell blinks, so that the blink is redrawn.
void TXT_Sleep(int timeout);

// The font chosen by TXT_Init, the surface the cells are drawn into, and the
// window (null when closed).
const txt_font_t *TXT_GetFont();
SDL_Surface *TXT_GetSurface();
SDL_Window *TXT_GetWindow();
// Draws every cell into the surface as it looks at time ms since start-up.
void TXT_DrawScreen(unsigned int ms);
// Milliseconds TXT_Sleep(timeout) may wait at most at time ms.
int TXT_SleepLimit(int timeout, unsigned int ms);

// The end screen: copies up to 4000 bytes of ENDQUAB data into the screen (a
// shorter lump leaves the rest of the screen blank), then shows it until a
// key, a mouse button or the window's close button.
void TXT_ShowEndScreen(const byte *endtext, int length);
// Performs the ordinary quit work (I_Quit), then shows the end screen unless
// there is none (null) or the program is unattended.
void I_EndVorn(const byte *endtext, int length);
