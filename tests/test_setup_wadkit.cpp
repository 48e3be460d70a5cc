// Maps compiled by the WAD toolkit (its own node, blockmap and REJECT
// builders): the loader takes them, the BSP walk agrees with the toolkit's
// idea of which sector holds a point, the blockmap built here lists the same
// lines per block as the stored one, and sight works through real windows.
#include "test_mapfix.h"

#include "p_sight.h"

#include "wadkit/blockmap.h"
#include "wadkit/fixtures.h"
#include "wadkit/mapcompile.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct Compiled
{
    wadkit::MapData data;
    wadkit::MapLumps lumps;
};

// Loads a compiled map; the lumps must outlive the level (REJECT).
void LoadCompiled(Compiled &c, const wadkit::MapBuilder &b)
{
    c.data = wadkit::compile_map(b.desc());
    c.lumps = wadkit::encode_map(c.data);
    const wadkit::Bytes *in[ML_COUNT] = {nullptr,           &c.lumps.things, &c.lumps.linedefs, &c.lumps.sidedefs,
                                         &c.lumps.vertexes, &c.lumps.segs,   &c.lumps.ssectors, &c.lumps.nodes,
                                         &c.lumps.sectors,  &c.lumps.reject, &c.lumps.blockmap};
    maplumps_t m;
    for (int i = ML_THINGS; i < ML_COUNT; i++)
        m.lump[i] = std::span<const byte>(in[i]->data(), in[i]->size());
    Z_FreeTags(PU_LEVEL, PU_LEVSPEC);
    headsecnode = nullptr;
    sector_list = nullptr;
    P_LoadLevelData(c.data.name.c_str(), m);
}

// Distance from (x, y) to the nearest line, in map units.
double NearestLine(const wadkit::MapData &m, double x, double y)
{
    double best = 1e18;
    for (const wadkit::MapLine &l : m.lines)
    {
        double ax = m.vertexes[l.v1].x, ay = m.vertexes[l.v1].y;
        double bx = m.vertexes[l.v2].x, by = m.vertexes[l.v2].y;
        double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
        double t = len2 ? ((x - ax) * dx + (y - ay) * dy) / len2 : 0;
        t = t < 0 ? 0 : t > 1 ? 1 : t;
        best = std::min(best, std::hypot(x - ax - t * dx, y - ay - t * dy));
    }
    return best;
}

struct WadkitMapTest : ::testing::Test
{
    void SetUp() override
    {
        Z_Init();
        demo_version = 203;
    }
};
} // namespace

TEST_F(WadkitMapTest, CompiledMapsLoadAndTheTreeFindsTheToolkitsSectors)
{
    for (uint32_t seed : {1u, 7u, 42u})
    {
        Compiled c;
        LoadCompiled(c, wadkit::fixture::grid_map(9, 7, seed));
        const wadkit::MapData &m = c.data;
        ASSERT_EQ(numlines, (int)m.lines.size());
        ASSERT_EQ(numsectors, (int)m.sectors.size());
        ASSERT_EQ(numsubsectors, (int)m.subsectors.size());
        ASSERT_EQ(numnodes, (int)m.nodes.size());
        ASSERT_GT(numnodes, 50);

        // Every line is listed by the sectors on its sides, once each.
        size_t listed = 0;
        for (int s = 0; s < numsectors; s++)
        {
            for (int i = 0; i < sectors[s].linecount; i++)
            {
                const line_t *ld = sectors[s].lines[i];
                EXPECT_TRUE(ld->frontsector == &sectors[s] || ld->backsector == &sectors[s]);
            }
            listed += (size_t)sectors[s].linecount;
        }
        size_t expect = 0;
        for (int i = 0; i < numlines; i++)
            expect += 1 + (lines[i].backsector && lines[i].backsector != lines[i].frontsector);
        EXPECT_EQ(listed, expect);

        // Points away from every line: the subsector found by the tree lies
        // in the sector the toolkit says holds the point.
        int checked = 0;
        for (int y = -40; y < 7 * 192 + 40; y += 23)
            for (int x = -40; x < 9 * 192 + 40; x += 29)
            {
                int want = wadkit::sector_at(m, x, y);
                if (want < 0 || NearestLine(m, x, y) < 2)
                    continue;
                subsector_t *ss = R_PointInSubsector(x * FIXED_ONE, y * FIXED_ONE);
                EXPECT_EQ(ss->sector - sectors, want) << "seed " << seed << " at " << x << "," << y;
                checked++;
            }
        printf("seed %u: %d points checked, %d nodes\n", seed, checked, numnodes);
        EXPECT_GT(checked, 1000);
    }
}

TEST_F(WadkitMapTest, BuiltBlockmapMatchesTheStoredOne)
{
    // The toolkit lists a line in every block whose closed square it
    // touches; the engine's builder walks the line block by block. They
    // agree on every line that does not pass within 2 units of a block
    // corner or lie along a block edge.
    for (uint32_t seed : {3u, 11u})
    {
        Compiled c;
        LoadCompiled(c, wadkit::fixture::grid_map(10, 8, seed, 200));
        wadkit::BlockmapInfo stored = wadkit::decode_blockmap(c.lumps.blockmap);
        ASSERT_EQ(bmapwidth, stored.columns);
        ASSERT_EQ(bmapheight, stored.rows);
        ASSERT_EQ(bmaporgx, stored.originx * FIXED_ONE);
        ASSERT_EQ(bmaporgy, stored.originy * FIXED_ONE);

        P_CreateBlockMap();
        ASSERT_EQ(bmapwidth, stored.columns);
        ASSERT_EQ(bmapheight, stored.rows);
        int tot = bmapwidth * bmapheight;

        std::vector<std::set<int>> built(numlines), kept(numlines);
        for (int b = 0; b < tot; b++)
        {
            const int64_t *list = blockmaplump + blockmap[b];
            EXPECT_EQ(*list, 0);
            for (list++; *list != -1; list++)
                built[*list].insert(b);
            for (int l : stored.blocks[b])
                kept[l].insert(b);
        }

        int compared = 0;
        for (int i = 0; i < numlines; i++)
        {
            const wadkit::MapLine &l = c.data.lines[i];
            mapfix::Vertex a{c.data.vertexes[l.v1].x, c.data.vertexes[l.v1].y};
            mapfix::Vertex b{c.data.vertexes[l.v2].x, c.data.vertexes[l.v2].y};
            bool ambiguous = false;
            for (int by = -1; by <= bmapheight && !ambiguous; by++)
                for (int bx = -1; bx <= bmapwidth && !ambiguous; bx++)
                {
                    int64_t x0 = stored.originx + 128 * bx, y0 = stored.originy + 128 * by;
                    auto touches = [&](int64_t e) {
                        int64_t rx0 = x0 - e, ry0 = y0 - e, rx1 = x0 + 128 + e, ry1 = y0 + 128 + e;
                        if (std::max(a.x, b.x) < rx0 || std::min(a.x, b.x) > rx1 || std::max(a.y, b.y) < ry0 ||
                            std::min(a.y, b.y) > ry1)
                            return false;
                        int pos = 0, neg = 0;
                        int64_t cx[4] = {rx0, rx1, rx1, rx0}, cy[4] = {ry0, ry0, ry1, ry1};
                        for (int k = 0; k < 4; k++)
                        {
                            int64_t v = (int64_t)(b.x - a.x) * (cy[k] - a.y) - (int64_t)(b.y - a.y) * (cx[k] - a.x);
                            pos += v > 0;
                            neg += v < 0;
                        }
                        return !(pos == 4 || neg == 4);
                    };
                    ambiguous = touches(2) != touches(-2);
                }
            if (ambiguous)
                continue;
            EXPECT_EQ(built[i], kept[i]) << "seed " << seed << " line " << i;
            compared++;
        }
        printf("seed %u: %d of %d lines compared\n", seed, compared, numlines);
        EXPECT_GT(compared, numlines * 3 / 4) << "seed " << seed;
    }
}

TEST_F(WadkitMapTest, SightThroughTheWindowDependsOnTheAngle)
{
    // Rooms a (0..256) and b (272..528), floors 0, ceilings 128, joined by
    // a window 256..272 x 96..160 with floor 48 and ceiling 96. Eyes at 42
    // see a 56-unit target at x = 400 over the sill while the sill's slope
    // (48 - 42) / frac stays below 56 - 42: frac > 3/7, that is x < 148.
    Compiled c;
    LoadCompiled(c, wadkit::fixture::window());
    struct
    {
        int x1, y1, x2, y2, z2;
        bool sees;
    } cases[] = {
        {120, 128, 400, 128, 0, true},
        {180, 128, 400, 128, 0, false},
        {180, 128, 400, 128, 40, true}, // the target raised into view
        {120, 40, 400, 40, 0, false},   // the wall beside the window
        {120, 128, 400, 40, 0, false},  // past the window's edge
        {20, 20, 200, 230, 0, true},    // inside room a
    };
    for (auto &cs : cases)
    {
        mapfix::TestMobj t1(cs.x1, cs.y1, 0, 56);
        mapfix::TestMobj t2(cs.x2, cs.y2, cs.z2, 56);
        EXPECT_EQ(P_CheckSight(&t1.mo, &t2.mo), cs.sees)
            << cs.x1 << "," << cs.y1 << " -> " << cs.x2 << "," << cs.y2 << " z " << cs.z2;
    }
}
