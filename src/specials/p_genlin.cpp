// Generalized line types: the bit fields of a line special decoded into
// floors, ceilings, doors, locked doors, lifts, stairs and crushers, built
// from the same thinkers as the numbered specials.
#include "p_genlin.h"

#include "d_deh.h"
#include "d_player.h"
#include "m_random.h"
#include "p_ceilng.h"
#include "p_doors.h"
#include "p_floor.h"
#include "p_plats.h"
#include "p_setup.h"
#include "p_spec.h"
#include "p_tick.h"
#include "r_defs.h"
#include "s_sound.h"
#include "sounds.h"
#include "z_zone.h"

#include <cstring>

namespace
{

// The special as the bit fields read it.
unsigned Bits(const line_t *line)
{
    // Going through uint16_t keeps a negative special from being sign-extended: -32768 becomes
    // 32768, with no stray bits above the low sixteen.
    return (uint16_t)line->special;
}

// The mask has to be in its place within the value, not shifted down. With value 0x1A, mask 0x18
// and shift 3, the result is 3.
unsigned Field(unsigned value, unsigned mask, int shift)
{
    return (value & mask) >> shift;
}

// The result serves only as a sound origin; no complete mobj_t lies behind it.
const mobj_t *Origin(sector_t *sec)
{
    return (const mobj_t *)&sec->soundorg;
}

// The push triggers act on the sector behind the line itself and ignore the tag.
bool Manual(unsigned value)
{
    unsigned trigger = Field(value, TriggerType, TriggerTypeShift);
    return trigger == PushOnce || trigger == PushMany;
}

// Runs start(sector) on the line's back sector for the manual kinds, else
// on every sector tagged like the line; true when any call started a mover.
template <typename F> bool ForEachTarget(line_t *line, F start)
{
    // A manual line without a back sector starts nothing and returns false, and start is not
    // called with a null sector.
    if (Manual(Bits(line)))
        return line->backsector && start(line->backsector);
    bool rtn = false;
    // The number just found is passed back in to continue the search. The |= calls start for every
    // tagged sector, even after one has succeeded; a short-circuiting || would stop at the first.
    for (int secnum = -1; (secnum = P_FindSectorFromLineTag(line, secnum)) >= 0;)
        rtn |= start(&sectors[secnum]);
    return rtn;
}

// Works only for a sector that is an element of the sectors array, as the index comes from the
// pointer difference.
int SectorNumber(const sector_t *sec)
{
    return (int)(sec - sectors);
}

// Whole units plus a signed distance, kept within what the map format can
// hold, back in fixed point.
fixed_t ClampedHeight(fixed_t base, int direction, fixed_t distance)
{
    // Working in whole units keeps the sum from overflowing fixed point before it is limited, at
    // the cost of any fraction. A base of 100 and a distance of 24 downward give 76; a distance of
    // 32000 upward gives 32100, cut to 32000.
    int h = (base >> FIXED_SHIFT) + direction * (distance >> FIXED_SHIFT);
    if (h > 32000)
        h = 32000;
    if (h < -32000)
        h = -32000;
    return h << FIXED_SHIFT;
}

// T needs a thinker member at its very start, because the callbacks cast the thinker_t pointer
// back to the whole mover. The caller still has to set the sector and store the mover in the
// sector's floordata or ceilingdata.
template <typename T> T *NewThinker(think_t function)
{
    T *t = (T *)Z_Malloc(sizeof(T), PU_LEVSPEC, nullptr);
    // Clearing comes before P_AddThinker, which writes the list links into the block. Fields that
    // the callers skip are therefore zero.
    memset(t, 0, sizeof(T));
    P_AddThinker(&t->thinker);
    t->thinker.function = function;
    return t;
}

} // namespace

// Decodes the special once, then starts one T_MoveFloor thinker for each idle target sector. Any
// change of flat or special is only stored in the mover here and takes effect when the floor
// arrives.
bool EV_DoGenFloor(line_t *line)
{
    const unsigned value = Bits(line);
    const bool crush = Field(value, FloorCrush, FloorCrushShift);
    const unsigned change = Field(value, FloorChange, FloorChangeShift);
    const unsigned target = Field(value, FloorTarget, FloorTargetShift);
    const int direction = Field(value, FloorDirection, FloorDirectionShift) ? 1 : -1;
    const bool model = Field(value, FloorModel, FloorModelShift);
    // The decoded speed field is used directly as the index, so it has to stay within 0 to 3.
    static const fixed_t speeds[4] = {FLOORSPEED, FLOORSPEED * 2, FLOORSPEED * 4, FLOORSPEED * 8};
    const fixed_t speed = speeds[Field(value, FloorSpeed, FloorSpeedShift)];

    // Capturing by reference works because ForEachTarget runs the lambda before this function
    // returns and does not keep it.
    return ForEachTarget(line, [&](sector_t *sec) {
        // Returning false here only means that this sector was not started; other tagged sectors
        // are still tried.
        if (P_SectorActive(floor_special, sec))
            return false;
        const int secnum = SectorNumber(sec);
        floormove_t *floor = NewThinker<floormove_t>(T_MoveFloor);
        sec->floordata = floor;
        floor->sector = sec;
        floor->crush = crush;
        floor->direction = direction;
        // The sector's own flat and specials are the defaults. The type genFloor tells T_MoveFloor
        // to write none of them.
        floor->texture = sec->floorpic;
        floor->newspecial = sec->special;
        floor->oldspecial = sec->oldspecial;
        floor->type = genFloor;
        floor->speed = speed;

        switch (target)
        {
        case 0: // highest neighbouring floor
            floor->floordestheight = P_FindHighestFloorSurrounding(sec);
            break;
        case 1: // lowest neighbouring floor
            floor->floordestheight = P_FindLowestFloorSurrounding(sec);
            break;
        case 2: // next floor in the direction of travel
            // Only this target depends on the direction for its choice of search. The present
            // floor height is the starting point in both.
            floor->floordestheight = direction > 0 ? P_FindNextHighestFloor(sec, sec->floorheight)
                                                   : P_FindNextLowestFloor(sec, sec->floorheight);
            break;
        case 3: // lowest neighbouring ceiling
            floor->floordestheight = P_FindLowestCeilingSurrounding(sec);
            break;
        case 4: // own ceiling
            floor->floordestheight = sec->ceilingheight;
            break;
        case 5: // by the shortest lower texture
            // ClampedHeight keeps a very tall distance from running past 32000 units either way.
            floor->floordestheight = ClampedHeight(sec->floorheight, direction, P_FindShortestTextureAround(secnum));
            break;
        case 6:
            // The direction gives the sign: from 64 the target is 88 going up and 40 going down.
            floor->floordestheight = sec->floorheight + direction * 24 * FIXED_ONE;
            break;
        case 7:
            floor->floordestheight = sec->floorheight + direction * 32 * FIXED_ONE;
            break;
        }

        if (change)
        {
            // The new flat and special come from a neighbour at the
            // destination height, or from the line's front sector.
            const sector_t *from;
            // Targets 3 and 4 are ceiling heights, so the model is sought among the neighbouring
            // ceilings; for the others it is sought by floor height. The target height has to be
            // final at this point.
            if (model)
                from = target == 3 || target == 4 ? P_FindModelCeilingSector(floor->floordestheight, secnum)
                                                  : P_FindModelFloorSector(floor->floordestheight, secnum);
            else
                from = line->frontsector;
            // Without a source the type stays genFloor, so the floor still moves but changes
            // nothing on arrival.
            if (from)
            {
                floor->texture = from->floorpic;
                switch (change)
                {
                // The zeros are stored in the mover, not the sector. T_MoveFloor treats
                // genFloorChg0 and genFloorChgT alike and simply copies what is stored.
                case 1: // texture and no special
                    floor->newspecial = 0;
                    floor->oldspecial = 0;
                    floor->type = genFloorChg0;
                    break;
                case 2: // texture only
                    // With this type T_MoveFloor writes the flat alone, so the stored specials are
                    // not used.
                    floor->type = genFloorChg;
                    break;
                case 3: // texture and special
                    floor->newspecial = from->special;
                    floor->oldspecial = from->oldspecial;
                    floor->type = genFloorChgT;
                    break;
                }
            }
        }
        return true;
    });
}

// The ceiling counterpart of EV_DoGenFloor, with the roles of floor and ceiling swapped in the
// targets and the model search. It also registers the mover in the list of active ceilings.
bool EV_DoGenCeiling(line_t *line)
{
    const unsigned value = Bits(line);
    const bool crush = Field(value, CeilingCrush, CeilingCrushShift);
    const unsigned change = Field(value, CeilingChange, CeilingChangeShift);
    const unsigned target = Field(value, CeilingTarget, CeilingTargetShift);
    const int direction = Field(value, CeilingDirection, CeilingDirectionShift) ? 1 : -1;
    const bool model = Field(value, CeilingModel, CeilingModelShift);
    static const fixed_t speeds[4] = {CEILSPEED, CEILSPEED * 2, CEILSPEED * 4, CEILSPEED * 8};
    const fixed_t speed = speeds[Field(value, CeilingSpeed, CeilingSpeedShift)];

    return ForEachTarget(line, [&](sector_t *sec) {
        if (P_SectorActive(ceiling_special, sec))
            return false;
        const int secnum = SectorNumber(sec);
        ceiling_t *ceiling = NewThinker<ceiling_t>(T_MoveCeiling);
        sec->ceilingdata = ceiling;
        ceiling->sector = sec;
        ceiling->crush = crush;
        ceiling->direction = direction;
        ceiling->texture = sec->ceilingpic;
        ceiling->newspecial = sec->special;
        ceiling->oldspecial = sec->oldspecial;
        // The tag is the sector's own rather than the line's. For a manual line the two can
        // differ, since its sector is not found by tag.
        ceiling->tag = sec->tag;
        ceiling->type = genCeiling;
        ceiling->speed = speed;

        // One variable gathers the target, whichever way the ceiling goes, as both the stored
        // limit and the model search need it.
        fixed_t height = sec->ceilingheight;
        switch (target)
        {
        case 0: // highest neighbouring ceiling
            height = P_FindHighestCeilingSurrounding(sec);
            break;
        case 1: // lowest neighbouring ceiling
            height = P_FindLowestCeilingSurrounding(sec);
            break;
        case 2: // next ceiling in the direction of travel
            height = direction > 0 ? P_FindNextHighestCeiling(sec, sec->ceilingheight)
                                   : P_FindNextLowestCeiling(sec, sec->ceilingheight);
            break;
        case 3: // highest neighbouring floor
            height = P_FindHighestFloorSurrounding(sec);
            break;
        case 4: // own floor
            height = sec->floorheight;
            break;
        case 5: // by the shortest upper texture
            // Measured from the present ceiling and held to 32000 units either way, as for floors.
            height = ClampedHeight(sec->ceilingheight, direction, P_FindShortestUpperAround(secnum));
            break;
        case 6:
            height = sec->ceilingheight + direction * 24 * FIXED_ONE;
            break;
        case 7:
            height = sec->ceilingheight + direction * 32 * FIXED_ONE;
            break;
        }
        // Only the limit in the direction of travel is filled in. The other one stays zero from
        // NewThinker and is not a real height.
        if (direction > 0)
            ceiling->topheight = height;
        else
            ceiling->bottomheight = height;

        if (change)
        {
            const sector_t *from;
            // Targets 3 and 4 are floor heights, so the model is found by its floor. Its ceiling
            // flat is still the one that gets copied.
            if (model)
                from = target == 3 || target == 4 ? P_FindModelFloorSector(height, secnum)
                                                  : P_FindModelCeilingSector(height, secnum);
            else
                from = line->frontsector;
            // Without a source the type remains genCeiling and the stored values remain the
            // sector's own.
            if (from)
            {
                ceiling->texture = from->ceilingpic;
                switch (change)
                {
                case 1: // texture and no special
                    ceiling->newspecial = 0;
                    ceiling->oldspecial = 0;
                    ceiling->type = genCeilingChg0;
                    break;
                case 2: // texture only
                    ceiling->type = genCeilingChg;
                    break;
                case 3: // texture and special
                    ceiling->newspecial = from->special;
                    ceiling->oldspecial = from->oldspecial;
                    ceiling->type = genCeilingChgT;
                    break;
                }
            }
        }
        // Joins the list last, when type, tag and heights are all filled in.
        P_AddActiveCeiling(ceiling);
        return true;
    });
}

// Starts lifts that begin by going down, except the perpetual kind, whose first direction is drawn
// at random. The result counts new lifts only; the restart of stopped ones does not add to it.
bool EV_DoGenLift(line_t *line)
{
    const unsigned value = Bits(line);
    const unsigned target = Field(value, LiftTarget, LiftTargetShift);
    static const int delays[4] = {35, 105, 175, 350};
    static const fixed_t speeds[4] = {PLATSPEED * 2, PLATSPEED * 4, PLATSPEED * 8, PLATSPEED * 16};
    const int wait = delays[Field(value, LiftDelay, LiftDelayShift)];
    const fixed_t speed = speeds[Field(value, LiftSpeed, LiftSpeedShift)];

    // A perpetual lift line first restarts the stopped ones of its tag.
    if (target == 3)
        P_ActivateInStasis(line->tag);

    // A restarted lift still holds its sector, so the busy test passes over it and only idle
    // sectors get a new one.
    return ForEachTarget(line, [&](sector_t *sec) {
        if (P_SectorActive(floor_special, sec))
            return false;
        plat_t *plat = NewThinker<plat_t>(T_PlatRaise);
        sec->floordata = plat;
        plat->sector = sec;
        plat->crush = false;
        // The tag comes from the line, matching the tag used above to restart stopped lifts.
        plat->tag = line->tag;
        plat->type = genLift;
        // The present floor is the upper end, so an ordinary lift comes back to where it started.
        plat->high = sec->floorheight;
        plat->status = down;

        switch (target)
        {
        case 0: // lowest neighbouring floor
            plat->low = P_FindLowestFloorSurrounding(sec);
            // If all neighbours are higher, the lowest of them would lie above the lift. With the
            // floor at 0 and the lowest neighbour at 32, low becomes 0 and the lift does not
            // travel upward to its low end.
            if (plat->low > sec->floorheight)
                plat->low = sec->floorheight;
            break;
        case 1: // next lower neighbouring floor
            plat->low = P_FindNextLowestFloor(sec, sec->floorheight);
            break;
        case 2: // lowest neighbouring ceiling
            plat->low = P_FindLowestCeilingSurrounding(sec);
            // The lowest neighbouring ceiling can well be above the floor, and the same limit then
            // keeps low at the floor height.
            if (plat->low > sec->floorheight)
                plat->low = sec->floorheight;
            break;
        case 3: // up and down between the lowest and highest floors
            plat->type = genPerpetual;
            plat->low = P_FindLowestFloorSurrounding(sec);
            if (plat->low > sec->floorheight)
                plat->low = sec->floorheight;
            // The upper end is held at or above the present floor, so the starting height lies
            // between low and high. With the floor at 64 and neighbours at 0 and 32, the range is
            // 0 to 64.
            plat->high = P_FindHighestFloorSurrounding(sec);
            if (plat->high < sec->floorheight)
                plat->high = sec->floorheight;
            // The low bit picks one of the first two plat_e values as the first state. One number
            // is drawn for each lift started, so an added, dropped or reordered draw would put
            // recorded demos out of step.
            plat->status = (plat_e)(P_Random(pr_genlift) & 1);
            break;
        }
        plat->speed = speed;
        plat->wait = wait;
        S_StartSound(Origin(sec), sfx_pstart);
        // Has to follow the switch, so that the listed lift already has its final type and status.
        P_AddActivePlat(plat);
        return true;
    });
}

// Builds a staircase up or down from each target sector, all steps at once. Unlike EV_BuildStairs
// it links the steps through prevsec and nextsec and locks them with stairlock. T_MoveFloor uses
// these to release the staircase as a whole when the last step has stopped, after which it can be
// built again.
bool EV_DoGenStairs(line_t *line)
{
    const unsigned value = Bits(line);
    const bool ignore = Field(value, StairIgnore, StairIgnoreShift);
    const int direction = Field(value, StairDirection, StairDirectionShift) ? 1 : -1;
    // Step height and speed are chosen by separate fields, so any of the four heights goes with
    // any of the four speeds.
    static const fixed_t steps[4] = {4 * FIXED_ONE, 8 * FIXED_ONE, 16 * FIXED_ONE, 24 * FIXED_ONE};
    static const fixed_t speeds[4] = {FLOORSPEED / 4, FLOORSPEED / 2, FLOORSPEED * 2, FLOORSPEED * 4};
    const fixed_t stairsize = steps[Field(value, StairStep, StairStepShift)];
    const fixed_t speed = speeds[Field(value, StairSpeed, StairSpeedShift)];

    // The result is kept because the line's direction bit may be turned over only after all target
    // sectors have been started with the direction read above.
    const bool rtn = ForEachTarget(line, [&](sector_t *sec) {
        // A step that has stopped is idle but stays locked while others of its staircase still
        // move. Without the lock test a half-finished staircase could be started again.
        if (P_SectorActive(floor_special, sec) || sec->stairlock)
            return false;

        // The first step.
        floormove_t *floor = NewThinker<floormove_t>(T_MoveFloor);
        sec->floordata = floor;
        floor->sector = sec;
        floor->direction = direction;
        floor->speed = speed;
        floor->crush = false;
        floor->type = genBuildStair;
        // Heights run from the first sector's floor: from 0 with steps of 16 going down, the
        // targets are -16, -32, -48.
        fixed_t height = sec->floorheight + direction * stairsize;
        floor->floordestheight = height;
        const int16_t texture = sec->floorpic;
        // Sets up the first link of the chain. -2 marks a moving step and -1 means no neighbour in
        // that direction; links left from an earlier build are overwritten so that T_MoveFloor
        // does not follow them.
        sec->stairlock = -2;
        sec->prevsec = -1;
        sec->nextsec = -1;

        // Each further step is the first neighbour behind a line facing
        // out of the last one, with the stair's flat unless any will do.
        int secnum = SectorNumber(sec);
        // Runs until a pass over the current step's lines finds no new step.
        for (bool found = true; found;)
        {
            found = false;
            sector_t *cur = &sectors[secnum];
            for (int i = 0; i < cur->linecount; i++)
            {
                const line_t *l = cur->lines[i];
                // The line has to lead out of the current step, with its front towards it. The
                // back sector is tested directly, not through a two-sided flag.
                if (!l->backsector || l->frontsector != cur)
                    continue;
                sector_t *tsec = l->backsector;
                if (!ignore && tsec->floorpic != texture)
                    continue;
                // Steps already in the chain are locked and busy, so the search cannot run in
                // circles. The test comes before the height grows, so a neighbour passed over does
                // not use up a step, unlike in EV_BuildStairs.
                if (P_SectorActive(floor_special, tsec) || tsec->stairlock)
                    continue;
                height += direction * stairsize;

                const int newsecnum = SectorNumber(tsec);
                // Links both ways, as the release in T_MoveFloor walks back over prevsec and
                // forward over nextsec. The new step is the end of the chain until another one
                // follows.
                cur->nextsec = newsecnum;
                tsec->prevsec = secnum;
                tsec->nextsec = -1;
                tsec->stairlock = -2;

                floormove_t *step = NewThinker<floormove_t>(T_MoveFloor);
                tsec->floordata = step;
                step->sector = tsec;
                step->direction = direction;
                step->speed = speed;
                step->floordestheight = height;
                step->crush = false;
                step->type = genBuildStair;

                // The new step becomes the current one, and the break leaves the rest of the old
                // step's lines unread, so the chain has a single path.
                secnum = newsecnum;
                found = true;
                break;
            }
        }
        return true;
    });

    // A tagged staircase line builds the other way next time.
    if (rtn && !Manual(value))
        line->special = (int16_t)(uint16_t)(value ^ StairDirection);
    // Turning the bit over affects only tagged lines that started something. A line that built
    // upward holds the downward direction for its next use.
    return rtn;
}

// Starts crushers on idle target sectors after waking the stopped ones. Either outcome makes the
// result true, unlike EV_DoGenLift, which does not report a restart.
bool EV_DoGenCrusher(line_t *line)
{
    const unsigned value = Bits(line);
    const bool silent = Field(value, CrusherSilent, CrusherSilentShift);
    static const fixed_t speeds[4] = {CEILSPEED, CEILSPEED * 2, CEILSPEED * 4, CEILSPEED * 8};
    const fixed_t speed = speeds[Field(value, CrusherSpeed, CrusherSpeedShift)];

    // Stopped crushers of the tag start again first.
    bool rtn = P_ActivateInStasisCeiling(line);

    // The |= runs the search even if a stopped crusher was woken, so a single use can do both.
    // Sectors of woken crushers are busy and are skipped.
    rtn |= ForEachTarget(line, [&](sector_t *sec) {
        if (P_SectorActive(ceiling_special, sec))
            return false;
        ceiling_t *ceiling = NewThinker<ceiling_t>(T_MoveCeiling);
        sec->ceilingdata = ceiling;
        ceiling->sector = sec;
        // Crushing comes with the line type here and is not read from a field, as it is for
        // ceilings.
        ceiling->crush = true;
        ceiling->direction = -1;
        ceiling->texture = sec->ceilingpic;
        ceiling->newspecial = sec->special;
        ceiling->tag = sec->tag;
        ceiling->type = silent ? genSilentCrusher : genCrusher;
        // The present ceiling is the upper end and 8 units above the floor the lower: with floor 0
        // and ceiling 128 the crusher works between 128 and 8.
        ceiling->topheight = sec->ceilingheight;
        ceiling->bottomheight = sec->floorheight + 8 * FIXED_ONE;
        ceiling->speed = speed;
        // The speed and its saved copy start out equal.
        ceiling->oldspeed = speed;
        P_AddActiveCeiling(ceiling);
        return true;
    });
    return rtn;
}

// Starts a door on each idle target sector. The kind field picks the course of the door, and the
// speed field picks both the speed and whether the blazing or the normal type is used. A door
// moves the ceiling, so it is the ceiling that has to be idle.
bool EV_DoGenDoor(line_t *line)
{
    const unsigned value = Bits(line);
    static const int delays[4] = {35, 150, 300, 1050};
    static const fixed_t speeds[4] = {VDOORSPEED, VDOORSPEED * 2, VDOORSPEED * 4, VDOORSPEED * 8};
    const int topwait = delays[Field(value, DoorDelay, DoorDelayShift)];
    const unsigned speedfield = Field(value, DoorSpeed, DoorSpeedShift);
    const fixed_t speed = speeds[speedfield];
    // Speed fields 2 and 3, four and eight times VDOORSPEED, count as blazing.
    const bool blazing = speedfield >= 2;
    const unsigned kind = Field(value, DoorKind, DoorKindShift);

    return ForEachTarget(line, [&](sector_t *sec) {
        if (P_SectorActive(ceiling_special, sec))
            return false;
        vldoor_t *door = NewThinker<vldoor_t>(T_VerticalDoor);
        sec->ceilingdata = door;
        door->sector = sec;
        door->topwait = topwait;
        door->speed = speed;
        // The line is kept in the door; a null there would mean one of the timed doors of level
        // start.
        door->line = line;
        switch (kind)
        {
        case 0: // open, wait, close
        case 1: // open and stay
            door->direction = 1;
            // The open door stops 4 units below the lowest neighbouring ceiling: 128 around it
            // gives 124.
            door->topheight = P_FindLowestCeilingSurrounding(sec) - 4 * FIXED_ONE;
            // A door already at its open height starts without the opening sound, as it has no way
            // to go.
            if (door->topheight != sec->ceilingheight)
                S_StartSound(Origin(sec), sfx_bdopn);
            if (kind == 0)
                door->type = blazing ? genBlazeRaise : genRaise;
            else
                door->type = blazing ? genBlazeOpen : genOpen;
            break;
        case 2: // close, wait, open
            // The present ceiling is remembered as the height to come back to, so no neighbour is
            // searched. The door then starts downward.
            door->topheight = sec->ceilingheight;
            door->direction = -1;
            S_StartSound(Origin(sec), sfx_dorcls);
            door->type = blazing ? genBlazeCdO : genCdO;
            break;
        case 3: // close and stay
            // The open height is worked out from the neighbours although the door sets off
            // downward, so topheight holds a real height for this kind too.
            door->topheight = P_FindLowestCeilingSurrounding(sec) - 4 * FIXED_ONE;
            door->direction = -1;
            S_StartSound(Origin(sec), sfx_dorcls);
            door->type = blazing ? genBlazeClose : genClose;
            break;
        }
        return true;
    });
}

// Opens the door without looking at any keys. That test is in P_CanUnlockGenDoor, which needs the
// player; this function knows only the line.
bool EV_DoGenLockedDoor(line_t *line)
{
    const unsigned value = Bits(line);
    static const fixed_t speeds[4] = {VDOORSPEED, VDOORSPEED * 2, VDOORSPEED * 4, VDOORSPEED * 8};
    const unsigned speedfield = Field(value, LockedSpeed, LockedSpeedShift);
    const fixed_t speed = speeds[speedfield];
    // Nonzero means open and stay, zero means open, wait and close. Locked lines have no closing
    // kinds here.
    const bool stays = Field(value, LockedKind, LockedKindShift);

    return ForEachTarget(line, [&](sector_t *sec) {
        if (P_SectorActive(ceiling_special, sec))
            return false;
        vldoor_t *door = NewThinker<vldoor_t>(T_VerticalDoor);
        sec->ceilingdata = door;
        door->sector = sec;
        // The wait is fixed, where EV_DoGenDoor reads it from a delay field.
        door->topwait = VDOORWAIT;
        door->line = line;
        door->topheight = P_FindLowestCeilingSurrounding(sec) - 4 * FIXED_ONE;
        door->direction = 1;
        door->speed = speed;
        // The split at 2 is the same as in EV_DoGenDoor and agrees with the sound test below:
        // field 2 gives VDOORSPEED * 4, the lowest speed with the blazing sound.
        if (speedfield < 2)
            door->type = stays ? genOpen : genRaise;
        else
            door->type = stays ? genBlazeOpen : genBlazeRaise;
        S_StartSound(Origin(sec), door->speed >= VDOORSPEED * 4 ? sfx_bdopn : sfx_doropn);
        return true;
    });
}

// Decides from the player's keys whether the locked line may be used. Each case only sets refusal,
// and the common end turns it into a message, a sound and false. No door is started and no key is
// used up. Without a player the answer is false, with neither message nor sound.
bool P_CanUnlockGenDoor(line_t *line, player_t *player)
{
    if (!player)
        return false;
    const unsigned value = Bits(line);
    // When set, card and skull of one colour count as the same key, so a red skull also opens a
    // lock that asks for the red card.
    const bool skulliscard = Field(value, LockedNKeys, LockedNKeysShift);
    const bool *c = player->cards;

    // A colour is held as its card, its skull, or with skulliscard either.
    auto card = [&](int cardkey, int skullkey) { return c[cardkey] || (skulliscard && c[skullkey]); };
    // With skulliscard set, card and skull accept exactly the same keys; they differ only when it
    // is clear.
    auto skull = [&](int cardkey, int skullkey) { return c[skullkey] || (skulliscard && c[cardkey]); };

    const char *refusal = nullptr;
    switch (Field(value, LockedKey, LockedKeyShift))
    {
    case 0: // any key
        // A single one of the six keys is enough, so skulliscard makes no difference in this case.
        if (!c[it_redcard] && !c[it_redskull] && !c[it_bluecard] && !c[it_blueskull] && !c[it_yellowcard] &&
            !c[it_yellowskull])
            refusal = s_PD_ANY;
        break;
    case 1:
        // The message follows the rule applied: one text when either red key would do, another
        // when only the card would.
        if (!card(it_redcard, it_redskull))
            refusal = skulliscard ? s_PD_REDK : s_PD_REDC;
        break;
    case 2:
        if (!card(it_bluecard, it_blueskull))
            refusal = skulliscard ? s_PD_BLUEK : s_PD_BLUEC;
        break;
    case 3:
        if (!card(it_yellowcard, it_yellowskull))
            refusal = skulliscard ? s_PD_YELLOWK : s_PD_YELLOWC;
        break;
    case 4:
        // Cases 4 to 6 mirror 1 to 3 with the skull as the key asked for.
        if (!skull(it_redcard, it_redskull))
            refusal = skulliscard ? s_PD_REDK : s_PD_REDS;
        break;
    case 5:
        if (!skull(it_bluecard, it_blueskull))
            refusal = skulliscard ? s_PD_BLUEK : s_PD_BLUES;
        break;
    case 6:
        if (!skull(it_yellowcard, it_yellowskull))
            refusal = skulliscard ? s_PD_YELLOWK : s_PD_YELLOWS;
        break;
    case 7: // all keys
        // Without skulliscard all six keys are needed. With it one of each colour will do, so a
        // red card, a blue skull and a yellow card pass, but two red keys and a blue one do not.
        if (!skulliscard)
        {
            if (!c[it_redcard] || !c[it_redskull] || !c[it_bluecard] || !c[it_blueskull] || !c[it_yellowcard] ||
                !c[it_yellowskull])
                refusal = s_PD_ALL6;
        }
        else if (!card(it_redcard, it_redskull) || !card(it_bluecard, it_blueskull) ||
                 !card(it_yellowcard, it_yellowskull))
            refusal = s_PD_ALL3;
        break;
    }
    // A null refusal is what lets the player through, so a lock value that matches no case would
    // pass as well.
    if (refusal)
    {
        player->message = refusal;
        S_StartSound(player->mo, sfx_oof);
        return false;
    }
    return true;
}
