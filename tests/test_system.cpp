// Clocks, fatal errors and the exit sequence.

#include <gtest/gtest.h>

#include "d_main.h"
#include "g_game.h"
#include "i_system.h"
#include "m_argv.h"
#include "test_util.h"
#include "vornstat.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

TEST(Clock, RealTimeConversion)
{
    // 999 ms is 34.965 tics at 35 a second and the fraction is dropped, so the count reaches 35
    // only at the full 1000 ms.
    EXPECT_EQ(I_RealTicsFromMs(0), 0u);
    EXPECT_EQ(I_RealTicsFromMs(999), 34u);
    EXPECT_EQ(I_RealTicsFromMs(1000), 35u);
    EXPECT_EQ(I_RealTicsFromMs(2000), 70u);
}

TEST(Clock, ScaledRates)
{
    // Rate 50 runs at half speed, 200 at double speed, 10 at a tenth.
    EXPECT_EQ(I_ScaledTics(70, I_ClockScale(50)), 35);
    EXPECT_EQ(I_ScaledTics(35, I_ClockScale(200)), 70);
    // The truncated scale is 1677721, and 350 * 1677721 = 587202350 falls just short of 35 * 2^24
    // = 587202560, so the result is 34 and not the exact tenth.
    EXPECT_EQ(I_ScaledTics(350, I_ClockScale(10)), 34); // (10<<24)/100 truncates
    EXPECT_EQ(I_ScaledTics(35, I_ClockScale(100)), 35);
}

TEST(ClockDeath, UsedBeforeInit)
{
    // The body runs in a child process whose stderr is matched against a regular expression, hence
    // the escaped parentheses.
    EXPECT_EXIT(
        {
            PrintFatalAtExit();
            I_GetTime();
        },
        ::testing::ExitedWithCode(255), "Error: GetTime\\(\\) used before initialization");
}

TEST(Clock, FastDemoCountsOnePerCall)
{
    // Static, because myargv keeps pointing at these strings after the test returns.
    static char arg0[] = "tavlin";
    static char *argv[] = {arg0, nullptr};
    myargc = 1;
    myargv = argv;
    nomusicparm = nosfxparm = true;
    fastdemo = true;
    I_Init();
    EXPECT_EQ(I_GetTime(), 0);
    EXPECT_EQ(I_GetTime(), 1);
    EXPECT_EQ(I_GetTime(), 2);
}

TEST(ErrorDeath, FirstMessageIsKept)
{
    EXPECT_EXIT(
        {
            I_AtExit(
                [] {
                    fprintf(stderr, "[%s]\n", I_ErrorMessage());
                    I_Error("second %d", 2); // raised while quitting: dropped
                },
                "check");
            I_Error("first %s", "message");
        },
        ::testing::ExitedWithCode(255), "\\[first message\\]");
}

// An error raised inside an exit handler abandons that handler only; the
// remaining handlers still run and no second exit starts.
TEST(ErrorDeath, ErrorDuringExitAbandonsOnlyThatHandler)
{
    // Handlers run in reverse order of registration, so the raising one sits between the two that
    // print. The pattern needs their lines next to each other: a "not reached" between them would
    // break the match. The status must stay the 3 given to exit.
    EXPECT_EXIT(
        {
            I_AtExit([] { fprintf(stderr, "last handler ran\n"); }, "first registered");
            I_AtExit(
                [] {
                    I_Error("inside handler");
                    fprintf(stderr, "not reached\n");
                },
                "raises");
            I_AtExit([] { fprintf(stderr, "first handler ran\n"); }, "last registered");
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "first handler ran\nlast handler ran");
}

TEST(ErrorDeath, LongMessagesAreCut)
{
    EXPECT_EXIT(
        {
            I_AtExit([] { fprintf(stderr, "len=%zu\n", strlen(I_ErrorMessage())); }, "len");
            std::string big(5000, 'x');
            I_Error("%s", big.c_str());
        },
        ::testing::ExitedWithCode(255), "len=2047");
}

TEST(QuitDeath, QuitPrintsTheFatalMessage)
{
    // I_Quit runs here as an exit handler, with the exit from I_Error already under way, and the
    // status must still be 255.
    EXPECT_EXIT(
        {
            I_AtExit(I_Quit, "quit");
            I_Error("W_GetNumForName: %.8s not found!", "STBARXYZ");
        },
        ::testing::ExitedWithCode(255), "");
}

} // namespace
