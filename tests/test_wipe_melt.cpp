// The screen wipe: the melt's column rules, observed on the working screen,
// and the colour fade.

#include <gtest/gtest.h>

#include "f_wipe.h"
#include "v_video.h"
#include "vorndef.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

byte StartPixel(int x, int y)
{
    return (byte)((x * 3 + y) & 0x7f);
}
byte EndPixel(int x, int y)
{
    return (byte)(0x80 | ((x + y * 5) & 0x7f));
}

void FillScreen0(byte (*f)(int, int))
{
    for (int y = 0; y < SCREENHEIGHT; y++)
        for (int x = 0; x < SCREENWIDTH; x++)
            screens[0][y * SCREENWIDTH + x] = f(x, y);
}

void CaptureStartAndEnd()
{
    FillScreen0(StartPixel);
    wipe_StartScreen(0, 0, SCREENWIDTH, SCREENHEIGHT);
    FillScreen0(EndPixel);
    wipe_EndScreen(0, 0, SCREENWIDTH, SCREENHEIGHT);
}

// Rows of the end image shown after n tics of movement by a column that
// started at once.
int Canon(int n)
{
    int pos = 0;
    for (int i = 0; i < n; i++)
        pos = std::min(pos + (pos < 16 ? pos + 1 : 8), SCREENHEIGHT);
    return pos;
}

// Reads how far each two-pixel column has melted and checks that the working
// screen is the end image above that row and the start image slid down by it
// below.
std::vector<int> MeltRows()
{
    std::vector<int> rows(SCREENWIDTH / 2);
    for (int i = 0; i < SCREENWIDTH / 2; i++)
    {
        int r = 0;
        while (r < SCREENHEIGHT && (screens[0][r * SCREENWIDTH + 2 * i] & 0x80))
            r++;
        for (int x = 2 * i; x < 2 * i + 2; x++)
            for (int y = 0; y < SCREENHEIGHT; y++)
            {
                byte want = y < r ? EndPixel(x, y) : StartPixel(x, y - r);
                EXPECT_EQ(screens[0][y * SCREENWIDTH + x], want) << "x " << x << " y " << y << " melted " << r;
                if (screens[0][y * SCREENWIDTH + x] != want)
                    return {};
            }
        rows[i] = r;
    }
    return rows;
}

// Runs one whole melt with the given tics per call and checks every column
// against the rules.
void RunAndCheckMelt(int tics_per_call)
{
    CaptureStartAndEnd();
    for (int y = 0; y < SCREENHEIGHT; y++)
        for (int x = 0; x < SCREENWIDTH; x++)
            ASSERT_EQ(screens[0][y * SCREENWIDTH + x], StartPixel(x, y)) << "start image put back";

    std::vector<std::vector<int>> history; // melted rows per call
    int calls = 0;
    bool done = false;
    while (!done)
    {
        ASSERT_LT(calls, 100) << "the melt never ends";
        done = wipe_ScreenWipe(wipe_Melt, 0, 0, SCREENWIDTH, SCREENHEIGHT, tics_per_call);
        calls++;
        std::vector<int> rows = MeltRows();
        ASSERT_FALSE(rows.empty());
        if (!done)
            history.push_back(rows);
        else
        {
            // The reporting call moves nothing: everything had already arrived.
            for (int r : rows)
                ASSERT_EQ(r, SCREENHEIGHT);
        }
    }

    // Each column follows the canonical sequence, late by k in 0..15 tics.
    std::vector<int> late(SCREENWIDTH / 2, -1);
    for (int i = 0; i < SCREENWIDTH / 2; i++)
    {
        for (int k = 0; k <= 15 && late[i] < 0; k++)
        {
            bool fits = true;
            for (size_t c = 0; c < history.size() && fits; c++)
                fits = history[c][i] == Canon(std::max(0, tics_per_call * (int)(c + 1) - k));
            if (fits)
                late[i] = k;
        }
        ASSERT_GE(late[i], 0) << "column " << i << " follows no allowed schedule";
    }
    if (tics_per_call == 1)
    {
        for (int i = 1; i < SCREENWIDTH / 2; i++)
            EXPECT_LE(std::abs(late[i] - late[i - 1]), 1) << "neighbours " << i - 1 << ", " << i;
    }

    // Completion is reported by the first call during which nothing moved.
    int last_arrival = 0;
    for (int k : late)
        last_arrival = std::max(last_arrival, 27 + k);
    EXPECT_LE(last_arrival, 42);
    int expect_calls = (last_arrival + tics_per_call - 1) / tics_per_call + 1;
    EXPECT_EQ(calls, expect_calls);
}

TEST(WipeMelt, ColumnsFollowTheScheduleAndCompletionComesAfterTheLastMove)
{
    for (auto &p : screens)
        p = nullptr;
    V_Init();
    RunAndCheckMelt(1);
    // A new wipe after the last one ended starts from the beginning.
    RunAndCheckMelt(1);
    // Several tics per call step the same schedule.
    RunAndCheckMelt(3);
    RunAndCheckMelt(7);
}

TEST(WipeMelt, ReferenceScheduleMatchesTheStatedRows)
{
    // The reference schedule used above column schedule: 1, 3, 7, 15, 31, then 8 rows a tic,
    // reaching the bottom after 27 tics.
    EXPECT_EQ(Canon(1), 1);
    EXPECT_EQ(Canon(2), 3);
    EXPECT_EQ(Canon(3), 7);
    EXPECT_EQ(Canon(4), 15);
    EXPECT_EQ(Canon(5), 31);
    EXPECT_EQ(Canon(6), 39);
    EXPECT_EQ(Canon(26), 199);
    EXPECT_EQ(Canon(27), 200);
}

TEST(WipeFade, MovesEachIndexTowardsTheEndByTics)
{
    for (auto &p : screens)
        p = nullptr;
    V_Init();
    memset(screens[0], 10, SCREENWIDTH * SCREENHEIGHT);
    screens[0][1] = 200;
    wipe_StartScreen(0, 0, SCREENWIDTH, SCREENHEIGHT);
    memset(screens[0], 20, SCREENWIDTH * SCREENHEIGHT);
    screens[0][1] = 195;
    wipe_EndScreen(0, 0, SCREENWIDTH, SCREENHEIGHT);

    EXPECT_FALSE(wipe_ScreenWipe(wipe_ColorXForm, 0, 0, SCREENWIDTH, SCREENHEIGHT, 4));
    EXPECT_EQ(screens[0][0], 14);
    EXPECT_EQ(screens[0][1], 196);
    EXPECT_FALSE(wipe_ScreenWipe(wipe_ColorXForm, 0, 0, SCREENWIDTH, SCREENHEIGHT, 4));
    EXPECT_EQ(screens[0][0], 18);
    EXPECT_EQ(screens[0][1], 195); // clamped at the target
    EXPECT_FALSE(wipe_ScreenWipe(wipe_ColorXForm, 0, 0, SCREENWIDTH, SCREENHEIGHT, 4));
    EXPECT_EQ(screens[0][0], 20);
    EXPECT_TRUE(wipe_ScreenWipe(wipe_ColorXForm, 0, 0, SCREENWIDTH, SCREENHEIGHT, 4));
}

} // namespace
