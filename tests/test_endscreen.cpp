// The end text screen: fonts, window sizes, cell drawing and blinking, the
// input reader, the end-screen loop; code page 437 and UTF-8.

#include <gtest/gtest.h>

#include "txt_font.h"
#include "txt_sdl.h"
#include "txt_utf8.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace
{

// --- fonts -----------------------------------------------------------------

const txt_font_t *const kFonts[] = {&small_font, &normal_font, &large_font};

std::vector<bool> Glyph(const txt_font_t *f, int c)
{
    std::vector<bool> g;
    for (unsigned y = 0; y < f->h; y++)
        for (unsigned x = 0; x < f->w; x++)
            g.push_back(TXT_GlyphPixel(f, c, x, y));
    return g;
}

int Ink(const txt_font_t *f, int c)
{
    int n = 0;
    for (bool b : Glyph(f, c))
        n += b;
    return n;
}

TEST(TextFonts, NamesSizesAndBlankAndFullGlyphs)
{
    EXPECT_EQ(TXT_FindFont("small"), &small_font);
    EXPECT_EQ(TXT_FindFont("normal"), &normal_font);
    EXPECT_EQ(TXT_FindFont("large"), &large_font);
    EXPECT_EQ(TXT_FindFont("normal-highdpi"), &highdpi_font);
    EXPECT_EQ(TXT_FindFont("huge"), nullptr);
    EXPECT_EQ(TXT_FindFont(nullptr), nullptr);
    EXPECT_EQ(highdpi_font.data, nullptr);
    EXPECT_EQ(small_font.w * small_font.h * 256 / 8, 1024u);
    EXPECT_EQ(normal_font.w * normal_font.h * 256 / 8, 4096u);
    EXPECT_EQ(large_font.w * large_font.h * 256 / 8, 16384u);

    for (const txt_font_t *f : kFonts)
    {
        int cell = (int)(f->w * f->h);
        for (int c : {0, 32, 255})
            EXPECT_EQ(Ink(f, c), 0) << f->name << " " << c;
        EXPECT_EQ(Ink(f, 219), cell) << f->name;
        EXPECT_EQ(Ink(f, 220), cell / 2) << f->name;
        EXPECT_EQ(Ink(f, 177), cell / 2) << f->name;
        EXPECT_LT(Ink(f, 176), Ink(f, 177));
        EXPECT_GT(Ink(f, 178), Ink(f, 177));
    }
}

TEST(TextFonts, EveryVisibleCharacterHasItsOwnShape)
{
    // The graphic characters 1..254 (but 32) have ink and, within each font,
    // no two share one shape; letters are told apart even in the small font.
    for (const txt_font_t *f : {&normal_font, &large_font})
    {
        std::set<std::vector<bool>> seen;
        for (int c = 1; c < 255; c++)
        {
            if (c == 32)
                continue;
            EXPECT_GT(Ink(f, c), 0) << f->name << " " << c;
            EXPECT_TRUE(seen.insert(Glyph(f, c)).second) << f->name << " duplicate shape at " << c;
        }
    }
    std::set<std::vector<bool>> letters;
    for (int c = 'a'; c <= 'z'; c++)
        letters.insert(Glyph(&small_font, c));
    EXPECT_GE(letters.size(), 24u) << "small letters mostly distinct";
    for (int c = 33; c < 127; c++)
        EXPECT_GT(Ink(&small_font, c), 0) << c;
}

TEST(TextFonts, LargeIsNormalDoubled)
{
    for (int c = 0; c < 256; c++)
        for (unsigned y = 0; y < 32; y++)
            for (unsigned x = 0; x < 16; x++)
                ASSERT_EQ(TXT_GlyphPixel(&large_font, c, x, y), TXT_GlyphPixel(&normal_font, c, x / 2, y / 2))
                    << c << " " << x << "," << y;
}

// The ink of one edge of a glyph: the top or bottom row, left or right column.
std::vector<bool> Edge(const txt_font_t *f, int c, char side)
{
    std::vector<bool> e;
    if (side == 'T' || side == 'B')
        for (unsigned x = 0; x < f->w; x++)
            e.push_back(TXT_GlyphPixel(f, c, x, side == 'T' ? 0 : f->h - 1));
    else
        for (unsigned y = 0; y < f->h; y++)
            e.push_back(TXT_GlyphPixel(f, c, side == 'L' ? 0 : f->w - 1, y));
    return e;
}

TEST(TextFonts, BoxLinesMeetTheirNeighbours)
{
    // Arm styles (up, down, left, right) of the box characters.
    struct Box
    {
        int c, u, d, l, r;
    };
    const Box boxes[] = {
        {179, 1, 1, 0, 0}, {180, 1, 1, 1, 0}, {181, 1, 1, 2, 0}, {182, 2, 2, 1, 0}, {183, 0, 2, 1, 0},
        {184, 0, 1, 2, 0}, {185, 2, 2, 2, 0}, {186, 2, 2, 0, 0}, {187, 0, 2, 2, 0}, {188, 2, 0, 2, 0},
        {189, 2, 0, 1, 0}, {190, 1, 0, 2, 0}, {191, 0, 1, 1, 0}, {192, 1, 0, 0, 1}, {193, 1, 0, 1, 1},
        {194, 0, 1, 1, 1}, {195, 1, 1, 0, 1}, {196, 0, 0, 1, 1}, {197, 1, 1, 1, 1}, {198, 1, 1, 0, 2},
        {199, 2, 2, 0, 1}, {200, 2, 0, 0, 2}, {201, 0, 2, 0, 2}, {202, 2, 0, 2, 2}, {203, 0, 2, 2, 2},
        {204, 2, 2, 0, 2}, {205, 0, 0, 2, 2}, {206, 2, 2, 2, 2}, {207, 1, 0, 2, 2}, {208, 2, 0, 1, 1},
        {209, 0, 1, 2, 2}, {210, 0, 2, 1, 1}, {211, 2, 0, 0, 1}, {212, 1, 0, 0, 2}, {213, 0, 1, 0, 2},
        {214, 0, 2, 0, 1}, {215, 2, 2, 1, 1}, {216, 1, 1, 2, 2}, {217, 1, 0, 1, 0}, {218, 0, 1, 0, 1},
    };
    for (const txt_font_t *f : kFonts)
    {
        std::vector<bool> none_h(f->w, false), none_v(f->h, false);
        // The straight lines: single and double, vertical and horizontal.
        std::vector<bool> vert[3] = {none_h, Edge(f, 179, 'T'), Edge(f, 186, 'T')};
        std::vector<bool> horz[3] = {none_v, Edge(f, 196, 'L'), Edge(f, 205, 'L')};
        EXPECT_NE(vert[1], vert[2]);
        EXPECT_NE(horz[1], horz[2]);
        for (const Box &b : boxes)
        {
            SCOPED_TRACE(::testing::Message() << f->name << " char " << b.c);
            // Every edge shows exactly the line its arm continues into the
            // neighbouring cell, or nothing.
            EXPECT_EQ(Edge(f, b.c, 'T'), vert[b.u]);
            EXPECT_EQ(Edge(f, b.c, 'B'), vert[b.d]);
            // Four columns leave no room for a margin beside a double
            // vertical line: the small font's left edge carries one.
            if (f == &small_font)
                continue;
            EXPECT_EQ(Edge(f, b.c, 'L'), horz[b.l]);
            EXPECT_EQ(Edge(f, b.c, 'R'), horz[b.r]);
        }
    }
}

// --- window, drawing, input ------------------------------------------------

struct ScopedEnv
{
    ScopedEnv(const char *v)
    {
        // SDL ends a poll at a marker it queues at every pump, so events
        // pushed by a test after a poll would otherwise show up one poll late.
        SDL_SetHint(SDL_HINT_POLL_SENTINEL, "0");
        if (v)
            setenv("TEXTSCREEN_FONT", v, 1);
        else
            unsetenv("TEXTSCREEN_FONT");
    }
    ~ScopedEnv() { unsetenv("TEXTSCREEN_FONT"); }
};

TEST(TextScreen, WindowSizeForEachFont)
{
    struct Case
    {
        const char *env;
        const txt_font_t *font;
        int w, h;
    };
    // Without a choice: the dummy display is 1024 x 768 and not high-density,
    // so the density marker resolves to the normal font.
    const Case cases[] = {
        {"small", &small_font, 320, 200},
        {"normal", &normal_font, 640, 400},
        {"large", &large_font, 1280, 800},
        {nullptr, &normal_font, 640, 400},
        {"no-such-font", &normal_font, 640, 400},
    };
    for (const Case &c : cases)
    {
        ScopedEnv env(c.env);
        ASSERT_EQ(TXT_Init(), 1) << SDL_GetError();
        EXPECT_EQ(TXT_GetFont(), c.font) << (c.env ? c.env : "(none)");
        SDL_Surface *s = TXT_GetSurface();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->w, c.w);
        EXPECT_EQ(s->h, c.h);
        // The window itself has the same size.
        bool found = false;
        for (Uint32 id = 1; id < 16 && !found; id++)
            if (SDL_Window *win = SDL_GetWindowFromID(id))
            {
                int ww, wh;
                SDL_GetWindowSize(win, &ww, &wh);
                EXPECT_EQ(ww, c.w);
                EXPECT_EQ(wh, c.h);
                found = true;
            }
        EXPECT_TRUE(found);
        TXT_SetWindowTitle("Tavlin 3.02");
        byte *d = TXT_GetScreenData();
        ASSERT_NE(d, nullptr);
        for (int i = 0; i < 4000; i++)
            ASSERT_EQ(d[i], 0);
        TXT_UpdateScreen();
        TXT_Shutdown();
        EXPECT_EQ(TXT_GetScreenData(), nullptr);
    }
}

byte PixelAt(int x, int y)
{
    SDL_Surface *s = TXT_GetSurface();
    return ((const byte *)s->pixels)[y * s->pitch + x];
}

// Checks that cell (cx, cy) shows character ch in colours fg on bg.
void ExpectCell(int cx, int cy, int ch, int fg, int bg)
{
    const txt_font_t *f = TXT_GetFont();
    for (unsigned y = 0; y < f->h; y++)
        for (unsigned x = 0; x < f->w; x++)
        {
            int want = TXT_GlyphPixel(f, ch, x, y) ? fg : bg;
            ASSERT_EQ(PixelAt(cx * (int)f->w + (int)x, cy * (int)f->h + (int)y), want)
                << "cell " << cx << "," << cy << " pixel " << x << "," << y;
        }
}

TEST(TextScreen, CellsColoursAndBlinking)
{
    ScopedEnv env("normal");
    ASSERT_EQ(TXT_Init(), 1);
    byte *d = TXT_GetScreenData();
    auto put = [&](int cx, int cy, int ch, int attr) {
        d[(cy * 80 + cx) * 2] = (byte)ch;
        d[(cy * 80 + cx) * 2 + 1] = (byte)attr;
    };
    put(0, 0, 'A', 0x1e);  // yellow on blue
    put(79, 24, 201, 0x4f); // bright white on red, bottom-right corner
    put(10, 5, 'B', 0x9e); // blinking yellow on blue
    put(11, 5, 'C', 0xf4); // blinking red on (bits 4-6 only) light grey

    for (unsigned ms : {0u, 250u, 499u, 500u, 1250u})
    {
        SCOPED_TRACE(ms);
        TXT_DrawScreen(ms);
        bool hidden = (ms / 250) % 2 == 0;
        ExpectCell(0, 0, 'A', 14, 1);
        ExpectCell(79, 24, 201, 15, 4);
        ExpectCell(1, 0, 0, 0, 0);
        ExpectCell(10, 5, 'B', hidden ? 1 : 14, 1);
        ExpectCell(11, 5, 'C', hidden ? 7 : 4, 7);
    }

    // The palette holds the 16 colours.
    SDL_Palette *pal = TXT_GetSurface()->format->palette;
    ASSERT_GE(pal->ncolors, 16);
    for (int i = 0; i < 16; i++)
    {
        EXPECT_EQ(pal->colors[i].r, ega_colors[i][0]);
        EXPECT_EQ(pal->colors[i].g, ega_colors[i][1]);
        EXPECT_EQ(pal->colors[i].b, ega_colors[i][2]);
    }
    EXPECT_EQ(ega_colors[6][1], 0x54);
    EXPECT_EQ(ega_colors[15][0], 254);

    // Sleeping: without blinking cells a wait is as asked (0: until an
    // event); with one it ends at the next 250 ms boundary.
    put(10, 5, 'B', 0x1e);
    put(11, 5, 'C', 0x74);
    EXPECT_EQ(TXT_SleepLimit(0, 1000), 0);
    EXPECT_EQ(TXT_SleepLimit(500, 1000), 500);
    put(40, 12, '*', 0x8f);
    EXPECT_EQ(TXT_SleepLimit(0, 1000), 251);
    EXPECT_EQ(TXT_SleepLimit(0, 1100), 151);
    EXPECT_EQ(TXT_SleepLimit(100, 1000), 100);
    EXPECT_EQ(TXT_SleepLimit(500, 1249), 2);
    TXT_Shutdown();
}

void PushKey(SDL_Scancode sc, SDL_Keycode sym)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = sym;
    SDL_PushEvent(&e);
}

void PushButton(int button, bool down = true)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = (Uint8)button;
    SDL_PushEvent(&e);
}

void PushMotion(int x, int y)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

void PushWheel(int y)
{
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    SDL_PushEvent(&e);
}

TEST(TextScreen, InputReaderCodes)
{
    ScopedEnv env("normal"); // 640 x 400: cells of 8 x 16
    ASSERT_EQ(TXT_Init(), 1);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    EXPECT_EQ(TXT_GetChar(), -1);

    PushKey(SDL_SCANCODE_Q, SDLK_q);
    PushKey(SDL_SCANCODE_Q, SDLK_a); // another layout: the key's own symbol
    PushKey(SDL_SCANCODE_F1, SDLK_F1);
    PushKey(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    PushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL);
    PushKey(SDL_SCANCODE_RSHIFT, SDLK_RSHIFT);
    PushKey(SDL_SCANCODE_LALT, SDLK_LALT);
    PushKey(SDL_SCANCODE_UP, SDLK_UP);
    for (int want : {(int)'q', (int)'a', 187, 27, 157, 182, 184, 173})
        EXPECT_EQ(TXT_GetChar(), want);

    PushMotion(3, 3);   // into cell 0,0: a movement
    PushMotion(7, 15);  // still cell 0,0: nothing
    PushMotion(8, 15);  // cell 1,0
    PushMotion(8, 16);  // cell 1,1
    EXPECT_EQ(TXT_GetChar(), 0);
    EXPECT_EQ(TXT_GetChar(), 0);
    EXPECT_EQ(TXT_GetChar(), 0);
    EXPECT_EQ(TXT_GetChar(), -1);

    PushButton(SDL_BUTTON_LEFT);
    PushButton(SDL_BUTTON_LEFT, false); // releases are not reported
    PushButton(SDL_BUTTON_RIGHT);
    PushButton(SDL_BUTTON_MIDDLE);
    PushButton(SDL_BUTTON_X2); // button 5
    PushWheel(1);
    PushWheel(-2);
    for (int want : {256, 257, 258, 260, 259, 260})
        EXPECT_EQ(TXT_GetChar(), want);

    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    EXPECT_EQ(TXT_GetChar(), 27);
    EXPECT_EQ(TXT_GetChar(), -1);
    TXT_Shutdown();
}

TEST(EndScreen, ShortLumpIsPaddedAndMouseMovementDoesNotClose)
{
    ScopedEnv env("small");
    ASSERT_EQ(TXT_Init(), 1);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    // A 101-byte lump in an exact-size block: the copy must stop at its end.
    std::vector<byte> *lump = new std::vector<byte>(101);
    for (size_t i = 0; i < lump->size(); i++)
        (*lump)[i] = (byte)(i + 1);
    byte *exact = new byte[101];
    memcpy(exact, lump->data(), 101);

    PushMotion(50, 50);
    PushMotion(90, 90);
    PushKey(SDL_SCANCODE_X, SDLK_x);
    PushKey(SDL_SCANCODE_Y, SDLK_y);
    TXT_ShowEndScreen(exact, 101);

    // It stopped at the key, leaving the next one waiting.
    SDL_Event e;
    ASSERT_EQ(SDL_PollEvent(&e), 1);
    EXPECT_EQ(e.type, (Uint32)SDL_KEYDOWN);
    EXPECT_EQ(e.key.keysym.sym, SDLK_y);
    EXPECT_EQ(SDL_PollEvent(&e), 0);

    byte *d = TXT_GetScreenData();
    for (int i = 0; i < 101; i++)
        ASSERT_EQ(d[i], (byte)(i + 1));
    for (int i = 101; i < 4000; i++)
        ASSERT_EQ(d[i], 0) << i;

    // A click closes it too, and a full lump fills the whole screen.
    std::vector<byte> full(4000, 0x41);
    PushButton(SDL_BUTTON_RIGHT);
    TXT_ShowEndScreen(full.data(), (int)full.size());
    EXPECT_EQ(memcmp(TXT_GetScreenData(), full.data(), 4000), 0);
    EXPECT_EQ(SDL_PollEvent(&e), 0);

    delete[] exact;
    delete lump;
    TXT_Shutdown();
}

TEST(EndScreen, UnattendedQuitsWithoutAWindow)
{
    // The tests run on the dummy video driver, which counts as unattended.
    std::vector<byte> screen(4000, 0x20);
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    I_EndVorn(screen.data(), (int)screen.size());
    I_EndVorn(nullptr, 0);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_EQ(TXT_GetScreenData(), nullptr);
}

// --- code page 437 and UTF-8 -------------------------------------------------

TEST(TextUTF8, CodePageTable)
{
    const std::pair<int, unsigned> spots[] = {
        {0, 0},        {1, 0x263A},   {31, 0x25BC},   {'A', 'A'},     {127, 0x2302}, {128, 0x00C7},
        {158, 0x20A7}, {176, 0x2591}, {201, 0x2554},  {219, 0x2588},  {224, 0x03B1}, {225, 0x00DF},
        {254, 0x25A0}, {255, 0x00A0},
    };
    for (auto [code, uni] : spots)
        EXPECT_EQ(code_page_to_unicode[code], uni) << code;
    std::set<unsigned> distinct(code_page_to_unicode + 1, code_page_to_unicode + 256);
    EXPECT_EQ(distinct.size(), 255u);
    for (int c = 1; c < 256; c++)
        EXPECT_EQ(TXT_UnicodeCharacter(code_page_to_unicode[c]), c);
    EXPECT_EQ(TXT_UnicodeCharacter(0x20AC), -1); // the euro sign is not in the code page
}

TEST(TextUTF8, EncodeAndDecode)
{
    const std::pair<unsigned, const char *> known[] = {
        {'A', "A"}, {0xE9, "\xC3\xA9"}, {0x2554, "\xE2\x95\x94"}, {0x1F600, "\xF0\x9F\x98\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (auto [c, bytes] : known)
    {
        char buf[8] = {};
        char *p = buf;
        TXT_EncodeUTF8(&p, c);
        EXPECT_EQ(std::string(buf, p), bytes);
        const char *q = bytes;
        EXPECT_EQ(TXT_DecodeUTF8(&q), c);
        EXPECT_EQ(*q, 0);
    }
    // Every code page character survives the round trip.
    std::string all;
    for (int c = 1; c < 256; c++)
    {
        char buf[8];
        char *p = buf;
        TXT_EncodeUTF8(&p, code_page_to_unicode[c]);
        all.append(buf, p);
    }
    const char *q = all.c_str();
    for (int c = 1; c < 256; c++)
        ASSERT_EQ(TXT_DecodeUTF8(&q), code_page_to_unicode[c]) << c;
    EXPECT_EQ(*q, 0);
    EXPECT_EQ(TXT_UTF8_Strlen(all.c_str()), 255u);

    // Invalid sequences decode as 0 and move one byte on; a truncated one
    // never moves past the terminating NUL.
    const char *invalid[] = {"\x80", "\xC0\xAF", "\xE2\x82", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF", "\xC3"};
    for (const char *s : invalid)
    {
        std::string copy(s); // exact-size storage with its NUL
        const char *p = copy.c_str();
        EXPECT_EQ(TXT_DecodeUTF8(&p), 0u) << (unsigned)(unsigned char)s[0];
        EXPECT_EQ(p, copy.c_str() + 1);
    }
    const char *end = "";
    EXPECT_EQ(TXT_DecodeUTF8(&end), 0u);
    EXPECT_EQ(*end, 0);
    char buf[8];
    char *p = buf;
    TXT_EncodeUTF8(&p, 0xD800);
    EXPECT_EQ(std::string(buf, p), "\xEF\xBF\xBD");
}

} // namespace
