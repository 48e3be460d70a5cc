#include "p_mobj.h"

#include "d_player.h"
#include "g_game.h"
#include "hu_stuff.h"
#include "i_system.h"
#include "m_random.h"
#include "p_map.h"
#include "p_maputl.h"
#include "p_pspr.h"
#include "p_setup.h"
#include "p_tick.h"
#include "r_defs.h"
#include "r_main.h"
#include "r_sky.h"
#include "s_sound.h"
#include "sounds.h"
#include "st_stuff.h"
#include "vornstat.h"
#include "z_zone.h"

#include <cstring>

mapthing_t itemrespawnque[ITEMQUESIZE];
int itemrespawntime[ITEMQUESIZE];
int iquehead, iquetail;

namespace
{

bool Removed(const mobj_t *mo)
{
    return mo->thinker.function == P_RemoveThinkerDelayed;
}

// The state table entry of a state number; numbers come from patches and
// saved games, so one outside the table is a clear error.
state_t *StateOf(int state, const mobj_t *mo)
{
    if (state < 0 || state >= NUMSTATES)
        I_Error("P_SetMobjState: state %d of thing type %d is outside the state table (0 to %d)", state,
                (int)mo->type, NUMSTATES - 1);
    return &states[state];
}

// A map thing's angle: whole multiples of 45 degrees.
angle_t MapAngle(const mapthing_t *mt)
{
    return (angle_t)(mt->angle / 45) * ANGLE_45;
}

fixed_t MapUnits(int16_t v)
{
    return (fixed_t)v * FIXED_ONE;
}

// First thing type with this editor number, or NUMMOBJTYPES.
int TypeOfEditorNumber(int ednum)
{
    int i = 0;
    while (i < NUMMOBJTYPES && mobjinfo[i].vornednum != ednum)
        i++;
    return i;
}

// States seen in one P_SetMobjState call: the entry of a seen state is its
// next state plus one, so the marks form a chain that is walked to clear
// them. A nested call (made from an action) has its own table, one per depth.
constexpr int SEENTABLES = 8;
int *seentables[SEENTABLES];
int setstate_depth;

} // namespace

void P_ResetStateTables()
{
    for (int *&t : seentables)
        t = nullptr;
    setstate_depth = 0;
}

bool P_SetMobjState(mobj_t *mobj, statenum_t state)
{
    int depth = setstate_depth++;
    int *seen;
    if (depth < SEENTABLES)
    {
        if (!seentables[depth])
            seentables[depth] = (int *)Z_Calloc(NUMSTATES, sizeof(int), PU_STATIC, nullptr);
        seen = seentables[depth];
    }
    else
        seen = (int *)Z_Calloc(NUMSTATES, sizeof(int), PU_STATIC, nullptr);

    int first = state;
    bool ret = true;

    do
    {
        if (state == S_NULL)
        {
            mobj->state = nullptr;
            P_RemoveMobj(mobj);
            ret = false;
            break;
        }

        state_t *st = StateOf(state, mobj);
        mobj->state = st;
        mobj->tics = (int32_t)st->tics;
        mobj->sprite = st->sprite;
        mobj->frame = (int32_t)st->frame;

        if (st->action)
            st->action(mobj, nullptr, nullptr);

        seen[state] = 1 + st->nextstate;
        state = st->nextstate;

        if (Removed(mobj))
        {
            // The action removed the object: the chain ends here.
            ret = false;
            break;
        }
        StateOf(state, mobj);
    } while (!mobj->tics && !seen[state]);

    if (ret && !mobj->tics)
        vorn_printf("Warning: State Cycle Detected");

    // Clear the marks along the chain of states entered.
    for (int s = first; s > 0 && s < NUMSTATES && seen[s];)
    {
        int next = seen[s] - 1;
        seen[s] = 0;
        s = next;
    }
    if (depth >= SEENTABLES)
        Z_Free(seen);
    setstate_depth--;

    return ret;
}

void P_ExplodeMissile(mobj_t *mo)
{
    mo->momx = mo->momy = mo->momz = 0;
    P_SetMobjState(mo, mobjinfo[mo->type].deathstate);
    mo->tics -= P_Random(pr_explode) & 3;
    if (mo->tics < 1)
        mo->tics = 1;
    mo->flags &= ~MF_MISSILE;
    // No sound from an object the death state removed: it would outlive it.
    if (mo->info->deathsound && !Removed(mo))
        S_StartSound(mo, mo->info->deathsound);
}

void P_XYMovement(mobj_t *mo)
{
    int movefactor;
    fixed_t friction = P_GetFriction(mo, &movefactor);

    if (!(mo->momx | mo->momy))
    {
        if (mo->flags & MF_SKULLFLY)
        {
            // The charging lost soul stopped.
            mo->flags &= ~MF_SKULLFLY;
            mo->momx = mo->momy = mo->momz = 0;
            P_SetMobjState(mo, mo->info->spawnstate);
        }
        return;
    }

    player_t *player = mo->player;

    if (mo->momx > MAXMOVE)
        mo->momx = MAXMOVE;
    else if (mo->momx < -MAXMOVE)
        mo->momx = -MAXMOVE;
    if (mo->momy > MAXMOVE)
        mo->momy = MAXMOVE;
    else if (mo->momy < -MAXMOVE)
        mo->momy = -MAXMOVE;

    fixed_t oldx = mo->x;
    fixed_t oldy = mo->y;
    fixed_t xmove = mo->momx;
    fixed_t ymove = mo->momy;

    do
    {
        fixed_t ptryx, ptryy;
        // Fast positive moves go in two halves so thin walls are not missed.
        if (xmove > MAXMOVE / 2 || ymove > MAXMOVE / 2)
        {
            ptryx = mo->x + xmove / 2;
            ptryy = mo->y + ymove / 2;
            xmove >>= 1;
            ymove >>= 1;
        }
        else
        {
            ptryx = mo->x + xmove;
            ptryy = mo->y + ymove;
            xmove = ymove = 0;
        }

        if (!P_TryMove(mo, ptryx, ptryy, true))
        {
            if (mo->player)
                P_SlideMove(mo); // try to slide along it
            else if (mo->flags & MF_MISSILE)
            {
                // A missile that flew into the sky vanishes without a blast.
                if (ceilingline && ceilingline->backsector && ceilingline->backsector->ceilingpic == skyflatnum &&
                    (demo_version < 200 || mo->z > ceilingline->backsector->ceilingheight))
                {
                    P_RemoveMobj(mo);
                    return;
                }
                P_ExplodeMissile(mo);
            }
            else
                mo->momx = mo->momy = 0;
        }

        // An object removed during its move stops moving at once.
        if (Removed(mo))
            return;
    } while (xmove || ymove);

    if (mo->player && (mo->player->cheats & CF_NOMOMENTUM))
    {
        // Debug option for no sliding at all.
        mo->momx = mo->momy = 0;
        return;
    }

    if (mo->flags & (MF_MISSILE | MF_SKULLFLY))
        return; // no friction for missiles ever
    if (mo->z > mo->floorz)
        return; // no friction when airborne

    if (mo->flags & MF_CORPSE)
    {
        // Corpses keep sliding off steps.
        if ((mo->momx > FIXED_ONE / 4 || mo->momx < -FIXED_ONE / 4 || mo->momy > FIXED_ONE / 4 ||
             mo->momy < -FIXED_ONE / 4) &&
            mo->floorz != mo->subsector->sector->floorheight)
            return;
    }

    if (mo->momx > -STOPSPEED && mo->momx < STOPSPEED && mo->momy > -STOPSPEED && mo->momy < STOPSPEED &&
        (!player || !(player->cmd.forwardmove | player->cmd.sidemove)))
    {
        // Stop; a player's running animation ends.
        if (player && player->mo && player->mo->state)
        {
            int st = (int)(player->mo->state - states);
            if (st >= S_PLAY_RUN1 && st <= S_PLAY_RUN4)
                P_SetMobjState(player->mo, S_PLAY);
        }
        mo->momx = 0;
        mo->momy = 0;
        if (player && player->mo == mo)
            player->momx = player->momy = 0;
    }
    else
    {
        // An object that is stuck against a wall gets the normal friction
        // rather than the floor's, so it does not keep sliding on ice.
        if (mo->x == oldx && mo->y == oldy)
            friction = ORIG_FRICTION;
        mo->momx = FixedMul(mo->momx, friction);
        mo->momy = FixedMul(mo->momy, friction);
        if (player && player->mo == mo)
        {
            player->momx = FixedMul(player->momx, ORIG_FRICTION);
            player->momy = FixedMul(player->momy, ORIG_FRICTION);
        }
    }
}

void P_ZMovement(mobj_t *mo)
{
    player_t *body = mo->player && mo->player->mo == mo ? mo->player : nullptr;

    // Smooth step up.
    if (body && mo->z < mo->floorz)
    {
        body->viewheight -= mo->floorz - mo->z;
        body->deltaviewheight = (VIEWHEIGHT - body->viewheight) >> 3;
    }

    mo->z += mo->momz;

    // Float toward the target's height.
    if ((mo->flags & MF_FLOAT) && mo->target && !(mo->flags & (MF_SKULLFLY | MF_INFLOAT)))
    {
        fixed_t dist = P_AproxDistance(mo->x - mo->target->x, mo->y - mo->target->y);
        fixed_t delta = (mo->target->z + (mo->height >> 1)) - mo->z;
        if (delta < 0 && dist < -(delta * 3))
            mo->z -= FLOATSPEED;
        else if (delta > 0 && dist < (delta * 3))
            mo->z += FLOATSPEED;
    }

    if (mo->z <= mo->floorz)
    {
        // Hit the floor.
        if (mo->flags & MF_SKULLFLY)
            mo->momz = -mo->momz; // the skull slammed into something
        if (mo->momz < 0)
        {
            if (body && mo->momz < -GRAVITY * 8)
            {
                // Squat down after a hard landing.
                body->deltaviewheight = mo->momz >> 3;
                S_StartSound(mo, sfx_oof);
            }
            mo->momz = 0;
        }
        mo->z = mo->floorz;

        if ((mo->flags & MF_MISSILE) && !(mo->flags & MF_NOCLIP))
        {
            P_ExplodeMissile(mo);
            return;
        }
    }
    else if (!(mo->flags & MF_NOGRAVITY))
    {
        if (!mo->momz)
            mo->momz = -GRAVITY * 2;
        else
            mo->momz -= GRAVITY;
    }

    if (mo->z + mo->height > mo->ceilingz)
    {
        // Hit the ceiling.
        if (mo->momz > 0)
            mo->momz = 0;
        mo->z = mo->ceilingz - mo->height;
        if (mo->flags & MF_SKULLFLY)
            mo->momz = -mo->momz;
        if ((mo->flags & MF_MISSILE) && !(mo->flags & MF_NOCLIP))
        {
            P_ExplodeMissile(mo);
            return;
        }
    }
}

void P_NightmareRespawn(mobj_t *mobj)
{
    fixed_t x = MapUnits(mobj->spawnpoint.x);
    fixed_t y = MapUnits(mobj->spawnpoint.y);

    // Something is occupying the spawn spot.
    if (!P_CheckPosition(mobj, x, y))
        return;

    // Teleport fog where the corpse was and at the spawn spot.
    mobj_t *mo = P_SpawnMobj(mobj->x, mobj->y, mobj->subsector->sector->floorheight, MT_TFOG);
    S_StartSound(mo, sfx_telept);

    subsector_t *ss = R_PointInSubsector(x, y);
    mo = P_SpawnMobj(x, y, ss->sector->floorheight, MT_TFOG);
    S_StartSound(mo, sfx_telept);

    const mapthing_t *mthing = &mobj->spawnpoint;
    fixed_t z = (mobj->info->flags & MF_SPAWNCEILING) ? ONCEILINGZ : ONFLOORZ;
    mo = P_SpawnMobj(x, y, z, mobj->type);
    mo->spawnpoint = mobj->spawnpoint;
    mo->angle = MapAngle(mthing);
    if (mthing->options & MTF_AMBUSH)
        mo->flags |= MF_AMBUSH;
    mo->reactiontime = 18;

    P_RemoveMobj(mobj);
}

void P_MobjThinker(thinker_t *th)
{
    mobj_t *mobj = (mobj_t *)th;

    if ((mobj->momx | mobj->momy) || (mobj->flags & MF_SKULLFLY))
    {
        P_XYMovement(mobj);
        if (Removed(mobj))
            return;
    }

    if (mobj->z != mobj->floorz || mobj->momz)
    {
        P_ZMovement(mobj);
        if (Removed(mobj))
            return;
    }

    if (mobj->tics != -1)
    {
        // Cycle through states, calling actions as they are entered.
        if (!--mobj->tics)
            P_SetMobjState(mobj, mobj->state->nextstate);
        return;
    }

    // A resting state: a corpse may respawn in the respawn mode.
    if (!(mobj->flags & MF_COUNTKILL))
        return;
    if (!respawnmonsters)
        return;
    mobj->movecount++;
    if (mobj->movecount < 12 * TICRATE)
        return;
    if (leveltime & 31)
        return;
    if (P_Random(pr_respawn) > 4)
        return;
    P_NightmareRespawn(mobj);
}

mobj_t *P_SpawnMobj(fixed_t x, fixed_t y, fixed_t z, mobjtype_t type)
{
    if (type < 0 || type >= NUMMOBJTYPES)
        I_Error("P_SpawnMobj: thing type %d is outside the thing table (0 to %d)", (int)type, NUMMOBJTYPES - 1);

    mobj_t *mobj = (mobj_t *)Z_Calloc(1, sizeof *mobj, PU_LEVEL, nullptr);
    mobjinfo_t *info = &mobjinfo[type];

    mobj->type = type;
    mobj->info = info;
    mobj->x = x;
    mobj->y = y;
    mobj->radius = info->radius;
    mobj->height = info->height;
    mobj->flags = info->flags;
    mobj->health = info->spawnhealth;

    if (gameskill != sk_nightmare)
        mobj->reactiontime = (int16_t)info->reactiontime;

    mobj->lastlook = (int16_t)(P_Random(pr_lastlook) % MAXPLAYERS);

    // The spawn state's action is not run.
    state_t *st = StateOf(info->spawnstate, mobj);
    mobj->state = st;
    mobj->tics = (int32_t)st->tics;
    mobj->sprite = st->sprite;
    mobj->frame = (int32_t)st->frame;

    mobj->touching_sectorlist = nullptr;
    P_SetThingPosition(mobj);

    mobj->floorz = mobj->subsector->sector->floorheight;
    mobj->ceilingz = mobj->subsector->sector->ceilingheight;

    if (z == ONFLOORZ)
        mobj->z = mobj->floorz;
    else if (z == ONCEILINGZ)
        mobj->z = mobj->ceilingz - mobj->height;
    else
        mobj->z = z;

    mobj->thinker.function = P_MobjThinker;
    mobj->above_thing = mobj->below_thing = nullptr;
    P_AddThinker(&mobj->thinker);
    return mobj;
}

void P_RemoveMobj(mobj_t *mobj)
{
    // Items that may come back in the respawning deathmatch.
    if ((mobj->flags & MF_SPECIAL) && !(mobj->flags & MF_DROPPED) && mobj->type != MT_INV && mobj->type != MT_INS)
    {
        itemrespawnque[iquehead] = mobj->spawnpoint;
        itemrespawntime[iquehead] = leveltime;
        iquehead = (iquehead + 1) & (ITEMQUESIZE - 1);
        if (iquehead == iquetail)
            iquetail = (iquetail + 1) & (ITEMQUESIZE - 1); // the oldest is lost
    }

    P_UnsetThingPosition(mobj);
    if (sector_list)
    {
        P_DelSeclist(sector_list);
        sector_list = nullptr;
    }

    S_StopSound(mobj);

    // Let go of the objects this one holds, so they can be freed in turn.
    P_SetTarget(&mobj->target, nullptr);
    P_SetTarget(&mobj->tracer, nullptr);
    P_SetTarget(&mobj->lastenemy, nullptr);

    P_RemoveThinker(&mobj->thinker);
}

void P_RespawnSpecials()
{
    if (deathmatch != 2)
        return;
    if (iquehead == iquetail)
        return; // nothing left to respawn
    if (leveltime - itemrespawntime[iquetail] < 30 * TICRATE)
        return; // wait at least 30 seconds

    mapthing_t *mthing = &itemrespawnque[iquetail];
    int type = TypeOfEditorNumber(mthing->type);
    if (type == NUMMOBJTYPES)
    {
        // Not a map thing (spawned by other means): it cannot come back.
        iquetail = (iquetail + 1) & (ITEMQUESIZE - 1);
        return;
    }

    fixed_t x = MapUnits(mthing->x);
    fixed_t y = MapUnits(mthing->y);

    subsector_t *ss = R_PointInSubsector(x, y);
    mobj_t *mo = P_SpawnMobj(x, y, ss->sector->floorheight, MT_IFOG);
    S_StartSound(mo, sfx_itmbk);

    fixed_t z = (mobjinfo[type].flags & MF_SPAWNCEILING) ? ONCEILINGZ : ONFLOORZ;
    mo = P_SpawnMobj(x, y, z, (mobjtype_t)type);
    mo->spawnpoint = *mthing;
    mo->angle = MapAngle(mthing);

    iquetail = (iquetail + 1) & (ITEMQUESIZE - 1);
}

void P_SpawnPlayer(mapthing_t *mthing)
{
    int slot = mthing->type - 1;
    if (slot < 0 || slot >= MAXPLAYERS)
        return;
    if (!playeringame[slot])
        return;

    player_t *p = &players[slot];
    if (p->playerstate == PST_REBORN)
        G_PlayerReborn(slot);

    mobj_t *mobj = P_SpawnMobj(MapUnits(mthing->x), MapUnits(mthing->y), ONFLOORZ, MT_PLAYER);

    // Colour translation for the other players.
    if (slot > 0)
        mobj->flags |= slot << MF_TRANSSHIFT;

    mobj->angle = MapAngle(mthing);
    mobj->player = p;
    mobj->health = p->health;

    p->mo = mobj;
    p->playerstate = PST_LIVE;
    p->refire = 0;
    p->message = nullptr;
    p->damagecount = 0;
    p->bonuscount = 0;
    p->extralight = 0;
    p->fixedcolormap = 0;
    p->viewheight = VIEWHEIGHT;
    p->momx = p->momy = 0;
    // The last attacker belonged to an earlier level or life (its count was
    // dropped with it): forget it without touching it.
    p->attacker = nullptr;

    P_SetupPsprites(p);

    // Give all cards in deathmatch.
    if (deathmatch)
        for (int i = 0; i < NUMCARDS; i++)
            p->cards[i] = true;

    if (slot == consoleplayer)
    {
        ST_Start();
        HU_Start();
    }
}

void P_SpawnMapThing(mapthing_t *mthing)
{
    // Nothing, and the player 5 to 8 starts.
    if (mthing->type == 0 || (mthing->type >= 4001 && mthing->type <= 4004))
        return;

    // Deathmatch starts.
    if (mthing->type == 11)
    {
        ptrdiff_t offset = deathmatch_p - deathmatchstarts;
        if (offset >= num_deathmatchstarts)
        {
            num_deathmatchstarts = num_deathmatchstarts ? num_deathmatchstarts * 2 : 16;
            deathmatchstarts = (mapthing_t *)Z_Realloc(
                deathmatchstarts, (size_t)num_deathmatchstarts * sizeof *deathmatchstarts, PU_STATIC, nullptr);
            deathmatch_p = deathmatchstarts + offset;
        }
        *deathmatch_p++ = *mthing;
        return;
    }

    // Player starts.
    if (mthing->type >= 1 && mthing->type <= 4)
    {
        playerstarts[mthing->type - 1] = *mthing;
        if (!deathmatch)
            P_SpawnPlayer(mthing);
        return;
    }

    // Mode filters.
    if (!netgame && (mthing->options & MTF_NOTSINGLE))
        return;
    if (netgame && deathmatch && (mthing->options & MTF_NOTDM))
        return;
    if (netgame && !deathmatch && (mthing->options & MTF_NOTCOOP))
        return;

    // Skill filter.
    int bit = gameskill <= sk_easy ? 1 : gameskill == sk_medium ? 2 : 4;
    if (!(mthing->options & bit))
        return;

    int type = TypeOfEditorNumber(mthing->type);
    if (type == NUMMOBJTYPES)
    {
        vorn_printf("Unknown Thing type %i at (%i, %i)", mthing->type, mthing->x, mthing->y);
        return;
    }

    if (deathmatch && (mobjinfo[type].flags & MF_NOTDMATCH))
        return;
    if (nomonsters && (type == MT_SKULL || (mobjinfo[type].flags & MF_COUNTKILL)))
        return;

    fixed_t z = (mobjinfo[type].flags & MF_SPAWNCEILING) ? ONCEILINGZ : ONFLOORZ;
    mobj_t *mobj = P_SpawnMobj(MapUnits(mthing->x), MapUnits(mthing->y), z, (mobjtype_t)type);
    mobj->spawnpoint = *mthing;

    if (mobj->tics > 0)
        mobj->tics = 1 + (P_Random(pr_spawnthing) % mobj->tics);
    if (mobj->flags & MF_COUNTKILL)
        totalkills++;
    if (mobj->flags & MF_COUNTITEM)
        totalitems++;

    mobj->angle = MapAngle(mthing);
    if (mthing->options & MTF_AMBUSH)
        mobj->flags |= MF_AMBUSH;
}

void P_SpawnPuff(fixed_t x, fixed_t y, fixed_t z)
{
    int t = P_Random(pr_spawnpuff);
    z += (t - P_Random(pr_spawnpuff)) * (1 << 10);

    mobj_t *th = P_SpawnMobj(x, y, z, MT_PUFF);
    th->momz = FIXED_ONE;
    th->tics -= P_Random(pr_spawnpuff) & 3;
    if (th->tics < 1)
        th->tics = 1;

    // No spark for punches.
    if (attackrange == MELEERANGE)
        P_SetMobjState(th, S_PUFF3);
}

void P_SpawnBlood(fixed_t x, fixed_t y, fixed_t z, int damage)
{
    int t = P_Random(pr_spawnblood);
    z += (t - P_Random(pr_spawnblood)) * (1 << 10);

    mobj_t *th = P_SpawnMobj(x, y, z, MT_BLOOD);
    th->momz = FIXED_ONE * 2;
    th->tics -= P_Random(pr_spawnblood) & 3;
    if (th->tics < 1)
        th->tics = 1;

    if (damage <= 12 && damage >= 9)
        P_SetMobjState(th, S_BLOOD2);
    else if (damage < 9)
        P_SetMobjState(th, S_BLOOD3);
}

void P_CheckMissileSpawn(mobj_t *th)
{
    th->tics -= P_Random(pr_missile) & 3;
    if (th->tics < 1)
        th->tics = 1;

    // Move a little forward so an immediate explosion has a direction.
    th->x += th->momx >> 1;
    th->y += th->momy >> 1;
    th->z += th->momz >> 1;

    if (!P_TryMove(th, th->x, th->y, false))
        P_ExplodeMissile(th);
}

mobj_t *P_SpawnMissile(mobj_t *source, mobj_t *dest, mobjtype_t type)
{
    mobj_t *th = P_SpawnMobj(source->x, source->y, source->z + 4 * 8 * FIXED_ONE, type);

    if (th->info->seesound)
        S_StartSound(th, th->info->seesound);

    P_SetTarget(&th->target, source); // where it came from
    angle_t an = R_PointToAngle2(source->x, source->y, dest->x, dest->y);

    // Fuzzy player.
    if (dest->flags & MF_SHADOW)
    {
        int t = P_Random(pr_shadow);
        an += (angle_t)(t - P_Random(pr_shadow)) << 20;
    }

    th->angle = an;
    an >>= ANGLE_TO_FINE_SHIFT;
    int speed = th->info->speed;
    th->momx = FixedMul(speed, finecosine[an]);
    th->momy = FixedMul(speed, finesine[an]);

    // The tics of flight decide the climb; a patched speed of 0 never
    // arrives, so it does not climb either.
    if (speed)
    {
        fixed_t dist = P_AproxDistance(dest->x - source->x, dest->y - source->y);
        dist = speed == -1 ? (fixed_t)(0u - (uint32_t)dist) : dist / speed;
        if (dist < 1)
            dist = 1;
        th->momz = (dest->z - source->z) / dist;
    }
    else
        th->momz = 0;

    P_CheckMissileSpawn(th);
    return th;
}

void P_SpawnPlayerMissile(mobj_t *source, mobjtype_t type)
{
    // See which target is to be aimed at.
    angle_t an = source->angle;
    fixed_t slope = P_AimLineAttack(source, an, 16 * 64 * FIXED_ONE);

    if (!linetarget)
    {
        an += 1 << 26;
        slope = P_AimLineAttack(source, an, 16 * 64 * FIXED_ONE);
        if (!linetarget)
        {
            an -= 2 << 26;
            slope = P_AimLineAttack(source, an, 16 * 64 * FIXED_ONE);
        }
        if (!linetarget)
        {
            an = source->angle;
            slope = 0;
        }
    }

    mobj_t *th = P_SpawnMobj(source->x, source->y, source->z + 4 * 8 * FIXED_ONE, type);
    if (th->info->seesound)
        S_StartSound(th, th->info->seesound);

    P_SetTarget(&th->target, source);
    th->angle = an;
    th->momx = FixedMul(th->info->speed, finecosine[an >> ANGLE_TO_FINE_SHIFT]);
    th->momy = FixedMul(th->info->speed, finesine[an >> ANGLE_TO_FINE_SHIFT]);
    th->momz = FixedMul(th->info->speed, slope);

    P_CheckMissileSpawn(th);
}
