// Demo playback from a WAD lump: the compatibility switches each version
// sets, network demos, suppressed saves, pausing, the end of a demo (end
// marker, truncated data, single and timing demos) and malformed headers.
#include "test_game_util.h"
#include "test_util.h"

#include "m_misc.h"

#include <gtest/gtest.h>

using namespace gametest;

namespace
{
struct PlayTest : ::testing::Test
{
    void SetUp() override
    {
        Z_Init();
        ResetGame(commercial);
    }

    // MAP01 (one room, starts for players 1 and 2) and the demo as DEMO1.
    static void Load(const DemoImage &demo, const std::string &options_lump = "")
    {
        wadkit::MapBuilder m = wadkit::fixture::room(512, 512);
        m.thing(2, 64, 64);
        wadkit::Wad wad = wadkit::fixture::make_wad(m);
        wad.add("DEMO1", demo.Bytes());
        if (!options_lump.empty())
            wad.add("OPTIONS", wadkit::Bytes(options_lump.begin(), options_lump.end()));
        LoadWad(wad, "demo_play");
    }

    // Plays DEMO1 until it ends (or max tics); returns the tics that read a
    // command from it.
    static int Play(int max = 1000)
    {
        G_DeferedPlayDemo("demo1");
        int tics = 0;
        G_Ticker(); // starts the demo and reads its first tic
        gametic++;
        while (demoplayback && tics < max)
        {
            tics++;
            G_Ticker();
            gametic++;
        }
        return tics;
    }
};
} // namespace

TEST_F(PlayTest, ClassicDemoSetsCompatibilityAndEndsAtTheMarker)
{
    DemoImage d;
    d.ClassicHeader(109, 3, 1, 1, {0}, 0, 1, 0, 1);
    for (int i = 0; i < 10; i++)
        d.Tic(25, 0, 0, 0);
    d.End();
    Load(d);

    G_DeferedPlayDemo("demo1");
    G_Ticker();
    EXPECT_TRUE(demoplayback);
    EXPECT_EQ(demo_version, 109);
    EXPECT_EQ(compatibility, 1);
    EXPECT_EQ(variable_friction, 0);
    EXPECT_EQ(weapon_recoil, 0);
    EXPECT_EQ(allow_pushers, 0);
    EXPECT_EQ(respawnparm, 1);
    EXPECT_EQ(nomonsters, 1);
    EXPECT_EQ(gameskill, sk_hard);
    EXPECT_EQ(gamestate, GS_LEVEL);
    EXPECT_FALSE(usergame);
    EXPECT_EQ(players[0].cmd.forwardmove, 25);

    int tics = 1;
    while (demoplayback && tics < 100)
    {
        gametic++;
        G_Ticker();
        if (demoplayback)
            tics++;
    }
    EXPECT_EQ(tics, 10);
    // The attract cycle goes on with the defaults back.
    EXPECT_TRUE(advancedemo);
    EXPECT_EQ(compatibility, 0);
    EXPECT_EQ(demo_version, 203);
    EXPECT_EQ(variable_friction, 1);
}

TEST_F(PlayTest, EarliestFormatPlaysWithItsSkill)
{
    DemoImage d;
    d.OldestHeader(2, 1, 1, {0});
    d.Tic(0, 0, 0, 0);
    d.End();
    Load(d);
    EXPECT_EQ(Play(), 1);
    EXPECT_EQ(gameskill, sk_medium);
    EXPECT_EQ(gamemap, 1);
}

TEST_F(PlayTest, TwoPlayerDemoIsANetworkDemo)
{
    DemoImage d;
    d.Header(203, 2, 1, 1, {0, 1});
    for (int i = 0; i < 40; i++)
    {
        d.Tic(10, 0, 0, 0);
        d.Tic(60, 0, 0, 0); // player 2 runs with a turbo speed
    }
    d.End();
    Load(d);
    G_DeferedPlayDemo("demo1");
    G_Ticker();
    EXPECT_TRUE(netgame);
    EXPECT_TRUE(netdemo);
    EXPECT_TRUE(playeringame[1]);
    EXPECT_EQ(players[0].cmd.forwardmove, 10);
    EXPECT_EQ(players[1].cmd.forwardmove, 60);
    // The turbo warning names player 2 at gametic 32 (32 / 32 mod 4 = 1).
    // Messages are off, so the HUD leaves the message in the player.
    show_messages = 0;
    players[0].message = nullptr;
    while (gametic < 32)
    {
        gametic++;
        G_Ticker();
        if (gametic < 32)
        {
            EXPECT_EQ(players[0].message, nullptr) << gametic;
        }
    }
    ASSERT_NE(players[0].message, nullptr);
    EXPECT_STREQ(players[0].message, "Indigo:  is turbo!");
}

TEST_F(PlayTest, SavesInADemoAreSuppressed)
{
    DemoImage d;
    d.Header(203, 2, 1, 1, {0});
    d.Tic(0, 0, 0, 0);
    d.Tic(0, 0, 0, BT_SPECIAL | BTS_SAVEGAME | (3 << BTS_SAVESHIFT));
    d.Tic(0, 0, 0, 0);
    d.End();
    Load(d);
    show_messages = 0; // the HUD leaves the message in the player
    G_DeferedPlayDemo("demo1");
    G_Ticker();
    gametic++;
    G_Ticker();
    ASSERT_NE(players[0].message, nullptr);
    EXPECT_STREQ(players[0].message, "Game Saved (Suppressed)");
    EXPECT_EQ(gameaction, ga_nothing);
}

TEST_F(PlayTest, PauseKeyFreezesTheDemo)
{
    DemoImage d;
    d.Header(203, 2, 1, 1, {0});
    for (int i = 0; i < 5; i++)
        d.Tic(i + 1, 0, 0, 0);
    d.End();
    Load(d);
    G_DeferedPlayDemo("demo1");
    G_Ticker();
    EXPECT_EQ(players[0].cmd.forwardmove, 1);
    players[0].playerstate = PST_LIVE; // as after the player was spawned
    event_t pause{ev_keydown, KEYD_PAUSE, 0, 0};
    EXPECT_TRUE(G_Responder(&pause));
    int base = basetic;
    for (int i = 0; i < 10; i++)
    {
        gametic++;
        G_Ticker();
    }
    EXPECT_EQ(players[0].cmd.forwardmove, 1); // no command read
    EXPECT_EQ(basetic, base + 10);
    EXPECT_TRUE(G_Responder(&pause));
    gametic++;
    G_Ticker();
    EXPECT_EQ(players[0].cmd.forwardmove, 2);
}

TEST_F(PlayTest, OwnOptionsOverrideTheWadOptions)
{
    DemoImage d;
    d.options = {0, 1, 0, 1, 0, 1, 0, 0, 0, 1};
    d.seed = 777;
    d.Header(203, 2, 1, 1, {0});
    d.Tic(0, 0, 0, 0);
    d.End();
    Load(d, "weapon_recoil 1\nmonsters_remember 1\n");
    G_DeferedPlayDemo("demo1");
    G_Ticker();
    EXPECT_EQ(weapon_recoil, 0);
    EXPECT_EQ(monsters_remember, 0);
    EXPECT_EQ(demo_insurance, 1);
    EXPECT_EQ(rngseed, 777u);

    // A new game (version 203) takes the WAD's options.
    default_weapon_recoil = 0;
    G_ReloadDefaults();
    EXPECT_EQ(weapon_recoil, 0);
    G_InitNew(sk_medium, 1, 1);
    EXPECT_EQ(weapon_recoil, 1);
}

TEST_F(PlayTest, TruncatedDemosEndWhereTheirDataEnds)
{
    struct Case
    {
        int extra_bytes; // bytes of a partial record after 3 whole ones
        bool marker;
    } cases[] = {{0, false}, {1, false}, {3, false}, {0, true}};
    for (const Case &c : cases)
    {
        SetUp();
        DemoImage d;
        d.Header(203, 2, 1, 1, {0});
        for (int i = 0; i < 3; i++)
            d.Tic(5, 0, 0, 0);
        for (int i = 0; i < c.extra_bytes; i++)
            d.w.u8(7);
        if (c.marker)
            d.End();
        Load(d);
        EXPECT_EQ(Play(), 3) << c.extra_bytes << " " << c.marker;
        EXPECT_FALSE(demoplayback);
        EXPECT_TRUE(advancedemo);
    }
}

TEST_F(PlayTest, MalformedHeaderIsAClearError)
{
    struct Case
    {
        DemoImage d;
        const char *msg;
    } cases[3];
    cases[0].d.Header(203, 2, 1, 1, {0}, 7);
    cases[0].msg = "Demo DEMO1 is not playable: the recording player is out of range";
    cases[1].d.ClassicHeader(109, 2, 1, 1, {1}, 0);
    cases[1].msg = "Demo DEMO1 is not playable: the recording player is not in the game";
    cases[2].d.w.u8(203);
    cases[2].d.w.u8(0x1D);
    cases[2].msg = "Demo DEMO1 is not playable: the header ends early";
    for (Case &c : cases)
    {
        Load(c.d);
        EXPECT_EXIT(
            {
                PrintFatalAtExit();
                Play();
            },
            ::testing::ExitedWithCode(255), c.msg);
    }
}

TEST_F(PlayTest, EmptyDemoLumpIsAClearError)
{
    Load(DemoImage{});
    EXPECT_EXIT(
        {
            PrintFatalAtExit();
            Play();
        },
        ::testing::ExitedWithCode(255), "Demo DEMO1 is not playable: the demo is empty");
}

TEST_F(PlayTest, SingleAndTimingDemosEndTheProgramWithStatusZero)
{
    DemoImage d;
    d.Header(203, 2, 1, 1, {0});
    for (int i = 0; i < 20; i++)
        d.Tic(0, 0, 0, 0);
    d.End();
    Load(d);
    singledemo = true;
    EXPECT_EXIT(Play(), ::testing::ExitedWithCode(0), "");

    timingdemo = true;
    EXPECT_EXIT(
        {
            StdoutToStderr();
            Play();
        },
        ::testing::ExitedWithCode(0), "Timed [0-9]+ gametics in [0-9]+ realtics = [0-9.]+ frames per second");
}
