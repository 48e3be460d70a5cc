// The game state machine: next-map rules of every edition, par times, new
// game limits, fast monsters, level completion and its statistics record,
// special buttons, network consistency and player reset.
#include "test_game_util.h"
#include "test_inter_screen_util.h"
#include "test_util.h"

#include "d_items.h"
#include "d_net.h"
#include "info.h"
#include "m_misc.h"
#include "p_inter.h"
#include "p_mobj.h"
#include "p_maputl.h"
#include "p_setup.h"
#include "p_tick.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace gametest;

TEST(NextMap, EveryEditionAndExit)
{
    // map counts from 1 while next counts from 0, so E1M9 expecting 3 means a return to E1M4, and
    // the plain exit of MAP01 expecting 1 means MAP02.
    struct Case
    {
        GameMode_t mode;
        int episode, map;
        bool secret;
        // The value already in place before the call, which comes back untouched when no rule
        // picks a map: the secret exit of MAP07 gets 6 and must return 6.
        int prevnext;
        int next; // 0-based
    } cases[] = {
        // Episodic editions: the following map, the secret map 9, and the
        // return from map 9 of each episode.
        {shareware, 1, 1, false, 0, 1},
        {registered, 2, 5, false, 0, 5},
        {retail, 4, 7, false, 0, 7},
        {registered, 1, 3, true, 0, 8},
        {retail, 3, 6, true, 0, 8},
        {registered, 1, 9, false, 8, 3},
        {registered, 2, 9, false, 8, 5},
        {registered, 3, 9, false, 8, 6},
        {retail, 4, 9, false, 8, 2},
        // Commercial: MAP15 secret to MAP31, MAP31 secret to MAP32, back to
        // MAP16 from both; other secret exits keep the previous value.
        {commercial, 1, 1, false, 0, 1},
        {commercial, 1, 15, true, 15, 30},
        {commercial, 1, 31, true, 30, 31},
        {commercial, 1, 31, false, 30, 15},
        {commercial, 1, 32, false, 31, 15},
        {commercial, 1, 15, false, 14, 15},
        {commercial, 1, 7, true, 6, 6},
        {commercial, 1, 30, false, 29, 30},
        // Add-on maps beyond MAP32 simply go on.
        {commercial, 1, 33, false, 32, 33},
        {commercial, 1, 40, true, 39, 39},
    };
    for (const Case &c : cases)
        EXPECT_EQ(G_NextMap(c.mode, c.episode, c.map, c.secret, c.prevnext), c.next)
            << "mode " << c.mode << " E" << c.episode << "M" << c.map << " secret " << c.secret;
}

TEST(NextMap, CommercialFinales)
{
    // Running on to 40 also shows that maps after MAP32 bring no finale by either exit.
    for (int map = 1; map <= 40; map++)
        for (bool secret : {false, true})
        {
            // Maps 6, 11, 20 and 30 lead to a finale by both exits, maps 15 and 31 by the secret
            // one alone, so MAP15 must give true for the secret exit and false for the plain one.
            bool expect = map == 6 || map == 11 || map == 20 || map == 30 || (secret && (map == 15 || map == 31));
            EXPECT_EQ(G_FinaleAfter(map, secret), expect) << map << " " << secret;
        }
}

TEST(ParTime, TablesAndBounds)
{
    // Numbers outside the tables must give 0 instead of a stray entry, which is why map 0, map 33,
    // map 10 of an episode and episode 5 are here. Episode 4 borrows the commercial table one
    // entry further on: map 1 expects 90, while MAP01 expects 30.
    struct Case
    {
        GameMode_t mode;
        int episode, map, seconds;
    } cases[] = {
        {registered, 1, 1, 30},  {registered, 1, 9, 165}, {registered, 2, 6, 360}, {registered, 3, 2, 45},
        {retail, 3, 9, 135},     {commercial, 1, 1, 30},  {commercial, 1, 17, 420}, {commercial, 1, 32, 30},
        {commercial, 1, 33, 0},  {commercial, 1, 99, 0},  {commercial, 1, 0, 0},
        {retail, 4, 1, 90},      // the classic overrun: cpars[1]
        {retail, 4, 9, 90},      // cpars[9]
        {retail, 5, 1, 0},       {registered, 1, 10, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(G_ParTime(c.mode, c.episode, c.map), c.seconds) << "E" << c.episode << "M" << c.map;
}

TEST(MapName, AnyNumber)
{
    // The format follows the global gamemode, so that is set before the calls. In commercial mode
    // the episode leaves no trace in the name, and the map number is padded to two digits but may
    // grow to three.
    char name[16];
    gamemode = commercial;
    G_MapName(name, sizeof name, 1, 7);
    EXPECT_STREQ(name, "MAP07");
    G_MapName(name, sizeof name, 1, 123);
    EXPECT_STREQ(name, "MAP123");
    gamemode = retail;
    G_MapName(name, sizeof name, 4, 9);
    EXPECT_STREQ(name, "E4M9");
}

TEST(FastParms, HalveAndRestore)
{
    ResetGame();
    // The version decides how a one-tic state is treated, so it must be set before the parameters
    // are switched; 203 selects the current rule here and 109 the classic one below.
    demo_version = 203;
    std::vector<int> before;
    for (int i = S_SARG_RUN1; i <= S_SARG_PAIN2; i++)
        before.push_back(states[i].tics);
    // The table was copied before this change, so the first saved count has to be set to 1 as well
    // or the comparisons below would use the old number.
    states[S_SARG_RUN1].tics = 1; // a one-tic state stays one tic in current games
    before[0] = 1;

    G_SetFastParms(true);
    // Halving is a right shift, so an odd count loses its half tic: 5 would become 2.
    for (int i = S_SARG_RUN1; i <= S_SARG_PAIN2; i++)
        EXPECT_EQ(states[i].tics, before[i - S_SARG_RUN1] == 1 ? 1 : before[i - S_SARG_RUN1] >> 1) << i;
    EXPECT_EQ(mobjinfo[MT_BRUISERSHOT].speed, 20 * FIXED_ONE);
    EXPECT_EQ(mobjinfo[MT_HEADSHOT].speed, 20 * FIXED_ONE);
    EXPECT_EQ(mobjinfo[MT_TROOPSHOT].speed, 20 * FIXED_ONE);
    // Without a guard for the mode already in force this would halve twice, turning 8 into 4 and
    // then into 2.
    G_SetFastParms(true); // no change when already on
    EXPECT_EQ(states[S_SARG_RUN2].tics, before[1] >> 1);

    G_SetFastParms(false);
    // Every state is doubled back, the one-tic state included.
    EXPECT_EQ(states[S_SARG_RUN1].tics, 2);
    // Switching back doubles the halved count and does not recall the original, so odd counts
    // return one lower: 5 goes to 2 and comes back as 4.
    for (int i = S_SARG_RUN1 + 1; i <= S_SARG_PAIN2; i++)
        EXPECT_EQ(states[i].tics, (before[i - S_SARG_RUN1] >> 1) << 1) << i;
    // The missile speeds, unlike the tic counts, return exactly to their normal values, 15 for one
    // type and 10 for the other two.
    EXPECT_EQ(mobjinfo[MT_BRUISERSHOT].speed, 15 * FIXED_ONE);
    EXPECT_EQ(mobjinfo[MT_HEADSHOT].speed, 10 * FIXED_ONE);
    EXPECT_EQ(mobjinfo[MT_TROOPSHOT].speed, 10 * FIXED_ONE);

    // Classic demos halve the one-tic state too.
    demo_version = 109;
    // The round trip above left 2 in this state, so it is set to 1 again; the classic rule then
    // shifts it to 0, where the current rule would hold it at 1.
    states[S_SARG_RUN1].tics = 1;
    G_SetFastParms(true);
    EXPECT_EQ(states[S_SARG_RUN1].tics, 0);
}

namespace
{
// Gives each test a fresh zone and a reset commercial game. Tests for the episodic editions change
// gamemode themselves, and must do so before loading a level because the map's name depends on it.
struct LevelTest : ::testing::Test
{
    void SetUp() override
    {
        Z_Init();
        ResetGame(commercial);
    }
    // A WAD with one room under each of the given map names.
    static void LoadMaps(std::initializer_list<const char *> names)
    {
        wadkit::Wad wad = wadkit::fixture::base_resources();
        for (const char *n : names)
        {
            // Each map is built as a WAD of its own, and only its map lumps are moved into the
            // shared one, so the base resources are not repeated for every name.
            wadkit::MapBuilder m = wadkit::fixture::room();
            m.desc().name = n;
            m.thing(2, 64, 64); // player 2's start
            wadkit::Wad one = wadkit::fixture::make_wad(m);
            int at = one.index_of(n);
            // A map is its marker followed by ten data lumps, hence 11 entries. They are copied in
            // their original order because the engine finds map data by its distance from the
            // marker; the size check stops the copy at the end of the small WAD.
            for (size_t i = (size_t)at; i < one.lumps.size() && i < (size_t)at + 11; i++)
                wad.add(one.lumps[i].name, one.lumps[i].data);
        }
        // Completing a level leads into the intermission, so its pictures have to be in the same
        // WAD as the maps.
        screentest::AddIntermissionPictures(wad);
        LoadWad(wad, "levels");
    }
};
} // namespace

TEST_F(LevelTest, NewGameLimits)
{
    // The first three numbers are what is asked for, the last three what must result. Skill counts
    // from 0, so 7 drops to 4, nightmare. Episodes are held to the edition's range, as registered
    // 4 becomes 3, and zeros rise to 1. Map 12 drops to 9 in retail, while commercial keeps 40.
    struct Case
    {
        GameMode_t mode;
        int skill, episode, map;
        int eskill, eepisode, emap;
    } cases[] = {
        {retail, 4, 5, 12, 4, 4, 9},
        {retail, 7, 0, 0, 4, 1, 1},
        {registered, 2, 4, 3, 2, 3, 3},
        {shareware, 1, 3, 5, 1, 1, 5},
        {commercial, 2, 3, 32, 2, 3, 32}, // no upper map bound
        {commercial, 2, 5, 40, 2, 3, 40},
    };
    // These are the maps left after the limits are applied, one for each case, since starting a
    // new game also loads its level.
    LoadMaps({"E4M9", "E1M1", "E3M3", "E1M5", "MAP32", "MAP40"});
    for (const Case &c : cases)
    {
        gamemode = c.mode;
        // A nightmare case leaves the monsters fast, so the switches and speeds are put back
        // before every case. With respawnparm at 0, respawning can only come from the skill.
        fastparm = 0;
        respawnparm = 0;
        G_SetFastParms(false);
        G_InitNew((skill_t)c.skill, c.episode, c.map);
        EXPECT_EQ(gameskill, c.eskill);
        EXPECT_EQ(gameepisode, c.eepisode);
        EXPECT_EQ(gamemap, c.emap);
        EXPECT_EQ(gamestate, GS_LEVEL);
        EXPECT_TRUE(usergame);
        EXPECT_TRUE(viewactive);
        EXPECT_EQ(respawnmonsters, c.eskill == sk_nightmare);
        // Nightmare makes the monsters fast.
        EXPECT_EQ(mobjinfo[MT_TROOPSHOT].speed, (c.eskill == sk_nightmare ? 20 : 10) * FIXED_ONE);
    }
}

TEST_F(LevelTest, LoadingALevelResetsInputAndPause)
{
    LoadMaps({"MAP01"});
    // Everything the load has to clear is first given a value it would not have by itself, so the
    // checks below cannot pass by chance.
    gamekeydown[(int)'w'] = true;
    mousex = 5;
    sendpause = true;
    // A dead player is the harder case: the load must mark him for rebirth before the level spawns
    // its players, or he would enter with no health.
    players[0].playerstate = PST_DEAD;
    players[0].health = 0;
    players[0].frags[1] = 3;
    paused = 1;
    gamemap = 1;
    gamestate = GS_INTERMISSION;
    G_DoLoadLevel();
    EXPECT_FALSE(gamekeydown[(int)'w']);
    EXPECT_EQ(mousex, 0);
    EXPECT_FALSE(sendpause);
    EXPECT_EQ(paused, 0);
    EXPECT_EQ(players[0].playerstate, PST_LIVE); // reborn and spawned
    ASSERT_NE(players[0].mo, nullptr);
    EXPECT_EQ(players[0].health, 100);
    EXPECT_EQ(players[0].frags[1], 0);
    EXPECT_EQ(gamestate, GS_LEVEL);
    EXPECT_EQ(levelstarttic, gametic);
}

TEST_F(LevelTest, CompletingLevelsFillsTheIntermissionRecord)
{
    LoadMaps({"MAP15"});
    gamemap = 15;
    G_DoLoadLevel();
    hastroxlevels = true;
    // The totals are set after the load, because setting up a level counts its own monsters, items
    // and secrets.
    totalkills = 12;
    totalitems = 7;
    totalsecret = 3;
    leveltime = 1234;
    players[0].killcount = 10;
    players[0].itemcount = 5;
    players[0].secretcount = 1;
    players[0].powers[pw_invisibility] = 100;
    players[0].cards[it_redcard] = true;
    players[0].damagecount = 4;

    // The exit only requests completion through gameaction; the next G_Ticker carries it out and
    // fills wminfo.
    G_SecretExitLevel();
    EXPECT_EQ(gameaction, ga_completed);
    G_Ticker();
    EXPECT_EQ(gamestate, GS_INTERMISSION);
    EXPECT_FALSE(viewactive);
    // Map numbers in the record count from 0: 30 stands for MAP31 and 14 for the finished MAP15.
    // The episode does too, so episode 1 is 0.
    EXPECT_EQ(wminfo.next, 30);
    EXPECT_EQ(wminfo.last, 14);
    EXPECT_EQ(wminfo.epsd, 0);
    EXPECT_EQ(wminfo.maxkills, 12);
    EXPECT_EQ(wminfo.maxitems, 7);
    EXPECT_EQ(wminfo.maxsecret, 3);
    // The par is stored in tics at 35 a second, so 210 seconds become 7350.
    EXPECT_EQ(wminfo.partime, 35 * 210);
    EXPECT_TRUE(wminfo.plyr[0].in);
    EXPECT_FALSE(wminfo.plyr[1].in);
    EXPECT_EQ(wminfo.plyr[0].skills, 10);
    EXPECT_EQ(wminfo.plyr[0].sitems, 5);
    EXPECT_EQ(wminfo.plyr[0].ssecret, 1);
    // The time is still 1234 because the completion is handled before the level could run another
    // tic.
    EXPECT_EQ(wminfo.plyr[0].stime, 1234);
    // The level's powers, keys and flashes end with it.
    EXPECT_EQ(players[0].powers[pw_invisibility], 0);
    EXPECT_FALSE(players[0].cards[it_redcard]);
    EXPECT_EQ(players[0].damagecount, 0);

    // The intermission ends: the secret exit is noted, the finale follows
    // MAP15's secret exit (the finale itself decides what comes next).
    G_WorldDone();
    EXPECT_TRUE(players[0].didsecret);

    // Without the secret levels a secret exit is an ordinary one.
    hastroxlevels = false;
    G_SecretExitLevel();
    EXPECT_FALSE(secretexit);
}

TEST_F(LevelTest, EpisodeEndsAndSecretMapReturns)
{
    LoadMaps({"E1M8", "E1M9", "E1M4"});
    gamemode = registered;
    gameepisode = 1;

    // The final map of the episode asks for the victory sequence instead of an intermission.
    // G_DoCompleted is called directly so the requested action can be seen before a G_Ticker would
    // consume it.
    gamemap = 8;
    G_DoLoadLevel();
    G_ExitLevel();
    G_DoCompleted();
    EXPECT_EQ(gameaction, ga_victory);
    EXPECT_EQ(gamestate, GS_LEVEL); // no intermission

    gamemap = 9;
    G_DoLoadLevel();
    // The flags are cleared after the load so that the values found below can only come from
    // completing map 9, which marks all player slots, including those not in the game.
    for (int i = 0; i < MAXPLAYERS; i++)
        players[i].didsecret = false;
    G_ExitLevel();
    G_DoCompleted();
    for (int i = 0; i < MAXPLAYERS; i++)
        EXPECT_TRUE(players[i].didsecret) << i;
    EXPECT_EQ(wminfo.next, 3);
    G_WorldDone();
    EXPECT_EQ(gameaction, ga_worlddone);
    // The next level is entered only when this tic handles ga_worlddone: the 0-based 3 in the
    // record becomes map 4.
    G_Ticker();
    EXPECT_EQ(gamemap, 4);
    EXPECT_EQ(gamestate, GS_LEVEL);
    EXPECT_TRUE(viewactive);
}

TEST_F(LevelTest, StatisticsRecordIsAppendedToTheNamedFile)
{
    LoadMaps({"E1M2", "E1M8"});
    gamemode = registered;
    gameepisode = 1;
    // The process number keeps test runs at the same time from sharing a file, and an older file
    // is removed because records are added to what is there.
    std::string path = "/tmp/tavlin_stats_" + std::to_string(getpid()) + ".txt";
    std::remove(path.c_str());
    // statcopy points into the string's own buffer, so path must stay unchanged until the pointer
    // is set back to null below.
    statcopy = path.c_str();

    gamemap = 2;
    G_DoLoadLevel();
    totalkills = 20;
    totalitems = 4;
    totalsecret = 2;
    leveltime = 700;
    players[0].killcount = 15;
    players[0].itemcount = 3;
    players[0].secretcount = 2;
    G_ExitLevel();
    G_DoCompleted();

    // The second level checks two things: its record must follow the first one in the same file,
    // and a level that ends the episode is recorded although it has no intermission, with "none"
    // as the next map.
    gamemap = 8;
    G_DoLoadLevel();
    leveltime = 35;
    players[0].killcount = players[0].itemcount = players[0].secretcount = 0;
    totalkills = totalitems = totalsecret = 0;
    G_ExitLevel();
    G_DoCompleted();
    statcopy = nullptr;

    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    // Times and pars are in tics: the 75 second par of E1M2 gives 75 * 35 = 2625, and the 30
    // seconds of E1M8 give 1050.
    EXPECT_EQ(ss.str(), "level E1M2 next E1M3 secret 0 time 700 par 2625 kills 20 items 4 secrets 2\n"
                        "player 1 kills 15 items 3 secrets 2 frags 0 0 0 0\n"
                        "end\n"
                        "level E1M8 next none secret 0 time 35 par 1050 kills 0 items 0 secrets 0\n"
                        "player 1 kills 0 items 0 secrets 0 frags 0 0 0 0\n"
                        "end\n");
    std::remove(path.c_str());

    // A destination that cannot be written is reported, and play goes on.
    wbstartstruct_t w{};
    testing::internal::CaptureStderr();
    G_WriteStatCopy("/nonexistent-dir/stats.txt", &w, false);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("/nonexistent-dir/stats.txt"), std::string::npos);
    // "-" is standard output.
    testing::internal::CaptureStdout();
    G_WriteStatCopy("-", &w, false);
    EXPECT_EQ(testing::internal::GetCapturedStdout().substr(0, 6), "level ");
}

TEST_F(LevelTest, SpecialButtonsPauseAndSave)
{
    LoadMaps({"MAP01"});
    gamemap = 1;
    G_DoLoadLevel();
    players[0].playerstate = PST_LIVE;
    gamestate = GS_LEVEL;

    // Commands sit in a ring of BACKUPTICS slots, and G_Ticker reads the one for the current
    // gametic. BT_SPECIAL makes the other button bits count as a special request instead of
    // ordinary buttons.
    netcmds[0][gametic % BACKUPTICS].buttons = BT_SPECIAL | BTS_PAUSE;
    G_Ticker();
    EXPECT_EQ(paused, 1);
    // The request is a toggle, so the slot is emptied after use; a later tic that read it again
    // would unpause the game.
    netcmds[0][gametic % BACKUPTICS].buttons = 0;
    gametic++;
    G_Ticker();
    EXPECT_EQ(paused, 1);

    // Both in one command: unpause and save to slot 6 as "NET GAME".
    savedescription[0] = 0;
    gametic++;
    netcmds[0][gametic % BACKUPTICS].buttons = BT_SPECIAL | BTS_PAUSE | BTS_SAVEGAME | (6 << BTS_SAVESHIFT);
    G_Ticker();
    netcmds[0][gametic % BACKUPTICS].buttons = 0;
    EXPECT_EQ(paused, 0);
    EXPECT_EQ(savegameslot, 6);
    EXPECT_STREQ(savedescription, "NET GAME");
    // After this tic the save is only requested; a later tic would carry it out.
    EXPECT_EQ(gameaction, ga_savegame);
}

TEST_F(LevelTest, OpenMenuFreezesCommandsInSinglePlay)
{
    LoadMaps({"MAP01"});
    gamemap = 1;
    G_DoLoadLevel();
    players[0].playerstate = PST_LIVE;
    menuactive = true;
    netcmds[0][gametic % BACKUPTICS].forwardmove = 9;
    // basetic has to move along with each frozen tic, so that the tics counted from it do not
    // include time in which the game stood still.
    int base = basetic;
    G_Ticker();
    EXPECT_EQ(players[0].cmd.forwardmove, 0);
    EXPECT_EQ(basetic, base + 1);
    menuactive = false;
    // gametic has not moved, so the same slot is read again, and the command held back by the menu
    // now reaches the player.
    G_Ticker();
    EXPECT_EQ(players[0].cmd.forwardmove, 9);
    netcmds[0][gametic % BACKUPTICS].forwardmove = 0;
}

TEST_F(LevelTest, ConsistencyFailureStopsANetworkGame)
{
    LoadMaps({"MAP01"});
    gamemap = 1;
    netgame = true;
    // The second player has to be in the game before the level is loaded, or no body would be
    // spawned for him.
    playeringame[1] = true;
    G_DoLoadLevel();
    for (int i = 0; i < 2; i++)
        players[i].playerstate = PST_LIVE;
    // The first 12 tics only record the expected values.
    for (gametic = 0; gametic <= BACKUPTICS; gametic++)
    {
        for (int i = 0; i < 2; i++)
            netcmds[i][gametic % BACKUPTICS].consistancy = 0;
        G_Ticker();
    }
    netcmds[1][gametic % BACKUPTICS].consistancy = 42;
    // The statement runs in a child process, so the fatal exit ends only the child and the test
    // program goes on. The doubled backslashes make the brackets literal in the pattern.
    EXPECT_EXIT(
        {
            PrintFatalAtExit();
            G_Ticker();
        },
        ::testing::ExitedWithCode(255), "consistency failure \\(42 should be 0\\)");
}

TEST(PlayerState, RebornKeepsCountsAndGivesTheStartingKit)
{
    player_t &p = players[1];
    // The record is emptied and then filled with values that must survive, such as frags and
    // cheats, and values that must not, such as armour and cells.
    p = player_t{};
    p.frags[2] = 4;
    p.killcount = 9;
    p.itemcount = 8;
    p.secretcount = 7;
    p.cheats = CF_GODMODE;
    p.health = 3;
    p.armorpoints = 50;
    p.weaponowned[wp_bfg] = true;
    p.ammo[am_cell] = 40;
    p.didsecret = true;
    G_PlayerReborn(1);
    EXPECT_EQ(p.frags[2], 4);
    EXPECT_EQ(p.killcount, 9);
    EXPECT_EQ(p.itemcount, 8);
    EXPECT_EQ(p.secretcount, 7);
    EXPECT_EQ(p.cheats, CF_GODMODE);
    EXPECT_EQ(p.health, 100);
    EXPECT_EQ(p.armorpoints, 0);
    EXPECT_FALSE(p.weaponowned[wp_bfg]);
    EXPECT_TRUE(p.weaponowned[wp_fist]);
    EXPECT_TRUE(p.weaponowned[wp_pistol]);
    EXPECT_EQ(p.readyweapon, wp_pistol);
    EXPECT_EQ(p.pendingweapon, wp_pistol);
    EXPECT_EQ(p.ammo[am_clip], 50);
    EXPECT_EQ(p.ammo[am_cell], 0);
    EXPECT_EQ(p.playerstate, PST_LIVE);
    // Both buttons count as already held, so a player who respawns while pressing one does not
    // fire or use something at once.
    EXPECT_TRUE(p.attackdown);
    EXPECT_TRUE(p.usedown);
    for (int a = 0; a < NUMAMMO; a++)
        EXPECT_EQ(p.maxammo[a], maxammo[a]);
}

TEST(PlayerState, MessagesGoToTheConsolePlayer)
{
    consoleplayer = 2;
    vorn_printf("%s has %d", "x", 5);
    ASSERT_NE(players[2].message, nullptr);
    EXPECT_STREQ(players[2].message, "x has 5");
    std::string longtext(5000, 'a');
    vorn_printf("%s", longtext.c_str());
    // The text is cut to 1023 characters, which leaves room for the closing zero in 1024 bytes.
    EXPECT_EQ(strlen(players[2].message), 1023u);
    consoleplayer = 0;
}

TEST(PlayerState, FirstSpawnRefusesASpotTakenByALowerPlayer)
{
    mobj_t body{};
    body.x = 64 * FIXED_ONE;
    body.y = 96 * FIXED_ONE;
    for (int i = 0; i < MAXPLAYERS; i++)
        players[i].mo = nullptr;
    players[0].mo = &body;
    // Map things are in whole units while bodies are in fixed point, so the spot at 64, 96 matches
    // a body at 64 * FIXED_ONE, 96 * FIXED_ONE.
    mapthing_t spot{64, 96, 0, 2, 7};
    EXPECT_FALSE(G_CheckSpot(1, &spot));
    // One unit aside is accepted although the bodies would overlap: for a player without a body
    // yet, only an equal position counts.
    spot.x = 65;
    EXPECT_TRUE(G_CheckSpot(1, &spot));
    // The body lives on this test's stack, so the pointer to it must not outlast the test.
    players[0].mo = nullptr;
}

namespace
{
// A room with the four cooperative starts apart from each other, and
// `dmstarts` deathmatch starts.
void LoadStartsMap(int dmstarts)
{
    wadkit::MapBuilder m = wadkit::fixture::room(512, 512); // player 1 at the centre
    m.thing(2, 64, 64);
    m.thing(3, 448, 64);
    m.thing(4, 64, 448);
    // There are four places in this table, so dmstarts may be at most 4.
    const int dm[4][2] = {{100, 100}, {400, 100}, {100, 400}, {400, 400}};
    for (int i = 0; i < dmstarts; i++)
        m.thing(11, dm[i][0], dm[i][1]);
    LoadWad(wadkit::fixture::make_wad(m), "starts");
}

int Corpses()
{
    int n = 0;
    // The thinker list is a ring closed by thinkercap. The function is compared first because only
    // a thinker run by P_MobjThinker may be read as a mobj_t; a player's body without a player is
    // a corpse.
    for (thinker_t *th = thinkercap.next; th != &thinkercap; th = th->next)
        if (th->function == P_MobjThinker && ((mobj_t *)th)->type == MT_PLAYER && !((mobj_t *)th)->player)
            n++;
    return n;
}
} // namespace

TEST_F(LevelTest, CooperativeRespawnKeepsOnlyTheNewestCorpses)
{
    LoadStartsMap(0);
    netgame = true;
    playeringame[1] = true;
    bodyquesize = 2;
    G_InitNew(sk_medium, 1, 1);
    ASSERT_NE(players[0].mo, nullptr);
    ASSERT_NE(players[1].mo, nullptr);

    std::vector<std::pair<fixed_t, fixed_t>> spawns;
    for (int death = 1; death <= 3; death++)
    {
        if (death == 3)
        {
            // Player 2 now stands on player 1's start.
            mobj_t *p2 = players[1].mo;
            // A body is linked into the map by its position, so it is unlinked before the move and
            // linked again after it; otherwise the links would still describe the old place.
            P_UnsetThingPosition(p2);
            p2->x = 256 * FIXED_ONE;
            p2->y = 256 * FIXED_ONE;
            P_SetThingPosition(p2);
        }
        P_DamageMobj(players[0].mo, nullptr, nullptr, 10000);
        ASSERT_EQ(players[0].playerstate, PST_DEAD);
        players[0].playerstate = PST_REBORN; // as when use is pressed
        mobj_t *old = players[0].mo;
        G_Ticker();
        gametic++;
        ASSERT_NE(players[0].mo, old);
        EXPECT_EQ(old->player, nullptr);
        spawns.push_back({players[0].mo->x >> FIXED_SHIFT, players[0].mo->y >> FIXED_SHIFT});
        // With a queue of 2 the counts after the three deaths are 1, 2 and 2, as the third corpse
        // pushes out the first.
        EXPECT_EQ(Corpses(), std::min(death, 2)) << "death " << death;
    }
    // Corpses do not block the own start; a live player does, and then the
    // first free start is taken (player 2's own, now empty).
    EXPECT_EQ(spawns[0], std::make_pair(256, 256));
    EXPECT_EQ(spawns[1], std::make_pair(256, 256));
    EXPECT_EQ(spawns[2], std::make_pair(64, 64));
    EXPECT_EQ(playerstarts[1].type, 2); // the start is given back afterwards
    // The slot number counts every corpse queued and does not wrap at the queue size, so it reads
    // 3 with only two places.
    EXPECT_EQ(bodyqueslot, 3);
}

TEST_F(LevelTest, CorpsesGoAtOnceWithAZeroQueue)
{
    LoadStartsMap(0);
    netgame = true;
    playeringame[1] = true;
    bodyquesize = 0;
    G_InitNew(sk_medium, 1, 1);
    P_DamageMobj(players[0].mo, nullptr, nullptr, 10000);
    players[0].playerstate = PST_REBORN;
    G_Ticker();
    EXPECT_EQ(Corpses(), 0);
    // And the player is back at the own start.
    EXPECT_EQ(players[0].mo->x, 256 * FIXED_ONE);
}

TEST_F(LevelTest, DeathmatchStarts)
{
    LoadStartsMap(4);
    netgame = true;
    deathmatch = 1;
    playeringame[1] = true;
    G_InitNew(sk_medium, 1, 1);
    for (int i = 0; i < 2; i++)
    {
        ASSERT_NE(players[i].mo, nullptr);
        int x = players[i].mo->x >> FIXED_SHIFT, y = players[i].mo->y >> FIXED_SHIFT;
        EXPECT_TRUE((x == 100 || x == 400) && (y == 100 || y == 400)) << x << "," << y;
        // A deathmatch start names no player, so the spawn has to tie the new body to the right
        // one.
        EXPECT_EQ(players[i].mo->player, &players[i]);
    }

    // Three starts are one too few, and loading the level must end with a fatal error. The load
    // stands inside the exit check so that only the child process dies.
    LoadStartsMap(3);
    EXPECT_EXIT(
        {
            PrintFatalAtExit();
            G_DoLoadLevel();
        },
        ::testing::ExitedWithCode(255), "Only 3 deathmatch spots, 4 required");
}

TEST_F(LevelTest, IntermediateVersionsResetTheTicBaseAtEveryLevel)
{
    LoadMaps({"MAP01"});
    gamemap = 1;
    for (int version : {200, 201, 202, 203, 109})
    {
        demo_version = version;
        basetic = 5;
        gametic = 77;
        G_DoLoadLevel();
        // Versions 200 to 202 move basetic from 5 to the current gametic, 77; the versions on both
        // sides of that range leave it at 5.
        EXPECT_EQ(basetic, version >= 200 && version <= 202 ? 77 : 5) << version;
        EXPECT_EQ(levelstarttic, 77);
    }
}
