/*
 * Shows the 8-bit picture in screens[0] through an SDL window and turns SDL input into engine
 * events. I_InitGraphicsMode builds the window, renderer, surface and texture in that order, and a
 * palette set afterwards fills colors32, the table that I_FinishUpdate uses to convert the picture
 * for presenting. The table depends on both the palette and the texture's pixel format, so it is
 * rebuilt when either changes. Input takes a separate path: I_StartTic drains the SDL queue and
 * I_StartFrame samples the joystick. in_graphics_mode guards presenting, palette changes and
 * shutdown.
 */
#include "i_video.h"

#include "d_event.h"
#include "d_main.h"
#include "i_system.h"
#include "m_argv.h"
#include "m_misc.h"
#include "r_main.h"
#include "v_video.h"
#include "vornstat.h"
#include "w_wad.h"
#include "z_zone.h"

#include <SDL.h>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include <cstdlib>
#include <cstring>
#include <initializer_list>

int fullscreen = 1;

namespace
{
SDL_Window *screen;
SDL_Renderer *renderer;
SDL_Texture *texture;
SDL_Surface *sdlscreen; // 8-bit, its pixels are screens[0]
// The texture's pixel format (32 bits per pixel) and the 256 palette colours
// in it, through the gamma curve: screen 0 is converted through this table
// straight into the texture's memory.
SDL_PixelFormat *texformat;
Uint32 colors32[256];
// Kept after the gamma step so that MapColors can fill the table again for a new texture format
// without reading a palette.
SDL_Color palcolors[256]; // the colours of the last palette set

// Needs texformat to be set. Alpha is fixed at 255, so the picture is opaque in formats that carry
// alpha.
void MapColors()
{
    for (int i = 0; i < 256; i++)
        colors32[i] = SDL_MapRGBA(texformat, palcolors[i].r, palcolors[i].g, palcolors[i].b, 255);
}

bool in_graphics_mode;
bool in_page_flip;
bool window_focused = true;
bool window_visible = true; // nothing reads it
bool currently_grabbed;
// Buttons now held: 1 left, 4 middle, 2 any other. It lasts between polls because a mouse event
// reports the whole state, not just the change.
int buttons;
int lasttic;
// Keeps a repeated I_InitGraphics from registering the exit handler twice.
bool graphics_registered;
bool firsttime_mode = true;
bool firsttime_frame = true;

// Acts on a change of state only, so calling it for each frame does not keep resetting the mouse
// mode or moving the pointer.
void UpdateGrab()
{
    bool grab = I_MouseShouldBeGrabbed();
    if (grab && !currently_grabbed)
    {
        SDL_SetRelativeMouseMode(SDL_TRUE);
        // Reading the relative state resets SDL's running total, so movement from before the
        // switch is not counted after it.
        SDL_GetRelativeMouseState(nullptr, nullptr);
    }
    else if (!grab && currently_grabbed)
    {
        SDL_SetRelativeMouseMode(SDL_FALSE);
        SDL_GetRelativeMouseState(nullptr, nullptr);
        int w, h;
        SDL_GetWindowSize(screen, &w, &h);
        // The freed pointer is placed near the bottom right corner: in a 640 x 480 window it lands
        // at 624, 464.
        SDL_WarpMouseInWindow(screen, w - 16, h - 16);
    }
    currently_grabbed = grab;
}

void PostEvent(int type, int data1, int data2 = 0, int data3 = 0)
{
    // The event lives on this stack frame, so the pointer handed over is good only until the call
    // returns.
    event_t ev{type, data1, data2, data3};
    D_PostEvent(&ev);
}

// Empties the SDL queue in one go. Key events are posted as they are met, while mouse movement is
// summed and posted once after the loop.
void I_GetEvent()
{
    SDL_Event e;
    int mousex = 0, mousey = 0;
    bool mouse_due = false;
    // Used to ignore window events that belong to another window; 0 stands for no window.
    Uint32 windowid = screen ? SDL_GetWindowID(screen) : 0;

    while (SDL_PollEvent(&e))
    {
        // Mouse input that arrives without focus belongs to whatever the user is doing elsewhere,
        // so it is dropped before the switch.
        if (!window_focused && (e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN ||
                                e.type == SDL_MOUSEBUTTONUP))
            continue;

        switch (e.type)
        {
        case SDL_QUIT:
            exit(0);

        case SDL_WINDOWEVENT:
            if (e.window.windowID != windowid)
                break;
            switch (e.window.event)
            {
            case SDL_WINDOWEVENT_MINIMIZED:
                window_visible = false;
                break;
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_RESTORED:
                window_visible = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                window_focused = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                window_focused = false;
                break;
            default:
                break;
            }
            break;

        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            int key = I_TranslateKey(e.key.keysym.sym);
            // Keypad keys translate to 256 and up (Enter gives 269), and SDL symbols built from
            // scancodes are far larger, so neither gets past this range test.
            if (key > 0 && key < 256)
                PostEvent(e.type == SDL_KEYDOWN ? ev_keydown : ev_keyup, key);
            break;
        }

        case SDL_MOUSEMOTION:
            if (use_mouse)
            {
                mousex += e.motion.xrel;
                // SDL's y grows downwards; subtracting makes a push away from the user positive.
                mousey -= e.motion.yrel;
                mouse_due = true;
            }
            break;

        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (use_mouse)
            {
                // The right button and any extra buttons share bit 2.
                int bit = e.button.button == SDL_BUTTON_LEFT     ? 1
                          : e.button.button == SDL_BUTTON_MIDDLE ? 4
                                                                 : 2;
                if (e.type == SDL_MOUSEBUTTONDOWN)
                {
                    buttons |= bit;
                    PostEvent(ev_keydown, buttons);
                }
                else
                {
                    buttons &= ~bit;
                    PostEvent(ev_keyup, buttons);
                }
                mouse_due = true;
            }
            break;

        default:
            break;
        }
    }

    // Movements of 3 and 4 to the right in one poll arrive as a single 7. A button change without
    // movement also posts, with zero distances.
    if (mouse_due)
        PostEvent(ev_mouse, buttons, mousex, mousey);

    // Gives up the processor for a millisecond when there is little to do, instead of spinning
    // through the caller's loop.
    if (paused || !window_focused)
        SDL_Delay(1);
}

SDL_Joystick *OpenedJoystick()
{
    if (!joystickpresent || i_SDLJoystickNum < 0)
        return nullptr;
    // The setting is a device index, while SDL looks up open joysticks by instance ID. This finds
    // a joystick opened earlier and returns null if it is not open; it opens nothing itself.
    return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(i_SDLJoystickNum));
}

// Frees what depends on the renderer but keeps the window. The texture goes before its renderer,
// because destroying a renderer also frees its textures. Clearing the pointers makes a second call
// do nothing.
void DestroyRendering()
{
    if (texture)
        SDL_DestroyTexture(texture);
    texture = nullptr;
    if (renderer)
        SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    if (sdlscreen)
        SDL_FreeSurface(sdlscreen);
    sdlscreen = nullptr;
    if (texformat)
        SDL_FreeFormat(texformat);
    texformat = nullptr;
}

// Converts the 320 x 200 palette indexes of src into 32-bit pixels through
// colors32, rows `pitch` bytes apart.
void ConvertScalar(const byte *src, Uint32 *dst, int pitch)
{
    const Uint32 *table = colors32;
    for (int y = 0; y < SCREENHEIGHT; y++)
    {
        const byte *s = src + y * SCREENWIDTH;
        // pitch is in bytes and may be larger than a row's 1280 bytes of pixels, so the row
        // address is worked out on a byte pointer.
        Uint32 *d = (Uint32 *)((byte *)dst + (size_t)y * pitch);
        // Four pixels a turn without a tail loop, which holds only while SCREENWIDTH is a multiple
        // of 4.
        for (int x = 0; x < SCREENWIDTH; x += 4)
        {
            d[x] = table[s[x]];
            d[x + 1] = table[s[x + 1]];
            d[x + 2] = table[s[x + 2]];
            d[x + 3] = table[s[x + 3]];
        }
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
#define TAVLIN_HAVE_AVX2_CONVERT 1
// The same with AVX2: eight pixels per table gather.
__attribute__((target("avx2"))) void ConvertAVX2(const byte *src, Uint32 *dst, int pitch)
{
    // Only this function is built for AVX2, so it may run only after ChooseConvert has found the
    // processor able; elsewhere it would stop on an illegal instruction.
    const int *table = (const int *)colors32;
    for (int y = 0; y < SCREENHEIGHT; y++)
    {
        const byte *s = src + y * SCREENWIDTH;
        Uint32 *d = (Uint32 *)((byte *)dst + (size_t)y * pitch);
        // Sixteen pixels a turn, 20 turns for a 320-pixel row. The width must stay a multiple of
        // 16, or the last turn would pass the end of the row.
        for (int x = 0; x < SCREENWIDTH; x += 16)
        {
            // Eight palette bytes are widened to eight 32-bit indexes. The gather scales them by
            // 4, the size of a table entry, and the unaligned store is needed because a pitch
            // promises no 32-byte alignment.
            __m256i i0 = _mm256_cvtepu8_epi32(_mm_loadl_epi64((const __m128i *)(s + x)));
            __m256i i1 = _mm256_cvtepu8_epi32(_mm_loadl_epi64((const __m128i *)(s + x + 8)));
            _mm256_storeu_si256((__m256i *)(d + x), _mm256_i32gather_epi32(table, i0, 4));
            _mm256_storeu_si256((__m256i *)(d + x + 8), _mm256_i32gather_epi32(table, i1, 4));
        }
    }
}
#endif

void (*ChooseConvert())(const byte *, Uint32 *, int)
{
#if defined(TAVLIN_HAVE_AVX2_CONVERT)
    // This runs during static initialization, so processor detection is started by hand before it
    // is asked.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        return ConvertAVX2;
#endif
    return ConvertScalar;
}

// Picked once before main begins; the frame code then pays for one indirect call and no test.
void (*const ConvertFrame)(const byte *, Uint32 *, int) = ChooseConvert();

// The streaming texture's format: the window's when it has 32 bits per
// pixel, else 32-bit ARGB (SDL's renderer converts it for the window).
Uint32 TextureFormat(Uint32 window_format)
{
    // The converters write one Uint32 per pixel, so palette, FOURCC and narrower formats are
    // refused. A 16-bit RGB565 window has 2 bytes per pixel and gets ARGB instead.
    if (window_format != SDL_PIXELFORMAT_UNKNOWN && !SDL_ISPIXELFORMAT_INDEXED(window_format) &&
        !SDL_ISPIXELFORMAT_FOURCC(window_format) && SDL_BYTESPERPIXEL(window_format) == 4)
        return window_format;
    return SDL_PIXELFORMAT_ARGB8888;
}
} // namespace

bool I_MouseShouldBeGrabbed()
{
    // Focus comes first: without it the mouse is let go even when fullscreen is 1.
    if (!window_focused)
        return false;
    // This case skips the grabmouse setting and the menu, pause and level tests below.
    if (fullscreen == 1)
        return true;
    return grabmouse && !menuactive && !paused && gamestate == GS_LEVEL && !demoplayback;
}

void I_InitGraphics()
{
    if (!graphics_registered)
    {
        graphics_registered = true;
        I_AtExit(I_ShutdownGraphics, "I_ShutdownGraphics");
    }
    I_InitGraphicsMode();
}

// May be called again to apply changed settings: the window is reused, while the renderer, surface
// and texture are built afresh. Failures that leave nothing to draw with end in I_Error.
void I_InitGraphicsMode()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) < 0)
        I_Error("Error creating window for video startup: %s", SDL_GetError());

    // 1. The keyboard lock light shows the autorun state.
    if (firsttime_mode)
    {
        firsttime_mode = false;
        I_InitKeyboard();
    }

    // 2. Mouse capture options, window flags and aspect correction.
    if (M_CheckParm("-grabmouse"))
        grabmouse = 1;
    else if (M_CheckParm("-nograbmouse"))
        grabmouse = 0;
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_FULLSCREEN_DESKTOP;
    fullscreen = 1;
    bool aspect = correct_aspect_ratio || M_CheckParm("-aspect");
    // Multiplied before dividing, so 200 becomes 240; taking 6 / 5 first in whole numbers would
    // give 1 and lose the correction.
    int logical_height = aspect ? SCREENHEIGHT * 6 / 5 : SCREENHEIGHT;

    // 3. The window, created once.
    if (!screen)
    {
        screen = SDL_CreateWindow(nullptr, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, SCREENWIDTH,
                                  SCREENHEIGHT, flags);
        if (!screen)
            I_Error("Error creating window for video startup: %s", SDL_GetError());
    }
    SDL_SetWindowMinimumSize(screen, SCREENWIDTH, logical_height);

    // 4. The display.
    Uint32 pixel_format = SDL_GetWindowPixelFormat(screen);
    int video_display = SDL_GetWindowDisplayIndex(screen);
    SDL_DisplayMode mode;
    if (video_display < 0 || SDL_GetCurrentDisplayMode(video_display, &mode) != 0)
        I_Error("Could not get display mode for video display #%d: %s", video_display, SDL_GetError());

    // 5. Renderer flags.
    Uint32 renderer_flags = 0;
    // A timed demo must not wait for the display, so it never asks for vsync.
    if (page_flip && use_vsync && !timingdemo && mode.refresh_rate > 0)
        renderer_flags |= SDL_RENDERER_PRESENTVSYNC;
    if (!page_flip)
    {
        // Replaces the flags rather than adding to them, and clears use_vsync so the setting
        // matches what is in force.
        renderer_flags = SDL_RENDERER_SOFTWARE;
        use_vsync = 0;
    }

    // 6. The renderer, falling back to the software one.
    DestroyRendering();
    // Mouse motion is reported in raw pixels, not scaled to the logical size.
    SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_SCALING, "0");
    renderer = SDL_CreateRenderer(screen, -1, renderer_flags);
    if (!renderer && page_flip)
    {
        renderer = SDL_CreateRenderer(screen, -1, SDL_RENDERER_SOFTWARE);
        // Records the fallback in the settings, so a later mode change asks for the software
        // renderer straight away.
        if (renderer)
            page_flip = use_vsync = 0;
    }
    if (!renderer)
        I_Error("Error creating renderer for screen window: %s", SDL_GetError());

    // 7. Logical size: letterboxed scaling, 200 rows stretched to 240 with
    // aspect correction.
    SDL_RenderSetLogicalSize(renderer, SCREENWIDTH, logical_height);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);

    // 8. Surfaces and the streaming texture. Screen 0 is the 8-bit surface's
    // pixel memory.
    if (!screens[0])
        V_Init();
    memset(screens[0], 0, SCREENWIDTH * SCREENHEIGHT);
    // The surface borrows screens[0] with a pitch of one byte per pixel; that memory has to
    // outlive it.
    sdlscreen = SDL_CreateRGBSurfaceWithFormatFrom(screens[0], SCREENWIDTH, SCREENHEIGHT, 8, SCREENWIDTH,
                                                   SDL_PIXELFORMAT_INDEX8);
    if (!sdlscreen)
        I_Error("Error creating the screen surface: %s", SDL_GetError());
    // SDL reads this hint when a texture is created, so it has to be set before the loop below.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // A window format the texture cannot take (an unusual display) falls back
    // to 32-bit ARGB.
    for (Uint32 format : {TextureFormat(pixel_format), (Uint32)SDL_PIXELFORMAT_ARGB8888})
    {
        texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, SCREENWIDTH, SCREENHEIGHT);
        if (texture)
        {
            texformat = SDL_AllocFormat(format);
            if (texformat)
            {
                // The packed colours belong to the old format until this runs, so it follows each
                // new texformat.
                MapColors();
                break;
            }
            // A texture without its format description cannot be filled. Dropping it lets the loop
            // try the next format and lets the check after the loop catch both kinds of failure.
            SDL_DestroyTexture(texture);
            texture = nullptr;
        }
    }
    if (!texture)
        I_Error("Error creating the screen texture: %s", SDL_GetError());

    // 9. The other screens, title, capture and the first palette.
    V_Init();
    SDL_SetWindowTitle(screen, "Tavlin 3.02");
    UpdateGrab();
    // Must be set before the palette call below, since I_SetPalette does nothing outside graphics
    // mode.
    in_graphics_mode = true;
    in_page_flip = true;
    setsizeneeded = true;
    I_InitDiskFlash();
    int playpal = W_CheckNumForName("PLAYPAL");
    if (playpal >= 0)
    {
        // One palette takes 256 x 3 = 768 bytes; a shorter lump would be read past its end.
        if (W_LumpLength(playpal) < 768)
            I_Error("I_InitGraphicsMode: PLAYPAL is %d bytes long, shorter than one palette",
                    W_LumpLength(playpal));
        I_SetPalette((const byte *)W_CacheLumpNum(playpal, PU_CACHE));
    }
}

void I_ShutdownGraphics()
{
    // Makes a repeated shutdown harmless, for instance an explicit one followed by the exit
    // handler.
    if (!in_graphics_mode)
        return;
    UpdateGrab();
    in_graphics_mode = false;
    in_page_flip = false;
    SDL_SetRelativeMouseMode(SDL_FALSE);
    // The renderer is tied to the window, so it goes first.
    DestroyRendering();
    if (screen)
        SDL_DestroyWindow(screen);
    screen = nullptr;
    currently_grabbed = false;
}

// Posts a joystick event on each call while a joystick is open and enabled, even if nothing moved,
// so the receiver sees the current state.
void I_StartFrame()
{
    if (firsttime_frame)
    {
        firsttime_frame = false;
        SDL_EventState(SDL_MOUSEMOTION, SDL_ENABLE);
    }

    SDL_Joystick *joy = OpenedJoystick();
    if (!joy || !use_joystick)
        return;
    SDL_JoystickUpdate();
    int b = 0;
    for (int i = 0; i < 4; i++)
        if (SDL_JoystickGetButton(joy, i))
            b |= 1 << i;
    int ax = SDL_JoystickGetAxis(joy, 0), ay = SDL_JoystickGetAxis(joy, 1);
    int sx = joystickSens_x, sy = joystickSens_y;
    // Each axis becomes -1, 0 or 1, with a dead zone that includes its limits: with a setting of
    // 8000, a reading of 8000 gives 0 and 8001 gives 1.
    int dx = ax < -sx ? -1 : ax > sx ? 1 : 0;
    int dy = ay < -sy ? -1 : ay > sy ? 1 : 0;
    PostEvent(ev_joystick, b, dx, dy);
}

void I_StartTic()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    I_GetEvent();
}

void I_UpdateNoBlit() {}

void I_FinishUpdate()
{
    if (noblit || !in_graphics_mode)
        return;

    // Checked here because focus, menu and pause can change between frames without any call to
    // this code.
    UpdateGrab();

    // The developer's timing bar: tics since the previous frame, on the
    // bottom row.
    if (devparm)
    {
        int t = I_GetTime();
        int n = t - lasttic;
        if (n > 20)
            n = 20;
        lasttic = t;
        byte *row = screens[0] + (SCREENHEIGHT - 1) * SCREENWIDTH;
        // Each tic lights one dot on an even column: 3 tics light columns 0, 2 and 4, and the dots
        // up to column 38 are cleared so an older, longer bar does not remain.
        for (int i = 0; i < 20; i++)
            row[i * 2] = i < n ? 0xff : 0;
    }

    // Palette indexes to the texture's colours, straight into its memory.
    void *pixels;
    int pitch;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0)
    {
        // Locked texture memory is write-only and may not hold the last frame, so the whole
        // picture is written each time.
        ConvertFrame(screens[0], (Uint32 *)pixels, pitch);
        SDL_UnlockTexture(texture);
    }
    else
    {
        // When locking fails, the frame is converted here and uploaded. The buffer takes 256000
        // bytes, so it is static rather than on the stack.
        static Uint32 frame32[SCREENWIDTH * SCREENHEIGHT];
        ConvertFrame(screens[0], frame32, SCREENWIDTH * 4);
        SDL_UpdateTexture(texture, nullptr, frame32, SCREENWIDTH * 4);
    }
    // Also blackens the bars outside the logical size, which the copy does not touch.
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
}

// scr must have room for 64000 bytes. It is left as it was if screen 0 does not exist yet.
void I_ReadScreen(byte *scr)
{
    if (screens[0])
        memcpy(scr, screens[0], SCREENWIDTH * SCREENHEIGHT);
}

// Takes effect on the picture at the next I_FinishUpdate; nothing is presented here.
void I_SetPalette(const byte *palette)
{
    if (!in_graphics_mode || !palette)
        return;
    // The unsigned cast turns a negative setting into a huge number, so one test sends anything
    // outside 0 to 4 to table 0.
    const byte *gamma = gammatable[(unsigned)usegamma <= 4 ? usegamma : 0];
    SDL_Color *colors = palcolors;
    for (int i = 0; i < 256; i++)
    {
        colors[i].r = gamma[palette[i * 3]];
        colors[i].g = gamma[palette[i * 3 + 1]];
        colors[i].b = gamma[palette[i * 3 + 2]];
        colors[i].a = 255;
    }
    SDL_SetPaletteColors(sdlscreen->format->palette, colors, 0, 256);
    MapColors();
}

void I_BeginRead() {}
void I_EndRead() {}
void I_InitDiskFlash() {}

// Keys without a case keep their SDL symbol, so the letter a stays 97. Left and right modifiers
// share one code and cannot be told apart afterwards.
int I_TranslateKey(int sdlkey)
{
    switch (sdlkey)
    {
    case SDLK_BACKSPACE: return 127;
    case SDLK_DELETE: return 200;
    case SDLK_CAPSLOCK: return 186;
    case SDLK_F1: return 187;
    case SDLK_F2: return 188;
    case SDLK_F3: return 189;
    case SDLK_F4: return 190;
    case SDLK_F5: return 191;
    case SDLK_F6: return 192;
    case SDLK_F7: return 193;
    case SDLK_F8: return 194;
    case SDLK_F9: return 195;
    case SDLK_F10: return 196;
    case SDLK_F11: return 215;
    case SDLK_F12: return 216;
    case SDLK_PRINTSCREEN: return 254;
    case SDLK_PAUSE: return 255;
    case SDLK_INSERT: return 210;
    case SDLK_HOME: return 199;
    case SDLK_PAGEUP: return 201;
    case SDLK_END: return 207;
    case SDLK_PAGEDOWN: return 209;
    case SDLK_RIGHT: return 174;
    case SDLK_LEFT: return 172;
    case SDLK_DOWN: return 175;
    case SDLK_UP: return 173;
    // Keypad keys: 256 + the character of the key.
    case SDLK_KP_DIVIDE: return 256 + '/';
    case SDLK_KP_MULTIPLY: return 256 + '*';
    case SDLK_KP_MINUS: return 256 + '-';
    case SDLK_KP_PLUS: return 256 + '+';
    case SDLK_KP_ENTER: return 256 + 13;
    case SDLK_KP_PERIOD: return 256 + '.';
    case SDLK_KP_0: return 256 + '0';
    case SDLK_KP_1: return 256 + '1';
    case SDLK_KP_2: return 256 + '2';
    case SDLK_KP_3: return 256 + '3';
    case SDLK_KP_4: return 256 + '4';
    case SDLK_KP_5: return 256 + '5';
    case SDLK_KP_6: return 256 + '6';
    case SDLK_KP_7: return 256 + '7';
    case SDLK_KP_8: return 256 + '8';
    case SDLK_KP_9: return 256 + '9';
    case SDLK_LCTRL:
    case SDLK_RCTRL: return 157;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return 182;
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI: return 184;
    default: return sdlkey;
    }
}

// Both conversions are the identity, so a code survives a round trip unchanged.
int I_ScanCode2VornCode(int a)
{
    return a;
}

int I_VornCode2ScanCode(int a)
{
    return a;
}

SDL_Window *I_GetWindow()
{
    return screen;
}

// The pointer stays owned here and goes stale at the next mode change, which destroys the
// renderer.
SDL_Renderer *I_GetRenderer()
{
    return renderer;
}

bool I_InGraphicsMode()
{
    return in_graphics_mode;
}

bool I_MouseGrabbed()
{
    return currently_grabbed;
}
