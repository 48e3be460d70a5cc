#include "p_pspr.h"

#include "d_player.h"
#include "p_mobj.h"

int32_t recoil_values[NUMWEAPONS] = {10, 10, 30, 10, 100, 20, 100, 0, 80};
int32_t bfgcells = 40;
fixed_t bulletslope;
int32_t lastshottic;

// stub: the weapon sprite state runner.
void P_SetPsprite(player_t *player, int position, statenum_t stnum)
{
}

// stub: per-tic weapon sprite advance and bobbing.
void P_MovePsprites(player_t *player)
{
}

// stub: weapon sprites at spawn.
void P_SetupPsprites(player_t *player)
{
}

// stub: lowering the weapon on death.
void P_DropWeapon(player_t *player)
{
}

// stub: the automatic weapon choice.
weapontype_t P_SwitchWeapon(player_t *player)
{
    return wp_nochange;
}

// stub: weapon preference order.
bool P_WeaponPreferred(int w1, int w2)
{
    return false;
}

// stub: ammunition check and out-of-ammo switch.
bool P_CheckAmmo(player_t *player)
{
    return false;
}

// stub: raising the pending weapon.
void P_BringUpWeapon(player_t *player)
{
}

// stub: starting an attack.
void P_FireWeapon(player_t *player)
{
}

// stub: bullet autoaim.
void P_BulletSlope(mobj_t *mo)
{
}

// stub: one bullet.
void P_GunShot(mobj_t *mo, bool accurate)
{
}

// stub: the flash sprite and recoil of a shot.
void A_FireSomething(player_t *player, int adder)
{
}

// stub: ready weapon: fire, change, bob.
void A_WeaponReady(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!player || !psp)
        return;
}

// stub: refire while the button is held.
void A_ReFire(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!player || !psp)
        return;
}

// stub: super shotgun reload check.
void A_CheckReload(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!player || !psp)
        return;
}

// stub: lowering the weapon.
void A_Lower(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!player || !psp)
        return;
}

// stub: raising the weapon.
void A_Raise(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!player || !psp)
        return;
}

// stub: flash without a shot.
void A_GunFlash(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!player || !psp)
        return;
}

// stub: fist attack.
void A_Punch(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!player || !psp)
        return;
}

// stub: chainsaw attack.
void A_Saw(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!player || !psp)
        return;
}

// stub: pistol shot.
void A_FirePistol(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!player || !psp)
        return;
}

// stub: shotgun shot.
void A_FireShotgun(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!player || !psp)
        return;
}

// stub: super shotgun shot.
void A_FireShotgun2(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!player || !psp)
        return;
}

// stub: super shotgun open sound.
void A_OpenShotgun2(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!player || !psp)
        return;
}

// stub: super shotgun load sound.
void A_LoadShotgun2(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!player || !psp)
        return;
}

// stub: super shotgun close and refire.
void A_CloseShotgun2(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!player || !psp)
        return;
}

// stub: chaingun shot.
void A_FireCGun(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!player || !psp)
        return;
}

// stub: rocket launch.
void A_FireMissile(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!player || !psp)
        return;
}

// stub: plasma shot.
void A_FirePlasma(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!player || !psp)
        return;
}

// stub: BFG charge sound.
void A_BFGsound(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!player || !psp)
        return;
}

// stub: BFG ball launch.
void A_FireBFG(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!player || !psp)
        return;
}

void A_Light0(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!player || !psp)
        return;
    player->extralight = 0;
}

void A_Light1(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!player || !psp)
        return;
    player->extralight = 1;
}

void A_Light2(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!player || !psp)
        return;
    player->extralight = 2;
}

// stub: BFG tracer spray.
void A_BFGSpray(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!actor || !actor->target)
        return;
}
