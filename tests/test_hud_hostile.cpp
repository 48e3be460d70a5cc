// Hostile pictures in a PWAD: a 200-row status bar, tall digits, faces, keys
// and face backgrounds, a huge font letter, review-list frame pieces of
// width or height 0, a palette lump holding one palette. Drawing the bar,
// the HUD, the framed review list and the automap marks stays inside every
// buffer (the sanitizer build checks), the view above the bar is untouched,
// and nothing loops forever.
#include "test_hud_util.h"

#include "wadkit/picture.h"

using namespace hudtest;

namespace
{
wadkit::Bytes Picture(int w, int h, uint8_t colour, int left = 0, int top = 0)
{
    return wadkit::encode_picture(wadkit::Image(w, h, colour), left, top);
}

// A picture header of w x h whose columns hold no posts (w or h may be 0).
wadkit::Bytes EmptyPicture(int w, int h)
{
    wadkit::Bytes b;
    auto u16 = [&](int v) {
        b.push_back((uint8_t)v);
        b.push_back((uint8_t)(v >> 8));
    };
    u16(w);
    u16(h);
    u16(0);
    u16(0);
    int data = 8 + 4 * w;
    for (int i = 0; i < w; i++)
    {
        u16(data);
        u16(0);
    }
    b.push_back(0xff);
    return b;
}

ExtraLumps HostileLumps()
{
    ExtraLumps l;
    l.push_back({"STBAR", Picture(320, 200, 100)});
    for (int i = 0; i < 10; i++)
    {
        l.push_back({"STTNUM" + std::to_string(i), Picture(14, 120, 101)});
        l.push_back({"STYSNUM" + std::to_string(i), Picture(4, 90, 102)});
    }
    l.push_back({"STTPRCNT", Picture(14, 150, 103)});
    l.push_back({"STTMINUS", Picture(30, 90, 104)});
    for (int i = 0; i < 9; i++)
        l.push_back({"STKEYS" + std::to_string(i), Picture(8, 100, 105)});
    for (int i = 0; i < 4; i++)
        l.push_back({"STFB" + std::to_string(i), Picture(40, 190, 106)});
    for (int k = 0; k < 5; k++)
        for (int j = 0; j < 3; j++)
            l.push_back({"STFST" + std::to_string(k) + std::to_string(j), Picture(30, 200, 107)});
    l.push_back({"STFDEAD0", Picture(250, 250, 108)});
    l.push_back({"STARMS", Picture(40, 180, 109)});
    l.push_back({"STCFN065", Picture(300, 220, 110)}); // "A", taller than the screen
    l.push_back({"BOXUL", EmptyPicture(0, 8)});
    l.push_back({"BOXUC", EmptyPicture(8, 0)});
    l.push_back({"BOXCC", EmptyPicture(0, 0)});
    l.push_back({"AMMNUM1", Picture(8, 250, 112)});
    wadkit::Bytes pal(768, 0);
    for (int i = 0; i < 768; i++)
        pal[i] = (uint8_t)i;
    l.push_back({"PLAYPAL", pal});
    return l;
}
} // namespace

TEST(HudHostile, TallAndEmptyPicturesStayInTheirBuffers)
{
    StartEngine(true, FixtureMap(), HostileLumps());
    StartLevel();
    player_t *p = &players[0];

    // The bar's background in screen 4 holds the top 32 rows of STBAR.
    p->damagecount = 30; // a palette past the one in PLAYPAL
    p->message = "A message with an A.";
    p->ammo[am_clip] = -150;
    for (int k = 0; k < NUMCARDS; k++)
        p->cards[k] = true;
    ST_Ticker();
    HU_Ticker();
    Compose(true, 7);
    for (int i = 0; i < SCREENWIDTH * 32; i++)
        ASSERT_EQ(screens[4][i], 100) << i;
    // Nothing of the bar's pictures went above the bar.
    for (int y = 8; y < 150; y++)
        for (int x = 0; x < SCREENWIDTH; x++)
            ASSERT_EQ(screens[0][y * SCREENWIDTH + x], 7) << x << "," << y;

    // The framed review list with pieces of no width or height.
    hud_msg_lines = 8;
    hud_list_bgon = 1;
    HU_Start();
    event_t ev = Key(ev_keydown, key_enter);
    EXPECT_TRUE(HU_Responder(&ev));
    Compose(true, 7);

    // A network game's face background and a dead face far larger than the bar.
    netgame = true;
    p->health = 0;
    ST_Start();
    ST_Ticker();
    Compose(true, 7);

    // Automap marks with a tall digit picture.
    ev = Key(ev_keydown, key_map);
    ASSERT_TRUE(AM_Responder(&ev));
    for (int i = 0; i < 12; i++)
    {
        ev = Key(ev_keydown, key_map_mark);
        AM_Responder(&ev);
    }
    Compose(true, 7);
}

// The frame drawing with a zero-size first piece returns at once.
TEST(HudHostile, FrameOfEmptyPiecesDrawsNothing)
{
    StartEngine(true, FixtureMap(), HostileLumps());
    memset(screens[0], 9, SCREENWIDTH * SCREENHEIGHT);
    HUlib_drawMBg(0, 0, SCREENWIDTH, 80, hu_msgbg);
    for (int i = 0; i < SCREENWIDTH * SCREENHEIGHT; i++)
        ASSERT_EQ(screens[0][i], 9) << i;
}
