// Presenting a frame: screen 0's palette indexes are converted through the
// 256-colour table (palette and gamma) into the streaming texture. The frame
// is read back from the renderer: with SDL's dummy driver (software renderer,
// in every run) and on the virtual X display (the VideoWindowX suite, which
// the xvfb-run test runs).

#include <gtest/gtest.h>

#include "i_video.h"
#include "m_misc.h"
#include "v_video.h"
#include "vorndef.h"

#include <SDL.h>

#include <cstdlib>
#include <vector>

namespace
{

// A palette in which every index has its own colour.
std::vector<byte> DistinctPalette(int seed)
{
    std::vector<byte> pal(768);
    for (int i = 0; i < 256; i++)
    {
        pal[i * 3] = (byte)(i ^ seed);
        pal[i * 3 + 1] = (byte)(255 - i);
        pal[i * 3 + 2] = (byte)((i * 37 + seed) & 255);
    }
    return pal;
}

// Every palette index as a 20 x 12 block: index = row * 16 + column (rows
// 192..199 hold index 0).
void DrawIndexGrid()
{
    for (int y = 0; y < SCREENHEIGHT; y++)
        for (int x = 0; x < SCREENWIDTH; x++)
            screens[0][y * SCREENWIDTH + x] = y < 192 ? (byte)((y / 12) * 16 + x / 20) : 0;
}

// The whole renderer output as 0xRRGGBB values, and the 320 x 200 image
// area inside it (letterboxed: aspect correction is off).
struct Shown
{
    int w = 0, h = 0, top = 0, img_h = 0;
    std::vector<Uint32> px;
    Uint32 at(int x, int y) const { return px[(size_t)y * w + x] & 0xffffff; }
    // The centre of framebuffer pixel (fx, fy).
    Uint32 pixel(int fx, int fy) const
    {
        return at((int)((fx + 0.5) * w / SCREENWIDTH), top + (int)((fy + 0.5) * img_h / SCREENHEIGHT));
    }
};

Shown ReadBack()
{
    Shown s;
    SDL_Renderer *r = I_GetRenderer();
    SDL_GetRendererOutputSize(r, &s.w, &s.h);
    s.px.resize((size_t)s.w * s.h);
    int lw, lh;
    SDL_RenderGetLogicalSize(r, &lw, &lh);
    SDL_RenderSetLogicalSize(r, 0, 0);
    SDL_RenderSetViewport(r, nullptr);
    EXPECT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, s.px.data(), s.w * 4), 0)
        << SDL_GetError();
    SDL_RenderSetLogicalSize(r, lw, lh); // as the window had it
    s.img_h = s.w * SCREENHEIGHT / SCREENWIDTH;
    s.top = (s.h - s.img_h) / 2;
    return s;
}

// The colour the display should show for index i of pal through gamma k.
Uint32 Expected(const std::vector<byte> &pal, int i, int k)
{
    return (Uint32)(gammatable[k][pal[i * 3]] << 16 | gammatable[k][pal[i * 3 + 1]] << 8 |
                    gammatable[k][pal[i * 3 + 2]]);
}

// Every index in its colour; then a new palette and gamma level take effect
// with the next presented frame, and the picture changes with the screen.
void CheckEveryIndex(void (*settle)())
{
    correct_aspect_ratio = 0;
    usegamma = 0;
    I_InitGraphicsMode();
    if (settle)
        settle();
    std::vector<byte> pal = DistinctPalette(0);
    I_SetPalette(pal.data());
    DrawIndexGrid();
    I_FinishUpdate();
    Shown s = ReadBack();
    ASSERT_GT(s.w, 0);
    for (int i = 0; i < 256; i++)
        ASSERT_EQ(s.pixel((i % 16) * 20 + 10, (i / 16) * 12 + 6), Expected(pal, i, 0)) << "index " << i;

    std::vector<byte> pal2 = DistinctPalette(0x5a);
    usegamma = 3;
    I_SetPalette(pal2.data());
    for (int x = 0; x < SCREENWIDTH; x++)
        screens[0][100 * SCREENWIDTH + x] = 255; // one row changes
    I_FinishUpdate();
    s = ReadBack();
    for (int i = 0; i < 256; i += 17)
        EXPECT_EQ(s.pixel((i % 16) * 20 + 10, (i / 16) * 12 + 6), Expected(pal2, i, 3)) << "index " << i;
    EXPECT_EQ(s.pixel(5, 100), Expected(pal2, 255, 3));
    EXPECT_EQ(s.pixel(317, 100), Expected(pal2, 255, 3));
    EXPECT_EQ(s.pixel(5, 99), Expected(pal2, (99 / 12) * 16, 3));
    usegamma = 0;
}

TEST(VideoPresent, EveryPaletteIndexThroughTheColourTable)
{
    if (getenv("TAVLIN_XVFB"))
        GTEST_SKIP() << "the dummy-driver run covers this";
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    page_flip = 0;
    I_InitGraphics();
    ASSERT_TRUE(I_InGraphicsMode());
    CheckEveryIndex(nullptr);
    I_ShutdownGraphics();
}

// The X server maps and resizes the window asynchronously; waits until the
// window has its full-screen size.
void SettleWindow()
{
    SDL_DisplayMode mode;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0);
    for (int i = 0; i < 1000; i++)
    {
        I_StartTic();
        int w, h;
        SDL_GetWindowSize(I_GetWindow(), &w, &h);
        if (w == mode.w && h == mode.h && (SDL_GetWindowFlags(I_GetWindow()) & SDL_WINDOW_SHOWN))
            return;
        SDL_Delay(5);
    }
    FAIL() << "the window never reached the desktop size";
}

// The software renderer: its read-back is the window surface that was sent
// to the X server (an accelerated renderer's back buffer is undefined after
// presenting).
TEST(VideoWindowX, EveryPaletteIndexThroughTheColourTable)
{
    if (!getenv("TAVLIN_XVFB"))
        GTEST_SKIP() << "needs the X display that the xvfb-run test provides";
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    page_flip = 0;
    I_InitGraphics();
    CheckEveryIndex(SettleWindow);
    I_ShutdownGraphics();
}

} // namespace
