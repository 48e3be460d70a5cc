/*
 * Turns the special numbers on map lines and sectors into moving floors, doors, lights, teleports,
 * damage, scrolling and pushing. P_SpawnSpecials prepares a level: it starts the sector thinkers,
 * builds the tag chains, and then spawns scrollers, friction and pushers, which find their sectors
 * through those chains. During play, P_CrossSpecialLine and P_ShootSpecialLine translate a line's
 * special into an EV_ call, and P_UpdateSpecials advances level limits, picture cycles and buttons
 * once per tic. The globals demo_version and compatibility select between older and newer rules,
 * so changing a test or its order can break recorded demos.
 */
#include "p_spec.h"

#include "d_player.h"
#include "g_game.h"
#include "i_system.h"
#include "info.h"
#include "m_argv.h"
#include "m_bytes.h"
#include "m_fixed.h"
#include "m_random.h"
#include "p_ceilng.h"
#include "p_doors.h"
#include "p_floor.h"
#include "p_genlin.h"
#include "p_inter.h"
#include "p_lights.h"
#include "p_map.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_plats.h"
#include "p_setup.h"
#include "p_sight.h"
#include "p_switch.h"
#include "p_telept.h"
#include "p_tick.h"
#include "r_data.h"
#include "r_defs.h"
#include "r_main.h"
#include "tables.h"
#include "vornstat.h"
#include "w_wad.h"
#include "z_zone.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

// The records from anims up to lastanim are in use, and maxanims is the capacity in records. The
// three have to change together, as the growth step in P_InitPicAnims and the reset in
// P_ResetSpecials do.
anim_t *anims;
anim_t *lastanim;
int maxanims;

// Each count has a meaning only while the flag before it is set. levelTimeCount is in tics, 35 to
// the second.
bool levelTimer;
int levelTimeCount;
bool levelFragLimit;
int levelFragLimitCount;

// ---------------------------------------------------------------------------
// Animated flats and textures.

void P_InitPicAnims()
{
    int lump = W_GetNumForName("ANIMATED");
    int length = W_LumpLength(lump);
    // PU_STATIC pins the lump while it is read through a raw pointer, because growing anims
    // allocates zone memory and could purge a cached block. The tag goes back to PU_CACHE once the
    // records are read.
    const byte *data = (const byte *)W_CacheLumpNum(lump, PU_STATIC);
    ByteReader in(data, (size_t)(length > 0 ? length : 0), "ANIMATED");

    // Refills from the start of the array, so a second call reuses the allocation and replaces the
    // old records.
    lastanim = anims;
    // Records are 23 bytes; a list that runs out before its end byte ends there.
    while (in.has(1))
    {
        int type = in.u8();
        if (type == 0xFF)
            break;
        // The type byte is already consumed, which leaves 9 + 9 + 4 = 22 bytes for two names and
        // the speed. A record cut short is dropped.
        if (!in.has(22))
            break;
        // The record stores the last picture's name before the first one's.
        std::string endname = in.name(9);
        std::string startname = in.name(9);
        int speed = in.s32le();

        // Also true on the first record, when both pointers are null and the capacity is 0.
        // Capacity then runs 32, 64, 128 and so on.
        if (lastanim >= anims + maxanims)
        {
            int newmax = maxanims ? maxanims * 2 : 32;
            // Z_Realloc may move the block, so the position is kept as a count and lastanim is
            // rebuilt from the new base.
            ptrdiff_t used = lastanim - anims;
            anims = (anim_t *)Z_Realloc(anims, (size_t)newmax * sizeof *anims, PU_STATIC, nullptr);
            maxanims = newmax;
            lastanim = anims + used;
        }

        if (type & 1)
        {
            // Skips a cycle whose first picture is not loaded. lastanim has not advanced yet, so
            // the next record reuses this slot.
            if (R_CheckTextureNumForName(startname.c_str()) == -1)
                continue;
            lastanim->picnum = R_TextureNumForName(endname.c_str());
            lastanim->basepic = R_TextureNumForName(startname.c_str());
        }
        else
        {
            if (W_CheckNumForName(startname.c_str(), ns_flats) == -1)
                continue;
            lastanim->picnum = R_FlatNumForName(endname.c_str());
            lastanim->basepic = R_FlatNumForName(startname.c_str());
        }
        lastanim->istexture = (type & 1) != 0;
        // Both ends count: pictures 10 to 12 make 3. The cycle takes in whatever pictures are
        // numbered between the two, so their order in the data matters.
        lastanim->numpics = lastanim->picnum - lastanim->basepic + 1;
        if (lastanim->numpics < 2)
            I_Error("P_InitPicAnims: bad cycle from %s to %s", startname.c_str(), endname.c_str());
        // The per-tic update divides the level time by the speed.
        if (speed <= 0)
            I_Error("P_InitPicAnims: bad speed %d for the cycle from %s to %s", speed, startname.c_str(),
                    endname.c_str());
        lastanim->speed = speed;
        lastanim++;
    }
    Z_ChangeTag((void *)data, PU_CACHE);
}

// ---------------------------------------------------------------------------
// Tag chains.

namespace
{
// Maps a tag to a chain head. Going through uint32_t keeps the result in 0 to count - 1 for
// negative tags too: tag -1 with count 10 gives 4294967295 % 10 = 5. The count must not be zero.
int TagBucket(int16_t tag, int count)
{
    return (int)((uint32_t)(int32_t)tag % (uint32_t)count);
}
} // namespace

// Builds hash chains inside the sector and line arrays. The firsttag of element j heads the chain
// for bucket j and has nothing to do with j's own tag; nexttag links the members. Elements are
// pushed on the front from the highest index down, so chains run in ascending index order: sectors
// 2 and 5 with one tag are found as 2, then 5. That order decides which sector an action reaches
// first. A tag changed later would leave its element in the wrong chain.
void P_InitTagLists()
{
    // All heads have to be cleared before linking starts, since an element may land in the bucket
    // of any other.
    for (int i = 0; i < numsectors; i++)
        sectors[i].firsttag = -1;
    for (int i = numsectors - 1; i >= 0; i--)
    {
        int j = TagBucket(sectors[i].tag, numsectors);
        sectors[i].nexttag = sectors[j].firsttag;
        sectors[j].firsttag = i;
    }

    for (int i = 0; i < numlines; i++)
        lines[i].firsttag = -1;
    for (int i = numlines - 1; i >= 0; i--)
    {
        int j = TagBucket(lines[i].tag, numlines);
        lines[i].nexttag = lines[j].firsttag;
        lines[j].firsttag = i;
    }
}

// Iterates over the sectors with the line's tag. Pass -1 to begin and the previous result to go
// on; -1 comes back at the end. Different tags can share a chain, for example 3 and 13 with 10
// sectors, so the tag is compared at each step.
int P_FindSectorFromLineTag(const line_t *line, int start)
{
    if (numsectors <= 0)
        return -1;
    start = start >= 0 ? sectors[start].nexttag : sectors[TagBucket(line->tag, numsectors)].firsttag;
    while (start >= 0 && sectors[start].tag != line->tag)
        start = sectors[start].nexttag;
    return start;
}

// Works like P_FindSectorFromLineTag, but over lines. The given line carries its own tag and
// therefore turns up among the results.
int P_FindLineFromLineTag(const line_t *line, int start)
{
    if (numlines <= 0)
        return -1;
    start = start >= 0 ? lines[start].nexttag : lines[TagBucket(line->tag, numlines)].firsttag;
    while (start >= 0 && lines[start].tag != line->tag)
        start = lines[start].nexttag;
    return start;
}

// ---------------------------------------------------------------------------
// Neighbours.

side_t *getSide(int currentSector, int line, int side)
{
    // The line argument indexes the sector's own line list, not the global array. An absent or
    // out-of-range side gives null, which callers have to test for.
    int s = sectors[currentSector].lines[line]->sidenum[side];
    return s >= 0 && s < numsides ? &sides[s] : nullptr;
}

sector_t *getSector(int currentSector, int line, int side)
{
    side_t *s = getSide(currentSector, line, side);
    return s ? s->sector : nullptr;
}

// Under compatibility the flag decides, otherwise the presence of a second side. A flagged line
// without a second side thus counts as two-sided under compatibility, so callers still check the
// side they fetch.
bool twoSided(int sector, int line)
{
    const line_t *l = sectors[sector].lines[line];
    return compatibility ? (l->flags & ML_TWOSIDED) != 0 : l->sidenum[1] != -1;
}

// Gives the sector across the line from sec, or null when there is none. The neighbour searches
// below all go through here and skip null.
sector_t *getNextSector(line_t *line, sector_t *sec)
{
    if (compatibility && !(line->flags & ML_TWOSIDED))
        return nullptr;
    if (line->frontsector == sec)
    {
        // A line with sec on both sides has no neighbour, except under compatibility, where sec is
        // returned as its own. That can change results: P_FindHighestFloorSurrounding would then
        // take in the sector's own floor.
        if (compatibility || line->backsector != sec)
            return line->backsector;
        return nullptr;
    }
    return line->frontsector;
}

// Starts from the sector's own floor, so the result is never above it, and a sector without
// neighbours gets its own height back.
fixed_t P_FindLowestFloorSurrounding(sector_t *sec)
{
    fixed_t floor = sec->floorheight;
    for (int i = 0; i < sec->linecount; i++)
    {
        const sector_t *other = getNextSector(sec->lines[i], sec);
        if (other && other->floorheight < floor)
            floor = other->floorheight;
    }
    return floor;
}

// The sector's own floor is not the starting value. Without a higher neighbour the result is the
// bound itself, -500 units under compatibility and -32000 otherwise, and a mover would take that
// as its destination.
fixed_t P_FindHighestFloorSurrounding(sector_t *sec)
{
    fixed_t floor = compatibility ? -500 * FIXED_ONE : -32000 * FIXED_ONE;
    for (int i = 0; i < sec->linecount; i++)
    {
        const sector_t *other = getNextSector(sec->lines[i], sec);
        if (other && other->floorheight > floor)
            floor = other->floorheight;
    }
    return floor;
}

// Finds the lowest neighbouring floor strictly above currentheight. With currentheight 0 and
// neighbours at 64, 24 and 0, height goes to 64, then 24. When nothing is higher, currentheight
// comes back, so a caller sees no distance to move.
fixed_t P_FindNextHighestFloor(sector_t *sec, fixed_t currentheight)
{
    fixed_t height = currentheight;
    // Needed because height starts at currentheight: the first candidate is above it and would
    // fail the comparison for a smaller value.
    bool found = false;
    for (int i = 0; i < sec->linecount; i++)
    {
        const sector_t *other = getNextSector(sec->lines[i], sec);
        if (other && other->floorheight > currentheight && (!found || other->floorheight < height))
        {
            height = other->floorheight;
            found = true;
        }
    }
    return height;
}

// The mirror image: from 64 with neighbours at 0, 32 and 96 the result is 32, and 64 when no floor
// is lower.
fixed_t P_FindNextLowestFloor(sector_t *sec, fixed_t currentheight)
{
    fixed_t height = currentheight;
    bool found = false;
    for (int i = 0; i < sec->linecount; i++)
    {
        const sector_t *other = getNextSector(sec->lines[i], sec);
        if (other && other->floorheight < currentheight && (!found || other->floorheight > height))
        {
            height = other->floorheight;
            found = true;
        }
    }
    return height;
}

// Same search on ceilings. The reference is currentheight, which need not be the sector's present
// ceiling.
fixed_t P_FindNextLowestCeiling(sector_t *sec, fixed_t currentheight)
{
    fixed_t height = currentheight;
    bool found = false;
    for (int i = 0; i < sec->linecount; i++)
    {
        const sector_t *other = getNextSector(sec->lines[i], sec);
        if (other && other->ceilingheight < currentheight && (!found || other->ceilingheight > height))
        {
            height = other->ceilingheight;
            found = true;
        }
    }
    return height;
}

fixed_t P_FindNextHighestCeiling(sector_t *sec, fixed_t currentheight)
{
    fixed_t height = currentheight;
    bool found = false;
    for (int i = 0; i < sec->linecount; i++)
    {
        const sector_t *other = getNextSector(sec->lines[i], sec);
        if (other && other->ceilingheight > currentheight && (!found || other->ceilingheight < height))
        {
            height = other->ceilingheight;
            found = true;
        }
    }
    return height;
}

// Without a neighbour below the bound the bound itself is returned, not the sector's own ceiling.
// Under compatibility that is MAXINT, so adding to the result can overflow.
fixed_t P_FindLowestCeilingSurrounding(sector_t *sec)
{
    fixed_t height = compatibility ? MAXINT : 32000 * FIXED_ONE;
    for (int i = 0; i < sec->linecount; i++)
    {
        const sector_t *other = getNextSector(sec->lines[i], sec);
        if (other && other->ceilingheight < height)
            height = other->ceilingheight;
    }
    return height;
}

// Under compatibility the search starts at 0, so neighbours at -64 and -128 give 0; otherwise they
// give -64.
fixed_t P_FindHighestCeilingSurrounding(sector_t *sec)
{
    fixed_t height = compatibility ? 0 : -32000 * FIXED_ONE;
    for (int i = 0; i < sec->linecount; i++)
    {
        const sector_t *other = getNextSector(sec->lines[i], sec);
        if (other && other->ceilingheight > height)
            height = other->ceilingheight;
    }
    return height;
}

namespace
{
// The smallest height of the lower (or upper) textures on both sides of the
// sector's two-sided lines.
fixed_t ShortestAround(int secnum, bool upper)
{
    // Returned unchanged when no texture qualifies, so a caller can receive this very large
    // height.
    fixed_t minsize = compatibility ? MAXINT : 32000 * FIXED_ONE;
    const sector_t *sec = &sectors[secnum];
    for (int i = 0; i < sec->linecount; i++)
    {
        if (!twoSided(secnum, i))
            continue;
        for (int s = 0; s < 2; s++)
        {
            const side_t *side = getSide(secnum, i, s);
            if (!side)
                continue;
            int tex = upper ? side->toptexture : side->bottomtexture;
            // The bounds test protects the textureheight lookup. Index 0 passes it and takes part
            // with its own height.
            if (tex >= 0 && tex < numtextures && textureheight[tex] < minsize)
                minsize = textureheight[tex];
        }
    }
    return minsize;
}

// Returns the first neighbour, in line order, whose floor or ceiling is exactly at the given
// height, or null. The line order matters when several match, since callers take the returned
// sector as their model.
sector_t *FindModelSector(fixed_t height, int secnum, bool ceiling)
{
    sector_t *sec = &sectors[secnum];
    // Saved now because sec is reassigned inside the loop, while i keeps indexing the lines of the
    // starting sector. For old demos the bound is the smaller of both counts: with 8 own lines,
    // reaching a neighbour with 4 lines at i = 2 ends the search after i = 3 unless sec changes
    // again. The smaller value also keeps i inside the starting sector's list.
    int linecount = sec->linecount;
    // Old demos re-evaluate the bound against the sector looked at last.
    for (int i = 0; i < (demo_version < 200 && sec->linecount < linecount ? sec->linecount : linecount); i++)
    {
        if (!twoSided(secnum, i))
            continue;
        const side_t *front = getSide(secnum, i, 0);
        // Picks the side facing away from the starting sector, whichever way the line runs.
        sector_t *other = front && front->sector == &sectors[secnum] ? getSector(secnum, i, 1)
                                                                       : getSector(secnum, i, 0);
        if (!other)
            continue;
        sec = other;
        if ((ceiling ? sec->ceilingheight : sec->floorheight) == height)
            return sec;
    }
    return nullptr;
}
} // namespace

fixed_t P_FindShortestTextureAround(int secnum)
{
    return ShortestAround(secnum, false);
}

fixed_t P_FindShortestUpperAround(int secnum)
{
    return ShortestAround(secnum, true);
}

sector_t *P_FindModelFloorSector(fixed_t floordestheight, int secnum)
{
    return FindModelSector(floordestheight, secnum, false);
}

sector_t *P_FindModelCeilingSector(fixed_t ceildestheight, int secnum)
{
    return FindModelSector(ceildestheight, secnum, true);
}

// The result never exceeds max, which also comes back when there is no darker neighbour.
int P_FindMinSurroundingLight(sector_t *sector, int max)
{
    int min = max;
    for (int i = 0; i < sector->linecount; i++)
    {
        const sector_t *check = getNextSector(sector->lines[i], sector);
        if (check && check->lightlevel < min)
            min = check->lightlevel;
    }
    return min;
}

// Tells whether a new action of kind t has to stay off the sector. In old demos any running action
// blocks all kinds; later each kind has its own pointer, so a floor and a ceiling can move at
// once.
bool P_SectorActive(special_e t, const sector_t *sec)
{
    if (demo_version < 200)
        return sec->ceilingdata || sec->floordata || sec->lightingdata;
    switch (t)
    {
    case floor_special:
        return sec->floordata != nullptr;
    case ceiling_special:
        return sec->ceilingdata != nullptr;
    case lighting_special:
        return sec->lightingdata != nullptr;
    }
    // An unknown kind counts as busy, so nothing gets started for it.
    return true;
}

// Tag 0 matches every untagged sector, so an untagged line could set large parts of a map moving.
// Outside compatibility such a line is refused unless its special is listed as usable without a
// tag, such as the exits 52 and 124 or the wall scroller 48.
bool P_CheckTag(line_t *line)
{
    if (compatibility || line->tag)
        return true;
    switch (line->special)
    {
    case 1: case 11: case 12: case 13: case 17: case 26: case 27: case 28:
    case 31: case 32: case 33: case 34: case 35: case 39: case 48: case 51: case 52:
    case 79: case 80: case 81: case 85: case 97: case 104: case 117: case 118:
    case 124: case 125: case 126: case 138: case 139: case 156: case 157:
    case 169: case 170: case 171: case 172: case 173: case 174:
    case 192: case 193: case 194: case 195: case 197: case 198:
    case 207: case 208: case 209: case 210:
        return true;
    default:
        return false;
    }
}

// Special 9 counts only as the whole value, while the mask catches the secret bit of extended
// specials in any combination.
bool P_IsSecret(const sector_t *sec)
{
    return sec->special == 9 || (sec->special & SECRET_MASK);
}

// Reads oldspecial because P_PlayerInSpecialSector removes the secret from special once it has
// been found.
bool P_WasSecret(const sector_t *sec)
{
    return sec->oldspecial == 9 || (sec->oldspecial & SECRET_MASK);
}

// ---------------------------------------------------------------------------
// Walk dispatch.

void P_CrossSpecialLine(line_t *line, int side, mobj_t *thing)
{
    if (!thing->player)
    {
        // These projectiles never trigger a walk line, whatever its special.
        switch (thing->type)
        {
        case MT_ROCKET: case MT_PLASMA: case MT_BFG:
        case MT_TROOPSHOT: case MT_HEADSHOT: case MT_BRUISERSHOT:
            return;
        default:
            break;
        }
    }

    const bool extended = demo_version >= 200;

    if (extended)
    {
        // The cast keeps a special with its top bit set positive, so it still compares above the
        // bases below.
        unsigned special = (uint16_t)line->special;
        bool (*linefunc)(line_t *) = nullptr;

        // The ranges are tested from the highest base down, so each test needs only a lower bound.
        // Moving a branch would send specials to the wrong handler.
        if (special >= GenFloorBase)
        {
            // Without a player the line works only if no FloorChange bit is set and FloorModel is.
            // With no change selected, FloorModel acts as the permission for monsters.
            if (!thing->player && ((special & FloorChange) || !(special & FloorModel)))
                return;
            if (!line->tag)
                return;
            linefunc = EV_DoGenFloor;
        }
        else if (special >= GenCeilingBase)
        {
            // The same double use of a bit as for floors, here with CeilingModel.
            if (!thing->player && ((special & CeilingChange) || !(special & CeilingModel)))
                return;
            if (!line->tag)
                return;
            linefunc = EV_DoGenCeiling;
        }
        else if (special >= GenDoorBase)
        {
            // Monsters need the DoorMonster bit, and a line marked secret keeps them out even
            // then.
            if (!thing->player && (!(special & DoorMonster) || (line->flags & ML_SECRET)))
                return;
            if (!line->tag)
                return;
            linefunc = EV_DoGenDoor;
        }
        else if (special >= GenLockedBase)
        {
            if (!thing->player)
                return;
            // The trigger kind is checked before the key, so walking over a locked door's switch
            // or gun line does not run the key check.
            unsigned kind = (special & TriggerType) >> TriggerTypeShift;
            if (kind != WalkOnce && kind != WalkMany)
                return;
            if (!P_CanUnlockGenDoor(line, thing->player))
                return;
            linefunc = EV_DoGenLockedDoor;
        }
        else if (special >= GenLiftBase)
        {
            if (!thing->player && !(special & LiftMonster))
                return;
            if (!line->tag)
                return;
            linefunc = EV_DoGenLift;
        }
        else if (special >= GenStairsBase)
        {
            if (!thing->player && !(special & StairMonster))
                return;
            if (!line->tag)
                return;
            linefunc = EV_DoGenStairs;
        }

        if (linefunc)
        {
            // Every path returns, so a generalized special never reaches the numbered cases below.
            // A walk-once line whose action started nothing keeps its special and can be tried
            // again.
            switch ((special & TriggerType) >> TriggerTypeShift)
            {
            case WalkOnce:
                if (linefunc(line))
                    line->special = 0;
                return;
            case WalkMany:
                linefunc(line);
                return;
            default:
                return;
            }
        }
    }

    if (!thing->player)
    {
        // The numbered lines that work without a player. The 200-range numbers pass here in old
        // demos too, but find no action in the switch below.
        switch (line->special)
        {
        case 4: case 10: case 39: case 88: case 97: case 125: case 126:
        case 207: case 208: case 243: case 244:
        case 262: case 263: case 264: case 265: case 266: case 267: case 268: case 269:
            break;
        default:
            return;
        }
    }

    // Comes before the dispatch, so a refused line is not used up, even in old demos.
    if (!P_CheckTag(line))
        return;

    // A walk-once line is used up when its action started something, and
    // always in old demos.
    auto once = [line](bool done) {
        if (done || demo_version < 200)
            line->special = 0;
    };
    // Extended walk-once lines: only on success.
    auto xonce = [line](bool done) {
        if (done)
            line->special = 0;
    };

    switch (line->special)
    {
    // Walk once.
    case 2: once(EV_DoDoor(line, doorOpen)); break;
    case 3: once(EV_DoDoor(line, doorClose)); break;
    case 4: once(EV_DoDoor(line, normal)); break;
    case 5: once(EV_DoFloor(line, raiseFloor)); break;
    case 6: once(EV_DoCeiling(line, fastCrushAndRaise)); break;
    case 8: once(EV_BuildStairs(line, build8)); break;
    case 10: once(EV_DoPlat(line, downWaitUpStay, 0)); break;
    case 12: once(EV_LightTurnOn(line, 0)); break;
    case 13: once(EV_LightTurnOn(line, 255)); break;
    case 16: once(EV_DoDoor(line, close30ThenOpen)); break;
    case 17: once(EV_StartLightStrobing(line)); break;
    case 19: once(EV_DoFloor(line, lowerFloor)); break;
    case 22: once(EV_DoPlat(line, raiseToNearestAndChange, 0)); break;
    case 25: once(EV_DoCeiling(line, crushAndRaise)); break;
    case 30: once(EV_DoFloor(line, raiseToTexture)); break;
    case 35: once(EV_LightTurnOn(line, 35)); break;
    case 36: once(EV_DoFloor(line, turboLower)); break;
    case 37: once(EV_DoFloor(line, lowerAndChange)); break;
    case 38: once(EV_DoFloor(line, lowerFloorToLowest)); break;
    case 39: once(EV_Teleport(line, side, thing)); break;
    case 40:
        // Old demos ask for both movements and use the line up regardless. Newer ones start just
        // the ceiling and keep the line if that fails. The repeatable counterpart, 151, asks for
        // both.
        if (demo_version < 200)
        {
            EV_DoCeiling(line, raiseToHighest);
            EV_DoFloor(line, lowerFloorToLowest);
            line->special = 0;
        }
        else if (EV_DoCeiling(line, raiseToHighest))
            line->special = 0;
        break;
    case 44: once(EV_DoCeiling(line, lowerAndCrush)); break;
    case 52: G_ExitLevel(); break;
    case 53: once(EV_DoPlat(line, perpetualRaise, 0)); break;
    case 54: once(EV_StopPlat(line)); break;
    case 56: once(EV_DoFloor(line, raiseFloorCrush)); break;
    case 57: once(EV_CeilingCrushStop(line)); break;
    case 58: once(EV_DoFloor(line, raiseFloor24)); break;
    case 59: once(EV_DoFloor(line, raiseFloor24AndChange)); break;
    case 100: once(EV_BuildStairs(line, turbo16)); break;
    case 104: once(EV_TurnTagLightsOff(line)); break;
    case 108: once(EV_DoDoor(line, blazeRaise)); break;
    case 109: once(EV_DoDoor(line, blazeOpen)); break;
    case 110: once(EV_DoDoor(line, blazeClose)); break;
    case 119: once(EV_DoFloor(line, raiseFloorToNearest)); break;
    case 121: once(EV_DoPlat(line, blazeDWUS, 0)); break;
    case 124: G_SecretExitLevel(); break;
    case 125:
        // The test surrounds once(), so a player crossing leaves the line intact for monsters, in
        // old demos as well.
        if (!thing->player)
            once(EV_Teleport(line, side, thing));
        break;
    case 130: once(EV_DoFloor(line, raiseFloorTurbo)); break;
    case 141: once(EV_DoCeiling(line, silentCrushAndRaise)); break;

    // Walk repeatable.
    case 72: EV_DoCeiling(line, lowerAndCrush); break;
    case 73: EV_DoCeiling(line, crushAndRaise); break;
    case 74: EV_CeilingCrushStop(line); break;
    case 75: EV_DoDoor(line, doorClose); break;
    case 76: EV_DoDoor(line, close30ThenOpen); break;
    case 77: EV_DoCeiling(line, fastCrushAndRaise); break;
    case 79: EV_LightTurnOn(line, 35); break;
    case 80: EV_LightTurnOn(line, 0); break;
    case 81: EV_LightTurnOn(line, 255); break;
    case 82: EV_DoFloor(line, lowerFloorToLowest); break;
    case 83: EV_DoFloor(line, lowerFloor); break;
    case 84: EV_DoFloor(line, lowerAndChange); break;
    case 86: EV_DoDoor(line, doorOpen); break;
    case 87: EV_DoPlat(line, perpetualRaise, 0); break;
    case 88: EV_DoPlat(line, downWaitUpStay, 0); break;
    case 89: EV_StopPlat(line); break;
    case 90: EV_DoDoor(line, normal); break;
    case 91: EV_DoFloor(line, raiseFloor); break;
    case 92: EV_DoFloor(line, raiseFloor24); break;
    case 93: EV_DoFloor(line, raiseFloor24AndChange); break;
    case 94: EV_DoFloor(line, raiseFloorCrush); break;
    case 95: EV_DoPlat(line, raiseToNearestAndChange, 0); break;
    case 96: EV_DoFloor(line, raiseToTexture); break;
    case 97: EV_Teleport(line, side, thing); break;
    case 98: EV_DoFloor(line, turboLower); break;
    case 105: EV_DoDoor(line, blazeRaise); break;
    case 106: EV_DoDoor(line, blazeOpen); break;
    case 107: EV_DoDoor(line, blazeClose); break;
    case 120: EV_DoPlat(line, blazeDWUS, 0); break;
    case 126:
        if (!thing->player)
            EV_Teleport(line, side, thing);
        break;
    case 128: EV_DoFloor(line, raiseFloorToNearest); break;
    case 129: EV_DoFloor(line, raiseFloorTurbo); break;

    default:
        // Numbers listed below stay inert in old demos, even when a map contains them.
        if (!extended)
            break;
        switch (line->special)
        {
        // Extended walk once.
        case 142: xonce(EV_DoFloor(line, raiseFloor512)); break;
        case 143: xonce(EV_DoPlat(line, raiseAndChange, 24)); break;
        case 144: xonce(EV_DoPlat(line, raiseAndChange, 32)); break;
        case 145: xonce(EV_DoCeiling(line, lowerToFloor)); break;
        case 146: xonce(EV_DoDonut(line)); break;
        case 153: xonce(EV_DoChange(line, trigChangeOnly)); break;
        case 199: xonce(EV_DoCeiling(line, lowerToLowest)); break;
        case 200: xonce(EV_DoCeiling(line, lowerToMaxFloor)); break;
        case 207: xonce(EV_SilentTeleport(line, side, thing)); break;
        case 219: xonce(EV_DoFloor(line, lowerFloorToNearest)); break;
        case 227: xonce(EV_DoElevator(line, elevateUp)); break;
        case 231: xonce(EV_DoElevator(line, elevateDown)); break;
        case 235: xonce(EV_DoElevator(line, elevateCurrent)); break;
        case 239: xonce(EV_DoChange(line, numChangeOnly)); break;
        case 243: xonce(EV_SilentLineTeleport(line, side, thing, false)); break;
        case 262: xonce(EV_SilentLineTeleport(line, side, thing, true)); break;
        // For 264, 266 and 268 a player neither teleports nor uses the line up.
        case 264:
            if (!thing->player)
                xonce(EV_SilentLineTeleport(line, side, thing, true));
            break;
        case 266:
            if (!thing->player)
                xonce(EV_SilentLineTeleport(line, side, thing, false));
            break;
        case 268:
            if (!thing->player)
                xonce(EV_SilentTeleport(line, side, thing));
            break;

        // Extended walk repeatable.
        case 147: EV_DoFloor(line, raiseFloor512); break;
        case 148: EV_DoPlat(line, raiseAndChange, 24); break;
        case 149: EV_DoPlat(line, raiseAndChange, 32); break;
        case 150: EV_DoCeiling(line, silentCrushAndRaise); break;
        case 151:
            EV_DoCeiling(line, raiseToHighest);
            EV_DoFloor(line, lowerFloorToLowest);
            break;
        case 152: EV_DoCeiling(line, lowerToFloor); break;
        case 154: EV_DoChange(line, trigChangeOnly); break;
        case 155: EV_DoDonut(line); break;
        case 156: EV_StartLightStrobing(line); break;
        case 157: EV_TurnTagLightsOff(line); break;
        case 201: EV_DoCeiling(line, lowerToLowest); break;
        case 202: EV_DoCeiling(line, lowerToMaxFloor); break;
        case 208: EV_SilentTeleport(line, side, thing); break;
        case 212: EV_DoPlat(line, toggleUpDn, 0); break;
        case 220: EV_DoFloor(line, lowerFloorToNearest); break;
        case 228: EV_DoElevator(line, elevateUp); break;
        case 232: EV_DoElevator(line, elevateDown); break;
        case 236: EV_DoElevator(line, elevateCurrent); break;
        case 240: EV_DoChange(line, numChangeOnly); break;
        case 244: EV_SilentLineTeleport(line, side, thing, false); break;
        case 256: EV_BuildStairs(line, build8); break;
        case 257: EV_BuildStairs(line, turbo16); break;
        case 263: EV_SilentLineTeleport(line, side, thing, true); break;
        case 265:
            if (!thing->player)
                EV_SilentLineTeleport(line, side, thing, true);
            break;
        case 267:
            if (!thing->player)
                EV_SilentLineTeleport(line, side, thing, false);
            break;
        case 269:
            if (!thing->player)
                EV_SilentTeleport(line, side, thing);
            break;
        default:
            break;
        }
        break;
    }
}

// ---------------------------------------------------------------------------
// Gun dispatch.

void P_ShootSpecialLine(mobj_t *thing, line_t *line)
{
    if (demo_version >= 200)
    {
        // Decoded like the walk specials, highest base first, but with gun triggers and with
        // slightly different tag tests for locked doors and lifts.
        unsigned special = (uint16_t)line->special;
        bool (*linefunc)(line_t *) = nullptr;

        if (special >= GenFloorBase)
        {
            if (!thing->player && ((special & FloorChange) || !(special & FloorModel)))
                return;
            if (!line->tag)
                return;
            linefunc = EV_DoGenFloor;
        }
        else if (special >= GenCeilingBase)
        {
            if (!thing->player && ((special & CeilingChange) || !(special & CeilingModel)))
                return;
            if (!line->tag)
                return;
            linefunc = EV_DoGenCeiling;
        }
        else if (special >= GenDoorBase)
        {
            if (!thing->player && (!(special & DoorMonster) || (line->flags & ML_SECRET)))
                return;
            if (!line->tag)
                return;
            linefunc = EV_DoGenDoor;
        }
        else if (special >= GenLockedBase)
        {
            if (!thing->player)
                return;
            // As for walk lines, other trigger kinds leave before the key check.
            unsigned kind = (special & TriggerType) >> TriggerTypeShift;
            if (kind != GunOnce && kind != GunMany)
                return;
            if (!P_CanUnlockGenDoor(line, thing->player))
                return;
            if (!line->tag)
                return;
            linefunc = EV_DoGenLockedDoor;
        }
        else if (special >= GenLiftBase)
        {
            if (!thing->player && !(special & LiftMonster))
                return;
            linefunc = EV_DoGenLift; // no tag test for lifts here
        }
        else if (special >= GenStairsBase)
        {
            if (!thing->player && !(special & StairMonster))
                return;
            if (!line->tag)
                return;
            linefunc = EV_DoGenStairs;
        }
        else if (special >= GenCrusherBase)
        {
            if (!thing->player && !(special & CrusherMonster))
                return;
            if (!line->tag)
                return;
            linefunc = EV_DoGenCrusher;
        }

        if (linefunc)
        {
            switch ((special & TriggerType) >> TriggerTypeShift)
            {
            case GunOnce:
                // The switch texture changes only if the action started. The second argument is 0
                // for once-only lines and 1 for repeatable ones, here and in the numbered cases
                // below.
                if (linefunc(line))
                    P_ChangeSwitchTexture(line, 0);
                return;
            case GunMany:
                if (linefunc(line))
                    P_ChangeSwitchTexture(line, 1);
                return;
            default:
                return;
            }
        }
    }

    // Of the numbered gun lines, only 46 responds to something other than a player.
    if (!thing->player && line->special != 46)
        return;

    if (!P_CheckTag(line))
        return;

    switch (line->special)
    {
    case 24:
        // Old demos change the switch even when no floor moved. The call stands first in the
        // condition so that it runs in either case.
        if (EV_DoFloor(line, raiseFloor) || demo_version < 200)
            P_ChangeSwitchTexture(line, 0);
        break;
    case 46:
        // Here the door's result is ignored, so the switch changes on each hit.
        EV_DoDoor(line, doorOpen);
        P_ChangeSwitchTexture(line, 1);
        break;
    case 47:
        if (EV_DoPlat(line, raiseToNearestAndChange, 0) || demo_version < 200)
            P_ChangeSwitchTexture(line, 0);
        break;
    case 197:
        if (demo_version < 200)
            break;
        P_ChangeSwitchTexture(line, 0);
        G_ExitLevel();
        break;
    case 198:
        if (demo_version < 200)
            break;
        P_ChangeSwitchTexture(line, 0);
        G_SecretExitLevel();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Sector effects on players.

void P_PlayerInSpecialSector(player_t *player)
{
    sector_t *sector = player->mo->subsector->sector;

    // A player above the floor is unaffected. Special 11 and the damage below therefore apply only
    // while standing.
    if (player->mo->z != sector->floorheight)
        return;

    // A value above 31 uses bits beyond the five-bit type. Those are read as separate fields, and
    // the plain meanings further down do not apply.
    if (sector->special > 31)
    {
        switch ((sector->special & DAMAGE_MASK) >> DAMAGE_SHIFT)
        {
        case 0:
            break;
        case 1:
            // The low five bits of leveltime are zero on one tic in 32, a little under a second at
            // 35 tics per second. That spaces out the damage.
            if (!player->powers[pw_ironfeet] && !(leveltime & 0x1f))
                P_DamageMobj(player->mo, nullptr, nullptr, 5);
            break;
        case 2:
            if (!player->powers[pw_ironfeet] && !(leveltime & 0x1f))
                P_DamageMobj(player->mo, nullptr, nullptr, 10);
            break;
        case 3:
            // Even with the suit there is a chance of 5 in 256 to be hurt. The random number is
            // drawn on each tic spent here with the suit, not just on damage tics; testing
            // leveltime first would change the random sequence and put demos out of step.
            if (!player->powers[pw_ironfeet] || P_Random(pr_slimehurt) < 5)
                if (!(leveltime & 0x1f))
                    P_DamageMobj(player->mo, nullptr, nullptr, 20);
            break;
        }
        if (sector->special & SECRET_MASK)
        {
            player->secretcount++;
            // Clearing the bit makes the secret count once, for whichever player gets here first.
            sector->special &= ~SECRET_MASK;
            // With no extended bits left, the remainder would be read as a plain special on the
            // next tic. A type of 7 left over from a secret sector would suddenly start to hurt,
            // so it is dropped.
            if (sector->special < 32)
                sector->special = 0;
        }
        return;
    }

    switch (sector->special)
    {
    case 9:
        player->secretcount++;
        sector->special = 0;
        break;
    case 5:
        if (!player->powers[pw_ironfeet] && !(leveltime & 0x1f))
            P_DamageMobj(player->mo, nullptr, nullptr, 10);
        break;
    case 7:
        if (!player->powers[pw_ironfeet] && !(leveltime & 0x1f))
            P_DamageMobj(player->mo, nullptr, nullptr, 5);
        break;
    case 4:
    case 16:
        if (!player->powers[pw_ironfeet] || P_Random(pr_slimehurt) < 5)
            if (!(leveltime & 0x1f))
                P_DamageMobj(player->mo, nullptr, nullptr, 20);
        break;
    case 11:
        // God mode is taken away only under compatibility. The suit gives no protection from this
        // special, and the level ends once health is 10 or less.
        if (compatibility)
            player->cheats &= ~CF_GODMODE;
        if (!(leveltime & 0x1f))
            P_DamageMobj(player->mo, nullptr, nullptr, 20);
        if (player->health <= 10)
            G_ExitLevel();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Per tic.

void P_UpdateSpecials()
{
    if (levelTimer)
    {
        // The test for exactly zero requests the exit on one tic; afterwards the count just runs
        // negative. P_SpawnSpecials starts it above zero.
        levelTimeCount--;
        if (!levelTimeCount)
            G_ExitLevel();
    }

    if (levelFragLimit)
    {
        for (int k = 0; k < MAXPLAYERS; k++)
        {
            if (!playeringame[k])
                continue;
            int frags = 0;
            // Kills of others add, and the player's own entry subtracts. With 7 frags on others
            // and 2 in the own entry, the score is 5. Entries for absent players are left out.
            for (int m = 0; m < MAXPLAYERS; m++)
                if (playeringame[m])
                    frags += m != k ? players[k].frags[m] : -players[k].frags[m];
            if (frags >= levelFragLimitCount)
            {
                G_ExitLevel();
                // One player at the limit is enough, so the exit is requested once per tic at
                // most.
                break;
            }
        }
    }

    for (const anim_t *anim = anims; anim < lastanim; anim++)
        for (int i = anim->basepic; i < anim->basepic + anim->numpics; i++)
        {
            // The frame comes from leveltime alone, so no per-cycle counter has to be kept. With
            // basepic 10, numpics 3, speed 8 and leveltime 8, picture 10 shows 10 + (1 + 10) % 3 =
            // 12, picture 11 shows 10 and picture 12 shows 11. P_InitPicAnims guarantees that
            // neither divisor is zero.
            int pic = anim->basepic + ((leveltime / anim->speed + i) % anim->numpics);
            if (anim->istexture)
                texturetranslation[i] = pic;
            else
                flattranslation[i] = pic;
        }

    // A btimer of zero marks an idle slot. P_FinishButton runs on the tic the count reaches zero.
    for (button_t &b : buttonlist)
        if (b.btimer)
        {
            b.btimer--;
            if (!b.btimer)
                P_FinishButton(&b);
        }
}

// ---------------------------------------------------------------------------
// Level start.

namespace
{
// The whole number after an option; false when the option is absent or has
// no value.
bool OptionNumber(const char *option, long *value)
{
    int p = M_CheckParm(option);
    // M_CheckParm gives 0 for an absent option. An option in last place has no value after it. In
    // both cases value is left unset, so callers may read it only after a true result.
    if (!p || p >= myargc - 1)
        return false;
    *value = strtol(myargv[p + 1], nullptr, 10);
    return true;
}
} // namespace

// Runs once the level's sectors and lines exist. The order of the later steps matters, as the tag
// chains feed everything after them.
void P_SpawnSpecials()
{
    levelTimer = false;
    if (deathmatch && M_CheckParm("-avg"))
    {
        levelTimer = true;
        // 20 minutes of 60 seconds at 35 tics: 42000.
        levelTimeCount = 20 * 60 * 35;
    }
    long n;
    // Tested after -avg, so an explicit time replaces the 20 minutes, and a value of 0 cancels
    // them. Text that is not a number reads as 0.
    if (deathmatch && OptionNumber("-timer", &n))
    {
        // 0 (or less) means no limit; large values are clamped to the
        // longest count that fits.
        if (n > 0)
        {
            levelTimer = true;
            // A minute has 60 * 35 = 2100 tics, so 10 minutes give 21000. The limit is checked
            // before multiplying: INT_MAX / 2100 is 1022611 minutes, and anything above would
            // overflow an int.
            levelTimeCount = n > INT_MAX / 2100 ? INT_MAX / 2100 * 2100 : (int)n * 2100;
        }
        else
            levelTimer = false;
    }

    levelFragLimit = false;
    if (deathmatch && OptionNumber("-frags", &n))
    {
        levelFragLimit = true;
        // Zero, a negative value or text without a number gives the default limit of 10.
        levelFragLimitCount = n <= 0 ? 10 : n > INT_MAX ? INT_MAX : (int)n;
    }

    for (int i = 0; i < numsectors; i++)
    {
        sector_t *sector = &sectors[i];
        if (!sector->special)
            continue;

        // Counts secrets marked by the extended bit. Plain type 9 is counted in the switch.
        if (sector->special & SECRET_MASK)
            totalsecret++;

        // The low five bits hold the light or door type, so extended specials start the same
        // effects as plain ones.
        switch (sector->special & 31)
        {
        case 1:
            P_SpawnLightFlash(sector);
            break;
        case 2:
            P_SpawnStrobeFlash(sector, FASTDARK, 0);
            break;
        case 3:
            P_SpawnStrobeFlash(sector, SLOWDARK, 0);
            break;
        case 4:
            P_SpawnStrobeFlash(sector, FASTDARK, 0);
            // Fills the damage field, so from now on the sector hurts through the extended branch
            // of P_PlayerInSpecialSector, with the same 20 points as plain type 4.
            sector->special |= 3 << DAMAGE_SHIFT;
            break;
        case 8:
            P_SpawnGlowingLight(sector);
            break;
        case 9:
            // Extended bits rule out the plain meaning of 9. Without this test a sector with both
            // 9 and the secret bit would raise the total twice, although a player can find it
            // once.
            if (sector->special < 32)
                totalsecret++;
            break;
        case 10:
            P_SpawnDoorCloseIn30(sector);
            break;
        case 12:
            P_SpawnStrobeFlash(sector, SLOWDARK, 1);
            break;
        case 13:
            P_SpawnStrobeFlash(sector, FASTDARK, 1);
            break;
        case 14:
            P_SpawnDoorRaiseIn5Mins(sector, i);
            break;
        case 17:
            P_SpawnFireFlicker(sector);
            break;
        default:
            break;
        }
    }

    // These lists and the button slots are global and would otherwise carry entries over from the
    // level before.
    P_RemoveAllActiveCeilings();
    P_RemoveAllActivePlats();
    memset(buttonlist, 0, sizeof buttonlist);

    // Has to come before the spawn calls and the loop below, because they all look up sectors by
    // tag.
    P_InitTagLists();

    P_SpawnScrollers();
    P_SpawnFriction();
    P_SpawnPushers();

    // Connects tagged sectors to the sector in front of a control line, whose height or light they
    // then use. T_Pusher and CarryThings read heightsec when they run, so setting it after they
    // are spawned is early enough.
    for (int i = 0; i < numlines; i++)
    {
        line_t *l = &lines[i];
        if (l->special != 242 && l->special != 261 && l->special != 213)
            continue;
        if (!l->frontsector)
            continue;
        int front = (int)(l->frontsector - sectors);
        for (int s = -1; (s = P_FindSectorFromLineTag(l, s)) >= 0;)
        {
            // If several control lines share a tag, the one with the highest index wins.
            if (l->special == 242)
                sectors[s].heightsec = front;
            else if (l->special == 261)
                sectors[s].ceilinglightsec = front;
            else
                sectors[s].floorlightsec = front;
        }
    }
}

// ===========================================================================
// Scrollers, friction and pushers. Kept as the last block of this file.
// ===========================================================================

pusher_t *tmpusher;

namespace
{
constexpr int SCROLL_SHIFT = 5;
constexpr fixed_t CARRYFACTOR = 0x1800; // 3/32
constexpr int PUSH_FACTOR = 7; // wind and current push by their magnitude << 9
constexpr fixed_t PUSH_MARGIN = 32 * FIXED_ONE; // around a point source's box

// The lines of the level, in index order, with their tagged sectors.
template <typename F> void ForTaggedSectors(const line_t *l, F f)
{
    for (int s = -1; (s = P_FindSectorFromLineTag(l, s)) >= 0;)
        f(s);
}

// The scroller types a line special makes, after the displacement (245-249)
// and accelerative (214-218) specials are mapped onto 250-254.
void SpawnLineScrollers(line_t *l)
{
    // Speed follows from the line's length: each 32 units give 1 unit per tic, so a 64-unit line
    // scrolls by 2.
    fixed_t dx = l->dx >> SCROLL_SHIFT;
    fixed_t dy = l->dy >> SCROLL_SHIFT;
    // A control of -1 means constant motion. Otherwise it is the index of the sector whose height
    // changes drive the scroller.
    int control = -1, accel = 0;
    int special = l->special;
    if (special >= 245 && special <= 249)
    {
        // Keeps the position within the group, so 246 becomes 251, as does 215 from the
        // accelerative group.
        special += 250 - 245;
        control = l->sidenum[0] >= 0 ? (int)(sides[l->sidenum[0]].sector - sectors) : -1;
    }
    else if (special >= 214 && special <= 218)
    {
        accel = 1;
        special += 250 - 214;
        control = l->sidenum[0] >= 0 ? (int)(sides[l->sidenum[0]].sector - sectors) : -1;
    }
    switch (special)
    {
    case 250: // ceiling
        ForTaggedSectors(l, [&](int s) { Add_Scroller(sc_ceiling, -dx, dy, control, s, accel); });
        break;
    case 251: // floor
    case 253: // floor and the things on it
        ForTaggedSectors(l, [&](int s) { Add_Scroller(sc_floor, -dx, dy, control, s, accel); });
        // Special 253 goes on into the next case to move the things as well. The floor scrollers
        // must be made first, because dx and dy are scaled down there.
        if (special != 253)
            break;
        [[fallthrough]];
    case 252: // the things on the floor
        // Momentum is added tic after tic and builds up until friction balances it, so only a
        // fraction of the floor's speed is applied. A floor moving 2 units per tic adds 0.1875.
        dx = FixedMul(dx, CARRYFACTOR);
        dy = FixedMul(dy, CARRYFACTOR);
        ForTaggedSectors(l, [&](int s) { Add_Scroller(sc_carry, dx, dy, control, s, accel); });
        break;
    case 254: // the walls tagged like this line, along its vector
        // The control line matches its own tag, so it is left out of the walls it scrolls.
        for (int t = -1; (t = P_FindLineFromLineTag(l, t)) >= 0;)
            if (&lines[t] != l)
                Add_WallScroller(dx, dy, &lines[t], control, accel);
        break;
    case 255: // the wall by its own offsets
        if (l->sidenum[0] >= 0)
        {
            // The offsets set in the map double as the speed. They are read once here, since the
            // scroller itself then changes them.
            const side_t *side = &sides[l->sidenum[0]];
            Add_Scroller(sc_side, -side->textureoffset, side->rowoffset, -1, l->sidenum[0], accel);
        }
        break;
    case 48: // the wall, left
        if (l->sidenum[0] >= 0)
            Add_Scroller(sc_side, FIXED_ONE, 0, -1, l->sidenum[0], accel);
        break;
    case 85: // the wall, right
        if (l->sidenum[0] >= 0)
            Add_Scroller(sc_side, -FIXED_ONE, 0, -1, l->sidenum[0], accel);
        break;
    }
}

// The things touching a sector that stand on its floor (or are under its
// water) move with a carrying scroller.
void CarryThings(sector_t *sec, fixed_t dx, fixed_t dy)
{
    fixed_t height = sec->floorheight;
    // Without a control sector, or with its floor no higher than this one, the level is INT32_MIN
    // and the underwater test below can never be true.
    fixed_t waterheight = sec->heightsec >= 0 && sec->heightsec < numsectors &&
                                  sectors[sec->heightsec].floorheight > height
                              ? sectors[sec->heightsec].floorheight
                              : INT32_MIN;
    for (msecnode_t *node = sec->touching_thinglist; node; node = node->m_snext)
    {
        mobj_t *thing = node->m_thing;
        if (thing->flags & MF_NOCLIP)
            continue;
        // Things without gravity are carried only under water. A thing touching several carrying
        // sectors is moved by each of them.
        if ((!(thing->flags & MF_NOGRAVITY) && thing->z <= height) || thing->z < waterheight)
        {
            thing->momx += dx;
            thing->momy += dy;
        }
    }
}
} // namespace

void P_SpawnScrollers()
{
    for (int i = 0; i < numlines; i++)
        SpawnLineScrollers(&lines[i]);
}

// The affectee is a side index for sc_side and a sector index for the other types. A control of -1
// makes the scroller independent of sector heights.
void Add_Scroller(int type, fixed_t dx, fixed_t dy, int control, int affectee, int accel)
{
    scroll_t *s = (scroll_t *)Z_Calloc(1, sizeof *s, PU_LEVSPEC, nullptr);
    s->thinker.function = T_Scroll;
    s->type = (scrolltype_e)type;
    s->dx = dx;
    s->dy = dy;
    s->accel = accel;
    s->vdx = s->vdy = 0;
    s->control = control;
    // Records the starting height, so the first tic does not mistake the sector's whole height for
    // movement.
    if (control != -1)
        s->last_height = sectors[control].floorheight + sectors[control].ceilingheight;
    s->affectee = affectee;
    P_AddThinker(&s->thinker);
}

// Converts a motion vector into texture offsets along and across the given wall. The sums project
// the vector onto the wall's direction and divide by its length d. Motion of (2, 0) along a wall
// with vector (64, 0) gives sx = -128 / 64 = -2 and sy = 0; a wall with vector (0, 64) gives sx =
// 0 and sy = -2.
void Add_WallScroller(fixed_t dx, fixed_t dy, const line_t *l, int control, int accel)
{
    fixed_t x = l->dx < 0 ? -l->dx : l->dx;
    fixed_t y = l->dy < 0 ? -l->dy : l->dy;
    // Putting the larger part in x keeps y / x at 1 or less, the range the tangent table covers.
    if (y > x)
        std::swap(x, y);
    fixed_t d = 0;
    if (x > 0)
    {
        // The line's length through the tables: x / sin(atan(y / x) + 90).
        int r = FixedDiv(y, x) >> DBITS;
        if (r > SLOPE_RANGE)
            r = SLOPE_RANGE;
        angle_t a = tantoangle[r] + ANGLE_90;
        d = FixedDiv(x, finesine[a >> ANGLE_TO_FINE_SHIFT]);
    }
    // A line of no length gives no direction to scroll in.
    fixed_t sx = 0, sy = 0;
    if (d != 0)
    {
        // The products of two fixed-point values need 64 bits. Dividing by d brings them back to
        // the fixed-point scale.
        sx = (fixed_t)(((int64_t)dy * -(int64_t)l->dy - (int64_t)dx * l->dx) / d);
        sy = (fixed_t)(((int64_t)dy * l->dx - (int64_t)dx * l->dy) / d);
    }
    Add_Scroller(sc_side, sx, sy, control, l->sidenum[0], accel);
}

void T_Scroll(thinker_t *th)
{
    scroll_t *s = (scroll_t *)th;
    fixed_t dx = s->dx, dy = s->dy;

    if (s->control != -1)
    {
        // Displacement: in proportion to the control sector's movement.
        const sector_t *sec = &sectors[s->control];
        // The sum of floor and ceiling lets either surface drive the scroller. Equal and opposite
        // movements cancel out.
        fixed_t height = sec->floorheight + sec->ceilingheight;
        fixed_t delta = height - s->last_height;
        s->last_height = height;
        dx = FixedMul(dx, delta);
        dy = FixedMul(dy, delta);
    }
    // The speed persists between tics. If dx is 1 unit and the control sector rises 4 units, the
    // scroll is 4 and stays 4 after the sector stops, until it comes down again. Without accel the
    // scroll ends with the movement.
    if (s->accel)
    {
        s->vdx = dx += s->vdx;
        s->vdy = dy += s->vdy;
    }
    if (!(dx | dy))
        return;

    switch (s->type)
    {
    case sc_side:
    {
        side_t *side = &sides[s->affectee];
        side->textureoffset += dx;
        side->rowoffset += dy;
        break;
    }
    case sc_floor:
    {
        sector_t *sec = &sectors[s->affectee];
        sec->floor_xoffs += dx;
        sec->floor_yoffs += dy;
        break;
    }
    case sc_ceiling:
    {
        sector_t *sec = &sectors[s->affectee];
        sec->ceiling_xoffs += dx;
        sec->ceiling_yoffs += dy;
        break;
    }
    case sc_carry:
        CarryThings(&sectors[s->affectee], dx, dy);
        break;
    case sc_carry_ceiling:
        break;
    }
}

void P_SpawnFriction()
{
    for (int i = 0; i < numsectors; i++)
    {
        // Every sector gets the defaults first, as the loop below reaches only those tagged by a
        // 223 line.
        sectors[i].friction = ORIG_FRICTION;
        sectors[i].movefactor = ORIG_FRICTION_FACTOR;
    }
    for (int i = 0; i < numlines; i++)
    {
        const line_t *l = &lines[i];
        if (l->special != 223)
            continue;
        int length = P_AproxDistance(l->dx, l->dy) >> FIXED_SHIFT;
        // The line's length sets the friction: 200 units give 7864 * 200 / 128 + 53248 = 65535,
        // just under FIXED_ONE, at which no speed would be lost.
        int friction = (0x1EB8 * length) / 0x80 + 0xD000;
        int movefactor;
        // Above the default the floor is icy, below it muddy.
        if (friction > ORIG_FRICTION)
            movefactor = ((0x10092 - friction) * 0x70) / 0x158;
        else
            movefactor = ((friction - 0xDB34) * 0xA) / 0x80;
        // Older demos keep the raw values. Otherwise a 400-unit line gives friction 77823, cut to
        // 65536, and movefactor -3952, raised to 32. The movefactor comes from the friction before
        // it is cut.
        if (demo_version > 202)
        {
            if (friction > FIXED_ONE)
                friction = FIXED_ONE;
            if (friction < 0)
                friction = 0;
            if (movefactor < 32)
                movefactor = 32;
        }
        ForTaggedSectors(l, [&](int s) {
            sectors[s].friction = friction;
            sectors[s].movefactor = movefactor;
        });
    }
}

mobj_t *P_GetPushThing(int s)
{
    // The first match wins, so a second source in the same sector has no effect. With no source,
    // P_SpawnPushers adds no pusher for that sector.
    for (mobj_t *thing = sectors[s].thinglist; thing; thing = thing->snext)
        if (thing->type == MT_PUSH || thing->type == MT_PULL)
            return thing;
    return nullptr;
}

void P_SpawnPushers()
{
    for (int i = 0; i < numlines; i++)
    {
        line_t *l = &lines[i];
        switch (l->special)
        {
        case 224: // wind
            ForTaggedSectors(l, [&](int s) { Add_Pusher(p_wind, l->dx, l->dy, nullptr, s); });
            break;
        case 225: // current
            ForTaggedSectors(l, [&](int s) { Add_Pusher(p_current, l->dx, l->dy, nullptr, s); });
            break;
        case 226: // toward or away from a thing in the sector
            ForTaggedSectors(l, [&](int s) {
                if (mobj_t *thing = P_GetPushThing(s))
                    Add_Pusher(p_push, l->dx, l->dy, thing, s);
            });
            break;
        }
    }
}

void Add_Pusher(int type, int x_mag, int y_mag, mobj_t *source, int affectee)
{
    pusher_t *p = (pusher_t *)Z_Calloc(1, sizeof *p, PU_LEVSPEC, nullptr);
    p->thinker.function = T_Pusher;
    // P_SetTarget gets the address of source, so the field must already hold a valid value; the
    // zeroed block makes it null.
    P_SetTarget(&p->source, source);
    p->type = (pushertype_e)type;
    // Magnitudes are kept in whole map units, which PIT_PushThing and T_Pusher scale up again.
    p->x_mag = x_mag >> FIXED_SHIFT;
    p->y_mag = y_mag >> FIXED_SHIFT;
    p->magnitude = P_AproxDistance(p->x_mag, p->y_mag);
    if (source)
    {
        // The reach is twice the magnitude, so a 100-unit line acts up to 200 units away, where
        // the falloff in PIT_PushThing gets to zero.
        p->radius = (int)((uint32_t)p->magnitude << (FIXED_SHIFT + 1));
        p->x = source->x;
        p->y = source->y;
    }
    p->affectee = affectee;
    P_AddThinker(&p->thinker);
}

bool PIT_PushThing(mobj_t *thing)
{
    // The callback receives just the thing, so T_Pusher hands over the pusher through tmpusher
    // before it starts the iteration. Returning true in all cases keeps the iteration going.
    const pusher_t *p = tmpusher;
    // Newer demos push anything shootable that clips. Older ones push only players, and those only
    // with gravity and clipping on.
    if (demo_version > 202 ? !(thing->flags & MF_SHOOTABLE) || (thing->flags & MF_NOCLIP)
                           : !thing->player || (thing->flags & (MF_NOGRAVITY | MF_NOCLIP)))
        return true;

    fixed_t sx = p->x, sy = p->y;
    // Strength falls off with distance, to nothing at the radius (half a
    // unit of distance per unit of magnitude).
    fixed_t speed = (p->magnitude - (P_AproxDistance(thing->x - sx, thing->y - sy) >> (FIXED_SHIFT + 1))) << 8;
    // The newer behaviour falls off with the square of the distance.
    if (speed > 0 && demo_version > 202)
    {
        // The linear value still decides whether the thing is in reach. With magnitude 100 at 100
        // units the strength becomes (100 << 23) / 10001 = 83877, about 1.28 units per tic. The
        // added 1 avoids dividing by zero at the source itself.
        int64_t x = (thing->x - sx) >> FIXED_SHIFT;
        int64_t y = (thing->y - sy) >> FIXED_SHIFT;
        speed = (fixed_t)(((int64_t)p->magnitude << 23) / (x * x + y * y + 1));
    }
    // The sight check comes last, so it is not run for things out of reach.
    if (speed > 0 && p->source && P_CheckSight(thing, p->source))
    {
        // The angle points from the thing to the source, which pulls. Adding half a turn pushes
        // instead, and angle_t wraps around harmlessly.
        angle_t angle = R_PointToAngle2(thing->x, thing->y, sx, sy);
        if (p->source->type == MT_PUSH)
            angle += ANGLE_180; // away from the source
        angle >>= ANGLE_TO_FINE_SHIFT;
        thing->momx += FixedMul(speed, finecosine[angle]);
        thing->momy += FixedMul(speed, finesine[angle]);
    }
    return true;
}

void T_Pusher(thinker_t *th)
{
    pusher_t *p = (pusher_t *)th;
    if (!allow_pushers)
        return;
    if (p->affectee < 0 || p->affectee >= numsectors)
        return;
    sector_t *sec = &sectors[p->affectee];
    // Checked on every tic, so the pusher rests whenever the sector's push bit is off and resumes
    // when it is set.
    if (!(sec->special & PUSH_MASK))
        return;

    if (p->type == p_push)
    {
        // Everything within the source's reach, through the blockmap cells
        // around it.
        tmpusher = p;
        int64_t radius = p->radius;
        // The sums are made in 64 bits and then limited, because a source near the edge of the
        // coordinate range plus its radius may not fit a fixed_t.
        auto clamp = [](int64_t v) { return (fixed_t)(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v); };
        tmbbox[BOXTOP] = clamp((int64_t)p->y + radius);
        tmbbox[BOXBOTTOM] = clamp((int64_t)p->y - radius);
        tmbbox[BOXRIGHT] = clamp((int64_t)p->x + radius);
        tmbbox[BOXLEFT] = clamp((int64_t)p->x - radius);
        // The box is widened by the margin and turned into block numbers. Too many blocks do no
        // harm, since PIT_PushThing measures the real distance. Things are affected even outside
        // the pusher's own sector.
        int xl = (int)(((int64_t)tmbbox[BOXLEFT] - bmaporgx - PUSH_MARGIN) >> MAPBLOCKSHIFT);
        int xh = (int)(((int64_t)tmbbox[BOXRIGHT] - bmaporgx + PUSH_MARGIN) >> MAPBLOCKSHIFT);
        int yl = (int)(((int64_t)tmbbox[BOXBOTTOM] - bmaporgy - PUSH_MARGIN) >> MAPBLOCKSHIFT);
        int yh = (int)(((int64_t)tmbbox[BOXTOP] - bmaporgy + PUSH_MARGIN) >> MAPBLOCKSHIFT);
        for (int bx = xl; bx <= xh; bx++)
            for (int by = yl; by <= yh; by++)
                P_BlockThingsIterator(bx, by, PIT_PushThing);
        return;
    }

    // Wind and current push the players touching the sector.
    int xspeed = p->x_mag, yspeed = p->y_mag;
    bool hasheight = sec->heightsec >= 0 && sec->heightsec < numsectors;
    // The 0 is only a filler: both branches below test hasheight before relying on ht.
    fixed_t ht = hasheight ? sectors[sec->heightsec].floorheight : 0;
    for (msecnode_t *node = sec->touching_thinglist; node; node = node->m_snext)
    {
        mobj_t *thing = node->m_thing;
        if (!thing->player || (thing->flags & (MF_NOGRAVITY | MF_NOCLIP)))
            continue;
        int fx = 0, fy = 0;
        if (p->type == p_wind)
        {
            if (!hasheight)
            {
                if (thing->z > thing->floorz) // in the air: full force
                    fx = xspeed, fy = yspeed;
                else // on the ground: half
                    fx = xspeed >> 1, fy = yspeed >> 1;
            }
            else
            {
                if (thing->z > ht) // above the water
                    fx = xspeed, fy = yspeed;
                else if (thing->player->viewz >= ht) // wading
                    fx = xspeed >> 1, fy = yspeed >> 1;
                // under water: no wind
            }
        }
        else // p_current
        {
            // A current acts at or below the water surface, or on the floor itself when the sector
            // has no water.
            fixed_t ref = hasheight ? ht : sec->floorheight;
            if (thing->z <= ref)
                fx = xspeed, fy = yspeed;
        }
        // The shift is 16 - 7 = 9, so a magnitude of 100 adds 51200, about 0.78 units per tic, and
        // half force adds about 0.39.
        thing->momx += fx << (FIXED_SHIFT - PUSH_FACTOR);
        thing->momy += fy << (FIXED_SHIFT - PUSH_FACTOR);
    }
}

// Forgets the pointers without freeing anything, so it suits only a point where the memory behind
// them is disposed of elsewhere.
void P_ResetSpecials()
{
    activeplats = nullptr;
    activeceilings = nullptr;
    anims = lastanim = nullptr;
    // Has to be zeroed along with the pointers. A leftover capacity would make P_InitPicAnims skip
    // its allocation and write through null.
    maxanims = 0;
    P_ResetSwitchList();
}
