#include "p_maputl.h"

#include "p_map.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "r_main.h"
#include "vornstat.h"
#include "z_zone.h"

fixed_t opentop, openbottom, openrange, lowfloor;
sector_t *openfrontsector, *openbacksector;

divline_t trace;
intercept_t *intercepts;
intercept_t *intercept_p;

msecnode_t *sector_list;
msecnode_t *headsecnode;

namespace
{
// Capacity of intercepts, the first entry of the innermost traversal, and
// how many traversals are running (one inside another's callback).
size_t maxintercepts;
size_t intercept_base;
int traversedepth;

// Magnitude with 32-bit wrap-around (the most negative value stays as it is).
fixed_t Abs(fixed_t v)
{
    return v < 0 ? -v : v;
}

void AddIntercept(fixed_t frac, bool isaline, line_t *line, mobj_t *thing)
{
    size_t n = (size_t)(intercept_p - intercepts);
    if (n == maxintercepts)
    {
        maxintercepts = maxintercepts ? maxintercepts * 2 : 128;
        intercepts = (intercept_t *)Z_Realloc(intercepts, maxintercepts * sizeof(intercept_t), PU_STATIC, nullptr);
        intercept_p = intercepts + n;
    }
    intercept_p->frac = frac;
    intercept_p->isaline = isaline;
    if (isaline)
        intercept_p->d.line = line;
    else
        intercept_p->d.thing = thing;
    intercept_p++;
}

// Collects a line crossed by the trace. Never stops the search.
bool PIT_AddLineIntercepts(line_t *ld)
{
    int s1, s2;
    // Long traces: the line's ends against the trace; short ones: the
    // trace's ends against the line (each avoids the other's precision loss).
    if (trace.dx > FIXED_ONE * 16 || trace.dy > FIXED_ONE * 16 || trace.dx < -FIXED_ONE * 16 ||
        trace.dy < -FIXED_ONE * 16)
    {
        s1 = P_PointOnDivlineSide(ld->v1->x, ld->v1->y, &trace);
        s2 = P_PointOnDivlineSide(ld->v2->x, ld->v2->y, &trace);
    }
    else
    {
        s1 = P_PointOnLineSide(trace.x, trace.y, ld);
        s2 = P_PointOnLineSide(trace.x + trace.dx, trace.y + trace.dy, ld);
    }
    if (s1 == s2)
        return true;

    divline_t dl;
    P_MakeDivline(ld, &dl);
    fixed_t frac = P_InterceptVector(&trace, &dl);
    if (frac < 0)
        return true; // behind the source

    AddIntercept(frac, true, ld, nullptr);
    return true;
}

// Collects an object crossed by the trace, through one diagonal of its
// bounding square. Never stops the search.
bool PIT_AddThingIntercepts(mobj_t *thing)
{
    fixed_t x1, y1, x2, y2;
    fixed_t r = thing->radius;
    if ((trace.dx ^ trace.dy) > 0)
    {
        x1 = thing->x - r;
        y1 = thing->y + r;
        x2 = thing->x + r;
        y2 = thing->y - r;
    }
    else
    {
        x1 = thing->x - r;
        y1 = thing->y - r;
        x2 = thing->x + r;
        y2 = thing->y + r;
    }

    int s1 = P_PointOnDivlineSide(x1, y1, &trace);
    int s2 = P_PointOnDivlineSide(x2, y2, &trace);
    if (s1 == s2)
        return true;

    divline_t dl;
    dl.x = x1;
    dl.y = y1;
    dl.dx = x2 - x1;
    dl.dy = y2 - y1;
    fixed_t frac = P_InterceptVector(&trace, &dl);
    if (frac < 0)
        return true;

    AddIntercept(frac, false, nullptr, thing);
    return true;
}

// Adds the sectors of a line that the position-check box crosses.
bool PIT_GetSectors(line_t *ld)
{
    if (tmbbox[BOXRIGHT] <= ld->bbox[BOXLEFT] || tmbbox[BOXLEFT] >= ld->bbox[BOXRIGHT] ||
        tmbbox[BOXTOP] <= ld->bbox[BOXBOTTOM] || tmbbox[BOXBOTTOM] >= ld->bbox[BOXTOP])
        return true;
    if (P_BoxOnLineSide(tmbbox, ld) != -1)
        return true;

    sector_list = P_AddSecnode(ld->frontsector, tmthing, sector_list);
    if (ld->backsector)
        sector_list = P_AddSecnode(ld->backsector, tmthing, sector_list);
    return true;
}
} // namespace

fixed_t P_AproxDistance(fixed_t dx, fixed_t dy)
{
    dx = Abs(dx);
    dy = Abs(dy);
    if (dx < dy)
        return dx + dy - (dx >> 1);
    return dx + dy - (dy >> 1);
}

int P_PointOnLineSide(fixed_t x, fixed_t y, const line_t *line)
{
    if (!line->dx)
        return x <= line->v1->x ? line->dy > 0 : line->dy < 0;
    if (!line->dy)
        return y <= line->v1->y ? line->dx < 0 : line->dx > 0;
    return FixedMul(y - line->v1->y, line->dx >> FIXED_SHIFT) >= FixedMul(line->dy >> FIXED_SHIFT, x - line->v1->x);
}

int P_BoxOnLineSide(const fixed_t *tmbox, const line_t *ld)
{
    int p;
    switch (ld->slopetype)
    {
    default: // ST_HORIZONTAL
        p = tmbox[BOXTOP] > ld->v1->y;
        if (p == (tmbox[BOXBOTTOM] > ld->v1->y))
            return p ^ (ld->dx < 0);
        return -1;

    case ST_VERTICAL:
        p = tmbox[BOXRIGHT] < ld->v1->x;
        if (p == (tmbox[BOXLEFT] < ld->v1->x))
            return p ^ (ld->dy < 0);
        return -1;

    case ST_POSITIVE:
        p = P_PointOnLineSide(tmbox[BOXLEFT], tmbox[BOXTOP], ld);
        if (p == P_PointOnLineSide(tmbox[BOXRIGHT], tmbox[BOXBOTTOM], ld))
            return p;
        return -1;

    case ST_NEGATIVE:
        p = P_PointOnLineSide(tmbox[BOXRIGHT], tmbox[BOXTOP], ld);
        if (p == P_PointOnLineSide(tmbox[BOXLEFT], tmbox[BOXBOTTOM], ld))
            return p;
        return -1;
    }
}

int P_PointOnDivlineSide(fixed_t x, fixed_t y, const divline_t *line)
{
    if (!line->dx)
        return x <= line->x ? line->dy > 0 : line->dy < 0;
    if (!line->dy)
        return y <= line->y ? line->dx < 0 : line->dx > 0;

    x -= line->x;
    y -= line->y;

    // Opposite signs decide without a multiplication.
    if ((line->dy ^ line->dx ^ x ^ y) < 0)
        return (line->dy ^ x) < 0;

    return FixedMul(y >> 8, line->dx >> 8) >= FixedMul(line->dy >> 8, x >> 8);
}

void P_MakeDivline(const line_t *li, divline_t *dl)
{
    dl->x = li->v1->x;
    dl->y = li->v1->y;
    dl->dx = li->dx;
    dl->dy = li->dy;
}

fixed_t P_InterceptVector(const divline_t *v2, const divline_t *v1)
{
    fixed_t den = FixedMul(v1->dy >> 8, v2->dx) - FixedMul(v1->dx >> 8, v2->dy);
    if (den == 0)
        return 0; // parallel
    return FixedDiv(FixedMul((v1->x - v2->x) >> 8, v1->dy) + FixedMul((v2->y - v1->y) >> 8, v1->dx), den);
}

void P_LineOpening(const line_t *linedef)
{
    if (linedef->sidenum[1] == -1)
    {
        openrange = 0; // single sided
        return;
    }

    openfrontsector = linedef->frontsector;
    openbacksector = linedef->backsector;
    const sector_t *front = openfrontsector;
    const sector_t *back = openbacksector;

    opentop = front->ceilingheight < back->ceilingheight ? front->ceilingheight : back->ceilingheight;
    if (front->floorheight > back->floorheight)
    {
        openbottom = front->floorheight;
        lowfloor = back->floorheight;
    }
    else
    {
        openbottom = back->floorheight;
        lowfloor = front->floorheight;
    }
    openrange = opentop - openbottom;
}

void P_UnsetThingPosition(mobj_t *thing)
{
    if (!(thing->flags & MF_NOSECTOR))
    {
        // sprev points at the sector's head or at the previous object's snext.
        mobj_t **sprev = thing->sprev;
        mobj_t *snext = thing->snext;
        if (sprev)
        {
            *sprev = snext;
            if (snext)
                snext->sprev = sprev;
        }

        // The nodes are reused by the next P_SetThingPosition; a caller that
        // removes the object frees them.
        sector_list = thing->touching_sectorlist;
        thing->touching_sectorlist = nullptr;
    }

    if (!(thing->flags & MF_NOBLOCKMAP))
    {
        mobj_t **bprev = thing->bprev;
        mobj_t *bnext = thing->bnext;
        if (bprev)
        {
            *bprev = bnext;
            if (bnext)
                bnext->bprev = bprev;
        }
    }
}

void P_SetThingPosition(mobj_t *thing)
{
    subsector_t *ss = thing->subsector = R_PointInSubsector(thing->x, thing->y);

    if (!(thing->flags & MF_NOSECTOR))
    {
        sector_t *sec = ss->sector;
        thing->sprev = &sec->thinglist;
        thing->snext = sec->thinglist;
        if (thing->snext)
            thing->snext->sprev = &thing->snext;
        sec->thinglist = thing;

        P_CreateSecNodeList(thing, thing->x, thing->y);
        thing->touching_sectorlist = sector_list;
        sector_list = nullptr;
    }

    if (!(thing->flags & MF_NOBLOCKMAP))
    {
        int blockx = (thing->x - bmaporgx) >> MAPBLOCKSHIFT;
        int blocky = (thing->y - bmaporgy) >> MAPBLOCKSHIFT;
        if (blockx >= 0 && blockx < bmapwidth && blocky >= 0 && blocky < bmapheight)
        {
            mobj_t **link = &blocklinks[blocky * bmapwidth + blockx];
            thing->bprev = link;
            thing->bnext = *link;
            if (thing->bnext)
                thing->bnext->bprev = &thing->bnext;
            *link = thing;
        }
        else
        {
            // Outside the blockmap: in no block list.
            thing->bnext = nullptr;
            thing->bprev = nullptr;
        }
    }
}

msecnode_t *P_GetSecnode()
{
    if (headsecnode)
    {
        msecnode_t *node = headsecnode;
        headsecnode = headsecnode->m_snext;
        return node;
    }
    return (msecnode_t *)Z_Malloc(sizeof(msecnode_t), PU_LEVEL, nullptr);
}

void P_PutSecnode(msecnode_t *node)
{
    node->m_snext = headsecnode;
    headsecnode = node;
}

msecnode_t *P_AddSecnode(sector_t *s, mobj_t *thing, msecnode_t *nextnode)
{
    for (msecnode_t *node = nextnode; node; node = node->m_tnext)
        if (node->m_sector == s)
        {
            node->m_thing = thing; // claimed
            return nextnode;
        }

    msecnode_t *node = P_GetSecnode();
    node->visited = false;
    node->m_sector = s;
    node->m_thing = thing;

    // Head of the object's thread.
    node->m_tprev = nullptr;
    node->m_tnext = nextnode;
    if (nextnode)
        nextnode->m_tprev = node;

    // Head of the sector's thread.
    node->m_sprev = nullptr;
    node->m_snext = s->touching_thinglist;
    if (s->touching_thinglist)
        node->m_snext->m_sprev = node;
    s->touching_thinglist = node;
    return node;
}

msecnode_t *P_DelSecnode(msecnode_t *node)
{
    if (!node)
        return nullptr;

    msecnode_t *tp = node->m_tprev;
    msecnode_t *tn = node->m_tnext;
    if (tp)
        tp->m_tnext = tn;
    if (tn)
        tn->m_tprev = tp;

    msecnode_t *sp = node->m_sprev;
    msecnode_t *sn = node->m_snext;
    if (sp)
        sp->m_snext = sn;
    else
        node->m_sector->touching_thinglist = sn;
    if (sn)
        sn->m_sprev = sp;

    P_PutSecnode(node);
    return tn;
}

void P_DelSeclist(msecnode_t *node)
{
    while (node)
        node = P_DelSecnode(node);
}

void P_CreateSecNodeList(mobj_t *thing, fixed_t x, fixed_t y)
{
    // Every node starts unclaimed; the sectors still touched claim theirs.
    for (msecnode_t *node = sector_list; node; node = node->m_tnext)
        node->m_thing = nullptr;

    tmthing = thing;
    tmflags = thing->flags;
    tmx = x;
    tmy = y;
    tmbbox[BOXTOP] = y + thing->radius;
    tmbbox[BOXBOTTOM] = y - thing->radius;
    tmbbox[BOXRIGHT] = x + thing->radius;
    tmbbox[BOXLEFT] = x - thing->radius;

    validcount++;

    // Blocks outside the blockmap hold nothing, so the range is cut to it.
    int xl = (tmbbox[BOXLEFT] - bmaporgx) >> MAPBLOCKSHIFT;
    int xh = (tmbbox[BOXRIGHT] - bmaporgx) >> MAPBLOCKSHIFT;
    int yl = (tmbbox[BOXBOTTOM] - bmaporgy) >> MAPBLOCKSHIFT;
    int yh = (tmbbox[BOXTOP] - bmaporgy) >> MAPBLOCKSHIFT;
    if (xl < 0)
        xl = 0;
    if (yl < 0)
        yl = 0;
    if (xh >= bmapwidth)
        xh = bmapwidth - 1;
    if (yh >= bmapheight)
        yh = bmapheight - 1;

    for (int bx = xl; bx <= xh; bx++)
        for (int by = yl; by <= yh; by++)
            P_BlockLinesIterator(bx, by, PIT_GetSectors);

    // The sector of the centre.
    sector_list = P_AddSecnode(thing->subsector->sector, thing, sector_list);

    // Drop the sectors the object has left.
    msecnode_t *node = sector_list;
    while (node)
    {
        if (!node->m_thing)
        {
            if (node == sector_list)
                sector_list = node->m_tnext;
            node = P_DelSecnode(node);
        }
        else
            node = node->m_tnext;
    }
}

bool P_BlockLinesIterator(int x, int y, bool (*func)(line_t *))
{
    if (x < 0 || y < 0 || x >= bmapwidth || y >= bmapheight)
        return true;

    const int64_t *list = blockmaplump + blockmap[y * bmapwidth + x];

    // Every list starts with a 0, skipped except in the old demo format,
    // where it offers line 0 in every block. A list that is only its end
    // mark has nothing to skip.
    if (demo_version >= 200 && *list != -1)
        list++;

    for (; *list != -1; list++)
    {
        line_t *ld = &lines[*list];
        if (ld->validcount == validcount)
            continue; // already checked in this search
        ld->validcount = validcount;
        if (!func(ld))
            return false;
    }
    return true;
}

bool P_BlockThingsIterator(int x, int y, bool (*func)(mobj_t *))
{
    if (x < 0 || y < 0 || x >= bmapwidth || y >= bmapheight)
        return true;

    for (mobj_t *mobj = blocklinks[y * bmapwidth + x]; mobj; mobj = mobj->bnext)
        if (!func(mobj))
            return false;
    return true;
}

bool P_TraverseIntercepts(traverser_t func, fixed_t maxfrac)
{
    size_t base = intercept_base;
    size_t end = (size_t)(intercept_p - intercepts);

    // Nearest first, the earliest of equals first: a stable sort. The block
    // walk collects them nearly in order, so an insertion sort does little
    // work even on a trace through a crowd.
    for (size_t i = base + 1; i < end; i++)
    {
        intercept_t v = intercepts[i];
        size_t j = i;
        for (; j > base && intercepts[j - 1].frac > v.frac; j--)
            intercepts[j] = intercepts[j - 1];
        intercepts[j] = v;
    }

    for (size_t i = base; i < end; i++)
    {
        fixed_t dist = intercepts[i].frac;
        if (dist == MAXINT || dist > maxfrac)
            return true; // checked everything in range

        // The callback gets a copy: anything it starts may move the array.
        intercept_t in = intercepts[i];
        if (!func(&in))
            return false; // don't bother going farther
    }
    return true;
}

bool P_PathTraverse(fixed_t x1, fixed_t y1, fixed_t x2, fixed_t y2, int flags, traverser_t trav)
{
    // A traversal started from another's callback collects after the outer
    // entries and gives them and the outer trace back when it ends.
    divline_t outertrace = trace;
    size_t outerbase = intercept_base;
    size_t base = (size_t)(intercept_p - intercepts);
    intercept_base = base;
    traversedepth++;

    validcount++;

    // Never start exactly on a block edge.
    if (((x1 - bmaporgx) & MAPBMASK) == 0)
        x1 += FIXED_ONE;
    if (((y1 - bmaporgy) & MAPBMASK) == 0)
        y1 += FIXED_ONE;

    trace.x = x1;
    trace.y = y1;
    trace.dx = x2 - x1;
    trace.dy = y2 - y1;

    x1 -= bmaporgx;
    y1 -= bmaporgy;
    int xt1 = x1 >> MAPBLOCKSHIFT;
    int yt1 = y1 >> MAPBLOCKSHIFT;

    x2 -= bmaporgx;
    y2 -= bmaporgy;
    int xt2 = x2 >> MAPBLOCKSHIFT;
    int yt2 = y2 >> MAPBLOCKSHIFT;

    int mapxstep, mapystep;
    fixed_t partial, xstep, ystep;

    if (xt2 > xt1)
    {
        mapxstep = 1;
        partial = FIXED_ONE - ((x1 >> MAPBTOFRAC) & (FIXED_ONE - 1));
        ystep = FixedDiv(y2 - y1, Abs(x2 - x1));
    }
    else if (xt2 < xt1)
    {
        mapxstep = -1;
        partial = (x1 >> MAPBTOFRAC) & (FIXED_ONE - 1);
        ystep = FixedDiv(y2 - y1, Abs(x2 - x1));
    }
    else
    {
        mapxstep = 0;
        partial = FIXED_ONE;
        ystep = 256 * FIXED_ONE;
    }
    fixed_t yintercept = (y1 >> MAPBTOFRAC) + FixedMul(partial, ystep);

    if (yt2 > yt1)
    {
        mapystep = 1;
        partial = FIXED_ONE - ((y1 >> MAPBTOFRAC) & (FIXED_ONE - 1));
        xstep = FixedDiv(x2 - x1, Abs(y2 - y1));
    }
    else if (yt2 < yt1)
    {
        mapystep = -1;
        partial = (y1 >> MAPBTOFRAC) & (FIXED_ONE - 1);
        xstep = FixedDiv(x2 - x1, Abs(y2 - y1));
    }
    else
    {
        mapystep = 0;
        partial = FIXED_ONE;
        xstep = 256 * FIXED_ONE;
    }
    fixed_t xintercept = (x1 >> MAPBTOFRAC) + FixedMul(partial, xstep);

    // Step through the blocks, collecting what they hold.
    int mapx = xt1;
    int mapy = yt1;
    bool result = true;
    for (int count = 0; count < 64; count++)
    {
        if ((flags & PT_ADDLINES) && !P_BlockLinesIterator(mapx, mapy, PIT_AddLineIntercepts))
        {
            result = false;
            break;
        }
        if ((flags & PT_ADDTHINGS) && !P_BlockThingsIterator(mapx, mapy, PIT_AddThingIntercepts))
        {
            result = false;
            break;
        }

        if (mapx == xt2 && mapy == yt2)
            break;

        if ((yintercept >> FIXED_SHIFT) == mapy)
        {
            yintercept += ystep;
            mapx += mapxstep;
        }
        else if ((xintercept >> FIXED_SHIFT) == mapx)
        {
            xintercept += xstep;
            mapy += mapystep;
        }
    }

    // Go through the sorted list.
    if (result)
        result = P_TraverseIntercepts(trav, FIXED_ONE);

    traversedepth--;
    intercept_p = intercepts + base;
    intercept_base = outerbase;
    if (traversedepth > 0)
        trace = outertrace;
    return result;
}

void P_ResetIntercepts()
{
    intercepts = intercept_p = nullptr;
    maxintercepts = intercept_base = 0;
    traversedepth = 0;
}
