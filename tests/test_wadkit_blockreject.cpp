// BLOCKMAP layout and REJECT from sight.
#include "wadkit/blockmap.h"
#include "wadkit/fixtures.h"
#include "wadkit/mapcheck.h"
#include "wadkit/reject.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace wadkit;

TEST(WadkitBlockmap, LayoutOfARoom)
{
    // A 254 x 200 room from (-64, 8): 2 x 2 blocks of 128 from the origin.
    MapBuilder b;
    int s = b.sector({.name = "r"});
    b.rect(s, -64, 8, 190, 208);
    b.thing(1, 0, 100);
    MapData m = compile_map(b.desc());
    const Bytes &bm = m.blockmap;
    ASSERT_GE(bm.size(), 8u + 8u);
    auto word = [&](size_t i) { return int(bm[2 * i] | (bm[2 * i + 1] << 8)); };
    EXPECT_EQ(int16_t(word(0)), -64);
    EXPECT_EQ(word(1), 8);
    EXPECT_EQ(word(2), 2);
    EXPECT_EQ(word(3), 2);
    // Lines: 0 west, 1 north, 2 east, 3 south. Block (0,0) holds west and
    // south; its list is 0, the lines ascending, 0xffff.
    size_t off = size_t(word(4));
    EXPECT_EQ(word(off), 0);
    EXPECT_EQ(word(off + 1), 0);
    EXPECT_EQ(word(off + 2), 3);
    EXPECT_EQ(word(off + 3), 0xffff);
    BlockmapInfo bi = decode_blockmap(bm);
    EXPECT_EQ(bi.blocks[1], (std::vector<int>{2, 3}));
    EXPECT_EQ(bi.blocks[2], (std::vector<int>{0, 1}));
    EXPECT_EQ(bi.blocks[3], (std::vector<int>{1, 2}));
    // A malformed lump is an error, not a wild read.
    Bytes bad = bm;
    bad[8] = 0xff;
    bad[9] = 0x7f;
    EXPECT_THROW(decode_blockmap(bad), Error);
}

TEST(WadkitBlockmap, LinesOnBlockEdgesAndDiagonals)
{
    // A line exactly on a block edge is listed in the blocks on both sides;
    // a long diagonal is listed in every block it crosses (check_map walks
    // each line and looks it up in the block under it).
    MapBuilder b;
    int s = b.sector({.name = "r"});
    b.loop(s, {{0, 0}, {0, 512}, {512, 512}, {700, 100}});
    b.line({128, 64}, {128, 400});
    b.thing(1, 64, 64);
    MapData m = compile_map(b.desc());
    EXPECT_TRUE(check_map(m).empty());
    BlockmapInfo bi = decode_blockmap(m.blockmap);
    int l = find_line(m, {128, 64}, {128, 400});
    ASSERT_GE(l, 0);
    for (int col : {0, 1})
    {
        const auto &list = bi.blocks[size_t(1) * bi.columns + col];
        EXPECT_NE(std::find(list.begin(), list.end(), l), list.end()) << "column " << col;
    }
}

namespace
{

bool segments_cross(double ax, double ay, double bx, double by, MapVertex c, MapVertex d)
{
    auto o = [](double px, double py, double qx, double qy, double rx, double ry) {
        return (qx - px) * (ry - py) - (qy - py) * (rx - px);
    };
    double o1 = o(ax, ay, bx, by, c.x, c.y), o2 = o(ax, ay, bx, by, d.x, d.y);
    double o3 = o(c.x, c.y, d.x, d.y, ax, ay), o4 = o(c.x, c.y, d.x, d.y, bx, by);
    return ((o1 > 0) != (o2 > 0)) && ((o3 > 0) != (o4 > 0)) && o1 != 0 && o2 != 0;
}

// A maze: rooms of 112 x 112 on a 128 grid, joined through 16 x 32
// doorway sectors along a random spanning tree plus a few extra links.
MapBuilder maze(int cols, int rows, uint32_t seed)
{
    MapBuilder b;
    uint32_t r = seed * 2654435761u + 7;
    auto rnd = [&](uint32_t n) {
        r ^= r << 13;
        r ^= r >> 17;
        r ^= r << 5;
        return r % n;
    };
    std::vector<int> parent(size_t(cols * rows));
    for (size_t i = 0; i < parent.size(); i++)
        parent[i] = int(i);
    auto find = [&](int x) {
        while (parent[x] != x)
            x = parent[x] = parent[parent[x]];
        return x;
    };
    for (int j = 0; j < rows; j++)
        for (int i = 0; i < cols; i++)
        {
            int s = b.sector({.name = "r" + std::to_string(i) + "_" + std::to_string(j), .light = 128});
            b.rect(s, i * 128, j * 128, i * 128 + 112, j * 128 + 112);
        }
    // Candidate links in a shuffled order.
    std::vector<std::pair<int, int>> links;
    for (int j = 0; j < rows; j++)
        for (int i = 0; i < cols; i++)
        {
            if (i + 1 < cols)
                links.push_back({j * cols + i, j * cols + i + 1});
            if (j + 1 < rows)
                links.push_back({j * cols + i, (j + 1) * cols + i});
        }
    for (size_t k = links.size(); k > 1; k--)
        std::swap(links[k - 1], links[rnd(uint32_t(k))]);
    for (auto [a, c] : links)
    {
        bool tree = find(a) != find(c);
        if (!tree && rnd(8) != 0)
            continue;
        parent[find(a)] = find(c);
        int ai = a % cols, aj = a / cols;
        int d = b.sector({.name = "d" + std::to_string(a) + "_" + std::to_string(c), .ceiling = 96});
        if (c == a + 1)
            b.rect(d, ai * 128 + 112, aj * 128 + 40, ai * 128 + 128, aj * 128 + 72);
        else
            b.rect(d, ai * 128 + 40, aj * 128 + 112, ai * 128 + 72, aj * 128 + 128);
    }
    b.thing(1, 56, 56);
    return b;
}

} // namespace

TEST(WadkitReject, HiddenRoomsAreRejectedAndSeenOnesNot)
{
    // Rooms along a corridor that turns twice: the first room cannot see
    // the last, neighbours always see each other.
    MapBuilder b;
    int r0 = b.sector({.name = "r0"});
    b.rect(r0, 0, 0, 256, 256);
    int c1 = b.sector({.name = "c1"});
    b.rect(c1, 256, 96, 512, 160);
    int c2 = b.sector({.name = "c2"});
    b.rect(c2, 448, 160, 512, 512);
    int c3 = b.sector({.name = "c3"});
    b.rect(c3, 0, 448, 448, 512);
    int r4 = b.sector({.name = "r4"});
    b.rect(r4, -256, 448, 0, 704);
    b.thing(1, 128, 128);
    MapData m = compile_map(b.desc());
    int n = int(m.sectors.size());
    ASSERT_EQ(n, 5);
    EXPECT_TRUE(check_map(m).empty());
    EXPECT_TRUE(reject_bit(m.reject, n, r0, r4));
    EXPECT_TRUE(reject_bit(m.reject, n, r4, r0));
    EXPECT_TRUE(reject_bit(m.reject, n, r0, c3));
    EXPECT_FALSE(reject_bit(m.reject, n, r0, c1));
    EXPECT_FALSE(reject_bit(m.reject, n, r0, c2)); // through c1, along its length
    EXPECT_FALSE(reject_bit(m.reject, n, c1, c3)); // through c2
    EXPECT_FALSE(reject_bit(m.reject, n, c2, r4)); // through c3
    for (int s = 0; s < n; s++)
        EXPECT_FALSE(reject_bit(m.reject, n, s, s));
    // The same map with an all-visible matrix.
    CompileOptions o;
    o.reject = RejectMode::all_visible;
    MapData all = compile_map(b.desc(), o);
    ASSERT_EQ(all.reject.size(), (25u + 7) / 8);
    for (uint8_t byte : all.reject)
        EXPECT_EQ(byte, 0);
}

TEST(WadkitReject, NeverHidesASectorThatCanBeSeen)
{
    // Random sight lines in generated maps: a segment between two points
    // that crosses no one-sided line joins two sectors that must not
    // reject each other.
    for (uint32_t seed : {2u, 9u, 21u})
    {
        MapData m = compile_map((seed == 9 ? fixture::grid_map(7, 7, seed, 160) : maze(6, 6, seed)).desc());
        EXPECT_TRUE(check_map(m).empty());
        int n = int(m.sectors.size());
        int minx = 1 << 30, maxx = -(1 << 30), miny = 1 << 30, maxy = -(1 << 30);
        for (const MapVertex &v : m.vertexes)
        {
            minx = std::min(minx, v.x);
            maxx = std::max(maxx, v.x);
            miny = std::min(miny, v.y);
            maxy = std::max(maxy, v.y);
        }
        uint32_t r = seed * 2654435761u;
        auto rnd = [&](int lo, int hi) {
            r ^= r << 13;
            r ^= r >> 17;
            r ^= r << 5;
            return lo + double(r % 100000) / 100000.0 * (hi - lo);
        };
        int clear = 0, rejected_pairs = 0;
        for (int k = 0; k < 3000; k++)
        {
            double ax = rnd(minx, maxx), ay = rnd(miny, maxy), bx = rnd(minx, maxx), by = rnd(miny, maxy);
            int sa = sector_at(m, ax, ay), sb = sector_at(m, bx, by);
            if (sa < 0 || sb < 0)
                continue;
            bool blocked = false;
            for (const MapLine &l : m.lines)
                if (l.sidenum[1] < 0 && segments_cross(ax, ay, bx, by, m.vertexes[l.v1], m.vertexes[l.v2]))
                {
                    blocked = true;
                    break;
                }
            if (blocked)
                continue;
            clear++;
            ASSERT_FALSE(reject_bit(m.reject, n, sa, sb))
                << "seed " << seed << ": (" << ax << "," << ay << ") in " << sa << " sees (" << bx << ","
                << by << ") in " << sb;
        }
        for (int a = 0; a < n; a++)
            for (int c = 0; c < n; c++)
                rejected_pairs += reject_bit(m.reject, n, a, c);
        EXPECT_GT(clear, 100);
        if (seed != 9) // the open grid may well see everything
        {
            EXPECT_GT(rejected_pairs, n * n / 4) << "seed " << seed << ": the maze should hide much";
        }
    }
}
