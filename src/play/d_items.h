// The weapon table and the ammunition limits.
#pragma once

#include "info.h"
#include "vorndef.h"

// One weapon, in terms of states.
struct weaponinfo_t
{
    ammotype_t ammo;
    statenum_t upstate;
    statenum_t downstate;
    statenum_t readystate;
    statenum_t atkstate;
    statenum_t flashstate;
};

extern weaponinfo_t weaponinfo[NUMWEAPONS];
extern int32_t maxammo[NUMAMMO];  // carry limit without a backpack
extern int32_t clipammo[NUMAMMO]; // amount in one small pickup
