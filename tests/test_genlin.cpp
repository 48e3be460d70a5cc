// Generalized line types: bit-field codes against the movers they start,
// the key rules of locked doors, stairs, and the dispatch through the
// engine's own line triggers.

#include "test_world.h"

#include "d_deh.h"
#include "p_ceilng.h"
#include "p_doors.h"
#include "p_floor.h"
#include "p_genlin.h"
#include "p_plats.h"
#include "p_spec.h"
#include "p_switch.h"

#include <gtest/gtest.h>

using namespace world;

namespace
{

// West to east: the hall (floor 0, ceiling 128, the player), the pad
// (floor 32, ceiling 128, tag 1) and the pit (floor -16, ceiling 160); a
// free line in the hall carries the special under test, tagged 1.
struct GenMap
{
    wadkit::MapBuilder b{"MAP01"};
    int hall, pad, pit;
    Level lv;

    // The pad is the sector under test, and its two neighbours differ so that each target gives
    // its own number: the highest neighbouring floor is 0, the lowest -16, and the ceilings are
    // 128 and 160.
    GenMap()
    {
        hall = b.sector({.name = "hall", .floor = 0, .ceiling = 128});
        b.rect(hall, 0, 0, 256, 256);
        pad = b.sector({.name = "pad", .floor = 32, .ceiling = 128, .tag = 1});
        b.rect(pad, 256, 0, 384, 256);
        pit = b.sector({.name = "pit", .floor = -16, .ceiling = 160});
        b.rect(pit, 384, 0, 512, 256);
        b.thing(1, 64, 128, 0);
        wadkit::EdgeProps &e = b.line({100, 20}, {100, 60});
        e.special = 0x6000; // replaced by each case
        e.tag = 1;
    }

    // The game must be reset before the level is loaded, and the specials are spawned from the
    // loaded sectors and lines. Changes to the version or to players belong after this call.
    void Start()
    {
        NewGame();
        Load(lv, b);
        P_SpawnSpecials();
        // Flats are not loaded without a WAD: give each sector its own.
        sectors[hall].floorpic = 1;
        sectors[pad].floorpic = 2;
        sectors[pit].floorpic = 3;
    }

    // Arms the free line with a code and returns it, overwriting what an earlier call or a trigger
    // left there. The search looks at line tags only, so the pad's equal sector tag does not
    // matter.
    line_t *Trigger(unsigned special)
    {
        for (int i = 0; i < numlines; i++)
            if (lines[i].tag == 1)
            {
                // Codes from 0x8000 up do not fit a signed 16-bit special, so the cast stores the
                // bit pattern: 0x8048 becomes a negative number that must be read back as
                // unsigned.
                lines[i].special = (int16_t)(uint16_t)special;
                return &lines[i];
            }
        return nullptr;
    }
};

constexpr fixed_t U_ = FIXED_ONE;

} // namespace

TEST(GenFloor, CodesGiveTheirMovers)
{
    // In these rows 0x0040 means up, bits 3 and 4 pick a speed of 1, 2, 4 or 8 units a tic, and
    // bits 7 to 9 the destination. The pad starts at 32, so up by 24 gives 56 and down by 32 gives
    // 0. The direction comes from its bit and not from the heights: the first row goes up with a
    // destination of 0.
    const struct
    {
        const char *what;
        unsigned code;
        floor_e type;
        fixed_t speed, dest;
        int direction;
        bool crush;
    } cases[] = {
        {"up to the highest neighbouring floor", 0x6000 | 0x0008 | 0x0040, genFloor, 2 * U_, 0, 1, false},
        {"down to the lowest floor, own counted", 0x6000 | 0x0080, genFloor, U_, -16 * U_, -1, false},
        {"up to the next floor: none higher, stays", 0x6000 | 0x0040 | (2 << 7), genFloor, U_, 32 * U_, 1, false},
        {"down to the next floor", 0x6000 | (2 << 7), genFloor, U_, 0, -1, false},
        {"up to the lowest neighbouring ceiling", 0x6000 | 0x0040 | (3 << 7), genFloor, U_, 128 * U_, 1, false},
        {"up to its own ceiling, turbo, crushing", 0x6000 | 0x0040 | (4 << 7) | 0x0018 | 0x1000, genFloor, 8 * U_,
         128 * U_, 1, true},
        {"up by 24", 0x6000 | 0x0040 | (6 << 7) | 0x0010, genFloor, 4 * U_, 56 * U_, 1, false},
        {"down by 32", 0x6000 | (7 << 7), genFloor, U_, 0, -1, false},
        {"texture from the trigger's front sector", 0x6000 | (2 << 10) | 0x0040, genFloorChg, U_, 0, 1, false},
        {"texture and no special, numeric model", 0x6000 | (1 << 10) | 0x0020 | (1 << 7), genFloorChg0, U_,
         -16 * U_, -1, false},
        {"the upper half acts on its low 13 bits", 0x8000 | 0x0008 | 0x0040, genFloor, 2 * U_, 0, 1, false},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        // A started mover stays attached to its sector, so every case needs a new level.
        GenMap m;
        m.Start();
        line_t *l = m.Trigger(c.code);
        ASSERT_TRUE(EV_DoGenFloor(l));
        auto *f = (floormove_t *)sectors[m.pad].floordata;
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->thinker.function, (think_t)T_MoveFloor);
        EXPECT_EQ(f->type, c.type);
        EXPECT_EQ(f->speed, c.speed);
        EXPECT_EQ(f->floordestheight, c.dest);
        EXPECT_EQ(f->direction, c.direction);
        EXPECT_EQ(f->crush, c.crush);
        // The trigger model copies the texture from the line's front sector, the hall. The numeric
        // model looks for a neighbour whose floor is at the destination: -16 leads to the pit.
        if (c.type == genFloorChg)
            EXPECT_EQ(f->texture, sectors[m.hall].floorpic);
        if (c.type == genFloorChg0)
        {
            EXPECT_EQ(f->texture, sectors[m.pit].floorpic) << "the neighbour at the destination";
            EXPECT_EQ(f->newspecial, 0);
        }
        // The pad is the only sector with this tag and already has a floor mover, so nothing
        // starts and the result is false.
        EXPECT_FALSE(EV_DoGenFloor(l)) << "a busy floor is skipped";
    }
}

TEST(GenCeiling, CodesGiveTheirMovers)
{
    // Only the limit on the side of travel is compared, so the other column is just filled with 0.
    // The pad's ceiling is at 128: down by 24 gives 104, and the next higher ceiling is the pit's
    // 160.
    const struct
    {
        const char *what;
        unsigned code;
        ceiling_e type;
        fixed_t speed, top, bottom;
        int direction;
    } cases[] = {
        {"up to the highest neighbouring ceiling", 0x4000 | 0x0040, genCeiling, U_, 160 * U_, 0, 1},
        {"down to its own floor, fast", 0x4000 | (4 << 7) | 0x0010, genCeiling, 4 * U_, 0, 32 * U_, -1},
        {"down by 24", 0x4000 | (6 << 7), genCeiling, U_, 0, 104 * U_, -1},
        {"up to the next ceiling", 0x4000 | 0x0040 | (2 << 7), genCeiling, U_, 160 * U_, 0, 1},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        GenMap m;
        m.Start();
        ASSERT_TRUE(EV_DoGenCeiling(m.Trigger(c.code)));
        auto *cl = (ceiling_t *)sectors[m.pad].ceilingdata;
        ASSERT_NE(cl, nullptr);
        EXPECT_EQ(cl->type, c.type);
        EXPECT_EQ(cl->speed, c.speed);
        EXPECT_EQ(cl->direction, c.direction);
        if (c.direction > 0)
            EXPECT_EQ(cl->topheight, c.top);
        else
            EXPECT_EQ(cl->bottomheight, c.bottom);
        EXPECT_EQ(cl->tag, 1);
        ASSERT_NE(cl->list, nullptr) << "in the active list";
    }
}

TEST(GenDoorLiftCrusherStairs, CodesGiveTheirMovers)
{
    {
        SCOPED_TRACE("door: open, wait 150, close, normal speed");
        GenMap m;
        m.Start();
        // Bits 8 and 9 choose the wait, where 1 gives 150 tics and 3 gives 1050. The same speed
        // bits move a door twice as fast as a floor, so 0x0008 gives 4 units a tic.
        ASSERT_TRUE(EV_DoGenDoor(m.Trigger(0x3C00 | (1 << 8) | 0x0008)));
        auto *d = (vldoor_t *)sectors[m.pad].ceilingdata;
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->type, genRaise);
        EXPECT_EQ(d->speed, 4 * U_);
        EXPECT_EQ(d->topwait, 150);
        // A door stops 4 units below the lowest neighbouring ceiling: 128 - 4 = 124.
        EXPECT_EQ(d->topheight, 124 * U_);
        EXPECT_EQ(d->direction, 1);
    }
    {
        SCOPED_TRACE("door: close and stay, fast: blazing");
        GenMap m;
        m.Start();
        ASSERT_TRUE(EV_DoGenDoor(m.Trigger(0x3C00 | (3 << 5) | 0x0010 | (3 << 8))));
        auto *d = (vldoor_t *)sectors[m.pad].ceilingdata;
        EXPECT_EQ(d->type, genBlazeClose);
        EXPECT_EQ(d->speed, 8 * U_);
        EXPECT_EQ(d->direction, -1);
        // The wait from the code is stored even for a door that closes and stays.
        EXPECT_EQ(d->topwait, 1050);
    }
    {
        SCOPED_TRACE("lift to the lowest floor, delay 105");
        GenMap m;
        m.Start();
        // The lift starts downwards from the pad's own floor at 32 to the lowest floor around it,
        // -16, and keeps both heights for the way back.
        ASSERT_TRUE(EV_DoGenLift(m.Trigger(0x3400 | (1 << 6))));
        auto *p = (plat_t *)sectors[m.pad].floordata;
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->type, genLift);
        EXPECT_EQ(p->speed, 2 * U_);
        EXPECT_EQ(p->low, -16 * U_);
        EXPECT_EQ(p->high, 32 * U_);
        EXPECT_EQ(p->wait, 105);
        EXPECT_EQ(p->status, down);
    }
    {
        SCOPED_TRACE("perpetual lift: draws its start direction");
        GenMap m;
        m.Start();
        ASSERT_TRUE(EV_DoGenLift(m.Trigger(0x3400 | (3 << 8) | 0x0018)));
        auto *p = (plat_t *)sectors[m.pad].floordata;
        EXPECT_EQ(p->type, genPerpetual);
        EXPECT_EQ(p->low, -16 * U_);
        // The highest neighbouring floor is 0, which is under the pad, so the upper limit stays at
        // the pad's own 32.
        EXPECT_EQ(p->high, 32 * U_) << "not below its own floor";
        EXPECT_EQ(p->speed, 16 * U_);
        // The first direction is drawn at random, so either is accepted.
        EXPECT_TRUE(p->status == up || p->status == down);
    }
    {
        SCOPED_TRACE("crusher, silent");
        GenMap m;
        m.Start();
        ASSERT_TRUE(EV_DoGenCrusher(m.Trigger(0x2F80 | 0x0040 | 0x0008)));
        auto *cl = (ceiling_t *)sectors[m.pad].ceilingdata;
        ASSERT_NE(cl, nullptr);
        EXPECT_EQ(cl->type, genSilentCrusher);
        EXPECT_TRUE(cl->crush);
        EXPECT_EQ(cl->speed, 2 * U_);
        EXPECT_EQ(cl->oldspeed, 2 * U_);
        EXPECT_EQ(cl->topheight, 128 * U_);
        // The crusher stops 8 units above the pad's floor: 32 + 8 = 40. Its top is the ceiling's
        // present height.
        EXPECT_EQ(cl->bottomheight, 40 * U_);
    }
    {
        SCOPED_TRACE("stairs flip direction after a tagged build");
        GenMap m;
        m.Start();
        const unsigned code = 0x3000 | 0x0001 | (1 << 6) | (2 << 3) | 0x0100; // WR, 8 units, 2.0, up
        line_t *l = m.Trigger(code);
        ASSERT_TRUE(EV_DoGenStairs(l));
        auto *f = (floormove_t *)sectors[m.pad].floordata;
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->type, genBuildStair);
        // The first step rises by the 8 units in the code: 32 + 8 = 40.
        EXPECT_EQ(f->floordestheight, 40 * U_);
        EXPECT_EQ(f->speed, 2 * U_);
        EXPECT_EQ(sectors[m.pad].stairlock, -2);
        // The direction bit is flipped in the line itself, so the line no longer holds the code it
        // was armed with.
        EXPECT_EQ((uint16_t)l->special, (uint16_t)(code ^ 0x0100)) << "builds down next time";
        EXPECT_FALSE(EV_DoGenStairs(l)) << "a staircase still moving is not rebuilt";
        // The flip belongs to a successful build; a refused one must leave the bit alone, or the
        // next staircase would go the wrong way.
        EXPECT_EQ((uint16_t)l->special, (uint16_t)(code ^ 0x0100));
    }
}

TEST(GenLines, ManualKindsActOnTheBackSectorOnly)
{
    GenMap m;
    m.Start();
    // The free line in the hall has the hall behind it; a one-sided wall
    // has nothing behind it.
    line_t *l = m.Trigger(0x6000 | 6 | 0x0040 | (6 << 7)); // D1, up 24
    ASSERT_NE(l->backsector, nullptr);
    ASSERT_TRUE(EV_DoGenFloor(l));
    EXPECT_NE(l->backsector->floordata, nullptr);
    EXPECT_EQ(sectors[m.pad].floordata, nullptr) << "the tag is not used";

    line_t *wall = nullptr;
    for (int i = 0; i < numlines; i++)
        if (!lines[i].backsector)
            wall = &lines[i];
    ASSERT_NE(wall, nullptr);
    wall->special = (int16_t)(0x6000 | 7 | 0x0040);
    // A manual line without a back sector has nothing to move, so the call must return false
    // before it touches that null pointer.
    EXPECT_FALSE(EV_DoGenFloor(wall));
}

TEST(GenLockedDoor, KeyRules)
{
    const int R = it_redcard, B = it_bluecard, Y = it_yellowcard, RS = it_redskull, BS = it_blueskull,
              YS = it_yellowskull;
    const struct
    {
        const char *what;
        // key goes into bits 6 to 8 and skulliscard into bit 9. With the latter set, card and
        // skull of one colour stand in for each other, so key 7 asks for three colours instead of
        // six keys, and red card, blue card and yellow skull would do.
        unsigned key, skulliscard;
        std::vector<int> held;
        // Holds the address of the message variable, so the text is read when the case runs and
        // not when the table is built.
        const char *const *refusal; // null: opens
    } cases[] = {
        {"red card held", 1, 0, {R}, nullptr},
        {"red card wanted, none", 1, 0, {}, &s_PD_REDC},
        {"red card wanted, skull held, distinct", 1, 0, {RS}, &s_PD_REDC},
        {"red card wanted, skull held, same", 1, 1, {RS}, nullptr},
        {"red card wanted, none, same", 1, 1, {B}, &s_PD_REDK},
        {"blue skull wanted", 5, 0, {B}, &s_PD_BLUES},
        {"blue skull, card is the same", 5, 1, {B}, nullptr},
        {"yellow skull held", 6, 0, {YS}, nullptr},
        {"any key", 0, 0, {YS}, nullptr},
        {"any key, none", 0, 0, {}, &s_PD_ANY},
        {"all six needed", 7, 0, {R, B, Y, RS, BS}, &s_PD_ALL6},
        {"all six held", 7, 0, {R, B, Y, RS, BS, YS}, nullptr},
        {"all three colours, mixed", 7, 1, {RS, B, YS}, nullptr},
        {"all three colours, one missing", 7, 1, {RS, BS}, &s_PD_ALL3},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        GenMap m;
        m.Start();
        player_t *p = &players[0];
        // The player record outlives each level, so keys and message are cleared to keep one case
        // from helping the next.
        for (bool &card : p->cards)
            card = false;
        for (int k : c.held)
            p->cards[k] = true;
        p->message = nullptr;
        line_t *l = m.Trigger(0x3800 | (c.key << 6) | (c.skulliscard << 9));
        // This only answers whether the door may open and sets the refusal message; no door is
        // started here.
        bool opens = P_CanUnlockGenDoor(l, p);
        EXPECT_EQ(opens, c.refusal == nullptr);
        if (c.refusal)
            EXPECT_EQ(p->message, *c.refusal);
        else
            EXPECT_EQ(p->message, nullptr);
    }
}

// Through the engine's use trigger: a switch-once locked door refuses
// without the key and stays armed, then opens once the key is held.
TEST(GenLockedDoor, UseRefusesWithoutTheKeyThenOpens)
{
    GenMap m;
    m.Start();
    const unsigned code = 0x3800 | 2 | (1 << 6); // S1, red card, open, wait, close
    line_t *l = m.Trigger(code);
    player_t *p = &players[0];
    p->cards[it_redcard] = false;
    P_UseSpecialLine(p->mo, l, 0);
    EXPECT_EQ(sectors[m.pad].ceilingdata, nullptr);
    EXPECT_EQ(p->message, s_PD_REDC);
    // If the refusal cleared the line, a player who came back with the key could no longer open
    // the door.
    EXPECT_EQ((uint16_t)l->special, code) << "a refusal leaves the line armed";

    p->cards[it_redcard] = true;
    P_UseSpecialLine(p->mo, l, 0);
    auto *d = (vldoor_t *)sectors[m.pad].ceilingdata;
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->type, genRaise);
    EXPECT_EQ(d->topwait, 150);
    EXPECT_EQ(l->special, 0) << "a once-kind is cleared";

    // The door opens, waits and closes through the level's tics.
    Tics(35 * 3);
    EXPECT_EQ(sectors[m.pad].ceilingheight, 124 * U_);
    // This covers the whole wait and the way down. From 124 to 32 is 92 units, which fits into the
    // extra 105 tics even at one unit a tic.
    Tics(150 + 35 * 3);
    EXPECT_EQ(sectors[m.pad].ceilingheight, sectors[m.pad].floorheight);
}

// The old behaviour knows no generalized lines.
TEST(GenLines, OldDemosIgnoreTheRanges)
{
    GenMap m;
    m.Start();
    // The version is changed after Start, because starting a new game could set it again. The line
    // is used through P_UseSpecialLine, since the range check for old versions lies in the trigger
    // and not in the door code.
    demo_version = 109;
    compatibility = 1;
    line_t *l = m.Trigger(0x3C00 | 2 | 0x0008); // S1 door
    P_UseSpecialLine(players[0].mo, l, 0);
    EXPECT_EQ(sectors[m.pad].ceilingdata, nullptr);
}
