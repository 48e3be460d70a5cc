// Whole-program demo runs: the engine binary started on a toolkit-made IWAD
// plays a demo file with -timedemo / -playdemo and ends with the right exit
// status and output.
#include "test_game_util.h"
#include "test_wad_util.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <regex>
#include <cstdio>
#include <string>

using namespace gametest;

namespace
{
// A commercial IWAD: MAP01 is a room; MAP02..MAP30 are bare markers so the
// data set is identified as the commercial edition.
void WriteIwad(const std::string &path)
{
    wadkit::Wad w = wadkit::fixture::make_wad(wadkit::fixture::room(512, 512));
    w.kind = wadkit::WadKind::iwad;
    // The flat the renderer tiles around a reduced view.
    int fend = w.index_of("F_END");
    const wadkit::Lump *floor = w.find("FLOOR");
    // Inserting at the F_END position puts the flat just before that marker, inside the flat
    // range. The new lump is built from floor before the insertion can move the list, and floor is
    // not used afterwards.
    if (fend >= 0 && floor)
        w.lumps.insert(w.lumps.begin() + fend, wadkit::Lump{"GRNROCK", floor->data});
    for (int m = 2; m <= 30; m++)
    {
        char n[9];
        snprintf(n, sizeof n, "MAP%02d", m);
        w.marker(n);
    }
    w.save(path);
}

// A status of -1 means that the program could not be started or did not exit normally, so it
// cannot be mistaken for success.
struct EngineRun
{
    int status = -1;
    std::string out;
};

EngineRun RunEngine(const std::string &args)
{
    // The dummy drivers let the engine run without a screen or sound device. Error output is
    // merged into standard output so the tests search one string. The shell splits the arguments,
    // so paths must not contain spaces.
    std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " TAVLIN_BINARY_DIR "/tavlin " + args + " 2>&1";
    EngineRun r;
    FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return r;
    std::array<char, 4096> buf;
    size_t n;
    // The output is read to its end before pclose, which closes the pipe and would cut off a
    // program that is still writing.
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        r.out.append(buf.data(), n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

struct DemoRunTest : ::testing::Test
{
    wadtest::TempDir dir;
    std::string iwad, base;
    void SetUp() override
    {
        iwad = dir / "run.wad";
        WriteIwad(iwad);
        // The configuration file lies in the test's own directory, which keeps a user's settings
        // out of the run. The closing space matters, since tests append their options directly.
        base = "-iwad " + iwad + " -config " + (dir / "tavlin.cfg") + " -unattended ";
    }
    // Returns the path without ".lmp", leaving the engine to add it; the first test looks for the
    // completed name in the output.
    std::string Demo(const DemoImage &d, const char *name)
    {
        std::string path = dir / name;
        wadtest::WriteBytes(path + ".lmp", std::vector<byte>(d.w.data(), d.w.data() + d.w.size()));
        return path;
    }
};

// Without the marker the data simply stops after the last whole record.
DemoImage Walk(int tics, bool marker = true)
{
    DemoImage d;
    d.Header(203, 2, 1, 1, {0});
    for (int t = 0; t < tics; t++)
        d.Tic(25, 0, t % 3, 0);
    if (marker)
        d.End();
    return d;
}
} // namespace

TEST_F(DemoRunTest, TimedDemoPrintsItsTimingLineAndExitsZero)
{
    std::string demo = Demo(Walk(100), "walk");
    EngineRun r = RunEngine(base + "-timedemo " + demo);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Playing demo " + demo + ".lmp"), std::string::npos) << r.out;
    // The gametics must equal the 100 records, while the realtics depend on the machine and are
    // left unchecked.
    EXPECT_NE(r.out.find("Timed 100 gametics in "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("frames per second"), std::string::npos) << r.out;
}

TEST_F(DemoRunTest, PlaydemoWithChecksumsAndATruncatedDemo)
{
    std::string demo = Demo(Walk(70, false), "cut");
    EngineRun r = RunEngine(base + "-playdemo " + demo + " -checksum 35");
    // A missing end marker is reported but is not a failure, so the status is still zero.
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Demo CUT ends without its end marker"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("checksum end MAP01 "), std::string::npos) << r.out;
}

TEST_F(DemoRunTest, StatcopyRecordsTheOutcomeOfADemoThatEndsInALevel)
{
    // Walk east firing the pistol, then stop.
    DemoImage d;
    d.Header(203, 2, 1, 1, {0});
    // Walking covers tics 0 to 39 and firing tics 20 to 79, so the two overlap for 20 tics.
    for (int t = 0; t < 80; t++)
        d.Tic(t < 40 ? 25 : 0, 0, 0, t >= 20 ? BT_ATTACK : 0);
    d.End();
    std::string demo = Demo(d, "fire");
    std::string stats = dir / "stats.txt";
    EngineRun r = RunEngine(base + "-playdemo " + demo + " -statcopy " + stats);
    EXPECT_EQ(r.status, 0) << r.out;
    std::vector<byte> bytes = wadtest::ReadBytes(stats);
    std::string text(bytes.begin(), bytes.end());
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        text, m,
        std::regex("^demo-end level MAP01 time (\\d+)\nplayer 1 health 100 armor 0 armortype 0 ammo (\\d+) 0 0 0 "
                   "weapons 1 2 kills 0 items 0 secrets 0 x (-?[0-9.]+) y (-?[0-9.]+) z 0.0000\nend\n$")))
        << text;
    // One tic of level time for each of the 80 records.
    EXPECT_EQ(std::stoi(m[1]), 80);
    EXPECT_LT(std::stoi(m[2]), 50) << "the pistol fired";
    // 256 is the middle of the 512-unit room, so a larger x means the player moved east.
    EXPECT_GT(std::stod(m[3]), 256.0) << "walked east";
    EXPECT_NEAR(std::stod(m[4]), 256.0, 1.0); // recoil pushes straight back
}

TEST_F(DemoRunTest, MalformedDemoIsRefusedWithItsReason)
{
    DemoImage d;
    d.Header(203, 2, 1, 1, {0}, 9);
    d.End();
    std::string demo = Demo(d, "bad");
    EngineRun r = RunEngine(base + "-timedemo " + demo);
    // A refused demo ends with the fatal error status, not the zero of a finished one.
    EXPECT_EQ(r.status, 255) << r.out;
    EXPECT_NE(r.out.find("Demo BAD is not playable: the recording player is out of range"), std::string::npos)
        << r.out;
}
