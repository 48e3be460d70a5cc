// Platforms (lifts), with the list of active platforms that stop and
// restart lines act on.
#pragma once

#include "d_think.h"
#include "m_fixed.h"

struct line_t;
struct sector_t;

constexpr fixed_t PLATSPEED = FIXED_ONE;
constexpr int PLATWAIT = 3; // seconds

enum plat_e
{
    up,
    down,
    waiting,
    in_stasis
};

enum plattype_e
{
    perpetualRaise,
    downWaitUpStay,
    raiseAndChange,
    raiseToNearestAndChange,
    blazeDWUS,
    genLift,
    genPerpetual,
    toggleUpDn
};

struct platlist_t;

struct plat_t
{
    // Must stay the first member, because T_PlatRaise gets only a thinker_t pointer and has to
    // reach the plat_t around it.
    thinker_t thinker; // T_PlatRaise, null while stopped
    sector_t *sector;
    fixed_t speed;
    fixed_t low;
    fixed_t high;
    int wait;
    int count;
    plat_e status;
    plat_e oldstatus;
    bool crush;
    int tag;
    plattype_e type;
    platlist_t *list;
};

struct platlist_t
{
    plat_t *plat;
    platlist_t *next;
    // Holds the address of the pointer that leads to this node, so a node can be unlinked without
    // a separate case for the list head.
    platlist_t **prev;
};

// P_SpawnSpecials empties the list at level start, while P_ResetSpecials just forgets the head.
extern platlist_t *activeplats;

void T_PlatRaise(thinker_t *th);

bool EV_DoPlat(line_t *line, plattype_e type, int amount);
bool EV_StopPlat(line_t *line);
void P_ActivateInStasis(int tag);

void P_AddActivePlat(plat_t *plat);
void P_RemoveActivePlat(plat_t *plat);
void P_RemoveAllActivePlats();
