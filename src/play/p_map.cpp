/*
 * Checks whether things can stand, move, slide or teleport to a spot, and carries shots, aiming,
 * use, splash damage and moving floors or ceilings to what they reach. The public functions fill
 * the variables below and then pass a callback to a block or path iterator; a callback returns
 * true to go on and false to stop, and leaves its results in those same variables. That state is
 * shared, so a nested move or attack replaces it, and a caller has to read its results before
 * starting another. Position checks are not pure queries: they may deal damage or pick things up
 * on the way.
 */
#include "p_map.h"

#include "d_player.h"
#include "i_system.h"
#include "m_bbox.h"
#include "m_random.h"
#include "p_inter.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "p_sight.h"
#include "p_spec.h"
#include "p_switch.h"
#include "p_tick.h"
#include "r_main.h"
#include "r_sky.h"
#include "s_sound.h"
#include "sounds.h"
#include "vornstat.h"
#include "z_zone.h"

// This and the other tm variables describe the last position check. SetCheckState fills them, and
// they hold until the next check by any thing.
mobj_t *tmthing;
int tmflags;
fixed_t tmx, tmy;
fixed_t tmbbox[4];
// The highest floor, lowest ceiling and lowest floor met so far under the checked box, so the
// thing must fit between the first two.
fixed_t tmfloorz, tmceilingz, tmdropoffz;
// The line that last lowered tmceilingz, or null while the ceiling is still that of the sector
// under the centre.
line_t *ceilingline;
// Set once the opening is known to be tall enough for the thing, so a failed move with this true
// failed on the thing's height position or on a ledge, not for lack of room.
bool floatok;

// Special lines touched by the last check. The array keeps its size between checks; only
// numspechit is reset.
line_t **spechit;
int numspechit;
int spechit_max;

mobj_t *linetarget;
mobj_t *shootthing;
fixed_t shootz;
int la_damage;
// Scales the intercept fractions: fraction times this range is the distance from the shooter.
fixed_t attackrange;
fixed_t aimslope;
// The vertical window still open to the aim. Each opening passed can only narrow it.
fixed_t topslope, bottomslope;

// crushchange is the input to PIT_ChangeSector, and nofit is its answer, gathered over all the
// things it sees.
bool crushchange, nofit;

namespace
{

// Sliding.
mobj_t *slidemo;
// Fractions of the whole move at which a wall was met; FIXED_ONE + 1 stands for no wall.
fixed_t bestslidefrac, secondslidefrac;
line_t *bestslideline, *secondslideline;
// The part of the move still to be made, which P_HitSlideLine rewrites in place.
fixed_t tmxmove, tmymove;

// Use and splash damage.
mobj_t *usething;
mobj_t *bombspot;
mobj_t *bombsource;
// Serves both as the damage at the centre and as the reach in whole map units, since one point is
// lost per unit.
int bombdamage;

// Pain elemental spawn check.
int32_t pe_x, pe_y, ls_x, ls_y;

// Negates in unsigned arithmetic, because negating the lowest signed value would overflow. That
// one value comes back unchanged, still negative.
fixed_t Abs(fixed_t v)
{
    return v < 0 ? (fixed_t)(0u - (uint32_t)v) : v;
}

// A line counts as two-sided only with the flag and a sector behind it; a
// line flagged two-sided without a back sector is a wall everywhere.
bool TwoSided(const line_t *ld)
{
    return (ld->flags & ML_TWOSIDED) && ld->backsector;
}

// P_LineOpening, with a missing back sector giving no opening (as a line
// without a left side does) instead of a null sector.
void LineOpening(const line_t *ld)
{
    if (!ld->backsector)
    {
        // Only openrange is set here; opentop, openbottom and lowfloor keep values from an earlier
        // line. Callers must test openrange first or know that a back sector exists.
        openrange = 0;
        return;
    }
    P_LineOpening(ld);
}

// Block column or row of a coordinate, clamped to the blockmap: the block
// iterators pass blocks outside it, so clamping the ranges changes nothing
// but the number of empty iterations.
int BlockX(fixed_t x)
{
    int b = (x - bmaporgx) >> MAPBLOCKSHIFT;
    // The limits lie one block outside the map on each side. With a width of 40, block 55 becomes
    // 40 and block -7 becomes -1, both still outside.
    return b < -1 ? -1 : b > bmapwidth ? bmapwidth : b;
}

int BlockY(fixed_t y)
{
    int b = (y - bmaporgy) >> MAPBLOCKSHIFT;
    return b < -1 ? -1 : b > bmapheight ? bmapheight : b;
}

void AddSpecHit(line_t *ld)
{
    // The capacity goes 8, 16, 32 and so on. Growing may move the array, so keep indexes into it
    // across a call, not pointers.
    if (numspechit >= spechit_max)
    {
        spechit_max = spechit_max ? spechit_max * 2 : 8;
        spechit = (line_t **)Z_Realloc(spechit, sizeof *spechit * (size_t)spechit_max, PU_STATIC, nullptr);
    }
    spechit[numspechit++] = ld;
}

// Sets the position-check state for a thing tried at (x, y).
void SetCheckState(mobj_t *thing, fixed_t x, fixed_t y)
{
    tmthing = thing;
    tmflags = thing->flags;
    tmx = x;
    tmy = y;
    tmbbox[BOXTOP] = y + thing->radius;
    tmbbox[BOXBOTTOM] = y - thing->radius;
    tmbbox[BOXRIGHT] = x + thing->radius;
    tmbbox[BOXLEFT] = x - thing->radius;

    subsector_t *newsubsec = R_PointInSubsector(x, y);
    // The heights start from the sector under the centre point; PIT_CheckLine then tightens them
    // for each line the box straddles.
    ceilingline = nullptr;
    tmfloorz = tmdropoffz = newsubsec->sector->floorheight;
    tmceilingz = newsubsec->sector->ceilingheight;
    // Lines are marked with this count when visited, so one that spans several blocks is handled
    // once per check. Without a new value, lines seen in the last check would be skipped.
    validcount++;
    numspechit = 0;
}

// Runs func on the things near the box, stopping at the first false. Things are linked into the
// block of their centre only, so the box is widened by MAXRADIUS to find those that reach in from
// a neighbouring block.
bool ThingsInBox(bool (*func)(mobj_t *))
{
    int xl = BlockX(tmbbox[BOXLEFT] - MAXRADIUS);
    int xh = BlockX(tmbbox[BOXRIGHT] + MAXRADIUS);
    int yl = BlockY(tmbbox[BOXBOTTOM] - MAXRADIUS);
    int yh = BlockY(tmbbox[BOXTOP] + MAXRADIUS);
    for (int bx = xl; bx <= xh; bx++)
        for (int by = yl; by <= yh; by++)
            if (!P_BlockThingsIterator(bx, by, func))
                return false;
    return true;
}

// Returns true when the thing does not stop tmthing. Damage from missiles and charges, and
// pickups, happen right here, even if the move is later refused.
bool PIT_CheckThing(mobj_t *thing)
{
    if (!(thing->flags & (MF_SOLID | MF_SPECIAL | MF_SHOOTABLE)))
        return true;
    // Both boxes are squares, so being clear on one axis is enough. With radii 20 and 16, centres
    // 36 units apart on x just touch, and that counts as clear.
    fixed_t blockdist = thing->radius + tmthing->radius;
    if (Abs(thing->x - tmx) >= blockdist || Abs(thing->y - tmy) >= blockdist)
        return true;
    if (thing == tmthing)
        return true;

    // A charging lost soul slams into it.
    if (tmthing->flags & MF_SKULLFLY)
    {
        // A factor from 1 to 8 times the base damage: a base of 3 gives 3 to 24.
        int damage = ((P_Random(pr_skullfly) % 8) + 1) * tmthing->info->damage;
        P_DamageMobj(thing, tmthing, tmthing, damage);
        tmthing->flags &= ~MF_SKULLFLY;
        // The charge ends here: flag and speed are cleared and the spawn state is set, so the next
        // check does not slam again.
        tmthing->momx = tmthing->momy = tmthing->momz = 0;
        P_SetMobjState(tmthing, tmthing->info->spawnstate);
        return false;
    }

    if (tmthing->flags & MF_MISSILE)
    {
        // Both height tests are strict, so a missile exactly level with the top or bottom still
        // hits.
        if (tmthing->z > thing->z + thing->height)
            return true; // over it
        if (tmthing->z + tmthing->height < thing->z)
            return true; // under it

        // For a missile, target holds the thing that fired it, which may be null. It is also
        // passed on as the source of the damage.
        mobj_t *shooter = tmthing->target;
        if (shooter && (shooter->type == thing->type || (shooter->type == MT_KNIGHT && thing->type == MT_BRUISER) ||
                        (shooter->type == MT_BRUISER && thing->type == MT_KNIGHT)))
        {
            // Monsters do not hurt their own kind.
            if (thing == shooter)
                return true;
            if (thing->type != MT_PLAYER)
                return false;
        }

        // Things that cannot be hurt stop a missile only if they are solid.
        if (!(thing->flags & MF_SHOOTABLE))
            return !(thing->flags & MF_SOLID);

        int damage = ((P_Random(pr_damage) % 8) + 1) * tmthing->info->damage;
        P_DamageMobj(thing, tmthing, tmthing->target, damage);
        return false;
    }

    if (thing->flags & MF_SPECIAL)
    {
        // Read before the touch, because a pickup may remove the thing.
        bool solid = thing->flags & MF_SOLID;
        if (tmflags & MF_PICKUP)
            P_TouchSpecialThing(thing, tmthing);
        return !solid;
    }

    // A solid thing blocks unless it has MF_NOCLIP. From demo version 200 on, a mover that is not
    // solid itself passes through; with older versions it is stopped too.
    return !((thing->flags & MF_SOLID) && !(thing->flags & MF_NOCLIP) &&
             ((tmthing->flags & MF_SOLID) || demo_version < 200));
}

bool PIT_CheckLine(line_t *ld)
{
    // A box that merely touches the line's bounding box is not in contact, so a thing can stand
    // flush against a wall.
    if (tmbbox[BOXRIGHT] <= ld->bbox[BOXLEFT] || tmbbox[BOXLEFT] >= ld->bbox[BOXRIGHT] ||
        tmbbox[BOXTOP] <= ld->bbox[BOXBOTTOM] || tmbbox[BOXBOTTOM] >= ld->bbox[BOXTOP])
        return true;
    // The bounding boxes overlap, but a slanted line may still miss the thing; -1 means the line
    // really cuts through the box.
    if (P_BoxOnLineSide(tmbbox, ld) != -1)
        return true;

    if (!ld->backsector)
        return false; // one-sided

    // Missiles ignore both blocking flags and are stopped by the opening's height alone. Players
    // ignore ML_BLOCKMONSTERS.
    if (!(tmthing->flags & MF_MISSILE))
    {
        if (ld->flags & ML_BLOCKING)
            return false;
        if (!tmthing->player && (ld->flags & ML_BLOCKMONSTERS))
            return false;
    }

    // Example: from floor 0 and ceiling 128, a line with openbottom 24, opentop 96 and lowfloor 0
    // leaves a gap of 24 to 96 and a dropoff at 0. Whether the thing fits is left to the caller.
    LineOpening(ld);
    if (opentop < tmceilingz)
    {
        tmceilingz = opentop;
        ceilingline = ld;
    }
    if (openbottom > tmfloorz)
        tmfloorz = openbottom;
    if (lowfloor < tmdropoffz)
        tmdropoffz = lowfloor;

    // Only noted here. P_TryMove triggers the crossing once the move has been made, so a refused
    // move sets nothing off.
    if (ld->special)
        AddSpecHit(ld);
    return true;
}

// Clears the arrival spot for P_TeleportMove. Going on after each hit makes sure that everything
// shootable in the spot is struck, while a monster not allowed to do this fails at the first one
// without hurting it.
bool PIT_StompThing(mobj_t *thing)
{
    if (!(thing->flags & MF_SHOOTABLE))
        return true;
    fixed_t blockdist = thing->radius + tmthing->radius;
    if (Abs(thing->x - tmx) >= blockdist || Abs(thing->y - tmy) >= blockdist)
        return true;
    if (thing == tmthing)
        return true;
    // Monsters telefrag only on the boss level.
    if (!tmthing->player && gamemap != 30)
        return false;
    P_DamageMobj(thing, tmthing, tmthing, 10000);
    return true;
}

// --- Sliding ---------------------------------------------------------------

void P_HitSlideLine(line_t *ld)
{
    // Bouncing needs all of this: a fast move, feet on the floor and a floor more slippery than
    // normal. Otherwise the move is just clipped to the wall.
    bool icyfloor = !compatibility && P_AproxDistance(tmxmove, tmymove) > 4 * FIXED_ONE && variable_friction &&
                    slidemo->z <= slidemo->floorz && P_GetFriction(slidemo, nullptr) > ORIG_FRICTION;

    if (ld->slopetype == ST_HORIZONTAL)
    {
        // A horizontal wall stops only the y part. On ice a mostly head-on hit is thrown back at
        // half speed; a glancing one loses its y part like any other.
        if (icyfloor && Abs(tmymove) > Abs(tmxmove))
        {
            S_StartSound(slidemo, sfx_oof);
            tmxmove /= 2;
            tmymove = -tmymove / 2;
        }
        else
            tmymove = 0;
        return;
    }
    if (ld->slopetype == ST_VERTICAL)
    {
        if (icyfloor && Abs(tmxmove) > Abs(tmymove))
        {
            S_StartSound(slidemo, sfx_oof);
            tmxmove = -tmxmove / 2;
            tmymove /= 2;
        }
        else
            tmxmove = 0;
        return;
    }

    int side = P_PointOnLineSide(slidemo->x, slidemo->y, ld);
    angle_t lineangle = R_PointToAngle2(0, 0, ld->dx, ld->dy);
    // Turns the line's direction round when the mover is behind it, so the angles below are
    // measured as if from the front.
    if (side == 1)
        lineangle += ANGLE_180;
    angle_t moveangle = R_PointToAngle2(0, 0, tmxmove, tmymove);
    if (demo_version >= 200)
        moveangle += 10; // no exact-angle sticking
    // Angles are unsigned and wrap, so a move slightly clockwise of the line gives a value just
    // under a full turn, not a negative one.
    angle_t deltaangle = moveangle - lineangle;
    fixed_t movelen = P_AproxDistance(tmxmove, tmymove);

    if (icyfloor && deltaangle > ANGLE_45 && deltaangle < ANGLE_90 + ANGLE_45)
    {
        // Bounce off at the mirrored angle with half the speed.
        S_StartSound(slidemo, sfx_oof);
        // The line angle less the difference mirrors the move: a line at 0 degrees hit at 60 gives
        // -60, which wraps to 300.
        moveangle = (lineangle - deltaangle) >> ANGLE_TO_FINE_SHIFT;
        movelen /= 2;
        tmxmove = FixedMul(movelen, finecosine[moveangle]);
        tmymove = FixedMul(movelen, finesine[moveangle]);
        return;
    }

    if (deltaangle > ANGLE_180)
        deltaangle += ANGLE_180;
    lineangle >>= ANGLE_TO_FINE_SHIFT;
    deltaangle >>= ANGLE_TO_FINE_SHIFT;
    // Projects the move onto the wall. At 60 degrees to the wall the cosine is 0.5, so half the
    // length is kept; the next lines lay it along the line's direction.
    fixed_t newlen = FixedMul(movelen, finecosine[deltaangle]);
    tmxmove = FixedMul(newlen, finecosine[lineangle]);
    tmymove = FixedMul(newlen, finesine[lineangle]);
}

bool PTR_SlideTraverse(intercept_t *in)
{
    // P_SlideMove asks for lines only, so a thing here means the trace was called wrongly.
    if (!in->isaline)
        I_Error("PTR_SlideTraverse: not a line?");
    line_t *li = in->d.line;

    if (!TwoSided(li))
    {
        if (P_PointOnLineSide(slidemo->x, slidemo->y, li))
            return true; // the back side of a wall does not block
    }
    else
    {
        LineOpening(li);
        // The gap must be tall enough, its top must clear the mover's head at the present height,
        // and its floor must be no more than a step up.
        if (openrange >= slidemo->height && opentop - slidemo->z >= slidemo->height &&
            openbottom - slidemo->z <= MAXSTEPHEIGHT)
            return true; // fits through
    }

    // The line blocks.
    if (in->frac < bestslidefrac)
    {
        // Intercepts come nearest first, so each trace ends at its first blocking line. The three
        // corner traces share this record, which leaves the nearest hit of them all.
        secondslidefrac = bestslidefrac;
        secondslideline = bestslideline;
        bestslidefrac = in->frac;
        bestslideline = li;
    }
    return false;
}

// --- Hitscan ---------------------------------------------------------------

bool PTR_AimTraverse(intercept_t *in)
{
    if (in->isaline)
    {
        line_t *li = in->d.line;
        if (!TwoSided(li))
            return false;

        LineOpening(li);
        if (openbottom >= opentop)
            return false; // closed

        // Slope is height over distance. With shootz at 40, an openbottom of 72 at distance 128
        // gives 0.25, and anything aimed lower than that hits the step.
        fixed_t dist = FixedMul(attackrange, in->frac);
        if (li->frontsector->floorheight != li->backsector->floorheight)
        {
            fixed_t slope = FixedDiv(openbottom - shootz, dist);
            if (slope > bottomslope)
                bottomslope = slope;
        }
        if (li->frontsector->ceilingheight != li->backsector->ceilingheight)
        {
            fixed_t slope = FixedDiv(opentop - shootz, dist);
            if (slope < topslope)
                topslope = slope;
        }
        // Once the window has shut, nothing behind this line can be aimed at.
        return topslope > bottomslope;
    }

    mobj_t *th = in->d.thing;
    if (th == shootthing)
        return true;
    if (!(th->flags & MF_SHOOTABLE))
        return true;

    // The thing's top and bottom as slopes from the shooter's eye, to be compared with the window
    // left by the lines in front.
    fixed_t dist = FixedMul(attackrange, in->frac);
    fixed_t thingtopslope = FixedDiv(th->z + th->height - shootz, dist);
    if (thingtopslope < bottomslope)
        return true; // shot over it
    fixed_t thingbottomslope = FixedDiv(th->z - shootz, dist);
    if (thingbottomslope > topslope)
        return true; // shot under it

    if (thingtopslope > topslope)
        thingtopslope = topslope;
    if (thingbottomslope < bottomslope)
        thingbottomslope = bottomslope;
    // Aims at the middle of the visible part. If 0.1 to 0.5 is in view, the slope is 0.3. Stopping
    // here makes the nearest visible thing the target.
    aimslope = (thingtopslope + thingbottomslope) / 2;
    linetarget = th;
    return false;
}

bool PTR_ShootTraverse(intercept_t *in)
{
    if (in->isaline)
    {
        line_t *li = in->d.line;
        // Done before the height tests, so a shot also triggers a special line that it passes over
        // or through.
        if (li->special)
            P_ShootSpecialLine(shootthing, li);

        if (TwoSided(li))
        {
            LineOpening(li);
            fixed_t dist = FixedMul(attackrange, in->frac);
            // Equal floors, or equal ceilings, leave no wall section there, so that slope test is
            // skipped. Otherwise the shot must pass between both edges.
            if ((li->frontsector->floorheight == li->backsector->floorheight ||
                 FixedDiv(openbottom - shootz, dist) <= aimslope) &&
                (li->frontsector->ceilingheight == li->backsector->ceilingheight ||
                 FixedDiv(opentop - shootz, dist) >= aimslope))
                return true; // the shot passes
        }

        // Hit the line: position a bit closer.
        fixed_t frac = in->frac - FixedDiv(4 * FIXED_ONE, attackrange);
        // frac now lies 4 units short of the line, so the puff appears in front of the wall. With
        // a range of 2048 that takes 1/512 off the fraction.
        fixed_t x = trace.x + FixedMul(trace.dx, frac);
        fixed_t y = trace.y + FixedMul(trace.dy, frac);
        fixed_t z = shootz + FixedMul(aimslope, FixedMul(frac, attackrange));

        // Sky is not a surface to hit. Where both sides have it, demo versions below 200 drop the
        // puff at any height, later ones only above the back ceiling.
        if (li->frontsector->ceilingpic == skyflatnum)
        {
            if (z > li->frontsector->ceilingheight)
                return false; // into the sky: no puff
            if (li->backsector && li->backsector->ceilingpic == skyflatnum &&
                (demo_version < 200 || li->backsector->ceilingheight < z))
                return false;
        }
        P_SpawnPuff(x, y, z);
        return false;
    }

    mobj_t *th = in->d.thing;
    if (th == shootthing)
        return true;
    if (!(th->flags & MF_SHOOTABLE))
        return true;

    fixed_t dist = FixedMul(attackrange, in->frac);
    // Here the slope is fixed, so the thing is hit only if the slope runs between its top and
    // bottom at this distance.
    fixed_t thingtopslope = FixedDiv(th->z + th->height - shootz, dist);
    if (thingtopslope < aimslope)
        return true; // over it
    fixed_t thingbottomslope = FixedDiv(th->z - shootz, dist);
    if (thingbottomslope > aimslope)
        return true; // under it

    fixed_t frac = in->frac - FixedDiv(10 * FIXED_ONE, attackrange);
    // 10 units short of the thing's intercept, so the effect shows in front of the body.
    fixed_t x = trace.x + FixedMul(trace.dx, frac);
    fixed_t y = trace.y + FixedMul(trace.dy, frac);
    fixed_t z = shootz + FixedMul(aimslope, FixedMul(frac, attackrange));

    if (th->flags & MF_NOBLOOD)
        P_SpawnPuff(x, y, z);
    else
        P_SpawnBlood(x, y, z, la_damage);
    // A shot of zero damage still leaves its puff or blood but hurts nobody.
    if (la_damage)
        P_DamageMobj(th, shootthing, shootthing, la_damage);
    return false;
}

// --- Use -------------------------------------------------------------------

bool PTR_UseTraverse(intercept_t *in)
{
    // No check for things is needed, as P_UseLines traces lines only.
    line_t *li = in->d.line;
    if (!li->special)
    {
        // Plain lines do not use up the reach: the trace goes on through an opening and ends at a
        // closed one. This call also gives openrange for a line without a back sector.
        LineOpening(li);
        if (openrange <= 0)
        {
            S_StartSound(usething, sfx_noway);
            return false; // cannot use through a wall
        }
        return true;
    }

    int side = P_PointOnLineSide(usething->x, usething->y, li) == 1 ? 1 : 0;
    P_UseSpecialLine(usething, li, side);
    // Only a pass-use line lets the use go on to the lines behind it.
    return demo_version >= 200 && (li->flags & ML_PASSUSE);
}

// Second trace of P_UseLines, made only if the first ran to its end. False means something is in
// the way: a blocking line, a closed gap, too high a step or too low a ceiling.
bool PTR_NoWayTraverse(intercept_t *in)
{
    line_t *ld = in->d.line;
    if (ld->special)
        return true;
    if (ld->flags & ML_BLOCKING)
        return false;
    LineOpening(ld);
    // openrange comes first because the other two values are stale when the line has no back
    // sector.
    return !(openrange <= 0 || openbottom > usething->z + MAXSTEPHEIGHT ||
             opentop < usething->z + usething->height);
}

// --- Splash damage ---------------------------------------------------------

bool PIT_RadiusAttack(mobj_t *thing)
{
    if (!(thing->flags & MF_SHOOTABLE))
        return true;
    // The boss monsters take no splash damage.
    if (thing->type == MT_CYBORG || thing->type == MT_SPIDER)
        return true;

    fixed_t dx = Abs(thing->x - bombspot->x);
    fixed_t dy = Abs(thing->y - bombspot->y);
    // The longer axis counts as the distance, so the blast is square. With offsets of 100 and 60,
    // radius 20 and 128 damage, the distance is 80 and the thing takes 48.
    fixed_t dist = dx > dy ? dx : dy;
    dist = (dist - thing->radius) >> FIXED_SHIFT;
    if (dist < 0)
        dist = 0;
    if (dist >= bombdamage)
        return true; // out of range

    // The sight test comes after the cheap range test; walls shield things from the blast.
    if (P_CheckSight(thing, bombspot))
        P_DamageMobj(thing, bombspot, bombsource, bombdamage - dist);
    return true;
}

// --- Sector change ---------------------------------------------------------

bool PIT_ChangeSector(mobj_t *thing)
{
    // This also updates the thing's floor and ceiling heights and may move it up or down, so it
    // must run even for things that turn out to fit.
    if (P_ThingHeightClip(thing))
        return true; // still fits

    if (thing->health <= 0)
    {
        // A corpse is crushed into gibs.
        P_SetMobjState(thing, S_GIBS);
        // With no height or radius left, the remains no longer hold up the sector and fit on later
        // calls as long as the ceiling is not below the floor.
        thing->flags &= ~MF_SOLID;
        thing->height = 0;
        thing->radius = 0;
        return true;
    }

    // Dropped items are removed instead of blocking the sector, so nofit stays as it was.
    if (thing->flags & MF_DROPPED)
    {
        P_RemoveMobj(thing);
        return true;
    }

    if (!(thing->flags & MF_SHOOTABLE))
        return true; // not hurt by crushing

    nofit = true;
    // Damage falls on every fourth tic, 10 points each time, while nofit is set on every call.
    if (crushchange && !(leveltime & 3))
    {
        P_DamageMobj(thing, nullptr, nullptr, 10);
        mobj_t *mo = P_SpawnMobj(thing->x, thing->y, thing->z + thing->height / 2, MT_BLOOD);
        int t = P_Random(pr_crush);
        // The first random number is stored beforehand because C++ does not fix the order in which
        // two calls in one subtraction run. A swapped order would change the result and break demo
        // playback.
        mo->momx = (t - P_Random(pr_crush)) * (1 << 12);
        t = P_Random(pr_crush);
        mo->momy = (t - P_Random(pr_crush)) * (1 << 12);
    }
    return true;
}

bool PIT_CrossLine(line_t *ld)
{
    // Only lines that a monster cannot cross matter. The side test treats a line as endless, so
    // the box test first drops lines that lie elsewhere.
    if (!TwoSided(ld) || (ld->flags & (ML_BLOCKING | ML_BLOCKMONSTERS)))
        if (!(tmbbox[BOXLEFT] > ld->bbox[BOXRIGHT] || tmbbox[BOXRIGHT] < ld->bbox[BOXLEFT] ||
              tmbbox[BOXTOP] < ld->bbox[BOXBOTTOM] || tmbbox[BOXBOTTOM] > ld->bbox[BOXTOP]))
            if (P_PointOnLineSide(pe_x, pe_y, ld) != P_PointOnLineSide(ls_x, ls_y, ld))
                return false; // the line separates the two points
    return true;
}

} // namespace

// Tests the spot without moving the thing. Things come before lines, so after a false the heights
// may cover only part of the surroundings.
bool P_CheckPosition(mobj_t *thing, fixed_t x, fixed_t y)
{
    SetCheckState(thing, x, y);

    // The state is already set, so a thing that passes through walls still gets the heights of the
    // sector under its centre.
    if (tmflags & MF_NOCLIP)
        return true;

    if (!ThingsInBox(PIT_CheckThing))
        return false;

    int xl = BlockX(tmbbox[BOXLEFT]);
    int xh = BlockX(tmbbox[BOXRIGHT]);
    int yl = BlockY(tmbbox[BOXBOTTOM]);
    int yh = BlockY(tmbbox[BOXTOP]);
    for (int bx = xl; bx <= xh; bx++)
        for (int by = yl; by <= yh; by++)
            if (!P_BlockLinesIterator(bx, by, PIT_CheckLine))
                return false;
    return true;
}

// Moves the thing if the spot is free and its height suits, then sets off the lines it crossed. On
// false the position is unchanged, but damage and pickups from the check have already happened.
bool P_TryMove(mobj_t *thing, fixed_t x, fixed_t y, bool dropoff)
{
    floatok = false;
    if (!P_CheckPosition(thing, x, y))
        return false;

    if (!(thing->flags & MF_NOCLIP))
    {
        if (tmceilingz - tmfloorz < thing->height)
            return false; // does not fit
        floatok = true;
        if (!(thing->flags & MF_TELEPORT))
        {
            if (tmceilingz - thing->z < thing->height)
                return false; // must lower itself to fit
            if (tmfloorz - thing->z > MAXSTEPHEIGHT)
                return false; // too big a step up
        }
        // Compares the highest and lowest floor under the box. With dropoff true the ledge test is
        // skipped unless compatibility is on.
        if ((compatibility || !dropoff) && !(thing->flags & (MF_DROPOFF | MF_FLOAT)) &&
            tmfloorz - tmdropoffz > MAXSTEPHEIGHT)
            return false; // would stand over a ledge
    }

    // The thing must be unlinked while it still has its old coordinates, since the links depend on
    // them, and linked again once the new ones are set.
    P_UnsetThingPosition(thing);
    fixed_t oldx = thing->x;
    fixed_t oldy = thing->y;
    thing->floorz = tmfloorz;
    thing->ceilingz = tmceilingz;
    thing->x = x;
    thing->y = y;
    P_SetThingPosition(thing);

    // Cross special lines, last touched first. A crossing may teleport the
    // thing, which resets numspechit and so ends the walk.
    if (!(thing->flags & (MF_TELEPORT | MF_NOCLIP)))
    {
        while (numspechit-- > 0)
        {
            line_t *ld = spechit[numspechit];
            if (!ld->special)
                continue;
            // The centre must have changed sides. A box that only brushes the line put it on the
            // list but does not trigger it.
            int side = P_PointOnLineSide(thing->x, thing->y, ld);
            int oldside = P_PointOnLineSide(oldx, oldy, ld);
            if (side != oldside)
                P_CrossSpecialLine(ld, oldside, thing);
        }
    }
    return true;
}

// Places the thing after PIT_StompThing has cleared the spot. Lines and headroom are not tested,
// so the heights are those of the sector under the centre alone.
bool P_TeleportMove(mobj_t *thing, fixed_t x, fixed_t y)
{
    SetCheckState(thing, x, y);

    if (!ThingsInBox(PIT_StompThing))
        return false;

    P_UnsetThingPosition(thing);
    thing->floorz = tmfloorz;
    thing->ceilingz = tmceilingz;
    thing->x = x;
    thing->y = y;
    P_SetThingPosition(thing);
    return true;
}

// Refreshes the heights after a sector has moved and returns whether the thing still fits. The
// result of P_CheckPosition is ignored, as only the heights are wanted.
bool P_ThingHeightClip(mobj_t *thing)
{
    // Must be read before floorz is replaced; afterwards a thing that stood on the old floor could
    // not be told from one in the air.
    bool onfloor = thing->z == thing->floorz;

    P_CheckPosition(thing, thing->x, thing->y);
    thing->floorz = tmfloorz;
    thing->ceilingz = tmceilingz;

    if (onfloor)
        thing->z = thing->floorz; // walking things follow the floor
    else if (thing->z + thing->height > thing->ceilingz)
        thing->z = thing->ceilingz - thing->height;

    return thing->ceilingz - thing->floorz >= thing->height;
}

// Tries a blocked move again along the wall, at most twice, and falls back to moving on one axis
// at a time.
void P_SlideMove(mobj_t *mo)
{
    slidemo = mo;
    int hitcount = 0;

    for (;;)
    {
        if (++hitcount == 3)
            break; // two attempts failed: the stair step

        fixed_t leadx, leady, trailx, traily;
        // Picks the corners that face the move. Going north-east, the lead corner is the top right
        // one, and the other two traces start at the top left and bottom right.
        if (mo->momx > 0)
        {
            leadx = mo->x + mo->radius;
            trailx = mo->x - mo->radius;
        }
        else
        {
            leadx = mo->x - mo->radius;
            trailx = mo->x + mo->radius;
        }
        if (mo->momy > 0)
        {
            leady = mo->y + mo->radius;
            traily = mo->y - mo->radius;
        }
        else
        {
            leady = mo->y - mo->radius;
            traily = mo->y + mo->radius;
        }

        bestslidefrac = FIXED_ONE + 1;
        P_PathTraverse(leadx, leady, leadx + mo->momx, leady + mo->momy, PT_ADDLINES, PTR_SlideTraverse);
        P_PathTraverse(trailx, leady, trailx + mo->momx, leady + mo->momy, PT_ADDLINES, PTR_SlideTraverse);
        P_PathTraverse(leadx, traily, leadx + mo->momx, traily + mo->momy, PT_ADDLINES, PTR_SlideTraverse);

        if (bestslidefrac == FIXED_ONE + 1)
            break; // the move hit nothing: the stair step

        // Move up to the wall, less a fudge.
        bestslidefrac -= 0x800;
        // The fudge is 1/32 of the move and keeps the thing just off the wall. If the wall is
        // nearer than that, this approach step is left out.
        if (bestslidefrac > 0)
        {
            fixed_t newx = FixedMul(mo->momx, bestslidefrac);
            fixed_t newy = FixedMul(mo->momy, bestslidefrac);
            if (!P_TryMove(mo, mo->x + newx, mo->y + newy, true))
                break;
        }

        // The rest of the move goes along the wall.
        bestslidefrac = FIXED_ONE - (bestslidefrac + 0x800);
        if (bestslidefrac > FIXED_ONE)
            bestslidefrac = FIXED_ONE;
        if (bestslidefrac <= 0)
            return;

        tmxmove = FixedMul(mo->momx, bestslidefrac);
        tmymove = FixedMul(mo->momy, bestslidefrac);
        P_HitSlideLine(bestslideline);

        mo->momx = tmxmove;
        mo->momy = tmymove;
        // Only for the body the player really controls, not another thing that points to the same
        // player. The player's own momentum is cut down to the slide, never raised.
        if (mo->player && mo->player->mo == mo)
        {
            player_t *p = mo->player;
            if (Abs(p->momx) > Abs(tmxmove))
                p->momx = tmxmove;
            if (Abs(p->momy) > Abs(tmymove))
                p->momy = tmymove;
        }

        if (P_TryMove(mo, mo->x + tmxmove, mo->y + tmymove, true))
            return;
    }

    // The stair step: try each axis alone.
    if (!P_TryMove(mo, mo->x, mo->y + mo->momy, true))
        if (!P_TryMove(mo, mo->x + mo->momx, mo->y, true))
            if (demo_version <= 202 && !compatibility)
                mo->momx = mo->momy = 0;
}

// Returns the slope to the nearest target, or 0 if there is none. A level target also gives 0, so
// test linetarget to tell the two apart.
fixed_t P_AimLineAttack(mobj_t *t1, angle_t angle, fixed_t distance)
{
    angle >>= ANGLE_TO_FINE_SHIFT;
    shootthing = t1;
    // The distance is cut to whole units before it is multiplied by the fixed-point cosine, so the
    // product is already fixed point.
    fixed_t x2 = t1->x + (distance >> FIXED_SHIFT) * finecosine[angle];
    fixed_t y2 = t1->y + (distance >> FIXED_SHIFT) * finesine[angle];
    // Half the height plus 8 units: a thing 56 tall shoots from 36 above its feet.
    shootz = t1->z + (t1->height >> 1) + 8 * FIXED_ONE;

    // The vertical aim window: +-100 over 160.
    topslope = 100 * FIXED_ONE / 160;
    bottomslope = -100 * FIXED_ONE / 160;
    attackrange = distance;
    linetarget = nullptr;

    P_PathTraverse(t1->x, t1->y, x2, y2, PT_ADDLINES | PT_ADDTHINGS, PTR_AimTraverse);
    return linetarget ? aimslope : 0;
}

// Fires along the given slope without looking for a target. It overwrites aimslope, attackrange
// and shootz, but linetarget stays from the last aim.
void P_LineAttack(mobj_t *t1, angle_t angle, fixed_t distance, fixed_t slope, int damage)
{
    angle >>= ANGLE_TO_FINE_SHIFT;
    shootthing = t1;
    la_damage = damage;
    fixed_t x2 = t1->x + (distance >> FIXED_SHIFT) * finecosine[angle];
    fixed_t y2 = t1->y + (distance >> FIXED_SHIFT) * finesine[angle];
    shootz = t1->z + (t1->height >> 1) + 8 * FIXED_ONE;
    attackrange = distance;
    aimslope = slope;

    P_PathTraverse(t1->x, t1->y, x2, y2, PT_ADDLINES | PT_ADDTHINGS, PTR_ShootTraverse);
}

// P_PathTraverse returns true only if no callback stopped it, so the second trace runs when the
// first met neither a wall nor a line that ended the use.
void P_UseLines(player_t *player)
{
    usething = player->mo;
    angle_t angle = player->mo->angle >> ANGLE_TO_FINE_SHIFT;
    fixed_t x1 = player->mo->x;
    fixed_t y1 = player->mo->y;
    fixed_t x2 = x1 + (USERANGE >> FIXED_SHIFT) * finecosine[angle];
    fixed_t y2 = y1 + (USERANGE >> FIXED_SHIFT) * finesine[angle];

    // A use that reached nothing usable: complain if a wall is in the way.
    if (P_PathTraverse(x1, y1, x2, y2, PT_ADDLINES, PTR_UseTraverse))
        if (!P_PathTraverse(x1, y1, x2, y2, PT_ADDLINES, PTR_NoWayTraverse))
            S_StartSound(usething, sfx_noway);
}

void P_RadiusAttack(mobj_t *spot, mobj_t *source, int damage)
{
    // The damage doubles as the radius in map units. Shifting it as unsigned avoids shifting a
    // negative signed value.
    fixed_t dist = (fixed_t)((uint32_t)damage << FIXED_SHIFT);
    int yh = BlockY(spot->y + dist);
    int yl = BlockY(spot->y - dist);
    int xh = BlockX(spot->x + dist);
    int xl = BlockX(spot->x - dist);
    bombspot = spot;
    bombsource = source;
    bombdamage = damage;

    for (int y = yl; y <= yh; y++)
        for (int x = xl; x <= xh; x++)
            P_BlockThingsIterator(x, y, PIT_RadiusAttack);
}

// Scans all blocks of the sector's box, so things beside the sector are checked as well. The
// callback never stops the scan, so every thing is adjusted even after one did not fit.
bool P_ChangeSector(sector_t *sector, bool crunch)
{
    nofit = false;
    crushchange = crunch;

    for (int x = sector->blockbox[BOXLEFT]; x <= sector->blockbox[BOXRIGHT]; x++)
        for (int y = sector->blockbox[BOXBOTTOM]; y <= sector->blockbox[BOXTOP]; y++)
            P_BlockThingsIterator(x, y, PIT_ChangeSector);
    return nofit;
}

// Does the work of P_ChangeSector through the list of things touching the sector, which spares
// those merely nearby. Demo versions below 200 keep the block scan, as its order affects playback.
bool P_CheckSector(sector_t *sector, bool crunch)
{
    if (demo_version < 200)
        return P_ChangeSector(sector, crunch);

    nofit = false;
    crushchange = crunch;

    for (msecnode_t *n = sector->touching_thinglist; n; n = n->m_snext)
        n->visited = false;

    // Rescan from the head after each object: the change may add or remove
    // objects and so rewrite the list.
    msecnode_t *n;
    do
    {
        for (n = sector->touching_thinglist; n; n = n->m_snext)
        {
            if (!n->visited)
            {
                // Marked before the call, since the node may be gone afterwards. After the break n
                // is only compared with null, and the loop ends when a scan finds no unvisited
                // node.
                n->visited = true;
                // Leaves out the things that a block scan would not find either.
                if (!(n->m_thing->flags & MF_NOBLOCKMAP))
                    PIT_ChangeSector(n->m_thing);
                break;
            }
        }
    } while (n);

    return nofit;
}

// Returns the friction under mo, and its move factor if movefactor is not null. Anything not
// standing on a friction sector gets the normal values.
int P_GetFriction(const mobj_t *mo, int *movefactor)
{
    int friction = ORIG_FRICTION;
    int factor = ORIG_FRICTION_FACTOR;

    if (variable_friction && !(mo->flags & (MF_NOCLIP | MF_NOGRAVITY)) &&
        (demo_version >= 203 || (mo->player && !compatibility)))
    {
        for (const msecnode_t *m = mo->touching_sectorlist; m; m = m->m_tnext)
        {
            const sector_t *sec = m->m_sector;
            if (!(sec->special & FRICTION_MASK))
                continue;
            // The first special floor replaces the normal value even if it is slipperier; after
            // that only a lower friction wins. So mud beats ice when a thing touches both, in
            // either order.
            if (!(sec->friction < friction || friction == ORIG_FRICTION))
                continue;
            bool onfloor = mo->z <= sec->floorheight;
            // From version 203 on, standing at or below the floor of the linked height sector
            // counts too.
            if (!onfloor && demo_version >= 203 && sec->heightsec >= 0 && sec->heightsec < numsectors)
                onfloor = mo->z <= sectors[sec->heightsec].floorheight;
            if (onfloor)
            {
                friction = sec->friction;
                factor = sec->movefactor;
            }
        }
    }

    if (movefactor)
        *movefactor = factor;
    return friction;
}

int P_GetMoveFactor(const mobj_t *mo, int *frictionp)
{
    int movefactor;
    int friction = P_GetFriction(mo, &movefactor);

    // Mud: more footing while moving faster.
    if (friction < ORIG_FRICTION)
    {
        constexpr int MORE_FRICTION_MOMENTUM = 15000;
        int momentum = P_AproxDistance(mo->momx, mo->momy);
        // The limits are 15000, 30000 and 60000, and the factor grows 2, 4 or 8 times. A momentum
        // of 40000 gives 4 times.
        if (momentum > MORE_FRICTION_MOMENTUM << 2)
            movefactor <<= 3;
        else if (momentum > MORE_FRICTION_MOMENTUM << 1)
            movefactor <<= 2;
        else if (momentum > MORE_FRICTION_MOMENTUM)
            movefactor <<= 1;
    }

    if (frictionp)
        *frictionp = friction;
    return movefactor;
}

// Returns true if a line that stops monsters lies between the actor and (x, y). It reuses tmbbox,
// so the box of an earlier position check is lost.
bool Check_Sides(mobj_t *actor, fixed_t x, fixed_t y)
{
    pe_x = actor->x;
    pe_y = actor->y;
    ls_x = x;
    ls_y = y;

    tmbbox[BOXLEFT] = pe_x < x ? pe_x : x;
    tmbbox[BOXRIGHT] = pe_x > x ? pe_x : x;
    tmbbox[BOXTOP] = pe_y > y ? pe_y : y;
    tmbbox[BOXBOTTOM] = pe_y < y ? pe_y : y;

    int xl = BlockX(tmbbox[BOXLEFT]);
    int xh = BlockX(tmbbox[BOXRIGHT]);
    int yl = BlockY(tmbbox[BOXBOTTOM]);
    int yh = BlockY(tmbbox[BOXTOP]);

    // Needed for the same reason as in SetCheckState: lines marked by the last walk would
    // otherwise be passed over.
    validcount++;
    for (int bx = xl; bx <= xh; bx++)
        for (int by = yl; by <= yh; by++)
            if (!P_BlockLinesIterator(bx, by, PIT_CrossLine))
                return true;
    return false;
}
