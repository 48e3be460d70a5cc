// Golden images: small grid maps rendered from fixed viewpoints and compared
// exactly (palette indexes) with the images in tests/golden/. Run with
// TAVLIN_UPDATE_GOLDEN=1 to store new images (and look at them).
#include "test_render_util.h"

#include "r_plane.h"
#include "test_util.h"

using namespace rtest;

namespace
{
// Walls of one room: pegged, unpegged, offsets, a 72-high texture, a
// 96-wide texture; floors and ceilings at several light levels.
GridMap WallsMap()
{
    GridMap m;
    m.rows = {
        "##########",
        "#aaabbbcc#",
        "#aaabbbcc#",
        "#aaabbbcc#",
        "#dddeeeff#",
        "##########",
    };
    m.sectors = {
        {'a', 0, 128},
        {'b', 0, 128},
        {'c', 0, 128},
        {'d', 0, 96},
        {'e', 16, 128},
        {'f', -16, 160},
    };
    m.sectors[0].light = 224;
    m.sectors[1].wall = "WALL72";
    m.sectors[1].floorpic = "FLOOR2";
    m.sectors[1].xoffset = 16;
    m.sectors[1].yoffset = 8;
    m.sectors[1].light = 176;
    m.sectors[2].wall = "WIDE96";
    m.sectors[2].light = 112;
    m.sectors[3].lineflags = ML_DONTPEGBOTTOM | ML_DONTPEGTOP;
    m.sectors[3].light = 144;
    m.sectors[4].light = 80;
    m.sectors[4].floorpic = "FLOOR2";
    m.sectors[5].light = 255;
    m.sectors[5].upper = "WALL72";
    return m;
}

struct GoldenTest : ::testing::Test
{
    Renderer r;
    void SetUp() override { PrintFatalAtExit(); }
};

TEST_F(GoldenTest, WallsPeggingOffsetsAndOddSizes)
{
    r.Start(StandardLumps());
    BuildGrid(WallsMap());
    ExpectGolden("walls_north", r.Render(100, 100, 90));
    ExpectGolden("walls_east", r.Render(150, 200, 10));
    ExpectGolden("walls_southwest", r.Render(500, 230, 225));
    ExpectGolden("walls_west_low", r.Render(560, 130, 170, 20));
}

TEST_F(GoldenTest, SmallViewFixedColormapAndExtraLight)
{
    r.Start(StandardLumps(), 7);
    BuildGrid(WallsMap());
    EXPECT_EQ(viewwidth, 224);
    EXPECT_EQ(viewheight, 112);
    // Only the view window is drawn.
    const std::vector<byte> &f = r.Render(150, 200, 10, 41, 0, 0, 255);
    for (int y = 0; y < SCREENHEIGHT; y++)
        for (int x = 0; x < SCREENWIDTH; x++)
        {
            bool inside = x >= viewwindowx && x < viewwindowx + viewwidth && y >= viewwindowy &&
                          y < viewwindowy + viewheight;
            if (!inside)
            {
                ASSERT_EQ(f[y * SCREENWIDTH + x], 255) << x << "," << y;
            }
        }
    ExpectGolden("walls_small", f);
    ExpectGolden("walls_invulnerable", r.Render(150, 200, 10, 41, 32));
    ExpectGolden("walls_extralight", r.Render(150, 200, 10, 41, 0, 2));
}

// Steps and lifts: lower and upper tiers, pegged and unpegged, a shut door
// with an upper texture (solid) and one without (see-through).
TEST_F(GoldenTest, StepsDoorsAndTwoSidedTiers)
{
    r.Start(StandardLumps());
    GridMap m;
    m.rows = {
        "##########",
        "#aaaaaaaa#",
        "#abbccdda#",
        "#abbccdda#",
        "#aaaeaaga#",
        "#aaahaaaa#",
        "##########",
    };
    m.sectors = {
        {'a', 0, 160}, {'b', 24, 136}, {'c', 48, 112}, {'d', -24, 200}, {'e', 0, 0}, {'g', 0, 0}, {'h', 8, 96},
    };
    m.sectors[0].light = 192;
    m.sectors[1].light = 128;
    m.sectors[1].floorpic = "FLOOR2";
    m.sectors[2].light = 64;
    m.sectors[2].lineflags = ML_DONTPEGBOTTOM;
    m.sectors[3].light = 240;
    m.sectors[3].lineflags = ML_DONTPEGTOP;
    m.sectors[3].floorpic = "WATER";
    m.sectors[4].upper = "WALL1"; // a shut door with its upper texture: solid
    m.sectors[5].upper = "-";     // a shut door without: see-through
    m.sectors[5].lower = "-";
    m.sectors[6].light = 32;
    BuildGrid(m);
    ExpectGolden("steps_north", r.Render(200, 90, 80));
    ExpectGolden("steps_doors", r.Render(400, 100, 105));
    ExpectGolden("steps_high", r.Render(440, 224, 180, 100));
}

// Masked and translucent middle textures, a multi-patch middle texture
// with a transparent gap, and things behind and in front of them.
TEST_F(GoldenTest, MaskedAndTranslucentMiddles)
{
    r.Start(StandardLumps());
    GridMap m;
    m.rows = {
        "##########",
        "#bbbbbbbb#",
        "#bbbbbbbb#",
        "#aaacccdd#",
        "#aaacccdd#",
        "##########",
    };
    m.sectors = {{'a', 0, 128}, {'b', 0, 128}, {'c', 0, 128}, {'d', 0, 128}};
    m.sectors[1].light = 208;
    m.sectors[1].floorpic = "FLOOR2";
    m.mids = {{'a', 'b', "GRATE", -1}, {'b', 'c', "GLASS", 0}, {'b', 'd', "MULTI", -1}};
    m.things = {{200, 250, INT32_MIN, 270, TSPR_ROTA}, {350, 260, INT32_MIN, 270, TSPR_ROTA},
                {520, 250, INT32_MIN, 270, TSPR_ROTA}, {300, 150, INT32_MIN, 90, TSPR_BRIT}};
    BuildGrid(m);
    ExpectGolden("masked_north", r.Render(300, 80, 90));
    ExpectGolden("masked_oblique", r.Render(100, 90, 45));
    translucency = 0; // translucency off: the glass is drawn opaque
    ExpectGolden("masked_opaque_glass", r.Render(300, 80, 90));
}

// Sprites: rotations, mirrored rotations, full-bright frames in a dark
// sector, shadows (fuzz), translucency, player colours, clipping by a wall.
TEST_F(GoldenTest, SpritesRotationsBrightnessAndEffects)
{
    r.Start(StandardLumps());
    GridMap m;
    m.rows = {
        "############",
        "#aaaaaaaaaa#",
        "#aaaaaaaaaa#",
        "#aaaa#aaaaa#",
        "#aaaaaaaaaa#",
        "#dddaaaaaaa#",
        "############",
    };
    m.sectors = {{'a', 0, 192}, {'d', 0, 192}};
    m.sectors[1].light = 16;
    for (int i = 0; i < 8; i++)
        m.things.push_back({96 + i * 80, 360, INT32_MIN, i * 45, TSPR_ROTA});
    m.things.push_back({100, 110, INT32_MIN, 0, TSPR_BRIT, 0});
    m.things.push_back({160, 110, INT32_MIN, 0, TSPR_BRIT, 1 | (int)FF_FULLBRIGHT});
    m.things.push_back({220, 170, INT32_MIN, 0, TSPR_PLYR, 0, MF_SHADOW});
    m.things.push_back({270, 170, INT32_MIN, 0, TSPR_PLYR, 0, MF_TRANSLUCENT});
    m.things.push_back({320, 170, INT32_MIN, 0, TSPR_PLYR, 0, 1u << MF_TRANSSHIFT});
    m.things.push_back({370, 170, INT32_MIN, 0, TSPR_PLYR, 0, 2u << MF_TRANSSHIFT});
    m.things.push_back({420, 170, INT32_MIN, 0, TSPR_PLYR, 0, 3u << MF_TRANSSHIFT});
    m.things.push_back({600, 150, INT32_MIN, 246, TSPR_MIRR}); // seen from rotation 2
    m.things.push_back({660, 150, INT32_MIN, 294, TSPR_MIRR}); // seen from rotation 8: mirrored
    m.things.push_back({352, 290, 40, 0, TSPR_ROTA}); // above the floor, behind the pillar
    BuildGrid(m);
    ExpectGolden("sprites_rotations", r.Render(352, 80, 90));
    ExpectGolden("sprites_effects", r.Render(320, 70, 90));
    ExpectGolden("sprites_dark", r.Render(130, 66, 90, 30));
    ExpectGolden("sprites_mirrored", r.Render(630, 70, 90));
}

TEST_F(GoldenTest, WeaponSprite)
{
    r.Start(StandardLumps());
    GridMap m;
    m.rows = {"######", "#aaaa#", "#aaaa#", "######"};
    m.sectors = {{'a', 0, 128}};
    BuildGrid(m);
    static state_t weapon{};
    weapon.sprite = (spritenum_t)TSPR_WEAP;
    weapon.frame = 0;
    // Render() resets the player; draw through the view player directly.
    r.Render(100, 100, 0);
    players[0].psprites[ps_weapon].state = &weapon;
    players[0].psprites[ps_weapon].sx = 1 << FIXED_SHIFT;
    players[0].psprites[ps_weapon].sy = 32 << FIXED_SHIFT;
    std::fill(r.frame.begin(), r.frame.end(), 0);
    R_RenderPlayerView(&players[0]);
    ExpectGolden("weapon", r.frame);
    // With more than 128 tics of invisibility left the weapon is a shadow.
    players[0].powers[pw_invisibility] = 129;
    std::fill(r.frame.begin(), r.frame.end(), 0);
    R_RenderPlayerView(&players[0]);
    ExpectGolden("weapon_shadow", r.frame);
}

// The sky: outdoor areas at two ceiling heights show no upper wall between
// them; a building's walls rise into the sky.
TEST_F(GoldenTest, Sky)
{
    r.Start(StandardLumps());
    GridMap m;
    m.rows = {
        "############",
        "#ssssssssss#",
        "#ssttttttss#",
        "#sstt##ttss#",
        "#ssttttttss#",
        "#ssssssssss#",
        "############",
    };
    m.sectors = {{'s', 0, 96}, {'t', 16, 160}};
    m.sectors[0].ceilingpic = "F_SKY1";
    m.sectors[1].ceilingpic = "F_SKY1";
    m.sectors[1].light = 96;
    BuildGrid(m);
    ExpectGolden("sky_north", r.Render(380, 100, 90, 30));
    ExpectGolden("sky_from_inner", r.Render(250, 200, 160, 30));
}

// Height transfer: a pool whose control sector puts the water surface at
// height 0 above a floor at -64, seen from above and from below, with a
// thing crossing the surface and the control sector's colour maps.
TEST_F(GoldenTest, HeightTransferWater)
{
    std::vector<Lump> lumps = StandardLumps();
    lumps.push_back({"C_START", {}});
    lumps.push_back({"TINTBLUE", TintColormap(3)});
    lumps.push_back({"C_END", {}});
    r.Start(lumps);
    int tint = R_ColormapNumForName("TINTBLUE");
    ASSERT_GT(tint, 0);

    GridMap m;
    m.rows = {
        "##########",
        "#aaaaaaaa#",
        "#aawwwwaa#",
        "#aawwwwaa#",
        "#aaaaaaaa#",
        "##########",
        "########c#",
        "##########",
    };
    m.sectors = {{'a', 0, 128}, {'w', -64, 128}, {'c', 0, 128}};
    // Seen from above, the pool shows its own flat at the control floor's
    // height; from below, the control sector's floor and ceiling flats.
    m.sectors[1].floorpic = "WATER";
    m.sectors[1].heightsec = 'c';
    m.sectors[1].light = 144;
    m.sectors[2].floorpic = "FLOOR2";
    m.sectors[2].ceilingpic = "WATER";
    m.sectors[2].light = 96;
    m.sectors[2].bottommap = tint;
    m.things = {{320, 360, -24, 270, TSPR_ROTA}, {260, 360, -64, 270, TSPR_BRIT}, {330, 420, INT32_MIN, 270, TSPR_ROTA}};
    BuildGrid(m);
    ExpectGolden("water_above", r.Render(320, 220, 90));
    ExpectGolden("water_below", r.Render(320, 270, 90, 10));
}

// A map without nodes renders its single subsector.
TEST_F(GoldenTest, MapWithoutNodes)
{
    r.Start(StandardLumps());
    GridMap m;
    m.rows = {"###", "#a#", "###"};
    m.sectors = {{'a', 0, 128}};
    BuildGrid(m);
    ASSERT_EQ(numnodes, 0);
    const std::vector<byte> &f = r.Render(96, 96, 45, 41, 0, 0, 255);
    // Every pixel of the view is covered by a wall, the floor or the ceiling.
    for (int y = 0; y < viewheight; y++)
        for (int x = 0; x < viewwidth; x++)
            ASSERT_NE(f[y * SCREENWIDTH + x], 255) << x << "," << y;
    ExpectGolden("single_subsector", f);
}
} // namespace
