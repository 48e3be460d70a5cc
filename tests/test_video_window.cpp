// The game window on a real X display. CTest runs this suite under xvfb-run
// (TAVLIN_XVFB=1, SDL_VIDEODRIVER=x11); in the ordinary dummy-driver run it is
// skipped.

#include <gtest/gtest.h>

#include "i_video.h"
#include "m_misc.h"
#include "v_video.h"
#include "vorndef.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

struct Capture
{
    int w = 0, h = 0;
    std::vector<Uint32> px; // ARGB
    Uint32 at(int x, int y) const { return px[(size_t)y * w + x] & 0xffffff; }
};

// Reads back the whole window output as presented.
Capture ReadWindow()
{
    Capture c;
    SDL_Renderer *r = I_GetRenderer();
    SDL_GetRendererOutputSize(r, &c.w, &c.h);
    c.px.resize((size_t)c.w * c.h);
    // The whole output, not only the letterboxed logical area.
    SDL_RenderSetLogicalSize(r, 0, 0);
    SDL_RenderSetViewport(r, nullptr);
    EXPECT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, c.px.data(), c.w * 4), 0)
        << SDL_GetError();
    return c;
}

// The X server maps and resizes the window asynchronously; a frame presented
// before the window reached its full-screen size is lost with the old window
// surface. Waits (a bounded number of polls) until the size has settled.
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

Uint32 Rgb(int r, int g, int b)
{
    return (Uint32)(r << 16 | g << 8 | b);
}

// Palette colour i through gamma curve k, as the display should show it.
Uint32 Shown(const std::vector<byte> &pal, int i, int k)
{
    return Rgb(gammatable[k][pal[i * 3]], gammatable[k][pal[i * 3 + 1]], gammatable[k][pal[i * 3 + 2]]);
}

// Quadrants of distinct colours, and a one-pixel frame of colour 255 around
// the edge of the framebuffer.
void DrawTestFrame()
{
    for (int y = 0; y < SCREENHEIGHT; y++)
        for (int x = 0; x < SCREENWIDTH; x++)
        {
            byte v = y < 100 ? (x < 160 ? 10 : 200) : (x < 160 ? 77 : 130);
            if (x == 0 || y == 0 || x == SCREENWIDTH - 1 || y == SCREENHEIGHT - 1)
                v = 255;
            screens[0][y * SCREENWIDTH + x] = v;
        }
}

TEST(VideoWindowX, ShowsTheFrameThroughPaletteGammaAndAspect)
{
    if (!getenv("TAVLIN_XVFB"))
        GTEST_SKIP() << "needs the X display that the xvfb-run test provides";
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");

    // The software renderer: its read-back is the window surface that was
    // sent to the X server.
    page_flip = 0;
    I_InitGraphics();
    ASSERT_TRUE(I_InGraphicsMode());

    std::vector<byte> pal(768);
    for (int i = 0; i < 256; i++)
    {
        pal[i * 3] = (byte)i;
        pal[i * 3 + 1] = (byte)(255 - i);
        pal[i * 3 + 2] = (byte)((i * 7) & 255);
    }

    struct Case
    {
        int gamma;
        int aspect;
    };
    for (Case c : {Case{0, 1}, Case{4, 1}, Case{2, 0}})
    {
        SCOPED_TRACE(::testing::Message() << "gamma " << c.gamma << " aspect " << c.aspect);
        correct_aspect_ratio = c.aspect;
        I_InitGraphicsMode();
        usegamma = c.gamma;
        I_SetPalette(pal.data());
        SettleWindow();
        DrawTestFrame();
        I_FinishUpdate();

        Capture cap = ReadWindow();
        ASSERT_GT(cap.w, 0);
        // Desktop full-screen on the 1024 x 768 virtual screen.
        EXPECT_EQ(cap.w, 1024);
        EXPECT_EQ(cap.h, 768);

        // The image area: 320 x 240 fills 4:3 exactly; 320 x 200 is
        // letterboxed to 1024 x 640 with black bars above and below (SDL
        // places the bars to within a row).
        int first = -1, last = -1;
        for (int y = 0; y < cap.h; y++)
            if (cap.at(cap.w / 2, y) != 0)
            {
                if (first < 0)
                    first = y;
                last = y;
            }
        ASSERT_GE(first, 0) << "nothing shown";
        int img_h = c.aspect ? cap.h : cap.w * SCREENHEIGHT / SCREENWIDTH;
        EXPECT_NEAR(last - first + 1, img_h, 1);
        EXPECT_NEAR(first, (cap.h - img_h) / 2, 1);
        int top = first;
        auto win = [&](double fx, double fy) {
            return cap.at((int)(fx * cap.w), top + (int)(fy * img_h));
        };
        EXPECT_EQ(win(0.25, 0.25), Shown(pal, 10, c.gamma));
        EXPECT_EQ(win(0.75, 0.25), Shown(pal, 200, c.gamma));
        EXPECT_EQ(win(0.25, 0.75), Shown(pal, 77, c.gamma));
        EXPECT_EQ(win(0.75, 0.75), Shown(pal, 130, c.gamma));
        // The frame reaches every edge of the image area.
        EXPECT_EQ(cap.at(0, cap.h / 2), Shown(pal, 255, c.gamma));
        EXPECT_EQ(cap.at(cap.w - 1, cap.h / 2), Shown(pal, 255, c.gamma));
        EXPECT_EQ(cap.at(cap.w / 2, first), Shown(pal, 255, c.gamma));
        EXPECT_EQ(cap.at(cap.w / 2, last), Shown(pal, 255, c.gamma));
        if (!c.aspect)
        {
            EXPECT_EQ(cap.at(cap.w / 2, 10), 0u);
            EXPECT_EQ(cap.at(cap.w / 2, cap.h - 10), 0u);
        }
        // Aspect correction stretches each framebuffer row to 3.84 screen rows:
        // the 100-row boundary lies at 384 of 768.
        if (c.aspect)
        {
            EXPECT_EQ(cap.at(100, 380), Shown(pal, 10, c.gamma));
            EXPECT_EQ(cap.at(100, 388), Shown(pal, 77, c.gamma));
        }
    }
    I_ShutdownGraphics();
    EXPECT_EQ(I_GetWindow(), nullptr);
}

} // namespace
