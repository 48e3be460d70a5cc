// Hostile maps: bad references stop with a message naming the map and the
// lump; random damage never makes the loader or the walks over the loaded
// map read out of bounds, recurse without end or hang.
#include "test_mapfix.h"

#include "i_system.h"
#include "p_sight.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/wait.h>

using namespace mapfix;

namespace
{
RowMap ThreeRooms()
{
    return RowMap({0, 300, 340, 700}, 0, 256, {{0, 128}, {40, 100}, {0, 128}}, {0, 1, 2});
}

void PrintFatalAtExit()
{
    std::atexit([] { fprintf(stderr, "Error: %s\n", I_ErrorMessage()); });
}

struct HostileTest : ::testing::Test
{
    void SetUp() override
    {
        Z_Init();
        demo_version = 203;
    }
};

// A seg record pointing at line l's left side (which one-sided lines lack).
void SegOnLeftOf(Map &m, int seg, int l)
{
    m.segs[seg].line = l;
    m.segs[seg].side = 1;
}
} // namespace

TEST_F(HostileTest, BadReferencesAreNamedFatalErrors)
{
    struct
    {
        const char *what;
        std::function<void(RowMap &)> damage;
        const char *message;
    } cases[] = {
        {"line vertex too big", [](RowMap &r) { r.map.lines[0].v1 = 99; },
         "map E1M1, lump LINEDEFS: line 0 refers to vertexes 99 and"},
        {"line vertex negative", [](RowMap &r) { r.map.lines[3].v2 = -5; }, "lump LINEDEFS: line 3 refers to vertexes"},
        {"no right side", [](RowMap &r) { r.map.lines[2].side0 = -1; }, "LINEDEFS: line 2 has no right sidedef"},
        {"right side too big", [](RowMap &r) { r.map.lines[2].side0 = 12; },
         "LINEDEFS: line 2 refers to right sidedef 12; the map has 12"},
        {"left side too big", [](RowMap &r) { r.map.lines[r.boundaryline[1]].side1 = 400; },
         "refers to left sidedef 400"},
        {"left side negative", [](RowMap &r) { r.map.lines[1].side1 = -2; }, "line 1 refers to left sidedef -2"},
        {"side sector", [](RowMap &r) { r.map.sides[4].sector = 3; },
         "lump SIDEDEFS: sidedef 4 refers to sector 3; the map has 3"},
        {"side sector negative", [](RowMap &r) { r.map.sides[0].sector = -1; }, "sidedef 0 refers to sector -1"},
        {"seg vertex", [](RowMap &r) { r.map.segs[5].v2 = 8; }, "lump SEGS: seg 5 refers to vertexes"},
        {"seg line", [](RowMap &r) { r.map.segs[5].line = 10; }, "lump SEGS: seg 5 refers to line 10; the map has 10"},
        {"seg line negative", [](RowMap &r) { r.map.segs[0].line = -1; }, "seg 0 refers to line -1"},
        {"seg side", [](RowMap &r) { r.map.segs[3].side = 2; }, "seg 3 has side 2"},
        {"seg on a missing side", [](RowMap &r) { SegOnLeftOf(r.map, 4, 0); },
         "seg 4 lies on the missing left side of line 0"},
        {"subsector without segs", [](RowMap &r) { r.map.subsectors[1].count = 0; },
         "lump SSECTORS: subsector 1 has segs"},
        {"subsector past the segs", [](RowMap &r) { r.map.subsectors[2].first = 10; },
         "subsector 2 has segs 10 to 13; the map has 12 segs"},
        {"subsector before the segs", [](RowMap &r) { r.map.subsectors[0].first = -4; }, "subsector 0 has segs -4"},
        {"no subsectors", [](RowMap &r) { r.map.subsectors.clear(); }, "lump SSECTORS: the map has no subsectors"},
        {"node subsector", [](RowMap &r) { r.map.nodes[0].child[0] = 0x8000 | 3; },
         "lump NODES: node 0 refers to subsector 3; the map has 3"},
        {"node child", [](RowMap &r) { r.map.nodes[1].child[1] = 2; }, "node 1 refers to node 2; the map has 2"},
        {"node leads to the root", [](RowMap &r) { r.map.nodes[0].child[1] = 1; },
         "node 0 leads back to the root node"},
        {"node loop", [](RowMap &r) { r.map.nodes[0].child[0] = 0; }, "node 0 is reached from two nodes"},
        {"node shared", [](RowMap &r) { r.map.nodes[1].child[1] = 0; }, "node 0 is reached from two nodes"},
        {"too many nodes", [](RowMap &r) { r.map.SetRaw(ML_NODES, std::vector<byte>(28 * 32769)); },
         "lump NODES: 32769 nodes; at most 32768"},
        {"several subsectors and no nodes", [](RowMap &r) { r.map.SetRaw(ML_NODES, {}); },
         "lump NODES: no nodes for 3 subsectors"},
    };
    for (auto &c : cases)
    {
        RowMap r = ThreeRooms();
        c.damage(r);
        EXPECT_EXIT(
            {
                PrintFatalAtExit();
                Load(r.map, "E1M1");
            },
            ::testing::ExitedWithCode(255), c.message)
            << c.what;
    }
}

TEST_F(HostileTest, DeepNodeChainAndUnreachableLoopLoad)
{
    // Two cells, west (subsector 0) and east (subsector 1). 20000 nodes all
    // split at x = 128 heading north; each has the next lower node on its
    // west (back) side and subsector 1 on its east side, down to node 3,
    // whose west side is subsector 0. Nodes 1 and 2 point at each other but
    // no node reaches them. The map loads, and every walk down it ends: the
    // sight check keeps 20000 far sides pending at the deepest point.
    RowMap r({0, 128, 256}, 0, 256, {{0, 128}}, {0, 0});
    r.map.nodes.clear();
    Node n{};
    n.x = 128;
    n.y = 0;
    n.dx = 0;
    n.dy = 256;
    n.child[0] = 0x8001;
    n.child[1] = 0x8000;
    for (int i = 0; i < 3; i++)
        r.map.nodes.push_back(n);
    r.map.nodes[1].child[0] = 2;
    r.map.nodes[2].child[0] = 1;
    for (int i = 3; i < 20000; i++)
    {
        n.child[1] = i == 3 ? 0x8000u : (unsigned)(i - 1);
        r.map.nodes.push_back(n);
    }
    Load(r.map);
    EXPECT_EQ(numnodes, 20000);
    EXPECT_EQ(R_PointInSubsector(20 * FIXED_ONE, 10 * FIXED_ONE), &subsectors[0]);
    EXPECT_EQ(R_PointInSubsector(200 * FIXED_ONE, 10 * FIXED_ONE), &subsectors[1]);
    TestMobj a(20, 20), b(230, 230);
    EXPECT_TRUE(P_CheckSight(&a.mo, &b.mo));
    EXPECT_TRUE(P_CheckSight(&b.mo, &a.mo));
}

namespace
{
uint32_t fuzzstate;
uint32_t Next()
{
    fuzzstate = fuzzstate * 1664525u + 1013904223u;
    return fuzzstate >> 8;
}

// Loads a damaged map and walks it every way the play code does. Exits 0
// when the map loaded; a map rejected by the loader exits 255.
[[noreturn]] void LoadAndWalk(Map &m)
{
    Load(m);
    for (int i = 0; i < 64; i++)
    {
        fixed_t x = (fixed_t)((int)(Next() % 1400) - 350) * FIXED_ONE;
        fixed_t y = (fixed_t)((int)(Next() % 800) - 250) * FIXED_ONE;
        R_PointInSubsector(x, y);
    }
    {
        TestMobj a((int)(Next() % 700), (int)(Next() % 256));
        TestMobj b((int)(Next() % 700), (int)(Next() % 256));
        TestMobj c(-100, 900, 0, 56, 200);
        P_CheckSight(&a.mo, &b.mo);
        P_CheckSight(&b.mo, &a.mo);
        P_CheckSight(&c.mo, &a.mo);
        P_PathTraverse(a.mo.x, a.mo.y, b.mo.x, b.mo.y, PT_ADDLINES | PT_ADDTHINGS, [](intercept_t *) { return true; });
        P_PathTraverse(-5000 * FIXED_ONE, -100 * FIXED_ONE, 9000 * FIXED_ONE, 700 * FIXED_ONE, PT_ADDLINES,
                       [](intercept_t *) { return true; });
        for (int by = -1; by <= bmapheight; by++)
            for (int bx = -1; bx <= bmapwidth; bx++)
                P_BlockLinesIterator(bx, by, [](line_t *) { return true; });
    }
    std::exit(0);
}

int loaded, rejected;
bool LoadedOrRejected(int status)
{
    if (!WIFEXITED(status))
        return false;
    loaded += WEXITSTATUS(status) == 0;
    rejected += WEXITSTATUS(status) == 255;
    return WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 255;
}
} // namespace

TEST_F(HostileTest, RandomlyDamagedMapsLoadOrStopCleanly)
{
    // Damage of three kinds: single 16-bit fields set to values near the
    // edge of their range, random bytes, and lumps cut short.
    for (int iter = 0; iter < 300; iter++)
    {
        fuzzstate = 7919u * (uint32_t)iter + 1;
        RowMap r({0, 300, 340, 500, 700}, 0, 256, {{0, 128}, {40, 100}, {0, 128}, {0, 60}}, {0, 1, 2, 3});
        for (int i = 0; i < 12; i++)
        {
            int v1 = r.map.AddVertex((int)(Next() % 700), (int)(Next() % 256));
            int v2 = r.map.AddVertex((int)(Next() % 700), (int)(Next() % 256));
            r.map.AddLine(v1, v2, (int)(Next() % 8), r.map.AddSide((int)(Next() % 4)), Next() % 2 ? -1 : 0);
        }
        r.map.reject = std::vector<byte>(2, (byte)Next());
        r.map.Lumps();
        int lump = ML_THINGS + 1 + (int)(Next() % (ML_COUNT - 2));
        std::vector<byte> bytes = r.map.bytes[lump];
        if (lump == ML_BLOCKMAP && bytes.empty())
        {
            // Start from a real blockmap to damage.
            P_LoadLevelData("TEST", r.map.Lumps());
            for (size_t i = 0; i < 4 + (size_t)bmapwidth * bmapheight; i++)
                bytes.push_back((byte)0), bytes.push_back((byte)0);
            bytes[0] = bytes[1] = 0;
            bytes[4] = (byte)bmapwidth;
            bytes[6] = (byte)bmapheight;
            size_t n = bytes.size() / 2;
            for (size_t b = 0; b < (size_t)bmapwidth * bmapheight; b++)
            {
                bytes[8 + 2 * b] = (byte)(n & 0xff);
                bytes[9 + 2 * b] = (byte)(n >> 8);
            }
            bytes.push_back(0), bytes.push_back(0), bytes.push_back(1), bytes.push_back(0);
            bytes.push_back(0xff), bytes.push_back(0xff);
        }
        int kind = (int)(Next() % 3);
        int edits = 1 + (int)(Next() % 3);
        for (int e = 0; e < edits && !bytes.empty(); e++)
        {
            size_t at = (Next() % bytes.size()) & ~(size_t)1;
            if (kind == 0 && at + 1 < bytes.size())
            {
                static const int values[] = {-32768, -2, -1, 0, 1, 2, 3, 4, 5, 8, 11, 12, 13, 20, 32767, 0x8000 | 4};
                int v = values[Next() % std::size(values)];
                bytes[at] = (byte)(v & 0xff);
                bytes[at + 1] = (byte)((v >> 8) & 0xff);
            }
            else if (kind == 1)
                bytes[at] = (byte)Next();
            else
                bytes.resize(at);
        }
        r.map.SetRaw(lump, bytes);
        EXPECT_EXIT(LoadAndWalk(r.map), LoadedOrRejected, "") << "iteration " << iter << " lump " << lump;
    }
    // The corpus reaches both the walks over damaged maps and the checks.
    printf("%d damaged maps loaded, %d rejected\n", loaded, rejected);
    EXPECT_GT(loaded, 60);
    EXPECT_GT(rejected, 60);
}
