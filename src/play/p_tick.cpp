/*
 * Keeps thinkers on two circular lists, the main one run each tic and one per class, with sentinel
 * heads that spare null checks. P_RemoveThinker only swaps the function; a later visit by
 * P_RunThinkers unlinks and frees the thinker once its P_SetTarget count is zero. P_InitThinkers
 * must come before any P_AddThinker.
 */
#include "p_tick.h"

#include "d_player.h"
#include "p_mobj.h"
#include "p_spec.h"
#include "p_user.h"
#include "vornstat.h"
#include "z_zone.h"

thinker_t thinkercap;
thinker_t thinkerclasscap[NUMTHCLASS];
thinker_t *currentthinker;
int32_t leveltime;

void P_InitThinkers()
{
    for (thinker_t &cap : thinkerclasscap)
        cap.cprev = cap.cnext = &cap;
    thinkercap.prev = thinkercap.next = &thinkercap;
}

// The class comes from the function and the object's fields, so set both before P_AddThinker; a
// function assigned later leaves the thinker in its old class.
void P_UpdateThinker(thinker_t *thinker)
{
    int cls = th_misc;
    if (thinker->function == P_RemoveThinkerDelayed)
        cls = th_delete;
    else if (thinker->function == P_MobjThinker)
    {
        const mobj_t *mo = (const mobj_t *)thinker;
        if (mo->health > 0 && ((mo->flags & MF_COUNTKILL) || mo->type == MT_SKULL))
            cls = th_enemies;
    }

    if (thinker->cnext) // unlink from the current class list
    {
        thinker->cnext->cprev = thinker->cprev;
        thinker->cprev->cnext = thinker->cnext;
    }

    thinker_t *cap = &thinkerclasscap[cls];
    thinker->cnext = cap;
    thinker->cprev = cap->cprev;
    cap->cprev->cnext = thinker;
    cap->cprev = thinker;
}

void P_AddThinker(thinker_t *thinker)
{
    // Joining at the tail lets a thinker added during a pass still run in that pass.
    thinkercap.prev->next = thinker;
    thinker->next = &thinkercap;
    thinker->prev = thinkercap.prev;
    thinkercap.prev = thinker;

    thinker->references = 0;
    thinker->cnext = thinker->cprev = thinker;
    P_UpdateThinker(thinker);
}

void P_RemoveThinker(thinker_t *thinker)
{
    thinker->function = P_RemoveThinkerDelayed;
    P_UpdateThinker(thinker);
}

// Must be called on the current thinker of a pass, because it steps currentthinker back.
void P_RemoveThinkerDelayed(thinker_t *thinker)
{
    if (thinker->references)
        return; // still held: tried again next tic

    thinker_t *next = thinker->next;
    thinker_t *prev = thinker->prev;
    next->prev = prev;
    prev->next = next;
    currentthinker = prev; // the pass continues with the successor

    thinker->cnext->cprev = thinker->cprev;
    thinker->cprev->cnext = thinker->cnext;

    Z_Free(thinker);
}

void P_SetTarget(mobj_t **where, mobj_t *target)
{
    // Storing the same target again takes a count from 1 to 0 to 1; nothing is freed here at 0.
    if (*where)
        (*where)->thinker.references--;
    *where = target;
    if (target)
        target->thinker.references++;
}

void P_RunThinkers()
{
    for (currentthinker = thinkercap.next; currentthinker != &thinkercap;
         currentthinker = currentthinker->next)
    {
        if (currentthinker->function)
            currentthinker->function(currentthinker);
    }
}

void P_Ticker()
{
    if (paused)
        return;

    // Under a menu the world stands still in single play, except on a level's
    // first tic (the level set-up marks it with the console player's viewz 1).
    if (menuactive && !demoplayback && !netgame && players[consoleplayer].viewz != 1)
        return;

    // Players go first, so this tic's thrust is in their momentum before the thinkers run.
    for (int i = 0; i < MAXPLAYERS; i++)
        if (playeringame[i])
            P_PlayerThink(&players[i]);

    P_RunThinkers();
    P_UpdateSpecials();
    P_RespawnSpecials();
    leveltime++;
}
