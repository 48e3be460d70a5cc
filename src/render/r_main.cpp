#include "r_main.h"

#include "p_setup.h"
#include "r_defs.h"
#include "vorndef.h"

bool setsizeneeded;
int viewwindowx, viewwindowy;
int scaledviewwidth = SCREENWIDTH;
int viewheight = SCREENHEIGHT;
fixed_t viewx, viewy;
int validcount = 1;

// stub: renderer start-up (textures, flats, sprites, colour maps, tables).
void R_Init() {}
// stub: view size changes.
void R_ExecuteSetViewSize() { setsizeneeded = false; }
// stub: the 3-D view.
void R_RenderPlayerView(player_t *) {}
// stub: the view border.
void R_FillBackScreen() {}
void R_DrawViewBorder() {}

angle_t R_PointToAngle2(fixed_t x1, fixed_t y1, fixed_t x2, fixed_t y2)
{
    // Differences wrap as 32-bit values, like every other coordinate sum.
    fixed_t x = (fixed_t)((uint32_t)x2 - (uint32_t)x1);
    fixed_t y = (fixed_t)((uint32_t)y2 - (uint32_t)y1);

    if (!x && !y)
        return 0;

    // Magnitudes as unsigned 32-bit values, so that 0x80000000 is 2^31.
    unsigned ax = x < 0 ? 0u - (unsigned)x : (unsigned)x;
    unsigned ay = y < 0 ? 0u - (unsigned)y : (unsigned)y;

    if (x >= 0)
    {
        if (y >= 0)
            return ax > ay ? tantoangle[SlopeDiv(ay, ax)] : ANGLE_90 - 1 - tantoangle[SlopeDiv(ax, ay)];
        return ax > ay ? 0u - tantoangle[SlopeDiv(ay, ax)] : ANGLE_270 + tantoangle[SlopeDiv(ax, ay)];
    }
    if (y >= 0)
        return ax > ay ? ANGLE_180 - 1 - tantoangle[SlopeDiv(ay, ax)] : ANGLE_90 + tantoangle[SlopeDiv(ax, ay)];
    return ax > ay ? ANGLE_180 + tantoangle[SlopeDiv(ay, ax)] : ANGLE_270 - 1 - tantoangle[SlopeDiv(ax, ay)];
}

angle_t R_PointToAngle(fixed_t x, fixed_t y)
{
    return R_PointToAngle2(viewx, viewy, x, y);
}

// The side of a point relative to a partition line from (lx, ly) along
// (ldx, ldy). Differences wrap as 32-bit values.
static int PointOnPartitionSide(fixed_t x, fixed_t y, fixed_t lx, fixed_t ly, fixed_t ldx, fixed_t ldy)
{
    if (!ldx)
        return x <= lx ? ldy > 0 : ldy < 0;
    if (!ldy)
        return y <= ly ? ldx < 0 : ldx > 0;

    x -= lx;
    y -= ly;

    // Opposite signs decide without a multiplication.
    if ((ldy ^ ldx ^ x ^ y) < 0)
        return (ldy ^ x) < 0;

    return FixedMul(y, ldx >> FIXED_SHIFT) >= FixedMul(ldy >> FIXED_SHIFT, x);
}

int R_PointOnSide(fixed_t x, fixed_t y, const node_t *node)
{
    return PointOnPartitionSide(x, y, node->x, node->y, node->dx, node->dy);
}

int R_PointOnSegSide(fixed_t x, fixed_t y, const seg_t *line)
{
    fixed_t lx = line->v1->x;
    fixed_t ly = line->v1->y;
    return PointOnPartitionSide(x, y, lx, ly, line->v2->x - lx, line->v2->y - ly);
}

subsector_t *R_PointInSubsector(fixed_t x, fixed_t y)
{
    // The level loader has checked that the nodes form a tree rooted at the
    // last node, so this walk ends at a subsector.
    if (numnodes == 0)
        return subsectors;

    int nodenum = numnodes - 1;
    while (!(nodenum & NF_SUBSECTOR))
    {
        const node_t *node = &nodes[nodenum];
        nodenum = node->children[R_PointOnSide(x, y, node)];
    }
    return &subsectors[nodenum & ~NF_SUBSECTOR];
}
