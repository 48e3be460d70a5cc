// Scrollers, friction and pushers: the thinkers that lines make at level
// start, on small toolkit maps.

#include "test_world.h"

#include "p_spec.h"
#include "tables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

using namespace world;

namespace
{

std::vector<thinker_t *> ThinkersOf(think_t f)
{
    std::vector<thinker_t *> v;
    for (thinker_t *th = thinkercap.next; th != &thinkercap; th = th->next)
        if (th->function == f)
            v.push_back(th);
    return v;
}

std::vector<scroll_t *> Scrollers()
{
    std::vector<scroll_t *> v;
    for (thinker_t *th : ThinkersOf(T_Scroll))
        v.push_back((scroll_t *)th);
    return v;
}

std::vector<pusher_t *> Pushers()
{
    std::vector<pusher_t *> v;
    for (thinker_t *th : ThinkersOf(T_Pusher))
        v.push_back((pusher_t *)th);
    return v;
}

// The index of the loaded line with this special (the first one).
int LineWithSpecial(int special)
{
    for (int i = 0; i < numlines; i++)
        if (lines[i].special == special)
            return i;
    return -1;
}

// A hall with the player and a row of small rooms east of it, each a sector
// of its own; free lines in the hall (or in a room) carry the specials.
struct Rooms
{
    wadkit::MapBuilder b{"MAP01"};
    int hall;
    std::vector<int> rooms;

    explicit Rooms(int count, int special = 0)
    {
        hall = b.sector({.name = "hall", .floor = 0, .ceiling = 128, .special = special});
        b.rect(hall, 0, 0, 512, 512);
        for (int i = 0; i < count; i++)
        {
            int s = b.sector({.name = "room" + std::to_string(i), .floor = 0, .ceiling = 128, .tag = i + 1});
            b.rect(s, 600 + 200 * i, 0, 700 + 200 * i, 100);
            rooms.push_back(s);
        }
        b.thing(1, 64, 64, 0);
    }
    void EdgeLine(int special, int tag, wadkit::Point a, wadkit::Point d)
    {
        wadkit::EdgeProps &e = b.line(a, {a.x + d.x, a.y + d.y});
        e.special = special;
        e.tag = tag;
    }
};

void Start(Level &lv, wadkit::MapBuilder &b, int version = 203)
{
    NewGame();
    demo_version = version;
    allow_pushers = 1;
    variable_friction = 1;
    Load(lv, b);
    P_SpawnSpecials();
}

} // namespace

// Line vector (64, 32) in whole units gives (2.0, 1.0) per tic after the
// scroll shift; the planes move against x, walls by the line's own vector.
TEST(Scrollers, PlaneScrollersFromTheLineVector)
{
    Rooms r(4);
    r.EdgeLine(251, 1, {100, 100}, {64, 32});  // floor
    r.EdgeLine(250, 2, {100, 200}, {64, 32});  // ceiling
    r.EdgeLine(252, 3, {100, 300}, {64, 32});  // carry only
    r.EdgeLine(253, 4, {100, 400}, {64, 32});  // floor and carry
    Level lv;
    Start(lv, r.b);

    std::vector<scroll_t *> s = Scrollers();
    ASSERT_EQ(s.size(), 5u);
    const struct
    {
        scrolltype_e type;
        fixed_t dx, dy;
        int room;
    } want[] = {
        {sc_floor, -2 * U, U, 0},
        {sc_ceiling, -2 * U, U, 1},
        {sc_carry, FixedMul(2 * U, 0x1800), FixedMul(U, 0x1800), 2},
        {sc_floor, -2 * U, U, 3},
        {sc_carry, FixedMul(2 * U, 0x1800), FixedMul(U, 0x1800), 3},
    };
    // Thinkers in line order: lines are loaded in the order the map lists
    // them, so sort the expectation by the sector each one affects.
    for (size_t i = 0; i < s.size(); i++)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(s[i]->type, want[i].type);
        EXPECT_EQ(s[i]->dx, want[i].dx);
        EXPECT_EQ(s[i]->dy, want[i].dy);
        EXPECT_EQ(s[i]->affectee, r.rooms[want[i].room]);
        EXPECT_EQ(s[i]->control, -1);
        EXPECT_EQ(s[i]->accel, 0);
    }

    Tics(3);
    const sector_t &floorroom = sectors[r.rooms[0]];
    EXPECT_EQ(floorroom.floor_xoffs, -6 * U);
    EXPECT_EQ(floorroom.floor_yoffs, 3 * U);
    EXPECT_EQ(floorroom.ceiling_xoffs, 0);
    const sector_t &ceilroom = sectors[r.rooms[1]];
    EXPECT_EQ(ceilroom.ceiling_xoffs, -6 * U);
    EXPECT_EQ(ceilroom.ceiling_yoffs, 3 * U);
    EXPECT_EQ(ceilroom.floor_xoffs, 0);
    EXPECT_EQ(sectors[r.rooms[2]].floor_xoffs, 0) << "a carrier leaves the flat alone";
    EXPECT_EQ(sectors[r.rooms[3]].floor_xoffs, -6 * U);
}

TEST(Scrollers, ConveyorCarriesWhatStandsOnItButNotWhatFlies)
{
    Rooms r(1);
    r.EdgeLine(252, 1, {100, 100}, {256, 0}); // 8.0 a tic before the carry factor
    r.b.thing(2035, 650, 30);                  // a barrel on the floor
    Level lv;
    Start(lv, r.b);
    std::vector<mobj_t *> barrels = ThingsOfType(MT_BARREL);
    ASSERT_EQ(barrels.size(), 1u);
    mobj_t *barrel = barrels[0];
    std::vector<scroll_t *> s = Scrollers();
    ASSERT_EQ(s.size(), 1u);
    const fixed_t step = FixedMul(8 * U, 0x1800);
    EXPECT_EQ(s[0]->dx, step);

    T_Scroll(&s[0]->thinker);
    EXPECT_EQ(barrel->momx, step);
    EXPECT_EQ(barrel->momy, 0);

    // Lifted off the floor, it is no longer carried.
    barrel->momx = 0;
    barrel->z = barrel->floorz + 8 * U;
    T_Scroll(&s[0]->thinker);
    EXPECT_EQ(barrel->momx, 0);

    // Back on the floor, the level carries it east.
    barrel->z = barrel->floorz;
    fixed_t x0 = barrel->x;
    Tics(10);
    EXPECT_GT(barrel->x, x0);
}

TEST(Scrollers, WallScrollers)
{
    Rooms r(0);
    // 48 and 85 scroll their own first side; 255 by the side's offsets.
    r.EdgeLine(48, 0, {100, 100}, {64, 0});
    r.EdgeLine(85, 0, {100, 200}, {64, 0});
    wadkit::EdgeProps &own = r.b.line({100, 300}, {164, 300});
    own.special = 255;
    own.xoffset = 3;
    own.yoffset = 5;
    Level lv;
    Start(lv, r.b);
    std::vector<scroll_t *> s = Scrollers();
    ASSERT_EQ(s.size(), 3u);
    const int l48 = LineWithSpecial(48), l85 = LineWithSpecial(85), l255 = LineWithSpecial(255);
    ASSERT_GE(l48, 0);
    ASSERT_GE(l85, 0);
    ASSERT_GE(l255, 0);
    const fixed_t off48 = sides[lines[l48].sidenum[0]].textureoffset;
    const fixed_t off85 = sides[lines[l85].sidenum[0]].textureoffset;
    const side_t own0 = sides[lines[l255].sidenum[0]];
    Tics(4);
    EXPECT_EQ(sides[lines[l48].sidenum[0]].textureoffset, off48 + 4 * U);
    EXPECT_EQ(sides[lines[l85].sidenum[0]].textureoffset, off85 - 4 * U);
    EXPECT_EQ(sides[lines[l255].sidenum[0]].textureoffset, own0.textureoffset - 4 * own0.textureoffset);
    EXPECT_EQ(sides[lines[l255].sidenum[0]].rowoffset, own0.rowoffset + 4 * own0.rowoffset);
}

// 254 moves the walls tagged like it along its own vector: for a target of
// any length lying along x, the wall's offsets move by (-dx, dy).
TEST(Scrollers, TaggedWallsFollowTheControlLine)
{
    Rooms r(0);
    r.EdgeLine(254, 7, {100, 100}, {64, 32});
    r.EdgeLine(0, 7, {100, 300}, {200, 0});
    r.EdgeLine(0, 7, {300, 300}, {0, 150});
    Level lv;
    Start(lv, r.b);
    std::vector<scroll_t *> s = Scrollers();
    ASSERT_EQ(s.size(), 2u) << "the control line does not scroll itself";
    for (scroll_t *sc : s)
    {
        EXPECT_EQ(sc->type, sc_side);
        const line_t *target = nullptr;
        for (int i = 0; i < numlines; i++)
            if (lines[i].sidenum[0] == sc->affectee)
                target = &lines[i];
        ASSERT_NE(target, nullptr);
        ASSERT_EQ(target->tag, 7);
        // The control vector after the shift, turned into the wall's
        // frame: along x it scrolls by (-dx, dy), along y by (-dy, -dx),
        // each within the rounding of the line length from the tables.
        const fixed_t dx = 2 * U, dy = U;
        fixed_t ideal_x, ideal_y;
        if (target->dy == 0)
        {
            int sign = target->dx > 0 ? 1 : -1;
            ideal_x = -dx * sign;
            ideal_y = dy * sign;
        }
        else
        {
            int sign = target->dy > 0 ? 1 : -1;
            ideal_x = -dy * sign;
            ideal_y = -dx * sign;
        }
        EXPECT_NEAR(sc->dx, ideal_x, 4);
        EXPECT_NEAR(sc->dy, ideal_y, 4);
        // Exactly: the length is x / sin(atan(y / x) + 90 degrees) through
        // the fine tables, and the products are divided in 64 bits.
        fixed_t ax = std::abs(target->dx), ay = std::abs(target->dy);
        if (ay > ax)
            std::swap(ax, ay);
        fixed_t d = FixedDiv(ax, finesine[(tantoangle[FixedDiv(ay, ax) >> DBITS] + ANGLE_90) >> ANGLE_TO_FINE_SHIFT]);
        EXPECT_EQ(sc->dx, (fixed_t)(((int64_t)dy * -target->dy - (int64_t)dx * target->dx) / d));
        EXPECT_EQ(sc->dy, (fixed_t)(((int64_t)dy * target->dx - (int64_t)dx * target->dy) / d));
    }

    // A line of no length gives a scroller that does not move, with nothing
    // divided by its length.
    line_t empty = lines[0];
    empty.dx = empty.dy = 0;
    Add_WallScroller(2 * U, U, &empty, -1, 0);
    std::vector<scroll_t *> after = Scrollers();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after.back()->dx, 0);
    EXPECT_EQ(after.back()->dy, 0);
}

// Displacement scrollers move with their control sector's floor and ceiling;
// accelerative ones keep the speed they reached.
TEST(Scrollers, DisplacementAndAcceleration)
{
    wadkit::MapBuilder b("MAP01");
    int hall = b.sector({.name = "hall"});
    b.rect(hall, 0, 0, 512, 512);
    int ctrl = b.sector({.name = "ctrl"});
    b.rect(ctrl, 600, 0, 800, 200);
    int disp = b.sector({.name = "disp", .tag = 1});
    b.rect(disp, 900, 0, 1000, 100);
    int acc = b.sector({.name = "acc", .tag = 2});
    b.rect(acc, 1100, 0, 1200, 100);
    b.thing(1, 64, 64, 0);
    // Free lines inside the control room: their first side faces it.
    wadkit::EdgeProps &d = b.line({650, 50}, {650 + 64, 50 + 32});
    d.special = 246; // floor, by displacement
    d.tag = 1;
    wadkit::EdgeProps &a = b.line({650, 150}, {650 + 64, 150 + 32});
    a.special = 215; // floor, accelerating
    a.tag = 2;
    Level lv;
    Start(lv, b);

    std::vector<scroll_t *> s = Scrollers();
    ASSERT_EQ(s.size(), 2u);
    for (scroll_t *sc : s)
    {
        EXPECT_EQ(sc->control, ctrl);
        EXPECT_EQ(sc->last_height, sectors[ctrl].floorheight + sectors[ctrl].ceilingheight);
    }

    Tics(5);
    EXPECT_EQ(sectors[disp].floor_xoffs, 0) << "a still control sector moves nothing";
    EXPECT_EQ(sectors[acc].floor_xoffs, 0);

    // The control floor rises 8 units in one tic.
    sectors[ctrl].floorheight += 8 * U;
    Tics(1);
    EXPECT_EQ(sectors[disp].floor_xoffs, FixedMul(-2 * U, 8 * U));
    EXPECT_EQ(sectors[disp].floor_yoffs, FixedMul(U, 8 * U));
    EXPECT_EQ(sectors[acc].floor_xoffs, FixedMul(-2 * U, 8 * U));

    // Still again: the displacement scroller stops, the accelerative one
    // goes on at the speed it reached.
    Tics(3);
    EXPECT_EQ(sectors[disp].floor_xoffs, FixedMul(-2 * U, 8 * U));
    EXPECT_EQ(sectors[acc].floor_xoffs, 4 * FixedMul(-2 * U, 8 * U));
    EXPECT_EQ(sectors[acc].floor_yoffs, 4 * FixedMul(U, 8 * U));
}

TEST(Friction, ValuesFromTheLineLength)
{
    const struct
    {
        int length, version;
        int friction, movefactor;
    } cases[] = {
        {0, 203, 0xD000, 32},   {0, 202, 0xD000, -224}, {100, 203, 0xE7FF, 255},
        {101, 203, 0xE83D, 2028}, {200, 203, 0xFFFF, 47},
        {1000, 203, 0x10000, 32}, {1000, 202, 0xD000 + (0x1EB8 * 1000) / 0x80, ((0x10092 - (0xD000 + (0x1EB8 * 1000) / 0x80)) * 0x70) / 0x158},
    };
    Rooms r(1);
    r.EdgeLine(223, 1, {100, 100}, {64, 0});
    Level lv;
    Start(lv, r.b);
    const int l = LineWithSpecial(223);
    ASSERT_GE(l, 0);
    for (const auto &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "length " << c.length << " version " << c.version);
        demo_version = c.version;
        lines[l].dx = c.length * U;
        lines[l].dy = 0;
        P_SpawnFriction();
        EXPECT_EQ(sectors[r.rooms[0]].friction, c.friction);
        EXPECT_EQ(sectors[r.rooms[0]].movefactor, c.movefactor);
        EXPECT_EQ(sectors[r.hall].friction, ORIG_FRICTION) << "untagged sectors keep the default";
        EXPECT_EQ(sectors[r.hall].movefactor, ORIG_FRICTION_FACTOR);
    }
}

// The player on ice slides further, on mud walks slower, than on the
// ordinary floor: friction acts in sectors with the friction bit.
TEST(Friction, IceAndMudChangeHowThePlayerMoves)
{
    // How far the player gets walking for 10 tics, and how far it slides
    // from a push of 8 units a tic.
    auto run = [](int length, bool walk) {
        Rooms r(0, 0x100);
        r.b.props(r.hall).tag = 9;
        if (length > 0)
            r.EdgeLine(223, 9, {20, 480}, {length, 0});
        Level lv;
        Start(lv, r.b);
        mobj_t *mo = players[0].mo;
        fixed_t x0 = mo->x;
        if (walk)
            Tics(10, Cmd(50));
        else
        {
            mo->momx = 8 * U;
            Tics(30);
        }
        return mo->x - x0;
    };
    EXPECT_GT(run(200, false), run(0, false)) << "ice slides further";
    EXPECT_LT(run(200, true), run(0, true)) << "ice is hard to get going on";
    EXPECT_LT(run(20, false), run(0, false)) << "mud stops sooner";
    EXPECT_LT(run(20, true), run(0, true)) << "mud slows walking";
    EXPECT_GT(run(20, true), 0);
}

TEST(Pushers, WindAndCurrentPushPlayersInPushSectors)
{
    const struct
    {
        const char *what;
        int special, sector_special;
        bool airborne;
        fixed_t want; // momx added in one tic, from a line of 64 units east
    } cases[] = {
        {"wind on the ground: half", 224, 0x200, false, (64 >> 1) << 9},
        {"wind in the air: full", 224, 0x200, true, 64 << 9},
        {"current on the floor", 225, 0x200, false, 64 << 9},
        {"current above the floor", 225, 0x200, true, 0},
        {"no push bit: nothing", 224, 0, false, 0},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        Rooms r(0, c.sector_special);
        r.b.props(r.hall).tag = 9;
        r.EdgeLine(c.special, 9, {400, 400}, {64, 0});
        Level lv;
        Start(lv, r.b);
        std::vector<pusher_t *> p = Pushers();
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0]->type, c.special == 224 ? p_wind : p_current);
        EXPECT_EQ(p[0]->x_mag, 64);
        EXPECT_EQ(p[0]->magnitude, P_AproxDistance(64, 0));
        mobj_t *mo = players[0].mo;
        if (c.airborne)
            mo->z = mo->floorz + 16 * U;
        mo->momx = mo->momy = 0;
        T_Pusher(&p[0]->thinker);
        EXPECT_EQ(mo->momx, c.want);
        EXPECT_EQ(mo->momy, 0);

        allow_pushers = 0;
        mo->momx = 0;
        T_Pusher(&p[0]->thinker);
        EXPECT_EQ(mo->momx, 0) << "pushers off";
    }
}

// A point source pulls (MT_PULL) or pushes (MT_PUSH) within its radius;
// the newest behaviour moves every shootable thing, the older only players.
TEST(Pushers, PointSourceWithinItsRadius)
{
    for (int type : {5001, 5002})
        for (int version : {202, 203})
        {
            SCOPED_TRACE(testing::Message() << "type " << type << " version " << version);
            Rooms r(0, 0x200);
            r.b.props(r.hall).tag = 9;
            r.EdgeLine(226, 9, {300, 450}, {128, 0}); // radius 256 units
            r.b.thing(type, 128, 128);
            r.b.thing(2035, 128 + 64, 128); // a barrel east of the source
            Level lv;
            Start(lv, r.b, version);
            std::vector<pusher_t *> p = Pushers();
            ASSERT_EQ(p.size(), 1u);
            EXPECT_EQ(p[0]->type, p_push);
            ASSERT_NE(p[0]->source, nullptr);
            EXPECT_EQ(p[0]->radius, 128 << 17);
            EXPECT_EQ(p[0]->x, 128 * U);

            mobj_t *player = players[0].mo; // at (64, 64): within the radius
            mobj_t *barrel = ThingsOfType(MT_BARREL)[0];
            player->momx = player->momy = barrel->momx = barrel->momy = 0;
            T_Pusher(&p[0]->thinker);
            // Toward the source (north-east of the player) for a pull.
            int sign = type == 5002 ? 1 : -1;
            EXPECT_EQ(player->momx > 0 ? 1 : -1, sign);
            EXPECT_EQ(player->momy > 0 ? 1 : -1, sign);
            if (version > 202)
                EXPECT_EQ(barrel->momx < 0 ? 1 : -1, sign) << "the barrel lies east of the source";
            else
                EXPECT_EQ(barrel->momx, 0) << "older behaviour pushes only players";

            // Far outside the radius nothing moves.
            P_UnsetThingPosition(player);
            player->x = player->y = 500 * U;
            P_SetThingPosition(player);
            player->momx = player->momy = 0;
            T_Pusher(&p[0]->thinker);
            EXPECT_EQ(player->momx, 0);
            EXPECT_EQ(player->momy, 0);
        }
}

// Every kind at once, through the level's own tics: the result is pinned so
// that any change in order or arithmetic shows.
TEST(ScrollersPushersFriction, LongMixedRunIsStable)
{
    auto run = [] {
        Rooms r(3, 0x300);
        r.b.props(r.hall).tag = 9;
        r.EdgeLine(253, 1, {100, 100}, {64, 32});
        r.EdgeLine(223, 9, {100, 150}, {300, 0});
        r.EdgeLine(224, 9, {100, 200}, {16, 48});
        r.EdgeLine(226, 9, {100, 250}, {96, 0});
        r.EdgeLine(48, 0, {100, 300}, {64, 0});
        r.b.thing(5002, 300, 300);
        r.b.thing(2035, 200, 400);
        r.b.thing(2035, 650, 50);
        Level lv;
        Start(lv, r.b);
        for (int t = 0; t < 300; t++)
            Tics(1, Cmd(t % 70 < 35 ? 40 : -20, t % 50 < 10 ? 24 : 0, t % 90 < 20 ? 300 : 0));
        return WorldHash();
    };
    const uint32_t first = run();
    EXPECT_EQ(run(), first) << "the same run gives the same world";
    EXPECT_EQ(first, 0xa0884a80u) << std::hex << first;
}
