// Extreme heights: a deep pit and a very high ceiling seen from close up.
// Close to a wall, a floor or ceiling more than about 8,192 units from the
// eye projects to screen rows beyond the range of 32-bit fixed point; the
// walls must still clip those rows to the view, so that the clip arrays,
// the visplanes and the flat drawer's row arrays are never indexed outside
// the view. The frames are compared with the same views at heights that
// stay within range: where the changed height is off screen, the pictures
// must be identical.
#include "d_player.h"
#include "g_game.h"
#include "i_system.h"
#include "m_argv.h"
#include "m_misc.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "r_data.h"
#include "r_main.h"
#include "r_sky.h"
#include "r_things.h"
#include "v_video.h"
#include "vorndef.h"
#include "vornstat.h"
#include "w_wad.h"
#include "wadkit/fixtures.h"
#include "z_zone.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace wadkit;

namespace
{
const char *const no_sprites[] = {nullptr};

// A hall (floor 0, ceiling 256) with two sectors inside it: a pit with a
// deep floor and a ceiling of 192, and a tower with a very high ceiling.
constexpr int kPitFloor = -9216, kTowerCeiling = 32640;

MapBuilder DeepMap()
{
    MapBuilder m;
    int hall = m.sector({.name = "hall", .floor = 0, .ceiling = 256});
    m.rect(hall, 0, 0, 1024, 512);
    int pit = m.sector({.name = "pit", .floor = kPitFloor, .ceiling = 192});
    m.rect(pit, 64, 64, 448, 448);
    int tower = m.sector({.name = "tower", .floor = 0, .ceiling = kTowerCeiling});
    m.rect(tower, 576, 64, 960, 448);
    m.thing(1, 32, 256, 0);
    return m;
}

struct DeepRender : ::testing::Test
{
    std::vector<byte> frame = std::vector<byte>(SCREENWIDTH * SCREENHEIGHT);
    std::string path;
    mobj_t viewmo{};
    sector_t *pit = nullptr, *tower = nullptr;

    void SetUp() override
    {
        static char arg0[] = "tavlin_tests";
        static char *argv[] = {arg0, nullptr};
        myargc = 1;
        myargv = argv;
        Z_Init();
        I_GetTime = [] { return 0; }; // no tics are due while frames are drawn
        path = fixture::write_temp(fixture::make_wad(DeepMap()), "render_deep");
        const char *files[] = {path.c_str(), nullptr};
        const int sources[] = {source_iwad, 0};
        W_InitMultipleFiles(files, sources);
        screenblocks = 11; // 320 x 200
        R_Init();
        R_InitSprites(no_sprites);
        screens[0] = frame.data();
        R_ExecuteSetViewSize();
        gamemode = commercial;
        precache = false;
        P_SetupLevel(1, 1, 0, sk_medium);
        skyflatnum = R_FlatNumForName("F_SKY1");
        skytexture = R_TextureNumForName("SKY1");
        for (int i = 0; i < numsectors; i++)
        {
            if (sectors[i].floorheight == kPitFloor * FIXED_ONE)
                pit = &sectors[i];
            if (sectors[i].ceilingheight == kTowerCeiling * FIXED_ONE)
                tower = &sectors[i];
        }
        ASSERT_TRUE(pit && tower);
    }
    void TearDown() override { std::remove(path.c_str()); }

    // The view from (x, y) with the eye at z, facing angle (degrees), on a
    // framebuffer cleared to `clear`.
    const std::vector<byte> &Render(int x, int y, int z, int angle, byte clear)
    {
        std::fill(frame.begin(), frame.end(), clear);
        viewmo = mobj_t{};
        viewmo.x = x * FIXED_ONE;
        viewmo.y = y * FIXED_ONE;
        viewmo.angle = (angle_t)(((uint64_t)(unsigned)angle << 32) / 360);
        viewmo.subsector = R_PointInSubsector(viewmo.x, viewmo.y);
        player_t &p = players[0];
        p = player_t{};
        p.mo = &viewmo;
        p.viewz = z * FIXED_ONE;
        R_RenderPlayerView(&p);
        return frame;
    }

    // Renders twice on different backgrounds: every pixel of the view must
    // be drawn. Returns the frame.
    std::vector<byte> Covered(int x, int y, int z, int angle)
    {
        std::vector<byte> a = Render(x, y, z, angle, 0);
        const std::vector<byte> &b = Render(x, y, z, angle, 255);
        int undrawn = 0;
        for (size_t i = 0; i < a.size(); i++)
            undrawn += a[i] != b[i];
        EXPECT_EQ(undrawn, 0) << "view from " << x << "," << y << "," << z << " at " << angle;
        return a;
    }
};

struct Eye
{
    int x, y, angle;
    int dz;          // eye height above the reference floor
    bool from_floor; // the reference floor is the changed one (else 0)
};

// Where the changed height is off screen, the view is the same as with a
// height that projects within range (all heights are whole multiples of
// the wall texture's 128-unit height, so the texture rows line up).
TEST_F(DeepRender, DeepPitMatchesAShallowerOne)
{
    const Eye eyes[] = {
        {63, 256, 0, 41, false},    // at the rim, looking across
        {63, 70, 45, 41, false},    // at a corner of the rim, the side walls close by
        {66, 256, 10, 41, true},    // on the pit's floor, close to its wall
        {70, 70, 80, 41, true},     // in a corner of the pit
        {256, 256, 200, 1000, true}, // high above the pit's floor
        {440, 256, 180, 41, true},
    };
    for (const Eye &e : eyes)
    {
        std::vector<std::vector<byte>> frames;
        for (int depth : {-2048, kPitFloor, -20480, -32768})
        {
            pit->floorheight = depth * FIXED_ONE;
            frames.push_back(Covered(e.x, e.y, (e.from_floor ? depth : 0) + e.dz, e.angle));
        }
        for (size_t i = 1; i < frames.size(); i++)
            EXPECT_TRUE(frames[i] == frames[0]) << "eye " << e.x << "," << e.y << " depth case " << i;
    }
}

TEST_F(DeepRender, HighCeilingMatchesALowerOne)
{
    const Eye eyes[] = {
        {577, 256, 0, 41, false},  // just inside the tower, the side walls far
        {580, 66, 30, 41, false},  // close to the tower's south wall
        {958, 446, 225, 41, false}, // in the far corner, looking back
        {700, 200, 90, 1500, false}, // high up inside the tower
        {570, 256, 0, 41, false},  // in the hall, at the tower's edge
    };
    for (const Eye &e : eyes)
    {
        std::vector<std::vector<byte>> frames;
        for (int ceiling : {2048, 9216, 20480, kTowerCeiling})
        {
            tower->ceilingheight = ceiling * FIXED_ONE;
            frames.push_back(Covered(e.x, e.y, e.dz, e.angle));
        }
        for (size_t i = 1; i < frames.size(); i++)
            EXPECT_TRUE(frames[i] == frames[0]) << "eye " << e.x << "," << e.y << " ceiling case " << i;
    }
}

// The deep floor and the high ceiling in sight, from many eye heights and
// directions: every frame is drawn completely and nothing is indexed out of
// range (the sanitizer build checks the arrays).
TEST_F(DeepRender, ExtremeHeightsInSightFromManyEyes)
{
    pit->floorheight = -32768 * FIXED_ONE;
    tower->ceilingheight = 32767 * FIXED_ONE;
    for (int angle = 0; angle < 360; angle += 30)
    {
        for (int z : {1, 41, 191})
        {
            Covered(60, 60, z, angle);   // the hall's corner at the pit
            Covered(512, 256, z, angle); // between pit and tower
            Covered(965, 455, z, angle); // the hall's corner at the tower
        }
        for (int z : {-32767, -32000, -16384, -8192, -8100, -4096, 0, 150})
            Covered(100, 100, z, angle); // inside the pit
        for (int z : {1, 100, 8192, 16384, 32000, 32766})
            Covered(600, 90, z, angle); // inside the tower
    }
}
} // namespace
