// The built-in play and sound tables: every index in range, frames within
// each sprite's set, no zero-tic cycles, and the rows the game's data and
// patches rely on.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "d_items.h"
#include "d_player.h"
#include "info.h"
#include "p_enemy.h"
#include "p_mobj.h"
#include "p_pspr.h"
#include "sounds.h"

namespace
{
// One map unit in fixed point. The rows below give sizes in whole units and multiply by U when
// they compare with the table.
constexpr fixed_t U = FIXED_ONE;

// A state's frame field packs two things: the full-bright flag and the frame number, where 0 is
// the letter A. Bright and Frame take them apart so that rows can state each on its own.
bool Bright(const state_t &s) { return (s.frame & FF_FULLBRIGHT) != 0; }
int64_t Frame(const state_t &s) { return s.frame & FF_FRAMEMASK; }

// Counts the states that run an action, adding each comparison as 0 or 1. An exact count catches
// an action that was dropped from a state or added to another one, which checks of single rows
// would miss.
int CountAction(actionf_t a)
{
    int n = 0;
    for (const state_t &s : states)
        n += s.action == a;
    return n;
}
} // namespace

// Range checks on every number that the tables use as an index into another table. They come down
// to "at least 0 and below the count", so a state, sprite or sound added to one table without the
// others shows up here.
TEST(Tables, EveryIndexIsInRange)
{
    for (int i = 0; i < NUMSTATES; i++)
    {
        const state_t &s = states[i];
        SCOPED_TRACE(testing::Message() << "state " << i);
        EXPECT_GE(s.sprite, 0);
        EXPECT_LT(s.sprite, NUMSPRITES);
        EXPECT_GE(s.nextstate, 0);
        EXPECT_LT(s.nextstate, NUMSTATES);
        // -1 is the one negative duration allowed: such a state lasts until something else changes
        // it.
        EXPECT_GE(s.tics, -1);
        // Clearing the two known parts must leave nothing, so a stray bit in the frame field fails
        // even when the frame number itself looks right.
        EXPECT_EQ(s.frame & ~(FF_FULLBRIGHT | FF_FRAMEMASK), 0);
        EXPECT_EQ(s.misc1, 0);
        EXPECT_EQ(s.misc2, 0);
    }
    for (int i = 0; i < NUMMOBJTYPES; i++)
    {
        const mobjinfo_t &m = mobjinfo[i];
        SCOPED_TRACE(testing::Message() << "thing type " << i);
        // S_NULL is a valid entry in any of these fields and passes the range check; it marks a
        // thing that lacks that behaviour, as the player's raisestate does.
        for (statenum_t st : {m.spawnstate, m.seestate, m.painstate, m.meleestate, m.missilestate,
                              m.deathstate, m.xdeathstate, m.raisestate})
        {
            EXPECT_GE(st, 0);
            EXPECT_LT(st, NUMSTATES);
        }
        for (int snd : {m.seesound, m.attacksound, m.painsound, m.deathsound, m.activesound})
        {
            EXPECT_GE(snd, 0);
            EXPECT_LT(snd, NUMSFX);
        }
        EXPECT_GE(m.painchance, 0);
        // The upper bound is 256 and not 255, since the MT_SKULL and MT_YARB rows hold 256.
        EXPECT_LE(m.painchance, 256);
        EXPECT_GT(m.radius, 0);
        EXPECT_GT(m.height, 0);
        EXPECT_GT(m.mass, 0);
    }
    for (const weaponinfo_t &w : weaponinfo)
        for (statenum_t st : {w.upstate, w.downstate, w.readystate, w.atkstate, w.flashstate})
        {
            EXPECT_GE(st, 0);
            EXPECT_LT(st, NUMSTATES);
        }
    // Entry 0 is skipped as the place of "no sound", and a link may not point at it either. A link
    // is a pointer into S_sfx itself, so its range is checked by address: from entry 1 up to, but
    // not including, the end.
    for (int i = 1; i < NUMSFX; i++)
        if (S_sfx[i].link)
        {
            EXPECT_GE(S_sfx[i].link, &S_sfx[1]);
            EXPECT_LT(S_sfx[i].link, &S_sfx[NUMSFX]);
        }
}

TEST(Tables, SpriteNamesAndFrames)
{
    // The name list carries one extra null entry after the last sprite. The assertion stops the
    // test on a mismatch, because the loop below would otherwise read names by a wrong count.
    ASSERT_EQ(sprnames[NUMSPRITES], nullptr);
    std::set<std::string> names;
    for (int i = 0; i < NUMSPRITES; i++)
    {
        // This must come before strlen, and it has to be an assertion that ends the test, as a
        // null name would crash the next check.
        ASSERT_NE(sprnames[i], nullptr) << i;
        ASSERT_EQ(std::strlen(sprnames[i]), 4u) << i;
        for (int k = 0; k < 4; k++)
            EXPECT_TRUE((sprnames[i][k] >= 'A' && sprnames[i][k] <= 'Z') ||
                        (sprnames[i][k] >= '0' && sprnames[i][k] <= '9'))
                << sprnames[i];
        names.insert(sprnames[i]);
    }
    // The set drops duplicates, so its size equals NUMSPRITES only if no two sprites share a name.
    EXPECT_EQ(names.size(), (size_t)NUMSPRITES) << "sprite names are unique";
    EXPECT_STREQ(sprnames[SPR_TROO], "TROO");
    EXPECT_STREQ(sprnames[SPR_PLAY], "PLAY");
    EXPECT_STREQ(sprnames[SPR_ZIV1], "ZIV1");

    // The frames the states use of each sprite run from the first letter
    // without a gap (sprite lumps exist for exactly those frames), and stay
    // within the letters a sprite lump name can carry.
    std::map<int, std::set<int64_t>> used;
    // Collects, for each sprite, the distinct frame numbers that any state draws. The full-bright
    // flag is stripped first, so a bright and a dark use of the same letter count once.
    for (const state_t &s : states)
        used[s.sprite].insert(Frame(s));
    for (int i = 0; i < NUMSPRITES; i++)
    {
        SCOPED_TRACE(sprnames[i]);
        // An unused sprite would get an empty set, and reading its first or last element below
        // would be undefined, so the test stops here instead.
        ASSERT_TRUE(used.count(i)) << "no state draws this sprite";
        const std::set<int64_t> &f = used[i];
        EXPECT_EQ(*f.begin(), 0);
        // The set is sorted and free of duplicates, so starting at 0 and ending at size - 1 proves
        // there is no gap. For example {0, 1, 3} ends at 3 while size - 1 is 2, and fails.
        EXPECT_EQ(*f.rbegin(), (int64_t)f.size() - 1) << "frames are contiguous from A";
        EXPECT_LT(*f.rbegin(), 29);
    }
    // A few sprites whose frame sets are known from the lumps.
    EXPECT_EQ(*used[SPR_PLAY].rbegin(), 22); // PLAYW
    EXPECT_EQ(*used[SPR_VILE].rbegin(), 28); // VILE]
    EXPECT_EQ(*used[SPR_SSWV].rbegin(), 21); // SSWVV
    EXPECT_EQ(*used[SPR_SPID].rbegin(), 18); // SPIDS
    EXPECT_EQ(*used[SPR_FIRE].rbegin(), 7);  // FIREH
    EXPECT_EQ(*used[SPR_SHT2].rbegin(), 9);  // SHT2J
}

// A state with zero tics is left at once for its successor, within the same tic. A ring of such
// states would never let the game go on, so each state is tried as a starting point.
TEST(Tables, NoZeroTicCycles)
{
    for (int start = 0; start < NUMSTATES; start++)
    {
        std::set<int> seen;
        int s = start;
        // The walk ends at the first state that takes time, -1 included, or at S_NULL.
        // S_LIGHTDONE, for instance, has 0 tics and leads straight to S_NULL. Otherwise a state
        // met twice means a ring, and the failed insert ends the test before the loop can run
        // forever.
        while (states[s].tics == 0 && s != S_NULL)
        {
            ASSERT_TRUE(seen.insert(s).second) << "zero-tic cycle through state " << s << " from " << start;
            s = states[s].nextstate;
        }
    }
}

// Full rows for a sample of states, chosen at the points where sequences start, loop, act or end.
// Read together they give timings: the pistol's attack takes 4 + 6 + 4 + 5 = 19 tics before it
// returns to S_PISTOL, and the shot falls at the start of the second state.
TEST(Tables, TellingSequences)
{
    struct Row
    {
        statenum_t state;
        spritenum_t sprite;
        int64_t frame;
        bool bright;
        int64_t tics;
        actionf_t action;
        statenum_t next;
    };
    const Row rows[] = {
        {S_NULL, SPR_TROO, 0, false, -1, nullptr, S_NULL},
        {S_PISTOL, SPR_PISG, 0, false, 1, A_WeaponReady, S_PISTOL},
        {S_PISTOLDOWN, SPR_PISG, 0, false, 1, A_Lower, S_PISTOLDOWN},
        {S_PISTOLUP, SPR_PISG, 0, false, 1, A_Raise, S_PISTOLUP},
        {S_PISTOL1, SPR_PISG, 0, false, 4, nullptr, S_PISTOL2},
        {S_PISTOL2, SPR_PISG, 1, false, 6, A_FirePistol, S_PISTOL3},
        {S_PISTOL3, SPR_PISG, 2, false, 4, nullptr, S_PISTOL4},
        {S_PISTOL4, SPR_PISG, 1, false, 5, A_ReFire, S_PISTOL},
        {S_PISTOLFLASH, SPR_PISF, 0, true, 7, A_Light1, S_LIGHTDONE},
        {S_LIGHTDONE, SPR_SHTG, 4, false, 0, A_Light0, S_NULL},
        {S_POSS_STND, SPR_POSS, 0, false, 10, A_Look, S_POSS_STND2},
        {S_POSS_STND2, SPR_POSS, 1, false, 10, A_Look, S_POSS_STND},
        {S_POSS_RUN8, SPR_POSS, 3, false, 4, A_Chase, S_POSS_RUN1},
        {S_POSS_ATK1, SPR_POSS, 4, false, 10, A_FaceTarget, S_POSS_ATK2},
        {S_POSS_ATK2, SPR_POSS, 5, false, 8, A_PosAttack, S_POSS_ATK3},
        {S_POSS_ATK3, SPR_POSS, 4, false, 8, nullptr, S_POSS_RUN1},
        {S_POSS_PAIN, SPR_POSS, 6, false, 3, nullptr, S_POSS_PAIN2},
        {S_POSS_PAIN2, SPR_POSS, 6, false, 3, A_Pain, S_POSS_RUN1},
        {S_POSS_DIE2, SPR_POSS, 8, false, 5, A_Scream, S_POSS_DIE3},
        {S_POSS_DIE3, SPR_POSS, 9, false, 5, A_Fall, S_POSS_DIE4},
        {S_POSS_DIE5, SPR_POSS, 11, false, -1, nullptr, S_NULL},
        {S_POSS_XDIE2, SPR_POSS, 13, false, 5, A_XScream, S_POSS_XDIE3},
        {S_POSS_XDIE9, SPR_POSS, 20, false, -1, nullptr, S_NULL},
        {S_POSS_RAISE4, SPR_POSS, 7, false, 5, nullptr, S_POSS_RUN1},
        {S_PLAY, SPR_PLAY, 0, false, -1, nullptr, S_NULL},
        {S_PLAY_RUN4, SPR_PLAY, 3, false, 4, nullptr, S_PLAY_RUN1},
        {S_PLAY_ATK1, SPR_PLAY, 4, false, 12, nullptr, S_PLAY},
        {S_PLAY_ATK2, SPR_PLAY, 5, true, 6, nullptr, S_PLAY_ATK1},
        {S_PLAY_PAIN2, SPR_PLAY, 6, false, 4, A_Pain, S_PLAY},
        {S_PLAY_DIE2, SPR_PLAY, 8, false, 10, A_PlayerScream, S_PLAY_DIE3},
        {S_PLAY_DIE7, SPR_PLAY, 13, false, -1, nullptr, S_NULL},
        {S_PLAY_XDIE3, SPR_PLAY, 16, false, 5, A_Fall, S_PLAY_XDIE4},
        {S_PLAY_XDIE9, SPR_PLAY, 22, false, -1, nullptr, S_NULL},
        {S_PUFF1, SPR_PUFF, 0, true, 4, nullptr, S_PUFF2},
        {S_PUFF4, SPR_PUFF, 3, false, 4, nullptr, S_NULL},
        {S_BLOOD1, SPR_BLUD, 2, false, 8, nullptr, S_BLOOD2},
        {S_BLOOD3, SPR_BLUD, 0, false, 8, nullptr, S_NULL},
        {S_ROCKET, SPR_MISL, 0, true, 1, nullptr, S_ROCKET},
        {S_EXPLODE1, SPR_MISL, 1, true, 8, A_Explode, S_EXPLODE2},
        {S_EXPLODE2, SPR_MISL, 2, true, 6, nullptr, S_EXPLODE3},
        {S_EXPLODE3, SPR_MISL, 3, true, 4, nullptr, S_NULL},
        {S_BAR1, SPR_BAR1, 0, false, 6, nullptr, S_BAR2},
        {S_BAR2, SPR_BAR1, 1, false, 6, nullptr, S_BAR1},
        {S_BEXP2, SPR_BEXP, 1, true, 5, A_Scream, S_BEXP3},
        {S_BEXP4, SPR_BEXP, 3, true, 10, A_Explode, S_BEXP5},
        {S_ZIV1, SPR_ZIV1, 0, false, -1, nullptr, S_ZIV1},
    };
    for (const Row &r : rows)
    {
        // Rows are looked up by state number, so their order here is free; a row shifted within
        // the states table itself shows up as several mismatches at once.
        const state_t &s = states[r.state];
        SCOPED_TRACE(testing::Message() << "state " << r.state);
        EXPECT_EQ(s.sprite, r.sprite);
        EXPECT_EQ(Frame(s), r.frame);
        EXPECT_EQ(Bright(s), r.bright);
        EXPECT_EQ(s.tics, r.tics);
        EXPECT_EQ(s.action, r.action);
        EXPECT_EQ(s.nextstate, r.next);
    }
    // Each walking frame is held for two states. Adding i to S_POSS_RUN1 relies on the eight run
    // states being consecutive in the enum.
    const int64_t runframes[8] = {0, 0, 1, 1, 2, 2, 3, 3};
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(Frame(states[S_POSS_RUN1 + i]), runframes[i]);
    // The teleport fog flickers between its first two frames before it runs through the rest.
    // Twelve bright states of 6 tics make 72 tics in all, each leading to the next and the last
    // one to S_NULL.
    const int64_t tfog[12] = {0, 1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int i = 0; i < 12; i++)
    {
        const state_t &s = states[S_TFOG + i];
        EXPECT_EQ(Frame(s), tfog[i]);
        EXPECT_TRUE(Bright(s));
        EXPECT_EQ(s.tics, 6);
        EXPECT_EQ(s.nextstate, i < 11 ? S_TFOG + i + 1 : S_NULL);
    }
}

// Checks only the action of each state, for places where a wrong function would change play
// without any sign in the picture. The counts after the rows then cover the states that are not
// listed.
TEST(Tables, ActionsSitWhereTheGameExpectsThem)
{
    struct Row
    {
        statenum_t state;
        actionf_t action;
    };
    const Row rows[] = {
        {S_SAWB, A_WeaponReady}, {S_DSGUN4, A_CheckReload}, {S_MISSILE1, A_GunFlash},
        {S_BFG2, A_GunFlash}, {S_PUNCH2, A_Punch}, {S_SAW1, A_Saw}, {S_SAW2, A_Saw},
        {S_SGUN2, A_FireShotgun}, {S_DSGUN2, A_FireShotgun2}, {S_DSGUN5, A_OpenShotgun2},
        {S_DSGUN7, A_LoadShotgun2}, {S_DSGUN9, A_CloseShotgun2}, {S_CHAIN1, A_FireCGun},
        {S_CHAIN2, A_FireCGun}, {S_MISSILE2, A_FireMissile}, {S_PLASMA1, A_FirePlasma},
        {S_BFG1, A_BFGsound}, {S_BFG3, A_FireBFG}, {S_BFGLAND3, A_BFGSpray},
        {S_SPID_ATK2, A_SPosAttack}, {S_SPID_ATK3, A_SPosAttack}, {S_TRACER, A_Tracer},
        {S_TRACER2, A_Tracer}, {S_FATT_ATK1, A_FatRaise}, {S_FATT_ATK2, A_FatAttack1},
        {S_FATT_ATK5, A_FatAttack2}, {S_FATT_ATK8, A_FatAttack3}, {S_SKULL_ATK2, A_SkullAttack},
        {S_PAIN_ATK4, A_PainAttack}, {S_PAIN_DIE5, A_PainDie}, {S_FATT_DIE10, A_BossDeath},
        {S_BOSS_DIE7, A_BossDeath}, {S_SPID_DIE11, A_BossDeath}, {S_BSPI_DIE7, A_BossDeath},
        {S_CYBER_DIE10, A_BossDeath}, {S_COMMYARB11, A_YarbDie}, {S_FIRE1, A_StartFire},
    };
    for (const Row &r : rows)
        EXPECT_EQ(states[r.state].action, r.action) << "state " << r.state;

    EXPECT_EQ(CountAction(A_Look), 33);
    EXPECT_EQ(CountAction(A_Chase), 122);
    EXPECT_EQ(CountAction(A_FaceTarget), 43);
    // The rows above name five of these six states; the sixth belongs to the second baron.
    EXPECT_EQ(CountAction(A_BossDeath), 6); // both barons
    // Walks the fire's states by number, so S_FIRE1 to S_FIRE30 must stay consecutive in the enum.
    for (int s = S_FIRE1; s <= S_FIRE30; s++)
    {
        actionf_t a = states[s].action;
        EXPECT_TRUE(a == A_StartFire || a == A_Fire || a == A_FireCrackle) << s;
    }
}

// Checks each weapon's five entry states, then follows the attack and flash sequences through
// nextstate to see that they arrive where the weapon code needs them. A weapon whose attack never
// came back to its ready state could not be fired or lowered again.
TEST(Tables, WeaponsRunTheirStates)
{
    struct Row
    {
        weapontype_t w;
        ammotype_t ammo;
        statenum_t up, down, ready, atk, flash;
    };
    const Row rows[] = {
        {wp_fist, am_noammo, S_PUNCHUP, S_PUNCHDOWN, S_PUNCH, S_PUNCH1, S_NULL},
        {wp_pistol, am_clip, S_PISTOLUP, S_PISTOLDOWN, S_PISTOL, S_PISTOL1, S_PISTOLFLASH},
        {wp_shotgun, am_shell, S_SGUNUP, S_SGUNDOWN, S_SGUN, S_SGUN1, S_SGUNFLASH1},
        {wp_chaingun, am_clip, S_CHAINUP, S_CHAINDOWN, S_CHAIN, S_CHAIN1, S_CHAINFLASH1},
        {wp_missile, am_misl, S_MISSILEUP, S_MISSILEDOWN, S_MISSILE, S_MISSILE1, S_MISSILEFLASH1},
        {wp_plasma, am_cell, S_PLASMAUP, S_PLASMADOWN, S_PLASMA, S_PLASMA1, S_PLASMAFLASH1},
        {wp_bfg, am_cell, S_BFGUP, S_BFGDOWN, S_BFG, S_BFG1, S_BFGFLASH1},
        {wp_chainsaw, am_noammo, S_SAWUP, S_SAWDOWN, S_SAW, S_SAW1, S_NULL},
        {wp_supershotgun, am_shell, S_DSGUNUP, S_DSGUNDOWN, S_DSGUN, S_DSGUN1, S_DSGUNFLASH1},
    };
    for (const Row &r : rows)
    {
        const weaponinfo_t &w = weaponinfo[r.w];
        SCOPED_TRACE(testing::Message() << "weapon " << r.w);
        EXPECT_EQ(w.ammo, r.ammo);
        EXPECT_EQ(w.upstate, r.up);
        EXPECT_EQ(w.downstate, r.down);
        EXPECT_EQ(w.readystate, r.ready);
        EXPECT_EQ(w.atkstate, r.atk);
        EXPECT_EQ(w.flashstate, r.flash);
        EXPECT_EQ(states[w.upstate].action, A_Raise);
        EXPECT_EQ(states[w.downstate].action, A_Lower);
        EXPECT_EQ(states[w.readystate].action, A_WeaponReady);
        // The attack sequence ends in A_ReFire, which leads back to ready.
        int s = w.atkstate, steps = 0;
        // At most 20 steps, so a sequence that loops without A_ReFire ends the walk and fails the
        // assertion below instead of hanging. The pistol needs three: S_PISTOL1, 2 and 3 lead to
        // S_PISTOL4, whose successor is S_PISTOL, the ready state.
        while (states[s].action != A_ReFire && steps++ < 20)
            s = states[s].nextstate;
        ASSERT_EQ(states[s].action, A_ReFire);
        EXPECT_EQ(states[s].nextstate, w.readystate);
        // Flash sequences end by turning the light off.
        if (w.flashstate != S_NULL)
        {
            // Every state before S_LIGHTDONE must be full bright; S_LIGHTDONE itself is dark and
            // is not tested. The fist and the chainsaw have S_NULL here and skip the walk. The
            // step limit again turns a loop into a failure.
            s = w.flashstate;
            steps = 0;
            while (s != S_LIGHTDONE && steps++ < 20)
            {
                EXPECT_TRUE(Bright(states[s]));
                s = states[s].nextstate;
            }
            EXPECT_EQ(s, S_LIGHTDONE);
        }
    }
    // Both lists are in the order of the ammo type enum, so a change in that order fails here as
    // well. The first type has a limit of 200 and 10 rounds to a clip, the last a limit of 50 and
    // 1.
    EXPECT_EQ((std::vector<int>(maxammo, maxammo + NUMAMMO)), (std::vector<int>{200, 50, 300, 50}));
    EXPECT_EQ((std::vector<int>(clipammo, clipammo + NUMAMMO)), (std::vector<int>{10, 4, 20, 1}));
}

TEST(Tables, ThingRows)
{
    // Shared flag sets for the rows. The lost soul uses SS and not KILL, so it does not count
    // towards the kill total, although it is as solid and shootable as the other monsters.
    const int32_t SS = MF_SOLID | MF_SHOOTABLE;
    const int32_t KILL = SS | MF_COUNTKILL;
    struct Row
    {
        mobjtype_t type;
        // An editor number of -1 means that no map thing can place this type, as with the player
        // here and the missiles below.
        int ednum, health, speed, radius, height, mass, painchance, reaction;
        int32_t flags;
    };
    const Row rows[] = {
        {MT_PLAYER, -1, 100, 0, 16, 56, 100, 255, 0, SS | MF_DROPOFF | MF_PICKUP | MF_NOTDMATCH},
        {MT_POSSESSED, 3004, 20, 8, 20, 56, 100, 200, 8, KILL},
        {MT_SHOTGUY, 9, 30, 8, 20, 56, 100, 170, 8, KILL},
        {MT_VILE, 64, 700, 15, 20, 56, 500, 10, 8, KILL},
        {MT_UNDEAD, 66, 300, 10, 20, 56, 500, 100, 8, KILL},
        {MT_FATSO, 67, 600, 8, 48, 64, 1000, 80, 8, KILL},
        {MT_CHAINGUY, 65, 70, 8, 20, 56, 100, 170, 8, KILL},
        {MT_TROOP, 3001, 60, 8, 20, 56, 100, 200, 8, KILL},
        {MT_SERGEANT, 3002, 150, 10, 30, 56, 400, 180, 8, KILL},
        {MT_SHADOWS, 58, 150, 10, 30, 56, 400, 180, 8, KILL | MF_SHADOW},
        {MT_HEAD, 3005, 400, 8, 31, 56, 400, 128, 8, KILL | MF_FLOAT | MF_NOGRAVITY},
        {MT_BRUISER, 3003, 1000, 8, 24, 64, 1000, 50, 8, KILL},
        {MT_KNIGHT, 69, 500, 8, 24, 64, 1000, 50, 8, KILL},
        {MT_SKULL, 3006, 100, 8, 16, 56, 50, 256, 8, SS | MF_FLOAT | MF_NOGRAVITY},
        {MT_SPIDER, 7, 3000, 12, 128, 100, 1000, 40, 8, KILL},
        {MT_BABY, 68, 500, 12, 64, 64, 600, 128, 8, KILL},
        {MT_CYBORG, 16, 4000, 16, 40, 110, 1000, 20, 8, KILL},
        {MT_PAIN, 71, 400, 8, 31, 56, 400, 128, 8, KILL | MF_FLOAT | MF_NOGRAVITY},
        {MT_TROXSS, 84, 50, 8, 20, 56, 100, 170, 8, KILL},
        {MT_YARB, 72, 100, 0, 16, 72, 10000000, 256, 8, KILL | MF_SPAWNCEILING | MF_NOGRAVITY},
        {MT_BOSSBRAIN, 88, 250, 0, 16, 16, 10000000, 255, 8, SS},
        {MT_BARREL, 2035, 20, 0, 10, 42, 100, 0, 8, SS | MF_NOBLOOD},
    };
    for (const Row &r : rows)
    {
        const mobjinfo_t &m = mobjinfo[r.type];
        SCOPED_TRACE(testing::Message() << "thing type " << r.type);
        EXPECT_EQ(m.vornednum, r.ednum);
        EXPECT_EQ(m.spawnhealth, r.health);
        // Speed is a plain integer in these rows, while the missiles below store theirs in fixed
        // point. Giving one kind the other's scale would make it far too fast or nearly still.
        EXPECT_EQ(m.speed, r.speed);
        EXPECT_EQ(m.radius, r.radius * U);
        EXPECT_EQ(m.height, r.height * U);
        EXPECT_EQ(m.mass, r.mass);
        EXPECT_EQ(m.painchance, r.painchance);
        EXPECT_EQ(m.reactiontime, r.reaction);
        // Compared as a whole and not bit by bit, so an extra flag fails just as a missing one
        // does.
        EXPECT_EQ(m.flags, r.flags);
    }

    // The flags common to all missiles in the list. A row's extra field holds only what it adds,
    // such as MF_NOCLIP for MT_SPAWNSHOT, and the sum must match exactly.
    const int32_t MIS = MF_NOBLOCKMAP | MF_NOGRAVITY | MF_DROPOFF | MF_MISSILE;
    struct Missile
    {
        mobjtype_t type;
        int speed, radius, height, damage;
        int32_t extra;
        int launch, explode;
    };
    const Missile missiles[] = {
        {MT_TRACER, 10, 11, 8, 10, 0, sfx_skeatk, sfx_barexp},
        {MT_FATSHOT, 20, 6, 8, 8, (int32_t)MF_TRANSLUCENT, sfx_firsht, sfx_firxpl},
        {MT_BRUISERSHOT, 15, 6, 8, 8, (int32_t)MF_TRANSLUCENT, sfx_firsht, sfx_firxpl},
        {MT_SPAWNSHOT, 10, 6, 32, 3, MF_NOCLIP, sfx_bospit, sfx_firxpl},
        {MT_TROOPSHOT, 10, 6, 8, 3, (int32_t)MF_TRANSLUCENT, sfx_firsht, sfx_firxpl},
        {MT_HEADSHOT, 10, 6, 8, 5, (int32_t)MF_TRANSLUCENT, sfx_firsht, sfx_firxpl},
        {MT_ROCKET, 20, 11, 8, 20, 0, sfx_rlaunc, sfx_barexp},
        {MT_PLASMA, 25, 13, 8, 5, (int32_t)MF_TRANSLUCENT, sfx_plasma, sfx_firxpl},
        {MT_BFG, 25, 13, 8, 100, (int32_t)MF_TRANSLUCENT, sfx_None, sfx_rxplod},
        {MT_ARACHPLAZ, 25, 13, 8, 5, (int32_t)MF_TRANSLUCENT, sfx_plasma, sfx_firxpl},
    };
    for (const Missile &r : missiles)
    {
        const mobjinfo_t &m = mobjinfo[r.type];
        SCOPED_TRACE(testing::Message() << "missile " << r.type);
        EXPECT_EQ(m.vornednum, -1);
        // Here speed is fixed point: the rocket's 20 is stored as 20 * U.
        EXPECT_EQ(m.speed, r.speed * U);
        EXPECT_EQ(m.radius, r.radius * U);
        EXPECT_EQ(m.height, r.height * U);
        EXPECT_EQ(m.damage, r.damage);
        EXPECT_EQ(m.flags, MIS | r.extra);
        EXPECT_EQ(m.seesound, r.launch);
        EXPECT_EQ(m.deathsound, r.explode);
        if (r.type != MT_SPAWNSHOT) // the cube passes through everything
        {
            EXPECT_NE(m.deathstate, S_NULL) << "a missile has an explosion";
        }
    }
    // The lost soul does damage by flying into its target, so it has a damage value without being
    // in the missile list.
    EXPECT_EQ(mobjinfo[MT_SKULL].damage, 3);
}

// Single fields and flags of the things that are neither monsters nor missiles: the player, the
// barrel, effects, markers, pickups and decorations. Most groups share one size, so they are
// checked in loops that build the expected flags from a few exceptions.
TEST(Tables, TellingThingFields)
{
    const mobjinfo_t &p = mobjinfo[MT_PLAYER];
    EXPECT_EQ(p.spawnstate, S_PLAY);
    EXPECT_EQ(p.seestate, S_PLAY_RUN1);
    EXPECT_EQ(p.painstate, S_PLAY_PAIN);
    EXPECT_EQ(p.missilestate, S_PLAY_ATK1);
    EXPECT_EQ(p.deathstate, S_PLAY_DIE1);
    EXPECT_EQ(p.xdeathstate, S_PLAY_XDIE1);
    EXPECT_EQ(p.painsound, sfx_plpain);
    EXPECT_EQ(p.deathsound, sfx_pldeth);
    // The player has no raise sequence, so a dead player's body cannot be resurrected.
    EXPECT_EQ(p.raisestate, S_NULL);

    const mobjinfo_t &b = mobjinfo[MT_BARREL];
    EXPECT_EQ(b.spawnstate, S_BAR1);
    EXPECT_EQ(b.deathstate, S_BEXP);
    EXPECT_EQ(b.deathsound, sfx_barexp);

    for (mobjtype_t t : {MT_PUFF, MT_BLOOD, MT_TFOG, MT_IFOG, MT_SMOKE, MT_FIRE, MT_SPAWNFIRE, MT_EXTRABFG})
    {
        const mobjinfo_t &m = mobjinfo[t];
        SCOPED_TRACE(t);
        EXPECT_EQ(m.radius, 20 * U);
        EXPECT_EQ(m.height, 16 * U);
        EXPECT_EQ(m.spawnhealth, 1000);
        // Blood is the exception in this group: it keeps its gravity and so falls, and it is drawn
        // solid. MT_EXTRABFG floats like the others but is not translucent. MT_PUFF, for
        // comparison, gets all three flags.
        int32_t want = MF_NOBLOCKMAP;
        if (t != MT_BLOOD)
            want |= MF_NOGRAVITY;
        if (t != MT_BLOOD && t != MT_EXTRABFG)
            want |= (int32_t)MF_TRANSLUCENT;
        EXPECT_EQ(m.flags, want);
    }
    for (auto [t, h] : {std::pair{MT_TELEPORTMAN, 16}, std::pair{MT_BOSSTARGET, 32}, std::pair{MT_BOSSSPIT, 32}})
    {
        EXPECT_EQ(mobjinfo[t].flags, MF_NOSECTOR | MF_NOBLOCKMAP);
        EXPECT_EQ(mobjinfo[t].radius, 20 * U);
        EXPECT_EQ(mobjinfo[t].height, h * U);
    }
    for (mobjtype_t t : {MT_PUSH, MT_PULL})
    {
        EXPECT_EQ(mobjinfo[t].spawnstate, S_ZIV1);
        EXPECT_EQ(mobjinfo[t].flags, MF_NOBLOCKMAP);
        EXPECT_EQ(mobjinfo[t].mass, 10);
        // Not multiplied by U, unlike the sizes of other things, so these two are a tiny fraction
        // of a map unit across.
        EXPECT_EQ(mobjinfo[t].radius, 8) << "raw fixed_t units";
        EXPECT_EQ(mobjinfo[t].height, 8);
    }
    EXPECT_EQ(mobjinfo[MT_PUSH].vornednum, 5001);
    EXPECT_EQ(mobjinfo[MT_PULL].vornednum, 5002);

    // Pickups.
    const std::set<mobjtype_t> countitem = {MT_MISC2, MT_MISC3, MT_MISC12, MT_INV, MT_MISC13,
                                            MT_INS, MT_MISC15, MT_MISC16, MT_MEGA};
    // The exceptions to the plain MF_SPECIAL pickup are kept in sets, and the loop below adds a
    // flag for each set a type is in. MT_MEGA is in both, so it is expected to be special, counted
    // as an item and translucent.
    const std::set<mobjtype_t> translucent = {MT_MISC12, MT_INV, MT_INS, MT_MEGA};
    std::vector<mobjtype_t> pickups = {MT_INV, MT_INS, MT_MEGA, MT_CLIP, MT_CHAINGUN, MT_SHOTGUN, MT_SUPERSHOTGUN};
    for (int t = MT_MISC0; t <= MT_MISC28; t++)
        if (t != MT_INV && t != MT_INS && t != MT_MEGA && t != MT_CLIP && t != MT_CHAINGUN)
            pickups.push_back((mobjtype_t)t);
    // The range holds 29 numbered types, MT_MISC0 to MT_MISC28, plus the five named ones the loop
    // skips because they are already in the list. 29 and the seven listed by hand make 36. A type
    // inserted into that part of the enum changes the count.
    EXPECT_EQ(pickups.size(), 36u);
    for (mobjtype_t t : pickups)
    {
        const mobjinfo_t &m = mobjinfo[t];
        SCOPED_TRACE(t);
        EXPECT_EQ(m.radius, 20 * U);
        EXPECT_EQ(m.height, 16 * U);
        int32_t want = MF_SPECIAL;
        if (countitem.count(t))
            want |= MF_COUNTITEM;
        // Another test by enum range: the types from MT_MISC4 to MT_MISC9 are left out of
        // deathmatch, so their order in the enum matters.
        if (t >= MT_MISC4 && t <= MT_MISC9)
            want |= MF_NOTDMATCH;
        if (translucent.count(t))
            want |= (int32_t)MF_TRANSLUCENT;
        EXPECT_EQ(m.flags, want);
    }

    // Decorations: no pickups, radius 16 or 20 (the big tree 32), hanging
    // ones spawn on the ceiling without gravity.
    for (int t = MT_MISC29; t <= MT_MISC86; t++)
    {
        // The test of the spawn state below compares two conditions that must agree. A still
        // decoration has tics -1 and leads to S_NULL, so both are true; an animated one has a real
        // duration and a next state, so both are false. A mixture would make it vanish or name a
        // successor it never reaches.
        const mobjinfo_t &m = mobjinfo[t];
        SCOPED_TRACE(t);
        EXPECT_EQ(m.flags & ~(MF_SOLID | MF_SPAWNCEILING | MF_NOGRAVITY | MF_NOBLOCKMAP), 0);
        // Both flags or neither: a thing hung from the ceiling with gravity would drop to the
        // floor.
        EXPECT_EQ((m.flags & MF_SPAWNCEILING) != 0, (m.flags & MF_NOGRAVITY) != 0);
        if (t == MT_MISC76)
            EXPECT_EQ(m.radius, 32 * U);
        else
            EXPECT_TRUE(m.radius == 16 * U || m.radius == 20 * U);
        // Resting frames never end; the dead lost soul alone vanishes, as its
        // state is the lost soul's last death frame.
        if (t != MT_MISC65)
            EXPECT_EQ(states[m.spawnstate].nextstate == S_NULL, states[m.spawnstate].tics == -1);
        else
            EXPECT_EQ(m.spawnstate, S_SKULL_DIE6);
    }

    // Editor numbers are unique, so a map thing finds exactly one type.
    std::map<int, int> ednums;
    for (int i = 0; i < NUMMOBJTYPES; i++)
    {
        // Many types share -1, as they have no editor number, so they must not enter the map. For
        // the rest, emplace reports false when the number is already taken.
        if (mobjinfo[i].vornednum != -1)
        {
            EXPECT_TRUE(ednums.emplace(mobjinfo[i].vornednum, i).second) << mobjinfo[i].vornednum;
        }
    }
}

// Sounds and music are found by number from code and by name in the data files, so the test pins
// some numbers, the uniqueness and length of names, and the fields that decide how sounds share
// channels.
TEST(Tables, SoundAndMusicTables)
{
    EXPECT_STREQ(S_sfx[sfx_pistol].name, "pistol");
    EXPECT_STREQ(S_sfx[sfx_radio].name, "radio");
    EXPECT_EQ(sfx_radio, 108);
    std::set<std::string> names;
    // Starts at 1, since entry 0 stands for no sound; that is also why the name count below is
    // NUMSFX - 1.
    for (int i = 1; i < NUMSFX; i++)
    {
        const sfxinfo_t &s = S_sfx[i];
        SCOPED_TRACE(i);
        ASSERT_NE(s.name, nullptr);
        EXPECT_LE(std::strlen(s.name), 6u) << "lump names are DS plus at most six letters";
        names.insert(s.name);
        EXPECT_GT(s.priority, 0);
        // The chaingun is the one linked sound: it refers to the pistol's entry and gives its own
        // pitch and volume. Every other entry must have no link.
        if (i == sfx_chgun)
        {
            EXPECT_EQ(s.link, &S_sfx[sfx_pistol]);
            EXPECT_EQ(s.pitch, 150);
            EXPECT_EQ(s.volume, 0);
        }
        else
            EXPECT_EQ(s.link, nullptr);
        // Sounds of one singularity class share a slot. Only sfx_oof and sfx_noway have a class in
        // common; each of the other classed sounds is alone in its own, and the rest have none.
        singularity_t want = sg_none;
        if (i == sfx_itemup)
            want = sg_itemup;
        else if (i == sfx_wpnup)
            want = sg_wpnup;
        else if (i == sfx_oof || i == sfx_noway)
            want = sg_oof;
        else if (i == sfx_getpow)
            want = sg_getpow;
        EXPECT_EQ(s.singularity, want);
    }
    EXPECT_EQ(names.size(), (size_t)NUMSFX - 1);
    struct Pri
    {
        int sfx, priority;
    };
    for (Pri p : {Pri{sfx_telept, 32}, Pri{sfx_flamst, 32}, Pri{sfx_barexp, 60}, Pri{sfx_radio, 60},
                  Pri{sfx_pistol, 64}, Pri{sfx_chgun, 64}, Pri{sfx_rxplod, 70}, Pri{sfx_skeatk, 70},
                  Pri{sfx_swtchn, 78}, Pri{sfx_noway, 78}, Pri{sfx_spisit, 90}, Pri{sfx_cybsit, 92},
                  Pri{sfx_brssit, 94}, Pri{sfx_plpain, 96}, Pri{sfx_oof, 96}, Pri{sfx_posit1, 98},
                  Pri{sfx_cacsit, 98}, Pri{sfx_pstart, 100}, Pri{sfx_itmbk, 100}, Pri{sfx_sawidl, 118},
                  Pri{sfx_stnmov, 119}, Pri{sfx_posact, 120}, Pri{sfx_dmact, 120}})
        EXPECT_EQ(S_sfx[p.sfx].priority, p.priority) << S_sfx[p.sfx].name;

    EXPECT_EQ(S_music[mus_None].name, nullptr);
    // Fixed places in the music list. Nine tracks for each of three episodes fill 1 to 27, so e3m9
    // is (3 - 1) * 9 + 9 = 27. The 32 tracks from runnin on fill 33 to 64, which puts read_m at
    // 65.
    EXPECT_EQ(mus_intro, 29);
    EXPECT_STREQ(S_music[29].name, "intro");
    EXPECT_STREQ(S_music[1].name, "e1m1");
    EXPECT_STREQ(S_music[27].name, "e3m9");
    EXPECT_STREQ(S_music[28].name, "inter");
    EXPECT_STREQ(S_music[32].name, "introa");
    EXPECT_STREQ(S_music[33].name, "runnin");
    EXPECT_STREQ(S_music[65].name, "read_m");
    std::set<std::string> mnames;
    for (int i = 1; i < NUMMUSIC; i++)
    {
        ASSERT_NE(S_music[i].name, nullptr) << i;
        EXPECT_LE(std::strlen(S_music[i].name), 6u) << "lump names are d_ plus at most six letters";
        mnames.insert(S_music[i].name);
    }
    // As with the sounds, entry 0 has no name and is left out of the count.
    EXPECT_EQ(mnames.size(), (size_t)NUMMUSIC - 1);
}

// Patches may put any action on any state: a weapon action reached from a map
// object's state (no player, no sprite) leaves everything alone, and the BFG
// spray does nothing without its shooter.
TEST(Tables, WeaponActionsIgnoreObjectCalls)
{
    const actionf_t weaponactions[] = {
        A_WeaponReady, A_ReFire, A_CheckReload, A_Lower, A_Raise, A_GunFlash, A_Punch, A_Saw,
        A_FirePistol, A_FireShotgun, A_FireShotgun2, A_OpenShotgun2, A_LoadShotgun2,
        A_CloseShotgun2, A_FireCGun, A_FireMissile, A_FirePlasma, A_BFGsound, A_FireBFG,
        A_Light0, A_Light1, A_Light2, A_BFGSpray,
    };
    // Zeroed first, so it has no target; for a BFG ball that means no shooter, the case in which
    // A_BFGSpray must do nothing.
    mobj_t mo{};
    mo.health = 77;
    mo.type = MT_BFG;
    mo.info = &mobjinfo[MT_BFG];
    mo.state = &states[S_BFGLAND3];
    // The object is tied to a real player on purpose: an action that went through mo->player
    // instead of its player argument would change that player and be caught.
    mo.player = &players[0];
    players[0].mo = &mo;
    // 5 is none of the values the light actions set (0, 1 and 2), so a write by any of them shows.
    players[0].extralight = 5;
    unsigned char before[sizeof(mobj_t)], pbefore[sizeof(player_t)];
    // Both copies are taken after all the setup above; a field set later would look like a change
    // made by an action. Comparing raw bytes covers every field, including ones added to the
    // structs later.
    std::memcpy(before, &mo, sizeof mo);
    std::memcpy(pbefore, &players[0], sizeof(player_t));
    for (actionf_t a : weaponactions)
    {
        // Two ways to be called without a sprite: with no player at all, and with a player but a
        // null sprite. An action has to check for both.
        a(&mo, nullptr, nullptr);
        a(&mo, &players[0], nullptr);
        EXPECT_EQ(std::memcmp(before, &mo, sizeof mo), 0);
        EXPECT_EQ(std::memcmp(pbefore, &players[0], sizeof(player_t)), 0);
    }

    // With a player and a sprite the light actions do their work.
    pspdef_t *psp = &players[0].psprites[ps_flash];
    // The order 2, 1, 0 makes each call change the value, from 5 to 2, 1 and then 0, so none of
    // the checks can pass on what an earlier call left.
    A_Light2(&mo, &players[0], psp);
    EXPECT_EQ(players[0].extralight, 2);
    A_Light1(&mo, &players[0], psp);
    EXPECT_EQ(players[0].extralight, 1);
    A_Light0(&mo, &players[0], psp);
    EXPECT_EQ(players[0].extralight, 0);
}
