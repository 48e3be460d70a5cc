// Walls are drawn eight columns at a time (clip rows, plane marks
// and the rows to draw of a group together) unless an edge of the wall
// leaves the 32-bit range; the one-column loop is the reference. Views of
// the sample game's benchmark plaza and of its first maps, from many places
// and heights (near walls, far above the floor, below it), must give the
// same frames with both loops.
#include "d_player.h"
#include "g_game.h"
#include "i_system.h"
#include "m_argv.h"
#include "m_misc.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "r_data.h"
#include "r_main.h"
#include "r_draw.h"
#include "r_segs.h"
#include "r_sky.h"
#include "v_video.h"
#include "vornstat.h"
#include "w_wad.h"
#include "z_zone.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <string>
#include <vector>

namespace
{
const std::string data_dir = std::string(TAVLIN_BINARY_DIR) + "/data";

struct SegLoops : ::testing::Test
{
    std::vector<byte> frame = std::vector<byte>(SCREENWIDTH * SCREENHEIGHT);
    std::mt19937 rng{20261221};

    void TearDown() override { segloop_grouped = true; }

    void Load(int blocks)
    {
        static char arg0[] = "tavlin";
        static char *argv[] = {arg0, nullptr};
        myargc = 1;
        myargv = argv;
        Z_Init();
        static std::string iwad = data_dir + "/tavlin.wad", pwad = data_dir + "/tavlin-bench.wad";
        static const char *names[] = {iwad.c_str(), pwad.c_str(), nullptr};
        static const int sources[] = {source_iwad, source_pwad, 0};
        W_InitMultipleFiles(names, sources);
        I_GetTime = [] { return 0; };
        gamemode = commercial;
        precache = false;
        screenblocks = blocks;
        R_Init();
        P_Init();
        screens[0] = frame.data();
        R_ExecuteSetViewSize();
    }

    void Map(int map)
    {
        playeringame[0] = true;
        players[0].playerstate = PST_REBORN;
        gameskill = sk_hard;
        gamemap = map;
        P_SetupLevel(1, map, 0, sk_hard);
        skyflatnum = R_FlatNumForName("F_SKY1");
        skytexture = R_TextureNumForName("SKY1");
    }

    // The frame of the view from (x, y) at height z above the floor there.
    std::vector<byte> View(fixed_t x, fixed_t y, fixed_t z, angle_t angle, bool grouped)
    {
        player_t &p = players[0];
        P_UnsetThingPosition(p.mo);
        p.mo->x = x;
        p.mo->y = y;
        P_SetThingPosition(p.mo);
        p.mo->angle = angle;
        p.viewz = p.mo->subsector->sector->floorheight + z;
        segloop_grouped = grouped;
        std::fill(frame.begin(), frame.end(), 0);
        fuzzpos = 0; // shadowed things draw from where the last frame left off
        R_RenderPlayerView(&p);
        return frame;
    }

    // Views from near the map's vertexes (close to walls, where edges grow
    // large) and from where its things stand, at eye height and far above
    // and below the floor.
    void CompareViews(int views)
    {
        ASSERT_NE(players[0].mo, nullptr);
        std::vector<std::pair<fixed_t, fixed_t>> things;
        for (int i = 0; i < numsectors; i++)
            for (const mobj_t *m = sectors[i].thinglist; m; m = m->snext)
                things.emplace_back(m->x, m->y);
        ASSERT_FALSE(things.empty());
        const fixed_t heights[] = {41 << FIXED_SHIFT, 1 << FIXED_SHIFT, 300 << FIXED_SHIFT, 3000 << FIXED_SHIFT,
                                   -200 << FIXED_SHIFT, 20000 << FIXED_SHIFT};
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        for (int n = 0; n < views; n++)
        {
            fixed_t x, y;
            if (n % 2)
            {
                const vertex_t &v = vertexes[pick(0, numvertexes - 1)];
                x = v.x + pick(-16 << FIXED_SHIFT, 16 << FIXED_SHIFT);
                y = v.y + pick(-16 << FIXED_SHIFT, 16 << FIXED_SHIFT);
            }
            else
            {
                const auto &t = things[pick(0, (int)things.size() - 1)];
                x = t.first;
                y = t.second;
            }
            const fixed_t z = heights[n % std::size(heights)];
            const angle_t angle = (angle_t)rng();
            SCOPED_TRACE(::testing::Message() << "view " << n << " at " << (x >> FIXED_SHIFT) << ","
                                              << (y >> FIXED_SHIFT) << " height " << (z >> FIXED_SHIFT)
                                              << " angle " << angle);
            const std::vector<byte> one = View(x, y, z, angle, false);
            const std::vector<byte> grouped = View(x, y, z, angle, true);
            ASSERT_TRUE(one == grouped);
        }
    }
};

TEST_F(SegLoops, GroupedColumnsDrawTheBenchmarkPlazaAsTheOneColumnLoop)
{
    Load(11);
    Map(1); // the benchmark PWAD's plaza
    CompareViews(300);
}

// A sky floor under a sky ceiling: both planes of a wall are the one sky
// visplane, so where the floor marks nothing its rows are the ceiling's.
TEST_F(SegLoops, GroupedColumnsMarkOneSkyPlaneForFloorAndCeilingAsTheOneColumnLoop)
{
    Load(11);
    Map(1);
    for (int i = 0; i < numsectors; i++)
    {
        if (i % 3)
            sectors[i].floorpic = (int16_t)skyflatnum;
        if (i % 2)
            sectors[i].ceilingpic = (int16_t)skyflatnum;
    }
    CompareViews(150);
}

TEST_F(SegLoops, GroupedColumnsDrawTheFirstMapsAsTheOneColumnLoop)
{
    Load(9); // a smaller window: other column counts per group
    for (int map : {3, 5, 7}) // the game's maps (MAP02 is the stress map)
    {
        SCOPED_TRACE(map);
        Map(map);
        CompareViews(100);
    }
}
} // namespace
