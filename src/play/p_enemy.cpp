/*
 * Runs the monsters' behaviour as actions called from their animation states. P_NoiseAlert marks
 * sectors with a sound target; A_Look takes that target or a visible player and enters the see
 * state, where A_Chase walks the actor and switches it to a melee or missile state whose action
 * strikes at actor->target. Movement goes from P_NewChaseDir through P_TryWalk to DoMove, which
 * reads actor->movedir. Random draws come from per-class streams, so adding, dropping or
 * reordering one changes how a demo plays back. P_SpawnBrainTargets must have filled braintargets
 * before A_BrainSpit can shoot.
 */
#include "p_enemy.h"

#include "d_player.h"
#include "g_game.h"
#include "i_system.h"
#include "m_random.h"
#include "p_inter.h"
#include "p_map.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_doors.h"
#include "p_floor.h"
#include "p_setup.h"
#include "p_sight.h"
#include "p_switch.h"
#include "p_tick.h"
#include "r_defs.h"
#include "r_main.h"
#include "s_sound.h"
#include "sounds.h"
#include "vornstat.h"
#include "z_zone.h"

#include <cstdlib>


// Progress of the cube shooter: targeton is the next index into braintargets and easy flips on
// each A_BrainSpit call. P_SpawnBrainTargets zeroes both.
brain_s brain;
mobj_t **braintargets;
int numbraintargets;
// Slots allocated, not slots filled. It outlives a reset of numbraintargets, so a later scan
// reuses the array.
int numbraintargets_alloc;

namespace
{

// The eight real directions run counter-clockwise from east in steps of 45 degrees, so a value
// shifted left by 29 is its angle: DI_NORTH is 2, and 2 << 29 is 90 degrees. A_Chase depends on
// this order.
enum dirtype_t
{
    DI_EAST,
    DI_NORTHEAST,
    DI_NORTH,
    DI_NORTHWEST,
    DI_WEST,
    DI_SOUTHWEST,
    DI_SOUTH,
    DI_SOUTHEAST,
    DI_NODIR,
    NUMDIRS
};

// Indexed by dirtype_t. DI_NODIR is its own opposite, so an actor without a direction has no
// turnaround to avoid.
const dirtype_t opposite[NUMDIRS] = {DI_WEST,  DI_SOUTHWEST, DI_SOUTH,     DI_SOUTHEAST, DI_EAST,
                                     DI_NORTHEAST, DI_NORTH, DI_NORTHWEST, DI_NODIR};

// Indexed by 2 for a target to the south plus 1 for a target to the east, as P_NewChaseDir
// computes it.
const dirtype_t diags[4] = {DI_NORTHWEST, DI_NORTHEAST, DI_SOUTHWEST, DI_SOUTHEAST};

// One step per direction for a speed of 1, with diagonals shortened on both axes to keep the
// length about the same. There is no entry for DI_NODIR, so callers must rule it out before
// indexing.
const fixed_t xspeed[8] = {FIXED_ONE, 47000, 0, -47000, -FIXED_ONE, -47000, 0, 47000};
const fixed_t yspeed[8] = {0, 47000, FIXED_ONE, 47000, 0, -47000, -FIXED_ONE, -47000};

// Largest turn of a homing missile per correction, 16.875 degrees.
constexpr angle_t TRACEANGLE = 0xc000000;
// 11.25 degrees, the unit from which the mancubus volleys are fanned out.
constexpr angle_t FATSPREAD = ANGLE_90 / 8;
constexpr fixed_t SKULLSPEED = 20 * FIXED_ONE;

// Arch-vile corpse search.
fixed_t viletryx, viletryy;
mobj_t *vileobj;
// Last body that PIT_VileCheck found in reach. It is set before the fit test, so it names a
// raisable corpse only right after the block iterator has returned false.
mobj_t *corpsehit;

// A direction read from an object: a saved game or a patch may carry any
// number, and one outside the table counts as no direction.
dirtype_t DirOf(int dir)
{
    // DI_NODIR itself, 8, passes the range test unchanged; a negative number or 9 and up becomes
    // DI_NODIR.
    return dir >= 0 && dir < NUMDIRS ? (dirtype_t)dir : DI_NODIR;
}

// A step of the type's speed in a direction; a patched speed wraps as a
// 32-bit product.
fixed_t Step(const mobj_t *mo, const fixed_t *table, int dir)
{
    // Here the speed is a whole number of map units, since it multiplies a fixed-point table entry
    // without a shift. AimMomentum reads the same field as fixed point, so walkers and missiles
    // store it on different scales.
    return (fixed_t)((uint32_t)mo->info->speed * (uint32_t)table[dir]);
}

bool Removed(const mobj_t *mo)
{
    // An object waiting for removal can still be reached through a pointer; its thinker function
    // is what gives it away.
    return mo->thinker.function == P_RemoveThinkerDelayed;
}

// The two draws of an aim error, first minus second.
int RandomSpread(pr_class_t pr)
{
    // The first draw sits in its own statement because C++ does not fix the order in which the two
    // operands of a subtraction are evaluated, and swapping them would flip the sign. The result
    // runs from -255 to 255 and clusters around 0.
    int t = P_Random(pr);
    return t - P_Random(pr);
}

// Turns the actor to face another object exactly, with the aim error of a
// shadowed one.
void FaceMobj(mobj_t *actor, const mobj_t *other)
{
    // An actor that has turned on something stops being an ambusher, so A_Look will no longer
    // demand sight of a noise maker.
    actor->flags &= ~MF_AMBUSH;
    // A shift of 21 turns the spread of up to 255 into an error of just under 45 degrees to either
    // side. Negative spreads work because angles wrap around as unsigned numbers.
    actor->angle = R_PointToAngle2(actor->x, actor->y, other->x, other->y);
    if (other->flags & MF_SHADOW)
        actor->angle += (angle_t)RandomSpread(pr_facetarget) << 21;
}

// Noise flood: a sector reached again with fewer blocking lines crossed is
// flooded again, so the marks end as the fewest blocking lines on any path.
// The stack of pending sectors grows by doubling and is kept.
struct soundstep_t
{
    // A sector still to be flooded and the number of sound-blocking lines crossed to get there, 0
    // or 1.
    sector_t *sec;
    int soundblocks;
};
soundstep_t *soundstack;
size_t soundstack_max;

// Walks the map with an explicit stack instead of calling itself, so a large level cannot exhaust
// the call stack. The caller must have raised validcount first, or marks from the previous noise
// would pass for this one.
void RecursiveSound(sector_t *start, mobj_t *soundtarget)
{
    size_t top = 0;
    auto push = [&top](sector_t *sec, int soundblocks) {
        if (top == soundstack_max)
        {
            soundstack_max = soundstack_max ? soundstack_max * 2 : 64;
            // Growing may move the array, so nothing may hold a pointer into it across a push.
            // Capacity goes 64, 128, 256 and so on.
            soundstack = (soundstep_t *)Z_Realloc(soundstack, soundstack_max * sizeof *soundstack, PU_STATIC, nullptr);
        }
        soundstack[top++] = {sec, soundblocks};
    };

    push(start, 0);
    while (top)
    {
        // Copied out, since the pushes below reuse this slot.
        soundstep_t step = soundstack[--top];
        sector_t *sec = step.sec;
        int soundblocks = step.soundblocks;

        // Already flooded as loudly.
        if (sec->validcount == validcount && sec->soundtraversed <= soundblocks + 1)
            continue;

        sec->validcount = validcount;
        // Stored one higher than the count: 1 for a sector reached freely, 2 for one behind a
        // blocking line. A sector first marked 2 is flooded again if a path with 0 turns up, but
        // not the other way round.
        sec->soundtraversed = soundblocks + 1;
        P_SetTarget(&sec->soundtarget, soundtarget);

        // Pushed in reverse, so the lines are flooded in their own order.
        for (int i = sec->linecount - 1; i >= 0; i--)
        {
            line_t *check = sec->lines[i];
            if (!(check->flags & ML_TWOSIDED))
                continue;
            // Leaves the height of the gap in the global openrange, which must be read before the
            // next call replaces it.
            P_LineOpening(check);
            if (openrange <= 0)
                continue; // closed door
            // Where both sides are the same sector this yields sec again, and the mark just set
            // makes its pop a no-op.
            sector_t *other = check->frontsector == sec ? check->backsector : check->frontsector;
            if (!other)
                continue;
            if (check->flags & ML_SOUNDBLOCK)
            {
                // Noise gets through one blocking line but not a second: 0 becomes 1, and with 1
                // the line is a wall.
                if (!soundblocks)
                    push(other, 1);
            }
            else
                push(other, soundblocks);
        }
    }
}

// Steps toward the current direction; false when blocked.
bool DoMove(mobj_t *actor)
{
    // Actors without a direction report failure, which is what makes A_Chase ask for a new one.
    if (actor->movedir == DI_NODIR)
        return false;
    // The step tables have eight entries, so a number outside the enum stops the game here instead
    // of reading past them.
    if (actor->movedir < 0 || actor->movedir >= DI_NODIR)
        I_Error("Weird actor->movedir!");

    fixed_t tryx = actor->x + Step(actor, xspeed, actor->movedir);
    fixed_t tryy = actor->y + Step(actor, yspeed, actor->movedir);

    // On failure the reason is left in globals: floatok and tmfloorz for a height problem, spechit
    // and numspechit for special lines that were touched. They must be used before another move is
    // tried.
    if (!P_TryMove(actor, tryx, tryy, false))
    {
        // Open any specials.
        if ((actor->flags & MF_FLOAT) && floatok)
        {
            // Must adjust height.
            if (actor->z < tmfloorz)
                actor->z += FLOATSPEED;
            else
                actor->z -= FLOATSPEED;
            // Rising or sinking counts as a move although x and y stay put, so the flyer keeps its
            // direction until it can pass.
            actor->flags |= MF_INFLOAT;
            return true;
        }

        if (!numspechit)
            return false;

        // The old direction is dropped even if a line opens, so the next P_Move fails and
        // P_NewChaseDir chooses again with the way perhaps clear.
        actor->movedir = DI_NODIR;
        bool good = false;
        while (numspechit > 0)
        {
            // Takes lines from the end of the list and empties it, using each one even after an
            // earlier one has worked.
            line_t *ld = spechit[--numspechit];
            // A line that opened counts as a move.
            if (P_UseSpecialLine(actor, ld, 0))
                good = true;
        }
        if (!good || compatibility)
            return good;
        // Three times out of four the opened line counts as a move; the fourth time the failure
        // sends the caller to another direction, so a monster does not stick at a door it keeps
        // using. The draw happens only on this path.
        return (P_Random(pr_trywalk) & 3) != 0;
    }

    actor->flags &= ~MF_INFLOAT;
    // Walkers are put on the floor of the new spot at once, without a fall.
    if (!(actor->flags & MF_FLOAT))
        actor->z = actor->floorz;
    return true;
}

// Callback for P_BlockThingsIterator: true goes on to the next object, false ends the search with
// corpsehit as the find. The spot to test arrives through viletryx and viletryy because the
// callback takes only the object.
bool PIT_VileCheck(mobj_t *thing)
{
    if (!(thing->flags & MF_CORPSE))
        return true; // not a monster
    if (thing->tics != -1)
        return true; // not lying still yet
    if (thing->info->raisestate == S_NULL)
        return true; // monster doesn't have a raise state

    // Touching is judged per axis with the sum of both radii, so the reach is a square, not a
    // circle.
    fixed_t maxdist = thing->info->radius + mobjinfo[MT_VILE].radius;
    if (std::abs(thing->x - viletryx) > maxdist || std::abs(thing->y - viletryy) > maxdist)
        return true; // not actually touching

    corpsehit = thing;
    // The body is stopped even if it then proves not to fit.
    corpsehit->momx = corpsehit->momy = 0;

    bool check;
    if (compatibility)
    {
        // Living height is taken as four times the corpse's: 14 units are tested as 56 and then
        // put back.
        corpsehit->height <<= 2;
        check = P_CheckPosition(corpsehit, corpsehit->x, corpsehit->y);
        corpsehit->height >>= 2;
    }
    else
    {
        // The body is tested at its type's full size and as a solid object, then shrunk again.
        // A_VileChase makes the size permanent only if this test succeeds.
        fixed_t height = corpsehit->height;
        fixed_t radius = corpsehit->radius;
        corpsehit->height = corpsehit->info->height;
        corpsehit->radius = corpsehit->info->radius;
        corpsehit->flags |= MF_SOLID;
        check = P_CheckPosition(corpsehit, corpsehit->x, corpsehit->y);
        corpsehit->height = height;
        corpsehit->radius = radius;
        corpsehit->flags &= ~MF_SOLID;
    }

    return !check; // got one: stop the search
}

// Whether another object of the actor's type is still alive.
bool OtherAlive(const mobj_t *mo)
{
    // The thinker list is a ring with thinkercap as its head, so coming back to the head ends the
    // walk.
    for (thinker_t *th = thinkercap.next; th != &thinkercap; th = th->next)
    {
        // Other kinds of thinker share the list, and the cast below is valid only for map objects,
        // whose thinker is their first member.
        if (th->function != P_MobjThinker)
            continue;
        const mobj_t *mo2 = (const mobj_t *)th;
        if (mo2 != mo && mo2->type == mo->type && mo2->health > 0)
            return true;
    }
    return false;
}

// Momentum along the object's angle at its type's speed.
void AimMomentum(mobj_t *mo)
{
    // Angles use the full 32-bit circle; the shift leaves an index into the sine tables. Vertical
    // momentum is not touched.
    unsigned an = mo->angle >> ANGLE_TO_FINE_SHIFT;
    mo->momx = FixedMul(mo->info->speed, finecosine[an]);
    mo->momy = FixedMul(mo->info->speed, finesine[an]);
}

// One rocket of the brain's death: drawn height, climb and tic shortening.
void BrainRocket(fixed_t x, fixed_t y, pr_class_t pr)
{
    fixed_t z = 128 + P_Random(pr) * 2 * FIXED_ONE;
    mobj_t *th = P_SpawnMobj(x, y, z, MT_ROCKET);
    // The climb is drawn after the height and before the tic shortening, all from one class, so
    // this order is part of the replay.
    th->momz = P_Random(pr) * 512;
    // False means the rocket is gone, and its tics must not be touched.
    if (!P_SetMobjState(th, S_BRAINEXPLODE1))
        return;
    // Takes off 0 to 7 tics so that the rockets do not burst in step. The floor of 1 matters
    // because a count of -1 would hold the state forever.
    th->tics -= P_Random(pr) & 7;
    if (th->tics < 1)
        th->tics = 1;
}

} // namespace

void P_NoiseAlert(mobj_t *target, mobj_t *emitter)
{
    if (!emitter || !emitter->subsector)
        return;
    // A new number makes each sector's old mark stale at once, without a pass over the map to
    // clear them.
    validcount++;
    RecursiveSound(emitter->subsector->sector, target);
}

// Collects the landing spots for the brain's cubes in thinker order, which is the order
// A_BrainSpit uses them in. It has to run once the level's objects exist; with no spots found, the
// brain spits nothing.
void P_SpawnBrainTargets()
{
    numbraintargets = 0;
    brain.targeton = 0;
    brain.easy = 0;

    for (thinker_t *th = thinkercap.next; th != &thinkercap; th = th->next)
    {
        if (th->function != P_MobjThinker)
            continue;
        mobj_t *m = (mobj_t *)th;
        if (m->type != MT_BOSSTARGET)
            continue;
        if (numbraintargets >= numbraintargets_alloc)
        {
            // Capacity starts at 32 and doubles, so a 33rd target grows it to 64.
            numbraintargets_alloc = numbraintargets_alloc ? numbraintargets_alloc * 2 : 32;
            braintargets = (mobj_t **)Z_Realloc(braintargets, (size_t)numbraintargets_alloc * sizeof *braintargets,
                                                PU_STATIC, nullptr);
        }
        braintargets[numbraintargets++] = m;
    }
}

// Height plays no part in the reach: only the flat distance and a clear line of sight count.
bool P_CheckMeleeRange(mobj_t *actor)
{
    mobj_t *pl = actor->target;
    if (!pl)
        return false;
    // The target's radius is added, so a wide target can be hit from further away. The approximate
    // distance is cheap and rules out most calls before the sight check.
    if (P_AproxDistance(pl->x - actor->x, pl->y - actor->y) >= MELEERANGE - 20 * FIXED_ONE + pl->info->radius)
        return false;
    return P_CheckSight(actor, pl);
}

bool P_CheckMissileRange(mobj_t *actor)
{
    // Sight comes before the rest, so a monster that was just hit still cannot fire through a
    // wall.
    if (!actor->target || !P_CheckSight(actor, actor->target))
        return false;

    if (actor->flags & MF_JUSTHIT)
    {
        // The target just hit the actor: fight back.
        actor->flags &= ~MF_JUSTHIT;
        // Answers at once, past the reaction delay, the distance and the random roll.
        return true;
    }

    if (actor->reactiontime)
        return false; // do not attack yet

    // The result is the number the roll must reach, so nearer means likelier. For a monster with a
    // melee attack 264 units away it is 200, met by 56 of 256 draws; without one it is 72, met by
    // 184. Below 64 units it goes negative and the roll cannot fail.
    fixed_t dist = P_AproxDistance(actor->x - actor->target->x, actor->y - actor->target->y) - 64 * FIXED_ONE;
    if (!actor->info->meleestate)
        dist -= 128 * FIXED_ONE; // no melee attack, so fire more
    // Drops the fraction, so the limits below are in whole map units.
    dist >>= FIXED_SHIFT;

    if (actor->type == MT_VILE && dist > 14 * 64)
        return false; // too far away

    if (actor->type == MT_UNDEAD)
    {
        // Measured after the subtractions above, not from the actor itself. Closer in, it keeps
        // walking until its fists reach.
        if (dist < 196)
            return false; // close for fist attack
        dist >>= 1;
    }

    // Halving the distance makes these types fire more readily from afar.
    if (actor->type == MT_CYBORG || actor->type == MT_SPIDER || actor->type == MT_SKULL)
        dist >>= 1;

    // The cap keeps a chance of 56 in 256 at any distance; the lower cap of 160 raises it to 96 in
    // 256.
    if (dist > 200)
        dist = 200;
    if (actor->type == MT_CYBORG && dist > 160)
        dist = 160;

    return P_Random(pr_missrange) >= dist;
}

bool P_Move(mobj_t *actor)
{
    return DoMove(actor);
}

// This really moves the actor when it succeeds, it is not a mere test. The caller must set
// actor->movedir first.
bool P_TryWalk(mobj_t *actor)
{
    if (!P_Move(actor))
        return false;
    // A run of 0 to 15 further steps, counted down by A_Chase, before the direction is chosen
    // anew.
    actor->movecount = (int16_t)(P_Random(pr_trywalk) & 15);
    return true;
}

// Tries directions from best to worst and stops at the first that P_TryWalk can take: the
// diagonal, the two straight axes, the old direction, a sweep through the rest, and turning back
// last. DoMove may clear actor->movedir on a failed try, so each attempt writes it afresh.
void P_NewChaseDir(mobj_t *actor)
{
    if (!actor->target)
        I_Error("P_NewChaseDir: called with no target");

    dirtype_t olddir = DirOf(actor->movedir);
    dirtype_t turnaround = opposite[olddir];
    dirtype_t d[3];

    fixed_t deltax = actor->target->x - actor->x;
    fixed_t deltay = actor->target->y - actor->y;

    // Within 10 units an axis counts as lined up and is left out, which keeps the actor from
    // jittering across it.
    if (deltax > 10 * FIXED_ONE)
        d[1] = DI_EAST;
    else if (deltax < -10 * FIXED_ONE)
        d[1] = DI_WEST;
    else
        d[1] = DI_NODIR;

    if (deltay < -10 * FIXED_ONE)
        d[2] = DI_SOUTH;
    else if (deltay > 10 * FIXED_ONE)
        d[2] = DI_NORTH;
    else
        d[2] = DI_NODIR;

    // Try the direct route.
    if (d[1] != DI_NODIR && d[2] != DI_NODIR)
    {
        // For a target to the southeast deltay is negative and deltax positive, giving 2 + 1 = 3,
        // which is DI_SOUTHEAST.
        actor->movedir = diags[((deltay < 0) << 1) + (deltax > 0)];
        if (actor->movedir != turnaround && P_TryWalk(actor))
            return;
    }

    // Try the other directions.
    if (P_Random(pr_newchase) > 200 || std::abs(deltay) > std::abs(deltax))
    {
        // The axis with the larger gap goes first; 55 draws in 256 swap the two regardless. The
        // draw stands first in the condition, so it is used up whatever the distances are.
        dirtype_t tdir = d[1];
        d[1] = d[2];
        d[2] = tdir;
    }

    // Turning straight back is struck out here and kept for the very end.
    if (d[1] == turnaround)
        d[1] = DI_NODIR;
    if (d[2] == turnaround)
        d[2] = DI_NODIR;

    if (d[1] != DI_NODIR)
    {
        actor->movedir = d[1];
        if (P_TryWalk(actor))
            return; // either moved forward or attacked
    }

    if (d[2] != DI_NODIR)
    {
        actor->movedir = d[2];
        if (P_TryWalk(actor))
            return;
    }

    // There is no direct path to the target, so pick another direction.
    if (olddir != DI_NODIR)
    {
        // The direct ways are blocked, so keep going as before, for instance along a wall.
        actor->movedir = olddir;
        if (P_TryWalk(actor))
            return;
    }

    // Randomly determine the direction of the search.
    if (P_Random(pr_newchasedir) & 1)
    {
        // Sweeping up or down by chance keeps actors at the same obstacle from all going round the
        // same way.
        for (int tdir = DI_EAST; tdir <= DI_SOUTHEAST; tdir++)
        {
            if (tdir != turnaround)
            {
                actor->movedir = (int16_t)tdir;
                if (P_TryWalk(actor))
                    return;
            }
        }
    }
    else
    {
        for (int tdir = DI_SOUTHEAST; tdir >= DI_EAST; tdir--)
        {
            if (tdir != turnaround)
            {
                actor->movedir = (int16_t)tdir;
                if (P_TryWalk(actor))
                    return;
            }
        }
    }

    // Only a dead end gets this far.
    if (turnaround != DI_NODIR)
    {
        actor->movedir = turnaround;
        if (P_TryWalk(actor))
            return;
    }

    // P_Move fails on this value, so the next A_Chase searches again.
    actor->movedir = DI_NODIR; // cannot move
}

bool P_LookForPlayers(mobj_t *actor, bool allaround)
{
    bool anyone = false;
    // The search loop skips absent players before it reaches its exits, so with nobody in the game
    // it would never end.
    for (int i = 0; i < MAXPLAYERS; i++)
        anyone |= playeringame[i];
    if (!anyone)
        return false;

    // A saved game may carry any number here.
    actor->lastlook &= 3;

    // The slot just before the starting one. Reaching it ends the search without examining it.
    int stop = (actor->lastlook - 1) & 3;
    bool remember = demo_version >= 200 && monsters_remember;
    // Without memory at most two players are examined per call: the third one present finds c at 2
    // and stops the search. This spreads the sight checks over several calls.
    int stopc = remember ? MAXPLAYERS : 2;
    int c = 0;

    // The position is kept in the actor, so the next call carries on where this one left off.
    for (;; actor->lastlook = (int16_t)((actor->lastlook + 1) & 3))
    {
        if (!playeringame[actor->lastlook])
            continue;

        if (c++ == stopc || actor->lastlook == stop)
        {
            // Done looking: go back to the last enemy if it still lives.
            if (remember && actor->lastenemy && actor->lastenemy->health > 0)
            {
                // The old enemy is handed over, not copied: lastenemy is emptied so that it is
                // recalled just once.
                P_SetTarget(&actor->target, actor->lastenemy);
                P_SetTarget(&actor->lastenemy, nullptr);
                return true;
            }
            return false;
        }

        player_t *player = &players[actor->lastlook];
        if (player->health <= 0 || !player->mo)
            continue; // dead

        if (!P_CheckSight(actor, player->mo))
            continue; // out of sight

        if (!allaround)
        {
            // Bearing of the player relative to where the actor faces, so values between 90 and
            // 270 degrees lie in its back half whatever way it looks.
            angle_t an = R_PointToAngle2(actor->x, actor->y, player->mo->x, player->mo->y) - actor->angle;
            if (an > ANGLE_90 && an < ANGLE_270)
            {
                fixed_t dist = P_AproxDistance(player->mo->x - actor->x, player->mo->y - actor->y);
                // If real close, react anyway.
                if (dist > MELEERANGE)
                    continue; // behind the back
            }
        }

        P_SetTarget(&actor->target, player->mo);
        return true;
    }
}

// Spits one lost soul along the given angle. A soul that has no room is still spawned and then
// killed, while one that would start beyond a blocking wall is not spawned at all.
void A_PainShootSkull(mobj_t *actor, angle_t angle)
{
    if (!actor)
        return;

    if (compatibility)
    {
        // The classic limit: no more souls while over 20 exist.
        int count = 0;
        // Bodies of dead souls still in the thinker list count too, as health is not looked at.
        // The 21st soul is what stops the next one.
        for (thinker_t *th = thinkercap.next; th != &thinkercap; th = th->next)
            if (th->function == P_MobjThinker && ((mobj_t *)th)->type == MT_SKULL)
                count++;
        if (count > 20)
            return;
    }

    unsigned an = angle >> ANGLE_TO_FINE_SHIFT;
    // One and a half times both radii plus 4 units, so the soul starts clear of its parent: radii
    // of 31 and 16 give 74.5 units.
    fixed_t prestep = 4 * FIXED_ONE + 3 * (actor->info->radius + mobjinfo[MT_SKULL].radius) / 2;
    fixed_t x = actor->x + FixedMul(prestep, finecosine[an]);
    fixed_t y = actor->y + FixedMul(prestep, finesine[an]);
    fixed_t z = actor->z + 8 * FIXED_ONE;

    // No soul is spat through a wall.
    if (!compatibility && Check_Sides(actor, x, y))
        return;

    mobj_t *newmobj = P_SpawnMobj(x, y, z, MT_SKULL);

    if (!compatibility)
    {
        // A soul spawned above its sector's ceiling or below its floor dies
        // at once.
        const sector_t *sec = newmobj->subsector->sector;
        // The soul's top must lie at or under the ceiling and its base at or above the floor of
        // the sector it landed in.
        if (newmobj->z > sec->ceilingheight - newmobj->height || newmobj->z < sec->floorheight)
        {
            P_DamageMobj(newmobj, actor, actor, 10000);
            return;
        }
    }

    // Check for movements.
    if (!P_TryMove(newmobj, newmobj->x, newmobj->y, false))
    {
        // Kill it immediately.
        P_DamageMobj(newmobj, actor, actor, 10000);
        return;
    }

    // The soul takes over its parent's quarrel and charges at once. Without a target A_SkullAttack
    // returns and the soul is left hovering.
    P_SetTarget(&newmobj->target, actor->target);
    A_SkullAttack(newmobj, nullptr, nullptr);
}

// Idle state action: stays in place until a noise or the sight of a player gives the actor a
// target, then moves it to its see state.
void A_Look(mobj_t *actor, player_t *, pspdef_t *)
{
    if (!actor || !actor->subsector)
        return;

    actor->threshold = 0; // any shot will wake up
    mobj_t *targ = actor->subsector->sector->soundtarget;
    bool seen = false;

    // A noise maker that can no longer be shot is ignored, so old sound marks do not wake anyone
    // for a dead player.
    if (targ && (targ->flags & MF_SHOOTABLE))
    {
        P_SetTarget(&actor->target, targ);
        // Ambushers need to see the noise maker as well. If they do not, the normal search for
        // players in front still gets its turn.
        if (!(actor->flags & MF_AMBUSH) || P_CheckSight(actor, actor->target))
            seen = true;
    }

    if (!seen && !P_LookForPlayers(actor, false))
        return;

    // Go into the chase state.
    if (actor->info->seesound)
    {
        int sound;
        // Some sounds come in sets; naming one member picks any of the set. The draw is made only
        // for those, so changing a type's sound also changes the random stream.
        switch (actor->info->seesound)
        {
        case sfx_posit1:
        case sfx_posit2:
        case sfx_posit3:
            sound = sfx_posit1 + P_Random(pr_see) % 3;
            break;
        case sfx_bgsit1:
        case sfx_bgsit2:
            sound = sfx_bgsit1 + P_Random(pr_see) % 2;
            break;
        default:
            sound = actor->info->seesound;
            break;
        }
        if (actor->type == MT_SPIDER || actor->type == MT_CYBORG)
            S_StartSound(nullptr, sound); // full volume
        else
            S_StartSound(actor, sound);
    }

    // Last step, because the new state may run its own action on the actor.
    P_SetMobjState(actor, actor->info->seestate);
}

// One chase step, in strict order: timers, turning, target check, pause after an attack, melee,
// missile, retargeting, and only then walking. An early return means the actor does not walk in
// this call.
void A_Chase(mobj_t *actor, player_t *, pspdef_t *)
{
    if (!actor)
        return;

    // While this is above 0, P_CheckMissileRange refuses to fire.
    if (actor->reactiontime)
        actor->reactiontime--;

    // Modify the target threshold.
    if (actor->threshold)
    {
        // A threshold above 0 holds the actor to its present target; a dead or lost target ends
        // that at once.
        if (!actor->target || actor->target->health <= 0)
            actor->threshold = 0;
        else
            actor->threshold--;
    }

    // Turn toward the movement direction if not there yet.
    if (actor->movedir >= 0 && actor->movedir < 8)
    {
        // Keeps the top three bits, which snaps the angle to one of the eight directions. The
        // signed difference then gives the shorter way round, 45 degrees a call: facing east with
        // movedir 2, it is negative and the actor turns left to northeast.
        actor->angle &= 7u << 29;
        int32_t delta = (int32_t)(actor->angle - ((angle_t)actor->movedir << 29));
        if (delta > 0)
            actor->angle -= ANGLE_45;
        else if (delta < 0)
            actor->angle += ANGLE_45;
    }

    if (!actor->target || !(actor->target->flags & MF_SHOOTABLE))
    {
        // Look for a new target.
        if (!P_LookForPlayers(actor, true))
            P_SetMobjState(actor, actor->info->spawnstate); // no target
        return;
    }

    // Do not attack twice in a row.
    if (actor->flags & MF_JUSTATTACKED)
    {
        // Cleared first, so the pause lasts for one call. On nightmare or with fast monsters the
        // actor keeps its course instead of choosing a new one.
        actor->flags &= ~MF_JUSTATTACKED;
        if (gameskill != sk_nightmare && !fastparm)
            P_NewChaseDir(actor);
        return;
    }

    // Check for melee attack.
    if (actor->info->meleestate && P_CheckMeleeRange(actor))
    {
        if (actor->info->attacksound)
            S_StartSound(actor, actor->info->attacksound);
        P_SetMobjState(actor, actor->info->meleestate);
        return;
    }

    // Check for missile attack.
    if (actor->info->missilestate && (gameskill >= sk_nightmare || fastparm || !actor->movecount) &&
        P_CheckMissileRange(actor))
    {
        // On ordinary skills this is reached only once movecount has run down to 0, so shots fall
        // between walks. Nightmare and fast monsters may fire at any step.
        P_SetMobjState(actor, actor->info->missilestate);
        actor->flags |= MF_JUSTATTACKED;
        return;
    }

    // Possibly choose another target.
    if (netgame && !actor->threshold && !P_CheckSight(actor, actor->target))
    {
        // Only net games switch away from a target that is out of sight. If nobody else is found,
        // the chase goes on after the old one.
        if (P_LookForPlayers(actor, true))
            return; // got a new target
    }

    // Chase towards the player.
    if (--actor->movecount < 0 || !P_Move(actor))
        P_NewChaseDir(actor);

    // Make active sound.
    if (actor->info->activesound && P_Random(pr_see) < 3)
        S_StartSound(actor, actor->info->activesound);
}

// Needs a target to do anything, so the refire actions may call it without testing first.
void A_FaceTarget(mobj_t *actor, player_t *, pspdef_t *)
{
    if (!actor || !actor->target)
        return;
    FaceMobj(actor, actor->target);
}

void A_PosAttack(mobj_t *actor, player_t *, pspdef_t *)
{
    if (!actor || !actor->target)
        return;
    A_FaceTarget(actor, nullptr, nullptr);
    angle_t angle = actor->angle;
    // The slope is aimed along the true facing before the spread is added, so the error is
    // sideways only.
    fixed_t slope = P_AimLineAttack(actor, angle, MISSILERANGE);
    S_StartSound(actor, sfx_pistol);
    // Up to about 22 degrees to either side. The two spread draws come before the damage draw,
    // which gives 3, 6, 9, 12 or 15.
    angle += (angle_t)RandomSpread(pr_posattack) << 20;
    int damage = (P_Random(pr_posattack) % 5 + 1) * 3;
    P_LineAttack(actor, angle, MISSILERANGE, slope, damage);
}

void A_SPosAttack(mobj_t *actor, player_t *, pspdef_t *)
{
    if (!actor || !actor->target)
        return;
    S_StartSound(actor, sfx_shotgn);
    A_FaceTarget(actor, nullptr, nullptr);
    angle_t bangle = actor->angle;
    // One aim serves all three pellets; each then draws its own spread and damage, for 9 to 45 if
    // all hit.
    fixed_t slope = P_AimLineAttack(actor, bangle, MISSILERANGE);
    for (int i = 0; i < 3; i++)
    {
        angle_t angle = bangle + ((angle_t)RandomSpread(pr_sposattack) << 20);
        int damage = (P_Random(pr_sposattack) % 5 + 1) * 3;
        P_LineAttack(actor, angle, MISSILERANGE, slope, damage);
    }
}

void A_CPosAttack(mobj_t *actor, player_t *, pspdef_t *)
{
    if (!actor || !actor->target)
        return;
    S_StartSound(actor, sfx_shotgn);
    A_FaceTarget(actor, nullptr, nullptr);
    angle_t bangle = actor->angle;
    fixed_t slope = P_AimLineAttack(actor, bangle, MISSILERANGE);
    // A single bullet per call, so the rate of fire is set by how the states repeat.
    angle_t angle = bangle + ((angle_t)RandomSpread(pr_cposattack) << 20);
    int damage = (P_Random(pr_cposattack) % 5 + 1) * 3;
    P_LineAttack(actor, angle, MISSILERANGE, slope, damage);
}

void A_CPosRefire(mobj_t *actor, player_t *, pspdef_t *)
{
    if (!actor)
        return;
    // Keep firing unless the target got out of sight.
    A_FaceTarget(actor, nullptr, nullptr);
    // About one time in six the burst goes on unchecked. Otherwise a dead or hidden target sends
    // the actor back to chasing.
    if (P_Random(pr_cposrefire) < 40)
        return;
    if (!actor->target || actor->target->health <= 0 || !P_CheckSight(actor, actor->target))
        P_SetMobjState(actor, actor->info->seestate);
}

void A_SpidRefire(mobj_t *actor, player_t *, pspdef_t *)
{
    if (!actor)
        return;
    A_FaceTarget(actor, nullptr, nullptr);
    // A smaller chance than the chaingunner's, 10 in 256, so a lost target is noticed sooner.
    if (P_Random(pr_spidrefire) < 10)
        return;
    if (!actor->target || actor->target->health <= 0 || !P_CheckSight(actor, actor->target))
        P_SetMobjState(actor, actor->info->seestate);
}

void A_BspiAttack(mobj_t *actor, player_t *, pspdef_t *)
{
    if (!actor || !actor->target)
        return;
    A_FaceTarget(actor, nullptr, nullptr);
    P_SpawnMissile(actor, actor->target, MT_ARACHPLAZ);
}

void A_TroopAttack(mobj_t *actor, player_t *, pspdef_t *)
{
    if (!actor || !actor->target)
        return;
    A_FaceTarget(actor, nullptr, nullptr);
    if (P_CheckMeleeRange(actor))
    {
        S_StartSound(actor, sfx_claw);
        // 3 to 24 in steps of 3. The claw replaces the fireball; the two never happen in one call.
        int damage = (P_Random(pr_troopattack) % 8 + 1) * 3;
        P_DamageMobj(actor->target, actor, actor, damage);
        return;
    }
    P_SpawnMissile(actor, actor->target, MT_TROOPSHOT);
}

void A_SargAttack(mobj_t *actor, player_t *, pspdef_t *)
{
    if (!actor || !actor->target)
        return;
    A_FaceTarget(actor, nullptr, nullptr);
    if (P_CheckMeleeRange(actor))
    {
        // 4 to 40 in steps of 4. The target may have stepped away since the bite began, so the
        // range is tested again and a miss does nothing.
        int damage = (P_Random(pr_sargattack) % 10 + 1) * 4;
        P_DamageMobj(actor->target, actor, actor, damage);
    }
}

void A_HeadAttack(mobj_t *actor, player_t *, pspdef_t *)
{
    if (!actor || !actor->target)
        return;
    A_FaceTarget(actor, nullptr, nullptr);
    if (P_CheckMeleeRange(actor))
    {
        // 10 to 60 in steps of 10.
        int damage = (P_Random(pr_headattack) % 6 + 1) * 10;
        P_DamageMobj(actor->target, actor, actor, damage);
        return;
    }
    P_SpawnMissile(actor, actor->target, MT_HEADSHOT);
}

void A_CyberAttack(mobj_t *actor, player_t *, pspdef_t *)
{
    if (!actor || !actor->target)
        return;
    A_FaceTarget(actor, nullptr, nullptr);
    P_SpawnMissile(actor, actor->target, MT_ROCKET);
}

void A_BruisAttack(mobj_t *actor, player_t *, pspdef_t *)
{
    if (!actor || !actor->target)
        return;
    // The actor is not turned first, unlike in the attacks above, so no aim draw is used here.
    if (P_CheckMeleeRange(actor))
    {
        S_StartSound(actor, sfx_claw);
        int damage = (P_Random(pr_bruisattack) % 8 + 1) * 10;
        P_DamageMobj(actor->target, actor, actor, damage);
        return;
    }
    P_SpawnMissile(actor, actor->target, MT_BRUISERSHOT);
}

void A_SkelMissile(mobj_t *actor, player_t *, pspdef_t *)
{
    if (!actor || !actor->target)
        return;
    A_FaceTarget(actor, nullptr, nullptr);
    // P_SpawnMissile works from the actor's own height, so the actor is lifted for the call and
    // put back right after.
    actor->z += 16 * FIXED_ONE; // so the missile spawns higher
    mobj_t *mo = P_SpawnMissile(actor, actor->target, MT_TRACER);
    actor->z -= 16 * FIXED_ONE;
    // Starts the missile one tic of flight further out. The tracer set below is what A_Tracer
    // steers by.
    mo->x += mo->momx;
    mo->y += mo->momy;
    P_SetTarget(&mo->tracer, actor->target);
}

void A_Tracer(mobj_t *actor, player_t *, pspdef_t *)
{
    if (!actor)
        return;
    // Smoke and steering happen on one tic in four. Counting from the level's start keeps this the
    // same however long the game ran before.
    if ((gametic - levelstarttic) & 3)
        return;

    // Spawn a puff of smoke behind the rocket.
    P_SpawnPuff(actor->x, actor->y, actor->z);
    mobj_t *th = P_SpawnMobj(actor->x - actor->momx, actor->y - actor->momy, actor->z, MT_SMOKE);
    th->momz = FIXED_ONE;
    th->tics -= P_Random(pr_tracer) & 3;
    if (th->tics < 1)
        th->tics = 1;

    // Adjust direction.
    mobj_t *dest = actor->tracer;
    if (!dest || dest->health <= 0)
        return;

    // Change angle.
    angle_t exact = R_PointToAngle2(actor->x, actor->y, dest->x, dest->y);
    if (exact != actor->angle)
    {
        // An unsigned difference above 180 degrees means the target lies clockwise. If the fixed
        // turn overshoots, the difference changes sides and the angle snaps to exact: when 10
        // degrees off, a turn of 16.875 is cut to 10.
        if (exact - actor->angle > ANGLE_180)
        {
            actor->angle -= TRACEANGLE;
            if (exact - actor->angle < ANGLE_180)
                actor->angle = exact;
        }
        else
        {
            actor->angle += TRACEANGLE;
            if (exact - actor->angle > ANGLE_180)
                actor->angle = exact;
        }
    }

    // Turns the flat speed onto the new angle; the climb is corrected separately below.
    AimMomentum(actor);

    // Change slope. A patched speed of 0 counts the distance as one tic.
    int speed = actor->info->speed;
    // Divided by the speed this becomes the tics left to impact. A speed of -1 is negated in
    // unsigned arithmetic because dividing the lowest integer by it would overflow.
    fixed_t dist = P_AproxDistance(dest->x - actor->x, dest->y - actor->y);
    if (speed == 0)
        dist = 1;
    else if (speed == -1)
        dist = (fixed_t)(0u - (uint32_t)dist);
    else
        dist /= speed;
    if (dist < 1)
        dist = 1;
    // Aims 40 units above the target's base. The climb moves only an eighth of a unit per
    // correction towards this slope, so the missile curves up or down gently.
    fixed_t slope = (dest->z + 40 * FIXED_ONE - actor->z) / dist;

    if (slope < actor->momz)
        actor->momz -= FIXED_ONE / 8;
    else
        actor->momz += FIXED_ONE / 8;
}

void A_SkelWhoosh(mobj_t *actor, player_t *, pspdef_t *)
{
    if (!actor || !actor->target)
        return;
    A_FaceTarget(actor, nullptr, nullptr);
    S_StartSound(actor, sfx_skeswg);
}

void A_SkelFist(mobj_t *actor, player_t *, pspdef_t *)
{
    if (!actor || !actor->target)
        return;
    A_FaceTarget(actor, nullptr, nullptr);
    if (P_CheckMeleeRange(actor))
    {
        // 6 to 60 in steps of 6; the punch sound is heard only on a hit.
        int damage = (P_Random(pr_skelfist) % 10 + 1) * 6;
        S_StartSound(actor, sfx_skepch);
        P_DamageMobj(actor->target, actor, actor, damage);
    }
}

// Looks for a corpse to raise before behaving like A_Chase. A successful raise uses up the call,
// so the actor neither walks nor attacks in it.
void A_VileChase(mobj_t *actor, player_t *, pspdef_t *)
{
    if (!actor)
        return;

    dirtype_t dir = DirOf(actor->movedir);
    if (dir != DI_NODIR)
    {
        // Check for a corpse to raise one step ahead.
        viletryx = actor->x + Step(actor, xspeed, dir);
        viletryy = actor->y + Step(actor, yspeed, dir);

        // Objects are looked up by the map block of their centre, so the search reaches two
        // maximum radii beyond the step on each side to catch bodies that merely overlap it.
        int xl = (viletryx - bmaporgx - MAXRADIUS * 2) >> MAPBLOCKSHIFT;
        int xh = (viletryx - bmaporgx + MAXRADIUS * 2) >> MAPBLOCKSHIFT;
        int yl = (viletryy - bmaporgy - MAXRADIUS * 2) >> MAPBLOCKSHIFT;
        int yh = (viletryy - bmaporgy + MAXRADIUS * 2) >> MAPBLOCKSHIFT;

        vileobj = actor;
        for (int bx = xl; bx <= xh; bx++)
        {
            for (int by = yl; by <= yh; by++)
            {
                // Call PIT_VileCheck to check whether the object is a corpse
                // that can be raised.
                if (P_BlockThingsIterator(bx, by, PIT_VileCheck))
                    continue;

                // Got one: face it (the target stays), then raise it.
                FaceMobj(actor, corpsehit);
                // Held in a local because the state changes below may run further actions, while
                // corpsehit is shared.
                mobj_t *corpse = corpsehit;
                P_SetMobjState(actor, S_VILE_HEAL1);
                S_StartSound(corpse, sfx_slop);
                mobjinfo_t *info = corpse->info;
                P_SetMobjState(corpse, info->raisestate);
                if (compatibility)
                    corpse->height <<= 2;
                else
                {
                    // Gives the living size back, as PIT_VileCheck assumed when it tested the fit.
                    corpse->height = info->height;
                    corpse->radius = info->radius;
                }
                // The type's own flags replace the corpse's, which drops MF_CORPSE, so the same
                // body is not raised again while it lives.
                corpse->flags = info->flags;
                corpse->health = info->spawnhealth;
                // The raised monster forgets whom it was fighting and has to find a target of its
                // own.
                P_SetTarget(&corpse->target, nullptr);
                return;
            }
        }
    }

    // Return to normal attack.
    A_Chase(actor, nullptr, nullptr);
}

void A_VileStart(mobj_t *actor, player_t *, pspdef_t *)
{
    if (!actor)
        return;
    S_StartSound(actor, sfx_vilatk);
}

void A_StartFire(mobj_t *actor, player_t *, pspdef_t *)
{
    if (!actor)
        return;
    S_StartSound(actor, sfx_flamst);
    A_Fire(actor, nullptr, nullptr);
}

void A_FireCrackle(mobj_t *actor, player_t *, pspdef_t *)
{
    if (!actor)
        return;
    S_StartSound(actor, sfx_flame);
    A_Fire(actor, nullptr, nullptr);
}

// Keeps the fire in front of the victim while the arch-vile sees it.
void A_Fire(mobj_t *actor, player_t *, pspdef_t *)
{
    if (!actor)
        return;
    // On the fire object, tracer is the victim and target is the arch-vile, as A_VileTarget sets
    // them.
    mobj_t *dest = actor->tracer;
    if (!dest || !actor->target)
        return;

    // Don't move it if the arch-vile lost sight.
    if (!P_CheckSight(actor->target, dest))
        return;

    unsigned an = dest->angle >> ANGLE_TO_FINE_SHIFT;
    // The object is unlinked before its position changes and linked after, because the links are
    // found from its coordinates.
    P_UnsetThingPosition(actor);
    actor->x = dest->x + FixedMul(24 * FIXED_ONE, finecosine[an]);
    actor->y = dest->y + FixedMul(24 * FIXED_ONE, finesine[an]);
    actor->z = dest->z;
    P_SetThingPosition(actor);
}

void A_VileTarget(mobj_t *actor, player_t *, pspdef_t *)
{
    if (!actor || !actor->target)
        return;
    A_FaceTarget(actor, nullptr, nullptr);

    mobj_t *fog = P_SpawnMobj(actor->target->x, actor->target->y, actor->target->z, MT_FIRE);
    // The links run both ways: the arch-vile finds its fire again in A_VileAttack, and the fire
    // knows whom to follow. All three must be set before A_Fire runs.
    P_SetTarget(&actor->tracer, fog);
    P_SetTarget(&fog->target, actor);
    P_SetTarget(&fog->tracer, actor->target);
    A_Fire(fog, nullptr, nullptr);
}

void A_VileAttack(mobj_t *actor, player_t *, pspdef_t *)
{
    if (!actor || !actor->target)
        return;
    A_FaceTarget(actor, nullptr, nullptr);
    mobj_t *target = actor->target;
    // Getting out of sight before this moment escapes both the direct hit and the blast.
    if (!P_CheckSight(actor, target))
        return;

    S_StartSound(actor, sfx_barexp);
    P_DamageMobj(target, actor, actor, 20);

    // A patched mass of 0 counts as the lightest, 1.
    int32_t mass = target->info->mass;
    // The lift is inversely proportional to mass: 100 gives 10 units a tic upward, 1000 gives 1.
    target->momz = 1000 * FIXED_ONE / (mass ? mass : 1);

    mobj_t *fire = actor->tracer;
    if (!fire)
        return;

    // Move the fire between the arch-vile and the victim.
    unsigned an = actor->angle >> ANGLE_TO_FINE_SHIFT;
    // Pulled to the arch-vile's side, 24 units from the victim, and the blast of 70 goes off there
    // on top of the direct 20.
    fire->x = target->x - FixedMul(24 * FIXED_ONE, finecosine[an]);
    fire->y = target->y - FixedMul(24 * FIXED_ONE, finesine[an]);
    P_RadiusAttack(fire, actor, 70);
}

void A_FatRaise(mobj_t *actor, player_t *, pspdef_t *)
{
    if (!actor)
        return;
    A_FaceTarget(actor, nullptr, nullptr);
    S_StartSound(actor, sfx_manatk);
}

// The mancubus turns for show; each shot aims at the target by itself and
// the second is then turned on by the spread.
void A_FatAttack1(mobj_t *actor, player_t *, pspdef_t *)
{
    if (!actor || !actor->target)
        return;
    A_FaceTarget(actor, nullptr, nullptr);
    actor->angle += FATSPREAD;
    P_SpawnMissile(actor, actor->target, MT_FATSHOT);
    mobj_t *mo = P_SpawnMissile(actor, actor->target, MT_FATSHOT);
    // The angle alone would not change the flight, so AimMomentum must follow each turn of a
    // missile.
    mo->angle += FATSPREAD;
    AimMomentum(mo);
}

void A_FatAttack2(mobj_t *actor, player_t *, pspdef_t *)
{
    if (!actor || !actor->target)
        return;
    A_FaceTarget(actor, nullptr, nullptr);
    actor->angle -= FATSPREAD;
    P_SpawnMissile(actor, actor->target, MT_FATSHOT);
    mobj_t *mo = P_SpawnMissile(actor, actor->target, MT_FATSHOT);
    // Twice the spread and the other way: one shot straight at the target, one 22.5 degrees to its
    // right.
    mo->angle -= FATSPREAD * 2;
    AimMomentum(mo);
}

void A_FatAttack3(mobj_t *actor, player_t *, pspdef_t *)
{
    if (!actor || !actor->target)
        return;
    A_FaceTarget(actor, nullptr, nullptr);
    mobj_t *mo = P_SpawnMissile(actor, actor->target, MT_FATSHOT);
    // The pair parts by 5.625 degrees to each side, so neither flies straight at a target that
    // stands still.
    mo->angle -= FATSPREAD / 2;
    AimMomentum(mo);
    mo = P_SpawnMissile(actor, actor->target, MT_FATSHOT);
    mo->angle += FATSPREAD / 2;
    AimMomentum(mo);
}

void A_SkullAttack(mobj_t *actor, player_t *, pspdef_t *)
{
    if (!actor || !actor->target)
        return;
    mobj_t *dest = actor->target;
    actor->flags |= MF_SKULLFLY;
    if (actor->info->attacksound)
        S_StartSound(actor, actor->info->attacksound);
    A_FaceTarget(actor, nullptr, nullptr);
    unsigned an = actor->angle >> ANGLE_TO_FINE_SHIFT;
    actor->momx = FixedMul(SKULLSPEED, finecosine[an]);
    actor->momy = FixedMul(SKULLSPEED, finesine[an]);
    // Flight time in whole tics, at least 1 so the division below holds. From 200 units away it is
    // 10 tics.
    fixed_t dist = P_AproxDistance(dest->x - actor->x, dest->y - actor->y) / SKULLSPEED;
    if (dist < 1)
        dist = 1;
    // Climb needed to meet the middle of the target on arrival: 40 units higher over 10 tics is 4
    // a tic.
    actor->momz = (dest->z + (dest->height >> 1) - actor->z) / dist;
}

void A_PainAttack(mobj_t *actor, player_t *, pspdef_t *)
{
    if (!actor || !actor->target)
        return;
    A_FaceTarget(actor, nullptr, nullptr);
    A_PainShootSkull(actor, actor->angle);
}

void A_PainDie(mobj_t *actor, player_t *, pspdef_t *)
{
    if (!actor)
        return;
    // The dying parent stops being solid before the souls have their positions tested. They leave
    // to its left, behind it and to its right.
    A_Fall(actor, nullptr, nullptr);
    A_PainShootSkull(actor, actor->angle + ANGLE_90);
    A_PainShootSkull(actor, actor->angle + ANGLE_180);
    A_PainShootSkull(actor, actor->angle + ANGLE_270);
}

void A_Scream(mobj_t *actor, player_t *, pspdef_t *)
{
    if (!actor)
        return;
    int sound;
    switch (actor->info->deathsound)
    {
    // Silent types leave before any draw is made.
    case 0:
        return;
    case sfx_podth1:
    case sfx_podth2:
    case sfx_podth3:
        sound = sfx_podth1 + P_Random(pr_scream) % 3;
        break;
    case sfx_bgdth1:
    case sfx_bgdth2:
        sound = sfx_bgdth1 + P_Random(pr_scream) % 2;
        break;
    default:
        sound = actor->info->deathsound;
        break;
    }

    // The bosses scream at full volume.
    if (actor->type == MT_SPIDER || actor->type == MT_CYBORG)
        S_StartSound(nullptr, sound);
    else
        S_StartSound(actor, sound);
}

void A_XScream(mobj_t *actor, player_t *, pspdef_t *)
{
    if (!actor)
        return;
    S_StartSound(actor, sfx_slop);
}

void A_Pain(mobj_t *actor, player_t *, pspdef_t *)
{
    if (!actor)
        return;
    if (actor->info->painsound)
        S_StartSound(actor, actor->info->painsound);
}

void A_Fall(mobj_t *actor, player_t *, pspdef_t *)
{
    if (!actor)
        return;
    // Actor is on the ground, it can be walked over.
    actor->flags &= ~MF_SOLID;
}

void A_Explode(mobj_t *actor, player_t *, pspdef_t *)
{
    if (!actor)
        return;
    // The actor's target is passed along as the one behind the blast.
    P_RadiusAttack(actor, actor->target, 128);
}

// Checks in two passes: first whether this death on this map can matter at all, then, if a player
// lives and no other of the type does, what it sets off.
void A_BossDeath(mobj_t *mo, player_t *, pspdef_t *)
{
    if (!mo)
        return;

    if (gamemode == commercial)
    {
        if (gamemap != 7)
            return;
        if (mo->type != MT_FATSO && mo->type != MT_BABY)
            return;
    }
    else
    {
        switch (gameepisode)
        {
        case 1:
            if (gamemap != 8 || mo->type != MT_BRUISER)
                return;
            break;
        case 2:
            if (gamemap != 8 || mo->type != MT_CYBORG)
                return;
            break;
        case 3:
            if (gamemap != 8 || mo->type != MT_SPIDER)
                return;
            break;
        case 4:
            switch (gamemap)
            {
            case 6:
                if (mo->type != MT_CYBORG)
                    return;
                break;
            case 8:
                if (mo->type != MT_SPIDER)
                    return;
                break;
            default:
                return;
            }
            break;
        // Episodes past the fourth accept any type that reaches this action on map 8.
        default:
            if (gamemap != 8)
                return;
            break;
        }
    }

    // Make sure there is a player alive for victory.
    int i = 0;
    // Health and presence are both needed; a single living player is enough.
    while (i < MAXPLAYERS && !(playeringame[i] && players[i].health > 0))
        i++;
    if (i == MAXPLAYERS)
        return; // no one left alive, so do not end the game

    // Scan the remaining thinkers to see if all bosses are dead.
    if (OtherAlive(mo))
        return;

    // Victory!
    line_t junk{};
    if (gamemode == commercial)
    {
        if (gamemap == 7)
        {
            if (mo->type == MT_FATSO)
            {
                junk.tag = 666;
                EV_DoFloor(&junk, lowerFloorToLowest);
                return;
            }
            if (mo->type == MT_BABY)
            {
                junk.tag = 667;
                EV_DoFloor(&junk, raiseToTexture);
                return;
            }
        }
    }
    else
    {
        switch (gameepisode)
        {
        case 1:
            junk.tag = 666;
            EV_DoFloor(&junk, lowerFloorToLowest);
            return;
        case 4:
            switch (gamemap)
            {
            case 6:
                junk.tag = 666;
                EV_DoDoor(&junk, blazeOpen);
                return;
            case 8:
                junk.tag = 666;
                EV_DoFloor(&junk, lowerFloorToLowest);
                return;
            }
            break;
        }
    }

    // Reached by episodes 2 and 3 and those past the fourth; the other cases have moved a floor or
    // door and returned.
    G_ExitLevel();
}

void A_YarbDie(mobj_t *mo, player_t *, pspdef_t *)
{
    if (!mo)
        return;
    // Unlike A_BossDeath, this asks for neither a certain map nor a living player: the last of its
    // type to die opens the doors tagged 666.
    A_Fall(mo, nullptr, nullptr);
    if (OtherAlive(mo))
        return;
    line_t junk{};
    junk.tag = 666;
    EV_DoDoor(&junk, doorOpen);
}

void A_Hoof(mobj_t *mo, player_t *, pspdef_t *)
{
    if (!mo)
        return;
    S_StartSound(mo, sfx_hoof);
    A_Chase(mo, nullptr, nullptr);
}

void A_Metal(mobj_t *mo, player_t *, pspdef_t *)
{
    if (!mo)
        return;
    S_StartSound(mo, sfx_metal);
    A_Chase(mo, nullptr, nullptr);
}

void A_BabyMetal(mobj_t *mo, player_t *, pspdef_t *)
{
    if (!mo)
        return;
    S_StartSound(mo, sfx_bspwlk);
    A_Chase(mo, nullptr, nullptr);
}

void A_BrainAwake(mobj_t *mo, player_t *, pspdef_t *)
{
    if (!mo)
        return;
    S_StartSound(nullptr, sfx_bossit);
}

void A_BrainPain(mobj_t *mo, player_t *, pspdef_t *)
{
    if (!mo)
        return;
    S_StartSound(nullptr, sfx_bospn);
}

void A_BrainScream(mobj_t *mo, player_t *, pspdef_t *)
{
    if (!mo)
        return;
    // A row of explosions in front of the brain. The bound is computed wide
    // so a brain near the map's edge cannot overflow it.
    int64_t end = (int64_t)mo->x + 320 * (int64_t)FIXED_ONE;
    // Steps of 8 units from 196 to the left to just short of 320 to the right, which makes 65
    // rockets.
    for (int64_t x = (int64_t)mo->x - 196 * FIXED_ONE; x < end; x += FIXED_ONE * 8)
        BrainRocket((fixed_t)x, mo->y - 320 * FIXED_ONE, pr_brainscream);
    S_StartSound(nullptr, sfx_bosdth);
}

void A_BrainExplode(mobj_t *mo, player_t *, pspdef_t *)
{
    if (!mo)
        return;
    // Shifts the explosion by just under 8 units at most to either side.
    fixed_t x = mo->x + RandomSpread(pr_brainexp) * 2048;
    BrainRocket(x, mo->y, pr_brainexp);
}

void A_BrainDie(mobj_t *mo, player_t *, pspdef_t *)
{
    if (!mo)
        return;
    G_ExitLevel();
}

void A_BrainSpit(mobj_t *mo, player_t *, pspdef_t *)
{
    if (!mo || !numbraintargets)
        return;

    // On the easiest skills every second call is skipped. The flag starts at 0, so the first call
    // shoots.
    brain.easy ^= 1;
    if (gameskill <= sk_easy && !brain.easy)
        return;

    // A saved game may carry any target number.
    if (brain.targeton < 0 || brain.targeton >= numbraintargets)
        brain.targeton = 0;

    // Shoot a cube at the current target.
    mobj_t *targ = braintargets[brain.targeton++];
    // Wraps to the first target after the last. The divisor cannot be 0, as an empty list returned
    // at the top.
    brain.targeton %= numbraintargets;

    mobj_t *newmobj = P_SpawnMissile(mo, targ, MT_SPAWNSHOT);
    // From here on the target is the landing spot, which A_SpawnFly reads when the cube arrives.
    P_SetTarget(&newmobj->target, targ);

    // The flight time in cycles of the cube's state. A cube that does not
    // move north or south, or a state of 0 tics, leaves the quotient whole.
    int32_t dy = (int32_t)((uint32_t)targ->y - (uint32_t)mo->y);
    int32_t momy = newmobj->momy;
    int32_t flight = momy == 0 ? 0 : (momy == -1 ? (int32_t)(0u - (uint32_t)dy) : dy / momy);
    int32_t tics = newmobj->state ? (int32_t)newmobj->state->tics : 0;
    if (tics == -1)
        flight = (int32_t)(0u - (uint32_t)flight);
    else if (tics != 0)
        flight /= tics;
    newmobj->reactiontime = (int16_t)flight;

    S_StartSound(nullptr, sfx_bospit);
}

void A_SpawnSound(mobj_t *mo, player_t *, pspdef_t *)
{
    if (!mo)
        return;
    S_StartSound(mo, sfx_boscub);
    A_SpawnFly(mo, nullptr, nullptr);
}

void A_SpawnFly(mobj_t *mo, player_t *, pspdef_t *)
{
    if (!mo)
        return;
    // Counts down the calls worked out by A_BrainSpit and goes on when it hits exactly 0.
    if (--mo->reactiontime)
        return; // still flying

    mobj_t *targ = mo->target;
    if (!targ)
        return;

    // First spawn the teleport fog.
    mobj_t *fog = P_SpawnMobj(targ->x, targ->y, targ->z, MT_SPAWNFIRE);
    S_StartSound(fog, sfx_telept);

    // Randomly select the monster to spawn, with decreasing likelihood.
    int r = P_Random(pr_spawnfly);
    mobjtype_t type;
    // The bounds add up, so a type's share is the gap to the bound before it: 50 in 256 for the
    // first, 2 for MT_VILE, and the last 10 for MT_BRUISER.
    if (r < 50)
        type = MT_TROOP;
    else if (r < 90)
        type = MT_SERGEANT;
    else if (r < 120)
        type = MT_SHADOWS;
    else if (r < 130)
        type = MT_PAIN;
    else if (r < 160)
        type = MT_HEAD;
    else if (r < 162)
        type = MT_VILE;
    else if (r < 172)
        type = MT_UNDEAD;
    else if (r < 192)
        type = MT_BABY;
    else if (r < 222)
        type = MT_FATSO;
    else if (r < 246)
        type = MT_KNIGHT;
    else
        type = MT_BRUISER;

    mobj_t *newmobj = P_SpawnMobj(targ->x, targ->y, targ->z, type);
    // A monster that sees a player starts hunting at once; otherwise it stays in its spawn state.
    // The state change may remove it, which is why Removed is asked before the teleport.
    if (P_LookForPlayers(newmobj, true))
        P_SetMobjState(newmobj, newmobj->info->seestate);

    // Telefrag anything in this spot.
    if (!Removed(newmobj))
        P_TeleportMove(newmobj, newmobj->x, newmobj->y);

    // Remove self (the cube).
    P_RemoveMobj(mo);
}

void A_PlayerScream(mobj_t *mo, player_t *, pspdef_t *)
{
    if (!mo)
        return;
    // Default death sound; the commercial game has a louder one for gibbing.
    int sound = sfx_pldeth;
    // Health has to fall below -50, so exactly -50 keeps the ordinary sound.
    if (gamemode == commercial && mo->health < -50)
        sound = sfx_pdiehi;
    S_StartSound(mo, sound);
}

void P_ResetEnemies()
{
    // Forgets the stack without freeing it, so this belongs where its memory is given up as a
    // whole. Pointer and capacity must be cleared together: a leftover capacity would let the next
    // push write through the null pointer.
    soundstack = nullptr;
    soundstack_max = 0;
}
