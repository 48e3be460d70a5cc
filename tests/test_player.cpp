// The player in motion: walking, running, turning and strafing under tic
// commands; sliding along walls; steps and ledges; the view height, bob and
// landing squat; death; power-up counters and weapon change requests.
#include "test_world.h"

#include <gtest/gtest.h>

using namespace world;

namespace
{

struct PlayerTest : ::testing::Test
{
    Level lv;
    void SetUp() override { NewGame(); }
    mobj_t *Body() { return players[0].mo; }
};

// One room with player 1 at (x, y) facing east.
wadkit::MapBuilder Room(int w, int h, int px, int py)
{
    wadkit::MapBuilder m;
    int s = m.sector({.name = "room", .floor = 0, .ceiling = 128});
    m.rect(s, 0, 0, w, h);
    m.thing(1, px, py, 0);
    return m;
}

// The body's motion under a constant forward command while facing east:
// thrust each tic, the move (in two halves when faster than 15 units a tic,
// the first rounded toward zero and the second shifted), then the normal
// friction.
void ExpectedRun(int forward, int tics, fixed_t &x, fixed_t &y, fixed_t &mx, fixed_t &my)
{
    fixed_t thrust = forward * ORIG_FRICTION_FACTOR;
    for (int i = 0; i < tics; i++)
    {
        mx += FixedMul(thrust, finecosine[0]);
        my += FixedMul(thrust, finesine[0]);
        if (mx > 15 * U || my > 15 * U)
        {
            x += mx / 2 + (mx >> 1);
            y += my / 2 + (my >> 1);
        }
        else
        {
            x += mx;
            y += my;
        }
        mx = FixedMul(mx, ORIG_FRICTION);
        my = FixedMul(my, ORIG_FRICTION);
    }
}

} // namespace

TEST_F(PlayerTest, WalkingAndRunningReachTheirTopSpeeds)
{
    struct Case
    {
        int forward;
        double lo, hi; // top speed in units per tic
    } cases[] = {{25, 8.3, 8.35}, {50, 16.6, 16.7}, {-25, -8.35, -8.3}};

    for (const Case &c : cases)
    {
        NewGame();
        Load(lv, Room(4096, 256, 2048, 128));
        ASSERT_NE(Body(), nullptr);
        fixed_t x = Body()->x, y = Body()->y, mx = 0, my = 0;

        Tics(70, Cmd(c.forward));
        ExpectedRun(c.forward, 70, x, y, mx, my);

        EXPECT_EQ(Body()->x, x) << "forward " << c.forward;
        EXPECT_EQ(Body()->y, y) << "forward " << c.forward;
        EXPECT_EQ(Body()->momx, mx) << "forward " << c.forward;
        // The move of the last tic is the momentum before its friction.
        double top = (double)mx / ORIG_FRICTION;
        EXPECT_GT(top, c.lo) << "forward " << c.forward;
        EXPECT_LT(top, c.hi) << "forward " << c.forward;
        EXPECT_EQ(Body()->z, 0);
    }
}

TEST_F(PlayerTest, TurningAndStrafing)
{
    Load(lv, Room(1024, 1024, 512, 512));
    ASSERT_EQ(Body()->angle, 0u);

    // Positive turns are to the left; each tic adds the upper 16 bits.
    Tics(10, Cmd(0, 0, 1280));
    EXPECT_EQ(Body()->angle, 10u * (1280u << 16));
    Tics(20, Cmd(0, 0, -1280));
    EXPECT_EQ(Body()->angle, 0u - 10u * (1280u << 16));
    EXPECT_EQ(Body()->x, 512 * U); // turning alone does not move
    EXPECT_EQ(Body()->y, 512 * U);

    // Face north, strafe right: the body goes east.
    Body()->angle = ANGLE_90;
    Tics(10, Cmd(0, 24));
    EXPECT_GT(Body()->x, 512 * U + 30 * U);
    EXPECT_LT(std::abs(Body()->y - 512 * U), U);

    // Facing north, forward goes north.
    fixed_t x0 = Body()->x, y0 = Body()->y;
    Tics(20, Cmd(50));
    EXPECT_GT(Body()->y, y0 + 100 * U);
    EXPECT_GT(Body()->x, x0); // still drifting from the strafe
}

TEST_F(PlayerTest, RunningIntoAWallSlidesAlongIt)
{
    // Heading 30 degrees toward the north wall.
    Load(lv, Room(1024, 256, 64, 200));
    Body()->angle = ANGLE_60 / 2;
    Tics(40, Cmd(50));

    fixed_t radius = Body()->radius;
    EXPECT_LE(Body()->y + radius, 256 * U);        // never into the wall
    EXPECT_GT(Body()->y + radius, 256 * U - 2 * U); // pressed against it
    EXPECT_GT(Body()->x, 64 * U + 250 * U);         // kept moving along it
    EXPECT_GT(Body()->momx, 4 * U);

    // Straight into the wall: stays put against it.
    NewGame();
    Load(lv, Room(1024, 256, 64, 200));
    Body()->angle = ANGLE_90;
    Tics(30, Cmd(50));
    EXPECT_NEAR(Body()->x, 64 * U, U);
    EXPECT_LE(Body()->y + Body()->radius, 256 * U);
    EXPECT_GT(Body()->y + Body()->radius, 256 * U - 2 * U);
}

TEST_F(PlayerTest, StepsUpTo24UnitsAreClimbed)
{
    struct Case
    {
        int height;
        bool climbs;
    } cases[] = {{16, true}, {24, true}, {25, false}, {40, false}};

    for (const Case &c : cases)
    {
        NewGame();
        Load(lv, wadkit::fixture::step(c.height));
        fixed_t minview = players[0].viewheight;
        for (int i = 0; i < 60; i++)
        {
            Tics(1, Cmd(50));
            minview = std::min(minview, players[0].viewheight);
        }
        if (c.climbs)
        {
            EXPECT_GT(Body()->x, 256 * U + Body()->radius) << "step " << c.height;
            EXPECT_EQ(Body()->z, c.height * U) << "step " << c.height;
            // The view dips with the step and comes back smoothly.
            EXPECT_LT(minview, VIEWHEIGHT) << "step " << c.height;
            EXPECT_EQ(players[0].viewheight, VIEWHEIGHT) << "step " << c.height;
            EXPECT_EQ(players[0].deltaviewheight, 0) << "step " << c.height;
        }
        else
        {
            EXPECT_LE(Body()->x + Body()->radius, 256 * U) << "step " << c.height;
            EXPECT_GT(Body()->x + Body()->radius, 256 * U - 2 * U) << "step " << c.height;
            EXPECT_EQ(Body()->z, 0) << "step " << c.height;
            EXPECT_EQ(minview, VIEWHEIGHT) << "step " << c.height;
        }
    }
}

TEST_F(PlayerTest, WalkingOffALedgeFallsWithGravityAndSquatsOnLanding)
{
    // Start on the high side (64 units up) heading west.
    wadkit::MapBuilder m = wadkit::fixture::step(64);
    m.desc().things[0].x = 448;
    m.desc().things[0].angle = 180;
    Load(lv, m);
    ASSERT_EQ(Body()->z, 64 * U);
    ASSERT_EQ(Body()->angle, ANGLE_180);

    std::vector<fixed_t> zs;
    bool landed = false, squatted = false;
    fixed_t minview = VIEWHEIGHT;
    for (int i = 0; i < 80; i++)
    {
        fixed_t z0 = Body()->z, floor0 = Body()->floorz;
        Tics(1, Cmd(i < 20 ? 50 : 0));
        zs.push_back(Body()->z);
        // In the air the eye is level at 41 units, bob and squat aside.
        if (z0 > floor0)
        {
            EXPECT_EQ(players[0].viewz, z0 + VIEWHEIGHT) << "tic " << i;
        }
        if (zs.size() > 1 && zs[zs.size() - 2] > 0 && Body()->z == 0)
        {
            landed = true;
            squatted = players[0].deltaviewheight < 0;
        }
        minview = std::min(minview, players[0].viewheight);
    }
    ASSERT_TRUE(landed);
    EXPECT_TRUE(squatted);
    EXPECT_LT(minview, VIEWHEIGHT - 4 * U);
    EXPECT_EQ(players[0].viewheight, VIEWHEIGHT); // recovered

    // In the air the fall speeds up by 1 unit per tic, starting at 2.
    std::vector<fixed_t> drops;
    for (size_t i = 1; i < zs.size(); i++)
        if (zs[i] < zs[i - 1] && zs[i] > 0)
            drops.push_back(zs[i - 1] - zs[i]);
    ASSERT_GE(drops.size(), 5u);
    for (size_t i = 0; i < drops.size(); i++)
        EXPECT_EQ(drops[i], (fixed_t)(i + 2) * U) << "drop " << i;
}

TEST_F(PlayerTest, ViewHeightAndBob)
{
    Load(lv, Room(4096, 256, 512, 128));

    // Standing: the eye is 41 units up and still.
    Tics(5);
    EXPECT_EQ(players[0].viewz, Body()->z + VIEWHEIGHT);
    EXPECT_EQ(players[0].bob, 0);

    // Running: the bob reaches its 16-unit limit and the eye swings by half
    // of it around the view height.
    fixed_t lo = MAXINT, hi = MININT;
    for (int i = 0; i < 60; i++)
    {
        Tics(1, Cmd(50));
        fixed_t off = players[0].viewz - Body()->z - VIEWHEIGHT;
        lo = std::min(lo, off);
        hi = std::max(hi, off);
        EXPECT_LE(players[0].bob, MAXBOB);
    }
    EXPECT_EQ(players[0].bob, MAXBOB);
    EXPECT_GE(lo, -MAXBOB / 2);
    EXPECT_LE(hi, MAXBOB / 2);
    EXPECT_LT(lo, -7 * U);
    EXPECT_GT(hi, 7 * U);

    // Stopping ends the bob: the bobbing momentum is zeroed with the body's.
    Tics(60);
    EXPECT_EQ(players[0].momx, 0);
    EXPECT_EQ(players[0].bob, 0);
    EXPECT_EQ(players[0].viewz, Body()->z + VIEWHEIGHT);

    // With bobbing off the view stays level while running.
    player_bobbing = 0;
    for (int i = 0; i < 30; i++)
    {
        Tics(1, Cmd(50));
        EXPECT_EQ(players[0].bob, 0);
        EXPECT_EQ(players[0].viewz, Body()->z + VIEWHEIGHT);
    }
}

TEST_F(PlayerTest, TheViewStaysFourUnitsBelowALowCeiling)
{
    wadkit::MapBuilder m;
    int s = m.sector({.name = "low", .floor = 0, .ceiling = 44});
    m.rect(s, 0, 0, 256, 256);
    m.thing(1, 128, 128, 0);
    // The player is 56 high: it cannot fit, but the view is clamped all the same.
    Load(lv, m);
    Tics(3);
    EXPECT_EQ(players[0].viewz, 40 * U);
}

TEST_F(PlayerTest, DeathSinksTheViewTurnsToTheKillerAndUseAsksForRebirth)
{
    Load(lv, Room(1024, 1024, 512, 512));
    mobj_t *killer = P_SpawnMobj(512 * U, 800 * U, ONFLOORZ, MT_POSSESSED);

    P_DamageMobj(Body(), nullptr, killer, 1000);
    ASSERT_EQ(players[0].playerstate, PST_DEAD);
    EXPECT_EQ(players[0].attacker, killer);
    EXPECT_EQ(players[0].health, 0);
    EXPECT_TRUE(Body()->flags & MF_CORPSE);
    EXPECT_FALSE(Body()->flags & MF_SOLID);

    const angle_t ANG5 = ANGLE_90 / 18;
    angle_t toward = R_PointToAngle2(Body()->x, Body()->y, killer->x, killer->y);
    angle_t before = Body()->angle;
    Tics(1);
    EXPECT_EQ(Body()->angle, before + ANG5); // 5 degrees a tic, left toward it
    EXPECT_EQ(players[0].viewheight, VIEWHEIGHT - U);
    int damage = players[0].damagecount;
    Tics(40);
    EXPECT_EQ(Body()->angle, toward);
    EXPECT_LT(players[0].damagecount, damage); // fades once facing the killer
    EXPECT_EQ(players[0].viewheight, 6 * U);
    EXPECT_EQ(players[0].playerstate, PST_DEAD);

    Tics(1, Cmd(0, 0, 0, BT_USE));
    EXPECT_EQ(players[0].playerstate, PST_REBORN);
}

TEST_F(PlayerTest, PowerCountersAndTheFixedColourMap)
{
    Load(lv, Room(256, 256, 128, 128));
    // The colour map follows the counts after this tic's decrement.
    struct Case
    {
        int invul, infra, colormap;
    } cases[] = {
        {131, 0, 32},  // 130 left: inverse map
        {122, 0, 32},  // 121: bit 3 set, shown
        {121, 0, 32},  // 120: bit 3 set, shown
        {120, 0, 0},   // 119: blinks off
        {120, 300, 1}, // blinking off shows the light amplification
        {0, 130, 1},
        {0, 129, 0},   // 128: bit 3 clear
        {0, 9, 1},     // 8
        {0, 7, 0},
    };
    for (const Case &c : cases)
    {
        players[0].powers[pw_invulnerability] = c.invul;
        players[0].powers[pw_infrared] = c.infra;
        Tics(1);
        EXPECT_EQ(players[0].powers[pw_invulnerability], c.invul ? c.invul - 1 : 0);
        EXPECT_EQ(players[0].fixedcolormap, c.colormap) << "invul " << c.invul << " infra " << c.infra;
    }

    // Invisibility ends with the shadow; strength counts up; a permanent
    // (negative) power stays.
    players[0].powers[pw_invulnerability] = -1;
    players[0].powers[pw_invisibility] = 2;
    Body()->flags |= MF_SHADOW;
    players[0].powers[pw_strength] = 1;
    Tics(1);
    EXPECT_TRUE(Body()->flags & MF_SHADOW);
    Tics(1);
    EXPECT_FALSE(Body()->flags & MF_SHADOW);
    EXPECT_EQ(players[0].powers[pw_strength], 3);
    EXPECT_EQ(players[0].powers[pw_invulnerability], -1);
}

TEST_F(PlayerTest, WeaponChangeRequests)
{
    auto Change = [](int w) { return Cmd(0, 0, 0, BT_CHANGE | (w << BT_WEAPONSHIFT)); };
    struct Case
    {
        const char *what;
        int demover;
        GameMode_t mode;
        std::vector<weapontype_t> owned;
        weapontype_t ready;
        ticcmd_t cmd;
        weapontype_t pending;
    } cases[] = {
        {"owned", 203, commercial, {wp_shotgun}, wp_pistol, Change(2), wp_shotgun},
        {"not owned", 203, commercial, {}, wp_pistol, Change(3), wp_nochange},
        {"in hand", 203, commercial, {}, wp_pistol, Change(1), wp_nochange},
        {"number past the table", 203, commercial, {}, wp_pistol, Change(15), wp_nochange},
        {"number 9", 203, commercial, {}, wp_pistol, Change(9), wp_nochange},
        {"shareware plasma", 203, shareware, {wp_plasma}, wp_pistol, Change(5), wp_nochange},
        {"registered plasma", 203, registered, {wp_plasma}, wp_pistol, Change(5), wp_plasma},
        {"special command", 203, commercial, {wp_shotgun}, wp_pistol,
         Cmd(0, 0, 0, BT_SPECIAL | BT_CHANGE | (2 << BT_WEAPONSHIFT)), wp_nochange},
        {"new demo: fist is fist", 203, commercial, {wp_chainsaw}, wp_pistol, Change(0), wp_fist},
        {"old demo: fist is the chainsaw", 109, commercial, {wp_chainsaw}, wp_pistol, Change(0), wp_chainsaw},
        {"old demo: shotgun becomes super shotgun", 109, commercial, {wp_shotgun, wp_supershotgun}, wp_shotgun,
         Change(2), wp_supershotgun},
        {"old demo: from the super shotgun to the shotgun", 109, commercial, {wp_shotgun, wp_supershotgun},
         wp_supershotgun, Change(2), wp_shotgun},
        {"old demo, not commercial", 109, registered, {wp_shotgun, wp_supershotgun}, wp_pistol, Change(2),
         wp_shotgun},
    };
    for (const Case &c : cases)
    {
        NewGame();
        Load(lv, Room(256, 256, 128, 128));
        demo_version = c.demover;
        gamemode = c.mode;
        player_t &p = players[0];
        for (weapontype_t w : c.owned)
            p.weaponowned[w] = true;
        p.readyweapon = c.ready;
        p.pendingweapon = wp_nochange;
        Tics(1, c.cmd);
        EXPECT_EQ(p.pendingweapon, c.pending) << c.what;
    }
}

TEST_F(PlayerTest, ChainsawLungeAndTeleportFreeze)
{
    Load(lv, Room(1024, 256, 512, 128));
    Body()->flags |= MF_JUSTATTACKED;
    Tics(1, Cmd(0, 10, 300));
    EXPECT_FALSE(Body()->flags & MF_JUSTATTACKED);
    EXPECT_EQ(Body()->angle, 0u); // the turn was dropped
    EXPECT_EQ(Body()->momx, FixedMul(FixedMul(100 * ORIG_FRICTION_FACTOR, finecosine[0]), ORIG_FRICTION));

    NewGame();
    Load(lv, Room(1024, 256, 512, 128));
    Body()->reactiontime = 3;
    Tics(3, Cmd(50, 0, 500));
    EXPECT_EQ(Body()->x, 512 * U);
    EXPECT_EQ(Body()->angle, 0u);
    EXPECT_EQ(Body()->reactiontime, 0);
    Tics(1, Cmd(50));
    EXPECT_GT(Body()->x, 512 * U);
}

TEST_F(PlayerTest, RunningStateFollowsTheCommands)
{
    Load(lv, Room(1024, 256, 512, 128));
    EXPECT_EQ(Body()->state, &states[S_PLAY]);
    Tics(1, Cmd(50));
    int st = (int)(Body()->state - states);
    EXPECT_GE(st, S_PLAY_RUN1);
    EXPECT_LE(st, S_PLAY_RUN4);
    Tics(60);
    EXPECT_EQ(Body()->state, &states[S_PLAY]);
    EXPECT_EQ(Body()->momx, 0);
}
