/*
 * Keeps an 80 x 25 grid of character and attribute bytes in memory and shows it in an SDL window.
 * TXT_Init picks a font, opens the window and its renderer, then makes the indexed surface and the
 * cell buffer, both sized for use by the drawing code. Callers write cells through
 * TXT_GetScreenData; TXT_UpdateScreen draws them into the surface and presents it. TXT_GetChar and
 * TXT_Sleep give the loop in TXT_ShowEndScreen its input and its pace. These functions share the
 * file-level pointers, which are null while the screen is closed. I_EndVorn runs the whole
 * sequence after the quit work.
 */
#include "txt_sdl.h"

#include "i_system.h"
#include "z_zone.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

const byte ega_colors[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xa8}, {0x00, 0xa8, 0x00}, {0x00, 0xa8, 0xa8},
    {0xa8, 0x00, 0x00}, {0xa8, 0x00, 0xa8}, {0xa8, 0x54, 0x00}, {0xa8, 0xa8, 0xa8},
    {0x54, 0x54, 0x54}, {0x54, 0x54, 0xfe}, {0x54, 0xfe, 0x54}, {0x54, 0xfe, 0xfe},
    {0xfe, 0x54, 0x54}, {0xfe, 0x54, 0xfe}, {0xfe, 0xfe, 0x54}, {0xfe, 0xfe, 0xfe},
};

namespace
{
// Two bytes per cell, so 80 * 25 * 2 = 4000.
constexpr int SCREEN_BYTES = TXT_SCREEN_W * TXT_SCREEN_H * 2;

SDL_Window *TXT_SDLWindow;
SDL_Renderer *renderer;
SDL_Surface *screenbuffer;
byte *screendata;
// While TXT_Init runs this may hold &highdpi_font as a marker; a successful start replaces it with
// the normal or large font before the surface is sized.
const txt_font_t *font = &normal_font;
txt_input_mode_t input_mode = TXT_INPUT_NORMAL;
// -1 lies outside the grid, so the first movement inside the window counts as a change of cell.
int mouse_cell_x = -1, mouse_cell_y = -1;

// The display density, or 0 when it cannot be read.
float DisplayDPI()
{
    float ddpi, hdpi, vdpi;
    // The font is chosen before the window exists, so display 0 stands in for whichever display
    // the window opens on.
    if (SDL_GetDisplayDPI(0, &ddpi, &hdpi, &vdpi) != 0)
        return 0;
    return hdpi;
}

const txt_font_t *ChooseFont()
{
    // A font found under the environment's name overrides the measurements below.
    if (const txt_font_t *f = TXT_FindFont(getenv("TEXTSCREEN_FONT")))
        return f;
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0)
        return &highdpi_font;
    // A 1920 x 1080 desktop at 96 dpi yields the highdpi_font marker and at 160 dpi the large
    // font. An unreadable density counts as 0 and so yields the marker too.
    if (desktop.w >= 640 && desktop.h >= 480)
        return DisplayDPI() >= 144 ? &large_font : &highdpi_font;
    return &small_font;
}

bool AnyBlinking()
{
    // Attributes sit at the odd offsets, with the blink flag in bit 7.
    for (int i = 1; i < SCREEN_BYTES; i += 2)
        if (screendata[i] & 0x80)
            return true;
    return false;
}

// The text layer's key code of a scancode (0: none).
int TranslateScancode(SDL_Scancode sc)
{
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return 'a' + (sc - SDL_SCANCODE_A);
    // SDL numbers these keys 1 to 9 and then 0, so 0 falls outside the range and has a case of its
    // own.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return '1' + (sc - SDL_SCANCODE_1);
    // F1 gives 187 and F10 gives 196. F11 and F12 do not continue the run, so the switch handles
    // them.
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10)
        return 187 + (sc - SDL_SCANCODE_F1);
    switch (sc)
    {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_RETURN: return 13;
    case SDL_SCANCODE_ESCAPE: return 27;
    case SDL_SCANCODE_BACKSPACE: return 127;
    case SDL_SCANCODE_TAB: return 9;
    case SDL_SCANCODE_SPACE: return ' ';
    case SDL_SCANCODE_MINUS: return '-';
    case SDL_SCANCODE_EQUALS: return '=';
    case SDL_SCANCODE_LEFTBRACKET: return '[';
    case SDL_SCANCODE_RIGHTBRACKET: return ']';
    case SDL_SCANCODE_BACKSLASH: return '\\';
    case SDL_SCANCODE_SEMICOLON: return ';';
    case SDL_SCANCODE_APOSTROPHE: return '\'';
    case SDL_SCANCODE_GRAVE: return '`';
    case SDL_SCANCODE_COMMA: return ',';
    case SDL_SCANCODE_PERIOD: return '.';
    case SDL_SCANCODE_SLASH: return '/';
    case SDL_SCANCODE_CAPSLOCK: return 186;
    case SDL_SCANCODE_F11: return 215;
    case SDL_SCANCODE_F12: return 216;
    case SDL_SCANCODE_PRINTSCREEN: return 254;
    case SDL_SCANCODE_SCROLLLOCK: return 198;
    case SDL_SCANCODE_PAUSE: return 255;
    case SDL_SCANCODE_NUMLOCKCLEAR: return 197;
    // Keypad digits share the codes of the navigation keys whatever the state of Num Lock; 5 has
    // no such partner and gives its digit.
    case SDL_SCANCODE_INSERT:
    case SDL_SCANCODE_KP_0: return 210;
    case SDL_SCANCODE_HOME:
    case SDL_SCANCODE_KP_7: return 199;
    case SDL_SCANCODE_PAGEUP:
    case SDL_SCANCODE_KP_9: return 201;
    case SDL_SCANCODE_DELETE:
    case SDL_SCANCODE_KP_PERIOD: return 200;
    case SDL_SCANCODE_END:
    case SDL_SCANCODE_KP_1: return 207;
    case SDL_SCANCODE_PAGEDOWN:
    case SDL_SCANCODE_KP_3: return 209;
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_KP_6: return 174;
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_KP_4: return 172;
    case SDL_SCANCODE_DOWN:
    case SDL_SCANCODE_KP_2: return 175;
    case SDL_SCANCODE_UP:
    case SDL_SCANCODE_KP_8: return 173;
    case SDL_SCANCODE_KP_5: return '5';
    case SDL_SCANCODE_KP_DIVIDE: return '/';
    case SDL_SCANCODE_KP_MULTIPLY: return '*';
    case SDL_SCANCODE_KP_MINUS: return '-';
    case SDL_SCANCODE_KP_PLUS: return '+';
    case SDL_SCANCODE_KP_ENTER: return 13;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return 157;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return 182;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
    case SDL_SCANCODE_LGUI:
    case SDL_SCANCODE_RGUI: return 184;
    default: return 0;
    }
}

void DestroyAll()
{
    // Each pointer is tested, so this also cleans up after a start that failed halfway. The
    // renderer goes before the window it draws to, and the nulls mark the screen as closed.
    if (screenbuffer)
        SDL_FreeSurface(screenbuffer);
    screenbuffer = nullptr;
    if (renderer)
        SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    if (TXT_SDLWindow)
        SDL_DestroyWindow(TXT_SDLWindow);
    TXT_SDLWindow = nullptr;
    if (screendata)
        Z_Free(screendata);
    screendata = nullptr;
}
} // namespace

int TXT_Init()
{
    // SDL counts subsystem starts, so each later failure path here, and TXT_Shutdown, must balance
    // this one with a quit.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) < 0)
        return 0;

    font = ChooseFont();
    // Without this flag the output has as many pixels as the window has units, and the density
    // test below could not succeed.
    Uint32 flags = font == &highdpi_font ? SDL_WINDOW_ALLOW_HIGHDPI : 0;
    TXT_SDLWindow = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                     TXT_SCREEN_W * (int)font->w, TXT_SCREEN_H * (int)font->h, flags);
    if (TXT_SDLWindow)
    {
        renderer = SDL_CreateRenderer(TXT_SDLWindow, -1, SDL_RENDERER_PRESENTVSYNC);
        // Falls back to software drawing when no renderer with vertical sync can be made.
        if (!renderer)
            renderer = SDL_CreateRenderer(TXT_SDLWindow, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!TXT_SDLWindow || !renderer)
    {
        DestroyAll();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return 0;
    }

    // The density marker: the large font on a real high-density output of
    // at least 1280 x 800, else the normal one.
    if (font == &highdpi_font)
    {
        int ww, wh, ow, oh;
        SDL_GetWindowSize(TXT_SDLWindow, &ww, &wh);
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
        // A window of 640 x 400 units backed by 1280 x 800 pixels gets the large font; equal sizes
        // get the normal one.
        bool highdpi = ow > ww || oh > wh;
        font = highdpi && ow >= 1280 && oh >= 800 ? &large_font : &normal_font;
    }

    // Made after the font is settled: TXT_DrawScreen writes font->w by font->h pixels per cell
    // without a bounds check, so the two must agree.
    screenbuffer = SDL_CreateRGBSurfaceWithFormat(0, TXT_SCREEN_W * (int)font->w, TXT_SCREEN_H * (int)font->h, 8,
                                                  SDL_PIXELFORMAT_INDEX8);
    screendata = (byte *)Z_Calloc(SCREEN_BYTES, 1, PU_STATIC, nullptr);
    if (!screenbuffer || !screendata)
    {
        DestroyAll();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return 0;
    }
    SDL_Color colors[16];
    // The palette puts colour n at index n, which lets TXT_DrawScreen store attribute colours
    // directly as pixels.
    for (int i = 0; i < 16; i++)
        colors[i] = {ega_colors[i][0], ega_colors[i][1], ega_colors[i][2], 255};
    SDL_SetPaletteColors(screenbuffer->format->palette, colors, 0, 16);
    input_mode = TXT_INPUT_NORMAL;
    mouse_cell_x = mouse_cell_y = -1;
    return 1;
}

void TXT_Shutdown()
{
    // The window pointer serves as the open flag. TXT_Init leaves it null on failure, so the
    // subsystem is not quit twice.
    if (!TXT_SDLWindow)
        return;
    DestroyAll();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void TXT_SetWindowTitle(const char *title)
{
    if (TXT_SDLWindow)
        SDL_SetWindowTitle(TXT_SDLWindow, title);
}

byte *TXT_GetScreenData()
{
    return screendata;
}

const txt_font_t *TXT_GetFont()
{
    return font;
}

SDL_Surface *TXT_GetSurface()
{
    return screenbuffer;
}

SDL_Window *TXT_GetWindow()
{
    return TXT_SDLWindow;
}

void TXT_DrawScreen(unsigned int ms)
{
    if (!screenbuffer || !screendata)
        return;
    // Blinking text is hidden from 0 to 249 ms, shown from 250 to 499 ms, and so on.
    bool blink_hidden = (ms / 250) % 2 == 0;
    byte *pixels = (byte *)screenbuffer->pixels;
    int pitch = screenbuffer->pitch;
    for (int cy = 0; cy < TXT_SCREEN_H; cy++)
        for (int cx = 0; cx < TXT_SCREEN_W; cx++)
        {
            const byte *cell = screendata + (cy * TXT_SCREEN_W + cx) * 2;
            int ch = cell[0], attr = cell[1];
            // Attribute 0x9f means foreground 15, background 1 and blinking. The blink flag takes
            // the top bit, which limits backgrounds to colours 0 to 7.
            int fg = attr & 0x0f, bg = (attr >> 4) & 0x07;
            if ((attr & 0x80) && blink_hidden)
                fg = bg;
            for (unsigned y = 0; y < font->h; y++)
            {
                // Rows are addressed through the pitch, which can be larger than the width in
                // pixels.
                byte *row = pixels + (size_t)(cy * (int)font->h + (int)y) * pitch + cx * (int)font->w;
                for (unsigned x = 0; x < font->w; x++)
                    row[x] = (byte)(TXT_GlyphPixel(font, ch, x, y) ? fg : bg);
            }
        }
}

void TXT_UpdateScreen()
{
    if (!renderer || !screenbuffer)
        return;
    TXT_DrawScreen(SDL_GetTicks());
    // SDL reads this hint when a texture is created, so it has to be set before the next call.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Texture *tex = SDL_CreateTextureFromSurface(renderer, screenbuffer);
    if (!tex)
        return;
    int ow, oh;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    // Centred without scaling: a 640 x 400 surface in a 1280 x 800 output lands at 320, 200.
    SDL_Rect dst = {(ow - screenbuffer->w) / 2, (oh - screenbuffer->h) / 2, screenbuffer->w, screenbuffer->h};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, tex, nullptr, &dst);
    SDL_RenderPresent(renderer);
    SDL_DestroyTexture(tex);
}

int TXT_GetChar()
{
    SDL_Event e;
    // Events that give no code are consumed and the search goes on, so -1 means the queue has been
    // emptied.
    while (SDL_PollEvent(&e))
    {
        switch (e.type)
        {
        case SDL_QUIT:
            // Closing the window reads as Escape.
            return 27;
        case SDL_KEYDOWN: {
            int key = TranslateScancode(e.key.keysym.scancode);
            // Printable keys follow the keyboard layout.
            if (key >= 32 && key <= 126)
                return e.key.keysym.sym;
            // An untranslated key returns 0, the same as a mouse movement, so callers that wait
            // for a positive code ignore it.
            return key;
        }
        case SDL_MOUSEMOTION: {
            int ww = 1, wh = 1;
            if (TXT_SDLWindow)
                SDL_GetWindowSize(TXT_SDLWindow, &ww, &wh);
            // SDL reports motion in window units, hence the window size and not the output size.
            // At x = 400 in a window 640 wide the column is 400 * 80 / 640 = 50.
            int cx = ww > 0 ? e.motion.x * TXT_SCREEN_W / ww : 0;
            int cy = wh > 0 ? e.motion.y * TXT_SCREEN_H / wh : 0;
            if (cx != mouse_cell_x || cy != mouse_cell_y)
            {
                mouse_cell_x = cx;
                mouse_cell_y = cy;
                return 0;
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button >= 1 && e.button.button <= 15)
            {
                // SDL numbers the middle button 2 and the right one 3, the reverse of the codes
                // here, so they are mapped by name. Button 4 gives 259, a code shared with the
                // wheel.
                switch (e.button.button)
                {
                case SDL_BUTTON_LEFT: return TXT_MOUSE_LEFT;
                case SDL_BUTTON_RIGHT: return TXT_MOUSE_RIGHT;
                case SDL_BUTTON_MIDDLE: return TXT_MOUSE_MIDDLE;
                default: return 255 + e.button.button;
                }
            }
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.y > 0)
                return TXT_MOUSE_SCROLLUP;
            if (e.wheel.y < 0)
                return TXT_MOUSE_SCROLLDOWN;
            break;
        default:
            break;
        }
    }
    return -1;
}

int TXT_SleepLimit(int timeout, unsigned int ms)
{
    if (screendata && AnyBlinking())
    {
        // Aims 1 ms past the next blink change: at ms = 600, 600 % 250 is 100 and the wait is 151
        // ms.
        int to_blink = 251 - (int)(ms % 250);
        if (timeout == 0 || timeout > to_blink)
            timeout = to_blink;
    }
    return timeout;
}

void TXT_Sleep(int timeout)
{
    timeout = TXT_SleepLimit(timeout, SDL_GetTicks());
    if (timeout == 0)
    {
        // With a null pointer SDL leaves the event in the queue, where TXT_GetChar finds it.
        SDL_WaitEvent(nullptr);
        return;
    }
    Uint32 start = SDL_GetTicks();
    // The unsigned difference stays right when the tick counter wraps.
    while ((int)(SDL_GetTicks() - start) < timeout)
    {
        SDL_PumpEvents();
        // Peeking with no buffer merely counts the events and leaves them queued.
        if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
            return;
        SDL_Delay(1);
    }
}

void TXT_ShowEndScreen(const byte *endtext, int length)
{
    if (!screendata)
        return;
    memset(screendata, 0, SCREEN_BYTES);
    if (endtext && length > 0)
        memcpy(screendata, endtext, (size_t)(length < SCREEN_BYTES ? length : SCREEN_BYTES));
    for (;;)
    {
        TXT_UpdateScreen();
        // Movements and untranslated keys (0) and an empty queue (-1) keep the screen up and lead
        // to a redraw.
        if (TXT_GetChar() > 0)
            break;
        // 0 waits for an event, though TXT_SleepLimit shortens it while a cell blinks.
        TXT_Sleep(0);
    }
}

void I_EndVorn(const byte *endtext, int length)
{
    // Runs before the tests below, so the quit work is done even when no end screen follows.
    I_Quit();
    if (!endtext || I_Unattended())
        return;
    if (!TXT_Init())
        return;
    TXT_SetWindowTitle("Tavlin 3.02");
    TXT_ShowEndScreen(endtext, length);
    TXT_Shutdown();
}
