/*
 * Walks the BSP tree from the viewer outwards and hands visible runs of wall columns to
 * R_StoreWallRange. Solid walls close their columns in solidsegs, so what comes later is drawn
 * only in the gaps, and branches whose box falls entirely in closed columns are skipped. This
 * works only in near-to-far order and with a list reset by R_ClearClipSegs before the walk.
 * R_Subsector sets the front sector and the two planes, then R_AddLine sets the current seg and
 * back sector, globals that must be in place before a wall is stored.
 */
#include "r_bsp.h"

#include "d_player.h"
#include "i_system.h"
#include "m_bbox.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "r_main.h"
#include "r_plane.h"
#include "r_segs.h"
#include "r_sky.h"
#include "r_things.h"

#include <cstring>

seg_t *curline;
side_t *sidedef;
line_t *linedef;
sector_t *frontsector;
sector_t *backsector;
int doorclosed;

drawseg_t *drawsegs;
int ds_p;
int maxdrawsegs;

namespace
{
struct cliprange_t
{
    int16_t first, last;
};

// Covered column ranges, between the two sentinels; newend is one past the
// last used entry. At most 160 ranges fit between the sentinels.
constexpr int MAXSEGS = 321;
// Kept sorted, with at least one open column between neighbours, since ranges that touch are
// merged. That is what lets a single range answer whether something is hidden.
cliprange_t solidsegs[MAXSEGS];
int newend;

// The back substitute sector, reused by every two-sided seg of the frame.
sector_t backtempsec;

// Draws the columns first..last of curline (no clipping list change).
inline void Store(int first, int last)
{
    R_StoreWallRange(first, last);
}

// Draws the open parts of first..last and closes them. With 10..20 and 30..40 closed, a wall over
// 15..35 draws 21..29 and leaves one range, 10..40.
void R_ClipSolidWallSegment(int first, int last)
{
    int start = 0;
    // Finds the first range that overlaps or touches the wall; the - 1 lets a wall starting at 21
    // join a range ending at 20. The right sentinel ends the search.
    while (solidsegs[start].last < first - 1)
        start++;

    if (first < solidsegs[start].first)
    {
        if (last < solidsegs[start].first - 1)
        {
            // A fragment entirely visible: insert a new range.
            Store(first, last);
            // Tested before the move, which would otherwise push the last entry past the array.
            if (newend >= MAXSEGS)
                I_Error("R_ClipSolidWallSegment: too many ranges");
            std::memmove(&solidsegs[start + 1], &solidsegs[start], (newend - start) * sizeof(cliprange_t));
            newend++;
            solidsegs[start].first = (int16_t)first;
            solidsegs[start].last = (int16_t)last;
            return;
        }
        // A fragment above start.
        Store(first, solidsegs[start].first - 1);
        solidsegs[start].first = (int16_t)first;
    }

    if (last <= solidsegs[start].last)
        return;

    int next = start;
    // A wall that reaches the right edge of the view also meets the right sentinel. It is then
    // merged into it, and the joined range, ending at 0x7fff, takes over as the terminator.
    while (last >= solidsegs[next + 1].first - 1)
    {
        // The gap between two ranges.
        Store(solidsegs[next].last + 1, solidsegs[next + 1].first - 1);
        next++;
        if (last <= solidsegs[next].last)
        {
            solidsegs[start].last = solidsegs[next].last;
            goto crunch;
        }
    }

    // A fragment after next.
    Store(solidsegs[next].last + 1, last);
    solidsegs[start].last = (int16_t)last;

crunch:
    // The range grew without reaching another, so there is nothing to remove.
    if (next == start)
        return;
    // Remove the ranges swallowed by start.
    std::memmove(&solidsegs[start + 1], &solidsegs[next + 1], (newend - next - 1) * sizeof(cliprange_t));
    // In the 10..40 example start is 1, next is 2 and newend is 4: one entry moves down and newend
    // becomes 3.
    newend -= next - start;
}

// Finds the same gaps as the solid version but leaves the list alone, because farther walls can
// still be seen through this one. With 10..20 and 30..40 closed, 15..35 draws 21..29 and both
// ranges stay.
void R_ClipPassWallSegment(int first, int last)
{
    int start = 0;
    while (solidsegs[start].last < first - 1)
        start++;

    if (first < solidsegs[start].first)
    {
        if (last < solidsegs[start].first - 1)
        {
            Store(first, last);
            return;
        }
        Store(first, solidsegs[start].first - 1);
    }

    if (last <= solidsegs[start].last)
        return;

    while (last >= solidsegs[start + 1].first - 1)
    {
        Store(solidsegs[start].last + 1, solidsegs[start + 1].first - 1);
        start++;
        if (last <= solidsegs[start].last)
            return;
    }
    Store(solidsegs[start].last + 1, last);
}

// Whether the back sector is a shut door or lift that hides what is behind.
bool R_DoorClosed()
{
    // Being shut is not enough. Where the back ceiling is lower or the back floor higher than in
    // front, a texture must cover the step, or the seg stays see-through. Two sky ceilings also
    // keep it open.
    return backsector->ceilingheight <= backsector->floorheight &&
           (backsector->ceilingheight >= frontsector->ceilingheight || curline->sidedef->toptexture) &&
           (backsector->floorheight <= frontsector->floorheight || curline->sidedef->bottomtexture) &&
           (backsector->ceilingpic != skyflatnum || frontsector->ceilingpic != skyflatnum);
}

// Clips the view-relative angles of a span to the field of view; false when
// the span lies wholly outside it.
inline bool ClipToView(angle_t &angle1, angle_t &angle2, angle_t span)
{
    // Unsigned wrap-around folds both limits into one comparison. With clipangle at 45 degrees, a
    // span from 60 to 30 is 15 over the left limit, less than its width of 30, so it is cut to
    // 45..30. A span from 60 to 50 is over by 15 against a width of 10 and is rejected.
    angle_t tspan = angle1 + clipangle;
    if (tspan > 2 * clipangle)
    {
        tspan -= 2 * clipangle;
        if (tspan >= span)
            return false;
        angle1 = clipangle;
    }
    tspan = clipangle - angle2;
    if (tspan > 2 * clipangle)
    {
        tspan -= 2 * clipangle;
        if (tspan >= span)
            return false;
        angle2 = 0u - clipangle;
    }
    return true;
}

// The view angle of the last seg end seen in this subsector: the segs of a
// subsector mostly run around it end to start, so most starts are the
// previous seg's end.
struct VertexAngle
{
    // Null matches no vertex, so the first seg of a subsector computes its own start angle.
    const vertex_t *v = nullptr;
    angle_t angle = 0;
};

void R_AddLine(seg_t *line, VertexAngle &last)
{
    curline = line;

    angle_t angle1 = line->v1 == last.v ? last.angle : R_PointToAngle(line->v1->x, line->v1->y);
    angle_t angle2 = R_PointToAngle(line->v2->x, line->v2->y);
    // Saved before any early return, so the next seg can reuse the angle even when this one is not
    // drawn.
    last.v = line->v2;
    last.angle = angle2;
    // Seen from the front, the first end lies to the left and has the larger angle: 100 less 40
    // gives 60. From behind, 40 less 100 wraps to 300 and fails the test below.
    angle_t span = angle1 - angle2;

    // Back side or edge-on.
    if (span >= ANGLE_180)
        return;

    // Taken before the view angle is subtracted and the span clipped, so it is the true direction
    // of the seg's start.
    rw_angle1 = angle1;
    angle1 -= viewangle;
    angle2 -= viewangle;

    if (!ClipToView(angle1, angle2, span))
        return;

    // Adding 90 degrees moves the clipped angle into the positive range the table is indexed by.
    int x1 = viewangletox[(angle1 + ANGLE_90) >> ANGLE_TO_FINE_SHIFT];
    int x2 = viewangletox[(angle2 + ANGLE_90) >> ANGLE_TO_FINE_SHIFT];
    // The seg falls between two column edges and covers none. Otherwise x2 is one past its last
    // column, hence the x2 - 1 in the calls below.
    if (x1 >= x2)
        return;

    backsector = nullptr;
    if (!line->backsector)
    {
        R_ClipSolidWallSegment(x1, x2 - 1);
        return;
    }

    // Sectors without a height transfer skip the call. The substitute shares one buffer, so it
    // holds only until the next seg that needs one.
    backsector = line->backsector->heightsec == -1
                     ? line->backsector
                     : R_FakeFlat(line->backsector, &backtempsec, nullptr, nullptr, true);
    doorclosed = 0;

    // No opening is left between the two sectors, so the seg blocks the view like a one-sided
    // wall.
    if (backsector->ceilingheight <= frontsector->floorheight ||
        backsector->floorheight >= frontsector->ceilingheight)
    {
        R_ClipSolidWallSegment(x1, x2 - 1);
        return;
    }

    if ((doorclosed = R_DoorClosed()))
    {
        R_ClipSolidWallSegment(x1, x2 - 1);
        return;
    }

    // A step in floor or ceiling needs its edges drawn, but the opening stays visible, so the
    // columns are not closed.
    if (backsector->ceilingheight != frontsector->ceilingheight ||
        backsector->floorheight != frontsector->floorheight)
    {
        R_ClipPassWallSegment(x1, x2 - 1);
        return;
    }

    // Identical sectors on both sides with nothing in the middle draw nothing.
    if (backsector->ceilingpic == frontsector->ceilingpic && backsector->floorpic == frontsector->floorpic &&
        backsector->lightlevel == frontsector->lightlevel && !curline->sidedef->midtexture &&
        backsector->floor_xoffs == frontsector->floor_xoffs && backsector->floor_yoffs == frontsector->floor_yoffs &&
        backsector->ceiling_xoffs == frontsector->ceiling_xoffs &&
        backsector->ceiling_yoffs == frontsector->ceiling_yoffs &&
        backsector->floorlightsec == frontsector->floorlightsec &&
        backsector->ceilinglightsec == frontsector->ceilinglightsec)
        return;

    // The heights match, but a flat, a light, an offset or a middle texture makes this edge
    // matter.
    R_ClipPassWallSegment(x1, x2 - 1);
}

// Indexes of the silhouette corners of a box, by the view point's position.
const int checkcoord[12][4] = {{3, 0, 2, 1}, {3, 0, 2, 0}, {3, 1, 2, 0}, {0, 0, 0, 0}, {2, 0, 2, 1}, {0, 0, 0, 0},
                               {3, 1, 3, 0}, {0, 0, 0, 0}, {2, 0, 3, 1}, {2, 1, 3, 1}, {2, 1, 3, 0}, {0, 0, 0, 0}};

// Says whether any part of a node's box may be seen. It errs towards true, which costs time but
// never loses a wall.
bool R_CheckBBox(const fixed_t *bspcoord)
{
    int boxx = viewx <= bspcoord[BOXLEFT] ? 0 : viewx < bspcoord[BOXRIGHT] ? 1 : 2;
    int boxy = viewy >= bspcoord[BOXTOP] ? 0 : viewy > bspcoord[BOXBOTTOM] ? 1 : 2;
    // Rows are 4 apart, so positions run 0 to 2, 4 to 6 and 8 to 10. Position 5 is the viewer
    // inside the box, which always counts as visible.
    int boxpos = (boxy << 2) + boxx;
    if (boxpos == 5)
        return true;

    fixed_t x1 = bspcoord[checkcoord[boxpos][0]];
    fixed_t y1 = bspcoord[checkcoord[boxpos][1]];
    fixed_t x2 = bspcoord[checkcoord[boxpos][2]];
    fixed_t y2 = bspcoord[checkcoord[boxpos][3]];

    angle_t angle1 = R_PointToAngle(x1, y1) - viewangle;
    angle_t angle2 = R_PointToAngle(x2, y2) - viewangle;
    angle_t span = angle1 - angle2;

    // Sitting on a line.
    if (span >= ANGLE_180)
        return true;

    if (!ClipToView(angle1, angle2, span))
        return false;

    int sx1 = viewangletox[(angle1 + ANGLE_90) >> ANGLE_TO_FINE_SHIFT];
    int sx2 = viewangletox[(angle2 + ANGLE_90) >> ANGLE_TO_FINE_SHIFT];
    // The box is too narrow to reach a column.
    if (sx1 == sx2)
        return false;
    sx2--;

    int start = 0;
    // Hidden means one closed range holds the whole span: with 10..40 closed, 12..30 is hidden and
    // 5..30 is not.
    while (solidsegs[start].last < sx2)
        start++;
    return !(sx1 >= solidsegs[start].first && sx2 <= solidsegs[start].last);
}

void R_Subsector(int num)
{
    if (num < 0 || num >= numsubsectors)
        I_Error("R_Subsector: ss %i with numss = %i", num, numsubsectors);

    sector_t tempsec; // the front substitute, for this subsector only
    int floorlightlevel, ceilinglightlevel;
    subsector_t *sub = &subsectors[num];
    sector_t *real = sub->sector;
    if (real->heightsec == -1)
    {
        // No height transfer: the sector itself (R_FakeFlat's first part).
        frontsector = real;
        // A sector may borrow its floor or ceiling light from another sector; -1 means it uses its
        // own.
        floorlightlevel = real->floorlightsec == -1 ? real->lightlevel : sectors[real->floorlightsec].lightlevel;
        ceilinglightlevel =
            real->ceilinglightsec == -1 ? real->lightlevel : sectors[real->ceilinglightsec].lightlevel;
    }
    else
        frontsector = R_FakeFlat(real, &tempsec, &floorlightlevel, &ceilinglightlevel, false);

    const sector_t *control = real->heightsec != -1 ? &sectors[real->heightsec] : nullptr;

    // A floor at or above the eye cannot be seen, so it gets no plane, unless the control sector
    // has a sky ceiling.
    if (frontsector->floorheight < viewz || (control && control->ceilingpic == skyflatnum))
        floorplane = R_FindPlane(frontsector->floorheight, frontsector->floorpic, floorlightlevel,
                                 frontsector->floor_xoffs, frontsector->floor_yoffs);
    else
        floorplane = nullptr;

    // The mirror case for ceilings, except that a sky ceiling gets a plane at any height.
    if (frontsector->ceilingheight > viewz || frontsector->ceilingpic == skyflatnum ||
        (control && control->floorpic == skyflatnum))
        ceilingplane = R_FindPlane(frontsector->ceilingheight, frontsector->ceilingpic, ceilinglightlevel,
                                   frontsector->ceiling_xoffs, frontsector->ceiling_yoffs);
    else
        ceilingplane = nullptr;

    // Takes the real sector, not the substitute, which ends with this call.
    R_AddSprites(real);

    seg_t *line = &segs[sub->firstline];
    VertexAngle last;
    for (int count = sub->numlines; count > 0; count--)
        R_AddLine(line++, last);

    // The substitute goes out of scope here; nothing keeps pointing at it.
    frontsector = nullptr;
}
} // namespace

void R_ClearClipSegs()
{
    // These two cover everything left and right of the view, so each search meets a range and
    // stops. In a view 320 wide, columns 0 to 319 start open.
    solidsegs[0].first = -0x7fff;
    solidsegs[0].last = -1;
    solidsegs[1].first = (int16_t)viewwidth;
    solidsegs[1].last = 0x7fff;
    newend = 2;
}

void R_ResetBsp()
{
    // Forgets the arrays without freeing them, and zeroes the capacity with them so it never
    // promises room that the pointers lack.
    drawsegs = nullptr;
    drawsegcols = nullptr; // grown with drawsegs
    maxdrawsegs = 0;
    ds_p = 0;
}

void R_ClearDrawSegs()
{
    // Keeps the array and its capacity for reuse by the next frame.
    ds_p = 0;
}

// The near side is handled by recursion and the far side by the loop, so the stack grows only with
// near branches.
void R_RenderBSPNode(int bspnum)
{
    while (!(bspnum & NF_SUBSECTOR))
    {
        const node_t *bsp = &nodes[bspnum];
        int side = R_PointOnNodeSide(viewx, viewy, bsp);
        R_RenderBSPNode(bsp->children[side]);
        // Asked after the near side is drawn, since its walls may have closed the columns this box
        // needs.
        if (!R_CheckBBox(bsp->bbox[side ^ 1]))
            return;
        bspnum = bsp->children[side ^ 1];
    }
    // A child of 0x8005 means subsector 5. -1 has the bit set as well and stands for a tree
    // without nodes, whose one subsector is 0.
    R_Subsector(bspnum == -1 ? 0 : bspnum & ~NF_SUBSECTOR);
}

// Gives the sector as it should look from the viewer's height. Without a height transfer it
// returns sec itself; otherwise it fills and returns tempsec, which must outlive the use of the
// result. Either light pointer may be null.
sector_t *R_FakeFlat(sector_t *sec, sector_t *tempsec, int *floorlightlevel, int *ceilinglightlevel, bool back)
{
    if (floorlightlevel)
        *floorlightlevel = sec->floorlightsec == -1 ? sec->lightlevel : sectors[sec->floorlightsec].lightlevel;
    if (ceilinglightlevel)
        *ceilinglightlevel =
            sec->ceilinglightsec == -1 ? sec->lightlevel : sectors[sec->ceilinglightsec].lightlevel;

    if (sec->heightsec == -1)
        return sec;

    const sector_t *s = &sectors[sec->heightsec];
    int viewsec = viewplayer->mo->subsector->sector->heightsec;
    const sector_t *vs = viewsec != -1 ? &sectors[viewsec] : nullptr;
    // Judged by the control sector of the place where the viewer stands, not by that of sec.
    bool underwater = vs && viewz <= vs->floorheight;

    *tempsec = *sec;
    tempsec->floorheight = s->floorheight;
    tempsec->ceilingheight = s->ceilingheight;

    if (underwater)
    {
        tempsec->floorheight = sec->floorheight;
        // Seen from below, the space runs from the real floor to one fixed-point unit under the
        // control floor.
        tempsec->ceilingheight = s->floorheight - 1;
    }

    auto lights_from_control = [&]() {
        tempsec->lightlevel = s->lightlevel;
        if (floorlightlevel)
            *floorlightlevel = s->floorlightsec == -1 ? s->lightlevel : sectors[s->floorlightsec].lightlevel;
        if (ceilinglightlevel)
            *ceilinglightlevel =
                s->ceilinglightsec == -1 ? s->lightlevel : sectors[s->ceilinglightsec].lightlevel;
    };

    // A back sector is given the look from below only if the eye is also under its own control
    // floor.
    if ((underwater && !back) || viewz <= s->floorheight)
    {
        tempsec->floorpic = s->floorpic;
        tempsec->floor_xoffs = s->floor_xoffs;
        tempsec->floor_yoffs = s->floor_yoffs;

        if (underwater)
        {
            if (s->ceilingpic == skyflatnum)
            {
                // The floor ends up one unit above the ceiling, so no space is left between them,
                // and both wear the same flat.
                tempsec->floorheight = tempsec->ceilingheight + 1;
                tempsec->ceilingpic = tempsec->floorpic;
                tempsec->ceiling_xoffs = tempsec->floor_xoffs;
                tempsec->ceiling_yoffs = tempsec->floor_yoffs;
            }
            else
            {
                tempsec->ceilingpic = s->ceilingpic;
                tempsec->ceiling_xoffs = s->ceiling_xoffs;
                tempsec->ceiling_yoffs = s->ceiling_yoffs;
            }
        }
        lights_from_control();
    }
    else if (vs && viewz >= vs->ceilingheight && sec->ceilingheight > s->ceilingheight)
    {
        // The viewer is above the control ceiling.
        tempsec->ceilingheight = s->ceilingheight;
        // Floor above ceiling again leaves no space; the block below opens it up to the real
        // ceiling unless the control floor is sky.
        tempsec->floorheight = s->ceilingheight + 1;
        tempsec->floorpic = tempsec->ceilingpic = s->ceilingpic;
        tempsec->floor_xoffs = tempsec->ceiling_xoffs = s->ceiling_xoffs;
        tempsec->floor_yoffs = tempsec->ceiling_yoffs = s->ceiling_yoffs;

        if (s->floorpic != skyflatnum)
        {
            tempsec->ceilingheight = sec->ceilingheight;
            tempsec->floorpic = s->floorpic;
            tempsec->floor_xoffs = s->floor_xoffs;
            tempsec->floor_yoffs = s->floor_yoffs;
        }
        lights_from_control();
    }
    return tempsec;
}
