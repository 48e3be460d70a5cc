// Doors: tagged, locked and manual doors, the timed doors of level start.
#pragma once

#include "d_think.h"
#include "m_fixed.h"

struct line_t;
struct sector_t;
struct mobj_t;

constexpr fixed_t VDOORSPEED = 2 * FIXED_ONE;
constexpr int VDOORWAIT = 150;

enum vldoor_e
{
    normal, // open, wait, close
    close30ThenOpen,
    doorClose,
    doorOpen, // open and stay
    raiseIn5Mins,
    blazeRaise,
    blazeOpen,
    blazeClose,
    genRaise,
    genBlazeRaise,
    genOpen,
    genBlazeOpen,
    genClose,
    genBlazeClose,
    genCdO, // close, wait, open
    genBlazeCdO
};

struct vldoor_t
{
    thinker_t thinker; // T_VerticalDoor
    vldoor_e type;
    sector_t *sector;
    fixed_t topheight;
    fixed_t speed;
    int direction; // 1 opening, 0 waiting, -1 closing, 2 initial wait
    int topwait;
    int topcountdown;
    line_t *line; // null for the timed doors of level start
    int lighttag;
};

void T_VerticalDoor(thinker_t *th);

bool EV_DoDoor(line_t *line, vldoor_e type);
bool EV_DoLockedDoor(line_t *line, vldoor_e type, mobj_t *thing);
bool EV_VerticalDoor(line_t *line, mobj_t *thing);

void P_SpawnDoorCloseIn30(sector_t *sec);
void P_SpawnDoorRaiseIn5Mins(sector_t *sec, int secnum);
