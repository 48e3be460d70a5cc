// Line of sight: openings, windows, closed doors, walls, REJECT, fake floors.
#include "test_mapfix.h"

#include "p_sight.h"

#include <gtest/gtest.h>

using namespace mapfix;

namespace
{
struct SightTest : ::testing::Test
{
    void SetUp() override
    {
        Z_Init();
        demo_version = 203;
    }
};

// Room A (0..300), a middle cell W (300..340), room B (340..700); the rooms
// have floor 0 and ceiling 128.
RowMap Rooms(int wfloor, int wceiling, std::set<int> solid = {})
{
    return RowMap({0, 300, 340, 700}, 0, 256, {{0, 128}, {wfloor, wceiling}, {0, 128}}, {0, 1, 2}, solid);
}
} // namespace

TEST_F(SightTest, OpeningsWindowsDoorsAndWalls)
{
    struct
    {
        const char *what;
        int wfloor, wceiling;
        std::set<int> solid;
        int t2z;
        bool sees;
    } cases[] = {
        {"no step at all", 0, 128, {}, 0, true},
        {"window wide enough", 40, 100, {}, 0, true},
        {"window above the eyes' view of the target", 60, 100, {}, 0, false},
        {"window, target raised into view", 60, 100, {}, 80, true},
        {"low lintel hides a target standing high", 0, 50, {}, 100, false},
        {"closed door", 50, 50, {}, 0, false},
        {"door open a crack", 50, 51, {}, 0, false},
        {"wall", 0, 128, {1}, 0, false},
    };
    for (auto &c : cases)
    {
        RowMap r = Rooms(c.wfloor, c.wceiling, c.solid);
        Load(r.map);
        TestMobj t1(100, 128, 0, 56);
        TestMobj t2(600, 128, c.t2z, 56);
        EXPECT_EQ(P_CheckSight(&t1.mo, &t2.mo), c.sees) << c.what;
    }
}

TEST_F(SightTest, SightIsDecidedByTheEyeToTargetWindow)
{
    // Eyes at 56 - 14 = 42 above the floor; the target spans 0..56 at 500
    // units. A window sill at h, 200 units away, allows it when the line
    // from the eyes over the sill still reaches the target's top.
    for (int sill = 40; sill <= 70; sill += 2)
    {
        RowMap r = Rooms(sill, 128);
        Load(r.map);
        TestMobj t1(100, 128, 0, 56);
        TestMobj t2(600, 128, 0, 56);
        // Over the sill at frac 0.4 and past the cell at 0.48: the nearer
        // edge decides. Visible while (sill - 42) / 0.4 < 56 - 42.
        bool expect = (sill - 42) * 5 < 14 * 2;
        EXPECT_EQ(P_CheckSight(&t1.mo, &t2.mo), expect) << "sill " << sill;
    }
}

TEST_F(SightTest, RejectBitsBlockOneDirection)
{
    RowMap r = Rooms(0, 128);
    // 3 sectors: 9 bits. Set (0 -> 2): bit 2 of byte 0.
    r.map.reject = {0x04, 0x00};
    Load(r.map);
    {
        TestMobj t1(100, 128);
        TestMobj t2(600, 128);
        EXPECT_FALSE(P_CheckSight(&t1.mo, &t2.mo));
        EXPECT_TRUE(P_CheckSight(&t2.mo, &t1.mo));
    }

    // A set bit for a sector and itself refuses even in one subsector.
    r.map.reject = {0x01, 0x00};
    Load(r.map);
    TestMobj a(100, 128);
    TestMobj b(200, 100);
    EXPECT_FALSE(P_CheckSight(&a.mo, &b.mo));
}

TEST_F(SightTest, ShortRejectCountsMissingBitsAsVisible)
{
    // Cells A, W, B1, B2 with sectors 0, 1, 2, 2: pair (2, 2) is bit 8,
    // past the end of a one-byte REJECT lump that sets every other bit.
    RowMap r({0, 300, 340, 500, 700}, 0, 256, {{0, 128}, {0, 128}, {0, 128}}, {0, 1, 2, 2});
    r.map.reject = {0xff};
    Load(r.map);
    TestMobj a(100, 128);
    TestMobj b1(400, 128);
    TestMobj b2(600, 128);
    EXPECT_FALSE(P_CheckSight(&a.mo, &b1.mo)); // bit 2
    EXPECT_FALSE(P_CheckSight(&b1.mo, &a.mo)); // bit 6
    EXPECT_TRUE(P_CheckSight(&b1.mo, &b2.mo)); // bit 8: missing
    EXPECT_TRUE(P_CheckSight(&b2.mo, &b1.mo));
}

TEST_F(SightTest, FakeFloorsRefuseEvenInOneSubsector)
{
    // Sector 3 is a control sector (no lines) with its floor at 60 and its
    // ceiling at 100; room A takes its heights for its fake planes.
    RowMap r({0, 300, 340, 700}, 0, 256, {{0, 128}, {0, 128}, {0, 128}, {60, 100}}, {0, 1, 2});
    Load(r.map);
    sectors[0].heightsec = 3;

    struct
    {
        int z1, z2;
        bool sees;
    } cases[] = {
        {0, 0, true},     // both below the fake floor
        {0, 70, false},   // t1 under the fake floor, t2 above it
        {70, 0, false},   // t2 under the fake floor, t1 above: the same sector's planes refuse
        {70, 70, true},   // both above
        {100, 20, false}, // t1 at the fake ceiling, t2 below it by more than t1's height
        {100, 50, true},  // t2 + t1's height reaches above the fake ceiling
    };
    for (auto &c : cases)
    {
        TestMobj t1(100, 128, c.z1, 56);
        TestMobj t2(200, 100, c.z2, 56);
        ASSERT_EQ(t1.mo.subsector, t2.mo.subsector);
        EXPECT_EQ(P_CheckSight(&t1.mo, &t2.mo), c.sees) << c.z1 << " " << c.z2;
    }

    // The target's sector's planes apply with the roles swapped.
    TestMobj inb(600, 128, 0, 56);
    TestMobj high(100, 128, 70, 56);
    EXPECT_TRUE(P_CheckSight(&inb.mo, &high.mo));
    TestMobj low(100, 128, 0, 56);
    TestMobj up(600, 128, 70, 56);
    EXPECT_FALSE(P_CheckSight(&up.mo, &low.mo)); // t2 (low) under A's fake floor, t1 above
}

TEST_F(SightTest, WallFlaggedTwoSidedWithoutBackIsAWall)
{
    RowMap r = Rooms(0, 128, {1});
    for (auto &l : r.map.lines)
        if (r.map.vertexes[l.v1].x == 300 && r.map.vertexes[l.v2].x == 300)
            l.flags |= ML_TWOSIDED;
    Load(r.map);
    TestMobj t1(100, 128);
    TestMobj t2(600, 128);
    EXPECT_FALSE(P_CheckSight(&t1.mo, &t2.mo));
    EXPECT_FALSE(P_CheckSight(&t2.mo, &t1.mo));
}
