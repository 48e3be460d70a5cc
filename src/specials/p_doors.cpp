/*
 * Runs doors by raising and lowering the ceiling of their sector. EV_DoDoor starts doors in tagged
 * sectors, with EV_DoLockedDoor putting a key test in front, while EV_VerticalDoor works the
 * sector behind the line itself and can turn a moving door round. Two spawn functions set up timed
 * doors without a line. They share NewDoor, which ties a mover to the sector's ceilingdata, and
 * T_VerticalDoor then drives it by direction: 1 up, -1 down, 0 waiting at either end, 2 waiting
 * for a first opening. Finished doors clear ceilingdata so that the sector can take a new mover.
 */
#include "p_doors.h"

#include "d_deh.h"
#include "d_player.h"
#include "p_floor.h"
#include "p_lights.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "p_spec.h"
#include "p_tick.h"
#include "s_sound.h"
#include "sounds.h"
#include "vornstat.h"
#include "z_zone.h"

#include <cstring>

namespace
{
// Lets the sector act as the source of a sound. It is no real map object, so nothing beyond the
// soundorg fields may be read through it.
const mobj_t *Origin(sector_t *sec)
{
    return (const mobj_t *)&sec->soundorg;
}

// Overwrites ceilingdata without looking, so the caller decides beforehand whether the sector is
// free. The mover comes back zeroed and already in the thinker list; the caller must set type,
// direction, speed and heights before it first runs.
vldoor_t *NewDoor(sector_t *sec)
{
    vldoor_t *door = (vldoor_t *)Z_Malloc(sizeof *door, PU_LEVSPEC, nullptr);
    memset(door, 0, sizeof *door);
    P_AddThinker(&door->thinker);
    sec->ceilingdata = door;
    door->thinker.function = T_VerticalDoor;
    door->sector = sec;
    return door;
}

// Whether a door's line still drives the light of its tagged sectors: a
// manual door line (classic or generalized) with a tag.
bool DoorLightsFollow(const vldoor_t *door)
{
    // The timed doors have a null line, so that test has to come before the tag is read.
    if (compatibility || !door->line || !door->line->tag)
        return false;
    // Going through uint16_t keeps a number with its top bit set positive; as a negative value
    // turned unsigned it would become huge and pass the comparison below.
    unsigned special = (uint16_t)door->line->special;
    switch (special)
    {
    case 1: case 26: case 27: case 28: case 31: case 32: case 33: case 34: case 117: case 118:
        return true;
    default:
        // Both bits of the mask must be set, so the low three bits have to be 6 or 7. A value
        // ending in 5 leaves 4 after the mask and fails.
        return special > GenLockedBase && (special & 6) == 6;
    }
}

// The key test of the manual doors and locked switches: false (with the
// message and the grunt) when the player lacks the colour's card and skull.
bool HasKey(player_t *player, int card, int skull, const char *message)
{
    // Either form of the key will do. Failure has side effects, so callers test once and return at
    // once.
    if (player->cards[card] || player->cards[skull])
        return true;
    player->message = message;
    S_StartSound(player->mo, sfx_oof);
    return false;
}
} // namespace

// Advances one door by one tic. The cast holds because the thinker is the door's first member.
// Type decides what happens when a wait or a move ends: turn round, wait, or remove the mover.
void T_VerticalDoor(thinker_t *th)
{
    vldoor_t *door = (vldoor_t *)th;
    sector_t *sec = door->sector;
    result_e res;

    switch (door->direction)
    {
    case 0:
        // The count drops before it is tested, so a value of 1 expires on this very call. Whoever
        // enters a wait must set it to at least 1, as a start at 0 would go negative and miss the
        // test.
        if (!--door->topcountdown)
        {
            switch (door->type)
            {
            case blazeRaise:
            case genBlazeRaise:
                door->direction = -1;
                S_StartSound(Origin(sec), sfx_bdcls);
                break;
            case normal:
            case genRaise:
                door->direction = -1;
                S_StartSound(Origin(sec), sfx_dorcls);
                break;
            // These types wait at the bottom, so their countdown ends in opening; the raise types
            // above wait at the top and close.
            case close30ThenOpen:
            case genCdO:
                door->direction = 1;
                S_StartSound(Origin(sec), sfx_doropn);
                break;
            case genBlazeCdO:
                door->direction = 1;
                S_StartSound(Origin(sec), sfx_bdopn);
                break;
            default:
                break;
            }
        }
        break;

    case 2:
        if (!--door->topcountdown)
        {
            if (door->type == raiseIn5Mins)
            {
                door->direction = 1;
                // As a normal door it will now wait topwait tics at the top and then close, like a
                // door opened by hand.
                door->type = normal;
                S_StartSound(Origin(sec), sfx_doropn);
            }
        }
        break;

    case -1:
        // The floor height is read afresh on each call, so a closing door meets a floor that has
        // moved meanwhile.
        res = T_MovePlane(sec, door->speed, sec->floorheight, false, 1, door->direction);
        if (res == pastdest)
        {
            switch (door->type)
            {
            case blazeRaise:
            case blazeClose:
            case genBlazeRaise:
            case genBlazeClose:
                // The light check after this switch still reads door, so it depends on
                // P_RemoveThinker not releasing the memory straight away.
                sec->ceilingdata = nullptr;
                P_RemoveThinker(&door->thinker);
                // The closing sound was already played when the door started down; with
                // compatibility set it is heard again on landing.
                if (compatibility)
                    S_StartSound(Origin(sec), sfx_bdcls);
                break;
            case normal:
            case doorClose:
            case genRaise:
            case genClose:
                sec->ceilingdata = nullptr;
                P_RemoveThinker(&door->thinker);
                break;
            case close30ThenOpen:
                door->direction = 0;
                // 1050 tics, which is 30 seconds at 35 tics a second. EV_DoDoor gives this type
                // the ordinary VDOORWAIT in topwait, so that field can't be used here.
                door->topcountdown = 35 * 30;
                break;
            case genCdO:
            case genBlazeCdO:
                door->direction = 0;
                door->topcountdown = door->topwait;
                break;
            default:
                break;
            }
            if (DoorLightsFollow(door))
                EV_TurnTagLightsOff(door->line);
        }
        else if (res == crushed)
        {
            switch (door->type)
            {
            case genClose:
            case genBlazeClose:
            case blazeClose:
            case doorClose:
                break; // keeps pressing
            default:
                // The door heads for topheight, which is why types that start by closing need that
                // field set as well. Fast doors also get the ordinary opening sound here.
                door->direction = 1;
                S_StartSound(Origin(sec), sfx_doropn);
                break;
            }
        }
        break;

    case 1:
        res = T_MovePlane(sec, door->speed, door->topheight, false, 1, door->direction);
        if (res == pastdest)
        {
            switch (door->type)
            {
            case blazeRaise:
            case normal:
            case genRaise:
            case genBlazeRaise:
                // Raise doors stay attached to the sector while they wait, so a push during the
                // wait finds them in ceilingdata.
                door->direction = 0;
                door->topcountdown = door->topwait;
                break;
            case close30ThenOpen:
            case blazeOpen:
            case doorOpen:
            case genBlazeOpen:
            case genOpen:
            case genCdO:
            case genBlazeCdO:
                sec->ceilingdata = nullptr;
                P_RemoveThinker(&door->thinker);
                break;
            default:
                break;
            }
            if (DoorLightsFollow(door))
                EV_LightTurnOn(door->line, 0);
        }
        break;
    }
}

// Tests the key once, before any sector is touched, then hands over to EV_DoDoor. Things without a
// player get false whatever the special, and specials not listed here need no key.
bool EV_DoLockedDoor(line_t *line, vldoor_e type, mobj_t *thing)
{
    player_t *p = thing->player;
    if (!p)
        return false;

    switch (line->special)
    {
    case 99:
    case 133:
        if (!HasKey(p, it_bluecard, it_blueskull, s_PD_BLUEO))
            return false;
        break;
    case 134:
    case 135:
        if (!HasKey(p, it_redcard, it_redskull, s_PD_REDO))
            return false;
        break;
    case 136:
    case 137:
        if (!HasKey(p, it_yellowcard, it_yellowskull, s_PD_YELLOWO))
            return false;
        break;
    default:
        break;
    }
    return EV_DoDoor(line, type);
}

// Sectors whose ceiling already has a mover are passed over, so the result is true only if at
// least one new door was started.
bool EV_DoDoor(line_t *line, vldoor_e type)
{
    bool rtn = false;
    for (int secnum = -1; (secnum = P_FindSectorFromLineTag(line, secnum)) >= 0;)
    {
        sector_t *sec = &sectors[secnum];
        if (P_SectorActive(ceiling_special, sec))
            continue;

        rtn = true;
        vldoor_t *door = NewDoor(sec);
        door->type = type;
        // Defaults for the types below; the blaze cases raise the speed to four times VDOORSPEED.
        door->topwait = VDOORWAIT;
        door->speed = VDOORSPEED;
        door->line = line;

        switch (type)
        {
        case blazeClose:
            door->topheight = P_FindLowestCeilingSurrounding(sec) - 4 * FIXED_ONE;
            door->direction = -1;
            door->speed = VDOORSPEED * 4;
            S_StartSound(Origin(sec), sfx_bdcls);
            break;
        case doorClose:
            door->topheight = P_FindLowestCeilingSurrounding(sec) - 4 * FIXED_ONE;
            door->direction = -1;
            S_StartSound(Origin(sec), sfx_dorcls);
            break;
        case close30ThenOpen:
            // This door returns to the height it has now, not to one worked out from its
            // neighbours.
            door->topheight = sec->ceilingheight;
            door->direction = -1;
            S_StartSound(Origin(sec), sfx_dorcls);
            break;
        case blazeRaise:
        case blazeOpen:
            door->direction = 1;
            door->topheight = P_FindLowestCeilingSurrounding(sec) - 4 * FIXED_ONE;
            door->speed = VDOORSPEED * 4;
            // A door already at its open height stays quiet, yet the mover is still created, so a
            // blazeRaise goes on to its wait and then closes.
            if (door->topheight != sec->ceilingheight)
                S_StartSound(Origin(sec), sfx_bdopn);
            break;
        case normal:
        case doorOpen:
            door->direction = 1;
            // The open door stops 4 units short of the lowest neighbouring ceiling: with
            // neighbours at 128 and 144 it stops at 124.
            door->topheight = P_FindLowestCeilingSurrounding(sec) - 4 * FIXED_ONE;
            if (door->topheight != sec->ceilingheight)
                S_StartSound(Origin(sec), sfx_doropn);
            break;
        default:
            break;
        }
    }
    return rtn;
}

// Handles a thing using the door line directly, so it needs no tag. Returns true when a door was
// started or turned round, and false when the key, the line or another mover prevents it.
bool EV_VerticalDoor(line_t *line, mobj_t *thing)
{
    player_t *player = thing->player;

    switch (line->special)
    {
    case 26:
    case 32:
        // HasKey reads the player, so things without one must leave first; they get no message or
        // sound.
        if (!player)
            return false;
        if (!HasKey(player, it_bluecard, it_blueskull, s_PD_BLUEK))
            return false;
        break;
    case 27:
    case 34:
        if (!player)
            return false;
        if (!HasKey(player, it_yellowcard, it_yellowskull, s_PD_YELLOWK))
            return false;
        break;
    case 28:
    case 33:
        if (!player)
            return false;
        if (!HasKey(player, it_redcard, it_redskull, s_PD_REDK))
            return false;
        break;
    default:
        break;
    }

    // Must come before the sides lookup below, which would otherwise be indexed with -1. A player
    // hears a grunt and others fail silently.
    if (line->sidenum[1] == -1 || !line->backsector)
    {
        if (player)
            S_StartSound(player->mo, sfx_oof);
        return false;
    }

    sector_t *sec = sides[line->sidenum[1]].sector;

    if (sec->ceilingdata)
    {
        switch (line->special)
        {
        case 1: case 26: case 27: case 28: case 117:
        {
            // Another kind of mover owns the ceiling: leave it alone.
            thinker_t *owner = (thinker_t *)sec->ceilingdata;
            // The thinker function is what tells movers apart. A crusher parked by
            // EV_CeilingCrushStop has a null function, so it is refused here as well.
            if (owner->function != T_VerticalDoor)
                return false;
            vldoor_t *door = (vldoor_t *)owner;
            if (door->direction == -1)
                door->direction = 1; // closing: open again
            else
            {
                if (!thing->player)
                    return false; // monsters never close doors
                // Applies to a door that is waiting as well as one going up; the rest of its
                // countdown is dropped.
                door->direction = -1;
            }
            return true;
        }
        default:
            break;
        }
    }

    switch (line->special)
    {
    case 117:
    case 118:
        S_StartSound(Origin(sec), sfx_bdopn);
        break;
    default:
        S_StartSound(Origin(sec), sfx_doropn);
        break;
    }

    vldoor_t *door = NewDoor(sec);
    door->direction = 1;
    door->speed = VDOORSPEED;
    door->topwait = VDOORWAIT;
    door->line = line;

    switch (line->special)
    {
    case 1: case 26: case 27: case 28:
        door->type = normal;
        break;
    case 31: case 32: case 33: case 34:
        door->type = doorOpen;
        // The line is used up: a doorOpen never closes by itself, and with the special cleared
        // this line no longer counts as a door line.
        line->special = 0;
        break;
    case 117:
        door->type = blazeRaise;
        door->speed = VDOORSPEED * 4;
        break;
    case 118:
        door->type = blazeOpen;
        line->special = 0;
        door->speed = VDOORSPEED * 4;
        break;
    default:
        break;
    }

    // Taken from the neighbours as they stand at the push, for whichever type was chosen above.
    door->topheight = P_FindLowestCeilingSurrounding(sec) - 4 * FIXED_ONE;
    return true;
}

// Starts in the waiting state as if the door had just opened. When the count runs out, type normal
// sends it down, and it is removed once it reaches the floor.
void P_SpawnDoorCloseIn30(sector_t *sec)
{
    vldoor_t *door = NewDoor(sec);
    sec->special = 0;
    door->direction = 0;
    door->type = normal;
    door->speed = VDOORSPEED;
    // 30 seconds at 35 tics each make 1050 tics.
    door->topcountdown = 30 * 35;
    // Blocked while closing, it goes back up to where it started.
    door->topheight = sec->ceilingheight;
    door->topwait = VDOORWAIT;
    door->line = nullptr;
}

void P_SpawnDoorRaiseIn5Mins(sector_t *sec, int)
{
    vldoor_t *door = NewDoor(sec);
    sec->special = 0;
    // State 2 exists because a wait in state 0 would end in closing for a normal door, whereas
    // this one has to open first.
    door->direction = 2;
    door->type = raiseIn5Mins;
    door->speed = VDOORSPEED;
    // Fixed at spawn time, so neighbouring ceilings that move during the long wait do not change
    // how far it opens.
    door->topheight = P_FindLowestCeilingSurrounding(sec) - 4 * FIXED_ONE;
    door->topwait = VDOORWAIT;
    // 300 seconds at 35 tics each make 10500 tics.
    door->topcountdown = 5 * 60 * 35;
    door->line = nullptr;
}
