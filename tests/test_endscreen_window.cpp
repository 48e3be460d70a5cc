// The end screen on a real X display. CTest runs this suite under xvfb-run
// (TAVLIN_XVFB=1, SDL_VIDEODRIVER=x11); in the ordinary dummy-driver run it is
// skipped.

#include <gtest/gtest.h>

#include "i_system.h"
#include "txt_sdl.h"
#include "w_wad.h"
#include "z_zone.h"

#include <SDL.h>

#include <cstdlib>
#include <vector>

namespace
{

TEST(EndScreenX, ShowsTheBuiltInScreenUntilAKey)
{
    if (!getenv("TAVLIN_XVFB"))
        GTEST_SKIP() << "needs the X display that the xvfb-run test provides";
    setenv("TEXTSCREEN_FONT", "normal", 1);
    // Read-back is defined for the software renderer.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_POLL_SENTINEL, "0");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_FALSE(I_Unattended());

    const char *none[] = {nullptr};
    int src[] = {0};
    W_InitMultipleFiles(none, src);
    int lump = W_CheckNumForName("ENDQUAB");
    ASSERT_GE(lump, 0);
    ASSERT_EQ(W_LumpLength(lump), 4000);
    const byte *endtext = (const byte *)W_CacheLumpNum(lump, PU_STATIC);

    // The window at work: the cells as presented.
    ASSERT_EQ(TXT_Init(), 1);
    int w, h;
    SDL_GetWindowSize(TXT_GetWindow(), &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 400);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_SPACE;
    key.key.keysym.sym = SDLK_SPACE;
    SDL_PushEvent(&key);
    TXT_ShowEndScreen(endtext, 4000);

    SDL_Renderer *r = SDL_GetRenderer(TXT_GetWindow());
    ASSERT_NE(r, nullptr);
    int ow, oh;
    SDL_GetRendererOutputSize(r, &ow, &oh);
    ASSERT_EQ(ow, 640);
    ASSERT_EQ(oh, 400);
    std::vector<Uint32> px((size_t)ow * oh);
    ASSERT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), ow * 4), 0) << SDL_GetError();
    // Every cell's background pixel (its bottom-right corner, blank in
    // every glyph but full blocks and lines) or its foreground colour shows.
    int matched = 0;
    for (int cy = 0; cy < 25; cy++)
        for (int cx = 0; cx < 80; cx++)
        {
            int attr = endtext[(cy * 80 + cx) * 2 + 1];
            Uint32 got = px[(size_t)(cy * 16 + 15) * ow + cx * 8 + 7] & 0xffffff;
            auto rgb = [](int c) {
                return (Uint32)(ega_colors[c][0] << 16 | ega_colors[c][1] << 8 | ega_colors[c][2]);
            };
            EXPECT_TRUE(got == rgb((attr >> 4) & 7) || got == rgb(attr & 15))
                << "cell " << cx << "," << cy << " shows " << std::hex << got;
            matched += got == rgb((attr >> 4) & 7);
        }
    EXPECT_GT(matched, 1000);
    TXT_Shutdown();
    EXPECT_EQ(TXT_GetWindow(), nullptr);

    // The whole exit path: quit work, the window, a click closes it.
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&click);
    I_EndVorn(endtext, 4000);
    EXPECT_EQ(TXT_GetWindow(), nullptr);
    SDL_Event e;
    while (SDL_PollEvent(&e))
        EXPECT_NE(e.type, (Uint32)SDL_MOUSEBUTTONDOWN) << "the click was consumed";
}

} // namespace
