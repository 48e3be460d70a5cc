/*
 * Moves sector ceilings a step per tic and keeps the movers findable by tag, so that lines can
 * halt and resume them. EV_DoCeiling starts a mover in the idle sectors a line's tag selects,
 * hooks it to the sector's ceilingdata and links it into activeceilings; T_MoveCeiling then runs
 * it as a thinker. A mover that finishes goes through P_RemoveActiveCeiling, which undoes those
 * three ties together. Crushers reverse at both ends instead, and run until EV_CeilingCrushStop
 * parks them. A parked mover keeps its list node and its sector.
 */
#include "p_ceilng.h"

#include "p_floor.h"
#include "p_setup.h"
#include "p_spec.h"
#include "p_tick.h"
#include "s_sound.h"
#include "sounds.h"
#include "z_zone.h"

#include <cstring>

ceilinglist_t *activeceilings;

namespace
{
// The cast just satisfies the parameter type of S_StartSound. There is no map object behind it, so
// a receiver may use no more than the fields soundorg really has.
const mobj_t *Origin(sector_t *sec)
{
    return (const mobj_t *)&sec->soundorg;
}

// Mutes the repeating movement noise only. A silentCrushAndRaise still sounds sfx_pstop at both
// ends of its travel, while a genSilentCrusher makes no noise here at all.
bool Silent(ceiling_e type)
{
    return type == silentCrushAndRaise || type == genSilentCrusher;
}
} // namespace

void T_MoveCeiling(thinker_t *th)
{
    // Valid because thinker is the first member of ceiling_t; it has to stay first.
    ceiling_t *ceiling = (ceiling_t *)th;
    sector_t *sec = ceiling->sector;
    result_e res;

    switch (ceiling->direction)
    {
    case 0:
        break;

    case 1:
        res = T_MovePlane(sec, ceiling->speed, ceiling->topheight, false, 1, ceiling->direction);
        // The low three bits are zero on tics 0, 8, 16 and so on, so the noise restarts once in
        // eight tics.
        if (!(leveltime & 7) && !Silent(ceiling->type))
            S_StartSound(Origin(sec), sfx_stnmov);
        if (res == pastdest)
        {
            switch (ceiling->type)
            {
            case raiseToHighest:
            case genCeiling:
                P_RemoveActiveCeiling(ceiling);
                break;
            case genCeilingChgT:
            case genCeilingChg0:
                // These values were stored in the mover when it was created, and reach the sector
                // on arrival, not at the start. The fall through then adds the texture change and
                // removes the mover.
                sec->special = (int16_t)ceiling->newspecial;
                sec->oldspecial = (int16_t)ceiling->oldspecial;
                [[fallthrough]];
            case genCeilingChg:
                sec->ceilingpic = ceiling->texture;
                P_RemoveActiveCeiling(ceiling);
                break;
            case silentCrushAndRaise:
                S_StartSound(Origin(sec), sfx_pstop);
                [[fallthrough]];
            case crushAndRaise:
            case fastCrushAndRaise:
            case genCrusher:
            case genSilentCrusher:
                // Crushers are not removed at the top; they turn round and keep their list node,
                // so a stop line can still find them.
                ceiling->direction = -1;
                break;
            default:
                break;
            }
        }
        break;

    case -1:
        // The mover's own crush flag counts on the way down, whereas the upward move passes false.
        res = T_MovePlane(sec, ceiling->speed, ceiling->bottomheight, ceiling->crush, 1, ceiling->direction);
        if (!(leveltime & 7) && !Silent(ceiling->type))
            S_StartSound(Origin(sec), sfx_stnmov);
        if (res == pastdest)
        {
            switch (ceiling->type)
            {
            case genCrusher:
            case genSilentCrusher:
                // The same limit guards the slowdown under crushed below. A crusher with an
                // oldspeed of two units was cut to an eighth and gets its two units back here; one
                // at three units or more was never slowed, so there is nothing to restore.
                if (ceiling->oldspeed < CEILSPEED * 3)
                    ceiling->speed = ceiling->oldspeed;
                ceiling->direction = 1;
                break;
            case silentCrushAndRaise:
                S_StartSound(Origin(sec), sfx_pstop);
                [[fallthrough]];
            case crushAndRaise:
                // Undoes the slowdown a blocked crusher picked up on the way down. The fast
                // crusher enters below this line because the crushed case never slows it, and
                // resetting it would halve its speed.
                ceiling->speed = CEILSPEED;
                [[fallthrough]];
            case fastCrushAndRaise:
                ceiling->direction = 1;
                break;
            case genCeilingChgT:
            case genCeilingChg0:
                sec->special = (int16_t)ceiling->newspecial;
                sec->oldspecial = (int16_t)ceiling->oldspecial;
                [[fallthrough]];
            case genCeilingChg:
                sec->ceilingpic = ceiling->texture;
                P_RemoveActiveCeiling(ceiling);
                break;
            case lowerAndCrush:
            case lowerToFloor:
            case lowerToLowest:
            case lowerToMaxFloor:
            case genCeiling:
                P_RemoveActiveCeiling(ceiling);
                break;
            default:
                break;
            }
        }
        else if (res == crushed)
        {
            // Direction is left alone, so a blocked ceiling keeps trying to descend, the listed
            // types at an eighth of a unit per call.
            switch (ceiling->type)
            {
            case genCrusher:
            case genSilentCrusher:
                if (ceiling->oldspeed < CEILSPEED * 3)
                    ceiling->speed = CEILSPEED / 8;
                break;
            case silentCrushAndRaise:
            case crushAndRaise:
            case lowerAndCrush:
                ceiling->speed = CEILSPEED / 8;
                break;
            default:
                break;
            }
        }
        break;
    }
}

// Returns true when a mover was created or a parked one was resumed.
bool EV_DoCeiling(line_t *line, ceiling_e type)
{
    bool rtn = false;

    // Stopped crushers with this tag start again.
    switch (type)
    {
    case fastCrushAndRaise:
    case silentCrushAndRaise:
    case crushAndRaise:
        rtn = P_ActivateInStasisCeiling(line);
        break;
    default:
        break;
    }

    for (int secnum = -1; (secnum = P_FindSectorFromLineTag(line, secnum)) >= 0;)
    {
        sector_t *sec = &sectors[secnum];
        // A parked crusher still holds its sector's ceilingdata, so resuming it above and then
        // skipping busy sectors here avoids a second mover on the same ceiling.
        if (P_SectorActive(ceiling_special, sec))
            continue;

        rtn = true;
        ceiling_t *ceiling = (ceiling_t *)Z_Malloc(sizeof *ceiling, PU_LEVSPEC, nullptr);
        // Fields that the switch leaves unset, such as oldspeed and olddirection, are thereby
        // zero.
        memset(ceiling, 0, sizeof *ceiling);
        P_AddThinker(&ceiling->thinker);
        sec->ceilingdata = ceiling;
        ceiling->thinker.function = T_MoveCeiling;
        ceiling->sector = sec;
        ceiling->crush = false;

        switch (type)
        {
        case fastCrushAndRaise:
            ceiling->crush = true;
            ceiling->topheight = sec->ceilingheight;
            ceiling->bottomheight = sec->floorheight + 8 * FIXED_ONE;
            ceiling->direction = -1;
            ceiling->speed = CEILSPEED * 2;
            break;
        case silentCrushAndRaise:
        case crushAndRaise:
            ceiling->crush = true;
            ceiling->topheight = sec->ceilingheight;
            [[fallthrough]];
        case lowerAndCrush:
        case lowerToFloor:
            ceiling->bottomheight = sec->floorheight;
            // With the floor at 24, the crushers and lowerAndCrush stop at 32, and lowerToFloor
            // goes down to 24. The target is fixed now and does not follow a floor that moves
            // later.
            if (type != lowerToFloor)
                ceiling->bottomheight += 8 * FIXED_ONE;
            ceiling->direction = -1;
            ceiling->speed = CEILSPEED;
            break;
        case raiseToHighest:
            ceiling->topheight = P_FindHighestCeilingSurrounding(sec);
            ceiling->direction = 1;
            ceiling->speed = CEILSPEED;
            break;
        case lowerToLowest:
            ceiling->bottomheight = P_FindLowestCeilingSurrounding(sec);
            ceiling->direction = -1;
            ceiling->speed = CEILSPEED;
            break;
        case lowerToMaxFloor:
            ceiling->bottomheight = P_FindHighestFloorSurrounding(sec);
            ceiling->direction = -1;
            ceiling->speed = CEILSPEED;
            break;
        default:
            break;
        }

        ceiling->tag = sec->tag;
        ceiling->type = type;
        // Movers that are not crushers are listed too, since P_RemoveActiveCeiling relies on
        // ceiling->list being set.
        P_AddActiveCeiling(ceiling);
    }
    return rtn;
}

bool P_ActivateInStasisCeiling(line_t *line)
{
    bool rtn = false;
    for (ceilinglist_t *cl = activeceilings; cl; cl = cl->next)
    {
        ceiling_t *ceiling = cl->ceiling;
        // Direction 0 is the mark of a parked mover; running ones with the same tag are left as
        // they are.
        if (ceiling->tag == line->tag && ceiling->direction == 0)
        {
            ceiling->direction = ceiling->olddirection;
            ceiling->thinker.function = T_MoveCeiling;
            rtn = true;
        }
    }
    return rtn;
}

// Parks any listed mover with the line's tag, whatever its type, and returns true if it found one
// running.
bool EV_CeilingCrushStop(line_t *line)
{
    bool rtn = false;
    for (ceilinglist_t *cl = activeceilings; cl; cl = cl->next)
    {
        ceiling_t *ceiling = cl->ceiling;
        // Skipping parked movers protects olddirection: a second stop would save 0 there, and a
        // resume would then leave the ceiling still.
        if (ceiling->direction != 0 && ceiling->tag == line->tag)
        {
            ceiling->olddirection = ceiling->direction;
            ceiling->direction = 0;
            ceiling->thinker.function = nullptr;
            rtn = true;
        }
    }
    return rtn;
}

void P_AddActiveCeiling(ceiling_t *ceiling)
{
    // The node is PU_STATIC while the mover is PU_LEVSPEC, so nodes are not released along with
    // level memory and need their own cleanup.
    ceilinglist_t *list = (ceilinglist_t *)Z_Malloc(sizeof *list, PU_STATIC, nullptr);
    list->ceiling = ceiling;
    ceiling->list = list;
    list->next = activeceilings;
    // The old head must now point back at this node's next field. If it still pointed at
    // activeceilings, removing it later would overwrite the list head and lose the newer nodes.
    if (list->next)
        list->next->prev = &list->next;
    list->prev = &activeceilings;
    activeceilings = list;
}

void P_RemoveActiveCeiling(ceiling_t *ceiling)
{
    ceilinglist_t *list = ceiling->list;
    ceiling->sector->ceilingdata = nullptr;
    P_RemoveThinker(&ceiling->thinker);
    *list->prev = list->next;
    // Writing through prev handles the head and inner nodes alike. With A before B, removing A
    // stores B in activeceilings, and B's prev becomes &activeceilings.
    if (list->next)
        list->next->prev = list->prev;
    Z_Free(list);
}

// Frees the nodes alone. Movers, thinkers and ceilingdata stay untouched, and each mover's list
// pointer is stale afterwards, so no mover may run or be removed after this.
void P_RemoveAllActiveCeilings()
{
    while (activeceilings)
    {
        // Read before the free, because the node's memory is gone afterwards.
        ceilinglist_t *next = activeceilings->next;
        Z_Free(activeceilings);
        activeceilings = next;
    }
}
