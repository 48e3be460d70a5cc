// The view-to-point distance that the wall code projects with.
#include "r_main.h"

#include <gtest/gtest.h>

namespace
{
struct ViewAt
{
    fixed_t oldx = viewx, oldy = viewy;
    ViewAt(fixed_t x, fixed_t y)
    {
        viewx = x;
        viewy = y;
    }
    ~ViewAt()
    {
        viewx = oldx;
        viewy = oldy;
    }
};

TEST(PointToDist, SameInEveryOctantAndCloseToTheTrueLength)
{
    ViewAt view(100 * FIXED_ONE, -40 * FIXED_ONE);
    const fixed_t a = 3 * FIXED_ONE, b = 4 * FIXED_ONE;
    const fixed_t d = R_PointToDist(viewx + a, viewy + b);
    EXPECT_NEAR(d, 5 * FIXED_ONE, 5 * FIXED_ONE / 500);
    const fixed_t offsets[][2] = {{a, b}, {-a, b}, {a, -b}, {-a, -b}, {b, a}, {-b, a}, {b, -a}, {-b, -a}};
    for (const auto &o : offsets)
        EXPECT_EQ(R_PointToDist(viewx + o[0], viewy + o[1]), d) << o[0] << "," << o[1];
    EXPECT_EQ(R_PointToDist(viewx, viewy), 0);
}

TEST(PointToDist, DifferenceOfTwoToTheThirtyFirstIsTheLargest)
{
    // Points exactly 32,768 units from the eye along an axis: the wrapped
    // difference is MININT, whose magnitude does not fit; it must neither
    // index outside the slope table nor come out short.
    ViewAt view(-(1 << 30), -(1 << 30));
    EXPECT_EQ(R_PointToDist(1 << 30, viewy), MAXINT);
    EXPECT_EQ(R_PointToDist(viewx, 1 << 30), MAXINT);
    EXPECT_EQ(R_PointToDist(1 << 30, viewy + 3 * FIXED_ONE), MAXINT);
    EXPECT_EQ(R_PointToDist(viewx - 5 * FIXED_ONE, 1 << 30), MAXINT);
    EXPECT_EQ(R_PointToDist(1 << 30, 1 << 30), MAXINT);
}
} // namespace
