/*
 * Moves sector floors as lifts and platforms. EV_DoPlat creates a plat for each free tagged
 * sector, sets its limits, speed and first status by type, and links it into activeplats.
 * T_PlatRaise then steps it between up, down, waiting and in_stasis. EV_StopPlat freezes plats by
 * tag and P_ActivateInStasis resumes them from oldstatus. A plat that has finished leaves through
 * P_RemoveActivePlat, which releases the sector, the thinker and the list node together.
 */
#include "p_plats.h"

#include "m_random.h"
#include "p_floor.h"
#include "p_setup.h"
#include "p_spec.h"
#include "p_tick.h"
#include "s_sound.h"
#include "sounds.h"
#include "vornstat.h"
#include "z_zone.h"

#include <cstring>

// Head of the list of plats, including those in stasis. The nodes are PU_STATIC while the plats
// are PU_LEVSPEC, so freeing level memory does not free the nodes; P_RemoveAllActivePlats does
// that.
platlist_t *activeplats;

namespace
{
const mobj_t *Origin(sector_t *sec)
{
    return (const mobj_t *)&sec->soundorg;
}
} // namespace

void T_PlatRaise(thinker_t *th)
{
    plat_t *plat = (plat_t *)th;
    sector_t *sec = plat->sector;
    result_e res;

    switch (plat->status)
    {
    case up:
        res = T_MovePlane(sec, plat->speed, plat->high, plat->crush, 0, 1);

        // The moving sound is restarted on every eighth tic.
        if (plat->type == raiseAndChange || plat->type == raiseToNearestAndChange)
            if (!(leveltime & 7))
                S_StartSound(Origin(sec), sfx_stnmov);

        // A blocked plat that does not crush turns back down; one with crush set stays in the up
        // state and keeps pushing.
        if (res == crushed && !plat->crush)
        {
            plat->count = plat->wait;
            plat->status = down;
            S_StartSound(Origin(sec), sfx_pstart);
        }
        else if (res == pastdest)
        {
            if (plat->type != toggleUpDn)
            {
                plat->count = plat->wait;
                plat->status = waiting;
                S_StartSound(Origin(sec), sfx_pstop);
            }
            else
            {
                // A toggle parks itself here with its thinker function still set. The in_stasis
                // case then does nothing until P_ActivateInStasis reverses it.
                plat->oldstatus = plat->status;
                plat->status = in_stasis;
            }

            // These types are done once they reach the top. The others stay listed and go on from
            // the waiting or stasis state set above.
            switch (plat->type)
            {
            case blazeDWUS:
            case downWaitUpStay:
            case raiseAndChange:
            case raiseToNearestAndChange:
            case genLift:
                P_RemoveActivePlat(plat);
                break;
            default:
                break;
            }
        }
        break;

    case down:
        // Downward moves pass false for crush, whatever the plat's own setting.
        res = T_MovePlane(sec, plat->speed, plat->low, false, 0, -1);
        if (res == pastdest)
        {
            if (plat->type != toggleUpDn)
            {
                plat->count = plat->wait;
                plat->status = waiting;
                S_StartSound(Origin(sec), sfx_pstop);
            }
            else
            {
                plat->oldstatus = plat->status;
                plat->status = in_stasis;
            }

            // A raise-and-change platform pushed back down ends there, except
            // in old demos where it waits at the bottom.
            if (demo_version >= 200)
                switch (plat->type)
                {
                case raiseAndChange:
                case raiseToNearestAndChange:
                    P_RemoveActivePlat(plat);
                    break;
                default:
                    break;
                }
        }
        break;

    case waiting:
        // The count is decremented first, so a wait of 0 would step to -1 rather than end at once.
        // The types with wait 0 are normally removed on arrival, before this case runs.
        if (!--plat->count)
        {
            // The direction comes from the floor's position: at low it goes up, anywhere else it
            // goes down.
            plat->status = sec->floorheight == plat->low ? up : down;
            S_StartSound(Origin(sec), sfx_pstart);
        }
        break;

    case in_stasis:
        break;
    }
}

bool EV_DoPlat(line_t *line, plattype_e type, int amount)
{
    bool rtn = false;

    switch (type)
    {
    case perpetualRaise:
        P_ActivateInStasis(line->tag);
        break;
    case toggleUpDn:
        P_ActivateInStasis(line->tag);
        // Reports success even if no new plat is made, because the plats just resumed still occupy
        // their sectors and the loop below skips them.
        rtn = true;
        break;
    default:
        break;
    }

    for (int secnum = -1; (secnum = P_FindSectorFromLineTag(line, secnum)) >= 0;)
    {
        sector_t *sec = &sectors[secnum];
        if (P_SectorActive(floor_special, sec))
            continue;

        rtn = true;
        plat_t *plat = (plat_t *)Z_Malloc(sizeof *plat, PU_LEVSPEC, nullptr);
        memset(plat, 0, sizeof *plat);
        P_AddThinker(&plat->thinker);

        plat->type = type;
        plat->sector = sec;
        // Marks the floor as taken, which keeps a second floor action off this sector until
        // P_RemoveActivePlat clears it.
        sec->floordata = plat;
        plat->thinker.function = T_PlatRaise;
        plat->crush = false;
        plat->tag = line->tag;
        // The raise-and-change kinds go back to where they started when
        // something blocks them.
        plat->low = sec->floorheight;

        switch (type)
        {
        case raiseToNearestAndChange:
            plat->speed = PLATSPEED / 2;
            if (line->frontsector)
                sec->floorpic = line->frontsector->floorpic;
            plat->high = P_FindNextHighestFloor(sec, sec->floorheight);
            plat->wait = 0;
            plat->status = up;
            // This type also wipes the sector's special; raiseAndChange below changes the floor
            // picture but leaves the special alone.
            sec->special = 0;
            sec->oldspecial = 0;
            S_StartSound(Origin(sec), sfx_stnmov);
            break;

        case raiseAndChange:
            plat->speed = PLATSPEED / 2;
            if (line->frontsector)
                sec->floorpic = line->frontsector->floorpic;
            // amount is in whole map units, so 24 raises the floor by 24 * FIXED_ONE. No other
            // type reads it.
            plat->high = sec->floorheight + amount * FIXED_ONE;
            plat->wait = 0;
            plat->status = up;
            S_StartSound(Origin(sec), sfx_stnmov);
            break;

        case downWaitUpStay:
        case blazeDWUS:
            plat->speed = type == blazeDWUS ? PLATSPEED * 8 : PLATSPEED * 4;
            plat->low = P_FindLowestFloorSurrounding(sec);
            // Keeps low from lying above the present floor when every neighbour is higher, so a
            // lift never has to rise to reach its bottom.
            if (plat->low > sec->floorheight)
                plat->low = sec->floorheight;
            plat->high = sec->floorheight;
            // Waits are counted in tics, 35 to the second, so PLATWAIT is in seconds.
            plat->wait = 35 * PLATWAIT;
            plat->status = down;
            S_StartSound(Origin(sec), sfx_pstart);
            break;

        case perpetualRaise:
            plat->speed = PLATSPEED;
            plat->low = P_FindLowestFloorSurrounding(sec);
            if (plat->low > sec->floorheight)
                plat->low = sec->floorheight;
            plat->high = P_FindHighestFloorSurrounding(sec);
            // The matching clamp for the top: high is never below the starting floor.
            if (plat->high < sec->floorheight)
                plat->high = sec->floorheight;
            plat->wait = 35 * PLATWAIT;
            // Picks the first direction at random; the cast relies on up and down being the plat_e
            // values 0 and 1.
            plat->status = (plat_e)(P_Random(pr_plats) & 1);
            S_StartSound(Origin(sec), sfx_pstart);
            break;

        case toggleUpDn:
            plat->speed = PLATSPEED;
            plat->wait = 35 * PLATWAIT;
            plat->crush = true;
            // The limits are swapped compared with a lift: low is the ceiling height and high the
            // floor, so "down" sends the floor to the ceiling and "up" brings it back.
            plat->low = sec->ceilingheight;
            plat->high = sec->floorheight;
            plat->status = down;
            break;

        default:
            break;
        }
        P_AddActivePlat(plat);
    }
    return rtn;
}

void P_ActivateInStasis(int tag)
{
    for (platlist_t *pl = activeplats; pl; pl = pl->next)
    {
        plat_t *plat = pl->plat;
        if (plat->tag == tag && plat->status == in_stasis)
        {
            // A toggle resumes the opposite way, so one that stopped after going down now goes up.
            // Other types carry on in the direction or wait they were stopped in.
            if (plat->type == toggleUpDn)
                plat->status = plat->oldstatus == up ? down : up;
            else
                plat->status = plat->oldstatus;
            // Needed for plats halted by EV_StopPlat, which clears the function.
            plat->thinker.function = T_PlatRaise;
        }
    }
}

// Stopped plats keep their list node and their hold on the sector, so they can be resumed later.
// Those already in stasis are skipped, since saving their status again would overwrite oldstatus
// with in_stasis. The result is true even if nothing matched.
bool EV_StopPlat(line_t *line)
{
    for (platlist_t *pl = activeplats; pl; pl = pl->next)
    {
        plat_t *plat = pl->plat;
        if (plat->status != in_stasis && plat->tag == line->tag)
        {
            plat->oldstatus = plat->status;
            plat->status = in_stasis;
            plat->thinker.function = nullptr;
        }
    }
    return true;
}

void P_AddActivePlat(plat_t *plat)
{
    platlist_t *list = (platlist_t *)Z_Malloc(sizeof *list, PU_STATIC, nullptr);
    list->plat = plat;
    plat->list = list;
    list->next = activeplats;
    if (list->next)
        list->next->prev = &list->next;
    // prev holds the address of the pointer that leads to this node, either activeplats or the
    // previous node's next. Unlinking therefore needs no special case for the head.
    list->prev = &activeplats;
    activeplats = list;
}

// Callers must not use plat->list afterwards, as the node is freed here. The plat itself is not
// freed directly but handed to P_RemoveThinker.
void P_RemoveActivePlat(plat_t *plat)
{
    platlist_t *list = plat->list;
    plat->sector->floordata = nullptr;
    P_RemoveThinker(&plat->thinker);
    *list->prev = list->next;
    if (list->next)
        list->next->prev = list->prev;
    Z_Free(list);
}

// Frees the list nodes only and touches neither plats nor sectors, so it suits a level being torn
// down, not stopping plats during play.
void P_RemoveAllActivePlats()
{
    while (activeplats)
    {
        // Read before the node is freed, since its next field is gone afterwards.
        platlist_t *next = activeplats->next;
        Z_Free(activeplats);
        activeplats = next;
    }
}
