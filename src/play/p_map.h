// Movement, collision, attacks and sector change: whether an object fits at a
// position and moving it there (crossing special lines), sliding along walls,
// hitscan aims and shots, the use key, splash damage, re-fitting or crushing
// the objects of a moving sector, and floor friction.
#pragma once

#include "m_fixed.h"
#include "tables.h"

struct mobj_t;
struct line_t;
struct sector_t;
struct player_t;

constexpr fixed_t MAXSTEPHEIGHT = 24 * FIXED_ONE; // highest step a walker climbs
constexpr fixed_t MELEERANGE = 64 * FIXED_ONE;
constexpr fixed_t USERANGE = 64 * FIXED_ONE;
constexpr fixed_t MISSILERANGE = 32 * 64 * FIXED_ONE;

constexpr int ORIG_FRICTION_FACTOR = 2048; // normal move factor
constexpr int FRICTION_MASK = 0x100;       // sector special bit: friction applies

// Position check state: set by P_CheckPosition and read by its callers.
extern mobj_t *tmthing;
extern int tmflags;
extern fixed_t tmx, tmy;
extern fixed_t tmbbox[4];
extern fixed_t tmfloorz, tmceilingz, tmdropoffz;
extern line_t *ceilingline; // the line that lowered tmceilingz last
extern bool floatok;        // the mover would fit vertically at the new spot

// Special lines touched by the last position check (PU_STATIC, grows).
extern line_t **spechit;
extern int numspechit;
extern int spechit_max;

// Hitscan state.
extern mobj_t *linetarget; // found by the last aim, null if none
extern mobj_t *shootthing;
extern fixed_t shootz;
extern int la_damage;
extern fixed_t attackrange;
extern fixed_t aimslope;
extern fixed_t topslope, bottomslope;

// Sector change state.
extern bool crushchange, nofit;

bool P_CheckPosition(mobj_t *thing, fixed_t x, fixed_t y);
bool P_TryMove(mobj_t *thing, fixed_t x, fixed_t y, bool dropoff);
bool P_TeleportMove(mobj_t *thing, fixed_t x, fixed_t y);
bool P_ThingHeightClip(mobj_t *thing);
void P_SlideMove(mobj_t *mo);

fixed_t P_AimLineAttack(mobj_t *t1, angle_t angle, fixed_t distance);
void P_LineAttack(mobj_t *t1, angle_t angle, fixed_t distance, fixed_t slope, int damage);
void P_UseLines(player_t *player);
void P_RadiusAttack(mobj_t *spot, mobj_t *source, int damage);

// Both return whether something shootable did not fit.
bool P_CheckSector(sector_t *sector, bool crunch);
bool P_ChangeSector(sector_t *sector, bool crunch);

// Floor friction under the object and the move factor that goes with it;
// either out-pointer may be null.
int P_GetFriction(const mobj_t *mo, int *movefactor);
int P_GetMoveFactor(const mobj_t *mo, int *friction);

// True if a blocking line lies between the actor and (x, y).
bool Check_Sides(mobj_t *actor, fixed_t x, fixed_t y);
