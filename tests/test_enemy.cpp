// Monster behaviour on small toolkit maps: noise through sectors, the melee
// and missile decisions, stepping around obstacles, infighting, the
// arch-vile's raising, the lost-soul limit, the boss brain and its cubes,
// boss deaths, and actions run on objects that lack what they need.
#include "test_util.h"
#include "test_world.h"

#include "d_items.h"
#include "g_game.h"
#include "p_enemy.h"
#include "p_pspr.h"
#include "p_sight.h"

#include <gtest/gtest.h>

using namespace world;

namespace
{

struct EnemyTest : ::testing::Test
{
    Level lv;
    wadkit::MapBuilder map;
    mobjinfo_t saved_info[NUMMOBJTYPES];

    void SetUp() override { memcpy(saved_info, mobjinfo, sizeof mobjinfo); }
    void TearDown() override { memcpy(mobjinfo, saved_info, sizeof mobjinfo); }

    void Start(const wadkit::MapBuilder &m, skill_t skill = sk_medium)
    {
        NewGame(skill);
        gametic = levelstarttic = 0;
        monsters_remember = 1;
        map = m;
        Load(lv, map);
    }
    mobj_t *Body() { return players[0].mo; }
};

mobj_t *Spawn(int x, int y, mobjtype_t type, angle_t angle = 0)
{
    mobj_t *mo = P_SpawnMobj(x * U, y * U, ONFLOORZ, type);
    mo->angle = angle;
    return mo;
}

// Still in the two-state waiting loop it was spawned in.
bool InSpawnState(const mobj_t *mo)
{
    statenum_t s = mo->info->spawnstate;
    return mo->state == &states[s] || mo->state == &states[states[s].nextstate];
}

// A row of rooms 256 units wide from x = 0 east; the line between rooms i
// and i + 1 gets the flags given for it.
wadkit::MapBuilder Row(int rooms, const std::vector<int> &lineflags, int width = 256)
{
    wadkit::MapBuilder m;
    for (int i = 0; i < rooms; i++)
    {
        int s = m.sector({.name = "r" + std::to_string(i), .floor = 0, .ceiling = 128});
        wadkit::LoopRef l = m.rect(s, i * width, 0, (i + 1) * width, 256);
        if (i + 1 < rooms && (size_t)i < lineflags.size())
            m.edge(l, 2).flags = lineflags[i];
    }
    m.thing(1, 64, 128, 0);
    return m;
}

// Raises the pistol, fires it and gives the monsters time to look.
void Shoot()
{
    Tics(20);
    Tics(2, Cmd(0, 0, 0, BT_ATTACK));
    Tics(12);
}

} // namespace

TEST_F(EnemyTest, ShotWakesMonstersThroughOneSoundBlockingLineOnly)
{
    // Rooms 0 | 1 (open) | 2 (sound-blocking) | 3 (sound-blocking) | 4.
    Start(Row(5, {0, ML_SOUNDBLOCK, ML_SOUNDBLOCK, 0}));
    // Monsters face away from the player, so only noise wakes them.
    std::vector<mobj_t *> imps;
    for (int i = 1; i < 5; i++)
        imps.push_back(Spawn(i * 256 + 128, 128, MT_TROOP, ANGLE_180 * 0));
    Tics(12);
    for (mobj_t *imp : imps)
        EXPECT_TRUE(InSpawnState(imp));

    Shoot();
    EXPECT_EQ(sectors[1].soundtarget, Body());
    EXPECT_EQ(sectors[2].soundtarget, Body()); // across one blocking line
    EXPECT_EQ(sectors[2].soundtraversed, 2);
    EXPECT_EQ(sectors[3].soundtarget, nullptr); // not across two
    EXPECT_EQ(sectors[4].soundtarget, nullptr);

    EXPECT_FALSE(InSpawnState(imps[0]));
    EXPECT_FALSE(InSpawnState(imps[1]));
    EXPECT_EQ(imps[0]->target, Body());
    EXPECT_TRUE(InSpawnState(imps[2]));
    EXPECT_TRUE(InSpawnState(imps[3]));
}

TEST_F(EnemyTest, NoiseCrossesAnyNumberOfOpenLinesAndStopsAtClosedOnes)
{
    // A long row: the flood needs no recursion depth. A closed door (a room
    // whose ceiling meets its floor) stops the noise.
    const int rooms = 400;
    wadkit::MapBuilder m = Row(rooms, {}, 32);
    m.props(m.sector_index("r390")).ceiling = 0;
    Start(m);
    Shoot();
    EXPECT_EQ(sectors[389].soundtarget, Body());
    EXPECT_EQ(sectors[389].soundtraversed, 1);
    EXPECT_EQ(sectors[391].soundtarget, nullptr);
}

TEST_F(EnemyTest, AmbushMonsterWaitsForSightOfTheNoiseMaker)
{
    Start(Row(2, {0}));
    mobj_t *behind = Spawn(64 + 200, 128, MT_POSSESSED); // faces east, away
    behind->flags |= MF_AMBUSH;
    Shoot();
    EXPECT_EQ(behind->target, Body()); // heard it
    // It can see the player (sight is all round here), so it wakes.
    EXPECT_FALSE(InSpawnState(behind));

    // An ambusher that cannot see the noise maker stays: a solid pillar
    // between them hides the player.
    wadkit::MapBuilder hidden;
    int r = hidden.sector({.name = "r", .floor = 0, .ceiling = 128});
    hidden.rect(r, 0, 0, 768, 256);
    hidden.void_loop({{300, 64}, {300, 192}, {360, 192}, {360, 64}});
    hidden.thing(1, 64, 128, 0);
    Start(hidden);
    mobj_t *deaf = Spawn(600, 128, MT_POSSESSED);
    deaf->flags |= MF_AMBUSH;
    ASSERT_FALSE(P_CheckSight(deaf, Body()));
    Shoot();
    EXPECT_EQ(sectors[0].soundtarget, Body());
    EXPECT_TRUE(InSpawnState(deaf));
}

TEST_F(EnemyTest, MeleeOrMissileByDistance)
{
    Start(wadkit::fixture::room(1024, 1024));
    // The revenant has a fist and a missile: near it punches, far (hurt, so
    // it fires back at once) it shoots.
    struct Case
    {
        int dx;
        bool hurt;
        statenum_t expect;
    } cases[] = {
        {40, false, S_SKEL_FIST1},
        {40, true, S_SKEL_FIST1},
        {400, true, S_SKEL_MISS1},
    };
    for (const Case &c : cases)
    {
        Start(wadkit::fixture::room(1024, 1024));
        mobj_t *skel = Spawn((Body()->x >> FIXED_SHIFT) + c.dx, Body()->y >> FIXED_SHIFT, MT_UNDEAD, ANGLE_180);
        P_SetTarget(&skel->target, Body());
        skel->reactiontime = 0;
        skel->movecount = 0;
        if (c.hurt)
            skel->flags |= MF_JUSTHIT;
        A_Chase(skel, nullptr, nullptr);
        // The attack's first state lasts no tic: the next one is showing.
        EXPECT_EQ(skel->state, &states[states[c.expect].nextstate]) << c.dx;
    }
}

TEST_F(EnemyTest, MissileRangeDecisions)
{
    // Cases whose outcome does not depend on the draw.
    struct Case
    {
        mobjtype_t type;
        int dist;
        int reaction;
        bool justhit;
        bool expect;
    } cases[] = {
        {MT_TROOP, 300, 0, true, true},    // hurt: fire back
        {MT_TROOP, 100, 5, false, false},  // still waking up
        {MT_VILE, 1200, 0, false, false},  // beyond its reach
        {MT_UNDEAD, 220, 0, false, false}, // close enough for the fist
        {MT_POSSESSED, 150, 0, false, true}, // no melee: nearer than 192 counts as 0
        {MT_TROOP, 60, 0, false, true},    // within 64: distance 0
    };
    for (const Case &c : cases)
    {
        Start(wadkit::fixture::room(2048, 512));
        Body()->x = 100 * U;
        mobj_t *mo = Spawn(100 + c.dist, Body()->y >> FIXED_SHIFT, c.type, ANGLE_180);
        P_SetTarget(&mo->target, Body());
        mo->reactiontime = (int16_t)c.reaction;
        if (c.justhit)
            mo->flags |= MF_JUSTHIT;
        EXPECT_EQ(P_CheckMissileRange(mo), c.expect) << c.type << " at " << c.dist;
        EXPECT_FALSE(mo->flags & MF_JUSTHIT);
    }
}

TEST_F(EnemyTest, ChaserStepsAroundAPillarAndNeverThroughWalls)
{
    wadkit::MapBuilder m;
    int r = m.sector({.name = "r", .floor = 0, .ceiling = 128});
    m.rect(r, 0, 0, 1024, 512);
    m.void_loop({{448, 96}, {448, 416}, {576, 416}, {576, 96}}); // pillar
    m.thing(1, 128, 256, 0);
    Start(m);
    players[0].cheats |= CF_GODMODE;
    mobj_t *demon = Spawn(900, 256, MT_SERGEANT, ANGLE_180);
    P_SetTarget(&demon->target, Body());
    P_SetMobjState(demon, demon->info->seestate);

    bool reached = false;
    for (int tic = 0; tic < 35 * 20 && !reached; tic++)
    {
        Tics(1);
        fixed_t x = demon->x, y = demon->y, rad = demon->radius;
        ASSERT_GE(x - rad, 0) << tic;
        ASSERT_LE(x + rad, 1024 * U) << tic;
        ASSERT_GE(y - rad, 0) << tic;
        ASSERT_LE(y + rad, 512 * U) << tic;
        bool inpillar = x + rad > 448 * U && x - rad < 576 * U && y + rad > 96 * U && y - rad < 416 * U;
        ASSERT_FALSE(inpillar) << "tic " << tic << " at " << (x >> 16) << "," << (y >> 16);
        reached = P_AproxDistance(x - Body()->x, y - Body()->y) < 80 * U;
    }
    EXPECT_TRUE(reached) << "the demon never got round the pillar";

    // A step into a wall fails and leaves the monster where it was.
    mobj_t *imp = Spawn(1024 - 24, 40, MT_TROOP);
    imp->movedir = 0; // east, into the wall
    fixed_t x = imp->x;
    EXPECT_FALSE(P_Move(imp));
    EXPECT_EQ(imp->x, x);
}

TEST_F(EnemyTest, FriendlyFireStartsInfighting)
{
    Start(wadkit::fixture::room(1024, 256));
    Body()->x = 100 * U;
    Body()->y = 128 * U;
    P_UnsetThingPosition(Body());
    P_SetThingPosition(Body());
    mobj_t *imp = Spawn(400, 128, MT_TROOP, ANGLE_180);
    mobj_t *zombie = Spawn(700, 128, MT_POSSESSED, ANGLE_180);
    P_SetTarget(&imp->target, Body());
    P_SetTarget(&zombie->target, Body());
    imp->flags &= ~MF_SHADOW;
    mobjinfo[MT_TROOP].painchance = 0;

    // The zombie fires at the player through the imp.
    for (int i = 0; i < 40 && imp->health == imp->info->spawnhealth; i++)
        A_PosAttack(zombie, nullptr, nullptr);
    ASSERT_LT(imp->health, imp->info->spawnhealth);
    ASSERT_GT(imp->health, 0);
    EXPECT_EQ(imp->target, zombie);
    EXPECT_EQ(imp->lastenemy, Body());
}

TEST_F(EnemyTest, WithNoPlayerInSightTheLastEnemyIsRemembered)
{
    struct Case
    {
        int version;
        int remember;
        bool back;
    } cases[] = {{203, 1, true}, {203, 0, false}, {109, 1, false}};
    for (const Case &c : cases)
    {
        Start(wadkit::fixture::room(1024, 1024));
        demo_version = c.version;
        monsters_remember = c.remember;
        players[0].health = 0; // nobody to look at
        mobj_t *imp = Spawn(200, 200, MT_TROOP);
        mobj_t *old = Spawn(800, 800, MT_POSSESSED);
        P_SetTarget(&imp->lastenemy, old);
        EXPECT_EQ(P_LookForPlayers(imp, true), c.back) << c.version << " " << c.remember;
        EXPECT_EQ(imp->target, c.back ? old : nullptr);
        EXPECT_EQ(imp->lastenemy, c.back ? nullptr : old);
    }
}

TEST_F(EnemyTest, ArchVileRaisesACorpseThatFits)
{
    for (bool blocked : {false, true})
    {
        Start(wadkit::fixture::room(1024, 1024));
        mobj_t *imp = Spawn(300, 500, MT_TROOP);
        P_DamageMobj(imp, nullptr, nullptr, 70);
        for (int i = 0; i < 200 && imp->tics != -1; i++)
            Tics(1);
        ASSERT_EQ(imp->tics, -1);
        ASSERT_TRUE(imp->flags & MF_CORPSE);
        if (blocked)
        {
            // The player stands on it.
            P_UnsetThingPosition(Body());
            Body()->x = imp->x;
            Body()->y = imp->y;
            P_SetThingPosition(Body());
        }

        // The arch-vile is one step west of it, walking east.
        mobj_t *vile = Spawn(300 - mobjinfo[MT_VILE].speed - 40, 500, MT_VILE);
        P_SetTarget(&vile->target, Body());
        vile->movedir = 0;
        P_SetMobjState(vile, S_VILE_RUN1);
        A_VileChase(vile, nullptr, nullptr);
        if (blocked)
        {
            EXPECT_NE(vile->state, &states[S_VILE_HEAL1]);
            EXPECT_TRUE(imp->flags & MF_CORPSE);
            continue;
        }
        EXPECT_EQ(vile->state, &states[S_VILE_HEAL1]);
        EXPECT_EQ(vile->target, Body()); // its target stays
        EXPECT_EQ(imp->state, &states[mobjinfo[MT_TROOP].raisestate]);
        EXPECT_EQ(imp->health, mobjinfo[MT_TROOP].spawnhealth);
        EXPECT_EQ(imp->flags, mobjinfo[MT_TROOP].flags);
        EXPECT_EQ(imp->height, mobjinfo[MT_TROOP].height);
        EXPECT_EQ(imp->target, nullptr);
    }
}

TEST_F(EnemyTest, LostSoulLimitOf21InClassicGames)
{
    struct Case
    {
        int compat;
        int souls;
        bool spits;
    } cases[] = {{1, 20, true}, {1, 21, false}, {0, 30, true}};
    for (const Case &c : cases)
    {
        Start(wadkit::fixture::room(2048, 2048));
        compatibility = c.compat;
        for (int i = 0; i < c.souls; i++)
            Spawn(1500 + (i % 6) * 70, 1500 + (i / 6) * 70, MT_SKULL);
        mobj_t *pain = Spawn(300, 300, MT_PAIN);
        P_SetTarget(&pain->target, Body());
        size_t before = ThingsOfType(MT_SKULL).size();
        A_PainAttack(pain, nullptr, nullptr);
        size_t after = ThingsOfType(MT_SKULL).size();
        EXPECT_EQ(after, before + (c.spits ? 1 : 0)) << c.compat << " " << c.souls;
        if (c.spits)
        {
            mobj_t *soul = ThingsOfType(MT_SKULL).back();
            EXPECT_EQ(soul->target, Body());
            EXPECT_TRUE(soul->flags & MF_SKULLFLY);
        }
    }
}

TEST_F(EnemyTest, SoulSpatIntoAWallIsRefusedUnlessClassic)
{
    for (int compat : {0, 1})
    {
        // A thin solid post where the soul would appear.
        wadkit::MapBuilder m;
        int r = m.sector({.name = "r", .floor = 0, .ceiling = 128});
        m.rect(r, 0, 0, 1024, 512);
        m.void_loop({{370, 200}, {370, 312}, {378, 312}, {378, 200}});
        m.thing(1, 900, 256, 180);
        Start(m);
        compatibility = compat;
        mobj_t *pain = Spawn(300, 256, MT_PAIN);
        P_SetTarget(&pain->target, Body());
        A_PainShootSkull(pain, 0);
        std::vector<mobj_t *> souls = ThingsOfType(MT_SKULL);
        if (!compat)
            EXPECT_TRUE(souls.empty());
        else
        {
            // Spawned in the post, it cannot move and dies at once.
            ASSERT_EQ(souls.size(), 1u);
            EXPECT_LE(souls[0]->health, 0);
        }
    }
}

TEST_F(EnemyTest, BossBrainSpitsCubesThatSpawnMonstersAtItsTargets)
{
    wadkit::MapBuilder m;
    int r = m.sector({.name = "r", .floor = 0, .ceiling = 256});
    m.rect(r, 0, 0, 2048, 1024);
    m.thing(1, 128, 512, 0);
    m.thing(89, 1024, 900, 270); // the shooter
    m.thing(87, 600, 200);       // targets
    m.thing(87, 1400, 200);
    m.thing(87, 1024, 300);
    Start(m);
    players[0].cheats |= CF_GODMODE;
    P_SpawnBrainTargets();
    ASSERT_EQ(numbraintargets, 3);
    EXPECT_EQ(braintargets[0]->x, 600 * U);
    EXPECT_EQ(braintargets[2]->x, 1024 * U);

    mobj_t *shooter = ThingsOfType(MT_BOSSSPIT)[0];
    // A saved game gave a target number out of range: the first is used.
    brain.targeton = 77;
    A_BrainSpit(shooter, nullptr, nullptr);
    EXPECT_EQ(brain.targeton, 1);
    std::vector<mobj_t *> cubes = ThingsOfType(MT_SPAWNSHOT);
    ASSERT_EQ(cubes.size(), 1u);
    EXPECT_EQ(cubes[0]->target, braintargets[0]);
    EXPECT_GT(cubes[0]->reactiontime, 0);

    // Wait for the cube to arrive: a monster appears at its target spot
    // (and may take its first step at once) in the spawn fire.
    std::vector<mobj_t *> monsters;
    for (int tic = 0; tic < 35 * 4 && monsters.empty(); tic++)
    {
        Tics(1);
        for (mobj_t *mo : Things())
            if (mo->flags & MF_COUNTKILL)
                monsters.push_back(mo);
    }
    ASSERT_EQ(monsters.size(), 1u);
    EXPECT_LE(P_AproxDistance(monsters[0]->x - 600 * U, monsters[0]->y - 200 * U), 32 * U);
    EXPECT_TRUE(ThingsOfType(MT_SPAWNSHOT).empty()); // the cube is gone
    ASSERT_EQ(ThingsOfType(MT_SPAWNFIRE).size(), 1u);
    EXPECT_EQ(ThingsOfType(MT_SPAWNFIRE)[0]->x, 600 * U);

    // On the easy skills only every second call spits.
    gameskill = sk_easy;
    size_t before = ThingsOfType(MT_SPAWNSHOT).size();
    brain.easy = 0;
    A_BrainSpit(shooter, nullptr, nullptr);
    A_BrainSpit(shooter, nullptr, nullptr);
    EXPECT_EQ(ThingsOfType(MT_SPAWNSHOT).size(), before + 1);
}

TEST_F(EnemyTest, LastBossOfAKindEndsTheLevel)
{
    Start(wadkit::fixture::room(2048, 2048));
    gamemode = registered;
    gameepisode = 2;
    gamemap = 8;
    mobj_t *a = Spawn(500, 500, MT_CYBORG);
    mobj_t *b = Spawn(1500, 1500, MT_CYBORG);
    // A thinker that is not a map object is never read as one.
    thinker_t *other = (thinker_t *)Z_Calloc(1, sizeof(mobj_t), PU_LEVEL, nullptr);
    ((mobj_t *)other)->type = MT_CYBORG;
    ((mobj_t *)other)->health = 100;
    other->function = nullptr;
    P_AddThinker(other);

    gameaction = ga_nothing;
    P_DamageMobj(a, nullptr, nullptr, 10000);
    A_BossDeath(a, nullptr, nullptr);
    EXPECT_EQ(gameaction, ga_nothing); // the other still lives
    P_DamageMobj(b, nullptr, nullptr, 10000);
    A_BossDeath(b, nullptr, nullptr);
    EXPECT_EQ(gameaction, ga_completed);

    // Not a boss of this map: nothing.
    gameaction = ga_nothing;
    gamemap = 7;
    A_BossDeath(b, nullptr, nullptr);
    EXPECT_EQ(gameaction, ga_nothing);

    // Nobody alive to win: nothing.
    gamemap = 8;
    players[0].health = 0;
    A_BossDeath(b, nullptr, nullptr);
    EXPECT_EQ(gameaction, ga_nothing);
}

TEST_F(EnemyTest, ActionsWithoutWhatTheyNeedReturn)
{
    Start(wadkit::fixture::room(1024, 1024));
    mobj_t *mo = Spawn(500, 500, MT_VILE);
    ASSERT_EQ(mo->target, nullptr);
    mobj_t *fire = Spawn(600, 600, MT_FIRE);
    mobj_t *cube = Spawn(700, 700, MT_SPAWNSHOT);
    cube->reactiontime = 1;
    for (auto action : {A_Fire, A_VileTarget, A_VileAttack, A_FaceTarget, A_PosAttack, A_SPosAttack, A_CPosAttack,
                        A_TroopAttack, A_SkullAttack, A_FatAttack1, A_FatAttack2, A_FatAttack3, A_SkelMissile,
                        A_BspiAttack, A_CyberAttack, A_PainAttack, A_BruisAttack, A_HeadAttack, A_SargAttack})
        action(mo, nullptr, nullptr);
    A_Fire(fire, nullptr, nullptr); // no victim, no arch-vile
    A_SpawnFly(cube, nullptr, nullptr); // no target spot
    A_BFGSpray(fire, nullptr, nullptr); // no shooter
    EXPECT_FALSE(IsRemoved(cube));
    EXPECT_EQ(mo->x, 500 * U);

    // A direction out of the table from a saved game: a new one is chosen.
    P_SetTarget(&mo->target, Body());
    mo->movedir = 1000;
    mo->movecount = 0;
    mo->lastlook = 77;
    P_NewChaseDir(mo);
    EXPECT_GE(mo->movedir, 0);
    EXPECT_LE(mo->movedir, 8);
    // Slot 1 (77 & 3) starts the look; slot 0 is then its stop and the look
    // ends there; the next one starts at slot 0 and finds the player.
    EXPECT_FALSE(P_LookForPlayers(mo, true));
    EXPECT_EQ(mo->lastlook, 0);
    EXPECT_TRUE(P_LookForPlayers(mo, true));
}

TEST_F(EnemyTest, PatchedZeroSpeedAndMassGiveFixedResults)
{
    Start(wadkit::fixture::room(1024, 1024));
    // A homing missile whose type has speed 0.
    mobjinfo[MT_TRACER].speed = 0;
    mobj_t *skel = Spawn(200, 500, MT_UNDEAD);
    mobj_t *missile = P_SpawnMobj(300 * U, 500 * U, 40 * U, MT_TRACER);
    P_SetTarget(&missile->tracer, Body());
    P_SetTarget(&missile->target, skel);
    gametic = levelstarttic;
    A_Tracer(missile, nullptr, nullptr);
    EXPECT_EQ(missile->momx, 0);
    EXPECT_EQ(missile->momy, 0);
    EXPECT_EQ(std::abs(missile->momz), FIXED_ONE / 8);

    // The arch-vile's blast on a massless target.
    mobjinfo[MT_PLAYER].mass = 0;
    mobj_t *vile = Spawn(200, 200, MT_VILE);
    P_SetTarget(&vile->target, Body());
    players[0].cheats |= CF_GODMODE;
    A_VileAttack(vile, nullptr, nullptr);
    EXPECT_EQ(Body()->momz, 1000 * FIXED_ONE);
}

TEST_F(EnemyTest, MancubusVolleysAimFromTheTarget)
{
    Start(wadkit::fixture::room(2048, 1024));
    mobj_t *fat = Spawn(1500, 512, MT_FATSO);
    P_SetTarget(&fat->target, Body());
    angle_t aim = R_PointToAngle2(fat->x, fat->y, Body()->x, Body()->y);
    struct Case
    {
        void (*action)(mobj_t *, player_t *, pspdef_t *);
        angle_t facing, first, second;
    } cases[] = {
        {A_FatAttack1, aim + ANGLE_90 / 8, aim, aim + ANGLE_90 / 8},
        {A_FatAttack2, aim - ANGLE_90 / 8, aim, aim - ANGLE_90 / 4},
        {A_FatAttack3, aim, aim - ANGLE_90 / 16, aim + ANGLE_90 / 16},
    };
    for (const Case &c : cases)
    {
        for (mobj_t *mo : ThingsOfType(MT_FATSHOT))
            P_RemoveMobj(mo);
        c.action(fat, nullptr, nullptr);
        std::vector<mobj_t *> shots = ThingsOfType(MT_FATSHOT);
        ASSERT_EQ(shots.size(), 2u);
        EXPECT_EQ(fat->angle, c.facing);
        EXPECT_EQ(shots[0]->angle, c.first);
        EXPECT_EQ(shots[1]->angle, c.second);
        EXPECT_EQ(shots[1]->momx, FixedMul(mobjinfo[MT_FATSHOT].speed, finecosine[c.second >> ANGLE_TO_FINE_SHIFT]));
    }
}

TEST_F(EnemyTest, LongScriptedFightIsPinned)
{
    // A hall with pillars and many kinds of monsters, and a player who
    // sweeps it with every weapon in turn.
    wadkit::MapBuilder m;
    int hall = m.sector({.name = "hall", .floor = 0, .ceiling = 256});
    m.rect(hall, 0, 0, 2048, 1536);
    m.void_loop({{700, 300}, {700, 400}, {800, 400}, {800, 300}});
    m.void_loop({{700, 1100}, {700, 1200}, {800, 1200}, {800, 1100}});
    m.void_loop({{1300, 700}, {1300, 836}, {1400, 836}, {1400, 700}});
    m.thing(1, 200, 768, 0);
    const int kinds[] = {3004, 9, 65, 3001, 3002, 58, 3005, 3006, 71, 66, 67, 68, 69, 3003, 64, 2035, 2035};
    int i = 0;
    for (int type : kinds)
    {
        int x = 900 + (i % 6) * 180, y = 200 + (i / 6) * 450 + (i % 2) * 90;
        m.thing(type, x, y, 180);
        i++;
    }
    Start(m, sk_hard);
    player_t &p = players[0];
    for (int w = 0; w < NUMWEAPONS; w++)
        p.weaponowned[w] = true;
    for (int a = 0; a < NUMAMMO; a++)
        p.ammo[a] = p.maxammo[a];
    p.health = Body()->health = 300;
    p.armorpoints = 200;
    p.armortype = 2;

    const weapontype_t order[] = {wp_shotgun, wp_chaingun, wp_missile, wp_plasma, wp_supershotgun, wp_bfg, wp_pistol};
    bool missiles = false;
    int hurt = 0, died = 0;
    for (int tic = 0; tic < 700; tic++)
    {
        int turn = (tic / 50) % 2 ? 180 : -180;
        int forward = tic % 120 < 60 ? 20 : -20;
        int buttons = tic % 40 < 30 ? BT_ATTACK : 0;
        if (tic % 100 == 0)
            buttons = BT_CHANGE | (order[(tic / 100) % 7] << BT_WEAPONSHIFT);
        Tics(1, Cmd(forward, tic % 70 < 20 ? 16 : 0, turn, buttons));
        for (mobj_t *mo : Things())
            missiles |= (mo->flags & MF_MISSILE) && mo->target && !mo->target->player;
        hurt |= p.damagecount > 0;
        if (p.health <= 0 && !died)
            died = tic;
    }
    EXPECT_TRUE(died == 0 || died > 400) << "died at tic " << died;
    EXPECT_GT(p.killcount, 3);
    EXPECT_TRUE(missiles);
    EXPECT_TRUE(hurt);
    // Pinned: the same value in every build type (normal and sanitizer).
    EXPECT_EQ(WorldHash(), 0xb0cd49b3u) << std::hex << WorldHash() << " kills " << p.killcount << " health " << p.health;
}
