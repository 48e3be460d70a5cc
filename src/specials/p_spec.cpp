#include "p_spec.h"

#include "info.h"
#include "m_fixed.h"
#include "p_map.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "p_sight.h"
#include "p_tick.h"
#include "d_player.h"
#include "r_defs.h"
#include "r_main.h"
#include "tables.h"
#include "vornstat.h"
#include "z_zone.h"

#include <cstdint>
#include <utility>

anim_t *anims;
anim_t *lastanim;
int maxanims;
bool levelTimer;
int levelTimeCount;
bool levelFragLimit;
int levelFragLimitCount;

// stub: texture and flat animations.
void P_InitPicAnims() {}
// stub: sector specials at level start.
void P_SpawnSpecials() {}
// stub: per-tic specials (animations, buttons, level timer).
void P_UpdateSpecials() {}
// stub: line special dispatch.
void P_CrossSpecialLine(line_t *, int, mobj_t *) {}
void P_ShootSpecialLine(mobj_t *, line_t *) {}
// stub: damaging and secret sectors.
void P_PlayerInSpecialSector(player_t *) {}
// stub: tag lists.
void P_InitTagLists() {}
// stub: tag and neighbour search.
bool P_CheckTag(line_t *) { return false; }
bool P_IsSecret(const sector_t *) { return false; }
bool P_WasSecret(const sector_t *) { return false; }
bool P_SectorActive(special_e, const sector_t *) { return false; }
int P_FindSectorFromLineTag(const line_t *, int) { return -1; }
int P_FindLineFromLineTag(const line_t *, int) { return -1; }
sector_t *getNextSector(line_t *, sector_t *) { return nullptr; }
side_t *getSide(int, int, int) { return nullptr; }
sector_t *getSector(int, int, int) { return nullptr; }
bool twoSided(int, int) { return false; }
fixed_t P_FindLowestFloorSurrounding(sector_t *) { return 0; }
fixed_t P_FindHighestFloorSurrounding(sector_t *) { return 0; }
fixed_t P_FindNextHighestFloor(sector_t *, fixed_t h) { return h; }
fixed_t P_FindNextLowestFloor(sector_t *, fixed_t h) { return h; }
fixed_t P_FindNextLowestCeiling(sector_t *, fixed_t h) { return h; }
fixed_t P_FindNextHighestCeiling(sector_t *, fixed_t h) { return h; }
fixed_t P_FindLowestCeilingSurrounding(sector_t *) { return 0; }
fixed_t P_FindHighestCeilingSurrounding(sector_t *) { return 0; }
fixed_t P_FindShortestTextureAround(int) { return 0; }
fixed_t P_FindShortestUpperAround(int) { return 0; }
sector_t *P_FindModelFloorSector(fixed_t, int) { return nullptr; }
sector_t *P_FindModelCeilingSector(fixed_t, int) { return nullptr; }
int P_FindMinSurroundingLight(sector_t *, int max) { return max; }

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
    fixed_t dx = l->dx >> SCROLL_SHIFT;
    fixed_t dy = l->dy >> SCROLL_SHIFT;
    int control = -1, accel = 0;
    int special = l->special;
    if (special >= 245 && special <= 249)
    {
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
        if (special != 253)
            break;
        [[fallthrough]];
    case 252: // the things on the floor
        dx = FixedMul(dx, CARRYFACTOR);
        dy = FixedMul(dy, CARRYFACTOR);
        ForTaggedSectors(l, [&](int s) { Add_Scroller(sc_carry, dx, dy, control, s, accel); });
        break;
    case 254: // the walls tagged like this line, along its vector
        for (int t = -1; (t = P_FindLineFromLineTag(l, t)) >= 0;)
            if (&lines[t] != l)
                Add_WallScroller(dx, dy, &lines[t], control, accel);
        break;
    case 255: // the wall by its own offsets
        if (l->sidenum[0] >= 0)
        {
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
    fixed_t waterheight = sec->heightsec >= 0 && sec->heightsec < numsectors &&
                                  sectors[sec->heightsec].floorheight > height
                              ? sectors[sec->heightsec].floorheight
                              : INT32_MIN;
    for (msecnode_t *node = sec->touching_thinglist; node; node = node->m_snext)
    {
        mobj_t *thing = node->m_thing;
        if (thing->flags & MF_NOCLIP)
            continue;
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
    if (control != -1)
        s->last_height = sectors[control].floorheight + sectors[control].ceilingheight;
    s->affectee = affectee;
    P_AddThinker(&s->thinker);
}

void Add_WallScroller(fixed_t dx, fixed_t dy, const line_t *l, int control, int accel)
{
    fixed_t x = l->dx < 0 ? -l->dx : l->dx;
    fixed_t y = l->dy < 0 ? -l->dy : l->dy;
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
        fixed_t height = sec->floorheight + sec->ceilingheight;
        fixed_t delta = height - s->last_height;
        s->last_height = height;
        dx = FixedMul(dx, delta);
        dy = FixedMul(dy, delta);
    }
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
        sectors[i].friction = ORIG_FRICTION;
        sectors[i].movefactor = ORIG_FRICTION_FACTOR;
    }
    for (int i = 0; i < numlines; i++)
    {
        const line_t *l = &lines[i];
        if (l->special != 223)
            continue;
        int length = P_AproxDistance(l->dx, l->dy) >> FIXED_SHIFT;
        int friction = (0x1EB8 * length) / 0x80 + 0xD000;
        int movefactor;
        // Above the default the floor is icy, below it muddy.
        if (friction > ORIG_FRICTION)
            movefactor = ((0x10092 - friction) * 0x70) / 0x158;
        else
            movefactor = ((friction - 0xDB34) * 0xA) / 0x80;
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
    P_SetTarget(&p->source, source);
    p->type = (pushertype_e)type;
    p->x_mag = x_mag >> FIXED_SHIFT;
    p->y_mag = y_mag >> FIXED_SHIFT;
    p->magnitude = P_AproxDistance(p->x_mag, p->y_mag);
    if (source)
    {
        p->radius = (int)((uint32_t)p->magnitude << (FIXED_SHIFT + 1));
        p->x = source->x;
        p->y = source->y;
    }
    p->affectee = affectee;
    P_AddThinker(&p->thinker);
}

bool PIT_PushThing(mobj_t *thing)
{
    const pusher_t *p = tmpusher;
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
        int64_t x = (thing->x - sx) >> FIXED_SHIFT;
        int64_t y = (thing->y - sy) >> FIXED_SHIFT;
        speed = (fixed_t)(((int64_t)p->magnitude << 23) / (x * x + y * y + 1));
    }
    if (speed > 0 && p->source && P_CheckSight(thing, p->source))
    {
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
    if (!(sec->special & PUSH_MASK))
        return;

    if (p->type == p_push)
    {
        // Everything within the source's reach, through the blockmap cells
        // around it.
        tmpusher = p;
        int64_t radius = p->radius;
        auto clamp = [](int64_t v) { return (fixed_t)(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v); };
        tmbbox[BOXTOP] = clamp((int64_t)p->y + radius);
        tmbbox[BOXBOTTOM] = clamp((int64_t)p->y - radius);
        tmbbox[BOXRIGHT] = clamp((int64_t)p->x + radius);
        tmbbox[BOXLEFT] = clamp((int64_t)p->x - radius);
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
            fixed_t ref = hasheight ? ht : sec->floorheight;
            if (thing->z <= ref)
                fx = xspeed, fy = yspeed;
        }
        thing->momx += fx << (FIXED_SHIFT - PUSH_FACTOR);
        thing->momy += fy << (FIXED_SHIFT - PUSH_FACTOR);
    }
}
