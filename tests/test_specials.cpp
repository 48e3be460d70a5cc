// Map specials on a toolkit map with one area per family: doors, lifts and
// switches, crushers, stairs, a donut, lights, teleports, secrets and exits.
// The areas do not see each other, so a monster in one never wakes.

#include "test_specials_util.h"
#include "test_util.h"

#include "i_sound.h"
#include "m_misc.h"
#include "s_sound.h"
#include "sounds.h"

#include <gtest/gtest.h>

using namespace spectest;

namespace
{

const char *const kMap = R"(
map MAP01
# Area A: a door between rooms a and b (special 1 on both faces).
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
  v 528 256
  v 528 0
end
thing player1 128 128 angle=0

# Area B: a lift (switch 62, tag 2) from the low room up to the high room.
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

# Area C: a crusher (tag 3) with a monster under it; walk lines 25
# (crush and raise, once), 57 (stop, once) and 73 (crush and raise, again).
sector crushroom floor=0 ceiling=128
  v 0 2000
  v 0 2256
  v 256 2256
  v 256 2192
  v 256 2064
  v 256 2000
end
sector crusher floor=0 ceiling=128 tag=3
  v 256 2064
  v 256 2192
  v 384 2192
  v 384 2064
end
line 200 2256 200 2000 special=25 tag=3
line 150 2256 150 2000 special=57 tag=3
line 100 2256 100 2000 special=73 tag=3
thing 3004 320 2128

# Area D: stairs (tag 4) whose third step has another floor flat.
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
sector s2 floor=0 ceiling=128 floorflat=FLOOR
  v 384 3064
  v 384 3192
  v 448 3192 front
  v 448 3064
end
sector s3 floor=0 ceiling=128 floorflat=FLOOR2
  v 448 3064
  v 448 3192
  v 512 3192
  v 512 3064
end
line 128 3256 128 3000 special=8 tag=4

# Area E: a donut (switch 9, tag 5): pillar in a pool in a room.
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

# Area F: light effects in a dim room (light 100); sectors at 160.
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
sector strobefast floor=0 ceiling=128 light=160 special=2
  v 160 5032
  v 160 5096
  v 224 5096
  v 224 5032
end
sector strobeslow floor=0 ceiling=128 light=160 special=3
  v 288 5032
  v 288 5096
  v 352 5096
  v 352 5032
end
sector glow floor=0 ceiling=128 light=160 special=8
  v 416 5032
  v 416 5096
  v 480 5096
  v 480 5032
end
sector syncslow floor=0 ceiling=128 light=160 special=12
  v 544 5032
  v 544 5096
  v 608 5096
  v 608 5032
end
sector flicker floor=0 ceiling=128 light=160 special=17
  v 672 5032
  v 672 5096
  v 736 5096
  v 736 5032
end
sector lightson floor=0 ceiling=128 light=10 tag=6
  v 800 5032
  v 800 5096
  v 864 5096
  v 864 5032
end
line 960 5128 960 5000 special=80 tag=6
line 980 5128 980 5000 special=104 tag=6
sector brightroom floor=0 ceiling=128 light=160
  v 0 5200
  v 0 5328
  v 128 5328
  v 128 5200
end
sector strobeeven floor=0 ceiling=128 light=160 special=2
  v 32 5232
  v 32 5296
  v 96 5296
  v 96 5232
end

# Area G: a walk-once teleport (39, tag 7) to a marker facing north.
sector telefrom floor=0 ceiling=128
  v 0 6000
  v 0 6256
  v 256 6256
  v 256 6000
end
line 200 6256 200 6000 special=39 tag=7
sector teleto floor=16 ceiling=144 tag=7
  v 512 6000
  v 512 6256
  v 768 6256
  v 768 6000
end
thing teleport 640 6128 angle=90

# Area H: secrets, a damaging secret, the exit sector, an exit line.
sector secretroom floor=0 ceiling=128
  v 0 7000
  v 0 7256
  v 768 7256
  v 768 7000
end
sector secret floor=0 ceiling=128 special=9
  v 64 7064
  v 64 7192
  v 192 7192
  v 192 7064
end
sector secrethurt floor=0 ceiling=128 special=192
  v 256 7064
  v 256 7192
  v 384 7192
  v 384 7064
end
sector exitsector floor=0 ceiling=128 special=11
  v 448 7064
  v 448 7192
  v 576 7192
  v 576 7064
end
line 700 7256 700 7000 special=52
)";

wadkit::MapBuilder Level(int version = 203, int compat = 0, const std::vector<ExtraLump> &extra = {})
{
    return StartLevel(kMap, version, compat, extra);
}

} // namespace

// ---------------------------------------------------------------------------
// Doors.

TEST(SpecialsDoor, OpensWaitsClosesAndReopensWhenBlocked)
{
    wadkit::MapBuilder b = Level();
    sector_t &door = Sector(b, "door");
    Place(220, 128, 0);
    Use();
    // Opening at 2 units a tic to 4 below the lowest neighbouring ceiling.
    ASSERT_NE(door.ceilingdata, nullptr);
    EXPECT_EQ(((vldoor_t *)door.ceilingdata)->topheight, 124 * U);
    EXPECT_EQ(door.ceilingheight, 4 * U); // two tics have run
    Tics(60);
    EXPECT_EQ(door.ceilingheight, 124 * U);
    EXPECT_EQ(((vldoor_t *)door.ceilingdata)->direction, 1); // arrives on the next tic
    Tics(1);
    EXPECT_EQ(door.ceilingheight, 124 * U);
    vldoor_t *d = (vldoor_t *)door.ceilingdata;
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->direction, 0);
    EXPECT_EQ(d->topcountdown, 150);
    // Waits 150 tics, then closes.
    Tics(150);
    EXPECT_EQ(d->direction, -1);
    EXPECT_EQ(door.ceilingheight, 124 * U);
    Tics(10);
    EXPECT_EQ(door.ceilingheight, 104 * U);

    // The player steps into the doorway: the closing door goes back up.
    Place(264, 128, 0);
    for (int t = 0; t < 60 && d->direction == -1; t++)
        Tics(1);
    EXPECT_EQ(d->direction, 1);
    EXPECT_GE(door.ceilingheight, players[0].mo->z + players[0].mo->height);

    // Out of the way, it opens, waits and shuts for good.
    Place(128, 128, 0);
    Tics(40 + 150 + 70);
    EXPECT_EQ(door.ceilingheight, 0);
    EXPECT_EQ(door.ceilingdata, nullptr);
    EXPECT_EQ(CountThinkers(T_VerticalDoor), 0);
}

TEST(SpecialsDoor, RepeatableDoorToggles)
{
    wadkit::MapBuilder b = Level();
    sector_t &door = Sector(b, "door");
    Place(220, 128, 0);
    Use();
    vldoor_t *d = (vldoor_t *)door.ceilingdata;
    ASSERT_NE(d, nullptr);
    // Pressed while opening: it closes.
    Tics(10);
    Use();
    EXPECT_EQ(d->direction, -1);
    // Pressed while closing: it opens again.
    Use();
    EXPECT_EQ(d->direction, 1);
    // A monster pressing it while it opens gets nothing and changes nothing.
    mobj_t *imp = P_SpawnMobj(220 * U, 200 * U, 0, MT_TROOP);
    EXPECT_FALSE(EV_VerticalDoor(LineWith(1), imp));
    EXPECT_EQ(d->direction, 1);
}

TEST(SpecialsDoor, MonstersOpenOnlyWhatTheyMay)
{
    wadkit::MapBuilder b = Level();
    sector_t &door = Sector(b, "door");
    line_t *line = LineWith(1);
    mobj_t *imp = P_SpawnMobj(220 * U, 200 * U, 0, MT_TROOP);

    // From the back side nothing is used.
    EXPECT_FALSE(P_UseSpecialLine(imp, line, 1));
    EXPECT_EQ(door.ceilingdata, nullptr);

    // Special 26 (blue key) is not in the monsters' list.
    line->special = 26;
    EXPECT_FALSE(P_UseSpecialLine(imp, line, 0));
    EXPECT_EQ(door.ceilingdata, nullptr);
    // A player without the key: the message, no door.
    EXPECT_TRUE(P_UseSpecialLine(players[0].mo, line, 0));
    EXPECT_EQ(door.ceilingdata, nullptr);
    EXPECT_STREQ(players[0].message, "You need a blue key to open this door");

    // Special 1 opens for a monster, but not on a line marked secret.
    line->special = 1;
    line->flags |= ML_SECRET;
    EXPECT_FALSE(P_UseSpecialLine(imp, line, 0));
    line->flags &= ~ML_SECRET;
    EXPECT_TRUE(P_UseSpecialLine(imp, line, 0));
    EXPECT_NE(door.ceilingdata, nullptr);
}

TEST(SpecialsDoor, ManualDoorLeavesAnotherMoverAlone)
{
    wadkit::MapBuilder b = Level();
    sector_t &door = Sector(b, "door");
    // A ceiling mover (not a door) owns the door sector's ceiling.
    door.tag = 9;
    line_t fake = *LineWith(1);
    fake.special = 0;
    fake.tag = 9;
    P_InitTagLists();
    ASSERT_TRUE(EV_DoCeiling(&fake, raiseToHighest));
    ceiling_t *c = (ceiling_t *)door.ceilingdata;
    ceiling_t before = *c;
    Place(220, 128, 0);
    Use();
    EXPECT_EQ(door.ceilingdata, c);
    EXPECT_EQ(c->direction, before.direction);
    EXPECT_EQ(c->type, before.type);
    EXPECT_EQ(CountThinkers(T_VerticalDoor), 0);
}

TEST(SpecialsDoor, TimedDoorsOfLevelStart)
{
    // Type 10 closes 1050 tics after the start and stays closed; type 14
    // opens 10500 tics after the start, waits 150 and closes.
    std::string map = R"(
map MAP01
sector room floor=0 ceiling=128
  v 0 0
  v 0 256
  v 512 256
  v 512 0
end
sector close30 floor=0 ceiling=100 special=10
  v 64 64
  v 64 128
  v 128 128
  v 128 64
end
sector raise5 floor=0 ceiling=0 special=14
  v 256 64
  v 256 128
  v 320 128
  v 320 64
end
thing player1 200 200
)";
    wadkit::MapBuilder b = StartLevel(map);
    sector_t &c30 = Sector(b, "close30");
    sector_t &r5 = Sector(b, "raise5");
    EXPECT_EQ(c30.special, 0);
    EXPECT_EQ(r5.special, 0);
    vldoor_t *d30 = (vldoor_t *)c30.ceilingdata;
    ASSERT_NE(d30, nullptr);
    EXPECT_EQ(d30->topheight, 100 * U);
    EXPECT_EQ(d30->topwait, 150);
    Tics(1049);
    EXPECT_EQ(d30->direction, 0);
    Tics(1);
    EXPECT_EQ(d30->direction, -1);
    Tics(60);
    EXPECT_EQ(c30.ceilingheight, 0);
    EXPECT_EQ(c30.ceilingdata, nullptr);

    Tics(10500 - 1110 - 1);
    EXPECT_EQ(r5.ceilingheight, 0);
    Tics(1);
    Tics(70);
    EXPECT_EQ(r5.ceilingheight, 124 * U);
    Tics(150);
    Tics(70);
    EXPECT_EQ(r5.ceilingheight, 0);
    EXPECT_EQ(r5.ceilingdata, nullptr);
}

// ---------------------------------------------------------------------------
// Lifts and switches.

TEST(SpecialsLift, GoesDownWaitsAndComesUpAndTheSwitchFlipsBack)
{
    wadkit::MapBuilder b = Level();
    sector_t &lift = Sector(b, "lift");
    line_t *sw = LineWith(62);
    side_t &front = sides[sw->sidenum[0]];
    const int on = R_TextureNumForName("SW1BRCOM"), off = R_TextureNumForName("SW2BRCOM");
    ASSERT_EQ(front.bottomtexture, on);

    Place(200, 1128, 0);
    players[0].usedown = false;
    Tics(1, Cmd(0, 0, 0, BT_USE));
    EXPECT_EQ(front.bottomtexture, off);
    EXPECT_EQ(sw->special, 62); // repeatable
    plat_t *plat = (plat_t *)lift.floordata;
    ASSERT_NE(plat, nullptr);
    EXPECT_EQ(plat->low, 0);
    EXPECT_EQ(plat->high, 64 * U);
    EXPECT_EQ(plat->wait, 105);
    // Down at 4 units a tic: the press was this tic's first thinker run.
    EXPECT_EQ(lift.floorheight, 60 * U);
    Tics(15);
    EXPECT_EQ(lift.floorheight, 0);
    EXPECT_EQ(plat->status, down);
    Tics(1);
    EXPECT_EQ(plat->status, waiting);
    // The switch flips back on the 35th tic counted from the press.
    Tics(17);
    EXPECT_EQ(front.bottomtexture, off);
    Tics(1);
    EXPECT_EQ(front.bottomtexture, on);
    // Waits 105 tics at the bottom, then up in 16 (and one to arrive).
    Tics(121 - 34 - 1);
    EXPECT_EQ(plat->status, waiting);
    Tics(1);
    EXPECT_EQ(plat->status, up);
    Tics(16);
    EXPECT_EQ(lift.floorheight, 64 * U);
    EXPECT_EQ(lift.floordata, plat);
    Tics(1);
    EXPECT_EQ(lift.floorheight, 64 * U);
    EXPECT_EQ(lift.floordata, nullptr);
    EXPECT_EQ(activeplats, nullptr);
}

TEST(SpecialsLift, BlockedOnTheWayUpGoesBackDown)
{
    wadkit::MapBuilder b = Level();
    sector_t &lift = Sector(b, "lift");
    Sector(b, "lift").ceilingheight = 100 * U; // low enough to block a player
    Place(200, 1128, 0);
    Use();
    Tics(20 + 105);
    plat_t *plat = (plat_t *)lift.floordata;
    ASSERT_NE(plat, nullptr);
    Place(288, 1128, 0); // onto the lift
    // Rising, it meets the player's head at 100 - 56 = 44 and goes back.
    for (int t = 0; t < 30 && plat->status == up; t++)
        Tics(1);
    EXPECT_EQ(plat->status, down);
    EXPECT_EQ(plat->count, 105);
    EXPECT_LE(lift.floorheight, 44 * U);
}

TEST(SpecialsSwitch, ButtonsBeyondSixteenFinishTheOldestAtOnce)
{
    wadkit::MapBuilder b = Level();
    line_t *sw = LineWith(62);
    side_t &front = sides[sw->sidenum[0]];
    const int on = R_TextureNumForName("SW1BRCOM");
    // Sixteen other lines with pending buttons, the first one oldest.
    for (int i = 0; i < MAXBUTTONS; i++)
        P_StartButton(&lines[i], top, on, BUTTONTIME - (MAXBUTTONS - i));
    ASSERT_NE(buttonlist[MAXBUTTONS - 1].btimer, 0);
    line_t *oldest = buttonlist[0].line;
    sides[oldest->sidenum[0]].toptexture = 0;
    // The seventeenth press: no fatal error, the oldest flips back now.
    P_ChangeSwitchTexture(sw, 1);
    EXPECT_EQ(sides[oldest->sidenum[0]].toptexture, on);
    EXPECT_EQ(buttonlist[0].line, sw);
    EXPECT_EQ(buttonlist[0].btimer, BUTTONTIME);
    EXPECT_NE(front.bottomtexture, on);
    // A second press of the same line starts no second record.
    P_ChangeSwitchTexture(sw, 1);
    int records = 0;
    for (const button_t &bt : buttonlist)
        records += bt.line == sw;
    EXPECT_EQ(records, 1);
}

// ---------------------------------------------------------------------------
// Crushers.

TEST(SpecialsCrusher, CrushesTheMonsterAndCountsTheKill)
{
    wadkit::MapBuilder b = Level();
    sector_t &crusher = Sector(b, "crusher");
    std::vector<mobj_t *> zombies = ThingsOfType(MT_POSSESSED);
    ASSERT_EQ(zombies.size(), 1u);
    mobj_t *z = zombies[0];
    line_t *w1 = LineWith(25);
    P_CrossSpecialLine(w1, 0, players[0].mo);
    EXPECT_EQ(w1->special, 0);
    ceiling_t *c = (ceiling_t *)crusher.ceilingdata;
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->bottomheight, 8 * U);
    EXPECT_EQ(c->topheight, 128 * U);
    EXPECT_EQ(c->speed, CEILSPEED);
    // Down to the monster's head (56) in 72 tics; then it slows to 1/8.
    Tics(73);
    EXPECT_EQ(c->speed, CEILSPEED / 8);
    Tics(40);
    EXPECT_LE(z->health, 0);
    EXPECT_EQ(players[0].killcount, 1);
    // With its victim gibbed it goes on down, then up at full speed.
    for (int t = 0; t < 800 && c->direction == -1; t++)
        Tics(1);
    EXPECT_EQ(crusher.ceilingheight, 8 * U);
    EXPECT_EQ(c->direction, 1);
    EXPECT_EQ(c->speed, CEILSPEED);
}

TEST(SpecialsCrusher, StopAndRestartKeepTheDirection)
{
    wadkit::MapBuilder b = Level();
    sector_t &crusher = Sector(b, "crusher");
    P_CrossSpecialLine(LineWith(25), 0, players[0].mo);
    Tics(10);
    ceiling_t *c = (ceiling_t *)crusher.ceilingdata;
    fixed_t h = crusher.ceilingheight;
    P_CrossSpecialLine(LineWith(57), 0, players[0].mo);
    EXPECT_EQ(c->direction, 0);
    EXPECT_EQ(c->olddirection, -1);
    EXPECT_EQ(c->thinker.function, nullptr);
    Tics(20);
    EXPECT_EQ(crusher.ceilingheight, h);
    // The repeatable crusher line restarts it instead of making another.
    P_CrossSpecialLine(LineWith(73), 0, players[0].mo);
    EXPECT_EQ(c->direction, -1);
    EXPECT_EQ(crusher.ceilingdata, c);
    Tics(1);
    EXPECT_EQ(crusher.ceilingheight, h - CEILSPEED);
}

// ---------------------------------------------------------------------------
// Stairs and the donut.

TEST(SpecialsStairs, BuildUntilTheFloorFlatChanges)
{
    wadkit::MapBuilder b = Level();
    P_CrossSpecialLine(LineWith(8), 0, players[0].mo);
    EXPECT_EQ(CountThinkers(T_MoveFloor), 2);
    Tics(8 * 4 * 2 + 2);
    EXPECT_EQ(Floor(b, "s0"), 8 * U);
    EXPECT_EQ(Floor(b, "s1"), 16 * U);
    EXPECT_EQ(Floor(b, "s2"), 0);
    EXPECT_EQ(Floor(b, "s3"), 0);
    EXPECT_EQ(CountThinkers(T_MoveFloor), 0);
}

TEST(SpecialsStairs, ABusyStepIsSkippedButCountsTowardTheHeight)
{
    wadkit::MapBuilder b = Level();
    // s2 takes the stair flat, s1 is busy: s0 rises, s1 is left, and the
    // scan stops at s0 (s1 does not become the current step).
    Sector(b, "s2").floorpic = Sector(b, "s1").floorpic;
    int dummy;
    Sector(b, "s1").floordata = &dummy;
    EXPECT_TRUE(EV_BuildStairs(LineWith(8), build8));
    Sector(b, "s1").floordata = nullptr;
    EXPECT_EQ(CountThinkers(T_MoveFloor), 1);
    floormove_t *f = (floormove_t *)Sector(b, "s0").floordata;
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->floordestheight, 8 * U);
    EXPECT_FALSE(f->crush);
}

TEST(SpecialsDonut, PillarLowersAndPoolRisesWithTheOuterFlat)
{
    wadkit::MapBuilder b = Level();
    line_t *sw = LineWith(9);
    EXPECT_TRUE(P_UseSpecialLine(players[0].mo, sw, 0));
    EXPECT_EQ(sw->special, 0);
    EXPECT_EQ(sides[sw->sidenum[0]].bottomtexture, R_TextureNumForName("SW2BRCOM"));
    Tics(70);
    sector_t &pool = Sector(b, "donutpool");
    EXPECT_EQ(Floor(b, "donutpillar"), 0);
    EXPECT_EQ(pool.floorheight, 0);
    EXPECT_EQ(pool.floorpic, Sector(b, "donutout").floorpic);
    EXPECT_EQ(pool.special, 0);
}

// ---------------------------------------------------------------------------
// Lights.

TEST(SpecialsLights, FirstDrawsInSpawnOrderAndTheirCycles)
{
    wadkit::MapBuilder b = Level();
    // What the light class draws from the seed: the flash, then the two
    // unsynchronised strobes (fast, slow), then the strobe of brightroom.
    rng_t saved = rng;
    M_ClearRandom();
    int r1 = P_Random(pr_lights), r2 = P_Random(pr_lights), r3 = P_Random(pr_lights);
    rng = saved;

    auto find = [](think_t fn, const sector_t *sec) -> thinker_t * {
        for (thinker_t *th = thinkercap.next; th != &thinkercap; th = th->next)
            if (th->function == fn && *(sector_t **)(th + 1) == sec)
                return th;
        return nullptr;
    };
    lightflash_t *flash = (lightflash_t *)find(T_LightFlash, &Sector(b, "flash"));
    strobe_t *fast = (strobe_t *)find(T_StrobeFlash, &Sector(b, "strobefast"));
    strobe_t *slow = (strobe_t *)find(T_StrobeFlash, &Sector(b, "strobeslow"));
    strobe_t *sync = (strobe_t *)find(T_StrobeFlash, &Sector(b, "syncslow"));
    strobe_t *even = (strobe_t *)find(T_StrobeFlash, &Sector(b, "strobeeven"));
    glow_t *glow = (glow_t *)find(T_Glow, &Sector(b, "glow"));
    fireflicker_t *flick = (fireflicker_t *)find(T_FireFlicker, &Sector(b, "flicker"));
    ASSERT_TRUE(flash && fast && slow && sync && even && glow && flick);

    // Tics have run since the spawn (the new game's first tic is not run
    // yet): the counts are the spawn values.
    EXPECT_EQ(flash->count, (r1 & 64) + 1);
    EXPECT_EQ(fast->count, (r2 & 7) + 1);
    EXPECT_EQ(slow->count, (r3 & 7) + 1);
    EXPECT_EQ(sync->count, 1);
    EXPECT_EQ(fast->darktime, 15);
    EXPECT_EQ(slow->darktime, 35);
    EXPECT_EQ(fast->minlight, 100);
    EXPECT_EQ(even->minlight, 0); // its neighbour is as bright as itself
    EXPECT_EQ(flick->minlight, 116);
    EXPECT_EQ(flick->count, 4);
    // The classic type bits are gone; the sectors keep their light.
    EXPECT_EQ(Sector(b, "flash").special, 0);
    EXPECT_EQ(Sector(b, "glow").special, 0);

    // The glow: 152, 144, ..., 104, then back up; 100 and 160 never shown.
    sector_t &g = Sector(b, "glow");
    std::vector<int> seen;
    for (int t = 0; t < 16; t++)
    {
        Tics(1);
        seen.push_back(g.lightlevel);
    }
    std::vector<int> want = {152, 144, 136, 128, 120, 112, 104, 104, 112, 120, 128, 136, 144, 152, 152, 144};
    EXPECT_EQ(seen, want);

    // The fire flicker stays between its minimum and its own level.
    sector_t &f = Sector(b, "flicker");
    for (int t = 0; t < 200; t++)
    {
        Tics(1);
        EXPECT_GE(f.lightlevel, 116);
        EXPECT_LE(f.lightlevel, 160);
    }
}

TEST(SpecialsLights, LineActionsAndTheClassicFirstSectorRule)
{
    for (int compat : {0, 1})
    {
        wadkit::MapBuilder b = Level(203, compat);
        sector_t &on = Sector(b, "lightson");
        // A second tagged sector with a darker neighbourhood.
        sector_t &other = Sector(b, "secret");
        other.tag = 6;
        P_InitTagLists();
        P_CrossSpecialLine(LineWith(80), 0, players[0].mo);
        EXPECT_EQ(on.lightlevel, 100) << compat;
        // The secret room's neighbour (secretroom) has light 160: its own
        // maximum without compatibility, the first sector's with it.
        EXPECT_EQ(other.lightlevel, compat ? 100 : 160) << compat;
        P_CrossSpecialLine(LineWith(104), 0, players[0].mo);
        EXPECT_EQ(on.lightlevel, 100) << compat;
    }
}

// ---------------------------------------------------------------------------
// Teleports.

TEST(SpecialsTeleport, ToTheMarkerWithFogAndAFreeze)
{
    wadkit::MapBuilder b = Level();
    line_t *tele = LineWith(39);
    mobj_t *mo = players[0].mo;

    // A rocket is never teleported, and the line stays armed.
    mobj_t *rocket = P_SpawnMobj(100 * U, 6128 * U, 32 * U, MT_ROCKET);
    P_CrossSpecialLine(tele, 0, rocket);
    EXPECT_EQ(rocket->x, 100 * U);
    EXPECT_EQ(tele->special, 39);
    // From the back side nothing happens either.
    Place(150, 6128, 0);
    P_CrossSpecialLine(tele, 1, mo);
    EXPECT_EQ(mo->x, 150 * U);
    EXPECT_EQ(tele->special, 39);

    size_t fogs = ThingsOfType(MT_TFOG).size();
    mo->momx = 5 * U;
    // Walk over it.
    Place(180, 6128, 0);
    Tics(12, Cmd(25));
    EXPECT_EQ(mo->x, 640 * U);
    EXPECT_EQ(mo->y, 6128 * U);
    EXPECT_EQ(mo->z, 16 * U);
    EXPECT_EQ(mo->angle, ANGLE_90);
    EXPECT_EQ(tele->special, 0);
    EXPECT_EQ(ThingsOfType(MT_TFOG).size(), fogs + 2);
    // Frozen 18 tics: the forward command does not move it.
    EXPECT_GT(mo->reactiontime, 0);
    EXPECT_EQ(mo->momx, 0);
    EXPECT_EQ(mo->momy, 0);
}

TEST(SpecialsTeleport, SilentTeleportKeepsSpeedAndHeight)
{
    wadkit::MapBuilder b = Level();
    line_t *tele = LineWith(39);
    tele->special = 207; // walk once, silent
    mobj_t *mo = players[0].mo;
    Place(180, 6128, 0);
    mo->momx = 8 * U;
    size_t fogs = ThingsOfType(MT_TFOG).size();
    ASSERT_TRUE(EV_SilentTeleport(tele, 0, mo));
    // The line runs south (angle 270); the marker faces north: the turn is
    // 270 - 90 + 90 = 270 degrees, so eastward speed becomes southward.
    EXPECT_EQ(mo->angle, ANGLE_270);
    // (The sine table's quarter turns are not exact zeros.)
    EXPECT_NEAR(mo->momx, 0, 256);
    EXPECT_NEAR(mo->momy, -8 * U, 256);
    EXPECT_EQ(mo->z, 16 * U);
    EXPECT_EQ(ThingsOfType(MT_TFOG).size(), fogs);
}

// ---------------------------------------------------------------------------
// Secrets and exits.

TEST(SpecialsSector, SecretsCountOnceAndDamageGoesOn)
{
    wadkit::MapBuilder b = Level();
    EXPECT_EQ(totalsecret, 2);
    Place(128, 7128, 0);
    Tics(5);
    EXPECT_EQ(players[0].secretcount, 1);
    EXPECT_EQ(Sector(b, "secret").special, 0);
    EXPECT_TRUE(P_WasSecret(&Sector(b, "secret")));
    Tics(5);
    EXPECT_EQ(players[0].secretcount, 1);

    // 0x80 | 0x40: a secret that hurts 10 every 32 tics; after the secret
    // is counted the damage bits stay.
    Place(320, 7128, 0);
    int health = players[0].health;
    Tics(64);
    EXPECT_EQ(players[0].secretcount, 2);
    EXPECT_EQ(Sector(b, "secrethurt").special, 0x40);
    EXPECT_EQ(players[0].health, health - 20);
}

TEST(SpecialsSector, ExitSectorAndExitLine)
{
    wadkit::MapBuilder b = Level();
    players[0].cheats |= CF_GODMODE;
    Place(512, 7128, 0);
    players[0].health = 30;
    players[0].mo->health = 30;
    Tics(40);
    EXPECT_EQ(gameaction, ga_nothing);
    EXPECT_EQ(players[0].health, 30);
    players[0].cheats = 0;
    for (int t = 0; t < 100 && gameaction == ga_nothing; t++)
        Tics(1);
    EXPECT_EQ(players[0].health, 10);
    EXPECT_EQ(gameaction, ga_completed);

    gameaction = ga_nothing;
    line_t *exit = LineWith(52);
    P_CrossSpecialLine(exit, 0, players[0].mo);
    EXPECT_EQ(gameaction, ga_completed);
    EXPECT_EQ(exit->special, 52); // never cleared
}

// ---------------------------------------------------------------------------
// Behaviour levels.

TEST(SpecialsLevels, WalkOnceLineWithNothingToDo)
{
    // All tagged sectors busy: the line stays armed in new play and is used
    // up in old demos.
    for (int version : {203, 109})
    {
        wadkit::MapBuilder b = Level(version, version < 200);
        line_t *w1 = LineWith(25);
        int dummy;
        Sector(b, "crusher").ceilingdata = &dummy;
        P_CrossSpecialLine(w1, 0, players[0].mo);
        EXPECT_EQ(w1->special, version < 200 ? 0 : 25) << version;
        Sector(b, "crusher").ceilingdata = nullptr;
    }
}

TEST(SpecialsLevels, FloorStopsAtItsCeilingOnlyInNewPlay)
{
    for (int version : {203, 109})
    {
        wadkit::MapBuilder b = Level(version, version < 200);
        line_t fake = *LineWith(8);
        fake.special = 0;
        ASSERT_TRUE(EV_DoFloor(&fake, raiseFloor512));
        Tics(600);
        EXPECT_EQ(Floor(b, "s0"), version < 200 ? 512 * U : 128 * U) << version;
    }
}

TEST(SpecialsLevels, OldDemosKeepTheLiftThatWasPushedBack)
{
    // A raise-and-change platform that comes back down: removed in new
    // play, left waiting at the bottom in old demos.
    for (int version : {203, 109})
    {
        wadkit::MapBuilder b = Level(version, version < 200);
        sector_t &lift = Sector(b, "lift");
        lift.floorheight = 0;
        lift.ceilingheight = 100 * U;
        line_t fake = *LineWith(62);
        fake.special = 0;
        ASSERT_TRUE(EV_DoPlat(&fake, raiseAndChange, 64));
        plat_t *plat = (plat_t *)lift.floordata;
        EXPECT_EQ(plat->low, 0);
        Place(288, 1128, 0);
        Tics(200);
        EXPECT_EQ(lift.floorheight, 0) << version;
        if (version < 200)
        {
            ASSERT_EQ(lift.floordata, plat);
            EXPECT_EQ(plat->status, waiting);
        }
        else
            EXPECT_EQ(lift.floordata, nullptr);
    }
}

TEST(SpecialsLevels, SectorBusyForAnyMoverInOldDemos)
{
    for (int version : {203, 109})
    {
        wadkit::MapBuilder b = Level(version, version < 200);
        sector_t &s = Sector(b, "lift");
        int dummy;
        s.ceilingdata = &dummy;
        EXPECT_EQ(P_SectorActive(floor_special, &s), version < 200);
        EXPECT_TRUE(P_SectorActive(ceiling_special, &s));
        EXPECT_EQ(P_SectorActive(lighting_special, &s), version < 200);
        s.ceilingdata = nullptr;
    }
}

// ---------------------------------------------------------------------------
// Tags, finders and the data lumps.

TEST(SpecialsTags, ChainsInIndexOrderAndNegativeTags)
{
    wadkit::MapBuilder b = Level();
    sectors[3].tag = -7;
    sectors[9].tag = -7;
    P_InitTagLists();
    line_t probe{};
    probe.tag = -7;
    EXPECT_EQ(P_FindSectorFromLineTag(&probe, -1), 3);
    EXPECT_EQ(P_FindSectorFromLineTag(&probe, 3), 9);
    EXPECT_EQ(P_FindSectorFromLineTag(&probe, 9), -1);
}

TEST(SpecialsTags, NextFindersGiveTheHeightItselfWhenThereIsNone)
{
    wadkit::MapBuilder b = Level();
    sector_t &high = Sector(b, "high");
    sector_t &low = Sector(b, "low"), &lift = Sector(b, "lift");
    EXPECT_EQ(P_FindNextHighestFloor(&low, 0), 64 * U);
    EXPECT_EQ(P_FindNextHighestFloor(&high, high.floorheight), high.floorheight);
    EXPECT_EQ(P_FindNextLowestFloor(&lift, 64 * U), 0);
    EXPECT_EQ(P_FindNextLowestFloor(&low, 0), 0);
    EXPECT_EQ(P_FindNextHighestCeiling(&high, high.ceilingheight), high.ceilingheight);
    EXPECT_EQ(P_FindNextLowestCeiling(&high, 5 * U), 5 * U);
}

TEST(SpecialsData, AnimatedLumpWithinItsLength)
{
    // A texture cycle WALL..DOORTRAK at 4 tics, a record whose first name
    // fills its field without a NUL (not a texture: skipped), and no end
    // byte: the list ends with the lump.
    wadkit::Bytes anim;
    auto rec = [&](int type, const char *last, const char *first, int speed) {
        anim.push_back((uint8_t)type);
        for (const char *n : {last, first})
            for (int i = 0; i < 9; i++)
                anim.push_back(i < (int)strlen(n) ? (uint8_t)n[i] : 0);
        for (int i = 0; i < 4; i++)
            anim.push_back((uint8_t)(speed >> (8 * i)));
    };
    rec(1, "DOORTRAK", "WALL", 4);
    rec(1, "DOORTRAK", "WALLWALLW", 4);
    wadkit::MapBuilder b = Level(203, 0, {{"ANIMATED", anim}});
    ASSERT_EQ(lastanim - anims, 1);
    int wall = R_TextureNumForName("WALL");
    EXPECT_EQ(anims[0].numpics, 3);
    std::vector<int> seen;
    for (int t = 0; t < 3; t++)
    {
        Tics(4);
        seen.push_back(texturetranslation[wall] - wall);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));
}

TEST(SpecialsData, AnimatedSpeedOfZeroIsAClearError)
{
    wadkit::Bytes anim = {1};
    for (const char *n : {"DOORTRAK", "WALL"})
        for (int i = 0; i < 9; i++)
            anim.push_back(i < (int)strlen(n) ? (uint8_t)n[i] : 0);
    anim.insert(anim.end(), {0, 0, 0, 0, 0xFF});
    EXPECT_EXIT(
        {
            PrintFatalAtExit();
            Level(203, 0, {{"ANIMATED", anim}});
        },
        ::testing::ExitedWithCode(255),
                "bad speed 0 for the cycle from WALL to DOORTRAK");
}

TEST(SpecialsData, SwitchesLumpWithoutItsEndRecord)
{
    // One pair, no end record, names using all nine bytes of their field
    // are not needed: the list ends with the lump.
    wadkit::Bytes sw;
    for (const char *n : {"DOOR", "WALL"})
        for (int i = 0; i < 9; i++)
            sw.push_back(i < (int)strlen(n) ? (uint8_t)n[i] : 0);
    sw.push_back(1);
    sw.push_back(0);
    sw.push_back(7); // a cut record
    wadkit::MapBuilder b = Level(203, 0, {{"SWITCHES", sw}});
    EXPECT_EQ(numswitches, 1);
    EXPECT_EQ(switchlist[0], R_TextureNumForName("DOOR"));
    EXPECT_EQ(switchlist[1], R_TextureNumForName("WALL"));
    EXPECT_EQ(switchlist[2], -1);
}

TEST(SpecialsLevelTimer, TimerAndFragLimitOptions)
{
    struct Case
    {
        const char *option, *value;
        bool timer;
        int count;
    } cases[] = {
        {"-timer", "2", true, 2 * 2100},
        {"-timer", "0", false, 0},
        {"-timer", "99999999", true, INT_MAX / 2100 * 2100},
        {"-frags", "0", false, 10},
        {"-frags", "7", false, 7},
    };
    for (const Case &c : cases)
    {
        wadkit::MapBuilder b = Level();
        static char arg0[] = "tavlin";
        static std::string opt, val;
        opt = c.option;
        val = c.value;
        static char *argv[4];
        argv[0] = arg0;
        argv[1] = opt.data();
        argv[2] = val.data();
        argv[3] = nullptr;
        myargc = 3;
        myargv = argv;
        deathmatch = 1;
        P_SpawnSpecials();
        if (std::string(c.option) == "-timer")
        {
            EXPECT_EQ(levelTimer, c.timer) << c.value;
            if (c.timer)
                EXPECT_EQ(levelTimeCount, c.count) << c.value;
        }
        else
        {
            EXPECT_TRUE(levelFragLimit);
            EXPECT_EQ(levelFragLimitCount, c.count) << c.value;
        }
        deathmatch = 0;
        myargc = 1;
    }
}

// ---------------------------------------------------------------------------
// One long run through every family, pinned by the world checksum.

TEST(SpecialsRun, EveryFamilyInOneRunKeepsItsChecksum)
{
    wadkit::MapBuilder b = Level();
    // No monster takes part: the run pins the specials alone.
    for (mobj_t *z : ThingsOfType(MT_POSSESSED))
        P_RemoveMobj(z);
    auto cross = [](int special) { P_CrossSpecialLine(LineWith(special), 0, players[0].mo); };
    Place(220, 128, 0);
    Use(); // the door
    Tics(30);
    Place(200, 1128, 0);
    Use(); // the lift
    Tics(30);
    cross(25); // the crusher
    Tics(50);
    cross(8); // the stairs
    Tics(20);
    P_UseSpecialLine(players[0].mo, LineWith(9), 0); // the donut
    Tics(40);
    cross(80); // the lights
    Tics(20);
    cross(57); // the crusher stops
    Tics(10);
    cross(73); // and goes on
    Place(128, 7128, 0); // the secret
    Tics(40);
    Place(180, 6128, 0);
    Tics(20, Cmd(25)); // the teleport
    Tics(300);
    EXPECT_EQ(players[0].secretcount, 1);
    EXPECT_EQ(players[0].mo->x, 640 * U);
    char line[96];
    G_ChecksumLine(line, sizeof line, "run");
    // Any change to the movers' creation order, speeds, waits or random
    // draws shows here (the player's raised pistol is in it too).
    EXPECT_STREQ(line, "checksum run MAP01 564 e6a27235");
}

// ---------------------------------------------------------------------------
// Destinations of the floor actions, the gun lines, platforms and elevators.

TEST(SpecialsFloor, DestinationsSpeedsAndCrushByType)
{
    // The low room (floor 0, ceiling 192) has one neighbour, the lift
    // (floor 64, ceiling 192); the lower textures between them are 128 high.
    struct Case
    {
        floor_e type;
        int dest, direction;
        fixed_t speed;
        bool crush;
    } cases[] = {
        {lowerFloor, 64, -1, FLOORSPEED, false},          {lowerFloorToLowest, 0, -1, FLOORSPEED, false},
        {turboLower, 72, -1, FLOORSPEED * 4, false},      {raiseFloor, 192, 1, FLOORSPEED, false},
        {raiseFloorCrush, 184, 1, FLOORSPEED, true},      {raiseFloorToNearest, 64, 1, FLOORSPEED, false},
        {raiseFloorTurbo, 64, 1, FLOORSPEED * 4, false},  {raiseFloor24, 24, 1, FLOORSPEED, false},
        {raiseFloor512, 512, 1, FLOORSPEED, false},       {raiseToTexture, 128, 1, FLOORSPEED, false},
        {lowerFloorToNearest, 0, -1, FLOORSPEED, false},
    };
    wadkit::MapBuilder b = Level();
    sector_t &low = Sector(b, "low");
    low.tag = 12;
    P_InitTagLists();
    line_t fake = *LineWith(62);
    fake.special = 0;
    fake.tag = 12;
    for (const Case &c : cases)
    {
        ASSERT_TRUE(EV_DoFloor(&fake, c.type)) << c.type;
        floormove_t *f = (floormove_t *)low.floordata;
        EXPECT_EQ(f->floordestheight, c.dest * U) << c.type;
        EXPECT_EQ(f->direction, c.direction) << c.type;
        EXPECT_EQ(f->speed, c.speed) << c.type;
        EXPECT_EQ(f->crush, c.crush) << c.type;
        // A second floor action on the busy sector is refused.
        EXPECT_FALSE(EV_DoFloor(&fake, c.type)) << c.type;
        P_RemoveThinker(&f->thinker);
        low.floordata = nullptr;
    }
    // turboLower from the highest neighbouring floor: no 8-unit offset.
    low.floorheight = 64 * U;
    ASSERT_TRUE(EV_DoFloor(&fake, turboLower));
    EXPECT_EQ(((floormove_t *)low.floordata)->floordestheight, 64 * U);
}

TEST(SpecialsFloor, RaiseToTextureWithoutLowerTexturesByLevel)
{
    // No lower textures around: 32000 units without compatibility, the
    // current height plus the largest 32-bit value (wrapped) with it.
    for (int compat : {0, 1})
    {
        wadkit::MapBuilder b = Level(203, compat);
        sector_t &low = Sector(b, "low");
        for (int i = 0; i < low.linecount; i++)
            for (int s = 0; s < 2; s++)
                if (low.lines[i]->sidenum[s] >= 0)
                    sides[low.lines[i]->sidenum[s]].bottomtexture = compat ? -1 : 0;
        low.tag = 12;
        low.floorheight = 16 * U;
        P_InitTagLists();
        line_t fake = *LineWith(62);
        fake.tag = 12;
        ASSERT_TRUE(EV_DoFloor(&fake, raiseToTexture));
        fixed_t want = compat ? (fixed_t)((uint32_t)(16 * U) + (uint32_t)MAXINT) : 32000 * U;
        EXPECT_EQ(((floormove_t *)low.floordata)->floordestheight, want) << compat;
    }
}

TEST(SpecialsGun, OnlyWhatAShotMayTrigger)
{
    wadkit::MapBuilder b = Level();
    sector_t &low = Sector(b, "low");
    line_t *line = LineWith(62);
    const int on = R_TextureNumForName("SW1BRCOM"), off = R_TextureNumForName("SW2BRCOM");
    low.tag = 2; // the line's tag
    P_InitTagLists();
    mobj_t *imp = P_SpawnMobj(100 * U, 1100 * U, 0, MT_TROOP);
    // A monster's shot sets off only 46.
    line->special = 24;
    P_ShootSpecialLine(imp, line);
    EXPECT_EQ(low.floordata, nullptr);
    EXPECT_EQ(line->special, 24);
    // The player's shot raises the floors (gun once: the switch is used up).
    P_ShootSpecialLine(players[0].mo, line);
    EXPECT_NE(low.floordata, nullptr);
    EXPECT_EQ(line->special, 0);
    EXPECT_EQ(sides[line->sidenum[0]].bottomtexture, off);
    // 46 opens for anyone and stays.
    sides[line->sidenum[0]].bottomtexture = (int16_t)on;
    line->special = 46;
    P_ShootSpecialLine(imp, line);
    EXPECT_EQ(line->special, 46);
    EXPECT_EQ(sides[line->sidenum[0]].bottomtexture, off);
}

TEST(SpecialsPlat, PerpetualLiftDrawsItsFirstDirection)
{
    wadkit::MapBuilder b = Level();
    sector_t &lift = Sector(b, "lift");
    rng_t saved = rng;
    int want = P_Random(pr_plats) & 1;
    rng = saved;
    line_t *line = LineWith(62);
    line->special = 87; // walk repeatable perpetual platform
    P_CrossSpecialLine(line, 0, players[0].mo);
    plat_t *plat = (plat_t *)lift.floordata;
    ASSERT_NE(plat, nullptr);
    EXPECT_EQ((int)plat->status, want);
    EXPECT_EQ(plat->low, 0);
    EXPECT_EQ(plat->high, 64 * U);
    // Stopped by 89 and restarted by 87 in the same state.
    plat_e status = plat->status;
    line->special = 89;
    P_CrossSpecialLine(line, 0, players[0].mo);
    EXPECT_EQ(plat->status, in_stasis);
    EXPECT_EQ(plat->thinker.function, nullptr);
    line->special = 87;
    P_CrossSpecialLine(line, 0, players[0].mo);
    EXPECT_EQ(plat->status, status);
    EXPECT_EQ(lift.floordata, plat);
}

TEST(SpecialsPlat, ToggleMovesTheFloorToTheCeilingAndBack)
{
    wadkit::MapBuilder b = Level();
    sector_t &lift = Sector(b, "lift");
    line_t *line = LineWith(62);
    line->special = 211;
    EXPECT_TRUE(P_UseSpecialLine(players[0].mo, line, 0));
    Tics(1);
    EXPECT_EQ(lift.floorheight, 192 * U);
    EXPECT_TRUE(P_UseSpecialLine(players[0].mo, line, 0));
    Tics(1);
    EXPECT_EQ(lift.floorheight, 64 * U);
}

TEST(SpecialsElevator, FloorAndCeilingMoveTogether)
{
    wadkit::MapBuilder b = Level();
    sector_t &low = Sector(b, "low");
    line_t *line = LineWith(62);
    line->special = 228; // walk repeatable elevator up
    line->tag = 12;
    low.tag = 12;
    P_InitTagLists();
    Place(128, 128, 0);
    P_CrossSpecialLine(line, 0, players[0].mo);
    elevator_t *e = (elevator_t *)low.floordata;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(low.ceilingdata, e);
    EXPECT_EQ(e->floordestheight, 64 * U);
    EXPECT_EQ(e->ceilingdestheight, 256 * U);
    Tics(17);
    EXPECT_EQ(low.floorheight, 64 * U);
    EXPECT_EQ(low.ceilingheight, 256 * U);
    EXPECT_EQ(low.floordata, nullptr);
    EXPECT_EQ(low.ceilingdata, nullptr);
    // In old demos the number does nothing.
    wadkit::MapBuilder old = Level(109, 1);
    line = LineWith(62);
    line->special = 228;
    P_CrossSpecialLine(line, 0, players[0].mo);
    EXPECT_EQ(CountThinkers(T_MoveElevator), 0);
}

TEST(SpecialsGeneralized, DispatchRulesOfTheRanges)
{
    wadkit::MapBuilder b = Level();
    line_t *line = LineWith(62);
    side_t &front = sides[line->sidenum[0]];
    const int texture = front.bottomtexture;
    mobj_t *imp = P_SpawnMobj(100 * U, 1100 * U, 0, MT_TROOP);

    // A generalized door, switch once, tag matching no sector: the use
    // answers true, but nothing started, so the texture and the special stay.
    line->special = (int16_t)(0x3C00 | SwitchOnce);
    line->tag = 99;
    EXPECT_TRUE(P_UseSpecialLine(players[0].mo, line, 0));
    EXPECT_EQ(line->special, (int16_t)(0x3C00 | SwitchOnce));
    EXPECT_EQ(front.bottomtexture, texture);
    // Walk and gun kinds answer false to a use; monsters need the door's
    // monster bit; tag 0 is refused unless the kind is manual.
    line->special = (int16_t)(0x3C00 | WalkOnce);
    EXPECT_FALSE(P_UseSpecialLine(players[0].mo, line, 0));
    line->special = (int16_t)(0x3C00 | SwitchOnce);
    EXPECT_FALSE(P_UseSpecialLine(imp, line, 0));
    line->special = (int16_t)(0x3C00 | 0x80 | SwitchOnce);
    EXPECT_TRUE(P_UseSpecialLine(imp, line, 0));
    line->tag = 0;
    EXPECT_FALSE(P_UseSpecialLine(players[0].mo, line, 0));
    line->special = (int16_t)(0x3C00 | PushOnce);
    EXPECT_TRUE(P_UseSpecialLine(players[0].mo, line, 0));

    // Old demos know no generalized lines: the number is not in the table.
    wadkit::MapBuilder old = Level(109, 1);
    line = LineWith(62);
    line->special = (int16_t)(0x3C00 | WalkOnce);
    EXPECT_TRUE(P_UseSpecialLine(players[0].mo, line, 0));
}

// ---------------------------------------------------------------------------
// Sounds, heard through a recording sound device.

namespace
{
std::vector<int> heard;

int RecStart(sfxinfo_t *sfx, int, int, int, int, int)
{
    heard.push_back((int)(sfx - S_sfx));
    return -1;
}
void RecStop(int) {}
int RecPlaying(int)
{
    return 0;
}
int RecID(int)
{
    return 0;
}
void RecUpdate(int, int, int, int) {}

void ListenWithRecorder()
{
    heard.clear();
    S_device = {RecStart, RecStop, RecPlaying, RecID, RecUpdate};
    nosfxparm = false;
    nomusicparm = true;
    snd_card = -1;
    pitched_sounds = 0;
    default_numChannels = 8;
    S_Init(15, 8);
    displayplayer = 0;
}

int Heard(int sfx)
{
    int n = 0;
    for (int h : heard)
        n += h == sfx;
    return n;
}
} // namespace

TEST(SpecialsSound, BlazingDoorClosesTwiceOnlyWithCompatibility)
{
    for (int compat : {0, 1})
    {
        wadkit::MapBuilder b = Level(203, compat);
        ListenWithRecorder();
        LineWith(1)->special = 117;
        Place(220, 128, 0);
        Use();
        EXPECT_EQ(Heard(sfx_bdopn), 1) << compat;
        Tics(20 + 150 + 20);
        EXPECT_EQ(Sector(b, "door").ceilingdata, nullptr) << compat;
        EXPECT_EQ(Heard(sfx_bdcls), compat ? 2 : 1) << compat;
        S_device = {I_StartSound, I_StopSound, I_SoundIsPlaying, I_SoundID, I_UpdateSoundParams};
    }
}

TEST(SpecialsSound, ExitSwitchClicksItsOwnSound)
{
    for (int special : {11, 63})
    {
        wadkit::MapBuilder b = Level();
        ListenWithRecorder();
        line_t *line = LineWith(62);
        line->special = (int16_t)special;
        Place(200, 1128, 0);
        EXPECT_TRUE(P_UseSpecialLine(players[0].mo, line, 0));
        EXPECT_EQ(Heard(sfx_swtchx), special == 11 ? 1 : 0) << special;
        EXPECT_EQ(Heard(sfx_swtchn), special == 11 ? 0 : 1) << special;
        S_device = {I_StartSound, I_StopSound, I_SoundIsPlaying, I_SoundID, I_UpdateSoundParams};
    }
}

TEST(SpecialsTeleport, LineToLineKeepsThePlaceAlongTheLine)
{
    // Entry line (tag 8) running south at x = 128; exit line running north
    // at x = 640 in another room.
    const std::string map = R"(
map MAP01
sector lta floor=0 ceiling=128
  v 0 0
  v 0 256
  v 256 256
  v 256 0
end
line 128 256 128 0 special=243 tag=8
sector ltb floor=0 ceiling=128
  v 512 0
  v 512 256
  v 768 256
  v 768 0
end
line 640 0 640 256 tag=8
thing player1 64 240
)";
    struct Case
    {
        bool reverse;
        fixed_t x, y;
        angle_t angle;
    } cases[] = {
        // The entry's v1 end (north) maps to the exit's v2 end (north); on
        // the line itself, the object is nudged onto the exit's front.
        {false, 640 * U + 1, 240 * U, 0},
        // Reversed: to the exit's v1 end, facing back, on its back side.
        {true, 640 * U, 16 * U, ANGLE_180},
    };
    for (const Case &c : cases)
    {
        wadkit::MapBuilder b = StartLevel(map);
        mobj_t *mo = players[0].mo;
        line_t *entry = LineWith(243);
        mo->momx = 4 * U;
        ASSERT_TRUE(EV_SilentLineTeleport(entry, 0, mo, c.reverse)) << c.reverse;
        EXPECT_EQ(mo->x, c.x) << c.reverse;
        EXPECT_EQ(mo->y, c.y) << c.reverse;
        // (The angle of a line's vector is exact to a few binary units.)
        EXPECT_NEAR((int32_t)(mo->angle - c.angle), 0, 16) << c.reverse;
        EXPECT_EQ(mo->z, 0);
        // From the back side nothing moves.
        EXPECT_FALSE(EV_SilentLineTeleport(entry, 1, mo, c.reverse));
    }
}
