// Fixed-point arithmetic, angles and the trigonometric tables.

#include <gtest/gtest.h>

#include "m_bbox.h"
#include "m_fixed.h"
#include "r_main.h"
#include "tables.h"

namespace
{

// Pins exact integer results for the fixed-point, slope, angle, table and bounding-box code, so
// that a rewrite which rounds, wraps or saturates differently is caught. The arithmetic tests walk
// an array of inputs with wanted values and stream the inputs into the failure message. The tests
// share no state, but their numbers connect: SlopeDiv yields an index from 0 to 2048 into
// tantoangle, and R_PointToAngle2 builds its angles from those entries.
TEST(FixedMul, Cases)
{
    struct Case
    {
        // The product is shifted right by 16 and cut to 32 bits. 200.0 * 200.0 gives 40000 << 16,
        // which reaches the sign bit and so reads as a negative number.
        fixed_t a, b, want;
    } cases[] = {
        {FIXED_ONE, 12345, 12345},
        {FIXED_ONE, -12345, -12345},
        {FIXED_ONE, MININT, MININT},
        {-1, 1, -1}, // rounds toward negative infinity
        {1, 1, 0},
        {3 * FIXED_ONE, FIXED_ONE / 2, 3 * FIXED_ONE / 2},
        {-3 * FIXED_ONE, FIXED_ONE / 2, -3 * FIXED_ONE / 2},
        {0x7FFFFFFF, 0x7FFFFFFF, (fixed_t)0xFFFF0000}, // wraps silently
        {0x10000 * 200, 0x10000 * 200, (fixed_t)(40000u << 16)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FixedMul(c.a, c.b), c.want) << c.a << " * " << c.b;
}

// Saturation is decided before dividing: once |a| >> 14 reaches |b|, the result is MAXINT when the
// signs agree and MININT when they differ. For 16384.0 / 1.0, 2^30 >> 14 is 65536, equal to the
// divisor, so it saturates; 16383.0 gives 65532 and is divided. A zero divisor meets the same
// test.
TEST(FixedDiv, CasesIncludingSaturation)
{
    struct Case
    {
        fixed_t a, b, want;
    } cases[] = {
        {1, 0, MAXINT},
        {-1, 0, MININT},
        {0, 0, MAXINT},
        {16384 * FIXED_ONE, FIXED_ONE, MAXINT}, // |a|>>14 == |b|: saturates
        {-16384 * FIXED_ONE, FIXED_ONE, MININT},
        {16383 * FIXED_ONE, FIXED_ONE, 16383 * FIXED_ONE},
        {-FIXED_ONE, 2 * FIXED_ONE, -32768},
        {FIXED_ONE, 3 * FIXED_ONE, 21845}, // truncates toward zero
        {-FIXED_ONE, 3 * FIXED_ONE, -21845},
        {MININT, 1, MININT}, // magnitude 2^31 counts as unsigned
        {MININT, -1, MAXINT},
        {100 * FIXED_ONE, -4 * FIXED_ONE, -25 * FIXED_ONE},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FixedDiv(c.a, c.b), c.want) << c.a << " / " << c.b;
}

// The result is num * 8 / (den >> 8), capped at 2048, and a den below 512 gives 2048 without
// dividing. For 256 over 512 that is 2048 / 2 = 1024.
TEST(SlopeDiv, Cases)
{
    struct Case
    {
        unsigned num, den, want;
    } cases[] = {
        {12345, 511, 2048}, {0, 511, 2048},   {256, 256, 2048}, {0, 512, 0},
        {0, 100000, 0},     {512, 512, 2048}, {256, 512, 1024},
        {1u << 30, 1u << 31, 0}, {0x40000000, 0x40000000, 0}, // num*8 wraps modulo 2^32
        {0x10000000, 0x20000000, 1024}
    };
    for (const Case &c : cases)
        EXPECT_EQ(SlopeDiv(c.num, c.den), c.want) << c.num << " / " << c.den;
}

// A full turn is 2^32, so 0x40000000 is 90 degrees. Some octants are measured back from the next
// axis minus 1, which is why straight up is 0x3FFFFFFF. For (2.0, 1.0) the slope is 1024, and
// tantoangle[1024] = 316933408 = 0x12E40520.
TEST(PointToAngle2, Cases)
{
    struct Case
    {
        fixed_t x, y;
        angle_t want;
    } cases[] = {
        {0, 0, 0},
        {FIXED_ONE, 0, 0},
        {0, FIXED_ONE, 0x3FFFFFFF},
        {-FIXED_ONE, 0, 0x7FFFFFFF},
        {0, -FIXED_ONE, 0xC0000000},
        {-FIXED_ONE, FIXED_ONE, 0x60000000},
        {FIXED_ONE, FIXED_ONE, 0x1FFFFFFF},
        {2 * FIXED_ONE, FIXED_ONE, 0x12E40520},
        {1, 0, 0x20000000},  // shorter than 512: the 45 degree edge
        {-1, 0, 0x5FFFFFFF},
        {-FIXED_ONE, -FIXED_ONE, 0x9FFFFFFF},
        {FIXED_ONE, -FIXED_ONE, 0xE0000000},
    };
    for (const Case &c : cases)
        EXPECT_EQ(R_PointToAngle2(0, 0, c.x, c.y), c.want) << c.x << "," << c.y;
    // Differences wrap as 32-bit values.
    EXPECT_EQ(R_PointToAngle2(MAXINT, 0, MININT, 0), R_PointToAngle2(0, 0, 1, 0));
    EXPECT_EQ(R_PointToAngle2(5 * FIXED_ONE, 7 * FIXED_ONE, 6 * FIXED_ONE, 7 * FIXED_ONE), 0u);
}

TEST(Tables, TellingRowsAndChecksums)
{
    // A turn is 8192 entries, sampled half a step off the axes. That is why entry 0 is 25 rather
    // than 0, and why the sign flips between 4095 and 4096.
    const std::pair<int, fixed_t> sine[] = {
        {0, 25},        {1, 75},       {2, 125},     {3, 175},      {455, 22433},  {863, 40300},
        {1024, 46358},  {2047, 65535}, {2048, 65535}, {2049, 65535}, {4095, 25},    {4096, -25},
        {6143, -65535}, {6144, -65535}, {7947, -12217}, {8191, -25}, {8192, 25},    {9272, 48305},
        {10239, 65535},
    };
    for (auto [i, v] : sine)
        EXPECT_EQ(finesine[i], v) << "finesine[" << i << "]";
    EXPECT_EQ(finecosine[0], 65535);

    const std::pair<int, fixed_t> tangent[] = {
        {0, -170910304}, {1, -56965752}, {2, -34178904}, {8, -10052327},   {1024, -65485},
        {2047, -25},     {2048, 25},     {3071, 65485},  {4094, 56965752}, {4095, 170910304},
    };
    for (auto [i, v] : tangent)
        EXPECT_EQ(finetangent[i], v) << "finetangent[" << i << "]";
    for (int i = 0; i < 4096; i++)
        ASSERT_EQ(finetangent[4095 - i], -finetangent[i]) << i;

    const std::pair<int, angle_t> slope[] = {
        {0, 0},           {1, 333772},       {2, 667544},       {20, 6675230},     {512, 167458912},
        {1024, 316933408}, {1536, 439875008}, {2047, 536704000}, {2048, 536870912},
    };
    for (auto [i, v] : slope)
        EXPECT_EQ(tantoangle[i], v) << "tantoangle[" << i << "]";

    // The sine table is not exactly periodic: 12 entries of the fifth quarter
    // differ from the first.
    int differ = 0;
    // Indices 8192 to 10239 are the fifth quarter. Replacing it with an index wrapped to the first
    // quarter would bring the count to 0.
    for (int i = 0; i < 2048; i++)
        differ += finesine[8192 + i] != finesine[i];
    EXPECT_EQ(differ, 12);

    // Every entry is pinned.
    EXPECT_EQ(Tables_Checksum(0), 0x6e970016u);
    // A checksum only tells that something changed; the sampled rows above help to show where.
    EXPECT_EQ(Tables_Checksum(1), 0xd440d0e1u);
    EXPECT_EQ(Tables_Checksum(2), 0x1c93684au);
}

TEST(BoundingBox, ClearThenAdd)
{
    fixed_t box[4];
    M_ClearBox(box);
    EXPECT_EQ(box[BOXTOP], MININT);
    EXPECT_EQ(box[BOXRIGHT], MININT);
    EXPECT_EQ(box[BOXBOTTOM], MAXINT);
    EXPECT_EQ(box[BOXLEFT], MAXINT);
    // The first point has to move both edges of each axis. With an else between the left and right
    // tests, right would stay at MININT.
    M_AddToBox(box, 5, -7);
    EXPECT_EQ(box[BOXTOP], -7);
    EXPECT_EQ(box[BOXBOTTOM], -7);
    EXPECT_EQ(box[BOXLEFT], 5);
    EXPECT_EQ(box[BOXRIGHT], 5);
    M_AddToBox(box, -3, 10);
    EXPECT_EQ(box[BOXTOP], 10);
    EXPECT_EQ(box[BOXBOTTOM], -7);
    EXPECT_EQ(box[BOXLEFT], -3);
    EXPECT_EQ(box[BOXRIGHT], 5);
}

} // namespace
