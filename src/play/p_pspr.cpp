#include "p_pspr.h"

#include "d_items.h"
#include "d_player.h"
#include "i_system.h"
#include "m_misc.h"
#include "m_random.h"
#include "p_enemy.h"
#include "p_inter.h"
#include "p_map.h"
#include "p_mobj.h"
#include "p_tick.h"
#include "p_user.h"
#include "r_main.h"
#include "s_sound.h"
#include "sounds.h"
#include "vornstat.h"

#include <cstring>
#include <type_traits>

int32_t recoil_values[NUMWEAPONS] = {10, 10, 30, 10, 100, 20, 100, 0, 80};
int32_t bfgcells = 40;
fixed_t bulletslope;
int32_t lastshottic;

namespace
{

constexpr fixed_t LOWERSPEED = 6 * FIXED_ONE;
constexpr fixed_t RAISESPEED = 6 * FIXED_ONE;
constexpr fixed_t WEAPONBOTTOM = 128 * FIXED_ONE;
constexpr fixed_t WEAPONTOP = 32 * FIXED_ONE;

// A chain of zero-tic weapon states longer than this never ends.
constexpr int MAXPSPRITECHAIN = 100000;

// The table entry of a weapon; saved games and patches can carry any number.
const weaponinfo_t &WeaponOf(int weapon)
{
    if (weapon < 0 || weapon >= NUMWEAPONS)
        I_Error("Weapon number %d is outside the weapon table (0 to %d)", weapon, NUMWEAPONS - 1);
    return weaponinfo[weapon];
}

// The ammunition count the ready weapon uses, or null when it uses none (a
// patch may give any ammunition type).
int32_t *AmmoOf(player_t *player)
{
    // Read as a plain number: a patched table may hold a value that is no
    // ammunition type at all.
    std::underlying_type_t<ammotype_t> ammo;
    memcpy(&ammo, &WeaponOf(player->readyweapon).ammo, sizeof ammo);
    const int64_t type = ammo;
    if (type < 0 || type >= NUMAMMO)
        return nullptr;
    return &player->ammo[type];
}

void UseAmmo(player_t *player, int count)
{
    if (int32_t *ammo = AmmoOf(player))
        *ammo -= count;
}

// A state number that lies outside the table ends the sprite.
statenum_t CheckedState(int64_t stnum)
{
    return stnum > 0 && stnum < NUMSTATES ? (statenum_t)stnum : S_NULL;
}

} // namespace

void P_SetPsprite(player_t *player, int position, statenum_t stnum)
{
    pspdef_t *psp = &player->psprites[position];
    int chain = 0;

    do
    {
        stnum = CheckedState(stnum);
        if (stnum == S_NULL)
        {
            // Object removed itself.
            psp->state = nullptr;
            break;
        }
        if (++chain > MAXPSPRITECHAIN)
            I_Error("P_SetPsprite: the weapon states from %d on form a cycle of zero tics", (int)stnum);

        state_t *state = &states[stnum];
        psp->state = state;
        psp->tics = (int32_t)state->tics; // could be 0

        if (state->misc1)
        {
            // Coordinate set.
            psp->sx = (fixed_t)((uint32_t)state->misc1 << FIXED_SHIFT);
            psp->sy = (fixed_t)((uint32_t)state->misc2 << FIXED_SHIFT);
        }

        // Call an action routine; it may change the sprite's state and tics.
        if (state->action)
        {
            state->action(player->mo, player, psp);
            if (!psp->state)
                break;
        }

        stnum = psp->state->nextstate;
    } while (!psp->tics); // an initial state of 0 could cycle through
}

void P_BringUpWeapon(player_t *player)
{
    if (player->pendingweapon == wp_nochange)
        player->pendingweapon = player->readyweapon;

    if (player->pendingweapon == wp_chainsaw)
        S_StartSound(player->mo, sfx_sawup);

    statenum_t newstate = WeaponOf(player->pendingweapon).upstate;

    player->pendingweapon = wp_nochange;
    player->psprites[ps_weapon].sy = WEAPONBOTTOM;

    P_SetPsprite(player, ps_weapon, newstate);
}

weapontype_t P_SwitchWeapon(player_t *player)
{
    const int *prefer = weapon_preferences[demo_version < 200];
    int currentweapon = player->readyweapon;
    int newweapon = currentweapon;
    bool old = demo_version < 200;

    for (int i = 0; i < 10 && newweapon == currentweapon; i++)
    {
        switch (prefer[i])
        {
        case 1:
            if (!player->powers[pw_strength]) // the fist only while berserk
                break;
            [[fallthrough]];
        case 0:
            newweapon = wp_fist;
            break;
        case 2:
            if (player->ammo[am_clip])
                newweapon = wp_pistol;
            break;
        case 3:
            if (player->weaponowned[wp_shotgun] && player->ammo[am_shell])
                newweapon = wp_shotgun;
            break;
        case 4:
            if (player->weaponowned[wp_chaingun] && player->ammo[am_clip])
                newweapon = wp_chaingun;
            break;
        case 5:
            if (player->weaponowned[wp_missile] && player->ammo[am_misl])
                newweapon = wp_missile;
            break;
        case 6:
            if (player->weaponowned[wp_plasma] && player->ammo[am_cell] && gamemode != shareware)
                newweapon = wp_plasma;
            break;
        case 7:
            if (player->weaponowned[wp_bfg] && gamemode != shareware && player->ammo[am_cell] >= (old ? 41 : 40))
                newweapon = wp_bfg;
            break;
        case 8:
            if (player->weaponowned[wp_chainsaw])
                newweapon = wp_chainsaw;
            break;
        case 9:
            if (player->weaponowned[wp_supershotgun] && gamemode == commercial &&
                player->ammo[am_shell] >= (old ? 3 : 2))
                newweapon = wp_supershotgun;
            break;
        }
    }
    return (weapontype_t)newweapon;
}

bool P_WeaponPreferred(int w1, int w2)
{
    for (int i = 0; i < 10; i++)
    {
        if (weapon_preferences[0][i] == w2 + 1)
            return false;
        if (weapon_preferences[0][i] == w1 + 1)
            return true;
    }
    return false;
}

bool P_CheckAmmo(player_t *player)
{
    int count = 1; // regular
    if (player->readyweapon == wp_bfg)
        count = bfgcells;
    else if (player->readyweapon == wp_supershotgun)
        count = 2; // double barrel

    // Some weapons need no ammunition at all.
    const int32_t *ammo = AmmoOf(player);
    if (!ammo || *ammo >= count)
        return true;

    // Out of ammunition. Old demos pick the next weapon here; newer games
    // carry the choice in the tic commands.
    if (demo_version < 200)
    {
        player->pendingweapon = P_SwitchWeapon(player);
        P_SetPsprite(player, ps_weapon, WeaponOf(player->readyweapon).downstate);
    }
    return false;
}

void P_FireWeapon(player_t *player)
{
    if (!P_CheckAmmo(player))
        return;

    P_SetMobjState(player->mo, S_PLAY_ATK1);
    P_SetPsprite(player, ps_weapon, WeaponOf(player->readyweapon).atkstate);
    P_NoiseAlert(player->mo, player->mo);
    lastshottic = gametic;
}

void P_DropWeapon(player_t *player)
{
    P_SetPsprite(player, ps_weapon, WeaponOf(player->readyweapon).downstate);
}

void A_WeaponReady(mobj_t *, player_t *player, pspdef_t *psp)
{
    if (!player || !psp || !player->mo)
        return;

    // Get out of the attack state.
    if (player->mo->state == &states[S_PLAY_ATK1] || player->mo->state == &states[S_PLAY_ATK2])
        P_SetMobjState(player->mo, S_PLAY);

    if (player->readyweapon == wp_chainsaw && psp->state == &states[S_SAW])
        S_StartSound(player->mo, sfx_sawidl);

    // Check for a change; a dead player puts the weapon away.
    if (player->pendingweapon != wp_nochange || !player->health)
    {
        P_SetPsprite(player, ps_weapon, WeaponOf(player->readyweapon).downstate);
        return;
    }

    // Check for fire; the missile launcher and the BFG do not fire again
    // until the button is released.
    if (player->cmd.buttons & BT_ATTACK)
    {
        if (!player->attackdown || (player->readyweapon != wp_missile && player->readyweapon != wp_bfg))
        {
            player->attackdown = true;
            P_FireWeapon(player);
            return;
        }
    }
    else
        player->attackdown = false;

    // Bob the weapon with the movement; the vertical bob uses only the
    // upper half circle.
    unsigned angle = (128u * (uint32_t)leveltime) & FINE_MASK;
    psp->sx = FIXED_ONE + FixedMul(player->bob, finecosine[angle]);
    angle &= FINE_ANGLES / 2 - 1;
    psp->sy = WEAPONTOP + FixedMul(player->bob, finesine[angle]);
}

// The player can refire the weapon without lowering it entirely.
void A_ReFire(mobj_t *, player_t *player, pspdef_t *psp)
{
    if (!player || !psp || !player->mo)
        return;

    // Check for fire (if a weapon change is pending, let it go through).
    if ((player->cmd.buttons & BT_ATTACK) && player->pendingweapon == wp_nochange && player->health > 0)
    {
        player->refire++;
        P_FireWeapon(player);
    }
    else
    {
        player->refire = 0;
        P_CheckAmmo(player);
    }
}

void A_CheckReload(mobj_t *, player_t *player, pspdef_t *psp)
{
    if (!player || !psp || !player->mo)
        return;
    P_CheckAmmo(player);
}

// Lowers the current weapon and, at the bottom, changes weapon.
void A_Lower(mobj_t *, player_t *player, pspdef_t *psp)
{
    if (!player || !psp || !player->mo)
        return;

    psp->sy += LOWERSPEED;

    // Is it already down?
    if (psp->sy < WEAPONBOTTOM)
        return;

    // A dead player keeps the weapon down.
    if (player->playerstate == PST_DEAD)
    {
        psp->sy = WEAPONBOTTOM;
        return; // don't bring the weapon back up
    }

    // The old weapon has been lowered off the screen, so change it and
    // start raising the new one.
    if (!player->health)
    {
        // Player is dead, so keep the weapon off the screen.
        P_SetPsprite(player, ps_weapon, S_NULL);
        return;
    }

    // Lowered with no change pending (a patched state): stay at the bottom.
    if (player->pendingweapon == wp_nochange)
    {
        psp->sy = WEAPONBOTTOM;
        return;
    }

    player->readyweapon = player->pendingweapon;
    P_BringUpWeapon(player);
}

void A_Raise(mobj_t *, player_t *player, pspdef_t *psp)
{
    if (!player || !psp || !player->mo)
        return;

    psp->sy -= RAISESPEED;
    if (psp->sy > WEAPONTOP)
        return;
    psp->sy = WEAPONTOP;

    // The weapon has been raised all the way, so change to the ready state.
    P_SetPsprite(player, ps_weapon, WeaponOf(player->readyweapon).readystate);
}

void A_FireSomething(player_t *player, int adder)
{
    int64_t flash = (int64_t)WeaponOf(player->readyweapon).flashstate + adder;
    P_SetPsprite(player, ps_flash, CheckedState(flash));

    // No recoil in no-clipping mode.
    if (!(player->mo->flags & MF_NOCLIP) && !compatibility && weapon_recoil)
        P_Thrust(player, ANGLE_180 + player->mo->angle, 2048 * recoil_values[player->readyweapon]);
}

void A_GunFlash(mobj_t *, player_t *player, pspdef_t *psp)
{
    if (!player || !psp || !player->mo)
        return;
    P_SetMobjState(player->mo, S_PLAY_ATK2);
    A_FireSomething(player, 0);
}

void A_Punch(mobj_t *, player_t *player, pspdef_t *psp)
{
    if (!player || !psp || !player->mo)
        return;
    mobj_t *mo = player->mo;

    int damage = (P_Random(pr_punch) % 10 + 1) << 1;
    if (player->powers[pw_strength])
        damage *= 10;

    angle_t angle = mo->angle;
    int t = P_Random(pr_punchangle);
    angle += (angle_t)(t - P_Random(pr_punchangle)) << 18;

    fixed_t slope = P_AimLineAttack(mo, angle, MELEERANGE);
    P_LineAttack(mo, angle, MELEERANGE, slope, damage);

    // Turn to face the target.
    if (!linetarget)
        return;
    S_StartSound(mo, sfx_punch);
    mo->angle = R_PointToAngle2(mo->x, mo->y, linetarget->x, linetarget->y);
}

void A_Saw(mobj_t *, player_t *player, pspdef_t *psp)
{
    if (!player || !psp || !player->mo)
        return;
    mobj_t *mo = player->mo;

    int damage = 2 * (P_Random(pr_saw) % 10 + 1);
    angle_t angle = mo->angle;
    int t = P_Random(pr_saw);
    angle += (angle_t)(t - P_Random(pr_saw)) << 18;

    // One unit past melee range, so the puff is not suppressed.
    fixed_t slope = P_AimLineAttack(mo, angle, MELEERANGE + 1);
    P_LineAttack(mo, angle, MELEERANGE + 1, slope, damage);

    if (!linetarget)
    {
        S_StartSound(mo, sfx_sawful);
        return;
    }
    S_StartSound(mo, sfx_sawhit);

    // Turn to face the target.
    constexpr angle_t TURN = ANGLE_90 / 20;  // 0x3333333
    constexpr angle_t SNAP = ANGLE_90 / 21;  // 0x30c30c3
    angle = R_PointToAngle2(mo->x, mo->y, linetarget->x, linetarget->y);
    if (angle - mo->angle > ANGLE_180)
    {
        if (angle - mo->angle < 0u - TURN)
            mo->angle = angle + SNAP;
        else
            mo->angle -= TURN;
    }
    else
    {
        if (angle - mo->angle > TURN)
            mo->angle = angle - SNAP;
        else
            mo->angle += TURN;
    }
    mo->flags |= MF_JUSTATTACKED;
}

void A_FirePistol(mobj_t *, player_t *player, pspdef_t *psp)
{
    if (!player || !psp || !player->mo)
        return;
    S_StartSound(player->mo, sfx_pistol);
    P_SetMobjState(player->mo, S_PLAY_ATK2);
    UseAmmo(player, 1);
    A_FireSomething(player, 0);
    P_BulletSlope(player->mo);
    P_GunShot(player->mo, !player->refire);
}

void A_FireShotgun(mobj_t *, player_t *player, pspdef_t *psp)
{
    if (!player || !psp || !player->mo)
        return;
    S_StartSound(player->mo, sfx_shotgn);
    P_SetMobjState(player->mo, S_PLAY_ATK2);
    UseAmmo(player, 1);
    A_FireSomething(player, 0);
    P_BulletSlope(player->mo);
    for (int i = 0; i < 7; i++)
        P_GunShot(player->mo, false);
}

void A_FireShotgun2(mobj_t *, player_t *player, pspdef_t *psp)
{
    if (!player || !psp || !player->mo)
        return;
    mobj_t *mo = player->mo;
    S_StartSound(mo, sfx_dshtgn);
    P_SetMobjState(mo, S_PLAY_ATK2);
    UseAmmo(player, 2);
    A_FireSomething(player, 0);
    P_BulletSlope(mo);

    for (int i = 0; i < 20; i++)
    {
        fixed_t slope = bulletslope;
        int damage = 5 * (P_Random(pr_shotgun) % 3 + 1);
        angle_t angle = mo->angle;
        int t = P_Random(pr_shotgun);
        angle += (angle_t)(t - P_Random(pr_shotgun)) << 19;
        t = P_Random(pr_shotgun);
        slope += (fixed_t)((uint32_t)(t - P_Random(pr_shotgun)) << 5);
        P_LineAttack(mo, angle, MISSILERANGE, slope, damage);
    }
}

void A_OpenShotgun2(mobj_t *, player_t *player, pspdef_t *psp)
{
    if (!player || !psp || !player->mo)
        return;
    S_StartSound(player->mo, sfx_dbopn);
}

void A_LoadShotgun2(mobj_t *, player_t *player, pspdef_t *psp)
{
    if (!player || !psp || !player->mo)
        return;
    S_StartSound(player->mo, sfx_dbload);
}

void A_CloseShotgun2(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (!player || !psp || !player->mo)
        return;
    S_StartSound(player->mo, sfx_dbcls);
    A_ReFire(actor, player, psp);
}

void A_FireCGun(mobj_t *, player_t *player, pspdef_t *psp)
{
    if (!player || !psp || !player->mo)
        return;
    S_StartSound(player->mo, sfx_pistol);

    const int32_t *ammo = AmmoOf(player);
    if (ammo && !*ammo)
        return;

    P_SetMobjState(player->mo, S_PLAY_ATK2);
    UseAmmo(player, 1);

    // The two flash frames alternate with the two firing frames.
    int adder = psp->state ? (int)(psp->state - &states[S_CHAIN1]) : 0;
    A_FireSomething(player, adder);
    P_BulletSlope(player->mo);
    P_GunShot(player->mo, !player->refire);
}

void A_FireMissile(mobj_t *, player_t *player, pspdef_t *psp)
{
    if (!player || !psp || !player->mo)
        return;
    UseAmmo(player, 1);
    P_SpawnPlayerMissile(player->mo, MT_ROCKET);
}

void A_FirePlasma(mobj_t *, player_t *player, pspdef_t *psp)
{
    if (!player || !psp || !player->mo)
        return;
    UseAmmo(player, 1);
    A_FireSomething(player, P_Random(pr_plasma) & 1);
    P_SpawnPlayerMissile(player->mo, MT_PLASMA);
}

void A_BFGsound(mobj_t *, player_t *player, pspdef_t *psp)
{
    if (!player || !psp || !player->mo)
        return;
    S_StartSound(player->mo, sfx_bfg);
}

void A_FireBFG(mobj_t *, player_t *player, pspdef_t *psp)
{
    if (!player || !psp || !player->mo)
        return;
    UseAmmo(player, bfgcells);
    P_SpawnPlayerMissile(player->mo, MT_BFG);
}

void P_BulletSlope(mobj_t *mo)
{
    angle_t an = mo->angle;

    // See which target is to be aimed at.
    bulletslope = P_AimLineAttack(mo, an, 16 * 64 * FIXED_ONE);
    if (!linetarget)
    {
        an += 1 << 26;
        bulletslope = P_AimLineAttack(mo, an, 16 * 64 * FIXED_ONE);
        if (!linetarget)
        {
            an -= 2 << 26;
            bulletslope = P_AimLineAttack(mo, an, 16 * 64 * FIXED_ONE);
        }
    }
}

void P_GunShot(mobj_t *mo, bool accurate)
{
    int damage = 5 * (P_Random(pr_gunshot) % 3 + 1);
    angle_t angle = mo->angle;

    if (!accurate)
    {
        int t = P_Random(pr_misfire);
        angle += (angle_t)(t - P_Random(pr_misfire)) << 18;
    }

    P_LineAttack(mo, angle, MISSILERANGE, bulletslope, damage);
}

void A_Light0(mobj_t *, player_t *player, pspdef_t *psp)
{
    if (!player || !psp)
        return;
    player->extralight = 0;
}

void A_Light1(mobj_t *, player_t *player, pspdef_t *psp)
{
    if (!player || !psp)
        return;
    player->extralight = 1;
}

void A_Light2(mobj_t *, player_t *player, pspdef_t *psp)
{
    if (!player || !psp)
        return;
    player->extralight = 2;
}

// Spawns the BFG's tracers where the ball hit: the shooter (the ball's
// target) aims each of them.
void A_BFGSpray(mobj_t *mo, player_t *, pspdef_t *)
{
    if (!mo || !mo->target)
        return;

    // Offset angles from the ball's flight.
    for (int i = 0; i < 40; i++)
    {
        angle_t an = mo->angle - ANGLE_90 / 2 + ANGLE_90 / 40 * (angle_t)i;

        // The shooter aims, from where it stands.
        P_AimLineAttack(mo->target, an, 16 * 64 * FIXED_ONE);
        if (!linetarget)
            continue;

        P_SpawnMobj(linetarget->x, linetarget->y, linetarget->z + (linetarget->height >> 2), MT_EXTRABFG);

        int damage = 0;
        for (int j = 0; j < 15; j++)
            damage += (P_Random(pr_bfg) & 7) + 1;

        P_DamageMobj(linetarget, mo->target, mo->target, damage);
    }
}

void P_SetupPsprites(player_t *player)
{
    // Remove all sprites.
    for (int i = 0; i < NUMPSPRITES; i++)
        player->psprites[i].state = nullptr;

    // Spawn the gun.
    player->pendingweapon = player->readyweapon;
    P_BringUpWeapon(player);
}

void P_MovePsprites(player_t *player)
{
    pspdef_t *psp = player->psprites;

    // A null state means not active; a tic count of -1 never changes.
    for (int i = 0; i < NUMPSPRITES; i++, psp++)
    {
        if (psp->state && psp->tics != -1 && !--psp->tics)
            P_SetPsprite(player, i, psp->state->nextstate);
    }

    player->psprites[ps_flash].sx = player->psprites[ps_weapon].sx;
    player->psprites[ps_flash].sy = player->psprites[ps_weapon].sy;
}
