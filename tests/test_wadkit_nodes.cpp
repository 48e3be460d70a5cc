// Node builder invariants on hand-made and generated maps.
#include "wadkit/fixtures.h"
#include "wadkit/mapcheck.h"
#include "wadkit/mapcompile.h"
#include "wadkit/nodebuild.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace wadkit;

namespace
{

std::string join(const std::vector<std::string> &v)
{
    std::string s;
    for (size_t i = 0; i < v.size() && i < 10; i++)
        s += v[i] + "\n";
    return s;
}

// Projects the point onto the line and clamps the position t to the segment's ends before
// measuring. For the segment (0,0) to (10,0) and the point (14,3), t is 1.4, becomes 1, and the
// distance is hypot(4, 3) = 5. The endpoints must differ, because the squared length is the
// divisor.
double dist_to_segment(double px, double py, MapVertex a, MapVertex b)
{
    double dx = b.x - a.x, dy = b.y - a.y;
    double t = ((px - a.x) * dx + (py - a.y) * dy) / (dx * dx + dy * dy);
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

// From random points of the map (at least 2 units from every line), the
// engine's descent must reach a subsector of the sector the point lies in,
// and the point must lie on the inner side of every seg of that subsector.
void check_descent(const MapData &m, uint32_t seed, int samples)
{
    int minx = 1 << 30, miny = 1 << 30, maxx = -(1 << 30), maxy = -(1 << 30);
    for (const MapVertex &v : m.vertexes)
    {
        minx = std::min(minx, v.x);
        maxx = std::max(maxx, v.x);
        miny = std::min(miny, v.y);
        maxy = std::max(maxy, v.y);
    }
    // Xorshift stays at zero once it is there, so the + 1 gives seed 0 a working state. The same
    // seed and map repeat the same points, so a failure can be reproduced.
    uint32_t s = seed * 747796405u + 1;
    auto rnd = [&]() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    };
    int tested = 0;
    for (int k = 0; k < samples * 4 && tested < samples; k++)
    {
        // A point in fixed point with a fractional part.
        int32_t fx = int32_t(int64_t(minx) * 65536 + int64_t(rnd() % uint32_t((maxx - minx) * 65536)));
        int32_t fy = int32_t(int64_t(miny) * 65536 + int64_t(rnd() % uint32_t((maxy - miny) * 65536)));
        double x = fx / 65536.0, y = fy / 65536.0;
        bool near = false;
        // Vertexes are whole numbers, so a seg cut from a slanted line can stray a little from it.
        // Very close to a line, the descent may therefore disagree with the exact geometry.
        for (const MapLine &l : m.lines)
            if (dist_to_segment(x, y, m.vertexes[l.v1], m.vertexes[l.v2]) < 2.0)
            {
                near = true;
                break;
            }
        if (near)
            continue;
        // The bounding box also covers void, such as the notch of an L-shaped room; those points
        // have no sector to compare and do not count as tested.
        int sector = sector_at(m, x, y);
        if (sector < 0)
            continue;
        tested++;
        int ss = point_in_subsector(m, fx, fy);
        ASSERT_GE(ss, 0);
        ASSERT_LT(ss, int(m.subsectors.size()));
        const MapSubsector &sub = m.subsectors[ss];
        const MapSeg &first = m.segs[sub.firstseg];
        // The subsector's sector is found through its first seg: seg to line, then the side the
        // seg runs on, then that side's sector.
        int got = m.sides[m.lines[first.line].sidenum[first.side]].sector;
        ASSERT_EQ(got, sector) << "point (" << x << "," << y << ") reached subsector " << ss;
        for (int i = 0; i < sub.numsegs; i++)
        {
            const MapSeg &g = m.segs[sub.firstseg + i];
            const MapLine &l = m.lines[g.line];
            // A seg on side 1 runs against its line, so the ends are swapped. The line's ends are
            // used rather than the seg's, whose rounded split vertexes could tilt the test.
            MapVertex a = m.vertexes[g.side ? l.v2 : l.v1], b = m.vertexes[g.side ? l.v1 : l.v2];
            // Inside is to the right of the direction of travel, where the cross product is
            // negative. For a wall from (0,0) to (0,256) and the point (64,64) it is 0 * 64 - 256
            // * 64 = -16384.
            double cross = double(b.x - a.x) * (y - a.y) - double(b.y - a.y) * (x - a.x);
            ASSERT_LE(cross, 1e-6) << "point (" << x << "," << y << ") is behind seg " << sub.firstseg + i
                                    << " of its subsector " << ss;
        }
    }
    // Without this, a map whose points were all skipped would pass untested. With 300 samples, at
    // least 76 of up to 1200 tries must count.
    EXPECT_GT(tested, samples / 4);
}

// The structural check comes first because the descent indexes segs, lines and sides without
// testing them. A fatal failure returns only from the helper it occurs in, so a caller's loop goes
// on to its next map.
void check_all(const MapData &m, uint32_t seed = 1, int samples = 300)
{
    auto problems = check_map(m);
    ASSERT_TRUE(problems.empty()) << join(problems);
    check_descent(m, seed, samples);
}

} // namespace

TEST(WadkitNodes, FixtureMapsAreSound)
{
    for (MapBuilder b : {fixture::room(), fixture::two_rooms_door(), fixture::lift(), fixture::step(24),
                         fixture::window(), fixture::sky_room()})
    {
        MapData m = compile_map(b.desc());
        check_all(m);
    }
}

TEST(WadkitNodes, CheckerCatchesBrokenOutput)
{
    // The checks above must be able to fail: swapped children, a dropped
    // seg and a shrunken node box are all reported.
    MapData good = compile_map(fixture::two_rooms_door().desc());
    ASSERT_TRUE(check_map(good).empty());
    MapData swapped = good;
    // The last node is the root, where the descent starts, so the swap sends points to the wrong
    // half of the map.
    std::swap(swapped.nodes.back().children[0], swapped.nodes.back().children[1]);
    EXPECT_FALSE(check_map(swapped).empty());
    MapData dropped = good;
    dropped.subsectors[0].numsegs--;
    EXPECT_FALSE(check_map(dropped).empty());
    MapData shrunk = good;
    shrunk.nodes.back().bbox[0][BOXTOP] -= 8;
    EXPECT_FALSE(check_map(shrunk).empty());
    // And descent from a point of room a with the swap lands elsewhere.
    int ss = point_in_subsector(swapped, 64 << 16, 64 << 16);
    const MapSeg &g = swapped.segs[swapped.subsectors[ss].firstseg];
    EXPECT_NE(swapped.sides[swapped.lines[g.line].sidenum[g.side]].sector, 0);
}

TEST(WadkitNodes, ConvexRoomNeedsNoNodes)
{
    // Four walls around a convex area need no partition, so the lone subsector holds all 4 segs,
    // and the lookup must return 0 without a node to start from.
    MapData m = compile_map(fixture::room().desc());
    EXPECT_TRUE(m.nodes.empty());
    ASSERT_EQ(m.subsectors.size(), 1u);
    EXPECT_EQ(m.subsectors[0].numsegs, 4);
    EXPECT_EQ(point_in_subsector(m, 100 << 16, 100 << 16), 0);
}

TEST(WadkitNodes, HandMadeNonConvexShapes)
{
    // An L-shaped room, a room with a solid pillar, a room with a raised
    // platform holding a pit, and a comb with narrow teeth.
    std::vector<MapBuilder> maps;
    {
        MapBuilder m;
        int s = m.sector({.name = "L"});
        // Points run clockwise, which puts the room on the right of each line. The inner corner at
        // (128,128) makes the shape non-convex.
        m.loop(s, {{0, 0}, {0, 512}, {128, 512}, {128, 128}, {512, 128}, {512, 0}});
        m.thing(1, 64, 64);
        maps.push_back(m);
    }
    {
        MapBuilder m;
        int s = m.sector({.name = "hall"});
        m.rect(s, 0, 0, 512, 512);
        m.void_loop({{200, 200}, {200, 300}, {260, 330}, {300, 200}});
        m.thing(1, 64, 64);
        maps.push_back(m);
    }
    {
        MapBuilder m;
        int s = m.sector({.name = "hall"});
        m.rect(s, -300, -300, 300, 300);
        int p = m.sector({.name = "plat", .floor = 32});
        m.loop(p, {{-150, -100}, {0, 180}, {150, -100}});
        int pit = m.sector({.name = "pit", .floor = -64});
        m.rect(pit, -20, -40, 20, 0);
        m.thing(1, -250, -250);
        maps.push_back(m);
    }
    {
        MapBuilder m;
        int s = m.sector({.name = "comb"});
        std::vector<Point> pts{{0, 0}, {0, 64}};
        for (int i = 0; i < 8; i++)
        {
            pts.push_back({i * 40, 200});
            pts.push_back({i * 40 + 20, 200});
            pts.push_back({i * 40 + 20, 64});
            pts.push_back({i * 40 + 40, 64});
        }
        // The last pass ends at (320,64); moving that point to (320,0) lets the outline close
        // along the bottom, with a slanted edge from (300,64).
        pts.back() = {320, 0};
        m.loop(s, pts);
        m.thing(1, 10, 10);
        maps.push_back(m);
    }
    for (size_t i = 0; i < maps.size(); i++)
    {
        SCOPED_TRACE("map " + std::to_string(i));
        MapData m = compile_map(maps[i].desc());
        EXPECT_FALSE(m.nodes.empty());
        check_all(m, uint32_t(i + 1));
    }
}

TEST(WadkitNodes, GeneratedGridMaps)
{
    for (uint32_t seed = 1; seed <= 12; seed++)
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        CompileOptions o;
        o.reject = RejectMode::all_visible;
        MapData m = compile_map(fixture::grid_map(10, 10, seed).desc(), o);
        check_all(m, seed, 200);
    }
}

TEST(WadkitNodes, SplitsAddVertexesAfterTheMapsOwn)
{
    // A diamond beside a square forces partitions that cut lines.
    MapBuilder b = fixture::grid_map(6, 6, 3);
    CompileOptions o;
    // Compiled without nodes, the map has no splits, so its vertex count marks where the added
    // ones begin.
    o.nodes = false;
    MapData plain = compile_map(b.desc(), o);
    MapData m = compile_map(b.desc());
    ASSERT_GT(m.vertexes.size(), plain.vertexes.size());
    // Lines refer to vertexes by index, so the original ones must keep their places.
    for (size_t i = 0; i < plain.vertexes.size(); i++)
        ASSERT_EQ(m.vertexes[i], plain.vertexes[i]);
    for (size_t i = plain.vertexes.size(); i < m.vertexes.size(); i++)
    {
        bool used = false;
        for (const MapSeg &s : m.segs)
            used = used || s.v1 == int(i) || s.v2 == int(i);
        EXPECT_TRUE(used) << "split vertex " << i << " is used by no seg";
    }
}

TEST(WadkitNodes, SegAnglesAndOffsetsFollowTheLine)
{
    // A long wall crossed by other sectors' partitions: each of its segs
    // carries the wall's own angle, and offsets grow along it.
    MapBuilder m;
    int a = m.sector({.name = "a"});
    m.loop(a, {{0, 0}, {0, 300}, {400, 300}, {400, 0}});
    int b = m.sector({.name = "b"});
    m.loop(b, {{400, 0}, {400, 300}, {700, 150}});
    m.void_loop({{100, 100}, {100, 200}, {150, 150}});
    m.thing(1, 50, 50);
    MapData d = compile_map(m.desc());
    int l = find_line(d, {0, 300}, {400, 300});
    ASSERT_GE(l, 0);
    int segs = 0;
    for (const MapSeg &s : d.segs)
        if (s.line == l)
        {
            segs++;
            MapVertex v1 = d.vertexes[d.lines[l].v1], v2 = d.vertexes[d.lines[l].v2];
            int want = seg_angle16(v2.x - v1.x, v2.y - v1.y);
            // Angles are 16 bits to the full turn. A seg on side 1 points the other way, so half a
            // turn is added and wrapped: 0 becomes 0x8000, and 0xc000 becomes 0x4000.
            EXPECT_EQ(s.angle, s.side ? (want + 0x8000) & 0xffff : want);
            // The offset counts from the end where the seg's own side begins, which is v2 for side
            // 1. It is in whole units, hence the tolerance of half a unit.
            MapVertex start = s.side ? v2 : v1;
            MapVertex at = d.vertexes[s.v1];
            EXPECT_NEAR(s.offset, std::hypot(at.x - start.x, at.y - start.y), 0.5);
        }
    EXPECT_GE(segs, 1);
    // Principal directions are exact.
    EXPECT_EQ(seg_angle16(1, 0), 0);
    EXPECT_EQ(seg_angle16(0, 1), 0x4000);
    EXPECT_EQ(seg_angle16(-1, 0), 0x8000);
    EXPECT_EQ(seg_angle16(0, -5), 0xc000);
    EXPECT_EQ(seg_angle16(3, 3), 0x2000);
    // A sixth of 65536 is 10922.67, which rounds to 10923, or 0x2aab.
    EXPECT_EQ(seg_angle16(1, std::sqrt(3.0)), 0x2aab); // 60 degrees
}

TEST(WadkitNodes, OutputIsDeterministic)
{
    MapBuilder b = fixture::grid_map(12, 12, 5);
    MapLumps x = encode_map(compile_map(b.desc()));
    MapLumps y = encode_map(compile_map(b.desc()));
    EXPECT_EQ(x.segs, y.segs);
    EXPECT_EQ(x.nodes, y.nodes);
    EXPECT_EQ(x.ssectors, y.ssectors);
    EXPECT_EQ(x.vertexes, y.vertexes);
    EXPECT_EQ(x.blockmap, y.blockmap);
    EXPECT_EQ(x.reject, y.reject);
}
