// Map loading: counts and links, line grouping, the blockmap (read, built,
// rebuilt when unusable), and the repairs of damaged maps.
#include "test_mapfix.h"

#include "m_argv.h"

#include <gtest/gtest.h>

using namespace mapfix;

namespace
{
// Three cells: room A (sector 0), a window (sector 1), room B (sector 2).
RowMap ThreeRooms()
{
    return RowMap({0, 300, 340, 700}, 0, 256, {{0, 128}, {40, 100}, {0, 128}}, {0, 1, 2});
}

std::set<int> LinesOf(const sector_t *sec)
{
    std::set<int> s;
    for (int i = 0; i < sec->linecount; i++)
        s.insert((int)(sec->lines[i] - lines));
    return s;
}

// The lines of a block as stored in memory (after the leading 0).
std::vector<int> BlockList(int b)
{
    std::vector<int> v;
    const int64_t *list = blockmaplump + blockmap[b];
    EXPECT_EQ(*list, 0) << "block " << b;
    for (list++; *list != -1; list++)
        v.push_back((int)*list);
    return v;
}

std::set<int> BlockSet(int b)
{
    std::vector<int> v = BlockList(b);
    return std::set<int>(v.begin(), v.end());
}

// Does the segment touch the closed rectangle? Exact integer geometry.
bool SegTouchesRect(const Vertex &a, const Vertex &b, int64_t rx0, int64_t ry0, int64_t rx1, int64_t ry1)
{
    if (std::max(a.x, b.x) < rx0 || std::min(a.x, b.x) > rx1 || std::max(a.y, b.y) < ry0 ||
        std::min(a.y, b.y) > ry1)
        return false;
    int pos = 0, neg = 0;
    int64_t cx[4] = {rx0, rx1, rx1, rx0}, cy[4] = {ry0, ry0, ry1, ry1};
    for (int k = 0; k < 4; k++)
    {
        int64_t c = (int64_t)(b.x - a.x) * (cy[k] - a.y) - (int64_t)(b.y - a.y) * (cx[k] - a.x);
        pos += c > 0;
        neg += c < 0;
    }
    return !(pos == 4 || neg == 4);
}

// The blocks whose square a line touches, computed from geometry alone.
std::vector<std::set<int>> ReferenceBlocks(const Map &m, int orgx, int orgy, int w, int h)
{
    std::vector<std::set<int>> blocks((size_t)w * h);
    for (size_t i = 0; i < m.lines.size(); i++)
    {
        const Vertex &a = m.vertexes[m.lines[i].v1], &b = m.vertexes[m.lines[i].v2];
        for (int by = 0; by < h; by++)
            for (int bx = 0; bx < w; bx++)
            {
                int64_t x0 = orgx + 128 * bx, y0 = orgy + 128 * by;
                if (SegTouchesRect(a, b, x0, y0, x0 + 128, y0 + 128))
                    blocks[(size_t)by * w + bx].insert((int)i);
            }
    }
    return blocks;
}

// Whether a line's block set could depend on how a block edge is rounded:
// it passes within 2 units of a block's edge near a corner, or ends near one.
bool Ambiguous(const Vertex &a, const Vertex &b, int orgx, int orgy, int w, int h)
{
    for (int by = -1; by <= h; by++)
        for (int bx = -1; bx <= w; bx++)
        {
            int64_t x0 = orgx + 128 * bx, y0 = orgy + 128 * by;
            if (SegTouchesRect(a, b, x0 - 2, y0 - 2, x0 + 130, y0 + 130) !=
                SegTouchesRect(a, b, x0 + 2, y0 + 2, x0 + 126, y0 + 126))
                return true;
        }
    return false;
}

// A BLOCKMAP lump: each block's list is 0, its lines ascending, 0xffff.
std::vector<uint16_t> WriteBlockmap(int orgx, int orgy, int w, int h, const std::vector<std::set<int>> &blocks)
{
    std::vector<uint16_t> lump = {(uint16_t)orgx, (uint16_t)orgy, (uint16_t)w, (uint16_t)h};
    lump.resize(4 + (size_t)w * h);
    for (int b = 0; b < w * h; b++)
    {
        lump[4 + b] = (uint16_t)lump.size();
        lump.push_back(0);
        for (int l : blocks[b])
            lump.push_back((uint16_t)l);
        lump.push_back(0xffff);
    }
    return lump;
}

uint32_t rngstate = 12345;
int Rand(int n)
{
    rngstate = rngstate * 1103515245u + 12345u;
    return (int)((rngstate >> 8) % (uint32_t)n);
}

// Three rooms plus free-standing diagonal lines spread over the map.
RowMap RoomsWithDiagonals(int count)
{
    RowMap r({0, 300, 700, 1000}, 0, 900, {{0, 128}, {0, 128}, {0, 128}}, {0, 1, 2});
    int w = (1000 >> 7) + 1, h = (900 >> 7) + 1;
    rngstate = 12345;
    while (count > 0)
    {
        Vertex a{Rand(1000), Rand(900)}, b{Rand(1000), Rand(900)};
        if ((a.x == b.x && a.y == b.y) || Ambiguous(a, b, 0, 0, w, h))
            continue;
        int v1 = r.map.AddVertex(a.x, a.y), v2 = r.map.AddVertex(b.x, b.y);
        r.map.AddLine(v1, v2, 1, r.map.AddSide(0), -1);
        count--;
    }
    return r;
}

struct SetupTest : ::testing::Test
{
    void SetUp() override
    {
        Z_Init();
        demo_version = 203;
        static char arg0[] = "tavlin";
        static char *argv[] = {arg0, nullptr};
        myargc = 1;
        myargv = argv;
    }
};
} // namespace

TEST_F(SetupTest, LoadsCountsAndLinksOfARowOfRooms)
{
    RowMap r = ThreeRooms();
    Load(r.map);

    EXPECT_EQ(numvertexes, 8);
    EXPECT_EQ(numsectors, 3);
    EXPECT_EQ(numlines, 10); // 3 bottoms, 3 tops, 2 outer walls, 2 openings
    EXPECT_EQ(numsides, 12);
    EXPECT_EQ(numsegs, 12);
    EXPECT_EQ(numsubsectors, 3);
    EXPECT_EQ(numnodes, 2);

    // Vertexes in fixed point; the window sector as loaded.
    EXPECT_EQ(vertexes[2].x, 300 * FIXED_ONE);
    EXPECT_EQ(vertexes[3].y, 256 * FIXED_ONE);
    EXPECT_EQ(sectors[1].floorheight, 40 * FIXED_ONE);
    EXPECT_EQ(sectors[1].ceilingheight, 100 * FIXED_ONE);
    EXPECT_EQ(sectors[1].heightsec, -1);
    EXPECT_EQ(sectors[1].prevsec, -1);

    // Each sector lists exactly the lines that have it on a side.
    for (int s = 0; s < numsectors; s++)
    {
        std::set<int> expect;
        for (int i = 0; i < numlines; i++)
            if (lines[i].frontsector == &sectors[s] || lines[i].backsector == &sectors[s])
                expect.insert(i);
        EXPECT_EQ(LinesOf(&sectors[s]), expect) << "sector " << s;
        EXPECT_EQ(sectors[s].linecount, 4) << "sector " << s;
    }

    // The openings: front is the east cell, back the west cell.
    line_t *opening = &lines[r.boundaryline[1]];
    EXPECT_EQ(opening->frontsector, &sectors[1]);
    EXPECT_EQ(opening->backsector, &sectors[0]);
    EXPECT_EQ(opening->slopetype, ST_VERTICAL);
    EXPECT_EQ(opening->dy, 256 * FIXED_ONE);
    EXPECT_EQ(opening->bbox[BOXLEFT], 300 * FIXED_ONE);
    EXPECT_EQ(opening->bbox[BOXRIGHT], 300 * FIXED_ONE);
    EXPECT_EQ(opening->bbox[BOXTOP], 256 * FIXED_ONE);
    EXPECT_EQ(opening->tranlump, -1);

    // Segs take their sides from the line and the record's side number.
    for (int i = 0; i < numsegs; i++)
    {
        const seg_t *sg = &segs[i];
        const line_t *ld = sg->linedef;
        int side = sg->v1 == ld->v1 ? 0 : 1;
        EXPECT_EQ(sg->sidedef, &sides[ld->sidenum[side]]) << "seg " << i;
        EXPECT_EQ(sg->frontsector, sg->sidedef->sector) << "seg " << i;
        if (ld->flags & ML_TWOSIDED)
            EXPECT_EQ(sg->backsector, sides[ld->sidenum[side ^ 1]].sector) << "seg " << i;
        else
            EXPECT_EQ(sg->backsector, nullptr) << "seg " << i;
    }

    // Subsectors take the sector of their first seg; the tree finds them.
    for (int c = 0; c < 3; c++)
        EXPECT_EQ(subsectors[c].sector, &sectors[c]);
    EXPECT_EQ(R_PointInSubsector(150 * FIXED_ONE, 100 * FIXED_ONE), &subsectors[0]);
    EXPECT_EQ(R_PointInSubsector(320 * FIXED_ONE, 100 * FIXED_ONE), &subsectors[1]);
    EXPECT_EQ(R_PointInSubsector(600 * FIXED_ONE, 10 * FIXED_ONE), &subsectors[2]);

    // Sound origins are the centres of the sector boxes; the block boxes are
    // widened by 32 units and cut to the blockmap (6 x 3 blocks here).
    EXPECT_EQ(bmapwidth, 6);
    EXPECT_EQ(bmapheight, 3);
    EXPECT_EQ(sectors[0].soundorg.x, 150 * FIXED_ONE);
    EXPECT_EQ(sectors[0].soundorg.y, 128 * FIXED_ONE);
    EXPECT_EQ(sectors[1].soundorg.x, 320 * FIXED_ONE);
    EXPECT_EQ(sectors[1].blockbox[BOXLEFT], (300 - 32) >> 7);
    EXPECT_EQ(sectors[1].blockbox[BOXRIGHT], (340 + 32) >> 7);
    EXPECT_EQ(sectors[1].blockbox[BOXBOTTOM], 0);
    EXPECT_EQ(sectors[1].blockbox[BOXTOP], 2); // (256 + 32) >> 7
    EXPECT_EQ(sectors[2].blockbox[BOXRIGHT], 5);
}

TEST_F(SetupTest, SectorOnBothSidesListsTheLineOnce)
{
    // Two cells of one sector joined by a two-sided line.
    RowMap r({0, 200, 400}, 0, 200, {{0, 128}}, {0, 0});
    Load(r.map);
    EXPECT_EQ(sectors[0].linecount, 7);
    EXPECT_EQ(LinesOf(&sectors[0]).size(), 7u);
    EXPECT_EQ(sectors[0].soundorg.x, 200 * FIXED_ONE);
}

TEST_F(SetupTest, DiagonalLinesGetSlopesAndBoxes)
{
    RowMap r({0, 256}, 0, 256, {{0, 128}}, {0});
    struct
    {
        Vertex a, b;
        slopetype_t slope;
    } cases[] = {
        {{10, 10}, {100, 50}, ST_POSITIVE},
        {{100, 50}, {10, 10}, ST_POSITIVE},
        {{10, 90}, {100, 20}, ST_NEGATIVE},
        {{50, 10}, {50, 90}, ST_VERTICAL},
        {{90, 30}, {20, 30}, ST_HORIZONTAL},
    };
    int first = (int)r.map.lines.size();
    for (auto &c : cases)
        r.map.AddLine(r.map.AddVertex(c.a.x, c.a.y), r.map.AddVertex(c.b.x, c.b.y), 1, r.map.AddSide(0), -1);
    Load(r.map);
    for (size_t i = 0; i < std::size(cases); i++)
    {
        const line_t *ld = &lines[first + i];
        auto &c = cases[i];
        EXPECT_EQ(ld->slopetype, c.slope) << i;
        EXPECT_EQ(ld->dx, (c.b.x - c.a.x) * FIXED_ONE) << i;
        EXPECT_EQ(ld->dy, (c.b.y - c.a.y) * FIXED_ONE) << i;
        EXPECT_EQ(ld->bbox[BOXLEFT], std::min(c.a.x, c.b.x) * FIXED_ONE) << i;
        EXPECT_EQ(ld->bbox[BOXRIGHT], std::max(c.a.x, c.b.x) * FIXED_ONE) << i;
        EXPECT_EQ(ld->bbox[BOXBOTTOM], std::min(c.a.y, c.b.y) * FIXED_ONE) << i;
        EXPECT_EQ(ld->bbox[BOXTOP], std::max(c.a.y, c.b.y) * FIXED_ONE) << i;
    }
}

TEST_F(SetupTest, TwoSidedFlagWithoutLeftSideMakesAWall)
{
    // The wall between the two cells carries the two-sided flag but has no
    // left sidedef.
    RowMap r({0, 200, 400}, 0, 200, {{0, 128}, {0, 128}}, {0, 1}, {1});
    std::vector<int> walls;
    for (size_t i = 0; i < r.map.lines.size(); i++)
    {
        const Line &l = r.map.lines[i];
        if (r.map.vertexes[l.v1].x == 200 && r.map.vertexes[l.v2].x == 200)
        {
            r.map.lines[i].flags |= ML_TWOSIDED;
            walls.push_back((int)i);
        }
    }
    ASSERT_EQ(walls.size(), 2u);
    Load(r.map);
    for (int w : walls)
    {
        EXPECT_FALSE(lines[w].flags & ML_TWOSIDED);
        EXPECT_TRUE(lines[w].flags & ML_BLOCKING);
        EXPECT_EQ(lines[w].backsector, nullptr);
        P_LineOpening(&lines[w]);
        EXPECT_EQ(openrange, 0);
    }
    for (int i = 0; i < numsegs; i++)
        if (segs[i].linedef == &lines[walls[0]] || segs[i].linedef == &lines[walls[1]])
        {
            EXPECT_EQ(segs[i].backsector, nullptr);
        }
}

TEST_F(SetupTest, TranslucentLineWithTagSharesItsTable)
{
    RowMap r({0, 200, 400, 600}, 0, 200, {{0, 128}, {0, 128}, {0, 128}}, {0, 1, 2});
    int a = r.boundaryline[1], b = r.boundaryline[2];
    // Line a is translucent (default table) and tagged 5; line b and one
    // wall share the tag; a bottom wall has another tag.
    r.map.lines[a].special = 260;
    r.map.lines[a].tag = 5;
    r.map.sides[r.map.lines[a].side0].mid = "tranmap";
    r.map.lines[b].tag = 5;
    r.map.lines[0].tag = 5;
    r.map.lines[1].tag = 6;
    Load(r.map);

    EXPECT_EQ(lines[a].tranlump, 0);
    EXPECT_EQ(lines[b].tranlump, 0);
    EXPECT_EQ(lines[0].tranlump, 0);
    EXPECT_EQ(lines[1].tranlump, -1);
    // The side of a translucent line carries its table, not the special.
    EXPECT_EQ(sides[lines[a].sidenum[0]].special, 0);
    EXPECT_EQ(sides[lines[a].sidenum[0]].midtexture, 0);
    // Other specials are written on the right side.
    r.map.lines[b].special = 1;
    Load(r.map);
    EXPECT_EQ(sides[lines[b].sidenum[0]].special, 1);
    EXPECT_EQ(sides[lines[b].sidenum[1]].special, 0);
}

TEST_F(SetupTest, BuiltBlockmapHoldsTheLinesOfEveryBlock)
{
    RowMap r = RoomsWithDiagonals(60);
    int w = 8, h = 8;
    auto reference = ReferenceBlocks(r.map, 0, 0, w, h);
    r.map.blockmap = WriteBlockmap(0, 0, w, h, reference);
    Load(r.map);

    // The stored lump is used as it is.
    ASSERT_EQ(bmapwidth, w);
    ASSERT_EQ(bmapheight, h);
    for (int b = 0; b < w * h; b++)
        EXPECT_EQ(BlockSet(b), reference[b]) << "stored block " << b;

    // Built from the lines: the same lines per block, same origin and size,
    // each list in descending line order.
    P_CreateBlockMap();
    EXPECT_EQ(bmaporgx, 0);
    EXPECT_EQ(bmaporgy, 0);
    ASSERT_EQ(bmapwidth, w);
    ASSERT_EQ(bmapheight, h);
    size_t total = 0;
    for (int b = 0; b < w * h; b++)
    {
        std::vector<int> list = BlockList(b);
        EXPECT_TRUE(std::is_sorted(list.rbegin(), list.rend())) << "block " << b;
        EXPECT_EQ(std::set<int>(list.begin(), list.end()), reference[b]) << "built block " << b;
        EXPECT_EQ(std::set<int>(list.begin(), list.end()).size(), list.size()) << "block " << b;
        total += list.size();
    }
    EXPECT_GT(total, (size_t)numlines);
}

TEST_F(SetupTest, MissingBlockmapIsBuiltFromTheLines)
{
    RowMap r = RoomsWithDiagonals(20);
    auto reference = ReferenceBlocks(r.map, 0, 0, 8, 8);
    Load(r.map); // no BLOCKMAP lump
    ASSERT_EQ(bmapwidth, 8);
    ASSERT_EQ(bmapheight, 8);
    for (int b = 0; b < 64; b++)
        EXPECT_EQ(BlockSet(b), reference[b]) << "block " << b;
}

// A stored blockmap whose origin lies 256 units below and left of the map,
// so that a loaded lump and a rebuilt one can be told apart.
std::vector<uint16_t> OffsetBlockmap(const Map &m)
{
    int w = 10, h = 10;
    return WriteBlockmap(-256, -256, w, h, ReferenceBlocks(m, -256, -256, w, h));
}

TEST_F(SetupTest, BlockmapSizeLimitAndUnsignedOffsets)
{
    RowMap r = ThreeRooms();
    std::vector<uint16_t> good = OffsetBlockmap(r.map);

    struct
    {
        const char *what;
        size_t words;    // padded to this many words
        bool moveblock0; // block 0's list moved past word 40000
        bool stored;     // expected: used as is
    } cases[] = {
        {"as written", 0, false, true},
        {"65535 words", 65535, false, true},
        {"offset above 32767", 40010, true, true},
        {"65536 words", 65536, false, false},
        {"70000 words", 70000, false, false},
    };
    for (auto &c : cases)
    {
        std::vector<uint16_t> lump = good;
        if (c.words)
            lump.resize(c.words, 0xffff);
        if (c.moveblock0)
        {
            size_t at = 40000;
            size_t from = lump[4];
            for (size_t i = from;; i++)
            {
                lump[at + i - from] = lump[i];
                if (lump[i] == 0xffff)
                    break;
            }
            lump[4] = (uint16_t)at;
        }
        r.map.blockmap = lump;
        Load(r.map);
        if (c.stored)
        {
            EXPECT_EQ(bmaporgx, -256 * FIXED_ONE) << c.what;
            EXPECT_EQ(bmapwidth, 10) << c.what;
            EXPECT_EQ(BlockSet(0), ReferenceBlocks(r.map, -256, -256, 10, 10)[0]) << c.what;
        }
        else
        {
            EXPECT_EQ(bmaporgx, 0) << c.what;
            EXPECT_EQ(bmapwidth, 6) << c.what;
        }
    }

    // -blockmap rebuilds a good lump too.
    static char arg0[] = "tavlin", arg1[] = "-BlockMap";
    static char *argv[] = {arg0, arg1, nullptr};
    myargc = 2;
    myargv = argv;
    r.map.blockmap = good;
    Load(r.map);
    EXPECT_EQ(bmaporgx, 0);
}

TEST_F(SetupTest, UnusableBlockmapIsRebuilt)
{
    RowMap r = ThreeRooms();
    const std::vector<uint16_t> good = OffsetBlockmap(r.map);
    const size_t tot = 100;

    struct
    {
        const char *what;
        std::function<void(std::vector<uint16_t> &)> damage;
    } cases[] = {
        {"three words", [](auto &l) { l.resize(3); }},
        {"header only", [](auto &l) { l.resize(4); }},
        {"offsets cut short", [&](auto &l) { l.resize(4 + tot / 2); }},
        {"huge dimensions", [](auto &l) { l[2] = l[3] = 0xffff; }},
        {"no columns", [](auto &l) { l[2] = 0; }},
        {"offset past the end", [](auto &l) { l[4 + 17] = (uint16_t)(l.size() + 5); }},
        {"last list unterminated", [](auto &l) { l.back() = 0; }},
        {"line number too big", [](auto &l) { l[l[4 + 11] + 1] = 500; }},
    };
    for (auto &c : cases)
    {
        std::vector<uint16_t> lump = good;
        c.damage(lump);
        r.map.blockmap = lump;
        Load(r.map);
        EXPECT_EQ(bmaporgx, 0) << c.what;
        EXPECT_EQ(bmapwidth, 6) << c.what;
        EXPECT_EQ(bmapheight, 3) << c.what;
        // The rebuilt lists hold the lines: line 0 runs along row 0.
        EXPECT_EQ(BlockSet(0).count(0), 1u) << c.what;
        EXPECT_EQ(BlockSet(2).count(0), 1u) << c.what;
    }
}

TEST_F(SetupTest, OldDemoFormatOffersLineZeroInEveryBlock)
{
    RowMap r = ThreeRooms();
    Load(r.map);
    // Line 0 (the first bottom wall, x 0..300) lies in blocks 0..2 of row 0.
    static std::vector<int> seen;
    auto collect = [](line_t *ld) {
        seen.push_back((int)(ld - lines));
        return true;
    };
    for (int version : {203, 109})
    {
        demo_version = version;
        seen.clear();
        validcount++;
        P_BlockLinesIterator(5, 2, collect);
        P_BlockLinesIterator(4, 2, collect);
        std::set<int> expect = BlockSet(5 + 2 * 6);
        for (int l : BlockSet(4 + 2 * 6))
            expect.insert(l);
        if (version < 200)
        {
            // Offered once per search, first.
            ASSERT_FALSE(seen.empty());
            EXPECT_EQ(seen[0], 0);
            EXPECT_EQ(std::count(seen.begin(), seen.end(), 0), 1);
            expect.insert(0);
        }
        EXPECT_EQ(std::set<int>(seen.begin(), seen.end()), expect) << version;
        EXPECT_EQ(std::set<int>(seen.begin(), seen.end()).size(), seen.size()) << version;
    }
}

TEST_F(SetupTest, BareEndMarkListHoldsNothing)
{
    // Block 0's list is only the end mark, directly followed by block 1's
    // list: skipping the usual leading 0 must not run into block 1's lines.
    RowMap r = ThreeRooms();
    std::vector<uint16_t> lump = {0, 0, 2, 1, 6, 7, 0xffff, 0, 3, 0xffff};
    r.map.blockmap = lump;
    Load(r.map);
    ASSERT_EQ(bmapwidth, 2);
    static int calls;
    calls = 0;
    validcount++;
    EXPECT_TRUE(P_BlockLinesIterator(0, 0, [](line_t *) {
        calls++;
        return true;
    }));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(BlockList(1), std::vector<int>{3});
}

TEST_F(SetupTest, ShortRecordsAndEmptyRejectAreTolerated)
{
    RowMap r = ThreeRooms();
    // Trailing bytes of a partial record are ignored.
    for (int lump : {ML_LINEDEFS, ML_SIDEDEFS, ML_VERTEXES, ML_SEGS, ML_SSECTORS, ML_NODES, ML_SECTORS})
    {
        std::vector<byte> bytes = r.map.Write(lump);
        bytes.push_back(0x7f);
        bytes.push_back(0x7f);
        bytes.push_back(0x7f);
        r.map.SetRaw(lump, bytes);
    }
    r.map.reject.clear();
    Load(r.map);
    EXPECT_EQ(numlines, 10);
    EXPECT_EQ(numsides, 12);
    EXPECT_EQ(numvertexes, 8);
    EXPECT_EQ(numsegs, 12);
    EXPECT_EQ(numsubsectors, 3);
    EXPECT_EQ(numnodes, 2);
    EXPECT_EQ(numsectors, 3);
    EXPECT_EQ(rejectmatrix, nullptr);
}

TEST_F(SetupTest, MapWithoutNodesHasOneSubsector)
{
    RowMap r({0, 256}, 0, 256, {{0, 128}}, {0});
    Load(r.map);
    EXPECT_EQ(numnodes, 0);
    EXPECT_EQ(R_PointInSubsector(-5000 * FIXED_ONE, 7000 * FIXED_ONE), &subsectors[0]);
}
