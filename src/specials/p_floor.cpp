/*
 * Moves floors, and ceilings on request, one step per tic, and starts the movers that do so. Each
 * EV_ function walks the sectors tagged like a line, skips busy ones and hangs a zeroed thinker on
 * the sector; EV_DoChange alone makes no thinker and edits the sectors at once. T_MoveFloor and
 * T_MoveElevator then run as thinker callbacks, call T_MovePlane for the actual step, and on
 * pastdest release the sector and remove themselves. The sector's floordata and ceilingdata
 * pointers are the shared state that ties a sector to its mover, so they are set at the start and
 * cleared at the end.
 */
#include "p_floor.h"

#include "p_map.h"
#include "p_setup.h"
#include "p_spec.h"
#include "p_tick.h"
#include "r_data.h"
#include "s_sound.h"
#include "sounds.h"
#include "vornstat.h"
#include "z_zone.h"

#include <cstring>

namespace
{
// The cast presents soundorg as a mobj_t for the sound code. The pointer is good only as a sound
// origin, since no full mobj_t lies behind it.
const mobj_t *Origin(sector_t *sec)
{
    return (const mobj_t *)&sec->soundorg;
}

// A new floor thinker on the sector, zeroed, in the thinker list and owning
// the sector's floor.
floormove_t *NewFloor(sector_t *sec)
{
    // PU_LEVSPEC ties the block to the level, so it goes away with the level if the mover has not
    // finished by then.
    floormove_t *floor = (floormove_t *)Z_Malloc(sizeof *floor, PU_LEVSPEC, nullptr);
    // Zeroing has to come before P_AddThinker, because a later memset would wipe the list links
    // stored in the thinker. It also gives fields the callers leave out, such as oldspecial, a
    // known value.
    memset(floor, 0, sizeof *floor);
    P_AddThinker(&floor->thinker);
    sec->floordata = floor;
    floor->thinker.function = T_MoveFloor;
    floor->sector = sec;
    return floor;
}
} // namespace

// Moves one plane (0 floor, 1 ceiling) by one step and tells the caller how it went. If the full
// step would overshoot dest, the plane is put exactly on dest and the result is pastdest. After
// each change P_CheckSector refits the things in the sector; a true result means something does
// not fit. Where the step is then undone, P_CheckSector has to run a second time so the things are
// fitted to the restored height.
result_e T_MovePlane(sector_t *sector, fixed_t speed, fixed_t dest, bool crush, int floorOrCeiling, int direction)
{
    fixed_t lastpos;

    if (floorOrCeiling == 0)
    {
        if (direction == -1)
        {
            // The comparison is strict, so landing exactly on dest still returns ok. With dest 8
            // and speed 4, a floor at 12 moves to 8 and returns ok; the next call finds 4 < 8,
            // leaves it at 8 and returns pastdest. From 10 the floor goes to 8 and returns
            // pastdest in the same call.
            if (sector->floorheight - speed < dest)
            {
                lastpos = sector->floorheight;
                sector->floorheight = dest;
                // A blocked last step is taken back, yet the result stays pastdest, so the caller
                // ends the move with the plane at its old height.
                if (P_CheckSector(sector, crush))
                {
                    sector->floorheight = lastpos;
                    P_CheckSector(sector, crush);
                }
                return pastdest;
            }
            // An ordinary downward step of a floor is kept whatever P_CheckSector reports; the
            // call is made only to refit the things.
            sector->floorheight -= speed;
            P_CheckSector(sector, crush);
            return ok;
        }
        if (direction == 1)
        {
            // A floor never passes its ceiling, except in old demos.
            fixed_t destheight = (demo_version < 200 || dest < sector->ceilingheight) ? dest : sector->ceilingheight;
            // With dest 128 and a ceiling at 96, destheight is 96 from demo version 200 on, so a
            // floor at 94 with speed 4 stops at 96 and reports pastdest.
            if (sector->floorheight + speed > destheight)
            {
                lastpos = sector->floorheight;
                sector->floorheight = destheight;
                if (P_CheckSector(sector, crush))
                {
                    sector->floorheight = lastpos;
                    P_CheckSector(sector, crush);
                }
                return pastdest;
            }
            lastpos = sector->floorheight;
            sector->floorheight += speed;
            if (P_CheckSector(sector, crush))
            {
                // Up to demo version 202 a crushing floor keeps the raised height and goes on
                // pressing. Later versions, and floors that do not crush, drop back by the step
                // and try again on the next tic. Changing this test would alter how recorded demos
                // play back.
                if (demo_version <= 202 && crush)
                    return crushed;
                sector->floorheight = lastpos;
                P_CheckSector(sector, crush);
                return crushed;
            }
            return ok;
        }
        // Any direction other than 1 or -1 leaves the floor where it is and reports ok, so a mover
        // with such a direction does not finish.
        return ok;
    }

    if (floorOrCeiling == 1)
    {
        if (direction == -1)
        {
            // A descending ceiling is held at its own floor whatever the demo version, unlike the
            // rising floor above. With dest 0 and the floor at 16 it stops at 16.
            fixed_t destheight = dest > sector->floorheight ? dest : sector->floorheight;
            if (sector->ceilingheight - speed < destheight)
            {
                lastpos = sector->ceilingheight;
                sector->ceilingheight = destheight;
                if (P_CheckSector(sector, crush))
                {
                    sector->ceilingheight = lastpos;
                    P_CheckSector(sector, crush);
                }
                return pastdest;
            }
            lastpos = sector->ceilingheight;
            sector->ceilingheight -= speed;
            if (P_CheckSector(sector, crush))
            {
                // A crushing ceiling stays at the lowered height and keeps pressing; otherwise the
                // step is undone. Both cases return crushed, so the caller can tell a blocked step
                // from a free one.
                if (crush)
                    return crushed;
                sector->ceilingheight = lastpos;
                P_CheckSector(sector, crush);
                return crushed;
            }
            return ok;
        }
        if (direction == 1)
        {
            // No limit against the floor is needed here, as the ceiling moves away from it.
            if (sector->ceilingheight + speed > dest)
            {
                lastpos = sector->ceilingheight;
                sector->ceilingheight = dest;
                if (P_CheckSector(sector, crush))
                {
                    sector->ceilingheight = lastpos;
                    P_CheckSector(sector, crush);
                }
                return pastdest;
            }
            sector->ceilingheight += speed;
            P_CheckSector(sector, crush);
            return ok;
        }
    }
    return ok;
}

// Runs once per tic for each moving floor. The flat and special saved by the starter are written
// to the sector only on arrival, so until then the sector keeps its old look and effect.
void T_MoveFloor(thinker_t *th)
{
    floormove_t *floor = (floormove_t *)th;
    sector_t *sec = floor->sector;

    result_e res = T_MovePlane(sec, floor->speed, floor->floordestheight, floor->crush, 0, floor->direction);

    // The test holds on every eighth tic of leveltime, such as 8, 16 and 24, so all floors in
    // motion repeat their sound on the same tics.
    if (!(leveltime & 7))
        S_StartSound(Origin(sec), sfx_stnmov);

    // Both ok and crushed leave the thinker in place, and the step is tried again on the next tic.
    if (res != pastdest)
        return;

    if (floor->direction == 1)
    {
        switch (floor->type)
        {
        case donutRaise:
            // EV_DoDonut stored 0 in newspecial, so the ring loses its special once it has risen.
            sec->special = (int16_t)floor->newspecial;
            sec->floorpic = floor->texture;
            break;
        case genFloorChgT:
        // Both types take the same path because the starter has already stored 0 for genFloorChg0
        // and the model's values for genFloorChgT. They fall through to take the flat as well,
        // while genFloorChg takes only the flat.
        case genFloorChg0:
            sec->special = (int16_t)floor->newspecial;
            sec->oldspecial = (int16_t)floor->oldspecial;
            [[fallthrough]];
        case genFloorChg:
            sec->floorpic = floor->texture;
            break;
        default:
            break;
        }
    }
    else if (floor->direction == -1)
    {
        switch (floor->type)
        {
        // Only a lowering floor can be lowerAndChange. Its saved values come from the model
        // sector, or from the sector itself if no model was found, in which case these writes
        // change nothing.
        case lowerAndChange:
            sec->special = (int16_t)floor->newspecial;
            sec->oldspecial = (int16_t)floor->oldspecial;
            sec->floorpic = floor->texture;
            break;
        case genFloorChgT:
        case genFloorChg0:
            sec->special = (int16_t)floor->newspecial;
            sec->oldspecial = (int16_t)floor->oldspecial;
            [[fallthrough]];
        case genFloorChg:
            sec->floorpic = floor->texture;
            break;
        default:
            break;
        }
    }

    // The sector has to let go of the mover before it is removed, or floordata would point at a
    // dead thinker and still mark the sector as busy. From here on only sec is used, not floor.
    sec->floordata = nullptr;
    P_RemoveThinker(&floor->thinker);

    // A step of a rebuildable staircase has stopped: when no step of the
    // staircase still moves, the staircase may be built again.
    if (sec->stairlock == -2)
    {
        // A stairlock of -2 means the step is moving, -1 that it has stopped while the staircase
        // is still locked, and 0 that it is free. The walk goes back over prevsec until it meets
        // the first step or one that still moves.
        sector_t *s = sec;
        s->stairlock = -1;
        while (s->prevsec != -1 && sectors[s->prevsec].stairlock != -2)
            s = &sectors[s->prevsec];
        if (s->prevsec == -1)
        {
            // Everything before sec has stopped, so the forward walk can start from sec itself.
            // Take steps A, B and C: when A stops first, the walk meets B at -2 and the locks
            // stay. When C stops last, both walks reach their ends and the locks are cleared.
            s = sec;
            while (s->nextsec != -1 && sectors[s->nextsec].stairlock != -2)
                s = &sectors[s->nextsec];
            if (s->nextsec == -1)
            {
                // Starting at the last step, the loop clears every lock but that of the first
                // step, which has no prevsec and is cleared after the loop.
                while (s->prevsec != -1)
                {
                    s->stairlock = 0;
                    s = &sectors[s->prevsec];
                }
                s->stairlock = 0;
            }
        }
    }

    S_StartSound(Origin(sec), sfx_pstop);
}

// Moves floor and ceiling together so that the height of the room is kept. The plane that closes
// in on the things goes first, the ceiling on the way down and the floor on the way up. If it is
// blocked the other plane does not move either. Neither plane crushes.
void T_MoveElevator(thinker_t *th)
{
    elevator_t *elevator = (elevator_t *)th;
    sector_t *sec = elevator->sector;
    result_e res;

    if (elevator->direction < 0)
    {
        res = T_MovePlane(sec, elevator->speed, elevator->ceilingdestheight, false, 1, elevator->direction);
        if (res == ok || res == pastdest)
            T_MovePlane(sec, elevator->speed, elevator->floordestheight, false, 0, elevator->direction);
    }
    else
    {
        res = T_MovePlane(sec, elevator->speed, elevator->floordestheight, false, 0, elevator->direction);
        if (res == ok || res == pastdest)
            T_MovePlane(sec, elevator->speed, elevator->ceilingdestheight, false, 1, elevator->direction);
    }

    if (!(leveltime & 7))
        S_StartSound(Origin(sec), sfx_stnmov);

    // The result of the leading plane alone ends the ride. Both planes have the same distance and
    // speed, so the second is due at its target on the same tic. Both sector pointers are cleared
    // since the elevator held both.
    if (res == pastdest)
    {
        sec->floordata = nullptr;
        sec->ceilingdata = nullptr;
        P_RemoveThinker(&elevator->thinker);
        S_StartSound(Origin(sec), sfx_pstop);
    }
}

// Starts a floor mover on each idle sector tagged like the line and returns true if at least one
// was started. The switch only fills in direction, speed and target height; the movement is left
// to T_MoveFloor.
bool EV_DoFloor(line_t *line, floor_e floortype)
{
    bool rtn = false;
    // The previous sector number is passed back in so that the search goes on after it. It starts
    // at -1 and a negative result ends the loop.
    for (int secnum = -1; (secnum = P_FindSectorFromLineTag(line, secnum)) >= 0;)
    {
        sector_t *sec = &sectors[secnum];
        // A second mover on the same floor would overwrite floordata and leave two thinkers
        // fighting over one height.
        if (P_SectorActive(floor_special, sec))
            continue;

        rtn = true;
        floormove_t *floor = NewFloor(sec);
        floor->type = floortype;
        floor->crush = false;

        switch (floortype)
        {
        case lowerFloor:
            floor->direction = -1;
            floor->speed = FLOORSPEED;
            floor->floordestheight = P_FindHighestFloorSurrounding(sec);
            break;
        case lowerFloor24:
            floor->direction = -1;
            floor->speed = FLOORSPEED;
            floor->floordestheight = sec->floorheight - 24 * FIXED_ONE;
            break;
        case lowerFloor32Turbo:
            floor->direction = -1;
            floor->speed = FLOORSPEED * 4;
            floor->floordestheight = sec->floorheight - 32 * FIXED_ONE;
            break;
        case lowerFloorToLowest:
            floor->direction = -1;
            floor->speed = FLOORSPEED;
            floor->floordestheight = P_FindLowestFloorSurrounding(sec);
            break;
        case lowerFloorToNearest:
            floor->direction = -1;
            floor->speed = FLOORSPEED;
            floor->floordestheight = P_FindNextLowestFloor(sec, sec->floorheight);
            break;
        case turboLower:
            floor->direction = -1;
            floor->speed = FLOORSPEED * 4;
            floor->floordestheight = P_FindHighestFloorSurrounding(sec);
            // The floor stops 8 units above the highest neighbour: from 64 with a neighbour at 0
            // it goes down to 8. A floor already level with that neighbour gets no extra 8,
            // because T_MovePlane would snap it up to a target that lies above it.
            if (floor->floordestheight != sec->floorheight)
                floor->floordestheight += 8 * FIXED_ONE;
            break;
        case raiseFloorCrush:
        case raiseFloor:
            floor->crush = floortype == raiseFloorCrush;
            floor->direction = 1;
            floor->speed = FLOORSPEED;
            floor->floordestheight = P_FindLowestCeilingSurrounding(sec);
            // The lowest neighbouring ceiling can be higher than the sector's own, so the target
            // is held to the room the floor has.
            if (floor->floordestheight > sec->ceilingheight)
                floor->floordestheight = sec->ceilingheight;
            // The crushing kind stops 8 units short: below a ceiling of 128 its target is 120.
            if (floortype == raiseFloorCrush)
                floor->floordestheight -= 8 * FIXED_ONE;
            break;
        case raiseFloorTurbo:
            floor->direction = 1;
            floor->speed = FLOORSPEED * 4;
            floor->floordestheight = P_FindNextHighestFloor(sec, sec->floorheight);
            break;
        case raiseFloorToNearest:
            floor->direction = 1;
            floor->speed = FLOORSPEED;
            floor->floordestheight = P_FindNextHighestFloor(sec, sec->floorheight);
            break;
        case raiseFloor24:
            floor->direction = 1;
            floor->speed = FLOORSPEED;
            floor->floordestheight = sec->floorheight + 24 * FIXED_ONE;
            break;
        case raiseFloor32Turbo:
            floor->direction = 1;
            floor->speed = FLOORSPEED * 4;
            floor->floordestheight = sec->floorheight + 32 * FIXED_ONE;
            break;
        case raiseFloor512:
            floor->direction = 1;
            floor->speed = FLOORSPEED;
            floor->floordestheight = sec->floorheight + 512 * FIXED_ONE;
            break;
        case raiseFloor24AndChange:
            floor->direction = 1;
            floor->speed = FLOORSPEED;
            floor->floordestheight = sec->floorheight + 24 * FIXED_ONE;
            // The flat and specials change at once, before the floor has moved, unlike
            // lowerAndChange, whose change waits for arrival. Without a front sector the floor
            // still rises and keeps its own values.
            if (line->frontsector)
            {
                sec->floorpic = line->frontsector->floorpic;
                sec->special = line->frontsector->special;
                sec->oldspecial = line->frontsector->oldspecial;
            }
            break;
        case raiseToTexture:
        {
            // Starting value for the search of the minimum. It survives if no lower texture
            // qualifies, and outside compatibility the floor is then sent to the 32000 unit limit
            // below.
            fixed_t minsize = compatibility ? MAXINT : 32000 * FIXED_ONE;
            floor->direction = 1;
            floor->speed = FLOORSPEED;
            for (int i = 0; i < sec->linecount; i++)
            {
                if (!twoSided(secnum, i))
                    continue;
                for (int s = 0; s < 2; s++)
                {
                    // Both sides of the line are looked at, so a texture facing away from the
                    // sector counts too.
                    const side_t *side = getSide(secnum, i, s);
                    if (!side)
                        continue;
                    int tex = side->bottomtexture;
                    // Texture 0 is the "no texture" placeholder.
                    if (tex >= 0 && tex < numtextures && (compatibility || tex != 0) &&
                        textureheight[tex] < minsize)
                        minsize = textureheight[tex];
                }
            }
            if (compatibility)
                floor->floordestheight = sec->floorheight + minsize;
            else
            {
                // The sum is made in whole units because 1000 + 32000 units would overflow a
                // fixed_t before it could be limited. Fractions of a unit are dropped. A floor at
                // 64 with a shortest texture of 24 gets the target 88.
                int units = (sec->floorheight >> FIXED_SHIFT) + (minsize >> FIXED_SHIFT);
                if (units > 32000)
                    units = 32000;
                floor->floordestheight = units << FIXED_SHIFT;
            }
            break;
        }
        case lowerAndChange:
        {
            floor->direction = -1;
            floor->speed = FLOORSPEED;
            floor->floordestheight = P_FindLowestFloorSurrounding(sec);
            // The sector's own values are the defaults, so that a missing model leaves the sector
            // unchanged on arrival.
            floor->texture = sec->floorpic;
            floor->newspecial = sec->special;
            floor->oldspecial = sec->oldspecial;
            // The model is looked up by the target height, so floordestheight has to be set first.
            const sector_t *model = P_FindModelFloorSector(floor->floordestheight, secnum);
            if (model)
            {
                floor->texture = model->floorpic;
                floor->newspecial = model->special;
                floor->oldspecial = model->oldspecial;
            }
            break;
        }
        default:
            break;
        }
    }
    return rtn;
}

// Builds a staircase from each idle tagged sector by following neighbours with the same flat. All
// steps start on the same tic at the same speed, each with its own target, so on level ground the
// far steps stop last. With build8 from height 0 the targets are 8, 16, 24 and so on.
bool EV_BuildStairs(line_t *line, stair_e type)
{
    bool rtn = false;
    for (int secnum = -1; (secnum = P_FindSectorFromLineTag(line, secnum)) >= 0;)
    {
        sector_t *sec = &sectors[secnum];
        if (P_SectorActive(floor_special, sec))
            continue;

        rtn = true;
        fixed_t speed, stairsize;
        if (type == turbo16)
        {
            speed = FLOORSPEED * 4;
            stairsize = 16 * FIXED_ONE;
        }
        else
        {
            speed = FLOORSPEED / 4;
            stairsize = 8 * FIXED_ONE;
        }

        floormove_t *floor = NewFloor(sec);
        floor->direction = 1;
        floor->type = buildStair;
        floor->speed = speed;
        // Old demos leave the crush flag as allocated (zeroed here).
        if (demo_version >= 200)
            floor->crush = type != build8;
        fixed_t height = sec->floorheight + stairsize;
        floor->floordestheight = height;

        // Every further step is compared with the flat of the first one, which ends the staircase
        // where the flat changes.
        const int16_t texture = sec->floorpic;
        int cur = secnum;
        // Within this block the name hides the result_e value ok; here it means that another step
        // was found.
        bool ok;
        do
        {
            ok = false;
            sector_t *cs = &sectors[cur];
            for (int i = 0; i < cs->linecount; i++)
            {
                line_t *l = cs->lines[i];
                if (!(l->flags & ML_TWOSIDED))
                    continue;
                // Only lines whose front faces the current step lead on, so the direction of the
                // lines in the map steers the staircase.
                if (l->frontsector != cs)
                    continue;
                sector_t *tsec = l->backsector;
                if (!tsec)
                    continue;
                if (tsec->floorpic != texture)
                    continue;

                // The height grows before the busy test, so a matching neighbour that is busy
                // still uses up a step. From height 0 with steps of 8, the first step goes to 8;
                // if one busy neighbour is passed over, the next step built goes to 24 instead of
                // 16.
                height += stairsize;
                // Steps already built are busy by now, which keeps the search from turning back
                // into them and lets the loop end.
                if (P_SectorActive(floor_special, tsec))
                    continue;

                floor = NewFloor(tsec);
                floor->direction = 1;
                floor->speed = speed;
                floor->floordestheight = height;
                floor->type = buildStair;
                if (demo_version >= 200)
                    floor->crush = type != build8;
                // The search goes on from the new step, and the break drops the remaining lines of
                // the old one, so a staircase does not branch.
                cur = (int)(tsec - sectors);
                ok = true;
                break;
            }
        } while (ok);
    }
    return rtn;
}

// For each tagged pillar s1, finds the ring s2 around it and a sector s3 beyond the ring. The ring
// rises and the pillar sinks, both to the floor height of s3, and the ring takes over the flat of
// s3.
bool EV_DoDonut(line_t *line)
{
    bool rtn = false;
    for (int secnum = -1; (secnum = P_FindSectorFromLineTag(line, secnum)) >= 0;)
    {
        sector_t *s1 = &sectors[secnum];
        if (P_SectorActive(floor_special, s1))
            continue;
        if (s1->linecount <= 0)
            continue;
        // The ring is whatever lies across the pillar's first line, so the order of the lines
        // matters. A pillar without lines was skipped above, since lines[0] would not exist.
        sector_t *s2 = getNextSector(s1->lines[0], s1);
        if (!s2)
            continue;
        // In compatibility mode a busy ring is accepted, and its floordata is then replaced by the
        // new mover.
        if (!compatibility && P_SectorActive(floor_special, s2))
            continue;

        for (int i = 0; i < s2->linecount; i++)
        {
            // A line that has no back sector or leads back to the pillar says nothing about the
            // outside. The first other one supplies s3, and the break after the two movers keeps
            // later lines from starting more.
            sector_t *s3 = s2->lines[i]->backsector;
            if (!s3 || s3 == s1)
                continue;

            rtn = true;

            floormove_t *floor = NewFloor(s2);
            floor->type = donutRaise;
            floor->crush = false;
            floor->direction = 1;
            floor->speed = FLOORSPEED / 2;
            floor->texture = s3->floorpic;
            floor->newspecial = 0;
            floor->floordestheight = s3->floorheight;

            floor = NewFloor(s1);
            floor->type = lowerFloor;
            floor->crush = false;
            floor->direction = -1;
            floor->speed = FLOORSPEED / 2;
            floor->floordestheight = s3->floorheight;
            break;
        }
    }
    return rtn;
}

// Starts an elevator on each tagged sector whose floor and ceiling are both idle. Both pointers
// are tested directly because the thinker takes over both planes.
bool EV_DoElevator(line_t *line, elevator_e elevtype)
{
    // The front sector supplies the target height for elevateCurrent, so its absence is caught
    // before anything is allocated.
    if (elevtype == elevateCurrent && !line->frontsector)
        return false;

    bool rtn = false;
    for (int secnum = -1; (secnum = P_FindSectorFromLineTag(line, secnum)) >= 0;)
    {
        sector_t *sec = &sectors[secnum];
        if (sec->floordata || sec->ceilingdata)
            continue;

        rtn = true;
        elevator_t *elevator = (elevator_t *)Z_Malloc(sizeof *elevator, PU_LEVSPEC, nullptr);
        memset(elevator, 0, sizeof *elevator);
        P_AddThinker(&elevator->thinker);
        sec->floordata = elevator;
        sec->ceilingdata = elevator;
        elevator->thinker.function = T_MoveElevator;
        elevator->type = elevtype;
        elevator->sector = sec;
        elevator->speed = ELEVATORSPEED;

        switch (elevtype)
        {
        case elevateDown:
            elevator->direction = -1;
            elevator->floordestheight = P_FindNextLowestFloor(sec, sec->floorheight);
            break;
        case elevateUp:
            elevator->direction = 1;
            elevator->floordestheight = P_FindNextHighestFloor(sec, sec->floorheight);
            break;
        case elevateCurrent:
            elevator->floordestheight = line->frontsector->floorheight;
            // A car already at the target height gets -1. Its first step then finds the ceiling at
            // its target, returns pastdest and ends the ride without moving it.
            elevator->direction = elevator->floordestheight > sec->floorheight ? 1 : -1;
            break;
        }
        // The ceiling keeps its distance from the floor: with floor 0, ceiling 128 and a floor
        // target of 64, it goes to 192.
        elevator->ceilingdestheight = elevator->floordestheight + sec->ceilingheight - sec->floorheight;
    }
    return rtn;
}

// Copies flat and specials at once, without a thinker and without a busy test. Any tagged sector
// makes the result true, even if no source was found and nothing was changed.
bool EV_DoChange(line_t *line, change_e changetype)
{
    bool rtn = false;
    for (int secnum = -1; (secnum = P_FindSectorFromLineTag(line, secnum)) >= 0;)
    {
        sector_t *sec = &sectors[secnum];
        rtn = true;
        switch (changetype)
        {
        case trigChangeOnly:
            if (line->frontsector)
            {
                sec->floorpic = line->frontsector->floorpic;
                sec->special = line->frontsector->special;
                sec->oldspecial = line->frontsector->oldspecial;
            }
            break;
        case numChangeOnly:
        {
            // The model is sought at the sector's present floor height, as the floor does not move
            // here.
            const sector_t *model = P_FindModelFloorSector(sec->floorheight, secnum);
            if (model)
            {
                sec->floorpic = model->floorpic;
                sec->special = model->special;
                sec->oldspecial = model->oldspecial;
            }
            break;
        }
        }
    }
    return rtn;
}
