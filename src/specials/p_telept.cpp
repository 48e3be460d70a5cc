/*
 * Sends a thing that triggers a tagged line either to a destination marker or onto another line
 * with the same tag. Each entry point first turns away missiles and things coming from the back
 * side, then looks for its target. Angle, height and momentum are changed here only after
 * P_TeleportMove has accepted the new spot. The silent variants keep the height above the floor
 * and the momentum and settle the view through ResetView, while the plain one stops the thing and
 * leaves fog at both ends.
 */
#include "p_telept.h"

#include "d_player.h"
#include "p_map.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "p_spec.h"
#include "p_tick.h"
#include "p_user.h"
#include "r_main.h"
#include "s_sound.h"
#include "sounds.h"

#include <cstdlib>

namespace
{
// The first destination marker, in tag-chain order of the sectors and list
// order of the thinkers, standing in a sector tagged like the line.
mobj_t *FindMarker(const line_t *line)
{
    for (int i = -1; (i = P_FindSectorFromLineTag(line, i)) >= 0;)
        for (thinker_t *th = thinkercap.next; th != &thinkercap; th = th->next)
        {
            // This test has to come before the cast: the list also holds other thinkers, which
            // have no type or subsector to read.
            if (th->function != P_MobjThinker)
                continue;
            mobj_t *m = (mobj_t *)th;
            if (m->type == MT_TELEPORTMAN && m->subsector && m->subsector->sector == &sectors[i])
                return m;
        }
    return nullptr;
}

// The view height of a player's body after a silent move, without the
// bobbing step that a landing would add.
void ResetView(player_t *player)
{
    fixed_t deltaviewheight = player->deltaviewheight;
    // Zeroed just for this one call and then restored, so a view height change already under way
    // continues on the next tic.
    player->deltaviewheight = 0;
    P_CalcHeight(player);
    player->deltaviewheight = deltaviewheight;
}
} // namespace

bool EV_Teleport(line_t *line, int side, mobj_t *thing)
{
    if (side || (thing->flags & MF_MISSILE))
        return false;

    mobj_t *m = FindMarker(line);
    if (!m)
        return false;

    fixed_t oldx = thing->x, oldy = thing->y, oldz = thing->z;
    player_t *player = thing->player;
    if (player && player->mo != thing)
        player = nullptr; // a second body of the player

    if (!P_TeleportMove(thing, m->x, m->y))
        return false;

    thing->z = thing->floorz;
    if (player)
        player->viewz = thing->z + player->viewheight;

    mobj_t *fog = P_SpawnMobj(oldx, oldy, oldz, MT_TFOG);
    S_StartSound(fog, sfx_telept);
    unsigned an = m->angle >> ANGLE_TO_FINE_SHIFT;
    // Twenty map units ahead of the marker in the direction it faces: angle 0 gives x + 20 and y +
    // 0.
    fog = P_SpawnMobj(m->x + 20 * finecosine[an], m->y + 20 * finesine[an], thing->z, MT_TFOG);
    S_StartSound(fog, sfx_telept);

    if (thing->player)
        thing->reactiontime = 18;

    thing->angle = m->angle;
    thing->momx = thing->momy = thing->momz = 0;
    if (player)
        player->momx = player->momy = 0;
    return true;
}

bool EV_SilentTeleport(line_t *line, int side, mobj_t *thing)
{
    if (side || (thing->flags & MF_MISSILE))
        return false;

    mobj_t *m = FindMarker(line);
    if (!m)
        return false;

    // Taken before the move, which replaces floorz; a thing 24 units above the old floor arrives
    // 24 above the new one.
    fixed_t z = thing->z - thing->floorz;
    angle_t angle = R_PointToAngle2(0, 0, line->dx, line->dy) - m->angle + ANGLE_90;
    fixed_t s = finesine[angle >> ANGLE_TO_FINE_SHIFT];
    fixed_t c = finecosine[angle >> ANGLE_TO_FINE_SHIFT];
    fixed_t momx = thing->momx;
    fixed_t momy = thing->momy;
    player_t *player = thing->player;

    if (!P_TeleportMove(thing, m->x, m->y))
        return false;

    thing->angle += angle;
    thing->z = z + thing->floorz;
    thing->momx = FixedMul(momx, c) - FixedMul(momy, s);
    thing->momy = FixedMul(momy, c) + FixedMul(momx, s);

    if (player && player->mo == thing)
        ResetView(player);
    return true;
}

bool EV_SilentLineTeleport(line_t *line, int side, mobj_t *thing, bool reverse)
{
    if (side || (thing->flags & MF_MISSILE))
        return false;

    for (int i = -1; (i = P_FindLineFromLineTag(line, i)) >= 0;)
    {
        line_t *l = &lines[i];
        if (l == line || !l->backsector || !l->frontsector)
            continue;

        // How far along the line the thing crossed, as a fixed-point fraction from v1. Dividing by
        // the longer extent avoids a zero or tiny divisor.
        fixed_t pos = std::abs(line->dx) > std::abs(line->dy) ? FixedDiv(thing->x - line->v1->x, line->dx)
                                                              : FixedDiv(thing->y - line->v1->y, line->dy);
        if (reverse)
            pos = FIXED_ONE - pos;
        angle_t angle = (reverse ? 0 : ANGLE_180) + R_PointToAngle2(0, 0, l->dx, l->dy) -
                        R_PointToAngle2(0, 0, line->dx, line->dy);

        // Measured back from v2, so left and right swap: crossing at 0.25 comes out 0.75 of the
        // way from v1. With reverse, pos is already 0.75 and the exit is at 0.25.
        fixed_t x = l->v2->x - FixedMul(pos, l->dx);
        fixed_t y = l->v2->y - FixedMul(pos, l->dy);
        fixed_t s = finesine[angle >> ANGLE_TO_FINE_SHIFT];
        fixed_t c = finecosine[angle >> ANGLE_TO_FINE_SHIFT];

        player_t *player = thing->player && thing->player->mo == thing ? thing->player : nullptr;
        // Whether the exit steps down: then a player lands on the back side.
        int stepdown = l->frontsector->floorheight < l->backsector->floorheight;
        fixed_t z = thing->z - thing->floorz;
        int wanted = reverse || (player && stepdown);

        // Nudge the target onto the wanted side of the exit line.
        for (int fudge = 10; P_PointOnLineSide(x, y, l) != wanted && --fudge >= 0;)
        {
            // Each pass shifts by one fixed-point unit across the line's longer axis, ten passes
            // at most, to undo rounding in the interpolation.
            if (std::abs(l->dx) > std::abs(l->dy))
                y -= ((l->dx < 0) != wanted) ? -1 : 1;
            else
                x += ((l->dy < 0) != wanted) ? -1 : 1;
        }

        if (!P_TeleportMove(thing, x, y))
            return false;

        // Measured from the higher of the two floors at the exit line, so the thing does not start
        // inside the step.
        thing->z = z + (stepdown ? l->backsector : l->frontsector)->floorheight;
        thing->angle += angle;

        fixed_t momx = thing->momx;
        fixed_t momy = thing->momy;
        thing->momx = FixedMul(momx, c) - FixedMul(momy, s);
        thing->momy = FixedMul(momy, c) + FixedMul(momx, s);

        if (player)
            ResetView(player);
        return true;
    }
    return false;
}
