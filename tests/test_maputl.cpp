// Map geometry: line sides, boxes, intercepts, openings, linking objects
// into sector and block lists, sector touching lists, block iteration and
// path traversal.
#include "test_mapfix.h"

#include <gtest/gtest.h>

#include <memory>

using namespace mapfix;

namespace
{
constexpr fixed_t U = FIXED_ONE;

struct TestLine
{
    vertex_t a, b;
    line_t line{};
    TestLine(int x1, int y1, int x2, int y2) : a{x1 * U, y1 * U}, b{x2 * U, y2 * U}
    {
        line.v1 = &a;
        line.v2 = &b;
        line.dx = b.x - a.x;
        line.dy = b.y - a.y;
        line.slopetype = !line.dx   ? ST_VERTICAL
                         : !line.dy ? ST_HORIZONTAL
                         : (line.dx > 0) == (line.dy > 0) ? ST_POSITIVE
                                                          : ST_NEGATIVE;
    }
};

struct MapUtlTest : ::testing::Test
{
    void SetUp() override
    {
        Z_Init();
        demo_version = 203;
    }
};

// Three rooms in a row: A (0..300, floor 0, ceiling 128), window W
// (300..340, floor 40, ceiling 100), B (340..700, floor 0, ceiling 128).
RowMap ThreeRooms()
{
    return RowMap({0, 300, 340, 700}, 0, 256, {{0, 128}, {40, 100}, {0, 128}}, {0, 1, 2});
}

struct Hit
{
    fixed_t frac;
    bool isaline;
    int index; // line number, or the object's order of creation
};
std::vector<Hit> hits;
std::vector<TestMobj *> objects;
int stopafter;

int ObjectIndex(const mobj_t *mo)
{
    for (size_t i = 0; i < objects.size(); i++)
        if (&objects[i]->mo == mo)
            return (int)i;
    return -1;
}

bool Record(intercept_t *in)
{
    hits.push_back({in->frac, in->isaline, in->isaline ? (int)(in->d.line - lines) : ObjectIndex(in->d.thing)});
    return stopafter == 0 || (int)hits.size() < stopafter;
}
} // namespace

TEST_F(MapUtlTest, PointOnLineSideTable)
{
    struct
    {
        int x1, y1, x2, y2, px, py, side;
    } cases[] = {
        // Vertical, heading north: east is the front (right).
        {0, 0, 0, 100, 10, 50, 0},
        {0, 0, 0, 100, -10, 50, 1},
        {0, 0, 0, 100, 0, 50, 1}, // on the line: back
        // Vertical, heading south.
        {0, 100, 0, 0, 10, 50, 1},
        {0, 100, 0, 0, -10, 50, 0},
        {0, 100, 0, 0, 0, 50, 0},
        // Horizontal, heading east: south is the front.
        {0, 0, 100, 0, 50, -10, 0},
        {0, 0, 100, 0, 50, 10, 1},
        {0, 0, 100, 0, 50, 0, 0},
        // Horizontal, heading west.
        {100, 0, 0, 0, 50, -10, 1},
        {100, 0, 0, 0, 50, 10, 0},
        // Diagonals: on the line counts as the back.
        {0, 0, 64, 64, 0, 32, 1},
        {0, 0, 64, 64, 32, 0, 0},
        {0, 0, 64, 64, 32, 32, 1},
        {0, 0, 64, 64, 1000, -1000, 0},
        {64, 64, 0, 0, 0, 32, 0},
        {64, 64, 0, 0, 32, 0, 1},
        {0, 64, 64, 0, 10, 10, 0},
        {0, 64, 64, 0, 60, 60, 1},
    };
    for (auto &c : cases)
    {
        TestLine l(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(P_PointOnLineSide(c.px * U, c.py * U, &l.line), c.side)
            << "line (" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ") point (" << c.px << ","
            << c.py << ")";
    }
}

TEST_F(MapUtlTest, BoxOnLineSideTable)
{
    struct
    {
        int x1, y1, x2, y2;
        int top, bottom, left, right;
        int side;
    } cases[] = {
        // Horizontal, heading east.
        {0, 0, 100, 0, 20, 10, 0, 10, 1},
        {0, 0, 100, 0, -10, -20, 0, 10, 0},
        {0, 0, 100, 0, 5, -5, 0, 10, -1},
        {0, 0, 100, 0, 10, 0, 500, 510, -1}, // touching; the line is endless
        {100, 0, 0, 0, 20, 10, 0, 10, 0},    // heading west
        // Vertical, heading north.
        {0, 0, 0, 100, 60, 50, 10, 20, 0},
        {0, 0, 0, 100, 60, 50, -20, -10, 1},
        {0, 0, 0, 100, 60, 50, -5, 5, -1},
        {0, 100, 0, 0, 60, 50, 10, 20, 1}, // heading south
        // Positive slope.
        {0, 0, 64, 64, 50, 40, 0, 10, 1},
        {0, 0, 64, 64, 10, 0, 40, 50, 0},
        {0, 0, 64, 64, 40, 24, 24, 40, -1},
        // Negative slope, heading south-east.
        {0, 64, 64, 0, 10, 0, 0, 10, 0},
        {0, 64, 64, 0, 60, 50, 50, 60, 1},
        {0, 64, 64, 0, 40, 24, 24, 40, -1},
    };
    for (auto &c : cases)
    {
        TestLine l(c.x1, c.y1, c.x2, c.y2);
        fixed_t box[4];
        box[BOXTOP] = c.top * U;
        box[BOXBOTTOM] = c.bottom * U;
        box[BOXLEFT] = c.left * U;
        box[BOXRIGHT] = c.right * U;
        EXPECT_EQ(P_BoxOnLineSide(box, &l.line), c.side)
            << "line (" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ") box t" << c.top << " b"
            << c.bottom << " l" << c.left << " r" << c.right;
    }
}

TEST_F(MapUtlTest, InterceptVectorTable)
{
    struct
    {
        divline_t trace, line;
        fixed_t frac;
    } cases[] = {
        {{0, 0, 256 * U, 0}, {64 * U, -50 * U, 0, 100 * U}, U / 4},
        {{0, 0, 100 * U, 100 * U}, {0, 100 * U, 100 * U, -100 * U}, U / 2},
        {{0, 0, 100 * U, 0}, {-50 * U, -10 * U, 0, 20 * U}, -U / 2},         // behind the start
        {{0, 0, 100 * U, 0}, {200 * U, -10 * U, 0, 20 * U}, 2 * U},          // beyond the end
        {{0, 0, 100 * U, 0}, {0, 10 * U, 50 * U, 0}, 0},                     // parallel
        {{10 * U, 20 * U, 0, 80 * U}, {-40 * U, 40 * U, 100 * U, 0}, U / 4}, // vertical trace
    };
    for (size_t i = 0; i < std::size(cases); i++)
        EXPECT_EQ(P_InterceptVector(&cases[i].trace, &cases[i].line), cases[i].frac) << i;
}

TEST_F(MapUtlTest, DivlineSideAndDistance)
{
    struct
    {
        divline_t dl;
        int px, py, side;
    } cases[] = {
        {{0, 0, 10 * U, 10 * U}, -5, 5, 1},
        {{0, 0, 10 * U, 10 * U}, 5, -5, 0},
        {{0, 0, 10 * U, 10 * U}, 5, 5, 1},
        {{0, 0, 0, 10 * U}, 3, 0, 0},
        {{0, 0, -10 * U, 0}, 3, 2, 0},
        // Differences wrap as 32-bit values: 60000 units east of the line's
        // origin reads as far to the west.
        {{-30000 * U, 0, U, U}, 30000, 100, 1},
        {{-30000 * U, 0, U, U}, 0, 100, 0},
    };
    for (auto &c : cases)
        EXPECT_EQ(P_PointOnDivlineSide(c.px * U, c.py * U, &c.dl), c.side) << c.px << "," << c.py;

    EXPECT_EQ(P_AproxDistance(3, 4), 6);
    EXPECT_EQ(P_AproxDistance(-4, 3), 6);
    EXPECT_EQ(P_AproxDistance(0, -10), 10);
    EXPECT_EQ(P_AproxDistance(100 * U, 100 * U), 150 * U);
}

TEST_F(MapUtlTest, NodeAndSegSides)
{
    RowMap r = ThreeRooms();
    Load(r.map);
    // The root splits at x = 300 heading north: east is the front.
    const node_t *root = &nodes[numnodes - 1];
    ASSERT_EQ(root->x, 300 * U);
    EXPECT_EQ(R_PointOnSide(400 * U, 10 * U, root), 0);
    EXPECT_EQ(R_PointOnSide(200 * U, 10 * U, root), 1);
    EXPECT_EQ(R_PointOnSide(300 * U, 10 * U, root), 1);
    // A cell's segs face into the cell.
    for (int i = 0; i < numsubsectors; i++)
    {
        fixed_t cx = (r.xs[i] + r.xs[i + 1]) / 2 * U, cy = 128 * U;
        for (int s = 0; s < subsectors[i].numlines; s++)
            EXPECT_EQ(R_PointOnSegSide(cx, cy, &segs[subsectors[i].firstline + s]), 0) << i << " " << s;
    }
    // The sign shortcut with wrapped differences, as for lines.
    node_t far{};
    far.x = -30000 * U;
    far.dx = U;
    far.dy = U;
    EXPECT_EQ(R_PointOnSide(30000 * U, 100 * U, &far), 1);
    EXPECT_EQ(R_PointOnSide(0, 100 * U, &far), 0);
}

TEST_F(MapUtlTest, LineOpening)
{
    RowMap r = ThreeRooms();
    Load(r.map);
    P_LineOpening(&lines[r.boundaryline[1]]); // front W, back A
    EXPECT_EQ(openfrontsector, &sectors[1]);
    EXPECT_EQ(openbacksector, &sectors[0]);
    EXPECT_EQ(opentop, 100 * U);
    EXPECT_EQ(openbottom, 40 * U);
    EXPECT_EQ(lowfloor, 0);
    EXPECT_EQ(openrange, 60 * U);

    // One-sided: no opening, nothing else changes.
    P_LineOpening(&lines[0]);
    EXPECT_EQ(openrange, 0);
    EXPECT_EQ(opentop, 100 * U);
}

TEST_F(MapUtlTest, ObjectsJoinSectorAndBlockLists)
{
    RowMap r = ThreeRooms();
    Load(r.map);

    auto touching = [](const mobj_t *mo) {
        std::set<int> s;
        for (msecnode_t *n = mo->touching_sectorlist; n; n = n->m_tnext)
        {
            EXPECT_EQ(n->m_thing, mo);
            s.insert((int)(n->m_sector - sectors));
        }
        return s;
    };
    auto insector = [](const sector_t *sec, const mobj_t *mo) {
        int n = 0;
        for (msecnode_t *node = sec->touching_thinglist; node; node = node->m_snext)
            n += node->m_thing == mo;
        return n;
    };

    TestMobj a(200, 128);     // inside A
    TestMobj b(302, 128);     // its box crosses x = 300
    TestMobj c(320, 128, 0, 56, 30); // its box crosses both openings
    EXPECT_EQ(touching(&a.mo), (std::set<int>{0}));
    EXPECT_EQ(touching(&b.mo), (std::set<int>{0, 1}));
    EXPECT_EQ(touching(&c.mo), (std::set<int>{0, 1, 2}));
    EXPECT_EQ(insector(&sectors[2], &c.mo), 1);
    EXPECT_EQ(insector(&sectors[2], &b.mo), 0);

    // Sector thing lists hold the centres, most recent first.
    EXPECT_EQ(sectors[0].thinglist, &a.mo);
    EXPECT_EQ(sectors[1].thinglist, &c.mo);
    EXPECT_EQ(c.mo.snext, &b.mo);
    EXPECT_EQ(b.mo.sprev, &c.mo.snext);
    EXPECT_EQ(b.mo.subsector, &subsectors[1]);

    // Block lists: b and c share block (2, 1), most recent first.
    mobj_t *head = blocklinks[1 * bmapwidth + 2];
    EXPECT_EQ(head, &c.mo);
    EXPECT_EQ(c.mo.bnext, &b.mo);

    // Moving c into B leaves A and W; the spare nodes go to the free list
    // and are taken again when c comes back.
    P_UnsetThingPosition(&c.mo);
    c.mo.x = 600 * U;
    P_SetThingPosition(&c.mo);
    EXPECT_EQ(touching(&c.mo), (std::set<int>{2}));
    EXPECT_EQ(insector(&sectors[0], &c.mo), 0);
    EXPECT_EQ(insector(&sectors[1], &c.mo), 0);
    EXPECT_EQ(sectors[1].thinglist, &b.mo);
    EXPECT_EQ(b.mo.sprev, &sectors[1].thinglist);
    int spare = 0;
    for (msecnode_t *n = headsecnode; n; n = n->m_snext)
        spare++;
    EXPECT_EQ(spare, 2);
    P_UnsetThingPosition(&c.mo);
    c.mo.x = 320 * U;
    P_SetThingPosition(&c.mo);
    EXPECT_EQ(touching(&c.mo), (std::set<int>{0, 1, 2}));
    EXPECT_EQ(headsecnode, nullptr);
    EXPECT_EQ(insector(&sectors[0], &c.mo), 1);
}

TEST_F(MapUtlTest, ObjectOutsideTheBlockmapIsInNoBlock)
{
    RowMap r = ThreeRooms();
    Load(r.map);
    TestMobj out(-300, 100);
    TestMobj in(100, 100);
    EXPECT_EQ(out.mo.bnext, nullptr);
    EXPECT_EQ(out.mo.bprev, nullptr);
    EXPECT_NE(out.mo.subsector, nullptr);
    bool listed = false;
    for (mobj_t *mo = out.mo.subsector->sector->thinglist; mo; mo = mo->snext)
        listed |= mo == &out.mo;
    EXPECT_TRUE(listed);

    static std::vector<mobj_t *> found;
    found.clear();
    for (int by = -1; by <= bmapheight; by++)
        for (int bx = -1; bx <= bmapwidth; bx++)
            EXPECT_TRUE(P_BlockThingsIterator(bx, by, [](mobj_t *mo) {
                found.push_back(mo);
                return true;
            }));
    EXPECT_EQ(found, std::vector<mobj_t *>{&in.mo});

    // No-blockmap and no-sector objects stay out of those lists.
    TestMobj ghost(150, 150, 0, 56, 16, MF_NOBLOCKMAP | MF_NOSECTOR);
    EXPECT_EQ(ghost.mo.touching_sectorlist, nullptr);
    EXPECT_NE(ghost.mo.subsector, nullptr);
    EXPECT_EQ(blocklinks[1 * bmapwidth + 1], nullptr);
}

TEST_F(MapUtlTest, BlockThingsIteratorSurvivesUnlinkingAndStops)
{
    RowMap r = ThreeRooms();
    Load(r.map);
    std::vector<std::unique_ptr<TestMobj>> mobs;
    for (int i = 0; i < 5; i++)
        mobs.push_back(std::make_unique<TestMobj>(20 + i * 10, 20));
    static int calls;
    calls = 0;
    // Each call unlinks the object it is given; the walk still reaches all.
    EXPECT_TRUE(P_BlockThingsIterator(0, 0, [](mobj_t *mo) {
        calls++;
        P_UnsetThingPosition(mo);
        P_DelSeclist(sector_list);
        sector_list = nullptr;
        return true;
    }));
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(blocklinks[0], nullptr);
    for (auto &m : mobs)
        P_SetThingPosition(&m->mo);
    calls = 0;
    EXPECT_FALSE(P_BlockThingsIterator(0, 0, [](mobj_t *) { return ++calls < 3; }));
    EXPECT_EQ(calls, 3);
}

namespace
{
// Cells with openings at x = 100, 300, 500, 700 and a wall (two lines back
// to back) at x = 600.
RowMap Corridor()
{
    return RowMap({0, 100, 300, 500, 600, 700, 900}, 0, 256,
                  {{0, 128}, {0, 128}, {0, 128}, {0, 128}, {0, 128}, {0, 128}}, {0, 1, 2, 3, 4, 5}, {4});
}
} // namespace

TEST_F(MapUtlTest, PathTraversalVisitsInOrderOfDistance)
{
    RowMap r = Corridor();
    Load(r.map);
    TestMobj t400(400, 128);
    TestMobj behind(20, 128);
    TestMobj beside(450, 200);
    TestMobj t150(150, 130);
    objects = {&t400, &behind, &beside, &t150};

    hits.clear();
    stopafter = 0;
    EXPECT_TRUE(P_PathTraverse(50 * U, 128 * U, 850 * U, 128 * U, PT_ADDLINES | PT_ADDTHINGS, Record));

    // Openings at 100, 300, 500, 700 and the wall's two lines at 600; the
    // object at 400 and the one at 150; not the one behind or beside.
    std::vector<std::pair<int, int>> expect = {
        {1, r.boundaryline[1]}, {0, 3}, {1, r.boundaryline[2]}, {0, 0}, {1, r.boundaryline[3]},
        {1, -1},                {1, -1}, {1, r.boundaryline[5]}};
    ASSERT_EQ(hits.size(), expect.size());
    for (size_t i = 0; i < hits.size(); i++)
    {
        EXPECT_EQ(hits[i].isaline, expect[i].first == 1) << i;
        if (expect[i].second >= 0)
        {
            EXPECT_EQ(hits[i].index, expect[i].second) << i;
        }
        if (i)
        {
            EXPECT_LE(hits[i - 1].frac, hits[i].frac) << i;
        }
    }
    // Fractions of the 800-unit trace.
    EXPECT_NEAR(hits[0].frac, U / 16, 8);
    // The start moved off the block edge to y = 129, so the trace meets the
    // object's diagonal a little past its centre.
    EXPECT_NEAR(hits[3].frac, 350 * U / 800, 64);
    EXPECT_NEAR(hits[7].frac, 650 * U / 800, 8);

    // The two wall lines are equally far: offered in collection order,
    // which is their order in the block's list.
    EXPECT_EQ(hits[5].frac, hits[6].frac);
    int wb = (600 >> 7) + (128 >> 7) * bmapwidth;
    const int64_t *list = blockmaplump + blockmap[wb] + 1;
    std::vector<int> walls;
    for (; *list != -1; list++)
        if (lines[*list].v1->x == 600 * U && lines[*list].v2->x == 600 * U)
            walls.push_back((int)*list);
    ASSERT_EQ(walls.size(), 2u);
    EXPECT_EQ(hits[5].index, walls[0]);
    EXPECT_EQ(hits[6].index, walls[1]);

    // Stopping early: the traversal reports it.
    hits.clear();
    stopafter = 2;
    EXPECT_FALSE(P_PathTraverse(50 * U, 128 * U, 850 * U, 128 * U, PT_ADDLINES | PT_ADDTHINGS, Record));
    EXPECT_EQ(hits.size(), 2u);

    // Lines only.
    hits.clear();
    stopafter = 0;
    EXPECT_TRUE(P_PathTraverse(50 * U, 128 * U, 850 * U, 128 * U, PT_ADDLINES, Record));
    EXPECT_EQ(hits.size(), 6u);
    objects.clear();
}

TEST_F(MapUtlTest, PathTraversalStartOnBlockEdgeAndBlockLimit)
{
    RowMap r = Corridor();
    Load(r.map);
    hits.clear();
    stopafter = 0;
    P_PathTraverse(256 * U, 128 * U, 850 * U, 200 * U, PT_ADDLINES, Record);
    EXPECT_EQ(trace.x, 257 * U);
    EXPECT_EQ(trace.y, 129 * U);
    EXPECT_EQ(trace.dx, 593 * U);
    P_PathTraverse(250 * U, 100 * U, 850 * U, 200 * U, PT_ADDLINES, Record);
    EXPECT_EQ(trace.x, 250 * U);

    // A corridor 9900 units long: openings at 1000 (block 7), 8100 (block
    // 63) and 8300 (block 64). Only the first 64 blocks are searched.
    RowMap longrow({0, 1000, 8100, 8300, 9900}, 0, 100, {{0, 128}, {0, 128}, {0, 128}, {0, 128}}, {0, 1, 2, 3});
    Load(longrow.map);
    hits.clear();
    EXPECT_TRUE(P_PathTraverse(10 * U, 50 * U, 9890 * U, 50 * U, PT_ADDLINES, Record));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].index, longrow.boundaryline[1]);
    EXPECT_EQ(hits[1].index, longrow.boundaryline[2]);
    // Walking back from block 77 reaches down to block 14.
    hits.clear();
    EXPECT_TRUE(P_PathTraverse(9890 * U, 50 * U, 10 * U, 50 * U, PT_ADDLINES, Record));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].index, longrow.boundaryline[3]);
    EXPECT_EQ(hits[1].index, longrow.boundaryline[2]);
}

namespace
{
std::vector<Hit> outerhits, innerhits;
bool nestinner;
divline_t outertraceseen;

bool Inner(intercept_t *in)
{
    innerhits.push_back({in->frac, in->isaline, in->isaline ? (int)(in->d.line - lines) : ObjectIndex(in->d.thing)});
    return true;
}

bool Outer(intercept_t *in)
{
    if (nestinner)
    {
        // An action started by this one starts its own traversal, which
        // collects more entries than the array held so far; the entry this
        // callback was given is read afterwards.
        innerhits.clear();
        P_PathTraverse(20 * U, 50 * U, 880 * U, 50 * U, PT_ADDLINES | PT_ADDTHINGS, Inner);
        outertraceseen = trace;
    }
    outerhits.push_back({in->frac, in->isaline, in->isaline ? (int)(in->d.line - lines) : ObjectIndex(in->d.thing)});
    return true;
}
} // namespace

TEST_F(MapUtlTest, TraversalStartedInsideATraversalLeavesTheOuterIntact)
{
    RowMap r = Corridor();
    Load(r.map);
    std::vector<std::unique_ptr<TestMobj>> mobs;
    objects.clear();
    for (int i = 0; i < 300; i++)
    {
        mobs.push_back(std::make_unique<TestMobj>(30 + i * 2 + (i % 2), 50, 0, 56, 1));
        objects.push_back(mobs.back().get());
    }

    nestinner = false;
    outerhits.clear();
    EXPECT_TRUE(P_PathTraverse(50 * U, 200 * U, 850 * U, 200 * U, PT_ADDLINES, Outer));
    std::vector<Hit> alone = outerhits;
    ASSERT_EQ(alone.size(), 6u);

    nestinner = true;
    outerhits.clear();
    EXPECT_TRUE(P_PathTraverse(50 * U, 200 * U, 850 * U, 200 * U, PT_ADDLINES, Outer));
    ASSERT_EQ(outerhits.size(), alone.size());
    for (size_t i = 0; i < alone.size(); i++)
    {
        EXPECT_EQ(outerhits[i].index, alone[i].index) << i;
        EXPECT_EQ(outerhits[i].frac, alone[i].frac) << i;
    }
    // The inner traversal saw its own objects in order, and the outer
    // callbacks got their trace back.
    EXPECT_EQ(innerhits.size(), 300u + 6u);
    int lastobj = -1;
    for (const Hit &h : innerhits)
        if (!h.isaline)
        {
            EXPECT_GT(h.index, lastobj);
            lastobj = h.index;
        }
    EXPECT_EQ(outertraceseen.y, 200 * U);
    EXPECT_EQ(outertraceseen.dx, 800 * U);
    objects.clear();
}
