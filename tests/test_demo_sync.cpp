// A scripted game recorded on a toolkit map plays back in step: the world
// checksum after every tic of the playback equals the recording's, and a
// demo with one command changed departs from it at that tic.
#include "test_game_util.h"
#include "test_wad_util.h"

#include "d_net.h"
#include "g_check.h"
#include "p_mobj.h"
#include "p_tick.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace gametest;

namespace
{
// An L-shaped pair of rooms with a step, barrels and a few things to bump
// into, player 1 in the first room.
wadkit::MapBuilder SyncMap()
{
    wadkit::MapBuilder m = wadkit::fixture::step(24);
    m.thing(2035, 200, 200);
    m.thing(2035, 380, 60);
    m.thing(2014, 300, 128);
    m.thing(2012, 450, 200);
    return m;
}

// Scripted input for tic t: walk, turn, strafe, run, fire and use.
void Script(int t)
{
    auto key = [](int code, bool down) {
        event_t ev{down ? ev_keydown : ev_keyup, code, 0, 0};
        G_Responder(&ev);
    };
    if (t == 0)
        key(KEYD_UPARROW, true);
    if (t == 20)
        key(KEYD_RIGHTARROW, true);
    if (t == 32)
        key(KEYD_RIGHTARROW, false);
    if (t == 40)
        key(KEYD_RSHIFT, true);
    if (t == 60)
        key('.', true);
    if (t == 75)
        key('.', false);
    if (t == 80)
    {
        key(KEYD_RCTRL, true);
        key(KEYD_LEFTARROW, true);
    }
    if (t == 95)
    {
        key(KEYD_RCTRL, false);
        key(KEYD_LEFTARROW, false);
        key(' ', true);
    }
    if (t == 100)
    {
        event_t ev{ev_mouse, 0, 30, -10};
        G_Responder(&ev);
    }
    if (t == 110)
        key(KEYD_UPARROW, false);
}

constexpr int TICS = 140;

struct SyncTest : ::testing::Test
{
    wadtest::TempDir dir;
    std::string wad, demo;
    void SetUp() override
    {
        Z_Init();
        ResetGame(commercial);
        wad = wadkit::fixture::write_temp(wadkit::fixture::make_wad(SyncMap()), "sync");
        demo = dir / "sync.lmp";
    }

    void LoadFiles(bool with_demo)
    {
        static const char *names[3];
        static int sources[3] = {source_pwad, source_lmp, 0};
        names[0] = wad.c_str();
        names[1] = with_demo ? demo.c_str() : nullptr;
        names[2] = nullptr;
        W_InitMultipleFiles(names, sources);
    }

    // Records the script; returns the checksum after each tic and writes the
    // demo file.
    std::vector<uint32_t> Record(std::vector<fixed_t> *xs)
    {
        LoadFiles(false);
        G_RecordDemo(demo.c_str());
        G_InitNew(sk_medium, 1, 1);
        G_BeginRecording();
        std::vector<uint32_t> sums;
        for (int t = 0; t < TICS; t++)
        {
            Script(t);
            G_BuildTiccmd(&netcmds[consoleplayer][gametic % BACKUPTICS]);
            G_Ticker();
            gametic++;
            sums.push_back(G_WorldChecksum());
            if (xs)
                xs->push_back(players[0].mo ? players[0].mo->x : 0);
        }
        size_t len;
        const byte *buf = G_DemoBuffer(&len);
        std::vector<byte> bytes(buf, buf + len);
        bytes.push_back(0x80);
        std::ofstream(demo, std::ios::binary).write((const char *)bytes.data(), (std::streamsize)bytes.size());
        demorecording = false;
        return sums;
    }

    std::vector<uint32_t> Play()
    {
        ResetGame(commercial);
        G_ClearInput();
        LoadFiles(true);
        char base[9] = {};
        ExtractFileBase(demo.c_str(), base);
        G_DeferedPlayDemo(base);
        std::vector<uint32_t> sums;
        for (int t = 0; t < TICS + 5 && (t == 0 || demoplayback); t++)
        {
            G_Ticker();
            gametic++;
            if (demoplayback)
                sums.push_back(G_WorldChecksum());
        }
        return sums;
    }
};
} // namespace

TEST_F(SyncTest, PlaybackMatchesTheRecordingEveryTic)
{
    std::vector<fixed_t> xs;
    std::vector<uint32_t> rec = Record(&xs);
    // The script really moved the player.
    ASSERT_NE(xs.front(), xs.back());

    std::vector<uint32_t> play = Play();
    ASSERT_EQ(play.size(), rec.size());
    for (size_t t = 0; t < rec.size(); t++)
        ASSERT_EQ(play[t], rec[t]) << "tic " << t;
}

TEST_F(SyncTest, OneChangedCommandDepartsAtItsTic)
{
    std::vector<uint32_t> rec = Record(nullptr);
    // Change the side move of the command of tic 50.
    std::fstream f(demo, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(109 + 4 * 50 + 1);
    f.put((char)40);
    f.close();

    std::vector<uint32_t> play = Play();
    ASSERT_EQ(play.size(), rec.size());
    for (size_t t = 0; t < 50; t++)
        ASSERT_EQ(play[t], rec[t]) << "tic " << t;
    EXPECT_NE(play[50], rec[50]);
}
