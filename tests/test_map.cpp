// Movement and collision on compiled maps: steps and ledges for monsters,
// crushing ceilings, missiles against walls, things and the sky, hitscan
// aims and shots, splash damage, teleport moves, floor friction and the
// ice bounce, and lines flagged two-sided without a sector behind them.
#include "test_world.h"

#include "r_sky.h"

#include <gtest/gtest.h>

using namespace world;

namespace
{

struct MapTest : ::testing::Test
{
    Level lv;
    void SetUp() override { NewGame(); }
    mobj_t *Body() { return players[0].mo; }
};

// Rooms "a" (x 0..256) and "b" (256..512) sharing the edge x = 256; a is
// described first, so it is the front of the shared line.
wadkit::MapBuilder TwoRooms(const wadkit::SectorProps &a, const wadkit::SectorProps &b, int px = 64, int py = 128)
{
    wadkit::MapBuilder m;
    int sa = m.sector(a);
    m.rect(sa, 0, 0, 256, 256);
    int sb = m.sector(b);
    m.rect(sb, 256, 0, 512, 256);
    m.thing(1, px, py, 0);
    return m;
}

// The first thing type that is solid but cannot be shot (a decoration).
mobjtype_t Decoration()
{
    for (int i = 0; i < NUMMOBJTYPES; i++)
        if ((mobjinfo[i].flags & (MF_SOLID | MF_SHOOTABLE | MF_SPECIAL)) == MF_SOLID && mobjinfo[i].vornednum > 0)
            return (mobjtype_t)i;
    return NUMMOBJTYPES;
}

int Count(mobjtype_t type)
{
    return (int)ThingsOfType(type).size();
}

// The index of the line from (x1, y1) to (x2, y2), either way round.
line_t *LineAt(int x1, int y1, int x2, int y2)
{
    for (int i = 0; i < numlines; i++)
    {
        line_t *l = &lines[i];
        if ((l->v1->x == x1 * U && l->v1->y == y1 * U && l->v2->x == x2 * U && l->v2->y == y2 * U) ||
            (l->v2->x == x1 * U && l->v2->y == y1 * U && l->v1->x == x2 * U && l->v1->y == y2 * U))
            return l;
    }
    return nullptr;
}

} // namespace

TEST_F(MapTest, MonstersClimbSmallStepsAndKeepOffLedges)
{
    // Up a step: 24 units is fine, 25 is not.
    for (int h : {24, 25})
    {
        NewGame();
        Load(lv, wadkit::fixture::step(h));
        mobj_t *mon = P_SpawnMobj(220 * U, 128 * U, ONFLOORZ, MT_POSSESSED);
        EXPECT_EQ(P_TryMove(mon, 250 * U, 128 * U, false), h <= 24) << h;
        if (h <= 24)
        {
            EXPECT_EQ(mon->floorz, h * U);
        }
    }

    // Standing over a ledge of 64: only with dropoff allowed (and not in
    // compatibility mode), or for floaters and dropoff things.
    struct Case
    {
        const char *what;
        bool dropoff;
        int compat;
        int flags;
        bool moves;
    } cases[] = {
        {"no dropoff", false, 0, 0, false},
        {"dropoff allowed", true, 0, 0, true},
        {"dropoff in compatibility mode", true, 1, 0, false},
        {"MF_DROPOFF", false, 0, MF_DROPOFF, true},
        {"MF_FLOAT", false, 0, MF_FLOAT, true},
    };
    for (const Case &c : cases)
    {
        NewGame();
        Load(lv, wadkit::fixture::step(64));
        compatibility = c.compat;
        mobj_t *mon = P_SpawnMobj(300 * U, 128 * U, ONFLOORZ, MT_POSSESSED);
        ASSERT_EQ(mon->z, 64 * U);
        mon->flags |= c.flags;
        EXPECT_EQ(P_TryMove(mon, 270 * U, 128 * U, c.dropoff), c.moves) << c.what;
        // Entirely over the low side: always a fall, never a ledge.
        EXPECT_TRUE(P_TryMove(mon, 230 * U, 128 * U, false) || !c.moves) << c.what;
    }
}

TEST_F(MapTest, CrushingCeilings)
{
    wadkit::MapBuilder m;
    int room = m.sector({.name = "room", .floor = 0, .ceiling = 128});
    m.rect(room, 0, 0, 512, 512);
    int press = m.sector({.name = "press", .floor = 0, .ceiling = 128});
    m.rect(press, 128, 128, 384, 384);
    m.thing(1, 64, 64, 0);
    Load(lv, m);
    sector_t *sec = &sectors[press];

    mobj_t *mon = P_SpawnMobj(180 * U, 180 * U, ONFLOORZ, MT_POSSESSED);
    mobj_t *corpse = P_SpawnMobj(320 * U, 180 * U, ONFLOORZ, MT_TROOP);
    P_DamageMobj(corpse, nullptr, nullptr, 60);
    mobj_t *clip = P_SpawnMobj(180 * U, 320 * U, ONFLOORZ, ItemOfSprite(SPR_CLIP));
    clip->flags |= MF_DROPPED;
    mobjtype_t decotype = Decoration();
    ASSERT_NE(decotype, NUMMOBJTYPES);
    mobj_t *deco = P_SpawnMobj(320 * U, 320 * U, ONFLOORZ, decotype);

    // Everything fits.
    EXPECT_FALSE(P_CheckSector(sec, true));

    // Lower the ceiling below even the corpse (a quarter of its height) and
    // the clip.
    sec->ceilingheight = 10 * U;
    leveltime = 4;
    int blood = Count(MT_BLOOD);
    EXPECT_TRUE(P_CheckSector(sec, true));
    EXPECT_EQ(mon->health, 10);
    EXPECT_EQ(Count(MT_BLOOD), blood + 1);
    EXPECT_EQ(corpse->state, &states[S_GIBS]); // corpses become gibs
    EXPECT_EQ(corpse->height, 0);
    EXPECT_EQ(corpse->radius, 0);
    EXPECT_FALSE(corpse->flags & MF_SOLID);
    EXPECT_TRUE(IsRemoved(clip)); // dropped items are crushed away
    EXPECT_FALSE(IsRemoved(deco));
    EXPECT_EQ(mon->ceilingz, 10 * U);

    // Damage only every 4th tic, and only when crunching.
    leveltime = 5;
    EXPECT_TRUE(P_CheckSector(sec, true));
    EXPECT_EQ(mon->health, 10);
    leveltime = 8;
    EXPECT_TRUE(P_CheckSector(sec, false));
    EXPECT_EQ(mon->health, 10);
    EXPECT_TRUE(P_CheckSector(sec, true));
    EXPECT_EQ(mon->health, 0);
    EXPECT_TRUE(mon->flags & MF_CORPSE);

    // The old demo format searches the sector's blocks instead.
    NewGame();
    Load(lv, m);
    demo_version = 109;
    sec = &sectors[press];
    mobj_t *mon2 = P_SpawnMobj(180 * U, 180 * U, ONFLOORZ, MT_POSSESSED);
    sec->ceilingheight = 30 * U;
    leveltime = 0;
    EXPECT_TRUE(P_ChangeSector(sec, true));
    EXPECT_TRUE(P_CheckSector(sec, true));
    EXPECT_EQ(mon2->health, 0);
}

TEST_F(MapTest, ObjectsOnAMovingFloorFollowIt)
{
    wadkit::MapBuilder m = TwoRooms({.name = "a", .floor = 0, .ceiling = 128}, {.name = "lift", .floor = 0, .ceiling = 128});
    Load(lv, m);
    sector_t *lift = &sectors[1];
    mobj_t *mon = P_SpawnMobj(384 * U, 128 * U, ONFLOORZ, MT_POSSESSED);
    mobj_t *flier = P_SpawnMobj(384 * U, 64 * U, 40 * U, MT_POSSESSED);

    lift->floorheight = 16 * U;
    EXPECT_FALSE(P_CheckSector(lift, false));
    EXPECT_EQ(mon->z, 16 * U);     // stood on it: rides up
    EXPECT_EQ(flier->z, 40 * U);   // off the floor: stays
    lift->ceilingheight = 80 * U;  // now the top of the flier (96) is too high
    EXPECT_FALSE(P_CheckSector(lift, false));
    EXPECT_EQ(flier->z, 80 * U - flier->height);
}

TEST_F(MapTest, MissilesAgainstWallsAndTheSky)
{
    struct Case
    {
        const char *what;
        int backfloor, backceil;
        bool sky;
        int demover;
        fixed_t z;
        enum
        {
            moves,
            explodes,
            vanishes
        } result;
    } cases[] = {
        {"under the opening", 0, 96, true, 203, 40 * U, Case::moves},
        {"into the sky above the back ceiling", 0, 96, true, 203, 100 * U, Case::vanishes},
        {"into a normal ceiling", 0, 96, false, 203, 100 * U, Case::explodes},
        {"into a step below a sky ceiling", 40, 96, true, 203, 10 * U, Case::explodes},
        {"old demos: any sky back ceiling swallows it", 40, 96, true, 109, 10 * U, Case::vanishes},
    };
    for (const Case &c : cases)
    {
        NewGame();
        demo_version = c.demover;
        Load(lv, TwoRooms({.name = "a", .floor = 0, .ceiling = 128},
                          {.name = "b", .floor = c.backfloor, .ceiling = c.backceil}));
        skyflatnum = 77;
        if (c.sky)
            sectors[1].ceilingpic = 77;

        mobj_t *mo = P_SpawnMobj(240 * U, 128 * U, c.z, MT_ROCKET);
        P_SetTarget(&mo->target, Body());
        mo->momx = 10 * U;
        P_MobjThinker(&mo->thinker);

        switch (c.result)
        {
        case Case::moves:
            EXPECT_FALSE(IsRemoved(mo)) << c.what;
            EXPECT_EQ(mo->x, 250 * U) << c.what;
            EXPECT_TRUE(mo->flags & MF_MISSILE) << c.what;
            break;
        case Case::explodes:
            EXPECT_FALSE(IsRemoved(mo)) << c.what;
            EXPECT_EQ(mo->state->sprite, states[S_EXPLODE1].sprite) << c.what;
            EXPECT_FALSE(mo->flags & MF_MISSILE) << c.what;
            EXPECT_EQ(mo->momx, 0) << c.what;
            break;
        case Case::vanishes:
            EXPECT_TRUE(IsRemoved(mo)) << c.what;
            EXPECT_EQ(mo->state, &states[S_ROCKET]) << c.what; // no blast
            EXPECT_FALSE(InSectorList(mo)) << c.what;
            EXPECT_EQ(Body()->thinker.references, 0u) << c.what; // let go of its shooter
            break;
        }
        Tics(2); // frees what was removed
    }
}

TEST_F(MapTest, AMissileRemovedDuringItsMoveStopsAtOnce)
{
    // 20 units a tic is moved in two halves. The first hits a monster that
    // vanishes when it dies, and the missile, whose death state is patched
    // to S_NULL, vanishes too. The second half must not move (and so link
    // back into the sector lists) the removed missile.
    Load(lv, wadkit::fixture::room(1024, 512));
    statenum_t rocketdeath = mobjinfo[MT_ROCKET].deathstate;
    statenum_t zombiedeath = mobjinfo[MT_POSSESSED].deathstate;
    statenum_t zombiegibs = mobjinfo[MT_POSSESSED].xdeathstate;
    mobjinfo[MT_ROCKET].deathstate = S_NULL;
    mobjinfo[MT_POSSESSED].deathstate = mobjinfo[MT_POSSESSED].xdeathstate = S_NULL;

    mobj_t *victim = P_SpawnMobj(470 * U, 256 * U, ONFLOORZ, MT_POSSESSED);
    victim->health = 1;
    mobj_t *mo = P_SpawnMobj(440 * U, 256 * U, 20 * U, MT_ROCKET);
    mo->momx = 20 * U;
    P_MobjThinker(&mo->thinker);

    EXPECT_TRUE(IsRemoved(victim));
    EXPECT_TRUE(IsRemoved(mo));
    EXPECT_EQ(mo->x, 440 * U);
    EXPECT_FALSE(InSectorList(mo));
    EXPECT_EQ(mo->touching_sectorlist, nullptr);

    mobjinfo[MT_ROCKET].deathstate = rocketdeath;
    mobjinfo[MT_POSSESSED].deathstate = zombiedeath;
    mobjinfo[MT_POSSESSED].xdeathstate = zombiegibs;
    Tics(3); // freed: nothing may still link to it
    EXPECT_EQ(Count(MT_ROCKET), 0);
    for (int i = 0; i < numsectors; i++)
    {
        for (mobj_t *m = sectors[i].thinglist; m; m = m->snext)
            EXPECT_NE(m->type, MT_ROCKET);
        for (msecnode_t *n = sectors[i].touching_thinglist; n; n = n->m_snext)
            EXPECT_NE(n->m_thing->type, MT_ROCKET);
    }
}

TEST_F(MapTest, StepSplittingOnlyForFastPositiveMoves)
{
    // A thin pillar 2 units wide: an object 4 units wide moving 20 units
    // jumps it in one step, but two steps of 10 land on it. Only positive
    // speeds are split, so the same move westward passes.
    wadkit::MapBuilder m;
    int s = m.sector({.name = "room", .floor = 0, .ceiling = 128});
    m.rect(s, 0, 0, 512, 256);
    m.void_loop({{209, 100}, {209, 156}, {211, 156}, {211, 100}});
    m.void_loop({{301, 100}, {301, 156}, {303, 156}, {303, 100}});
    m.thing(1, 64, 32, 0);
    Load(lv, m);

    mobj_t *east = P_SpawnMobj(200 * U, 128 * U, ONFLOORZ, MT_BARREL);
    east->radius = 2 * U;
    east->momx = 20 * U;
    P_XYMovement(east);
    EXPECT_EQ(east->x, 200 * U); // blocked in the middle
    EXPECT_EQ(east->momx, 0);

    mobj_t *west = P_SpawnMobj(312 * U, 128 * U, ONFLOORZ, MT_BARREL);
    west->radius = 2 * U;
    west->momx = -20 * U;
    P_XYMovement(west);
    EXPECT_EQ(west->x, 292 * U); // one step over the pillar
}

TEST_F(MapTest, MissilesAndThings)
{
    Load(lv, wadkit::fixture::room(1024, 512));
    struct Case
    {
        const char *what;
        mobjtype_t shooter, missile, victim;
        fixed_t victimz;
        bool blocked, hurt;
    } cases[] = {
        {"an imp's ball passes nothing of its kind", MT_TROOP, MT_TROOPSHOT, MT_TROOP, 0, true, false},
        {"a baron's ball on a hell knight", MT_BRUISER, MT_BRUISERSHOT, MT_KNIGHT, 0, true, false},
        {"a knight's ball on a baron", MT_KNIGHT, MT_BRUISERSHOT, MT_BRUISER, 0, true, false},
        {"an imp's ball on a zombie", MT_TROOP, MT_TROOPSHOT, MT_POSSESSED, 0, true, true},
        {"a player's rocket on a player", MT_PLAYER, MT_ROCKET, MT_PLAYER, 0, true, true},
        {"over a thing", MT_TROOP, MT_TROOPSHOT, MT_POSSESSED, -70 * U, false, false},
        {"under a thing", MT_TROOP, MT_TROOPSHOT, MT_POSSESSED, 20 * U, false, false},
    };
    for (const Case &c : cases)
    {
        NewGame();
        Load(lv, wadkit::fixture::room(1024, 512));
        mobj_t *shooter = P_SpawnMobj(100 * U, 400 * U, ONFLOORZ, c.shooter);
        mobj_t *victim = P_SpawnMobj(500 * U, 256 * U, ONFLOORZ, c.victim);
        int health = victim->health = 1000;
        mobj_t *mo = P_SpawnMobj(440 * U, 256 * U, 20 * U, c.missile);
        P_SetTarget(&mo->target, shooter);
        if (c.victimz)
        {
            // Move the missile instead of the victim: above (negative) or
            // below its body.
            mo->z = c.victimz < 0 ? 70 * U : 20 * U;
            victim->z = c.victimz < 0 ? 0 : 50 * U;
        }
        EXPECT_EQ(P_TryMove(mo, 480 * U, 256 * U, false), !c.blocked) << c.what;
        EXPECT_EQ(victim->health < health, c.hurt) << c.what;
    }

    // Its own shooter never blocks a missile.
    NewGame();
    Load(lv, wadkit::fixture::room(1024, 512));
    mobj_t *imp = P_SpawnMobj(500 * U, 256 * U, ONFLOORZ, MT_TROOP);
    mobj_t *ball = P_SpawnMobj(440 * U, 256 * U, 20 * U, MT_TROOPSHOT);
    P_SetTarget(&ball->target, imp);
    EXPECT_TRUE(P_TryMove(ball, 480 * U, 256 * U, false));
}

TEST_F(MapTest, SpawningMissiles)
{
    Load(lv, wadkit::fixture::room(1024, 512));
    mobj_t *imp = P_SpawnMobj(200 * U, 256 * U, ONFLOORZ, MT_TROOP);
    mobj_t *dest = P_SpawnMobj(800 * U, 256 * U, 60 * U, MT_POSSESSED);
    mobj_t *ball = P_SpawnMissile(imp, dest, MT_TROOPSHOT);
    EXPECT_EQ(ball->target, imp);
    EXPECT_EQ(imp->thinker.references, 1u);
    EXPECT_EQ(ball->angle, 0u);
    fixed_t speed = mobjinfo[MT_TROOPSHOT].speed;
    EXPECT_EQ(ball->momx, FixedMul(speed, finecosine[0]));
    // 600 units at 10 a tic: 60 tics to climb 60 - 0.
    EXPECT_EQ(ball->momz, (60 * U - 0) / 60);
    EXPECT_EQ(ball->z, 32 * U + (ball->momz >> 1));
    EXPECT_EQ(ball->x, 200 * U + (ball->momx >> 1));

    // A patched speed of 0 neither divides by zero nor climbs.
    mobjinfo[MT_TROOPSHOT].speed = 0;
    mobj_t *still = P_SpawnMissile(imp, dest, MT_TROOPSHOT);
    EXPECT_EQ(still->momx, 0);
    EXPECT_EQ(still->momz, 0);
    mobjinfo[MT_TROOPSHOT].speed = -1;
    P_SpawnMissile(imp, dest, MT_TROOPSHOT);
    mobjinfo[MT_TROOPSHOT].speed = speed;

    // Launched against a wall: it explodes at once.
    mobj_t *close = P_SpawnMobj(1015 * U, 128 * U, ONFLOORZ, MT_TROOP);
    mobj_t *beyond = P_SpawnMobj(1100 * U, 128 * U, ONFLOORZ, MT_POSSESSED);
    mobj_t *wallball = P_SpawnMissile(close, beyond, MT_TROOPSHOT);
    EXPECT_FALSE(wallball->flags & MF_MISSILE);
    EXPECT_EQ(wallball->momx, 0);

    // The player's missile aims at what is ahead, or flies level.
    Body()->angle = 0;
    P_SpawnPlayerMissile(Body(), MT_ROCKET);
    std::vector<mobj_t *> rockets = ThingsOfType(MT_ROCKET);
    ASSERT_EQ(rockets.size(), 1u);
    EXPECT_EQ(rockets[0]->target, Body());
    EXPECT_EQ(rockets[0]->angle, 0u);
    EXPECT_GT(rockets[0]->momz, 0); // the target stands 60 units up
}

TEST_F(MapTest, HitscanAimsAndShots)
{
    Load(lv, wadkit::fixture::room(1024, 512));
    Body()->angle = 0;
    mobj_t *mon = P_SpawnMobj(Body()->x + 300 * U, Body()->y, ONFLOORZ, MT_POSSESSED);
    mon->health = 1000;

    fixed_t slope = P_AimLineAttack(Body(), 0, MISSILERANGE);
    EXPECT_EQ(linetarget, mon);
    EXPECT_GE(slope, -40960);
    EXPECT_LE(slope, 40960);
    EXPECT_EQ(P_AimLineAttack(Body(), ANGLE_180, MISSILERANGE), 0); // nothing behind
    EXPECT_EQ(linetarget, nullptr);

    int blood = Count(MT_BLOOD);
    P_LineAttack(Body(), 0, MISSILERANGE, slope, 10);
    EXPECT_EQ(mon->health, 990);
    EXPECT_EQ(Count(MT_BLOOD), blood + 1);

    // Damage 0 marks but does not hurt; a bloodless target gets a puff.
    P_LineAttack(Body(), 0, MISSILERANGE, slope, 0);
    EXPECT_EQ(mon->health, 990);
    mon->flags |= MF_NOBLOOD;
    int puffs = Count(MT_PUFF);
    P_LineAttack(Body(), 0, MISSILERANGE, slope, 5);
    EXPECT_EQ(Count(MT_PUFF), puffs + 1);
    EXPECT_EQ(mon->health, 985);

    // Over its head: the shot goes on to the wall and leaves a puff there.
    puffs = Count(MT_PUFF);
    P_LineAttack(Body(), 0, MISSILERANGE, 20000, 5);
    EXPECT_EQ(mon->health, 985);
    ASSERT_EQ(Count(MT_PUFF), puffs + 1);
    mobj_t *puff = ThingsOfType(MT_PUFF).back();
    EXPECT_LT(puff->x, 1024 * U);
    EXPECT_GT(puff->x, 1010 * U);

    // A punch's puff has no spark.
    ASSERT_TRUE(P_TeleportMove(Body(), 512 * U, 470 * U));
    P_LineAttack(Body(), ANGLE_90, MELEERANGE, 0, 5);
    EXPECT_EQ(ThingsOfType(MT_PUFF).back()->state, &states[S_PUFF3]);
    P_LineAttack(Body(), ANGLE_90, MELEERANGE + U, 0, 5);
    EXPECT_NE(ThingsOfType(MT_PUFF).back()->state, &states[S_PUFF3]);
}

TEST_F(MapTest, NoPuffsOnTheSkyAboveTheSkyHeight)
{
    Load(lv, wadkit::fixture::sky_room());
    skyflatnum = 77;
    sectors[0].ceilingpic = 77;
    Body()->angle = 0;
    int puffs = Count(MT_PUFF);
    P_LineAttack(Body(), 0, MISSILERANGE, 3 * U, 5); // steeply up: above 256 at the wall
    EXPECT_EQ(Count(MT_PUFF), puffs);
    P_LineAttack(Body(), 0, MISSILERANGE, 0, 5);
    EXPECT_EQ(Count(MT_PUFF), puffs + 1);
    sectors[0].ceilingpic = 0;
    P_LineAttack(Body(), 0, MISSILERANGE, 3 * U, 5);
    EXPECT_EQ(Count(MT_PUFF), puffs + 2);
}

TEST_F(MapTest, SplashDamage)
{
    // Room b lies apart from room a: nothing in it sees the blast.
    wadkit::MapBuilder m;
    int a = m.sector({.name = "a", .floor = 0, .ceiling = 128});
    m.rect(a, 0, 0, 300, 512);
    int b = m.sector({.name = "b", .floor = 0, .ceiling = 128});
    m.rect(b, 310, 0, 800, 512);
    m.thing(1, 20, 20, 0);
    Load(lv, m);

    mobj_t *spot = P_SpawnMobj(256 * U, 256 * U, ONFLOORZ, MT_BARREL);
    spot->flags &= ~MF_SHOOTABLE;
    struct Target
    {
        mobjtype_t type;
        int x, y;
        int damage;
    } targets[] = {
        {MT_POSSESSED, 156, 256, 128 - (100 - 20)}, // the larger of |dx|, |dy|, less the radius
        {MT_POSSESSED, 256, 156, 128 - (100 - 20)},
        {MT_POSSESSED, 212, 300, 128 - (44 - 20)},
        {MT_POSSESSED, 246, 256, 128},              // within its radius: full damage
        {MT_POSSESSED, 20, 256, 0},                 // 236 - 20 is beyond 128
        {MT_CYBORG, 256, 356, 0},                   // the bosses ignore splashes
        {MT_SPIDER, 150, 400, 0},
        {MT_POSSESSED, 360, 256, 0},                // in range but out of sight
    };
    std::vector<mobj_t *> mos;
    for (const Target &t : targets)
    {
        mobj_t *mo = P_SpawnMobj(t.x * U, t.y * U, ONFLOORZ, t.type);
        mo->health = 10000;
        mos.push_back(mo);
    }
    P_RadiusAttack(spot, Body(), 128);
    for (size_t i = 0; i < mos.size(); i++)
    {
        EXPECT_EQ(10000 - mos[i]->health, targets[i].damage) << "target " << i;
        if (targets[i].damage)
        {
            EXPECT_EQ(mos[i]->target, Body()) << "target " << i; // blamed on the source
        }
    }
}

TEST_F(MapTest, TeleportMovesTelefrag)
{
    Load(lv, wadkit::fixture::room(1024, 512));
    mobj_t *mon = P_SpawnMobj(700 * U, 256 * U, ONFLOORZ, MT_POSSESSED);

    // A player lands on the monster and kills it.
    EXPECT_TRUE(P_TeleportMove(Body(), 710 * U, 256 * U));
    EXPECT_EQ(Body()->x, 710 * U);
    EXPECT_LE(mon->health, 0);

    // A monster refuses to land on the player, except on map 30.
    mobj_t *mon2 = P_SpawnMobj(200 * U, 256 * U, ONFLOORZ, MT_POSSESSED);
    EXPECT_FALSE(P_TeleportMove(mon2, 715 * U, 256 * U));
    EXPECT_EQ(mon2->x, 200 * U);
    EXPECT_GT(players[0].health, 0);
    gamemap = 30;
    EXPECT_TRUE(P_TeleportMove(mon2, 715 * U, 256 * U));
    EXPECT_EQ(players[0].playerstate, PST_DEAD);
    EXPECT_EQ(mon2->floorz, 0);
    EXPECT_EQ(mon2->ceilingz, 128 * U);
}

TEST_F(MapTest, FloorFriction)
{
    wadkit::MapBuilder m = TwoRooms({.name = "ice", .floor = 0, .ceiling = 128}, {.name = "mud", .floor = 0, .ceiling = 128});
    Load(lv, m);
    const int ICE = 0xf000, MUD = 0xd000;
    sectors[0].special = FRICTION_MASK;
    sectors[0].friction = ICE;
    sectors[0].movefactor = 500;
    sectors[1].special = FRICTION_MASK;
    sectors[1].friction = MUD;
    sectors[1].movefactor = 1000;

    int factor;
    EXPECT_EQ(P_GetFriction(Body(), &factor), ICE);
    EXPECT_EQ(factor, 500);

    // Not on the floor, not for non-gravity objects, not without the option.
    Body()->z = 10 * U;
    EXPECT_EQ(P_GetFriction(Body(), &factor), ORIG_FRICTION);
    Body()->z = 0;
    variable_friction = 0;
    EXPECT_EQ(P_GetFriction(Body(), &factor), ORIG_FRICTION);
    EXPECT_EQ(factor, ORIG_FRICTION_FACTOR);
    variable_friction = 1;

    mobj_t *mon = P_SpawnMobj(128 * U, 200 * U, ONFLOORZ, MT_POSSESSED);
    EXPECT_EQ(P_GetFriction(mon, nullptr), ICE);
    demo_version = 202; // older formats: players only
    EXPECT_EQ(P_GetFriction(mon, nullptr), ORIG_FRICTION);
    EXPECT_EQ(P_GetFriction(Body(), nullptr), ICE);
    compatibility = 1;
    EXPECT_EQ(P_GetFriction(Body(), nullptr), ORIG_FRICTION);
    compatibility = 0;
    demo_version = 203;
    mon->flags |= MF_NOGRAVITY;
    EXPECT_EQ(P_GetFriction(mon, nullptr), ORIG_FRICTION);

    // Straddling ice and mud: the lower friction wins.
    mobj_t *both = P_SpawnMobj(256 * U, 64 * U, ONFLOORZ, MT_POSSESSED);
    EXPECT_EQ(P_GetFriction(both, &factor), MUD);
    EXPECT_EQ(factor, 1000);

    // Mud: better footing with more momentum.
    mobj_t *mudder = P_SpawnMobj(400 * U, 128 * U, ONFLOORZ, MT_POSSESSED);
    struct Case
    {
        fixed_t mom;
        int factor;
    } cases[] = {{15000, 1000}, {15001, 2000}, {30001, 4000}, {60001, 8000}};
    for (const Case &c : cases)
    {
        mudder->momx = c.mom;
        int f;
        EXPECT_EQ(P_GetMoveFactor(mudder, &f), c.factor) << c.mom;
        EXPECT_EQ(f, MUD);
    }
}

TEST_F(MapTest, IceBouncesAHeadOnPlayerAndSlowsWalking)
{
    Load(lv, wadkit::fixture::room(512, 256));
    sectors[0].special = FRICTION_MASK;
    sectors[0].friction = 0xf000;
    sectors[0].movefactor = 500;

    // Walking on ice builds speed more slowly than on a normal floor.
    Tics(10, Cmd(50));
    fixed_t iced = Body()->momx;
    EXPECT_GT(iced, 0);
    EXPECT_LT(iced, 6 * U);

    // Head on into the east wall, fast: bounced back with half speed.
    P_TeleportMove(Body(), 480 * U, 128 * U);
    Body()->momx = 20 * U;
    Body()->momy = 0;
    players[0].cmd = {};
    P_XYMovement(Body());
    EXPECT_LT(Body()->momx, 0);
    EXPECT_LE(Body()->x + Body()->radius, 512 * U);

    // On a normal floor the same hit just stops it.
    sectors[0].special = 0;
    P_TeleportMove(Body(), 480 * U, 128 * U);
    Body()->momx = 20 * U;
    P_XYMovement(Body());
    EXPECT_GE(Body()->momx, 0);
}

TEST_F(MapTest, TwoSidedFlagWithoutABackSectorIsAWall)
{
    Load(lv, wadkit::fixture::room(512, 256));
    // Flag every wall two-sided: none has a sector behind it.
    for (int i = 0; i < numlines; i++)
    {
        ASSERT_EQ(lines[i].backsector, nullptr);
        lines[i].flags |= ML_TWOSIDED;
    }

    // Shots and aims stop at the wall.
    int puffs = Count(MT_PUFF);
    Body()->angle = 0;
    P_LineAttack(Body(), 0, MISSILERANGE, 0, 5);
    EXPECT_EQ(Count(MT_PUFF), puffs + 1);
    P_AimLineAttack(Body(), 0, MISSILERANGE);
    EXPECT_EQ(linetarget, nullptr);

    // Running into it slides along it.
    Body()->angle = ANGLE_60 / 2;
    Tics(40, Cmd(50));
    EXPECT_LE(Body()->y + Body()->radius, 256 * U);
    EXPECT_LE(Body()->x + Body()->radius, 512 * U);

    // It separates points for the pain elemental check.
    mobj_t *mon = P_SpawnMobj(100 * U, 128 * U, ONFLOORZ, MT_POSSESSED);
    EXPECT_TRUE(Check_Sides(mon, 600 * U, 128 * U));
    EXPECT_FALSE(Check_Sides(mon, 300 * U, 128 * U));
}

TEST_F(MapTest, CheckSidesSeesBlockingLines)
{
    // A window sector: two-sided lines, passable for Check_Sides unless they
    // block monsters.
    Load(lv, wadkit::fixture::window());
    mobj_t *mon = P_SpawnMobj(200 * U, 128 * U, ONFLOORZ, MT_POSSESSED);
    EXPECT_FALSE(Check_Sides(mon, 264 * U, 128 * U)); // into the window sector
    EXPECT_TRUE(Check_Sides(mon, 200 * U, 300 * U));  // out through the north wall
    line_t *l = LineAt(256, 96, 256, 160);
    ASSERT_NE(l, nullptr);
    l->flags |= ML_BLOCKMONSTERS;
    EXPECT_TRUE(Check_Sides(mon, 264 * U, 128 * U));
}
