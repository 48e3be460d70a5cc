// Whole-program demo runs: the engine binary started on a toolkit-made IWAD
// plays a demo file with -timedemo / -playdemo and ends with the right exit
// status and output.
#include "test_game_util.h"
#include "test_wad_util.h"
#include "wadkit/picture.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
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
    if (fend >= 0 && floor)
        w.lumps.insert(w.lumps.begin() + fend, wadkit::Lump{"GRNROCK", floor->data});
    // The pistol the player starts with, drawn over the view.
    wadkit::Image gun(32, 24, 100);
    w.marker("S_START");
    w.add("PISGA0", wadkit::encode_picture(gun, -144, -144));
    w.marker("S_END");
    for (int m = 2; m <= 30; m++)
    {
        char n[9];
        snprintf(n, sizeof n, "MAP%02d", m);
        w.marker(n);
    }
    w.save(path);
}

struct EngineRun
{
    int status = -1;
    std::string out;
};

EngineRun RunEngine(const std::string &args)
{
    std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " TAVLIN_BINARY_DIR "/tavlin " + args + " 2>&1";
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
        base = "-iwad " + iwad + " -config " + (dir / "tavlin.cfg") + " -unattended ";
    }
    std::string Demo(const DemoImage &d, const char *name)
    {
        std::string path = dir / name;
        wadtest::WriteBytes(path + ".lmp", std::vector<byte>(d.w.data(), d.w.data() + d.w.size()));
        return path;
    }
};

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
    EXPECT_NE(r.out.find("Timed 100 gametics in "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("frames per second"), std::string::npos) << r.out;
}

TEST_F(DemoRunTest, PlaydemoWithChecksumsAndATruncatedDemo)
{
    std::string demo = Demo(Walk(70, false), "cut");
    EngineRun r = RunEngine(base + "-playdemo " + demo + " -checksum 35");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Demo CUT ends without its end marker"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("checksum end MAP01 "), std::string::npos) << r.out;
}

TEST_F(DemoRunTest, MalformedDemoIsRefusedWithItsReason)
{
    DemoImage d;
    d.Header(203, 2, 1, 1, {0}, 9);
    d.End();
    std::string demo = Demo(d, "bad");
    EngineRun r = RunEngine(base + "-timedemo " + demo);
    EXPECT_EQ(r.status, 255) << r.out;
    EXPECT_NE(r.out.find("Demo BAD is not playable: the recording player is out of range"), std::string::npos)
        << r.out;
}
