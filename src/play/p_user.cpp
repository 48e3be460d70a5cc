#include "p_user.h"

#include "d_player.h"
#include "info.h"
#include "p_map.h"
#include "p_mobj.h"
#include "p_pspr.h"
#include "p_spec.h"
#include "p_tick.h"
#include "r_defs.h"
#include "r_main.h"
#include "vornstat.h"

bool onground;

namespace
{

constexpr int INVERSECOLORMAP = 32;           // invulnerability's inverse map
constexpr angle_t ANG5 = ANGLE_90 / 18;        // death camera turn per tic
constexpr fixed_t DEATHVIEWHEIGHT = 6 * FIXED_ONE;

} // namespace

void P_Thrust(player_t *player, angle_t angle, fixed_t move)
{
    angle >>= ANGLE_TO_FINE_SHIFT;
    player->mo->momx += FixedMul(move, finecosine[angle]);
    player->mo->momy += FixedMul(move, finesine[angle]);
}

void P_Bob(player_t *player, angle_t angle, fixed_t move)
{
    angle >>= ANGLE_TO_FINE_SHIFT;
    player->momx += FixedMul(move, finecosine[angle]);
    player->momy += FixedMul(move, finesine[angle]);
}

void P_CalcHeight(player_t *player)
{
    mobj_t *mo = player->mo;

    // The bob amplitude follows the thrust the player applies, not the
    // body's speed (which a wall or ice can change).
    if (player_bobbing)
        player->bob = (FixedMul(player->momx, player->momx) + FixedMul(player->momy, player->momy)) >> 2;
    else
        player->bob = 0;
    if (player->bob > MAXBOB)
        player->bob = MAXBOB;

    if (!onground || (player->cheats & CF_NOMOMENTUM))
    {
        player->viewz = mo->z + VIEWHEIGHT;
        if (player->viewz > mo->ceilingz - 4 * FIXED_ONE)
            player->viewz = mo->ceilingz - 4 * FIXED_ONE;
        return;
    }

    int angle = (int)((uint32_t)(FINE_ANGLES / 20) * (uint32_t)leveltime & FINE_MASK);
    fixed_t bob = FixedMul(player->bob / 2, finesine[angle]);

    // Move the view height back toward normal after a step or a landing.
    if (player->playerstate == PST_LIVE)
    {
        player->viewheight += player->deltaviewheight;
        if (player->viewheight > VIEWHEIGHT)
        {
            player->viewheight = VIEWHEIGHT;
            player->deltaviewheight = 0;
        }
        if (player->viewheight < VIEWHEIGHT / 2)
        {
            player->viewheight = VIEWHEIGHT / 2;
            if (player->deltaviewheight <= 0)
                player->deltaviewheight = 1;
        }
        if (player->deltaviewheight)
        {
            player->deltaviewheight += FIXED_ONE / 4;
            if (!player->deltaviewheight)
                player->deltaviewheight = 1;
        }
    }

    player->viewz = mo->z + player->viewheight + bob;
    if (player->viewz > mo->ceilingz - 4 * FIXED_ONE)
        player->viewz = mo->ceilingz - 4 * FIXED_ONE;
}

void P_MovePlayer(player_t *player)
{
    ticcmd_t *cmd = &player->cmd;
    mobj_t *mo = player->mo;

    mo->angle += (angle_t)(uint16_t)cmd->angleturn << 16;
    onground = mo->z <= mo->floorz;

    if ((cmd->forwardmove || cmd->sidemove) && onground)
    {
        int friction;
        int movefactor = P_GetMoveFactor(mo, &friction);
        // On mud and water the bobbing follows the effective thrust; on ice
        // the effort, not the speed, bobs the view.
        int bobfactor = friction < ORIG_FRICTION ? movefactor : ORIG_FRICTION_FACTOR;
        if (cmd->forwardmove)
        {
            P_Bob(player, mo->angle, cmd->forwardmove * bobfactor);
            P_Thrust(player, mo->angle, cmd->forwardmove * movefactor);
        }
        if (cmd->sidemove)
        {
            P_Bob(player, mo->angle - ANGLE_90, cmd->sidemove * bobfactor);
            P_Thrust(player, mo->angle - ANGLE_90, cmd->sidemove * movefactor);
        }
    }

    if ((cmd->forwardmove || cmd->sidemove) && mo->state == &states[S_PLAY])
        P_SetMobjState(mo, S_PLAY_RUN1);
}

void P_DeathThink(player_t *player)
{
    mobj_t *mo = player->mo;

    P_MovePsprites(player);

    // Fall to the ground.
    if (player->viewheight > DEATHVIEWHEIGHT)
        player->viewheight -= FIXED_ONE;
    if (player->viewheight < DEATHVIEWHEIGHT)
        player->viewheight = DEATHVIEWHEIGHT;
    player->deltaviewheight = 0;
    onground = mo->z <= mo->floorz;
    P_CalcHeight(player);

    if (player->attacker && player->attacker != mo)
    {
        // Turn toward the killer.
        angle_t angle = R_PointToAngle2(mo->x, mo->y, player->attacker->x, player->attacker->y);
        angle_t delta = angle - mo->angle;
        if (delta < ANG5 || delta > 0u - ANG5)
        {
            // Looking at the killer: fade the damage flash down.
            mo->angle = angle;
            if (player->damagecount)
                player->damagecount--;
        }
        else if (delta < ANGLE_180)
            mo->angle += ANG5;
        else
            mo->angle -= ANG5;
    }
    else if (player->damagecount)
        player->damagecount--;

    if (player->cmd.buttons & BT_USE)
        player->playerstate = PST_REBORN;
}

void P_PlayerThink(player_t *player)
{
    mobj_t *mo = player->mo;
    ticcmd_t *cmd = &player->cmd;

    if (player->cheats & CF_NOCLIP)
        mo->flags |= MF_NOCLIP;
    else
        mo->flags &= ~MF_NOCLIP;

    // The chainsaw lunge: forward at full tilt, no turning.
    if (mo->flags & MF_JUSTATTACKED)
    {
        cmd->angleturn = 0;
        cmd->forwardmove = 0xc800 / 512;
        cmd->sidemove = 0;
        mo->flags &= ~MF_JUSTATTACKED;
    }

    if (player->playerstate == PST_DEAD)
    {
        P_DeathThink(player);
        return;
    }

    // Frozen for a moment after a teleport.
    if (mo->reactiontime)
        mo->reactiontime--;
    else
        P_MovePlayer(player);

    P_CalcHeight(player);

    if (mo->subsector->sector->special)
        P_PlayerInSpecialSector(player);

    // Pause and save requests are for the game logic, not the player.
    if (cmd->buttons & BT_SPECIAL)
        cmd->buttons = 0;

    if (cmd->buttons & BT_CHANGE)
    {
        int newweapon = (cmd->buttons & BT_WEAPONMASK) >> BT_WEAPONSHIFT;

        // Old demos chose the chainsaw and the super shotgun here; newer tic
        // commands already carry the choice.
        if (demo_version < 200)
        {
            if (newweapon == wp_fist && player->weaponowned[wp_chainsaw] &&
                !(player->readyweapon == wp_chainsaw && player->powers[pw_strength]))
                newweapon = wp_chainsaw;
            if (gamemode == commercial && newweapon == wp_shotgun && player->weaponowned[wp_supershotgun] &&
                player->readyweapon != wp_supershotgun)
                newweapon = wp_supershotgun;
        }

        if (newweapon < NUMWEAPONS && player->weaponowned[newweapon] && newweapon != player->readyweapon)
        {
            // The shareware game has no plasma gun or BFG.
            if ((newweapon != wp_plasma && newweapon != wp_bfg) || gamemode != shareware)
                player->pendingweapon = (weapontype_t)newweapon;
        }
    }

    // Holding use acts once.
    if (cmd->buttons & BT_USE)
    {
        if (!player->usedown)
        {
            P_UseLines(player);
            player->usedown = true;
        }
    }
    else
        player->usedown = false;

    P_MovePsprites(player);

    // Power-up counters. Strength counts up, for the fading red tint.
    if (player->powers[pw_strength])
        player->powers[pw_strength]++;
    if (player->powers[pw_invulnerability] > 0)
        player->powers[pw_invulnerability]--;
    if (player->powers[pw_invisibility] > 0)
        if (!--player->powers[pw_invisibility])
            mo->flags &= ~MF_SHADOW;
    if (player->powers[pw_infrared] > 0)
        player->powers[pw_infrared]--;
    if (player->powers[pw_ironfeet] > 0)
        player->powers[pw_ironfeet]--;

    if (player->damagecount)
        player->damagecount--;
    if (player->bonuscount)
        player->bonuscount--;

    // The last 128 tics of a power blink with bit 3 of its count.
    if (player->powers[pw_invulnerability] > 4 * 32 || (player->powers[pw_invulnerability] & 8))
        player->fixedcolormap = INVERSECOLORMAP;
    else if (player->powers[pw_infrared] > 4 * 32 || (player->powers[pw_infrared] & 8))
        player->fixedcolormap = 1;
    else
        player->fixedcolormap = 0;
}
