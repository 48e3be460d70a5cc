/*
 * Lets things work lines by hand and keeps wall switches looking right. P_InitSwitchList turns the
 * SWITCHES lump into a table of texture pairs, and P_UseSpecialLine decides whether a thing may
 * use a line and calls the matching EV_ action. P_ChangeSwitchTexture then swaps the wall texture
 * for its partner, and for a repeatable switch files a record in buttonlist through P_StartButton.
 * P_FinishButton restores the old texture from that record. The table has to be built first, since
 * with numswitches at zero no switch flips or clicks.
 */
#include "p_switch.h"

#include "d_player.h"
#include "g_game.h"
#include "i_system.h"
#include "m_bytes.h"
#include "p_ceilng.h"
#include "p_doors.h"
#include "p_floor.h"
#include "p_genlin.h"
#include "p_lights.h"
#include "p_mobj.h"
#include "p_plats.h"
#include "p_setup.h"
#include "p_spec.h"
#include "p_telept.h"
#include "r_data.h"
#include "s_sound.h"
#include "sounds.h"
#include "vornstat.h"
#include "w_wad.h"
#include "z_zone.h"

#include <cstring>
#include <string>

// Repeatable switches waiting to flip back. A record whose btimer is 0 is free.
button_t buttonlist[MAXBUTTONS];
// Texture numbers in pairs, entries 2n and 2n+1 being the two looks of one switch, with -1 after
// the last pair.
int *switchlist;
// Counts pairs, so the used part of switchlist is twice this long, plus the end mark.
int numswitches;
static int max_numswitches; // capacity of switchlist

// Forgets the list without freeing its block. Pointer and capacity must go together: a null
// pointer with capacity left over would make P_InitSwitchList skip the allocation and write
// through null.
void P_ResetSwitchList()
{
    switchlist = nullptr;
    numswitches = max_numswitches = 0;
}

// Filling starts at index 0, so a second call without a reset overwrites the earlier list in the
// block it already has.
void P_InitSwitchList()
{
    // The highest record number accepted. A record marked 2 is skipped when this is 1 and kept
    // when it is 2 or 3.
    int episode = 1;
    if (gamemode == registered || gamemode == retail)
        episode = 2;
    else if (gamemode == commercial)
        episode = 3;

    int lump = W_GetNumForName("SWITCHES");
    int length = W_LumpLength(lump);
    // Held PU_STATIC during parsing, because zone allocations made below could otherwise purge the
    // lump while it is being read.
    const byte *data = (const byte *)W_CacheLumpNum(lump, PU_STATIC);
    ByteReader in(data, (size_t)(length > 0 ? length : 0), "SWITCHES");

    int index = 0;
    // 20-byte records; a list that runs out before its end record ends there.
    while (in.has(20))
    {
        std::string name1 = in.name(9);
        std::string name2 = in.name(9);
        int ep = in.s16le();

        // Keeps room for this pair and the closing -1. With capacity 8 and index 6, 6 + 2 reaches
        // 8, so the list grows to 16 before entries 6 and 7 are written, leaving slot 8 for the
        // end mark.
        if (index + 2 >= max_numswitches)
        {
            max_numswitches = max_numswitches ? max_numswitches * 2 : 8;
            switchlist = (int *)Z_Realloc(switchlist, (size_t)max_numswitches * sizeof *switchlist, PU_STATIC,
                                          nullptr);
        }
        if (ep > episode)
            continue;
        // Number 0 marks the end of the list; the names in that record are not looked up.
        if (ep == 0)
            break;
        switchlist[index++] = R_TextureNumForName(name1.c_str());
        switchlist[index++] = R_TextureNumForName(name2.c_str());
    }
    // True only when no record was read and no list existed, since the loop grows the list before
    // it judges a record. The -1 below still needs a slot.
    if (index >= max_numswitches)
    {
        max_numswitches = max_numswitches ? max_numswitches * 2 : 8;
        switchlist = (int *)Z_Realloc(switchlist, (size_t)max_numswitches * sizeof *switchlist, PU_STATIC, nullptr);
    }
    numswitches = index / 2;
    switchlist[index] = -1;
    Z_ChangeTag((void *)data, PU_CACHE);
}

// Puts the saved texture back on the front side, clicks and frees the record. The sound is
// requested even when there is no line or front side to restore.
void P_FinishButton(button_t *b)
{
    line_t *line = b->line;
    if (line && line->sidenum[0] >= 0)
    {
        side_t *side = &sides[line->sidenum[0]];
        switch (b->where)
        {
        case top:
            side->toptexture = (int16_t)b->btexture;
            break;
        case middle:
            side->midtexture = (int16_t)b->btexture;
            break;
        case bottom:
            side->bottomtexture = (int16_t)b->btexture;
            break;
        }
    }
    S_StartSound(b->soundorg, sfx_swtchn);
    // Zeroing btimer is what frees the record, so soundorg has to be read before this.
    memset(b, 0, sizeof *b);
}

// Expects the wall to have flipped already: texture is the look from before the press, the one to
// return to.
void P_StartButton(line_t *line, bwhere_e w, int texture, int time)
{
    // One record per line. If A became B and the line is used again while the timer runs, the wall
    // goes back to A and the first record, holding A, stands. A second record would hold B and
    // later leave the switch looking pressed.
    for (const button_t &b : buttonlist)
        if (b.btimer && b.line == line)
            return;

    button_t *slot = nullptr;
    for (button_t &b : buttonlist)
        if (!b.btimer)
        {
            slot = &b;
            break;
        }
    if (!slot)
    {
        // Every record is busy: the button pressed first (least time left)
        // flips back at once and gives up its record.
        slot = &buttonlist[0];
        for (button_t &b : buttonlist)
            if (b.btimer < slot->btimer)
                slot = &b;
        // The old wall is restored before its record is overwritten; otherwise that switch would
        // keep its pressed look with no record left to flip it back.
        P_FinishButton(slot);
    }
    slot->line = line;
    slot->where = w;
    slot->btexture = texture;
    slot->btimer = time;
    slot->soundorg = line->frontsector ? (const mobj_t *)&line->frontsector->soundorg : nullptr;
}

// Flips one part of the front side and, when useAgain is 0, retires the line. The special is
// cleared even if the line has no front side or shows no switch texture, though then nothing flips
// or sounds.
void P_ChangeSwitchTexture(line_t *line, int useAgain)
{
    // Saved before the special may be zeroed, because the choice of sound below depends on it.
    int special = line->special;
    if (!useAgain)
        line->special = 0;
    if (line->sidenum[0] < 0)
        return;

    side_t *side = &sides[line->sidenum[0]];
    const int texTop = side->toptexture;
    const int texMid = side->midtexture;
    const int texBot = side->bottomtexture;
    const mobj_t *origin = line->frontsector ? (const mobj_t *)&line->frontsector->soundorg : nullptr;
    const int sound = special == 11 ? sfx_swtchx : sfx_swtchn;

    // List order decides before wall position: with the middle texture at entry 2 and the top one
    // at entry 5, the middle flips. Only when one entry matches several parts does top win over
    // middle, and middle over bottom.
    for (int i = 0; i < numswitches * 2; i++)
    {
        bwhere_e where;
        if (switchlist[i] == texTop)
            where = top;
        else if (switchlist[i] == texMid)
            where = middle;
        else if (switchlist[i] == texBot)
            where = bottom;
        else
            continue;

        S_StartSound(origin, sound);
        // Flipping the lowest bit finds the partner: entry 4 gives 5 and entry 5 gives 4, so
        // either look leads to the other.
        int16_t partner = (int16_t)switchlist[i ^ 1];
        switch (where)
        {
        case top:
            side->toptexture = partner;
            break;
        case middle:
            side->midtexture = partner;
            break;
        case bottom:
            side->bottomtexture = partner;
            break;
        }
        if (useAgain)
            P_StartButton(line, where, switchlist[i], BUTTONTIME);
        return;
    }
}

namespace
{
// The generalized part of the use dispatch. Returns true when the special
// lies in a generalized range; *result is then the dispatcher's answer.
bool UseGeneralized(mobj_t *thing, line_t *line, bool *result)
{
    // Read unsigned so that numbers from 0x8000 up land in the floor range instead of comparing as
    // negative.
    unsigned special = (uint16_t)line->special;
    bool (*linefunc)(line_t *) = nullptr;
    *result = false;

    // Ranges are tested from the highest base down, so each branch needs only its lower bound.
    // 0x3C05 fails the floor and ceiling tests and is taken as a door.
    if (special >= GenFloorBase)
    {
        // A non-player gets through only with FloorChange clear and FloorModel set. Returning true
        // with *result still false means recognised but refused, which keeps the caller from
        // trying the number as a classic one.
        if (!thing->player && ((special & FloorChange) || !(special & FloorModel)))
            return true;
        linefunc = EV_DoGenFloor;
    }
    else if (special >= GenCeilingBase)
    {
        if (!thing->player && ((special & CeilingChange) || !(special & CeilingModel)))
            return true;
        linefunc = EV_DoGenCeiling;
    }
    else if (special >= GenDoorBase)
    {
        // A non-player needs the DoorMonster bit, and an ML_SECRET line refuses it even then.
        if (!thing->player && (!(special & DoorMonster) || (line->flags & ML_SECRET)))
            return true;
        linefunc = EV_DoGenDoor;
    }
    else if (special >= GenLockedBase)
    {
        // Must precede the key check, which is handed thing->player.
        if (!thing->player)
            return true;
        if (!P_CanUnlockGenDoor(line, thing->player))
            return true;
        linefunc = EV_DoGenLockedDoor;
    }
    else if (special >= GenLiftBase)
    {
        // Lifts, stairs and crushers each have a single bit that admits non-players.
        if (!thing->player && !(special & LiftMonster))
            return true;
        linefunc = EV_DoGenLift;
    }
    else if (special >= GenStairsBase)
    {
        if (!thing->player && !(special & StairMonster))
            return true;
        linefunc = EV_DoGenStairs;
    }
    else if (special >= GenCrusherBase)
    {
        if (!thing->player && !(special & CrusherMonster))
            return true;
        linefunc = EV_DoGenCrusher;
    }
    else
        return false;

    unsigned kind = (special & TriggerType) >> TriggerTypeShift;
    // Only the push kinds may go on with a tag of 0.
    if (!line->tag && kind != PushOnce && kind != PushMany)
        return true;

    switch (kind)
    {
    // The texture and special change only if linefunc reports success, so a press that started
    // nothing leaves the switch usable. The answer is true either way.
    case SwitchOnce:
        if (linefunc(line))
            P_ChangeSwitchTexture(line, 0);
        *result = true;
        break;
    case SwitchMany:
        if (linefunc(line))
            P_ChangeSwitchTexture(line, 1);
        *result = true;
        break;
    case PushOnce:
        // Push lines flip no texture, so the special is cleared directly, and only after linefunc
        // has seen the line with its number intact.
        if (linefunc(line))
            line->special = 0;
        *result = true;
        break;
    case PushMany:
        linefunc(line);
        *result = true;
        break;
    // Walk and gun kinds do not respond to use. 0x3C05 has kind 5, GunMany, so it ends here with
    // *result false.
    default:
        break;
    }
    return true;
}
} // namespace

// False means the use was refused. True means the line was accepted, even if its action started
// nothing or its number is unknown, so callers cannot take it as a sign that something moved.
bool P_UseSpecialLine(mobj_t *thing, line_t *line, int side)
{
    if (side)
        return false;

    const bool extended = demo_version >= 200;

    // Has to come before the non-player filter below, which would refuse every generalized number;
    // those carry their own permission bits.
    if (extended)
    {
        bool result;
        if (UseGeneralized(thing, line, &result))
            return result;
    }

    if (!thing->player)
    {
        if (line->flags & ML_SECRET)
            return false;
        switch (line->special)
        {
        // The only classic and extended numbers open to non-players. The last four have an action
        // only when extended is true.
        case 1: case 32: case 33: case 34: case 174: case 195: case 209: case 210:
            break;
        default:
            return false;
        }
    }

    if (!P_CheckTag(line))
        return false;

    // Switch once / repeatable: flip the texture when the action started
    // something (or always).
    auto s1 = [line](bool done) {
        // The EV_ call is the argument, so it has finished with the special still in place before
        // P_ChangeSwitchTexture zeroes it.
        if (done)
            P_ChangeSwitchTexture(line, 0);
    };
    auto sr = [line](bool done) {
        if (done)
            P_ChangeSwitchTexture(line, 1);
    };

    switch (line->special)
    {
    // Manual doors.
    case 1: case 26: case 27: case 28: case 31: case 32: case 33: case 34: case 117: case 118:
        // Manual doors flip no switch texture, and the special is not cleared here.
        EV_VerticalDoor(line, thing);
        break;

    // Switch once.
    case 7: s1(EV_BuildStairs(line, build8)); break;
    case 9: s1(EV_DoDonut(line)); break;
    case 11:
        // A dead player is turned away before the switch flips, so the line keeps its special and
        // the exit stays usable.
        if (thing->player && thing->player->health <= 0)
        {
            S_StartSound(thing, sfx_noway);
            return false;
        }
        P_ChangeSwitchTexture(line, 0);
        G_ExitLevel();
        break;
    case 14: s1(EV_DoPlat(line, raiseAndChange, 32)); break;
    case 15: s1(EV_DoPlat(line, raiseAndChange, 24)); break;
    case 18: s1(EV_DoFloor(line, raiseFloorToNearest)); break;
    case 20: s1(EV_DoPlat(line, raiseToNearestAndChange, 0)); break;
    case 21: s1(EV_DoPlat(line, downWaitUpStay, 0)); break;
    case 23: s1(EV_DoFloor(line, lowerFloorToLowest)); break;
    case 29: s1(EV_DoDoor(line, normal)); break;
    case 41: s1(EV_DoCeiling(line, lowerToFloor)); break;
    case 49: s1(EV_DoCeiling(line, crushAndRaise)); break;
    case 50: s1(EV_DoDoor(line, doorClose)); break;
    case 51:
        if (thing->player && thing->player->health <= 0)
        {
            S_StartSound(thing, sfx_noway);
            return false;
        }
        // This exit clicks with the ordinary switch sound, as only number 11 selects the other
        // one.
        P_ChangeSwitchTexture(line, 0);
        G_SecretExitLevel();
        break;
    case 55: s1(EV_DoFloor(line, raiseFloorCrush)); break;
    case 71: s1(EV_DoFloor(line, turboLower)); break;
    case 101: s1(EV_DoFloor(line, raiseFloor)); break;
    case 102: s1(EV_DoFloor(line, lowerFloor)); break;
    case 103: s1(EV_DoDoor(line, doorOpen)); break;
    case 111: s1(EV_DoDoor(line, blazeRaise)); break;
    case 112: s1(EV_DoDoor(line, blazeOpen)); break;
    case 113: s1(EV_DoDoor(line, blazeClose)); break;
    case 122: s1(EV_DoPlat(line, blazeDWUS, 0)); break;
    case 127: s1(EV_BuildStairs(line, turbo16)); break;
    case 131: s1(EV_DoFloor(line, raiseFloorTurbo)); break;
    case 133: case 135: case 137: s1(EV_DoLockedDoor(line, blazeOpen, thing)); break;
    case 140: s1(EV_DoFloor(line, raiseFloor512)); break;

    // Switch repeatable.
    case 42: sr(EV_DoDoor(line, doorClose)); break;
    case 43: sr(EV_DoCeiling(line, lowerToFloor)); break;
    case 45: sr(EV_DoFloor(line, lowerFloor)); break;
    case 60: sr(EV_DoFloor(line, lowerFloorToLowest)); break;
    case 61: sr(EV_DoDoor(line, doorOpen)); break;
    case 62: sr(EV_DoPlat(line, downWaitUpStay, 1)); break;
    case 63: sr(EV_DoDoor(line, normal)); break;
    case 64: sr(EV_DoFloor(line, raiseFloor)); break;
    case 65: sr(EV_DoFloor(line, raiseFloorCrush)); break;
    case 66: sr(EV_DoPlat(line, raiseAndChange, 24)); break;
    case 67: sr(EV_DoPlat(line, raiseAndChange, 32)); break;
    case 68: sr(EV_DoPlat(line, raiseToNearestAndChange, 0)); break;
    case 69: sr(EV_DoFloor(line, raiseFloorToNearest)); break;
    case 70: sr(EV_DoFloor(line, turboLower)); break;
    case 99: case 134: case 136: sr(EV_DoLockedDoor(line, blazeOpen, thing)); break;
    case 114: sr(EV_DoDoor(line, blazeRaise)); break;
    case 115: sr(EV_DoDoor(line, blazeOpen)); break;
    case 116: sr(EV_DoDoor(line, blazeClose)); break;
    case 123: sr(EV_DoPlat(line, blazeDWUS, 0)); break;
    case 132: sr(EV_DoFloor(line, raiseFloorTurbo)); break;
    case 138:
        // The switch flips whether or not a light changed.
        EV_LightTurnOn(line, 255);
        P_ChangeSwitchTexture(line, 1);
        break;
    case 139:
        EV_LightTurnOn(line, 35);
        P_ChangeSwitchTexture(line, 1);
        break;

    default:
        // Without the extended set these numbers do nothing, yet the use still counts as accepted.
        if (!extended)
            break;
        switch (line->special)
        {
        // Extended switch once.
        case 158: s1(EV_DoFloor(line, raiseToTexture)); break;
        case 159: s1(EV_DoFloor(line, lowerAndChange)); break;
        case 160: s1(EV_DoFloor(line, raiseFloor24AndChange)); break;
        case 161: s1(EV_DoFloor(line, raiseFloor24)); break;
        case 162: s1(EV_DoPlat(line, perpetualRaise, 0)); break;
        case 163:
            EV_StopPlat(line);
            P_ChangeSwitchTexture(line, 0);
            break;
        case 164: s1(EV_DoCeiling(line, fastCrushAndRaise)); break;
        case 165: s1(EV_DoCeiling(line, silentCrushAndRaise)); break;
        case 166:
            // The floor is tried only when the ceiling call returns false, so one press does not
            // start both. Either success flips the switch.
            s1(EV_DoCeiling(line, raiseToHighest) || EV_DoFloor(line, lowerFloorToLowest));
            break;
        case 167: s1(EV_DoCeiling(line, lowerAndCrush)); break;
        case 168: s1(EV_CeilingCrushStop(line)); break;
        case 169:
            EV_LightTurnOn(line, 0);
            P_ChangeSwitchTexture(line, 0);
            break;
        case 170:
            EV_LightTurnOn(line, 35);
            P_ChangeSwitchTexture(line, 0);
            break;
        case 171:
            EV_LightTurnOn(line, 255);
            P_ChangeSwitchTexture(line, 0);
            break;
        case 172:
            EV_StartLightStrobing(line);
            P_ChangeSwitchTexture(line, 0);
            break;
        case 173:
            EV_TurnTagLightsOff(line);
            P_ChangeSwitchTexture(line, 0);
            break;
        // side is 0 here, because a use from the back was refused at the top.
        case 174: s1(EV_Teleport(line, side, thing)); break;
        case 175: s1(EV_DoDoor(line, close30ThenOpen)); break;
        case 189: s1(EV_DoChange(line, trigChangeOnly)); break;
        case 203: s1(EV_DoCeiling(line, lowerToLowest)); break;
        case 204: s1(EV_DoCeiling(line, lowerToMaxFloor)); break;
        case 209: s1(EV_SilentTeleport(line, side, thing)); break;
        case 221: s1(EV_DoFloor(line, lowerFloorToNearest)); break;
        case 229: s1(EV_DoElevator(line, elevateUp)); break;
        case 233: s1(EV_DoElevator(line, elevateDown)); break;
        case 237: s1(EV_DoElevator(line, elevateCurrent)); break;
        case 241: s1(EV_DoChange(line, numChangeOnly)); break;

        // Extended switch repeatable.
        case 78: sr(EV_DoChange(line, numChangeOnly)); break;
        case 176: sr(EV_DoFloor(line, raiseToTexture)); break;
        case 177: sr(EV_DoFloor(line, lowerAndChange)); break;
        case 178: sr(EV_DoFloor(line, raiseFloor512)); break;
        case 179: sr(EV_DoFloor(line, raiseFloor24AndChange)); break;
        case 180: sr(EV_DoFloor(line, raiseFloor24)); break;
        case 181:
            // Unlike number 162, the result is ignored, so the switch flips even when no platform
            // started.
            EV_DoPlat(line, perpetualRaise, 0);
            P_ChangeSwitchTexture(line, 1);
            break;
        case 182:
            EV_StopPlat(line);
            P_ChangeSwitchTexture(line, 1);
            break;
        case 183: sr(EV_DoCeiling(line, fastCrushAndRaise)); break;
        case 184: sr(EV_DoCeiling(line, crushAndRaise)); break;
        case 185: sr(EV_DoCeiling(line, silentCrushAndRaise)); break;
        case 186:
            sr(EV_DoCeiling(line, raiseToHighest) || EV_DoFloor(line, lowerFloorToLowest));
            break;
        case 187: sr(EV_DoCeiling(line, lowerAndCrush)); break;
        case 188: sr(EV_CeilingCrushStop(line)); break;
        case 190: sr(EV_DoChange(line, trigChangeOnly)); break;
        case 191: sr(EV_DoDonut(line)); break;
        case 192:
            EV_LightTurnOn(line, 0);
            P_ChangeSwitchTexture(line, 1);
            break;
        case 193:
            EV_StartLightStrobing(line);
            P_ChangeSwitchTexture(line, 1);
            break;
        case 194:
            EV_TurnTagLightsOff(line);
            P_ChangeSwitchTexture(line, 1);
            break;
        case 195: sr(EV_Teleport(line, side, thing)); break;
        case 196: sr(EV_DoDoor(line, close30ThenOpen)); break;
        case 205: sr(EV_DoCeiling(line, lowerToLowest)); break;
        case 206: sr(EV_DoCeiling(line, lowerToMaxFloor)); break;
        case 210: sr(EV_SilentTeleport(line, side, thing)); break;
        case 211: sr(EV_DoPlat(line, toggleUpDn, 0)); break;
        case 222: sr(EV_DoFloor(line, lowerFloorToNearest)); break;
        case 230: sr(EV_DoElevator(line, elevateUp)); break;
        case 234: sr(EV_DoElevator(line, elevateDown)); break;
        case 238: sr(EV_DoElevator(line, elevateCurrent)); break;
        case 258: sr(EV_BuildStairs(line, build8)); break;
        case 259: sr(EV_BuildStairs(line, turbo16)); break;
        default:
            break;
        }
        break;
    }
    return true;
}
