// The sample game's title-loop demos (DEMO1 to DEMO3 in data/tavlin.wad,
// recorded by the build with the engine): each one plays back through the
// engine program to its end with the world checksums the recorder saw
// (data/demos.checksums); in them the player walks about and picks things
// up; the title loop plays them one after the other in step; and the
// program started without -warp runs its title loop, drawing, in step too.
#include "d_iwad.h"
#include "d_main.h"
#include "d_net.h"
#include "d_player.h"
#include "g_check.h"
#include "g_game.h"
#include "hu_stuff.h"
#include "i_system.h"
#include "m_argv.h"
#include "m_misc.h"
#include "m_random.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "p_tick.h"
#include "r_main.h"
#include "st_stuff.h"
#include "v_video.h"
#include "vornstat.h"
#include "w_wad.h"
#include "z_zone.h"

#include "test_wad_util.h"

#include "wadkit/wad.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
const std::string data_dir = std::string(TAVLIN_BINARY_DIR) + "/data";
const std::string game_path = data_dir + "/tavlin.wad";

struct ExpectedDemo
{
    std::string lump;
    int tics = 0;
    std::vector<std::string> lines; // checksum lines, the end line last
};

// data/demos.checksums: "demo DEMO1 <tics>" and then that demo's lines.
std::vector<ExpectedDemo> ReadExpected()
{
    std::vector<ExpectedDemo> out;
    std::ifstream f(data_dir + "/demos.checksums");
    std::string line;
    while (std::getline(f, line))
    {
        if (line.rfind("demo ", 0) == 0)
        {
            std::istringstream in(line.substr(5));
            ExpectedDemo d;
            in >> d.lump >> d.tics;
            out.push_back(d);
        }
        else if (!out.empty() && line.rfind("checksum ", 0) == 0)
            out.back().lines.push_back(line);
    }
    return out;
}

struct EngineRun
{
    int status = -1;
    std::string out;
    std::vector<std::string> checksums;
};

// Runs the engine program in dir (no display, no sound) and collects its
// output and the checksum lines in it.
EngineRun RunEngine(const std::string &dir, const std::string &args)
{
    std::string cmd = "cd " + dir + " && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " TAVLIN_BINARY_DIR "/tavlin -iwad " +
                      game_path + " -config " + dir + "/tavlin.cfg -unattended " + args + " 2>&1";
    EngineRun r;
    FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        r.out.append(buf.data(), n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::istringstream in(r.out);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("checksum ", 0) == 0)
            r.checksums.push_back(line);
    return r;
}

// The map a checksum line names ("checksum MAP01 35 ..." or "checksum end
// MAP01 ...").
std::string MapOf(const std::string &line)
{
    std::istringstream in(line);
    std::string word, map;
    in >> word >> map;
    if (map == "end")
        in >> map;
    return map;
}

std::vector<std::string> ChecksumLines(const std::string &out)
{
    std::vector<std::string> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("checksum ", 0) == 0)
            lines.push_back(line);
    return lines;
}

// The engine in this process on the sample game, started as the program
// starts it but without display and sound, with -checksum 35.
void StartEngine()
{
    static char arg0[] = "tavlin", arg1[] = "-iwad", arg3[] = "-checksum", arg4[] = "35";
    static std::string path;
    path = game_path;
    static char *args[] = {arg0, arg1, path.data(), arg3, arg4, nullptr};
    myargc = 5;
    myargv = args;
    Z_Init();
    IdentifyVersion();
    nomusicparm = nosfxparm = true;
    nodrawers = true;
    bodyquesize = default_bodyquesize;
    G_ReloadDefaults();
    V_Init();
    W_InitMultipleFiles(wadfiles, wadfilesource);
    D_ProcessDehInWad(lumpinfo[W_LumpNameHash("dehacked") % (unsigned)numlumps].index);
    R_Init();
    P_Init();
    I_GetTime = [] { return 0; };
    D_CheckNetGame();
    HU_Init();
    ST_Init();
}

// Runs one tic the way the program's main loop does (no input).
void RunTic()
{
    if (advancedemo)
        D_DoAdvanceDemo();
    G_Ticker();
    gametic++;
}
} // namespace

TEST(SampleDemos, ThreeDemosOfHalfAMinuteOnDifferentMaps)
{
    std::vector<ExpectedDemo> demos = ReadExpected();
    ASSERT_EQ(demos.size(), 3u) << "data/demos.checksums";
    wadkit::Wad wad = wadkit::Wad::load(game_path);
    for (int i = 0; i < 3; i++)
    {
        const ExpectedDemo &d = demos[i];
        SCOPED_TRACE(d.lump);
        EXPECT_EQ(d.lump, "DEMO" + std::to_string(i + 1));
        EXPECT_GE(d.tics, 1000);
        EXPECT_LE(d.tics, 2000);
        // A line every 35 tics and the end line.
        ASSERT_EQ(d.lines.size(), (size_t)(d.tics / 35 + 1));
        EXPECT_EQ(d.lines.back().rfind("checksum end ", 0), 0u);
        EXPECT_EQ(MapOf(d.lines.back()), "MAP0" + std::to_string(i + 1));

        // The lump: a single-player demo of the current format on that map,
        // with one tic record per tic and the end marker.
        const wadkit::Lump *l = wad.find(d.lump);
        ASSERT_NE(l, nullptr);
        const size_t header = 13 + 64 + 4 + 28;
        ASSERT_EQ(l->data.size(), header + 4 * (size_t)d.tics + 1);
        EXPECT_EQ(l->data[0], 203);
        EXPECT_EQ(l->data[10], i + 1); // the map
        EXPECT_EQ(l->data[12], 0);     // recorded by player 1
        EXPECT_EQ(l->data[header - 32], 1);
        EXPECT_EQ(l->data[header - 31] | l->data[header - 30] | l->data[header - 29], 0);
        EXPECT_EQ(l->data.back(), 0x80);
    }
}

TEST(SampleDemos, EachPlaysBackToItsEndInStep)
{
    std::vector<ExpectedDemo> demos = ReadExpected();
    ASSERT_EQ(demos.size(), 3u);
    wadtest::TempDir dir;
    for (const ExpectedDemo &d : demos)
    {
        SCOPED_TRACE(d.lump);
        EngineRun r = RunEngine(dir.str(), "-timedemo " + d.lump + " -nodraw -checksum 35");
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find("Timed " + std::to_string(d.tics) + " gametics in "), std::string::npos) << r.out;
        ASSERT_EQ(r.checksums.size(), d.lines.size()) << r.out;
        for (size_t i = 0; i < d.lines.size(); i++)
            ASSERT_EQ(r.checksums[i], d.lines[i]) << "line " << i;
    }
}

// Map objects of a type placed by the map (not dropped by the dead).
size_t ThingsOf(mobjtype_t type)
{
    size_t n = 0;
    for (thinker_t *th = thinkercap.next; th != &thinkercap; th = th->next)
        if (th->function == P_MobjThinker && ((mobj_t *)th)->type == type && !(((mobj_t *)th)->flags & MF_DROPPED))
            n++;
    return n;
}

// Played back, each demo shows a player who walks about the start of its
// map (and is not held up against a wall for long), picks things up and
// fights.
TEST(SampleDemos, ThePlayerWalksAboutAndPicksThingsUp)
{
    std::vector<ExpectedDemo> demos = ReadExpected();
    ASSERT_EQ(demos.size(), 3u);
    StartEngine();
    for (int i = 0; i < 3; i++)
    {
        SCOPED_TRACE(demos[i].lump);
        advancedemo = false; // the end of the last demo asked for the title loop's next page
        G_DeferedPlayDemo(demos[i].lump.c_str());
        RunTic();
        ASSERT_TRUE(demoplayback);
        ASSERT_NE(players[0].mo, nullptr);
        size_t clips = ThingsOf(MT_CLIP);
        fixed_t x = players[0].mo->x, y = players[0].mo->y;
        fixed_t x0 = x, x1 = x, y0 = y, y1 = y;
        int moving = 0, still = 0, longest_still = 0, tics = 0;
        testing::internal::CaptureStdout();
        while (demoplayback && tics < 3000)
        {
            RunTic();
            if (!demoplayback)
                break;
            tics++;
            const mobj_t *mo = players[0].mo;
            fixed_t step = P_AproxDistance(mo->x - x, mo->y - y);
            x = mo->x;
            y = mo->y;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
            if (step >= FIXED_ONE / 2)
            {
                moving++;
                still = 0;
            }
            else
                longest_still = std::max(longest_still, ++still);
        }
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(tics + 1, demos[i].tics);
        // Moving two thirds of the time, never standing for more than three
        // seconds, all over a room.
        EXPECT_GT(moving, tics * 2 / 3);
        EXPECT_LE(longest_still, 105);
        EXPECT_GE((x1 - x0) >> FIXED_SHIFT, 250);
        EXPECT_GE((y1 - y0) >> FIXED_SHIFT, 200);
        // DEMO1 takes the clips in the hall, DEMO2 and DEMO3 a shotgun.
        if (i == 0)
            EXPECT_LT(ThingsOf(MT_CLIP), clips);
        else
            EXPECT_TRUE(players[0].weaponowned[wp_shotgun]);
        // And it fights: it kills monsters and lives to the end.
        EXPECT_GE(players[0].killcount, 3);
        EXPECT_GT(players[0].health, 0);
    }
}

// The title loop (TITLEPIC, DEMO1, CREDIT, DEMO2, TITLEPIC, DEMO3, and
// round again) plays the demos one after the other, each in step with its
// recording.
TEST(SampleDemos, TitleLoopPlaysThemOneAfterTheOtherInStep)
{
    std::vector<ExpectedDemo> demos = ReadExpected();
    ASSERT_EQ(demos.size(), 3u);
    StartEngine();
    D_StartTitle();
    std::vector<int> sequence;
    testing::internal::CaptureStdout();
    for (int t = 0; t < 10000 && sequence.size() < 7; t++)
    {
        RunTic();
        if (sequence.empty() || sequence.back() != demosequence)
            sequence.push_back(demosequence);
    }
    std::vector<std::string> got = ChecksumLines(testing::internal::GetCapturedStdout());
    EXPECT_EQ(sequence, (std::vector<int>{0, 1, 2, 3, 4, 5, 0}));
    std::vector<std::string> want;
    for (const ExpectedDemo &d : demos)
        want.insert(want.end(), d.lines.begin(), d.lines.end());
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); i++)
        ASSERT_EQ(got[i], want[i]) << "line " << i;
}

// Started without -warp the program shows its title loop. With the clock
// at ten times the normal speed and the screen drawn (the screen wipe
// included), the title page gives way to DEMO1, in step with its recording,
// until -shotat writes a frame at tic 500 and ends the program (which then
// prints the end line of the demo it stopped).
TEST(SampleDemos, ProgramStartsOnTheTitleLoop)
{
    std::vector<ExpectedDemo> demos = ReadExpected();
    ASSERT_EQ(demos.size(), 3u);
    wadtest::TempDir dir;
    EngineRun r = RunEngine(dir.str(), "-speed 1000 -checksum 35 -shotat 500 shot.bmp");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("not found"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("R_CheckShotAt: wrote shot.bmp at tic "), std::string::npos) << r.out;
    std::vector<std::string> got = r.checksums;
    ASSERT_FALSE(got.empty()) << r.out;
    EXPECT_EQ(got.back().rfind("checksum end MAP01 ", 0), 0u) << r.out;
    got.pop_back();
    // The page lasts 386 tics: tic 500 is DEMO1's level tic 114.
    ASSERT_EQ(got.size(), 3u) << r.out;
    for (size_t i = 0; i < got.size(); i++)
        EXPECT_EQ(got[i], demos[0].lines[i]);
}

// The screen wipe draws random numbers (pr_misc) while the world stands
// still, so those stay out of the world checksum; the play's own draws count.
TEST(WorldChecksum, LeavesOutTheNumbersDrawnOutsideThePlay)
{
    P_InitThinkers();
    rngseed = 1234;
    M_ClearRandom();
    uint32_t before = G_WorldChecksum();
    P_Random(pr_misc);
    P_Random(pr_misc);
    EXPECT_EQ(G_WorldChecksum(), before);
    P_Random(pr_lights);
    EXPECT_NE(G_WorldChecksum(), before);
}
