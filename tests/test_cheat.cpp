// Cheat codes typed during play: a table of words against their effects on
// the console player and the game, the refusals (network games, demos, the
// menu, a patched word, an emptied word), matching across words, and a demo
// recorded while cheats were typed that replays in step.
#include "test_game_util.h"
#include "test_wad_util.h"

#include "d_deh.h"
#include "d_net.h"
#include "g_check.h"
#include "am_map.h"
#include "info.h"
#include "m_cheat.h"
#include "m_misc.h"
#include "p_inter.h"
#include "p_mobj.h"
#include "p_tick.h"
#include "s_sound.h"
#include "sounds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace gametest;

namespace
{
// Types a word the way the status bar hands keys over; returns whether
// every key was used.
bool Type(const char *s)
{
    bool all = true;
    for (; *s; s++)
        all = M_FindCheats((unsigned char)*s) && all;
    return all;
}

struct CheatTest : ::testing::Test
{
    void SetUp() override
    {
        Z_Init();
        ResetGame(commercial);
        Load(commercial);
        M_FindCheats(' '); // forget letters of an earlier case
    }
    // One room with a monster and a pain elemental; MAP15 or E2M3 also
    // exist for the level warps.
    static void Load(GameMode_t mode, const std::vector<byte> &demo = {})
    {
        gamemode = mode;
        wadkit::Wad wad = wadkit::fixture::base_resources();
        auto add_map = [&](const char *name, bool monsters) {
            wadkit::MapBuilder m = wadkit::fixture::room(512, 512);
            m.desc().name = name;
            if (monsters)
            {
                m.thing(3004, 300, 300); // a trooper
                m.thing(71, 400, 400);   // a pain elemental
            }
            wadkit::Wad one = wadkit::fixture::make_wad(m);
            int at = one.index_of(name);
            for (size_t i = (size_t)at; i < one.lumps.size() && i < (size_t)at + 11; i++)
                wad.add(one.lumps[i].name, one.lumps[i].data);
        };
        if (mode == commercial)
        {
            add_map("MAP01", true);
            add_map("MAP15", false);
        }
        else
        {
            add_map("E1M1", true);
            add_map("E2M3", false);
        }
        if (!demo.empty())
            wad.add("DEMO1", wadkit::Bytes(demo.begin(), demo.end()));
        LoadWad(wad, "cheats");
        gameepisode = 1;
        gamemap = 1;
        gameskill = sk_medium;
        players[0].playerstate = PST_REBORN;
        G_DoLoadLevel();
        players[0].playerstate = PST_LIVE;
        gamestate = GS_LEVEL;
    }
    static player_t &P() { return players[consoleplayer]; }
};
} // namespace

TEST_F(CheatTest, WordsAndTheirEffects)
{
    struct Case
    {
        const char *word;
        std::function<void()> check;
    } cases[] = {
        {"zqdqd",
         [] {
             EXPECT_TRUE(P().cheats & CF_GODMODE);
             EXPECT_EQ(P().health, god_health);
             EXPECT_EQ(P().mo->health, god_health);
             EXPECT_STREQ(P().message, s_STSTR_DQDON);
         }},
        {"zqdqd", [] { EXPECT_FALSE(P().cheats & CF_GODMODE); }},
        {"zqfa",
         [] {
             for (int w = 0; w < NUMWEAPONS; w++)
                 EXPECT_TRUE(P().weaponowned[w]) << w;
             EXPECT_TRUE(P().backpack);
             for (int a = 0; a < NUMAMMO; a++)
                 EXPECT_EQ(P().ammo[a], P().maxammo[a]) << a;
             EXPECT_EQ(P().maxammo[am_clip], 400);
             EXPECT_EQ(P().armorpoints, zqfa_armor);
             EXPECT_FALSE(P().cards[it_redcard]) << "no keys";
         }},
        {"zqk",
         [] {
             for (int k = 0; k < NUMCARDS; k++)
                 EXPECT_TRUE(P().cards[k]) << k;
             EXPECT_STREQ(P().message, "Keys Added");
         }},
        {"zqclip", [] { EXPECT_TRUE(P().cheats & CF_NOCLIP); }},
        {"zqspispopd", [] { EXPECT_FALSE(P().cheats & CF_NOCLIP); }},
        {"zqbeholdv",
         [] {
             EXPECT_EQ(P().powers[pw_invulnerability], -1);
             EXPECT_STREQ(P().message, s_STSTR_BEHOLDX);
         }},
        {"zqbeholdv", [] { EXPECT_EQ(P().powers[pw_invulnerability], 1) << "runs out on the next tic"; }},
        {"zqbeholds", [] { EXPECT_GT(P().powers[pw_strength], 0); }},
        {"zqbeholds", [] { EXPECT_EQ(P().powers[pw_strength], 0); }},
        {"zqmus05",
         [] {
             EXPECT_EQ(zqmusnum, mus_runnin + 4);
             EXPECT_STREQ(P().message, s_STSTR_MUS);
         }},
        {"zqmus36", [] { EXPECT_STREQ(P().message, s_STSTR_NOMUS); }},
        {"keyrc", [] { EXPECT_FALSE(P().cards[it_redcard]) << "toggled off after zqk"; }},
        {"keyrc", [] { EXPECT_TRUE(P().cards[it_redcard]); }},
        {"weap9", [] { EXPECT_FALSE(P().weaponowned[wp_supershotgun]) << "toggled off after zqfa"; }},
        {"ammob",
         [] {
             EXPECT_FALSE(P().backpack);
             EXPECT_EQ(P().maxammo[am_clip], 200);
             EXPECT_EQ(P().ammo[am_clip], 200);
         }},
        {"ammo3", [] { EXPECT_EQ(P().ammo[am_misl], 0); }},
        {"ammo3", [] { EXPECT_EQ(P().ammo[am_misl], P().maxammo[am_misl]); }},
        {"killem",
         [] {
             // The trooper, the pain elemental and the souls it lets go.
             int n = 0;
             ASSERT_EQ(sscanf(P().message, "%d Monsters Killed", &n), 1) << P().message;
             EXPECT_GE(n, 2);
             for (thinker_t *th = thinkercap.next; th != &thinkercap; th = th->next)
                 if (th->function == P_MobjThinker)
                 {
                     mobj_t *mo = (mobj_t *)th;
                     if ((mo->flags & MF_COUNTKILL) || mo->type == MT_SKULL)
                         EXPECT_LE(mo->health, 0) << mo->type;
                 }
         }},
        {"smart", [] { EXPECT_STREQ(P().message, monsters_remember ? "Smart Monsters Enabled" : "Smart Monsters Disabled"); }},
        {"zqclev15",
         [] {
             EXPECT_EQ(gameaction, ga_newgame);
             EXPECT_EQ(d_map, 15);
             EXPECT_EQ(d_episode, 1);
             EXPECT_STREQ(P().message, s_STSTR_CLEV);
         }},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.word);
        Type(c.word);
        c.check();
    }
}

TEST_F(CheatTest, LevelWarpLimitsInBothGameModes)
{
    // Commercial: two digits name the map; a map the files lack, MAP33 or
    // MAP00 do nothing.
    for (const char *w : {"zqclev07", "zqclev33", "zqclev00", "zqclevx1"})
    {
        gameaction = ga_nothing;
        Type(w);
        EXPECT_EQ(gameaction, ga_nothing) << w;
    }
    // Episodes: episode and map digits, within the edition's limits.
    ResetGame(retail);
    Load(retail);
    Type("zqclev51");
    EXPECT_EQ(gameaction, ga_nothing);
    Type("zqclev23");
    EXPECT_EQ(gameaction, ga_newgame);
    EXPECT_EQ(d_episode, 2);
    EXPECT_EQ(d_map, 3);
    // Music in the episodic editions: 2 then 3 is the twelfth song.
    Type("zqmus23");
    EXPECT_EQ(zqmusnum, mus_e1m1 + 11);
    Type("zqmus09");
    EXPECT_STREQ(P().message, s_STSTR_NOMUS);
    // weap 9 is the commercial game's only.
    bool ssg = P().weaponowned[wp_supershotgun];
    Type("weap9");
    EXPECT_EQ(P().weaponowned[wp_supershotgun], ssg);
    Type("zqfa");
    EXPECT_FALSE(P().weaponowned[wp_supershotgun]);
}

TEST_F(CheatTest, MapRevealCyclesOnlyOnTheAutomap)
{
    ddt_cheating = 0;
    automapactive = false;
    Type("zqdt");
    EXPECT_EQ(ddt_cheating, 0);
    automapactive = true;
    Type("zqdt");
    EXPECT_EQ(ddt_cheating, 1);
    Type("zqdt");
    EXPECT_EQ(ddt_cheating, 2);
    Type("zqdt");
    EXPECT_EQ(ddt_cheating, 0);
    automapactive = false;
}

TEST_F(CheatTest, RefusalsLetTheLettersThrough)
{
    struct Case
    {
        const char *what;
        std::function<void()> set;
    } cases[] = {
        {"recording a demo", [] { demorecording = true; }},
        {"playing a demo", [] { demoplayback = true; }},
        {"a cooperative network game", [] { netgame = true; }},
        {"deathmatch", [] { netgame = true, deathmatch = 1; }},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        c.set();
        P().cheats = 0;
        EXPECT_FALSE(Type("zqdqd"));
        EXPECT_FALSE(P().cheats & CF_GODMODE);
        EXPECT_FALSE(Type("zqfa"));
        EXPECT_FALSE(P().weaponowned[wp_bfg]);
        // The music cheat works everywhere.
        zqmusnum = 0;
        Type("zqmus02");
        EXPECT_EQ(zqmusnum, mus_runnin + 1);
        demorecording = demoplayback = netgame = false;
        deathmatch = 0;
    }
    // The map cheat is refused in deathmatch, except while a demo plays.
    automapactive = true;
    ddt_cheating = 0;
    netgame = true;
    deathmatch = 1;
    Type("zqdt");
    EXPECT_EQ(ddt_cheating, 0);
    demoplayback = true;
    Type("zqdt");
    EXPECT_EQ(ddt_cheating, 1);
    demoplayback = netgame = false;
    deathmatch = 0;
    automapactive = false;

    // The level warp waits while a menu is open.
    menuactive = true;
    gameaction = ga_nothing;
    Type("zqclev15");
    EXPECT_EQ(gameaction, ga_nothing);
    menuactive = false;
}

TEST_F(CheatTest, MatchingAtTheEndOfWhatWasTyped)
{
    // A digit in the middle breaks the word.
    P().cheats = 0;
    EXPECT_FALSE(Type("zqd1"));
    Type("qd");
    EXPECT_FALSE(P().cheats & CF_GODMODE);
    // Letters before the word do not matter, and the word inside a longer
    // one triggers on the way (zqbehold before zqbeholdv).
    Type("xyzzqbehold");
    EXPECT_STREQ(P().message, s_STSTR_BEHOLD);
    Type("l");
    EXPECT_EQ(P().powers[pw_infrared], -1);
    // Upper case types the same word.
    Type("ZQCLIP");
    EXPECT_TRUE(P().cheats & CF_NOCLIP);
}

TEST_F(CheatTest, PatchedAndEmptiedWords)
{
    // A patch changed the word of "Ammo & Keys": zqk, its prefix, no longer
    // gives keys.
    cheat_s *k = nullptr;
    for (cheat_s *c = cheat; c->cheat; c++)
        if (!strcmp(c->cheat, "zqk"))
            k = c;
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->when & not_deh);
    k->deh_modified = true;
    Type("zqk");
    EXPECT_FALSE(P().cards[it_bluecard]);
    k->deh_modified = false;

    // An entry whose word compiled to nothing never matches every key.
    cheat_s *legend = nullptr;
    for (cheat_s *c = cheat; c->cheat; c++)
        if (!strcmp(c->cheat, "legend"))
            legend = c;
    ASSERT_NE(legend, nullptr);
    Type("a"); // compiles the table
    legend->code = legend->mask = 0;
    P().message = nullptr;
    EXPECT_FALSE(M_FindCheats('b'));
    EXPECT_EQ(P().message, nullptr);
}

TEST_F(CheatTest, RefusedCheatsLeaveARecordingThatReplaysInStep)
{
    wadtest::TempDir dir;
    std::string path = dir / "cheats";
    G_RecordDemo(path.c_str());
    G_InitNew(sk_medium, 1, 1);
    G_BeginRecording();
    std::vector<uint32_t> recorded;
    for (int t = 0; t < 60; t++)
    {
        ticcmd_t &cmd = netcmds[0][gametic % BACKUPTICS];
        cmd = ticcmd_t{};
        cmd.forwardmove = 25;
        cmd.angleturn = (int16_t)(t < 30 ? 256 : -256);
        if (t == 10)
        {
            EXPECT_FALSE(Type("zqdqd"));
        }
        if (t == 20)
        {
            EXPECT_FALSE(Type("zqfa"));
        }
        if (t == 30)
        {
            EXPECT_FALSE(Type("killem"));
        }
        G_Ticker();
        gametic++;
        recorded.push_back(G_WorldChecksum());
    }
    size_t len = 0;
    const byte *data = G_DemoBuffer(&len);
    ASSERT_NE(data, nullptr);
    std::vector<byte> bytes(data, data + len);
    bytes.push_back(0x80);
    demorecording = false;

    ResetGame(commercial);
    Load(commercial, bytes);
    G_DeferedPlayDemo("demo1");
    std::vector<uint32_t> played;
    G_Ticker(); // starts the demo and plays its first tic
    gametic++;
    played.push_back(G_WorldChecksum());
    while (demoplayback && played.size() < recorded.size())
    {
        G_Ticker();
        gametic++;
        played.push_back(G_WorldChecksum());
    }
    EXPECT_EQ(played, recorded);
}
