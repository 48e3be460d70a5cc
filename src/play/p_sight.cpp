#include "p_sight.h"

#include "i_system.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "r_main.h"

namespace
{
// The state of one sight check.
struct los_t
{
    fixed_t sightzstart; // eye height
    fixed_t t2x, t2y;
    divline_t strace; // from t1 toward t2
    fixed_t topslope, bottomslope; // height differences per whole trace
    fixed_t bbox[4];
};

// Which side of a divline a point is on: 0, 1, or 2 on the line.
int P_DivlineSide(fixed_t x, fixed_t y, const divline_t *node)
{
    if (!node->dx)
    {
        if (x == node->x)
            return 2;
        return x <= node->x ? node->dy > 0 : node->dy < 0;
    }
    if (!node->dy)
    {
        // The point's x is compared with the line's y: part of the game.
        if (x == node->y)
            return 2;
        return y <= node->y ? node->dx < 0 : node->dx > 0;
    }

    // 32-bit products that wrap like the classic arithmetic.
    int32_t right = (int32_t)((uint32_t)((y - node->y) >> FIXED_SHIFT) * (uint32_t)(node->dx >> FIXED_SHIFT));
    int32_t left = (int32_t)((uint32_t)((x - node->x) >> FIXED_SHIFT) * (uint32_t)(node->dy >> FIXED_SHIFT));
    if (right < left)
        return 0; // front side
    if (left == right)
        return 2;
    return 1; // back side
}

// Fraction along v2 where it meets v1 (the rule of P_InterceptVector).
fixed_t P_InterceptVector2(const divline_t *v2, const divline_t *v1)
{
    return P_InterceptVector(v2, v1);
}

// Whether the sight line passes every line of a subsector.
bool P_CrossSubsector(int num, los_t *los)
{
    if (num >= numsubsectors)
        I_Error("P_CrossSubsector: ss %i with numss = %i", num, numsubsectors);

    const subsector_t *sub = &subsectors[num];
    const seg_t *seg = &segs[sub->firstline];

    for (int count = sub->numlines; count; seg++, count--)
    {
        line_t *line = seg->linedef;

        // Already checked from the other side?
        if (line->validcount == validcount)
            continue;
        line->validcount = validcount;

        // Touching boxes overlap.
        if (line->bbox[BOXLEFT] > los->bbox[BOXRIGHT] || line->bbox[BOXRIGHT] < los->bbox[BOXLEFT] ||
            line->bbox[BOXBOTTOM] > los->bbox[BOXTOP] || line->bbox[BOXTOP] < los->bbox[BOXBOTTOM])
            continue;

        const vertex_t *v1 = line->v1;
        const vertex_t *v2 = line->v2;

        // Both ends of the line on one side of the sight line?
        if (P_DivlineSide(v1->x, v1->y, &los->strace) == P_DivlineSide(v2->x, v2->y, &los->strace))
            continue;

        // Both ends of the sight line on one side of the line?
        divline_t divl;
        divl.x = v1->x;
        divl.y = v1->y;
        divl.dx = v2->x - v1->x;
        divl.dy = v2->y - v1->y;
        if (P_DivlineSide(los->strace.x, los->strace.y, &divl) == P_DivlineSide(los->t2x, los->t2y, &divl))
            continue;

        // Stop because it is not two sided anyway.
        if (!(line->flags & ML_TWOSIDED))
            return false;

        // The loader cleared the flag of lines without a second side, so a
        // two-sided line's segs have both sectors.
        const sector_t *front = seg->frontsector;
        const sector_t *back = seg->backsector;

        // No wall to block sight with?
        if (front->floorheight == back->floorheight && front->ceilingheight == back->ceilingheight)
            continue;

        // Possible occluder because of ceiling height differences.
        fixed_t opentop = front->ceilingheight < back->ceilingheight ? front->ceilingheight : back->ceilingheight;
        fixed_t openbottom = front->floorheight > back->floorheight ? front->floorheight : back->floorheight;

        // Quick test for totally closed doors.
        if (openbottom >= opentop)
            return false;

        fixed_t frac = P_InterceptVector2(&los->strace, &divl);

        if (front->floorheight != back->floorheight)
        {
            fixed_t slope = FixedDiv(openbottom - los->sightzstart, frac);
            if (slope > los->bottomslope)
                los->bottomslope = slope;
        }
        if (front->ceilingheight != back->ceilingheight)
        {
            fixed_t slope = FixedDiv(opentop - los->sightzstart, frac);
            if (slope < los->topslope)
                los->topslope = slope;
        }

        if (los->topslope <= los->bottomslope)
            return false; // stop
    }
    return true; // passed the subsector ok
}

// Walks the BSP tree from bspnum along the sight line, near side first.
// The loader has checked that the nodes form a tree (at most NF_SUBSECTOR
// of them), so a stack of that many far sides always suffices; it is kept
// here rather than in recursion so that a deep tree cannot exhaust the
// program's stack.
bool P_CrossBSPNode(int bspnum, los_t *los)
{
    static int pending[NF_SUBSECTOR + 1];
    int npending = 0;

    for (;;)
    {
        while (!(bspnum & NF_SUBSECTOR))
        {
            const node_t *bsp = &nodes[bspnum];
            divline_t partition = {bsp->x, bsp->y, bsp->dx, bsp->dy};
            int side = P_DivlineSide(los->strace.x, los->strace.y, &partition) & 1;
            // Does the sight line cross the partition? A point on it (2)
            // never equals a side, so both sides are taken.
            if (side == P_DivlineSide(los->t2x, los->t2y, &partition))
            {
                bspnum = bsp->children[side]; // no: the near side only
                continue;
            }
            // Yes: the near side, then the far side.
            if (npending > NF_SUBSECTOR)
                I_Error("P_CrossBSPNode: the node tree is deeper than its %i nodes", numnodes);
            pending[npending++] = bsp->children[side ^ 1];
            bspnum = bsp->children[side];
        }

        if (!P_CrossSubsector(bspnum == -1 ? 0 : bspnum & ~NF_SUBSECTOR, los))
            return false;
        if (npending == 0)
            return true;
        bspnum = pending[--npending];
    }
}
} // namespace

bool P_CheckSight(mobj_t *t1, mobj_t *t2)
{
    // The REJECT matrix says whether the two sectors can ever see each
    // other; bits past the end of a short lump say they can.
    int s1 = (int)(t1->subsector->sector - sectors);
    int s2 = (int)(t2->subsector->sector - sectors);
    size_t pnum = (size_t)s1 * (size_t)numsectors + (size_t)s2;
    size_t bytenum = pnum >> 3;
    if (rejectmatrix && bytenum < rejectmatrixlength && (rejectmatrix[bytenum] & (1 << (pnum & 7))))
        return false;

    // Fake floors and ceilings of deep water: an object entirely below (or
    // above) the fake plane cannot see through it. The first object's height
    // is used in both tests of the first sector.
    if (sectors[s1].heightsec != -1)
    {
        const sector_t *h1 = &sectors[sectors[s1].heightsec];
        if ((t1->z + t1->height <= h1->floorheight && t2->z >= h1->floorheight) ||
            (t1->z >= h1->ceilingheight && t2->z + t1->height <= h1->ceilingheight))
            return false;
    }
    if (sectors[s2].heightsec != -1)
    {
        const sector_t *h2 = &sectors[sectors[s2].heightsec];
        if ((t2->z + t2->height <= h2->floorheight && t1->z >= h2->floorheight) ||
            (t2->z >= h2->ceilingheight && t1->z + t2->height <= h2->ceilingheight))
            return false;
    }

    // Same subsector: nothing in between.
    if (t1->subsector == t2->subsector)
        return true;

    validcount++;

    los_t los;
    los.sightzstart = t1->z + t1->height - (t1->height >> 2);
    los.bottomslope = t2->z - los.sightzstart;
    los.topslope = los.bottomslope + t2->height;
    los.strace.x = t1->x;
    los.strace.y = t1->y;
    los.strace.dx = t2->x - t1->x;
    los.strace.dy = t2->y - t1->y;
    los.t2x = t2->x;
    los.t2y = t2->y;

    if (t1->x < t2->x)
    {
        los.bbox[BOXRIGHT] = t2->x;
        los.bbox[BOXLEFT] = t1->x;
    }
    else
    {
        los.bbox[BOXRIGHT] = t1->x;
        los.bbox[BOXLEFT] = t2->x;
    }
    if (t1->y < t2->y)
    {
        los.bbox[BOXTOP] = t2->y;
        los.bbox[BOXBOTTOM] = t1->y;
    }
    else
    {
        los.bbox[BOXTOP] = t1->y;
        los.bbox[BOXBOTTOM] = t2->y;
    }

    // The root is the last node.
    return P_CrossBSPNode(numnodes - 1, &los);
}
