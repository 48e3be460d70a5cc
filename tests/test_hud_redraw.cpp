// Drawings the status bar and the HUD keep from one frame to the next (numbers
// left in place, text lines composed off screen) must leave exactly the
// pixels a fresh drawing leaves, whatever happened to the screen between.
// A fresh drawing is forced by advancing v_drawgen, which voids every kept one.
#include "test_hud_util.h"

#include "d_items.h"
#include "st_lib.h"

#include <functional>

using namespace hudtest;

namespace
{
std::vector<byte> Screen(int scrn)
{
    int h = V_ScreenHeight(scrn);
    return std::vector<byte>(screens[scrn], screens[scrn] + SCREENWIDTH * h);
}

void Restore(int scrn, const std::vector<byte> &pix)
{
    memcpy(screens[scrn], pix.data(), pix.size());
}

void Fill(int x0, int y0, int w, int h, byte v, int scrn = 0)
{
    for (int y = y0; y < y0 + h; y++)
        memset(screens[scrn] + y * SCREENWIDTH + x0, v, w);
}

struct KeptDrawings : ::testing::Test
{
    player_t *p = &players[0];
    void SetUp() override
    {
        StartEngine();
        StartLevel();
    }
};
} // namespace

// Each case disturbs the screens or the player after a drawn frame; the next
// status bar drawing must equal a fresh drawing from the same state.
TEST_F(KeptDrawings, StatusBarEqualsFreshDrawingAfterAnyChange)
{
    struct Case
    {
        const char *what;
        std::function<void(player_t *)> change;
    };
    const Case cases[] = {
        {"nothing", [](player_t *) {}},
        {"ready ammo digits overdrawn", [](player_t *) { Fill(8, 171, 40, 16, 0x55); }},
        {"one pixel of the health percent sign", [](player_t *) { screens[0][178 * SCREENWIDTH + 95] ^= 0xff; }},
        {"one pixel of a small ammo number", [](player_t *) { screens[0][174 * SCREENWIDTH + 280] ^= 0x0f; }},
        {"background under the health digits",
         [](player_t *) { Fill(50, 172 - ST_Y, 40, 10, 0x33, 4); }},
        {"background under a small ammo number", [](player_t *) { Fill(276, 179 - ST_Y, 12, 6, 0x21, 4); }},
        {"a pixel outside every widget", [](player_t *) { screens[0][199 * SCREENWIDTH] ^= 0xff; }},
        {"health changed", [](player_t *pl) { pl->health = 57; }},
        {"armour negative", [](player_t *pl) { pl->armorpoints = -7; }},
        {"ready ammo to zero", [](player_t *pl) { pl->ammo[am_clip] = 0; }},
        {"numbers always red", [](player_t *) { sts_always_red = !sts_always_red; }},
        {"percent signs always gray", [](player_t *) { sts_pct_always_gray = !sts_pct_always_gray; }},
    };
    p->readyweapon = wp_pistol;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        // Two frames, so that every widget holds a kept drawing.
        ST_Drawer(false, true);
        ST_Drawer(false, false);
        std::vector<byte> s0 = Screen(0), s4 = Screen(4);
        player_t saved = *p;
        int red = sts_always_red, gray = sts_pct_always_gray;

        c.change(p);
        ST_Drawer(false, false);
        std::vector<byte> kept = Screen(0);

        Restore(0, s0);
        Restore(4, s4);
        *p = saved;
        sts_always_red = red;
        sts_pct_always_gray = gray;
        c.change(p);
        v_drawgen++;
        ST_Drawer(false, false);
        EXPECT_EQ(kept, Screen(0));

        *p = saved;
        sts_always_red = red;
        sts_pct_always_gray = gray;
    }
}

namespace
{
// A picture w columns wide, each column one post of len rows from row top
// in colour v; height is what the header says.
wadkit::Bytes Glyph(int w, int height, int top, int len, byte v)
{
    wadkit::Bytes b;
    auto s16 = [&](int x) {
        b.push_back((byte)(x & 0xff));
        b.push_back((byte)((x >> 8) & 0xff));
    };
    s16(w);
    s16(height);
    s16(0);
    s16(0);
    size_t table = b.size();
    b.resize(b.size() + 4 * w);
    for (int c = 0; c < w; c++)
    {
        uint32_t ofs = (uint32_t)b.size();
        for (int k = 0; k < 4; k++)
            b[table + 4 * c + k] = (byte)(ofs >> (8 * k));
        b.push_back((byte)top);
        b.push_back((byte)len);
        b.push_back(0);
        for (int i = 0; i < len; i++)
            b.push_back((byte)(v + c + i));
        b.push_back(0);
        b.push_back(0xff);
    }
    return b;
}
} // namespace

// A text line drawn again unchanged over a new background (composed, then
// laid through its mask) equals a fresh drawing, for texts with colour
// escapes, breaks, tabs and the cursor, at the right and bottom edges, and
// after the line or its font records change.
TEST_F(KeptDrawings, TextLineEqualsFreshDrawingOverAnyBackground)
{
    // A font of our own: the sample font, with "A" replaced by a picture whose
    // posts run past its height, and "B" by one whose column table lies.
    hu_patch_t font[HU_FONTSIZE];
    memcpy(font, hu_font, sizeof font);
    wadkit::Bytes tall = Glyph(5, 2, 0, 12, 0x40);
    wadkit::Bytes lying = Glyph(3, 4, 0, 4, 0x60);
    lying[8] = 0xf0; // the first column's offset points past the lump
    font['A' - HU_FONTSTART] = hu_patch_t{tall.data(), (int)tall.size(), 5, 2, 0, 0};
    font['B' - HU_FONTSTART] = hu_patch_t{lying.data(), (int)lying.size(), 3, 4, 0, 0};

    struct Case
    {
        const char *text;
        int x, y;
        bool cursor;
    };
    const Case cases[] = {
        {"HELLO, WORLD", 0, 0, false},
        {"AB\x1b"
         "5CD\x1b"
         "9EF",
         10, 20, true},
        {"ONE\nTWO\tTHREE", 4, 100, false},
        {"AAAA", 300, 195, false},  // the posts run off the bottom
        {"WWWWWWWWWWWWWWWWWWWWWWWW", 200, 50, true}, // cut at the right edge
        {"", 30, 30, true},
    };
    const byte backgrounds[] = {0, 0xaa, 0x17};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.text);
        hu_textline_t t;
        HUlib_initTextLine(&t, c.x, c.y, font, HU_FONTSTART, colrngs[CR_GOLD]);
        for (const char *s = c.text; *s; s++)
            HUlib_addCharToTextLine(&t, *s);
        HUlib_drawTextLine(&t, c.cursor);
        for (byte bg : backgrounds)
        {
            // A background that differs from row to row and column to column.
            for (int i = 0; i < SCREENWIDTH * SCREENHEIGHT; i++)
                screens[0][i] = (byte)(bg + i * 7 + i / SCREENWIDTH);
            std::vector<byte> before = Screen(0);
            HUlib_drawTextLine(&t, c.cursor);
            std::vector<byte> kept = Screen(0);
            Restore(0, before);
            v_drawgen++;
            HUlib_drawTextLine(&t, c.cursor);
            EXPECT_EQ(kept, Screen(0)) << (int)bg;
            HUlib_drawTextLine(&t, c.cursor); // kept again for the next background
        }
    }

    // Changes to what a kept line was drawn from: each is drawn as new.
    hu_textline_t t;
    HUlib_initTextLine(&t, 40, 40, font, HU_FONTSTART, colrngs[CR_GOLD]);
    for (const char *s = "CAB"; *s; s++)
        HUlib_addCharToTextLine(&t, *s);
    auto fresh = [&](const std::function<void()> &change) {
        HUlib_drawTextLine(&t, false);
        HUlib_drawTextLine(&t, false);
        change();
        memset(screens[0], 0, SCREENWIDTH * SCREENHEIGHT);
        HUlib_drawTextLine(&t, false);
        std::vector<byte> kept = Screen(0);
        memset(screens[0], 0, SCREENWIDTH * SCREENHEIGHT);
        v_drawgen++;
        HUlib_drawTextLine(&t, false);
        return kept == Screen(0);
    };
    EXPECT_TRUE(fresh([&] { t.x += 3; }));
    EXPECT_TRUE(fresh([&] { t.cr = colrngs[CR_BLUE]; }));
    EXPECT_TRUE(fresh([&] { t.l[0] = 'D'; }));
    EXPECT_TRUE(fresh([&] { font['D' - HU_FONTSTART] = hu_font['E' - HU_FONTSTART]; }));
    std::vector<byte> withE = Screen(0);
    EXPECT_TRUE(fresh([&] { font['D' - HU_FONTSTART] = hu_font['D' - HU_FONTSTART]; }));
    EXPECT_NE(withE, Screen(0));
}
