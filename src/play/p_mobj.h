// Map objects: everything in a level that has a position and a state.
#pragma once

#include "d_think.h"
#include "info.h"
#include "m_fixed.h"
#include "tables.h"
#include "vorndata.h"

struct subsector_t;
struct msecnode_t;
struct player_t;

enum mobjflag_t : uint32_t
{
    MF_SPECIAL = 0x1,
    MF_SOLID = 0x2,
    MF_SHOOTABLE = 0x4,
    MF_NOSECTOR = 0x8,
    MF_NOBLOCKMAP = 0x10,
    MF_AMBUSH = 0x20,
    MF_JUSTHIT = 0x40,
    MF_JUSTATTACKED = 0x80,
    MF_SPAWNCEILING = 0x100,
    MF_NOGRAVITY = 0x200,
    MF_DROPOFF = 0x400,
    MF_PICKUP = 0x800,
    MF_NOCLIP = 0x1000,
    MF_SLIDE = 0x2000,
    MF_FLOAT = 0x4000,
    MF_TELEPORT = 0x8000,
    MF_MISSILE = 0x10000,
    MF_DROPPED = 0x20000,
    MF_SHADOW = 0x40000,
    MF_NOBLOOD = 0x80000,
    MF_CORPSE = 0x100000,
    MF_INFLOAT = 0x200000,
    MF_COUNTKILL = 0x400000,
    MF_COUNTITEM = 0x800000,
    MF_SKULLFLY = 0x1000000,
    MF_NOTDMATCH = 0x2000000,
    MF_TRANSLATION = 0xc000000,
    MF_TRANSLUCENT = 0x80000000
};

constexpr int MF_TRANSSHIFT = 26;

struct mobj_t
{
    thinker_t thinker;

    fixed_t x, y, z;

    mobj_t *snext;  // sector thing list
    mobj_t **sprev;

    angle_t angle;
    spritenum_t sprite;
    int32_t frame; // with the full-bright bit

    mobj_t *bnext; // block thing list
    mobj_t **bprev;

    subsector_t *subsector;
    fixed_t floorz, ceilingz;
    fixed_t radius, height;
    fixed_t momx, momy, momz;
    int32_t validcount;

    mobjtype_t type;
    mobjinfo_t *info;
    int32_t tics;
    state_t *state;
    int32_t flags;
    int32_t health;

    int16_t movedir;
    int16_t movecount;
    mobj_t *target;
    int16_t reactiontime;
    int16_t threshold;
    player_t *player;
    int16_t lastlook;
    mapthing_t spawnpoint;
    mobj_t *tracer;
    mobj_t *lastenemy;
    mobj_t *above_thing, *below_thing;
    msecnode_t *touching_sectorlist;
};

// Spawn-height markers for P_SpawnMobj.
constexpr fixed_t ONFLOORZ = MININT;
constexpr fixed_t ONCEILINGZ = MAXINT;

constexpr fixed_t MAXMOVE = 30 * FIXED_ONE;
constexpr fixed_t STOPSPEED = 0x1000;
constexpr fixed_t ORIG_FRICTION = 0xe800;
constexpr fixed_t GRAVITY = FIXED_ONE;
constexpr fixed_t FLOATSPEED = 4 * FIXED_ONE;
constexpr fixed_t VIEWHEIGHT = 41 * FIXED_ONE;

void P_MobjThinker(thinker_t *th);
mobj_t *P_SpawnMobj(fixed_t x, fixed_t y, fixed_t z, mobjtype_t type);
void P_RemoveMobj(mobj_t *mobj);
// False when the object was removed (it reached S_NULL, or an action of the
// chain removed it). A cycle of zero-tic states is run once and reported.
bool P_SetMobjState(mobj_t *mobj, statenum_t state);
// Forgets the state runner's loop-detection tables (the zone blocks are left
// to Z_Reset).
void P_ResetStateTables();
void P_XYMovement(mobj_t *mo);
void P_ZMovement(mobj_t *mo);
void P_NightmareRespawn(mobj_t *mobj);
void P_ExplodeMissile(mobj_t *mo);
void P_RespawnSpecials();
void P_SpawnMapThing(mapthing_t *mthing);
void P_SpawnPlayer(mapthing_t *mthing);
void P_SpawnPuff(fixed_t x, fixed_t y, fixed_t z);
void P_SpawnBlood(fixed_t x, fixed_t y, fixed_t z, int damage);
void P_CheckMissileSpawn(mobj_t *th);
mobj_t *P_SpawnMissile(mobj_t *source, mobj_t *dest, mobjtype_t type);
void P_SpawnPlayerMissile(mobj_t *source, mobjtype_t type);

// Item respawn queue (deathmatch 2).
constexpr int ITEMQUESIZE = 128;
extern mapthing_t itemrespawnque[ITEMQUESIZE];
extern int itemrespawntime[ITEMQUESIZE];
extern int iquehead, iquetail;
