// Saved games: a level in the middle of play with every kind of thinker
// (monsters awake and firing, projectiles, a door, a lift with its pressed
// button, a running crusher and one stopped in stasis, a perpetual lift in
// stasis, stairs, a donut, lights, an elevator, scrollers and pushers) is
// saved, loaded and saved again; the files, the world checksums and the
// continued play must match. Damaged files are refused without touching the
// game.
#include "test_specials_util.h"
#include "test_wad_util.h"

#include "am_map.h"
#include "d_iwad.h"
#include "d_net.h"
#include "m_bytes.h"
#include "m_menu.h"
#include "p_enemy.h"
#include "p_saveg.h"
#include "w_wad.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <random>

using namespace spectest;

namespace
{
// Each group of sectors has its own stretch of the y axis, about 1000 units from the next and not
// joined to it, so the movers cannot get in one another's way. The player starts in the first room
// and cannot walk to the others. The free-standing "line" entries are handles that SetUpPlay
// triggers directly, and the tag joins such a line to the sector it works on.
const char *const kSaveMap = R"(
map MAP01
# A door between rooms a and b; monsters in b.
sector a floor=0 ceiling=128
  v 0 0
  v 0 256
  v 256 256
  v 256 160 upper=DOOR special=1
  v 256 96
  v 256 0
end
sector door floor=0 ceiling=0
  v 256 96
  v 256 160 mid=DOORTRAK flags=dontpegbottom
  v 272 160
  v 272 96 mid=DOORTRAK flags=dontpegbottom
end
sector b floor=0 ceiling=128
  v 272 0
  v 272 96 upper=DOOR special=1
  v 272 160
  v 272 256
  v 784 256
  v 784 0
end
thing player1 128 128 angle=0
thing 3001 600 128 angle=180
thing 3001 650 60 angle=180
thing 3004 700 200 angle=180
thing 9 720 100 angle=180

# A lift behind a switch (62, tag 2).
sector low floor=0 ceiling=192
  v 0 1000
  v 0 1256
  v 256 1256
  v 256 1192 lower=SW1BRCOM special=62 tag=2
  v 256 1064
  v 256 1000
end
sector lift floor=64 ceiling=192 floorflat=FLOOR2 tag=2
  v 256 1064
  v 256 1192
  v 320 1192
  v 320 1064
end
sector high floor=64 ceiling=192
  v 320 1000
  v 320 1256
  v 576 1256
  v 576 1000
end

# Two crushers (tags 3 and 8) and a perpetual lift (tag 9).
sector crushroom floor=0 ceiling=128
  v 0 2000
  v 0 2256
  v 1000 2256
  v 1000 2000
end
sector crusher3 floor=0 ceiling=128 tag=3
  v 400 2100
  v 400 2164
  v 464 2164
  v 464 2100
end
sector crusher8 floor=0 ceiling=128 tag=8
  v 600 2100
  v 600 2164
  v 664 2164
  v 664 2100
end
sector perp floor=32 ceiling=128 tag=9
  v 800 2100
  v 800 2164
  v 864 2164
  v 864 2100
end
line 100 2256 100 2000 special=25 tag=3
line 150 2256 150 2000 special=57 tag=3
line 200 2256 200 2000 special=25 tag=8
line 250 2256 250 2000 special=87 tag=9
line 300 2256 300 2000 special=89 tag=9

# Stairs (tag 4).
sector stairhall floor=0 ceiling=128
  v 0 3000
  v 0 3256
  v 256 3256
  v 256 3192
  v 256 3064
  v 256 3000
end
sector s0 floor=0 ceiling=128 floorflat=FLOOR2 tag=4
  v 256 3064
  v 256 3192
  v 320 3192 front
  v 320 3064
end
sector s1 floor=0 ceiling=128 floorflat=FLOOR2
  v 320 3064
  v 320 3192
  v 384 3192 front
  v 384 3064
end
sector s2 floor=0 ceiling=128 floorflat=FLOOR2
  v 384 3064
  v 384 3192
  v 448 3192
  v 448 3064
end
line 128 3256 128 3000 special=8 tag=4

# A donut (switch 9, tag 5).
sector donutpool floor=-32 ceiling=128 floorflat=FLOOR2 special=7
  v 96 4096
  v 96 4288
  v 288 4288
  v 288 4096
end
sector donutout floor=0 ceiling=128
  v 0 4000
  v 0 4384 special=9 tag=5 lower=SW1BRCOM
  v 384 4384
  v 384 4000
end
sector donutpillar floor=32 ceiling=128 tag=5
  v 160 4160
  v 160 4224
  v 224 4224
  v 224 4160
end

# Light effects.
sector lightroom floor=0 ceiling=128 light=100
  v 0 5000
  v 0 5128
  v 1024 5128
  v 1024 5000
end
sector flash floor=0 ceiling=128 light=160 special=1
  v 32 5032
  v 32 5096
  v 96 5096
  v 96 5032
end
sector strobe floor=0 ceiling=128 light=160 special=2
  v 160 5032
  v 160 5096
  v 224 5096
  v 224 5032
end
sector glow floor=0 ceiling=128 light=160 special=8
  v 416 5032
  v 416 5096
  v 480 5096
  v 480 5032
end
sector flicker floor=0 ceiling=128 light=160 special=17
  v 672 5032
  v 672 5096
  v 736 5096
  v 736 5032
end

# An elevator (228, tag 10) going up to the room's floor.
sector elevroom floor=0 ceiling=256
  v 0 6000
  v 0 6256
  v 512 6256
  v 512 6000
end
sector elev floor=-512 ceiling=-384 tag=10
  v 100 6100
  v 100 6164
  v 164 6164
  v 164 6100
end
line 300 6256 300 6000 special=228 tag=10

# Scrollers and pushers.
sector hall floor=0 ceiling=128
  v 0 8000
  v 0 8256
  v 1024 8256
  v 1024 8000
end
sector scrolled floor=0 ceiling=128 tag=11
  v 100 8100
  v 100 8200
  v 200 8200
  v 200 8100
end
sector windy floor=0 ceiling=128 tag=12 special=512
  v 400 8100
  v 400 8200
  v 500 8200
  v 500 8100
end
sector pointpush floor=0 ceiling=128 tag=13 special=512
  v 600 8050
  v 600 8220
  v 850 8220
  v 850 8050
end
line 50 8000 50 8256 special=48
line 300 8000 300 8064 special=250 tag=11
line 320 8000 320 8064 special=252 tag=11
line 350 8000 350 8064 special=224 tag=12
line 560 8000 560 8064 special=226 tag=13
thing 5001 700 8128
)";

// Looks a line up by special and tag together, because the special alone is not enough here: 25
// stands on two lines, one with tag 3 and one with tag 8.
line_t *LineWithTag(int special, int tag)
{
    for (int i = 0; i < numlines; i++)
        if (lines[i].special == special && lines[i].tag == tag)
            return &lines[i];
    ADD_FAILURE() << "no line " << special << " tag " << tag;
    return &lines[0];
}

// Scripted play on the level for tic t (the same in every run).
ticcmd_t ScriptCmd(int t)
{
    // The command depends on t and on nothing else, which is what lets two runs be compared tic by
    // tic. Tics 0 to 9 turn by -300, 10 to 19 by 300, and so on. At t = 0 the arguments are -10,
    // 8, -300 and BT_ATTACK; at t = 1 they are 10, 0, -300 and 0.
    int turn = (t / 10) % 2 ? 300 : -300;
    return Cmd(t % 7 ? 10 : -10, t % 5 ? 0 : 8, turn, t % 9 == 0 ? BT_ATTACK : 0);
}

// The level with every mover started, monsters awake, and play run long
// enough for projectiles to fly. Deterministic: every run is the same.
void SetUpPlay()
{
    // The level is started anew on each call, so a test can call this twice and get the same
    // position both times; the continued-play test relies on that.
    StartLevel(kSaveMap);
    // The woken monsters attack for the rest of the run, and the script needs a living player to
    // steer.
    players[0].cheats |= CF_GODMODE;
    mobj_t *pmo = players[0].mo;
    // The lines are triggered by direct calls with the player's object as the one who used or
    // crossed them, since the player is nowhere near them.
    P_UseSpecialLine(pmo, LineWith(1), 0);
    P_CrossSpecialLine(LineWithTag(25, 3), 0, pmo);
    P_CrossSpecialLine(LineWithTag(25, 8), 0, pmo);
    P_CrossSpecialLine(LineWithTag(87, 9), 0, pmo);
    P_CrossSpecialLine(LineWithTag(8, 4), 0, pmo);
    P_CrossSpecialLine(LineWithTag(228, 10), 0, pmo);
    P_UseSpecialLine(pmo, LineWith(9), 0);
    for (thinker_t *th = thinkercap.next; th != &thinkercap; th = th->next)
    {
        if (th->function != P_MobjThinker)
            continue;
        mobj_t *m = (mobj_t *)th;
        // Living monsters get the player as target and go straight to their see state, so they are
        // hunting from the first tic instead of waiting until they notice him.
        if ((m->flags & MF_COUNTKILL) && m->health > 0)
        {
            P_SetTarget(&m->target, pmo);
            P_SetMobjState(m, (statenum_t)m->info->seestate);
        }
    }
    // The crushers and the perpetual lift run for six tics before the two calls below stop one of
    // each. The crusher with tag 8 gets no stop line, so one ceiling is left running beside the
    // one in stasis.
    Tics(6);
    P_CrossSpecialLine(LineWithTag(57, 3), 0, pmo);
    P_CrossSpecialLine(LineWithTag(89, 9), 0, pmo);
    // Two automap marks, the second with a negative x, so the save has to keep both the count and
    // the sign.
    AM_addMark(100 * U, 200 * U);
    AM_addMark(-300 * U, 50 * U);
    for (int t = 0; t < 40; t++)
    {
        // Ten more tics run from here to the end of the loop (t = 30 to 39). Doing this much
        // earlier would give the button time to pop out and the fireball time to hit something
        // before the save.
        if (t == 30)
        {
            // The lift switch: its button is still pressed at the save.
            P_UseSpecialLine(pmo, LineWith(62), 0);
            // An imp's fireball in flight.
            for (thinker_t *th = thinkercap.next; th != &thinkercap; th = th->next)
                if (th->function == P_MobjThinker && ((mobj_t *)th)->type == MT_TROOP)
                {
                    // One missile is enough, so the walk stops at the first imp found.
                    P_SpawnMissile((mobj_t *)th, pmo, MT_TROOPSHOT);
                    break;
                }
        }
        // The command has to be in place before P_Ticker, which plays it. The last one used here
        // is ScriptCmd(39), so tests that play on must continue with 40.
        players[0].cmd = ScriptCmd(t);
        P_Ticker();
    }
}

// A head count of the level's movers and objects, taken before a save and after the load. Movers
// in stasis have counters of their own because they have no thinker function by which
// CountThinkers could find them.
struct Classes
{
    int ceilings = 0, stasis_ceilings = 0, doors = 0, floors = 0, plats = 0, stasis_plats = 0, flashes = 0,
        strobes = 0, glows = 0, flickers = 0, elevators = 0, scrollers = 0, pushers = 0, missiles = 0,
        monsters = 0;
};

// Ceilings and lifts are counted through their active lists, where they stay while in stasis; the
// other classes are found by their thinker function.
Classes CountClasses()
{
    Classes c;
    // The conditional picks which counter is raised: a null thinker function means stasis. After
    // SetUpPlay the crusher with tag 8 adds to ceilings and the one with tag 3 to stasis_ceilings.
    for (ceilinglist_t *cl = activeceilings; cl; cl = cl->next)
        (cl->ceiling->thinker.function ? c.ceilings : c.stasis_ceilings)++;
    for (platlist_t *pl = activeplats; pl; pl = pl->next)
        (pl->plat->thinker.function ? c.plats : c.stasis_plats)++;
    c.doors = CountThinkers(T_VerticalDoor);
    c.floors = CountThinkers(T_MoveFloor);
    c.flashes = CountThinkers(T_LightFlash);
    c.strobes = CountThinkers(T_StrobeFlash);
    c.glows = CountThinkers(T_Glow);
    c.flickers = CountThinkers(T_FireFlicker);
    c.elevators = CountThinkers(T_MoveElevator);
    c.scrollers = CountThinkers(T_Scroll);
    c.pushers = CountThinkers(T_Pusher);
    for (thinker_t *th = thinkercap.next; th != &thinkercap; th = th->next)
        if (th->function == P_MobjThinker)
        {
            mobj_t *m = (mobj_t *)th;
            c.missiles += (m->flags & MF_MISSILE) != 0;
            // Requiring a target makes the count drop if a load loses the link from a monster to
            // its prey. Health is not looked at, so a corpse that still has its target counts too.
            c.monsters += (m->flags & MF_COUNTKILL) && m->target;
        }
    return c;
}

// Uses EXPECT throughout, so one run reports all the classes that differ.
void ExpectSameClasses(const Classes &a, const Classes &b)
{
    EXPECT_EQ(a.ceilings, b.ceilings);
    EXPECT_EQ(a.stasis_ceilings, b.stasis_ceilings);
    EXPECT_EQ(a.doors, b.doors);
    EXPECT_EQ(a.floors, b.floors);
    EXPECT_EQ(a.plats, b.plats);
    EXPECT_EQ(a.stasis_plats, b.stasis_plats);
    // The four kinds of light are compared as one sum: 1+1+1+1 and 2+1+1+0 pass alike.
    EXPECT_EQ(a.flashes + a.strobes + a.glows + a.flickers, b.flashes + b.strobes + b.glows + b.flickers);
    EXPECT_EQ(a.elevators, b.elevators);
    EXPECT_EQ(a.scrollers, b.scrollers);
    EXPECT_EQ(a.pushers, b.pushers);
    EXPECT_EQ(a.missiles, b.missiles);
    EXPECT_EQ(a.monsters, b.monsters);
}

// A file that cannot be opened gives an empty vector and no error, so callers check for empty
// before they compare.
std::vector<byte> ReadAll(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    return std::vector<byte>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Replaces what the file held. The stream is a temporary that is closed at the end of the
// statement, so the bytes are on file before a load reads them.
void WriteAll(const std::string &path, const std::vector<byte> &data)
{
    std::ofstream(path, std::ios::binary).write((const char *)data.data(), (std::streamsize)data.size());
}

// Gives each test a temporary directory of its own and puts the global menu and demo flags back,
// since all tests run against the same engine globals.
struct SaveTest : ::testing::Test
{
    wadtest::TempDir dir;
    std::string File(const char *name) { return dir / name; }

    // Loads the file as the menu would (not from the command line).
    void Load(const std::string &path)
    {
        // G_LoadGame just notes the request in gameaction; G_DoLoadGame carries it out, as the
        // main loop would. A failed ASSERT here leaves Load but not the test that called it.
        G_LoadGame(path.c_str(), 0, false);
        ASSERT_EQ(gameaction, ga_loadgame);
        G_DoLoadGame();
    }
    // The tests read messageToPrint to learn whether a load was refused or raised a question, so a
    // value left from earlier would be taken for an answer.
    void SetUp() override
    {
        messageToPrint = 0;
        menuactive = false;
    }
    // The demo flags are cleared here as well as in the tests, because a failed ASSERT skips the
    // rest of the test body and would leave them set for the next one.
    void TearDown() override
    {
        messageToPrint = 0;
        menuactive = false;
        demorecording = demoplayback = singledemo = false;
    }
};
} // namespace

TEST_F(SaveTest, SaveLoadSaveIsByteIdenticalWithEveryThinkerClass)
{
    // These lower bounds guard the test itself: if a change to the map or the script lost a class,
    // the round trip below would still pass without having tried it.
    SetUpPlay();
    Classes before = CountClasses();
    // The level really holds every class the file format knows.
    EXPECT_GE(before.ceilings, 1);
    EXPECT_GE(before.stasis_ceilings, 1);
    EXPECT_GE(before.doors, 1);
    EXPECT_GE(before.floors, 2); // stairs and donut
    EXPECT_GE(before.plats, 1);
    EXPECT_GE(before.stasis_plats, 1);
    EXPECT_GE(before.flashes, 1);
    EXPECT_GE(before.strobes, 1);
    EXPECT_GE(before.glows, 1);
    EXPECT_GE(before.flickers, 1);
    EXPECT_GE(before.elevators, 1);
    EXPECT_GE(before.scrollers, 3);
    EXPECT_GE(before.pushers, 2);
    EXPECT_GE(before.missiles, 1);
    EXPECT_GE(before.monsters, 3);
    EXPECT_EQ(markpointnum, 2);
    // The pressed switch shows its second picture.
    int sw2 = R_TextureNumForName("SW2BRCOM");
    // The map gives this side SW1BRCOM. Checking the pressed picture before the save makes the
    // same check after the load meaningful.
    EXPECT_EQ(sides[LineWith(62)->sidenum[0]].bottomtexture, sw2);

    uint32_t sum = G_WorldChecksum();
    std::vector<byte> first = G_SaveGameBytes();
    std::string path = File("a.dsg");
    WriteAll(path, first);

    Load(path);
    // This comes first because a refused load leaves the running level alone, and the checksum
    // below would then match without anything having been loaded.
    EXPECT_EQ(messageToPrint, 0);
    EXPECT_EQ(gamestate, GS_LEVEL);
    EXPECT_EQ(G_WorldChecksum(), sum);
    ExpectSameClasses(before, CountClasses());
    EXPECT_EQ(markpointnum, 2);
    EXPECT_EQ(markpoints[1].x, -300 * U);
    EXPECT_EQ(sides[LineWith(62)->sidenum[0]].bottomtexture, sw2);
    // Every player object and target link is whole again.
    ASSERT_NE(players[0].mo, nullptr);
    EXPECT_EQ(players[0].mo->player, &players[0]);
    for (thinker_t *th = thinkercap.next; th != &thinkercap; th = th->next)
        if (th->function == P_MobjThinker && (((mobj_t *)th)->flags & MF_COUNTKILL) && ((mobj_t *)th)->target)
            EXPECT_EQ(((mobj_t *)th)->target->thinker.function, P_MobjThinker);

    std::vector<byte> second = G_SaveGameBytes();
    // Comparing whole files also covers what the checksum may leave out. A memory address or an
    // uncleared fill byte in the file would be likely to show up here.
    ASSERT_EQ(first.size(), second.size());
    EXPECT_TRUE(first == second);

    // The crusher in stasis starts again from a repeatable line.
    sector_t *c3 = nullptr;
    for (int i = 0; i < numsectors; i++)
        if (sectors[i].tag == 3)
            c3 = &sectors[i];
    ASSERT_NE(c3, nullptr);
    // The sector's link to its mover must have been restored too, or the ceiling could not be
    // reached from here.
    ceiling_t *c = (ceiling_t *)c3->ceilingdata;
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->thinker.function, nullptr);
    // An empty line with nothing but the tag will do, as the ceiling to restart is looked up by
    // tag.
    line_t again{};
    again.tag = 3;
    EXPECT_TRUE(P_ActivateInStasisCeiling(&again));
    EXPECT_EQ(c->thinker.function, T_MoveCeiling);
}

TEST_F(SaveTest, ContinuedPlayAfterALoadMatchesPlayWithoutIt)
{
    constexpr int TICS = 120;
    // The first run plays straight on and notes a checksum per tic; the second starts from the
    // same position, goes through a save and a load, and must give the same list.
    SetUpPlay();
    std::vector<uint32_t> straight;
    for (int t = 0; t < TICS; t++)
    {
        // SetUpPlay used up commands 0 to 39, so the script goes on at 40, here and after the
        // load.
        players[0].cmd = ScriptCmd(40 + t);
        P_Ticker();
        straight.push_back(G_WorldChecksum());
    }

    SetUpPlay();
    std::string path = File("b.dsg");
    WriteAll(path, G_SaveGameBytes());
    // Something else happens before the load: it must be undone by it.
    Tics(15, Cmd(50));
    Load(path);
    for (int t = 0; t < TICS; t++)
    {
        players[0].cmd = ScriptCmd(40 + t);
        P_Ticker();
        // Stops at the first tic that differs, since all later ones would follow from it.
        ASSERT_EQ(G_WorldChecksum(), straight[(size_t)t]) << "tic " << t;
    }
}

TEST_F(SaveTest, FileLayoutIsPinned)
{
    SetUpPlay();
    // Distinct values go into the fields, so that a field written at the wrong offset shows. The
    // description fills its 24 bytes completely and is cut there with no closing NUL.
    snprintf(savedescription, sizeof savedescription, "%s", "a description longer than 24");
    players[0].health = 77;
    players[0].ammo[am_clip] = 33;
    players[0].readyweapon = wp_pistol;
    players[0].didsecret = true;
    const state_t *pst = players[0].psprites[ps_weapon].state;
    // The file holds a state as its index in the states table, with 0 for none, so the expected
    // value is worked out the same way.
    int pstate = pst ? (int)(pst - states) : 0;
    std::vector<byte> f = G_SaveGameBytes();
    ByteReader r(f.data(), f.size());
    EXPECT_EQ(std::string((const char *)f.data(), 24), std::string("a description longer tha"));
    EXPECT_EQ(std::string((const char *)f.data() + 24), "QuabVer 203");
    // The version text has 11 characters in a field of 16 (bytes 24 to 39), so bytes 35 to 39 must
    // be zero.
    for (int i = 24 + 11; i < 40; i++)
        EXPECT_EQ(f[(size_t)i], 0);
    EXPECT_EQ(f[40], compatibility);
    EXPECT_EQ(f[41], gameskill);
    EXPECT_EQ(f[42], gameepisode);
    EXPECT_EQ(f[43], gamemap);
    r.seek(44);
    // The 64-bit signature lies at bytes 44 to 51, low half first.
    uint64_t sig = r.u32le();
    sig |= (uint64_t)r.u32le() << 32;
    EXPECT_EQ(sig, G_Signature());
    EXPECT_NE(sig, 0u);
    // No WAD list in the test's set-up: one NUL.
    size_t n = 0;
    // The WAD list has no fixed length, so n counts its characters plus the closing NUL, and the
    // offsets after it are given relative to n. With an empty list n is 1.
    while (f[52 + n])
        n++;
    n++;
    EXPECT_EQ(f[52 + n], 1); // player 1 in the game
    for (size_t i = 1; i < 32; i++)
        EXPECT_EQ(f[52 + n + i], 0);
    EXPECT_EQ(f[84 + n], 255); // no music cheat
    ByteWriter opts;
    G_WriteOptions(opts);
    EXPECT_TRUE(std::equal(opts.data(), opts.data() + 64, f.data() + 85 + n));
    r.seek(149 + n);
    EXPECT_EQ(r.s32le(), leveltime);
    // The player record, aligned.
    size_t p = (154 + n + 3) & ~(size_t)3;
    for (size_t i = 154 + n; i < p; i++)
        EXPECT_EQ(f[i], 0) << "fill byte " << i;
    auto at = [&](size_t off) {
        r.seek(p + off);
        return r.s32le();
    };
    // The player has an object at this point, yet the file holds 0: pointer fields are written as
    // zero, not as addresses.
    EXPECT_EQ(at(0), 0);     // mo
    EXPECT_EQ(at(40), 77);   // health
    EXPECT_EQ(at(120), wp_pistol);
    EXPECT_EQ(at(164), 33);  // ammo[am_clip]
    EXPECT_EQ(at(224), 0);   // message
    EXPECT_EQ(at(236), 0);   // attacker
    EXPECT_EQ(at(252), pstate);
    EXPECT_EQ(at(284), 1);   // didsecret
    // The world section follows the 288 bytes (already aligned).
    r.seek(p + SAVE_PLAYER_SIZE);
    EXPECT_EQ(r.s32le(), sectors[0].floorheight);
    EXPECT_EQ(r.s32le(), sectors[0].ceilingheight);
    EXPECT_EQ(r.s16le(), sectors[0].floorpic);
    EXPECT_EQ(f.back(), SAVE_END_MARKER);
    // The description is a global and would otherwise be carried into later tests.
    savedescription[0] = 0;

    // Slot file names.
    char name[64];
    snprintf(basesavegame, sizeof basesavegame, "%s", ".");
    snprintf(savegamename, sizeof savegamename, "%s", "tavlin_sav");
    G_SaveGameName(name, sizeof name, 3);
    EXPECT_STREQ(name, "./tavlin_sav3.dsg");
}

TEST_F(SaveTest, EveryTruncationAndRandomMutationIsRefusedCleanly)
{
    SetUpPlay();
    std::vector<byte> good = G_SaveGameBytes();
    savegame_t sg;
    // A null result means the file is good. Without this check the refusals below would prove
    // nothing, as a parser that refused everything would pass.
    ASSERT_EQ(P_ParseSaveGame(good.data(), good.size(), &sg), nullptr);

    for (size_t len = 0; len < good.size(); len++)
    {
        const char *err = P_ParseSaveGame(good.data(), len, &sg);
        ASSERT_NE(err, nullptr) << "length " << len;
        ASSERT_EQ(strncmp(err, "Bad savegame", 12), 0) << err;
    }

    // Through the game: the level in play is left as it was.
    std::string path = File("bad.dsg");
    uint32_t sum = G_WorldChecksum();
    // The lengths cut the file at different places: nothing at all, inside the version text (30),
    // inside the player record (160, as that starts at 156), halfway, and just before the end
    // marker.
    for (size_t len : {(size_t)0, (size_t)30, (size_t)160, good.size() / 2, good.size() - 1})
    {
        WriteAll(path, std::vector<byte>(good.begin(), good.begin() + (long)len));
        // Cleared on each round, so that the 1 expected below comes from this load and not from
        // the one before.
        messageToPrint = 0;
        Load(path);
        EXPECT_EQ(messageToPrint, 1) << len;
        EXPECT_EQ(gamestate, GS_LEVEL);
        EXPECT_EQ(G_WorldChecksum(), sum) << len;
    }
    messageToPrint = 0;
    menuactive = false;

    // Random damage: refused, or loaded and playable.
    std::mt19937 gen(12345);
    int refused = 0, loaded = 0;
    for (int i = 0; i < 3000; i++)
    {
        std::vector<byte> bad = good;
        int changes = 1 + (int)(gen() % 4);
        for (int k = 0; k < changes; k++)
        {
            // One to four bytes are hit, by overwriting, by flipping one bit, or by flipping the
            // top bit (0x10 becomes 0x90 and the other way round). Changes can cancel out or store
            // the old value, hence the test for bad != good further down.
            size_t at = gen() % bad.size();
            switch (gen() % 3)
            {
            case 0:
                bad[at] = (byte)gen();
                break;
            case 1:
                bad[at] ^= (byte)(1u << (gen() % 8));
                break;
            default:
                bad[at] = (byte)(bad[at] + 0x80);
                break;
            }
        }
        const char *err = P_ParseSaveGame(bad.data(), bad.size(), &sg);
        if (err)
        {
            EXPECT_EQ(strncmp(err, "Bad savegame", 12), 0) << err;
            refused++;
            continue;
        }
        // All 3000 files go through the parser, but at most 150 are loaded and played, which keeps
        // the run short.
        if (loaded < 150 && bad != good)
        {
            WriteAll(path, bad);
            G_LoadGame(path.c_str(), 0, false);
            G_DoLoadGame();
            if (messageToPrint)
            {
                // A version or data question: answer yes.
                messageToPrint = 0;
                menuactive = false;
                G_ForcedLoadGame();
                G_DoLoadGame();
            }
            ASSERT_EQ(gamestate, GS_LEVEL);
            // Four tics of play make the engine use the loaded data, so a bad value the parser let
            // through has a chance to show.
            for (int t = 0; t < 4; t++)
            {
                players[0].cmd = ScriptCmd(t);
                P_Ticker();
            }
            loaded++;
        }
    }
    // Lower bounds on both outcomes, so the test cannot pass by refusing all the files or by
    // accepting them all.
    EXPECT_GT(refused, 300);
    EXPECT_GT(loaded, 10);
    messageToPrint = 0;
    menuactive = false;
}

TEST_F(SaveTest, ChecksOfSingleFields)
{
    SetUpPlay();
    std::vector<byte> good = G_SaveGameBytes();
    size_t n = 1; // empty WAD list
    // The same rounding as in FileLayoutIsPinned; here it gives 156.
    size_t players_at = (154 + n + 3) & ~(size_t)3;
    // Stores the low byte first: 100000, which is 0x186A0, becomes A0 86 01 00.
    auto put32 = [](std::vector<byte> &f, size_t at, uint32_t v) {
        for (int i = 0; i < 4; i++)
            f[at + (size_t)i] = (byte)(v >> (8 * i));
    };
    struct Case
    {
        const char *what;
        size_t at;
        uint32_t value;
        bool four;
    };
    size_t world = players_at + SAVE_PLAYER_SIZE; // the world section
    // One value out of range per case in a file that is otherwise good, so a refusal must come
    // from that field. "four" tells whether four bytes are written or one.
    std::vector<Case> cases = {
        {"skill", 41, 9, false},
        {"music", 84 + n, 100, false},
        {"player state", players_at + 4, 7, true},
        {"weapon", players_at + 120, 99, true},
        {"psprite state", players_at + 252, 100000, true},
        {"colour map", players_at + 244, 1000, true},
        {"sector flat", world + 8, 30000, false},
    };
    savegame_t sg;
    for (const Case &c : cases)
    {
        std::vector<byte> bad = good;
        if (c.four)
            put32(bad, c.at, c.value);
        else
            bad[c.at] = (byte)c.value;
        // The flat is a 16-bit number, so neither way of writing above fits it: 30000, or 0x7530,
        // goes in as 30 and then 75.
        if (std::string(c.what) == "sector flat")
        {
            bad[c.at] = (byte)c.value;
            bad[c.at + 1] = (byte)(c.value >> 8);
        }
        const char *err = P_ParseSaveGame(bad.data(), bad.size(), &sg);
        ASSERT_NE(err, nullptr) << c.what;
        EXPECT_EQ(strncmp(err, "Bad savegame", 12), 0) << c.what;
    }
    // A one-sided line made two-sided.
    ASSERT_EQ(lines[0].sidenum[1], -1);
    {
        std::vector<byte> bad = good;
        bad[world + (size_t)numsectors * 18] |= ML_TWOSIDED;
        EXPECT_NE(P_ParseSaveGame(bad.data(), bad.size(), &sg), nullptr);
    }
    // An unknown map is refused before anything is started.
    std::vector<byte> bad = good;
    bad[43] = 40;
    EXPECT_NE(P_ParseSaveGame(bad.data(), bad.size(), &sg), nullptr);
}

TEST_F(SaveTest, SignatureQuestionAndForcedLoad)
{
    SetUpPlay();
    // The WAD list goes into the file and comes back as text.
    const char *oldwads[2] = {wadfiles[0], wadfiles[1]};
    int oldnum = numwadfiles;
    wadfiles[0] = "/data/base.wad";
    // The percent signs check that file names reach the message as plain text and are not taken as
    // a format.
    wadfiles[1] = "odd%s%n.wad";
    numwadfiles = 2;
    std::vector<byte> f = G_SaveGameBytes();
    // The list is put back before anything else runs, since the engine's own list must not name
    // files that do not exist.
    wadfiles[0] = oldwads[0];
    wadfiles[1] = oldwads[1];
    numwadfiles = oldnum;
    EXPECT_EQ(std::string((const char *)f.data() + 52), "/data/base.wad\nodd%s%n.wad\n");
    uint32_t sum = G_WorldChecksum();
    f[44] ^= 1; // another map's data
    std::string path = File("sig.dsg");
    WriteAll(path, f);
    // Moves the game on, so that "later" stands for the level in play and "sum" for the saved one,
    // and the checks can tell which of them is there.
    Tics(5);
    uint32_t later = G_WorldChecksum();
    G_LoadGame(path.c_str(), 0, false);
    G_DoLoadGame();
    EXPECT_EQ(messageToPrint, 1);
    ASSERT_NE(messageString, nullptr);
    EXPECT_EQ(std::string(messageString),
              "Incompatible Savegame!!!\nWads expected:\n\n/data/base.wad\nodd%s%n.wad\n\nAre you sure?");
    EXPECT_EQ(G_WorldChecksum(), later); // nothing loaded yet
    messageToPrint = 0;
    menuactive = false;
    // Takes no file name: it repeats the load asked for above, this time without the question.
    G_ForcedLoadGame();
    EXPECT_EQ(gameaction, ga_loadgame);
    G_DoLoadGame();
    EXPECT_EQ(G_WorldChecksum(), sum);

    // A different version string asks too.
    f[44] ^= 1;
    // Changes the first digit of "QuabVer 203", so the version reads 903.
    f[24 + 8] = '9';
    messageToPrint = 0;
    menuactive = false;
    WriteAll(path, f);
    G_LoadGame(path.c_str(), 0, false);
    G_DoLoadGame();
    EXPECT_EQ(messageToPrint, 1);
    EXPECT_STREQ(messageString, "Different Savegame Version!!!\n\nAre you sure?");
}

TEST_F(SaveTest, AFailedWriteLeavesThePreviousSaveIntact)
{
    SetUpPlay();
    snprintf(basesavegame, sizeof basesavegame, "%s", dir.path.c_str());
    snprintf(savegamename, sizeof savegamename, "%s", "tavlin_sav");
    savegameslot = 2;
    snprintf(savedescription, sizeof savedescription, "%s", "first");
    G_DoSaveGame();
    char name[4200];
    G_SaveGameName(name, sizeof name, 2);
    std::vector<byte> old = ReadAll(name);
    ASSERT_FALSE(old.empty());
    EXPECT_STREQ(players[0].message, "game saved.");

    Tics(10);
    // Cleared so that a message found after the second save must come from that save.
    players[0].message = nullptr;
    // Files may not grow beyond 100 bytes: the write of the new save fails.
    struct rlimit saved, small = {100, 0};
    getrlimit(RLIMIT_FSIZE, &saved);
    // The hard limit stays as it was, because a process without privileges that lowers it cannot
    // raise it again. Only the soft limit drops to 100.
    small.rlim_max = saved.rlim_max;
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write just returns an error, which is the case under test.
    auto oldsig = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    snprintf(savedescription, sizeof savedescription, "%s", "second");
    G_DoSaveGame();
    // Limit and signal handler are restored before the first check, so a failing check cannot
    // leave them in force for other tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldsig);

    EXPECT_EQ(ReadAll(name), old);
    ASSERT_NE(players[0].message, nullptr);
    EXPECT_STRNE(players[0].message, "game saved.");
    // A failed save still finishes the request: no action is left pending and the description is
    // cleared.
    EXPECT_EQ(gameaction, ga_nothing);
    EXPECT_EQ(savedescription[0], 0);
}

TEST_F(SaveTest, RecordFromASaveAndPlayItBackInStep)
{
    SetUpPlay();
    snprintf(basesavegame, sizeof basesavegame, "%s", dir.path.c_str());
    snprintf(savegamename, sizeof savegamename, "%s", "tavlin_sav");
    savegameslot = 4;
    G_DoSaveGame();
    char save[4200];
    G_SaveGameName(save, sizeof save, 4);
    std::vector<byte> savebytes = ReadAll(save);
    ASSERT_FALSE(savebytes.empty());

    // -recordfrom 4 NAME: load, then record.
    std::string demo = File("fromsave");
    // This comes before the load, which is what starts the recording at the saved position.
    G_RecordDemo(demo.c_str());
    G_LoadGame(save, 4, true);
    G_DoLoadGame();
    ASSERT_TRUE(demorecording);
    ASSERT_EQ(gamestate, GS_LEVEL);
    constexpr int TICS = 60;
    std::vector<uint32_t> rec;
    for (int t = 0; t < TICS; t++)
    {
        // G_Ticker takes the player's command from the slot for the current gametic, so the slot
        // is filled first and gametic goes up afterwards.
        netcmds[consoleplayer][gametic % BACKUPTICS] = ScriptCmd(t);
        G_Ticker();
        gametic++;
        rec.push_back(G_WorldChecksum());
    }
    size_t len;
    const byte *buf = G_DemoBuffer(&len);
    ASSERT_NE(buf, nullptr);
    wadkit::Bytes bytes(buf, buf + len);
    // The recording is cut off here by hand, so the end marker has to be added to the copied
    // bytes. The copy also keeps the demo independent of the engine's buffer when the level is
    // started again.
    bytes.push_back(DEMOMARKER);
    demorecording = false;

    // -loadgame 4 -playdemo NAME on a fresh start with the demo in the
    // data: the demo goes on from the saved position.
    StartLevel(kSaveMap, 203, 0, {ExtraLump{"FROMSAVE", bytes}});
    // Moves the fresh level away from its start, so the checksums can match only if the load
    // really sets the saved position.
    Tics(3);
    singledemo = true;
    G_DeferedPlayDemo("FROMSAVE");
    G_LoadGame(save, 4, true);
    G_DoLoadGame();
    ASSERT_TRUE(demoplayback);
    std::vector<uint32_t> play;
    // No commands are supplied here, as they come from the demo. If playback ended early the loop
    // would stop, and the size check below would report it.
    for (int t = 0; t < TICS && demoplayback; t++)
    {
        G_Ticker();
        gametic++;
        play.push_back(G_WorldChecksum());
    }
    ASSERT_EQ(play.size(), rec.size());
    for (size_t t = 0; t < play.size(); t++)
        ASSERT_EQ(play[t], rec[t]) << "tic " << t;
    demoplayback = false;
    singledemo = false;
}

TEST_F(SaveTest, ABadFileFromTheCommandLineGoesToTheTitleLoop)
{
    SetUpPlay();
    std::vector<byte> f = G_SaveGameBytes();
    // Takes off the last nine bytes, the end marker among them, so the file is refused.
    f.resize(f.size() - 9);
    std::string path = File("cmd.dsg");
    WriteAll(path, f);
    // Asks for a recording that would start with the load, to see that the refusal cancels it.
    G_RecordDemo(File("never").c_str());
    G_LoadGame(path.c_str(), 1, true);
    G_DoLoadGame();
    EXPECT_EQ(gamestate, GS_DEMOSCREEN);
    EXPECT_FALSE(demorecording); // the recording that was to start from it is dropped
    EXPECT_EQ(messageToPrint, 0);

    // A missing file is refused the same way, not fatally.
    G_LoadGame(File("missing.dsg").c_str(), 1, true);
    G_DoLoadGame();
    EXPECT_EQ(gamestate, GS_DEMOSCREEN);
}
