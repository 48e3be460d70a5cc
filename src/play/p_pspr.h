// Player weapons: the two weapon sprites, firing, switching and ammunition.
#pragma once

#include "info.h"
#include "m_fixed.h"
#include "vorndef.h"

struct mobj_t;
struct player_t;
struct pspdef_t;

// The weapon preference order, weapon_preferences, is configuration-backed
// and lives in m_misc.h.
// Backward thrust of each weapon when recoil is on.
extern int32_t recoil_values[NUMWEAPONS];
extern int32_t bfgcells; // cells per BFG shot (patchable)
extern fixed_t bulletslope; // slope found by the last bullet aim
extern int32_t lastshottic; // gametic of the last shot

void P_SetPsprite(player_t *player, int position, statenum_t stnum);
void P_MovePsprites(player_t *player);
void P_SetupPsprites(player_t *player);
void P_DropWeapon(player_t *player);
weapontype_t P_SwitchWeapon(player_t *player);
bool P_WeaponPreferred(int w1, int w2);
bool P_CheckAmmo(player_t *player);
void P_BringUpWeapon(player_t *player);
void P_FireWeapon(player_t *player);
void P_BulletSlope(mobj_t *mo);
void P_GunShot(mobj_t *mo, bool accurate);
void A_FireSomething(player_t *player, int adder);

// Weapon sprite actions: each returns at once without a player and a sprite.
void A_WeaponReady(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_ReFire(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_CheckReload(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_Lower(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_Raise(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_GunFlash(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_Punch(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_Saw(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_FirePistol(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_FireShotgun(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_FireShotgun2(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_OpenShotgun2(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_LoadShotgun2(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_CloseShotgun2(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_FireCGun(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_FireMissile(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_FirePlasma(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_BFGsound(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_FireBFG(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_Light0(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_Light1(mobj_t *actor, player_t *player, pspdef_t *psp);
void A_Light2(mobj_t *actor, player_t *player, pspdef_t *psp);
// Runs on the BFG ball object; returns at once without the shooter (target).
void A_BFGSpray(mobj_t *actor, player_t *player, pspdef_t *psp);
