// Sprite clipping against a plain reference: one sprite at many places
// around steps, a low lintel and pillars (and close enough to span many
// bands of view columns), rendered with and without it. The pixels that
// change must be exactly those the reference clipper leaves open: the walls
// are scanned from the last drawn to the first, each column taking its
// bottom (top) clip from the first wall in front of the sprite that cuts it.
#include "test_render_util.h"

#include "r_bsp.h"
#include "r_segs.h"
#include "test_util.h"

#include <cstring>

using namespace rtest;

namespace
{
struct SpriteClipTest : ::testing::Test
{
    Renderer r;
    void SetUp() override { PrintFatalAtExit(); }
};

GridMap ClipMap()
{
    GridMap m;
    m.rows = {
        "############",
        "#aaaaaaaaaa#",
        "#aaaaaaaaaa#",
        "#aa##alllaa#",
        "#aasssaaaaa#",
        "#aaaaaaa#aa#",
        "#aaaaaaaaaa#",
        "############",
    };
    m.sectors = {{'a', 0, 192}, {'s', 24, 192}, {'l', 0, 72}};
    return m;
}

// The view rows the sprite of the frame's only vissprite may draw in view
// column x (lo > hi for none), by the reference clipper; true when a wall's
// clip takes rows away.
bool ReferenceRows(const vissprite_t &spr, int x, int height, int &lo, int &hi)
{
    int bot = -2, top = -2;
    for (int i = ds_p - 1; i >= 0; i--)
    {
        const drawseg_t *ds = &drawsegs[i];
        if (ds->x1 > x || ds->x2 < x || (!ds->silhouette && ds->maskedtexturecol == CLIP_NONE))
            continue;
        const fixed_t scale = std::max(ds->scale1, ds->scale2), lowscale = std::min(ds->scale1, ds->scale2);
        if (scale < spr.scale || (lowscale < spr.scale && !R_PointOnSegSide(spr.gx, spr.gy, ds->curline)))
            continue; // behind the sprite
        int sil = ds->silhouette;
        if (spr.gz >= ds->bsilheight)
            sil &= ~SILHOUETTE_BOTTOM;
        if (spr.gzt <= ds->tsilheight)
            sil &= ~SILHOUETTE_TOP;
        if ((sil & SILHOUETTE_BOTTOM) && bot == -2 && ds->sprbottomclip != CLIP_NONE)
            bot = R_DrawSegClip(ds->sprbottomclip)[x];
        if ((sil & SILHOUETTE_TOP) && top == -2 && ds->sprtopclip != CLIP_NONE)
            top = R_DrawSegClip(ds->sprtopclip)[x];
    }
    if (bot == -2)
        bot = viewheight;
    if (top == -2)
        top = -1;
    // One post of the picture's height from its top row.
    const fixed_t topscreen = centeryfrac - FixedMul(spr.texturemid, spr.scale);
    const fixed_t bottomscreen = topscreen + spr.scale * height;
    const int yl = (topscreen + FIXED_ONE - 1) >> FIXED_SHIFT, yh = (bottomscreen - 1) >> FIXED_SHIFT;
    lo = std::max(yl, top + 1);
    hi = std::min(yh, bot - 1);
    return lo != std::max(yl, 0) || hi != std::min(yh, viewheight - 1);
}

TEST_F(SpriteClipTest, SpritesAreCutExactlyWhereTheWallsInFrontCutThem)
{
    r.Start(StandardLumps());
    struct Eye
    {
        int x, y, angle;
    };
    // Straight at the steps and the lintel, and across them (walls seen at
    // a slant, nearer at one end than at the other).
    const Eye eyes[] = {{352, 80, 90}, {120, 90, 50}, {620, 100, 125}};
    std::vector<std::pair<int, int>> places = {{352, 112}, {340, 118}, {372, 124}}; // close: many bands
    for (int y = 150; y <= 420; y += 30)
        for (int x = 90; x <= 680; x += 34)
            places.push_back({x, y});

    int tested = 0, cut = 0;
    for (const Eye &eye : eyes)
    for (auto [x, y] : places)
    {
        const int eye_x = eye.x, eye_y = eye.y;
        GridMap m = ClipMap();
        BuildGrid(m);
        if (!Store().Open(x, y))
            continue;
        const std::vector<byte> without = r.Render(eye_x, eye_y, eye.angle);
        // BRIT frame B: a full-bright 24 x 40 picture without holes.
        m.things.push_back({x, y, INT32_MIN, 0, TSPR_BRIT, 1 | (int)FF_FULLBRIGHT});
        BuildGrid(m);
        const std::vector<byte> with = r.Render(eye_x, eye_y, eye.angle);
        if (num_vissprite == 0)
            continue; // out of the view
        ASSERT_EQ(num_vissprite, 1);
        const vissprite_t spr = vissprites[0];
        const byte c1 = fullcolormap[Col(4, 15)], c2 = fullcolormap[Col(15, 15)];

        tested++;
        for (int vx = 0; vx < viewwidth; vx++)
        {
            int lo = 1, hi = 0;
            if (vx >= spr.x1 && vx <= spr.x2)
                cut += ReferenceRows(spr, vx, 40, lo, hi);
            for (int vy = 0; vy < viewheight; vy++)
            {
                const size_t i = (size_t)(vy + viewwindowy) * SCREENWIDTH + viewwindowx + vx;
                if (vy >= lo && vy <= hi)
                    ASSERT_TRUE(with[i] == c1 || with[i] == c2)
                        << "sprite at " << x << "," << y << ": column " << vx << " row " << vy << " not drawn";
                else
                    ASSERT_EQ(with[i], without[i])
                        << "sprite at " << x << "," << y << ": column " << vx << " row " << vy << " drawn";
            }
        }
    }
    EXPECT_GT(tested, 100);
    EXPECT_GT(cut, 100); // columns cut by some wall
}
} // namespace

// Sprites straight ahead along one line, every one hiding those behind it in
// the middle column: a full-bright one shows there exactly when it is drawn
// last, that is when it is the nearest, or
// among the nearest the first found (a sector's list holds the last added
// thing first). Hundreds of sprites spread the scales over several bytes.
TEST_F(SpriteClipTest, NearerSpritesAndAmongEqualOnesTheFirstFoundAreDrawnOverTheOthers)
{
    r.Start(StandardLumps());
    GridMap base;
    base.rows = {"####"};
    for (int i = 0; i < 10; i++)
        base.rows.push_back("#aa#");
    base.rows.push_back("####");
    base.sectors = {{'a', 0, 192}};
    base.sectors[0].light = 64; // every lit sprite darker than full-bright
    const int eye_x = 128, eye_y = 80;

    struct Case
    {
        const char *name;
        std::vector<std::pair<int, int>> things; // distance ahead, frame (1: full-bright), in the order added
        bool bright;
    };
    std::vector<Case> cases = {
        {"bright nearest", {{200, 0}, {120, 1}, {300, 0}, {160, 0}}, true},
        {"bright farthest", {{200, 0}, {120, 0}, {300, 1}, {160, 0}}, false},
        {"bright in between", {{200, 0}, {120, 0}, {150, 1}, {160, 0}}, false},
        {"tie, dim found first", {{120, 1}, {120, 0}, {200, 0}}, false},
        {"tie, bright found first", {{200, 0}, {120, 0}, {120, 1}}, true},
        {"tie of three, bright in the middle", {{120, 0}, {120, 1}, {120, 0}}, false},
        // Far off, one unit apart: scales that differ in their lowest bits.
        {"far, bright a unit nearer", {{405, 1}, {406, 0}}, true},
        {"farther, bright a unit nearer", {{410, 1}, {411, 0}}, true},
        {"farthest, bright a unit nearer", {{415, 1}, {416, 0}}, true},
        {"far, dim a unit nearer", {{406, 1}, {405, 0}}, false},
    };
    // Three hundred sprites: behind the bright one, and then one of them
    // just in front of it.
    Case many{"many, bright nearest", {}, true};
    for (int i = 0; i < 300; i++)
        many.things.push_back({130 + (i * 97) % 300, 0});
    many.things.insert(many.things.begin() + 150, {126, 1});
    cases.push_back(many);
    many.name = "many, one dim in front";
    many.things.push_back({125, 0});
    many.bright = false;
    cases.push_back(many);
    // The pairs a unit apart again, with a hundred sprites behind them.
    for (const char *name : {"far, bright a unit nearer", "farther, bright a unit nearer",
                             "farthest, bright a unit nearer"})
        for (const Case &c : std::vector<Case>(cases))
            if (!strcmp(c.name, name))
            {
                Case behind = c;
                for (int i = 0; i < 100; i++)
                    behind.things.push_back({420 + (i * 37) % 100, 0});
                cases.push_back(behind);
            }

    for (const Case &c : cases)
    {
        GridMap m = base;
        for (auto [d, frame] : c.things)
            m.things.push_back({eye_x, eye_y + d, INT32_MIN, 0, TSPR_BRIT, frame ? 1 | (int)FF_FULLBRIGHT : 0});
        BuildGrid(m);
        const std::vector<byte> &f = r.Render(eye_x, eye_y, 90, 20);
        ASSERT_EQ(num_vissprite, (int)c.things.size()) << c.name;
        const byte c1 = fullcolormap[Col(4, 15)], c2 = fullcolormap[Col(15, 15)];
        int bright = 0, dim = 0;
        for (int vy = 0; vy < viewheight; vy++)
        {
            const byte p = f[(size_t)(vy + viewwindowy) * SCREENWIDTH + viewwindowx + viewwidth / 2];
            (p == c1 || p == c2 ? bright : dim)++;
        }
        if (c.bright)
            EXPECT_GT(bright, 0) << c.name;
        else
            EXPECT_EQ(bright, 0) << c.name;
        EXPECT_GT(dim, 0) << c.name;
    }
}
