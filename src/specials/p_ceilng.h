// Ceilings and crushers, with the list of active ceilings that stop and
// restart lines act on.
#pragma once

#include "d_think.h"
#include "m_fixed.h"

struct line_t;
struct sector_t;

constexpr fixed_t CEILSPEED = FIXED_ONE;
constexpr fixed_t CEILWAIT = 150;

enum ceiling_e
{
    lowerToFloor,
    raiseToHighest,
    lowerToLowest,
    lowerToMaxFloor,
    lowerAndCrush,
    crushAndRaise,
    fastCrushAndRaise,
    silentCrushAndRaise,
    genCeiling,
    genCeilingChg,
    genCeilingChg0,
    genCeilingChgT,
    genCrusher,
    genSilentCrusher
};

struct ceilinglist_t;

struct ceiling_t
{
    thinker_t thinker; // T_MoveCeiling, null while stopped
    ceiling_e type;
    sector_t *sector;
    fixed_t bottomheight;
    fixed_t topheight;
    fixed_t speed;
    fixed_t oldspeed;
    bool crush;
    int newspecial;
    int oldspecial;
    int16_t texture;
    int direction; // 1 up, -1 down, 0 stopped
    int tag;       // the sector's tag when created
    int olddirection;
    ceilinglist_t *list;
};

struct ceilinglist_t
{
    ceiling_t *ceiling;
    ceilinglist_t *next;
    ceilinglist_t **prev; // the previous node's next, or the list head
};

extern ceilinglist_t *activeceilings;

void T_MoveCeiling(thinker_t *th);

bool EV_DoCeiling(line_t *line, ceiling_e type);
bool EV_CeilingCrushStop(line_t *line);
bool P_ActivateInStasisCeiling(line_t *line);

void P_AddActiveCeiling(ceiling_t *c);
void P_RemoveActiveCeiling(ceiling_t *c);
void P_RemoveAllActiveCeilings();
