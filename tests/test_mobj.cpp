// Map objects: spawning from map things (skill, mode and monster filters,
// unknown types), the state runner and its cycle guard, removal and the item
// respawn queue, nightmare respawning, player spawning, puffs and blood,
// vertical movement, and a determinism check over a scripted run.
#include "test_util.h"
#include "test_world.h"

#include <gtest/gtest.h>

using namespace world;

namespace
{

// Exercises the map object code on small levels built in memory and reads the results back from
// the objects and the game's globals. The fixture starts a new game in a 1024 by 1024 room before
// each test; a test may start again or load a map of its own. Objects come either from SpawnThing,
// which takes the map loader's path with its filters, or straight from P_SpawnMobj. Time passes
// through whole world tics, or through one direct call of a movement function where a single step
// is measured. The state tests rewrite entries of the states table and plug in the small action
// functions, which report through actions_run and nested_other.
struct MobjTest : ::testing::Test
{
    Level lv;
    void SetUp() override { Start(); }
    // Tests call this again to change the skill or to begin afresh. Object pointers taken before
    // such a call belong to the old level and must not be used after it.
    void Start(skill_t skill = sk_medium)
    {
        NewGame(skill);
        Load(lv, wadkit::fixture::room(1024, 1024));
    }
    mobj_t *Body() { return players[0].mo; }
};

int Count(mobjtype_t type)
{
    return (int)ThingsOfType(type).size();
}

// Returns the first type with this editor number. NUMMOBJTYPES means none was found, and is no
// valid index into mobjinfo.
mobjtype_t TypeOfEdNum(int ednum)
{
    for (int i = 0; i < NUMMOBJTYPES; i++)
        if (mobjinfo[i].vornednum == ednum)
            return (mobjtype_t)i;
    return NUMMOBJTYPES;
}

// Spawns one map thing; returns the object it made, or null.
mobj_t *SpawnThing(int type, int options, int x = 300, int y = 300, int angle = 0)
{
    // P_SpawnMapThing's outcome is judged by comparing the object list before and after the call.
    // If the list has grown, its last entry is taken as the new object, which relies on new
    // objects being listed last.
    std::vector<mobj_t *> before = Things();
    // The casts are required: brace initialisation does not let an int variable narrow to int16_t
    // by itself.
    mapthing_t mt = {(int16_t)x, (int16_t)y, (int16_t)angle, (int16_t)type, (int16_t)options};
    P_SpawnMapThing(&mt);
    std::vector<mobj_t *> after = Things();
    return after.size() > before.size() ? after.back() : nullptr;
}

// Counts the runs of CountAction. Nothing in this file sets it back to zero, so the exact counts
// expected below presume that no earlier test in the same process has raised it.
int actions_run;
void CountAction(mobj_t *, player_t *, pspdef_t *)
{
    actions_run++;
}
// Removes the object from within its own state action, so that the state runner has to notice the
// loss before it goes on to the next state.
void RemoveAction(mobj_t *mo, player_t *, pspdef_t *)
{
    P_RemoveMobj(mo);
}
// The object NestedAction works on. It has to be set before any state carrying that action is
// entered.
mobj_t *nested_other;
// Starts a second state change while the first is still running, on a different object.
void NestedAction(mobj_t *, player_t *, pspdef_t *)
{
    P_SetMobjState(nested_other, S_PUFF1);
}

} // namespace

TEST_F(MobjTest, MapThingFilters)
{
    // Editor numbers of the things placed. In the options below, 1, 2 and 4 stand for the easy,
    // normal and hard skills, so 7 means all of them; 16, 32 and 64 keep a thing out of single
    // play, deathmatch and cooperative play.
    const int ZOMBIE = 3004, MEDIKIT = 2012, SKULL = 3006, BLUEKEY = 5;
    struct Case
    {
        const char *what;
        skill_t skill;
        bool net;
        int dm;
        bool nomon;
        int type, options;
        bool spawned;
    } cases[] = {
        {"all skills", sk_medium, false, 0, false, ZOMBIE, 7, true},
        {"easy only, at skill 2", sk_medium, false, 0, false, ZOMBIE, 1, false},
        {"easy only, at skill 0", sk_baby, false, 0, false, ZOMBIE, 1, true},
        {"easy only, at skill 1", sk_easy, false, 0, false, ZOMBIE, 1, true},
        {"normal only, at skill 2", sk_medium, false, 0, false, ZOMBIE, 2, true},
        {"hard only, at skill 3", sk_hard, false, 0, false, ZOMBIE, 4, true},
        {"hard only, at skill 4", sk_nightmare, false, 0, false, ZOMBIE, 4, true},
        {"normal only, at skill 3", sk_hard, false, 0, false, ZOMBIE, 2, false},
        {"no skill bits", sk_medium, false, 0, false, ZOMBIE, 0, false},
        {"not in single play", sk_medium, false, 0, false, ZOMBIE, 7 | 16, false},
        {"not in single play, cooperative", sk_medium, true, 0, false, ZOMBIE, 7 | 16, true},
        {"not in deathmatch", sk_medium, true, 1, false, MEDIKIT, 7 | 32, false},
        {"not in deathmatch, single play", sk_medium, false, 0, false, MEDIKIT, 7 | 32, true},
        {"not in cooperative", sk_medium, true, 0, false, MEDIKIT, 7 | 64, false},
        {"not in cooperative, deathmatch", sk_medium, true, 1, false, MEDIKIT, 7 | 64, true},
        {"keys are not for deathmatch", sk_medium, true, 1, false, BLUEKEY, 7, false},
        {"no monsters", sk_medium, false, 0, true, ZOMBIE, 7, false},
        {"no monsters: lost souls too", sk_medium, false, 0, true, SKULL, 7, false},
        {"no monsters: items stay", sk_medium, false, 0, true, MEDIKIT, 7, true},
    };
    for (const Case &c : cases)
    {
        // A fresh level for each row. The three mode globals are then all written before the
        // spawn, so no setting of the previous row can influence it.
        Start(c.skill);
        netgame = c.net;
        deathmatch = c.dm;
        nomonsters = c.nomon;
        mobj_t *mo = SpawnThing(c.type, c.options);
        EXPECT_EQ(mo != nullptr, c.spawned) << c.what;
        if (mo)
        {
            EXPECT_EQ(mo->type, TypeOfEdNum(c.type)) << c.what;
        }
    }
}

TEST_F(MobjTest, MapThingPlacement)
{
    // Zeroed because the exact totals are checked below. The medikits spawned for the angles do
    // not count as items, so the later health bonus brings totalitems to just 1.
    totalkills = totalitems = 0;
    // Map angles are whole degrees and are cut to a multiple of 45, towards zero: 100 / 45 gives
    // 2, hence 90 degrees, and 359 / 45 gives 7. For -45 the result is -1, which wraps round as an
    // unsigned angle to 315 degrees, while -30 / 45 gives 0.
    struct Case
    {
        int angle;
        angle_t expect;
    } angles[] = {{0, 0}, {90, ANGLE_90}, {100, ANGLE_90}, {359, 7 * ANGLE_45}, {-45, 0u - ANGLE_45}, {-30, 0}};
    for (const Case &c : angles)
    {
        mobj_t *mo = SpawnThing(2012, 7, 300, 300, c.angle);
        ASSERT_NE(mo, nullptr);
        EXPECT_EQ(mo->angle, c.expect) << c.angle;
        // The spawn point keeps the angle as the map gave it, 100 and not 90, although the object
        // itself faces the rounded direction.
        EXPECT_EQ(mo->spawnpoint.angle, c.angle);
    }

    // Option 8 on top of the skill bits is the ambush bit, which must turn up as MF_AMBUSH.
    mobj_t *zombie = SpawnThing(3004, 7 | 8, 400, 500);
    ASSERT_NE(zombie, nullptr);
    EXPECT_TRUE(zombie->flags & MF_AMBUSH);
    EXPECT_EQ(zombie->x, 400 * U);
    EXPECT_EQ(zombie->y, 500 * U);
    EXPECT_EQ(zombie->z, 0);
    EXPECT_EQ(zombie->spawnpoint.type, 3004);
    // Only a range is checked: the first wait may be anything from 1 tic to the full length of the
    // spawn state.
    EXPECT_GE(zombie->tics, 1);
    EXPECT_LE(zombie->tics, states[mobjinfo[MT_POSSESSED].spawnstate].tics);
    EXPECT_EQ(totalkills, 1);
    SpawnThing(2014, 7); // a health bonus counts as an item
    EXPECT_EQ(totalitems, 1);

    // Things hanging from the ceiling.
    for (int i = 0; i < NUMMOBJTYPES; i++)
    {
        // Types without a positive editor number cannot be placed by a map thing. The first
        // hanging type found is enough.
        if ((mobjinfo[i].flags & MF_SPAWNCEILING) && mobjinfo[i].vornednum > 0)
        {
            mobj_t *mo = SpawnThing(mobjinfo[i].vornednum, 7);
            ASSERT_NE(mo, nullptr);
            // z is the bottom of the object, so one that touches the ceiling at 128 starts its own
            // height below it.
            EXPECT_EQ(mo->z, 128 * U - mo->height);
            break;
        }
    }
}

TEST_F(MobjTest, UnknownAndIgnoredThingTypes)
{
    players[0].message = nullptr;
    // These numbers are passed over silently: no object and no message, unlike the unknown 9999
    // below.
    for (int type : {0, 4001, 4004})
    {
        EXPECT_EQ(SpawnThing(type, 7), nullptr) << type;
        EXPECT_EQ(players[0].message, nullptr) << type;
    }
    // The negative y shows that the message prints signed map coordinates.
    EXPECT_EQ(SpawnThing(9999, 7, 100, -200), nullptr);
    ASSERT_NE(players[0].message, nullptr);
    EXPECT_STREQ(players[0].message, "Unknown Thing type 9999 at (100, -200)");
}

TEST_F(MobjTest, PlayerAndDeathmatchStarts)
{
    // More deathmatch starts than the first capacity: all kept in order.
    for (int i = 0; i < 40; i++)
        EXPECT_EQ(SpawnThing(11, 7, 10 + i, 20), nullptr);
    // deathmatch_p points just past the last start stored, so the difference is their number. The
    // x of each start carries its index, which lets the loop below check the order as well.
    ASSERT_EQ(deathmatch_p - deathmatchstarts, 40);
    for (int i = 0; i < 40; i++)
        EXPECT_EQ(deathmatchstarts[i].x, 10 + i);

    // A start of a player not in the game is stored but spawns nothing.
    EXPECT_EQ(SpawnThing(3, 7, 700, 700, 90), nullptr);
    // Thing type 3 is the start of the third player and is stored under index 2, the type less
    // one.
    EXPECT_EQ(playerstarts[2].x, 700);
    EXPECT_EQ(playerstarts[2].angle, 90);

    // In deathmatch the starts are only stored.
    deathmatch = 1;
    // Player 1 must be in the game here. Otherwise the missing body would be explained by the rule
    // tested just above and not by deathmatch.
    playeringame[1] = true;
    EXPECT_EQ(SpawnThing(2, 7, 600, 600), nullptr);
    EXPECT_EQ(players[1].mo, nullptr);

    // Spawning a player resets the per-life state.
    deathmatch = 0;
    player_t &p = players[1];
    // Copying player 0 gives a complete, live player to start from. The body pointer is cleared at
    // once, since it still refers to player 0's body and would hide a failure to spawn a new one.
    p = players[0];
    p.mo = nullptr;
    // Each of these fields gets a value that differs from its reset value, so a reset that is left
    // out shows up below. Health is the exception: 77 has to survive and be passed on to the new
    // body.
    p.damagecount = p.bonuscount = 50;
    p.extralight = 2;
    p.fixedcolormap = 1;
    p.refire = 3;
    p.viewheight = 10 * U;
    p.momx = p.momy = 5 * U;
    p.message = "old";
    p.health = 77;
    mapthing_t mt = {600, 600, 180, 2, 7};
    P_SpawnPlayer(&mt);
    ASSERT_NE(p.mo, nullptr);
    EXPECT_EQ(p.mo->player, &p);
    EXPECT_EQ(p.mo->health, 77);
    EXPECT_EQ(p.mo->angle, ANGLE_180);
    // The translation bits hold the player's index, 1 here, which selects the colours of the body.
    EXPECT_EQ((p.mo->flags & MF_TRANSLATION) >> MF_TRANSSHIFT, 1);
    EXPECT_EQ(p.damagecount, 0);
    EXPECT_EQ(p.bonuscount, 0);
    EXPECT_EQ(p.extralight, 0);
    EXPECT_EQ(p.fixedcolormap, 0);
    EXPECT_EQ(p.refire, 0);
    EXPECT_EQ(p.viewheight, VIEWHEIGHT);
    EXPECT_EQ(p.momx, 0);
    EXPECT_EQ(p.message, nullptr);
    EXPECT_FALSE(p.cards[it_bluecard]); // keys only in deathmatch

    // Player 1's body has no translation.
    EXPECT_EQ(Body()->flags & MF_TRANSLATION, 0);
    EXPECT_EQ(Body()->player, &players[0]);
}

TEST_F(MobjTest, SpawnDefaults)
{
    mobj_t *mo = P_SpawnMobj(300 * U, 300 * U, 50 * U, MT_TROOP);
    EXPECT_EQ(mo->z, 50 * U);
    EXPECT_EQ(mo->floorz, 0);
    EXPECT_EQ(mo->ceilingz, 128 * U);
    EXPECT_EQ(mo->reactiontime, mobjinfo[MT_TROOP].reactiontime);
    EXPECT_EQ(mo->health, mobjinfo[MT_TROOP].spawnhealth);
    EXPECT_EQ(mo->state, &states[mobjinfo[MT_TROOP].spawnstate]);
    // lastlook varies from spawn to spawn, so only its range of 0 to 3 is checked.
    EXPECT_GE(mo->lastlook, 0);
    EXPECT_LT(mo->lastlook, 4);
    // ONCEILINGZ and ONFLOORZ are not heights but markers, which spawning replaces with a height
    // taken from the sector.
    EXPECT_EQ(P_SpawnMobj(300 * U, 300 * U, ONCEILINGZ, MT_TROOP)->z, 128 * U - mo->height);
    EXPECT_EQ(P_SpawnMobj(300 * U, 300 * U, ONFLOORZ, MT_TROOP)->z, 0);

    // In nightmare monsters may attack at once.
    Start(sk_nightmare);
    EXPECT_EQ(P_SpawnMobj(300 * U, 300 * U, ONFLOORZ, MT_TROOP)->reactiontime, 0);
}

TEST_F(MobjTest, StateCyclesAreBrokenAndReported)
{
    // S_PUFF1 -> S_PUFF2 -> S_PUFF1, all of 0 tics.
    states[S_PUFF1].tics = 0;
    states[S_PUFF1].nextstate = S_PUFF2;
    states[S_PUFF2].tics = 0;
    states[S_PUFF2].nextstate = S_PUFF1;
    states[S_PUFF2].action = CountAction;
    mobj_t *mo = P_SpawnMobj(300 * U, 300 * U, ONFLOORZ, MT_TROOP);
    players[0].message = nullptr;

    // The runner enters S_PUFF1, goes on at once to S_PUFF2 because of the 0 tics, runs
    // CountAction and then meets S_PUFF1 again. It stops there, with S_PUFF2 kept and the action
    // run once. The result is true because the object still exists.
    EXPECT_TRUE(P_SetMobjState(mo, S_PUFF1));
    EXPECT_EQ(mo->state, &states[S_PUFF2]); // the last state entered
    EXPECT_EQ(actions_run, 1);
    ASSERT_NE(players[0].message, nullptr);
    EXPECT_STREQ(players[0].message, "Warning: State Cycle Detected");

    // The marks were cleared: the same call runs the same way again.
    EXPECT_TRUE(P_SetMobjState(mo, S_PUFF1));
    EXPECT_EQ(mo->state, &states[S_PUFF2]);
    EXPECT_EQ(actions_run, 2);

    // A nested call from an action has its own marks.
    states[S_PUFF3].tics = 0;
    states[S_PUFF3].nextstate = S_PUFF4;
    states[S_PUFF3].action = NestedAction;
    // A wait above 0 ends the outer chain, so mo must come to rest here.
    states[S_PUFF4].tics = 5;
    nested_other = P_SpawnMobj(400 * U, 300 * U, ONFLOORZ, MT_TROOP);
    // Entering S_PUFF3 makes NestedAction send nested_other through the cycle, which raises the
    // count to 3. The outer call must then still go on to S_PUFF4, undisturbed by the states the
    // inner call has visited.
    EXPECT_TRUE(P_SetMobjState(mo, S_PUFF3));
    EXPECT_EQ(mo->state, &states[S_PUFF4]);
    EXPECT_EQ(nested_other->state, &states[S_PUFF2]);
    EXPECT_EQ(actions_run, 3);
    EXPECT_TRUE(P_SetMobjState(nested_other, S_PUFF1));
    EXPECT_EQ(nested_other->state, &states[S_PUFF2]);
}

TEST_F(MobjTest, AnActionThatRemovesTheObjectEndsTheChain)
{
    // With 0 tics the runner would go on to S_PUFF2 in the same call. CountAction there would
    // betray a runner that continues with a removed object.
    states[S_PUFF1].tics = 0;
    states[S_PUFF1].action = RemoveAction;
    states[S_PUFF1].nextstate = S_PUFF2;
    states[S_PUFF2].tics = 0;
    states[S_PUFF2].action = CountAction;
    mobj_t *mo = P_SpawnMobj(300 * U, 300 * U, ONFLOORZ, MT_TROOP);
    EXPECT_FALSE(P_SetMobjState(mo, S_PUFF1));
    EXPECT_TRUE(IsRemoved(mo));
    EXPECT_EQ(actions_run, 0);

    // S_NULL removes it too.
    mobj_t *mo2 = P_SpawnMobj(300 * U, 300 * U, ONFLOORZ, MT_TROOP);
    EXPECT_FALSE(P_SetMobjState(mo2, S_NULL));
    EXPECT_TRUE(IsRemoved(mo2));
    EXPECT_EQ(mo2->state, nullptr);
    // One tic with both objects removed must pass without trouble. They may be freed in it, so
    // neither pointer is read afterwards.
    Tics(1);
}

TEST_F(MobjTest, StateNumbersOutsideTheTableAreAClearError)
{
    PrintFatalAtExit();
    // The bad number is first met as a follow-up state within a chain, then passed in directly as
    // a negative number.
    states[S_PUFF1].nextstate = (statenum_t)5000;
    states[S_PUFF1].tics = 0;
    mobj_t *mo = P_SpawnMobj(300 * U, 300 * U, ONFLOORZ, MT_TROOP);
    // EXPECT_EXIT runs the call in a child process and matches the pattern against its standard
    // error. The parent's world is untouched, so mo can be used again on the next line.
    EXPECT_EXIT(P_SetMobjState(mo, S_PUFF1), ::testing::ExitedWithCode(255), "state 5000 .*outside the state table");
    EXPECT_EXIT(P_SetMobjState(mo, (statenum_t)-3), ::testing::ExitedWithCode(255), "outside the state table");
    // NUMSTATES is the first number past the end of the table, which catches a check that is off
    // by one. This time the state is entered by spawning and not by P_SetMobjState.
    mobjinfo[MT_BARREL].spawnstate = (statenum_t)NUMSTATES;
    EXPECT_EXIT(P_SpawnMobj(0, 0, ONFLOORZ, MT_BARREL), ::testing::ExitedWithCode(255), "outside the state table");
}

TEST_F(MobjTest, StatesRunByTheTic)
{
    mobj_t *mo = P_SpawnMobj(300 * U, 300 * U, ONFLOORZ, MT_PUFF);
    ASSERT_EQ(mo->state, &states[S_PUFF1]);
    // The wait is read from the object, so the test holds for any length: after all but one of the
    // tics the state is unchanged with 1 left, and the next tic changes it.
    int tics = mo->tics;
    Tics(tics - 1);
    EXPECT_EQ(mo->state, &states[S_PUFF1]);
    EXPECT_EQ(mo->tics, 1);
    Tics(1);
    EXPECT_EQ(mo->state, &states[S_PUFF2]);
    // The puff ends in S_NULL and is removed, then freed.
    Tics(40);
    EXPECT_EQ(Count(MT_PUFF), 0);

    // Forever states stay.
    mobj_t *deco = P_SpawnMobj(400 * U, 300 * U, ONFLOORZ, MT_BARREL);
    // The object has already copied its wait from the table, so both the entry and the copy have
    // to be set to -1.
    states[deco->state - states].tics = -1;
    deco->tics = -1;
    statenum_t st = (statenum_t)(deco->state - states);
    Tics(100);
    EXPECT_EQ(deco->state, &states[st]);
}

TEST_F(MobjTest, RemovalQueuesItemsForRespawning)
{
    mobj_t *medi = SpawnThing(2012, 7, 320, 330, 90);
    mobj_t *inv = SpawnThing(2022, 7);  // invulnerability: never back
    mobj_t *ins = SpawnThing(2024, 7);  // invisibility: never back
    mobj_t *dropped = SpawnThing(2007, 7);
    dropped->flags |= MF_DROPPED;
    mobj_t *zombie = SpawnThing(3004, 7);

    // An arbitrary time, easily recognised in itemrespawntime.
    leveltime = 77;
    P_RemoveMobj(medi);
    P_RemoveMobj(inv);
    P_RemoveMobj(ins);
    P_RemoveMobj(dropped);
    P_RemoveMobj(zombie);
    // iquehead is the next slot to fill and iquetail the oldest entry. Of the five objects removed
    // only the medikit is queued: the two powerups, the dropped item and the monster are left out.
    EXPECT_EQ(iquehead, 1);
    EXPECT_EQ(iquetail, 0);
    EXPECT_EQ(itemrespawnque[0].type, 2012);
    EXPECT_EQ(itemrespawnque[0].x, 320);
    EXPECT_EQ(itemrespawntime[0], 77);

    // The queue holds 127: the oldest is lost.
    for (int i = 0; i < 127; i++)
        P_RemoveMobj(SpawnThing(2011, 7, 100 + i, 100));
    // The queue is a ring of 128 slots. The medikit used slot 0, so 127 more entries take the head
    // from 1 round to 0, where it meets the tail. Equal indices would mean an empty queue, so the
    // tail moves on to 1 and the medikit is lost. The oldest entry is now the first item of the
    // loop, at x 100.
    EXPECT_EQ(iquehead, 0);
    EXPECT_EQ(iquetail, 1);
    EXPECT_EQ(itemrespawnque[iquetail].x, 100);
}

TEST_F(MobjTest, ItemsComeBackAfter30SecondsInDeathmatch2)
{
    deathmatch = 2;
    netgame = true;
    mobj_t *medi = SpawnThing(2012, 7, 320, 330, 90);
    ASSERT_NE(medi, nullptr);
    // Saved before the removal, as the object may be freed during the tics that follow.
    mobjtype_t type = medi->type;
    P_RemoveMobj(medi);
    // An item spawned by other means has no map record: dropped, not spawned.
    P_RemoveMobj(P_SpawnMobj(200 * U, 200 * U, ONFLOORZ, type));
    ASSERT_EQ(iquehead, 2);

    // The item has to wait 30 full seconds, so nothing may show after exactly 30 * TICRATE tics.
    // The tic after that brings it back together with its fog.
    Tics(30 * TICRATE);
    EXPECT_EQ(Count(type), 0);
    EXPECT_EQ(Count(MT_IFOG), 0);
    Tics(1);
    std::vector<mobj_t *> back = ThingsOfType(type);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->x, 320 * U);
    EXPECT_EQ(back[0]->y, 330 * U);
    EXPECT_EQ(back[0]->angle, ANGLE_90);
    EXPECT_EQ(back[0]->spawnpoint.type, 2012);
    EXPECT_EQ(Count(MT_IFOG), 1);
    // At most one entry is taken from the queue in a tic. Both items were removed at the same
    // time, yet the second is dealt with only in the next tic.
    EXPECT_EQ(iquetail, 1);
    Tics(1);
    EXPECT_EQ(iquetail, 2); // the unknown entry is dropped
    EXPECT_EQ(Count(type), 1);

    // Other modes never respawn.
    Start();
    deathmatch = 1;
    P_RemoveMobj(SpawnThing(2012, 7));
    Tics(31 * TICRATE);
    EXPECT_EQ(Count(TypeOfEdNum(2012)), 0);
}

TEST_F(MobjTest, NightmareRespawn)
{
    mobj_t *zombie = SpawnThing(3004, 7 | 8, 600, 600, 90);
    ASSERT_NE(zombie, nullptr);
    P_DamageMobj(zombie, nullptr, nullptr, 20);
    // Moving the corpse makes its place differ from the spawn spot, so the two fogs below can be
    // told apart by x: 700 and 600.
    P_TeleportMove(zombie, 700 * U, 650 * U); // the corpse slid away

    // Blocked spawn spot: nothing.
    mobj_t *blocker = P_SpawnMobj(600 * U, 600 * U, ONFLOORZ, MT_BARREL);
    P_NightmareRespawn(zombie);
    EXPECT_FALSE(IsRemoved(zombie));
    EXPECT_EQ(Count(MT_TFOG), 0);

    P_RemoveMobj(blocker);
    P_NightmareRespawn(zombie);
    EXPECT_TRUE(IsRemoved(zombie));
    std::vector<mobj_t *> fogs = ThingsOfType(MT_TFOG);
    ASSERT_EQ(fogs.size(), 2u);
    EXPECT_EQ(fogs[0]->x, 700 * U); // at the corpse
    EXPECT_EQ(fogs[1]->x, 600 * U); // at the spawn spot
    std::vector<mobj_t *> zombies = ThingsOfType(MT_POSSESSED);
    // The newest object of the type is the last in the list. The comparison with zombie makes sure
    // that it is not the old corpse.
    mobj_t *fresh = zombies.back();
    EXPECT_NE(fresh, zombie);
    EXPECT_EQ(fresh->x, 600 * U);
    EXPECT_EQ(fresh->y, 600 * U);
    EXPECT_EQ(fresh->angle, ANGLE_90);
    // Both this flag and the angle come from the spawn point record, which the new monster takes
    // over from the old one.
    EXPECT_TRUE(fresh->flags & MF_AMBUSH);
    EXPECT_EQ(fresh->reactiontime, 18);
    EXPECT_EQ(fresh->health, mobjinfo[MT_POSSESSED].spawnhealth);
    EXPECT_EQ(fresh->spawnpoint.type, 3004);
}

TEST_F(MobjTest, CorpsesRespawnByThemselvesInRespawnMode)
{
    respawnmonsters = true;
    mobj_t *zombie = SpawnThing(3004, 7, 600, 600);
    P_DamageMobj(zombie, nullptr, nullptr, 20);
    int tics = 0;
    // The moment of respawning depends on chance, so the test waits for the fog. The limit turns a
    // respawn that never comes into a failure instead of an endless loop.
    while (Count(MT_TFOG) == 0 && tics < 40000)
    {
        Tics(1);
        tics++;
    }
    ASSERT_LT(tics, 40000);
    EXPECT_GE(tics, 12 * TICRATE); // at least 12 seconds dead
    // leveltime is raised at the end of the tic, after the objects have run, so a check made at a
    // multiple of 32 is seen here as a remainder of 1.
    EXPECT_EQ(leveltime & 31, 1);  // checked on tics where leveltime & 31 was 0
    EXPECT_EQ(Count(MT_POSSESSED), 1);
    EXPECT_GT(ThingsOfType(MT_POSSESSED)[0]->health, 0);
}

TEST_F(MobjTest, PuffsAndBlood)
{
    // A puff made at melee range starts at S_PUFF3. The long range set here rules that out, which
    // the last puff check confirms.
    attackrange = MISSILERANGE;
    P_SpawnPuff(300 * U, 300 * U, 40 * U);
    mobj_t *puff = ThingsOfType(MT_PUFF).back();
    EXPECT_EQ(puff->momz, U);
    EXPECT_GE(puff->tics, 1);
    // The height is shifted at random by up to 255 << 10 either way, just under 4 units.
    EXPECT_LE(std::abs(puff->z - 40 * U), 255 << 10);
    EXPECT_NE(puff->state, &states[S_PUFF3]);

    // The rows sit on both sides of the limits: damage above 12 keeps the first blood state, 9 to
    // 12 starts at the second and anything below 9 at the third.
    struct Case
    {
        int damage;
        statenum_t state;
    } cases[] = {{13, S_BLOOD1}, {12, S_BLOOD2}, {9, S_BLOOD2}, {8, S_BLOOD3}, {0, S_BLOOD3}};
    for (const Case &c : cases)
    {
        P_SpawnBlood(300 * U, 300 * U, 40 * U, c.damage);
        mobj_t *blood = ThingsOfType(MT_BLOOD).back();
        EXPECT_EQ(blood->state, &states[c.state]) << c.damage;
        EXPECT_EQ(blood->momz, 2 * U);
    }
}

TEST_F(MobjTest, VerticalMovement)
{
    // A floater rises toward a target above it (4 units a tic), then holds.
    mobj_t *caco = P_SpawnMobj(300 * U, 300 * U, ONFLOORZ, MT_HEAD);
    // The target is only 30 units to the side but 60 units up, so height is what the floater has
    // to make up.
    mobj_t *target = P_SpawnMobj(330 * U, 300 * U, 60 * U, MT_BARREL);
    P_SetTarget(&caco->target, target);
    caco->z = 0;
    P_ZMovement(caco);
    EXPECT_EQ(caco->z, 4 * U);
    // With this flag set the floater must not adjust its height by itself, although the target is
    // still above it.
    caco->flags |= MF_INFLOAT;
    P_ZMovement(caco);
    EXPECT_EQ(caco->z, 4 * U);

    // Falling objects speed up by one unit a tic; the ceiling stops a rise.
    mobj_t *barrel = P_SpawnMobj(500 * U, 500 * U, 60 * U, MT_BARREL);
    // From rest the first tic adds a double pull: z stays at 60 and momz becomes -2 units. The
    // second tic moves the barrel to 58 and adds the usual single unit, giving -3.
    P_ZMovement(barrel);
    EXPECT_EQ(barrel->momz, -2 * U);
    P_ZMovement(barrel);
    EXPECT_EQ(barrel->z, 58 * U);
    EXPECT_EQ(barrel->momz, -3 * U);
    barrel->momz = 50 * U;
    P_ZMovement(barrel);
    EXPECT_EQ(barrel->z, 128 * U - barrel->height);
    EXPECT_EQ(barrel->momz, 0);

    // A missile that reaches the floor explodes.
    mobj_t *ball = P_SpawnMobj(500 * U, 300 * U, 4 * U, MT_TROOPSHOT);
    // Falling 8 units from a height of 4 would end below the floor, so z is set to 0 and the
    // missile explodes.
    ball->momz = -8 * U;
    P_ZMovement(ball);
    EXPECT_EQ(ball->z, 0);
    EXPECT_FALSE(ball->flags & MF_MISSILE);
    EXPECT_EQ(ball->state->sprite, states[S_TBALLX1].sprite);

    // A charging lost soul bounces off the floor.
    mobj_t *soul = P_SpawnMobj(700 * U, 300 * U, 2 * U, MT_SKULL);
    soul->flags |= MF_SKULLFLY;
    soul->momz = -5 * U;
    P_ZMovement(soul);
    EXPECT_EQ(soul->z, 0);
    EXPECT_EQ(soul->momz, 5 * U);

    // A stopped lost soul ends its charge.
    soul->momx = soul->momy = 0;
    P_XYMovement(soul);
    EXPECT_FALSE(soul->flags & MF_SKULLFLY);
    EXPECT_EQ(soul->momz, 0);
    EXPECT_EQ(soul->state, &states[mobjinfo[MT_SKULL].spawnstate]);
}

TEST_F(MobjTest, ChargingSoulSlamsIntoThings)
{
    mobj_t *soul = P_SpawnMobj(300 * U, 300 * U, ONFLOORZ, MT_SKULL);
    mobj_t *victim = P_SpawnMobj(340 * U, 300 * U, ONFLOORZ, MT_POSSESSED);
    // Far more health than one hit can take, so the victim survives and its loss can be measured.
    victim->health = 1000;
    soul->flags |= MF_SKULLFLY;
    soul->momx = 20 * U;
    P_XYMovement(soul);
    EXPECT_LT(victim->health, 1000);
    // The damage is random, and the type's base damage is its least value.
    EXPECT_GE(1000 - victim->health, mobjinfo[MT_SKULL].damage);
    EXPECT_FALSE(soul->flags & MF_SKULLFLY);
    EXPECT_EQ(soul->momx, 0);
    // The blocked move is not carried out even in part: the soul is still at its starting x.
    EXPECT_EQ(soul->x, 300 * U);
}

TEST_F(MobjTest, FrictionAndCorpsesOverSteps)
{
    Level steplv;
    NewGame();
    Load(steplv, wadkit::fixture::step(32));
    // A corpse hanging over the step keeps sliding; on flat ground it slows.
    // Its centre is over the low side, its box on the step.
    mobj_t *over = P_SpawnMobj(250 * U, 64 * U, 32 * U, MT_POSSESSED);
    P_DamageMobj(over, nullptr, nullptr, 20);
    // The floor under the corpse's box is the step at 32, while the sector under its centre is
    // lower. This difference exempts it from friction. Its z of 32 matters too, as an object above
    // its floor would escape friction merely for being in the air.
    over->floorz = 32 * U;
    over->momx = -U;
    P_XYMovement(over);
    EXPECT_EQ(over->momx, -U);

    mobj_t *flat = P_SpawnMobj(100 * U, 200 * U, ONFLOORZ, MT_POSSESSED);
    P_DamageMobj(flat, nullptr, nullptr, 20);
    flat->momx = -U;
    P_XYMovement(flat);
    EXPECT_EQ(flat->momx, FixedMul(-U, ORIG_FRICTION));

    // Slow enough: stopped.
    flat->momx = STOPSPEED - 1;
    P_XYMovement(flat);
    EXPECT_EQ(flat->momx, 0);
}

TEST_F(MobjTest, TheSameCommandsGiveTheSameWorld)
{
    // Items, barrels, an imp throwing fireballs and a player running,
    // turning and shooting around a room with a step.
    auto Play = [this] {
        // Everything the run depends on has to start alike, random numbers included. Anything left
        // over from the first run would make the second hash differ.
        NewGame();
        wadkit::MapBuilder m;
        int a = m.sector({.name = "a", .floor = 0, .ceiling = 160});
        m.rect(a, 0, 0, 768, 768);
        int b = m.sector({.name = "b", .floor = 24, .ceiling = 160});
        m.rect(b, 256, 256, 512, 512);
        m.thing(1, 100, 100, 45);
        // Three rows of six things each, at 150, 240 and so on up to 600.
        for (int i = 0; i < 6; i++)
        {
            m.thing(2014, 150 + 90 * i, 620);
            m.thing(2035, 620, 150 + 90 * i);
            m.thing(2007, 150 + 90 * i, 200);
        }
        m.thing(3001, 384, 700, 270);
        Load(lv, m);

        // The pointer is kept for the whole run. Once the imp is dead its health is no longer
        // above 0, and it throws nothing more.
        mobj_t *imp = ThingsOfType(MT_TROOP)[0];
        for (int tic = 0; tic < 400; tic++)
        {
            // The turn changes every 40 tics: -300 for tics 0 to 39, 600 for 40 to 79, then again
            // from the start.
            int turn = (tic / 40) % 2 ? 600 : -300;
            // The periods of 90, 50 and 80 tics overlap, which varies the path. At tic 75, for
            // example, the player backs off at -25, without a sidestep, turning by 600.
            players[0].cmd = Cmd(tic % 90 < 70 ? 50 : -25, tic % 50 < 10 ? 24 : 0, turn);
            P_Ticker();
            // Shots are made directly, without the weapon code, on every seventh tic while the
            // player lives. Their damage runs from 5 to 15.
            if (players[0].playerstate == PST_LIVE && tic % 7 == 0)
                P_LineAttack(Body(), Body()->angle, MISSILERANGE, P_AimLineAttack(Body(), Body()->angle, MISSILERANGE),
                             5 + tic % 11);
            if (imp->health > 0 && tic % 35 == 0)
                P_SpawnMissile(imp, Body(), MT_TROOPSHOT);
        }
        return WorldHash();
    };

    uint32_t first = Play();
    uint32_t second = Play();
    EXPECT_EQ(first, second);
    // Pinned: the same value in every build type (normal and sanitizer).
    EXPECT_EQ(first, 0x580efc21u) << std::hex << first;
}
