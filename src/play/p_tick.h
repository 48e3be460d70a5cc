// Thinkers and the world tick: the thinker list with deferred deletion and
// class lists, reference-counted object pointers, and P_Ticker.
#pragma once

#include "d_think.h"

struct mobj_t;

// A thinker's class, decided when it is added and when it is removed.
enum th_class
{
    th_delete,  // marked for removal
    th_misc,    // everything else
    th_enemies, // live monsters (a monster that dies stays here)
    NUMTHCLASS
};

extern thinker_t thinkercap; // main list sentinel
extern thinker_t thinkerclasscap[NUMTHCLASS];
extern thinker_t *currentthinker;
extern int32_t leveltime; // tics run in the current level

void P_InitThinkers();
void P_AddThinker(thinker_t *thinker);
void P_UpdateThinker(thinker_t *thinker);
void P_RemoveThinker(thinker_t *thinker);
void P_RemoveThinkerDelayed(thinker_t *thinker);

// Every counted pointer between objects (target, tracer, lastenemy, the
// stacked-object pointers, a player's attacker, a sector's sound target, ...)
// is set through this, so a removed object is kept until no pointer holds it.
void P_SetTarget(mobj_t **where, mobj_t *target);

void P_RunThinkers();
void P_Ticker();
