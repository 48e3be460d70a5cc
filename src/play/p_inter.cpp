/*
 * Applies what happens when a player touches an item and when an object takes damage or dies. A
 * touch is matched by the item's sprite and passed to one of the give functions, whose result
 * decides whether the item is used up or stays in the map. Damage runs in a fixed order: push,
 * player protection and armour, health, then either death or pain and a change of target. A
 * player's health is held both in player_t and in its map object, and code that changes one must
 * keep the other in step. Dropped items link the two halves: the death code marks them, and the
 * pickup code gives less ammunition for them.
 */
#include "p_inter.h"

#include "am_map.h"
#include "d_deh.h"
#include "d_items.h"
#include "d_player.h"
#include "i_system.h"
#include "info.h"
#include "m_random.h"
#include "p_mobj.h"
#include "p_pspr.h"
#include "p_tick.h"
#include "r_defs.h"
#include "r_main.h"
#include "s_sound.h"
#include "sounds.h"
#include "vornstat.h"

int initial_health = 100;
int initial_bullets = 50;
// Limit for P_GiveBody; the health bonus may go to twice this value.
int maxhealth = 100;
// Limits the armour bonus only. P_GiveArmor sets class * 100 points without looking at it.
int max_armor = 200;
// The class sets both the points given (class * 100) and the share of damage absorbed: a third for
// class 1, half for any other class above 0.
int green_armor_class = 1;
int blue_armor_class = 2;
int max_soul = 200;
int soul_health = 100;
int mega_health = 200;
int god_health = 100;
int zqfa_armor = 200, zqfa_armor_class = 2;
int zqkfa_armor = 200, zqkfa_armor_class = 2;

// num counts clips, not rounds, and 0 means half a clip. Returns true if the ammunition was taken,
// which the pickup code uses to decide whether the item goes away.
bool P_GiveAmmo(player_t *player, ammotype_t ammo, int num)
{
    // Must come before the range check, so that a weapon without ammunition is refused quietly
    // instead of ending the game with an error.
    if (ammo == am_noammo)
        return false;
    if (ammo < 0 || ammo >= NUMAMMO)
        I_Error("P_GiveAmmo: bad type %i", (int)ammo);

    if (player->ammo[ammo] == player->maxammo[ammo])
        return false;

    // With a clip of 10 rounds, num 5 gives 50 and num 0 gives 5; the skill doubling below makes
    // these 100 and 10.
    if (num)
        num *= clipammo[ammo];
    else
        num = clipammo[ammo] / 2;
    if (gameskill == sk_baby || gameskill == sk_nightmare)
        num <<= 1; // extra ammo in baby mode and nightmare

    // Taken before the addition, because the weapon switch below depends on whether the player had
    // run out.
    int oldammo = player->ammo[ammo];
    player->ammo[ammo] += num;
    if (player->ammo[ammo] > player->maxammo[ammo])
        player->ammo[ammo] = player->maxammo[ammo];

    if (oldammo)
        return true;

    // Was out of this ammo: switch to a weapon that uses it.
    switch (ammo)
    {
    // Only a player holding the fist is switched here, while shells and cells also replace the
    // pistol. A stronger weapon in hand is left alone.
    case am_clip:
        if (player->readyweapon == wp_fist)
            player->pendingweapon = player->weaponowned[wp_chaingun] ? wp_chaingun : wp_pistol;
        break;
    case am_shell:
        if ((player->readyweapon == wp_fist || player->readyweapon == wp_pistol) && player->weaponowned[wp_shotgun])
            player->pendingweapon = wp_shotgun;
        break;
    case am_cell:
        if ((player->readyweapon == wp_fist || player->readyweapon == wp_pistol) && player->weaponowned[wp_plasma])
            player->pendingweapon = wp_plasma;
        break;
    case am_misl:
        if (player->readyweapon == wp_fist && player->weaponowned[wp_missile])
            player->pendingweapon = wp_missile;
        break;
    default:
        break;
    }
    return true;
}

// Returns true if the caller should remove the item, which is not the same as whether the player
// got something: the network branch gives the weapon and still returns false.
bool P_GiveWeapon(player_t *player, weapontype_t weapon, bool dropped)
{
    if (weapon < 0 || weapon >= NUMWEAPONS)
        return false;
    ammotype_t ammo = weaponinfo[weapon].ammo;

    // In deathmatch mode 2, and for dropped weapons, the network game follows the ordinary path
    // below and the weapon is used up.
    if (netgame && deathmatch != 2 && !dropped)
    {
        // A placed weapon stays in the map for the other players.
        if (player->weaponowned[weapon])
            return false;
        // The caller stops at the false result, before its own flash and sound, so both are done
        // here.
        player->bonuscount += BONUSADD;
        player->weaponowned[weapon] = true;
        P_GiveAmmo(player, ammo, deathmatch ? 5 : 2);
        player->pendingweapon = weapon;
        S_StartSound(player->mo, sfx_wpnup);
        return false;
    }

    // Ammunition is given even if the weapon is already owned. A known weapon is therefore still
    // picked up while there is room for its ammunition, and refused when there is none.
    bool gaveammo = ammo != am_noammo && P_GiveAmmo(player, ammo, dropped ? 1 : 2);
    bool gaveweapon = false;
    if (!player->weaponowned[weapon])
    {
        gaveweapon = true;
        player->weaponowned[weapon] = true;
        player->pendingweapon = weapon;
    }
    return gaveweapon || gaveammo;
}

// Heals up to maxhealth: with the limit at 100, 95 + 25 ends at 100. At or above the limit nothing
// changes and false leaves the item in the map.
bool P_GiveBody(player_t *player, int num)
{
    if (player->health >= maxhealth)
        return false;
    player->health += num;
    if (player->health > maxhealth)
        player->health = maxhealth;
    // P_DamageMobj subtracts from both copies of the health and tests the object's copy for death,
    // so they have to stay equal.
    if (player->mo)
        player->mo->health = player->health;
    return true;
}

// Only the points are compared, not the class. A player with 80 points of class 2 left who takes
// class 1 armour ends with 100 points but the weaker protection; with 150 left it is refused.
bool P_GiveArmor(player_t *player, int armortype)
{
    int hits = armortype * 100;
    if (player->armorpoints >= hits)
        return false; // don't pick up
    player->armortype = armortype;
    player->armorpoints = hits;
    return true;
}

void P_GiveCard(player_t *player, card_t card)
{
    if (player->cards[card])
        return;
    // Assigned here, while the pickup code adds BONUSADD afterwards, so a new key in a
    // single-player game flashes with twice that amount.
    player->bonuscount = BONUSADD;
    player->cards[card] = true;
}

bool P_GivePower(player_t *player, int power)
{
    // Indexed by the power number, so the order must follow the pw_ constants. The two entries of
    // 1 only mark the power as held; they are not durations.
    static const int tics[NUMPOWERS] = {INVULNTICS, 1, INVISTICS, IRONTICS, 1, INFRATICS};

    if (power < 0 || power >= NUMPOWERS)
        return false;

    switch (power)
    {
    // Set on the map object as well, since the power count alone does not change its flags.
    case pw_invisibility:
        if (player->mo)
            player->mo->flags |= MF_SHADOW;
        break;
    // The one power refused when already held; the timed ones start again at their full count.
    case pw_allmap:
        if (player->powers[pw_allmap])
            return false;
        break;
    case pw_strength:
        // The result is ignored on purpose: at full health the power is still given.
        P_GiveBody(player, 100);
        break;
    }

    // A negative count is a permanent power from a cheat.
    if (player->powers[power] >= 0)
        player->powers[power] = tics[power];
    return true;
}

// Inside the switch, return leaves the item in the map and break goes on to the shared end, which
// counts it, removes it, and plays the sound. A new item has to choose between the two.
void P_TouchSpecialThing(mobj_t *special, mobj_t *toucher)
{
    // The item may lie from 8 units below the toucher's feet up to the toucher's full height above
    // them.
    fixed_t delta = special->z - toucher->z;
    if (delta > toucher->height || delta < -8 * FIXED_ONE)
        return; // out of reach

    // Only players take items, whatever flags a patch gives other objects.
    player_t *player = toucher->player;
    if (!player)
        return;
    if (toucher->health <= 0)
        return; // can happen with a sliding corpse

    int sound = sfx_itemup;

    // Copies the new health to the map object for the items that change player->health directly
    // instead of through P_GiveBody.
    auto body = [&] {
        if (player->mo)
            player->mo->health = player->health;
    };
    // The message must be set before P_GiveCard, which marks the card as owned. A true result
    // makes the caller return, so touching the key again in a network game does nothing.
    auto key = [&](card_t card, const char *msg) {
        if (!player->cards[card])
            player->message = msg;
        P_GiveCard(player, card);
        return netgame; // in a network game the key stays for the others
    };

    // The sprite decides the effect, not the object type, so an item given another sprite also
    // acts as that other item.
    switch (special->sprite)
    {
    // Armour.
    case SPR_ARM1:
        if (!P_GiveArmor(player, green_armor_class))
            return;
        player->message = s_GOTARMOR;
        break;
    case SPR_ARM2:
        if (!P_GiveArmor(player, blue_armor_class))
            return;
        player->message = s_GOTMEGA;
        break;

    // Bonus items.
    case SPR_BON1:
        player->health++; // can go over 100%
        if (player->health > maxhealth * 2)
            player->health = maxhealth * 2;
        body();
        player->message = s_GOTHTHBONUS;
        break;
    case SPR_BON2:
        player->armorpoints++; // can go over 100%
        if (player->armorpoints > max_armor)
            player->armorpoints = max_armor;
        // Points without a class would protect nothing, because P_DamageMobj skips armour while
        // armortype is 0.
        if (!player->armortype)
            player->armortype = green_armor_class;
        player->message = s_GOTARMBONUS;
        break;
    case SPR_SOUL:
        // Added directly because P_GiveBody would stop at maxhealth. With the default values, 150
        // becomes 200, not 250.
        player->health += soul_health;
        if (player->health > max_soul)
            player->health = max_soul;
        body();
        player->message = s_GOTSUPER;
        sound = sfx_getpow;
        break;
    case SPR_MEGA:
        if (gamemode != commercial)
            return;
        player->health = mega_health;
        body();
        // The result is ignored, so the sphere is used up even if the player's armour is already
        // as good.
        P_GiveArmor(player, blue_armor_class);
        player->message = s_GOTMSPHERE;
        sound = sfx_getpow;
        break;

    // Keys.
    case SPR_BKEY:
        if (key(it_bluecard, s_GOTBLUECARD))
            return;
        break;
    case SPR_YKEY:
        if (key(it_yellowcard, s_GOTYELWCARD))
            return;
        break;
    case SPR_RKEY:
        if (key(it_redcard, s_GOTREDCARD))
            return;
        break;
    case SPR_BSKU:
        if (key(it_blueskull, s_GOTBLUESKUL))
            return;
        break;
    case SPR_YSKU:
        if (key(it_yellowskull, s_GOTYELWSKUL))
            return;
        break;
    case SPR_RSKU:
        if (key(it_redskull, s_GOTREDSKULL))
            return;
        break;

    // Medikits, heals.
    case SPR_STIM:
        if (!P_GiveBody(player, 10))
            return;
        player->message = s_GOTSTIM;
        break;
    case SPR_MEDI:
        if (!P_GiveBody(player, 25))
            return;
        player->message = player->health < 25 ? s_GOTMEDINEED : s_GOTMEDIKIT;
        break;

    // Power-ups.
    case SPR_PINV:
        if (!P_GivePower(player, pw_invulnerability))
            return;
        player->message = s_GOTINVUL;
        sound = sfx_getpow;
        break;
    case SPR_PSTR:
        // This power is never refused, so the pack is taken at full health too.
        if (!P_GivePower(player, pw_strength))
            return;
        player->message = s_GOTBERSERK;
        if (player->readyweapon != wp_fist)
            player->pendingweapon = wp_fist;
        sound = sfx_getpow;
        break;
    case SPR_PINS:
        if (!P_GivePower(player, pw_invisibility))
            return;
        player->message = s_GOTINVIS;
        sound = sfx_getpow;
        break;
    case SPR_SUIT:
        if (!P_GivePower(player, pw_ironfeet))
            return;
        player->message = s_GOTSUIT;
        sound = sfx_getpow;
        break;
    case SPR_PMAP:
        if (!P_GivePower(player, pw_allmap))
            return;
        player->message = s_GOTMAP;
        sound = sfx_getpow;
        break;
    case SPR_PVIS:
        if (!P_GivePower(player, pw_infrared))
            return;
        player->message = s_GOTVISOR;
        sound = sfx_getpow;
        break;

    // Ammunition.
    case SPR_CLIP:
        // A clip left by a dead monster gives half a clip, through the 0 case of P_GiveAmmo.
        if (!P_GiveAmmo(player, am_clip, (special->flags & MF_DROPPED) ? 0 : 1))
            return;
        player->message = s_GOTCLIP;
        break;
    case SPR_AMMO:
        if (!P_GiveAmmo(player, am_clip, 5))
            return;
        player->message = s_GOTCLIPBOX;
        break;
    case SPR_ROCK:
        if (!P_GiveAmmo(player, am_misl, 1))
            return;
        player->message = s_GOTROCKET;
        break;
    case SPR_BROK:
        if (!P_GiveAmmo(player, am_misl, 5))
            return;
        player->message = s_GOTROCKBOX;
        break;
    case SPR_CELL:
        if (!P_GiveAmmo(player, am_cell, 1))
            return;
        player->message = s_GOTCELL;
        break;
    case SPR_CELP:
        if (!P_GiveAmmo(player, am_cell, 5))
            return;
        player->message = s_GOTCELLBOX;
        break;
    case SPR_SHEL:
        if (!P_GiveAmmo(player, am_shell, 1))
            return;
        player->message = s_GOTSHELLS;
        break;
    case SPR_SBOX:
        if (!P_GiveAmmo(player, am_shell, 5))
            return;
        player->message = s_GOTSHELLBOX;
        break;
    case SPR_BPAK:
        // The limits double only for the first backpack, and before the loop below, so that its
        // ammunition is measured against the new limits.
        if (!player->backpack)
        {
            for (int i = 0; i < NUMAMMO; i++)
                player->maxammo[i] *= 2;
            player->backpack = true;
        }
        // The results are ignored: a backpack is taken even if all ammunition is full.
        for (int i = 0; i < NUMAMMO; i++)
            P_GiveAmmo(player, (ammotype_t)i, 1);
        player->message = s_GOTBACKPACK;
        break;

    // Weapons.
    case SPR_BFUG:
        if (!P_GiveWeapon(player, wp_bfg, false))
            return;
        player->message = s_GOTBFG9000;
        sound = sfx_wpnup;
        break;
    case SPR_MGUN:
        // The masked flag turns into a bool, true for any nonzero bit. A dropped gun gives one
        // clip instead of two and can be used up in a network game.
        if (!P_GiveWeapon(player, wp_chaingun, special->flags & MF_DROPPED))
            return;
        player->message = s_GOTCHAINGUN;
        sound = sfx_wpnup;
        break;
    case SPR_CSAW:
        if (!P_GiveWeapon(player, wp_chainsaw, false))
            return;
        player->message = s_GOTCHAINSAW;
        sound = sfx_wpnup;
        break;
    case SPR_LAUN:
        if (!P_GiveWeapon(player, wp_missile, false))
            return;
        player->message = s_GOTLAUNCHER;
        sound = sfx_wpnup;
        break;
    case SPR_PLAS:
        if (!P_GiveWeapon(player, wp_plasma, false))
            return;
        player->message = s_GOTPLASMA;
        sound = sfx_wpnup;
        break;
    case SPR_SHOT:
        if (!P_GiveWeapon(player, wp_shotgun, special->flags & MF_DROPPED))
            return;
        player->message = s_GOTSHOTGUN;
        sound = sfx_wpnup;
        break;
    case SPR_SGN2:
        if (!P_GiveWeapon(player, wp_supershotgun, special->flags & MF_DROPPED))
            return;
        player->message = s_GOTSHOTGUN2;
        sound = sfx_wpnup;
        break;

    default:
        I_Error("P_SpecialThing: Unknown gettable thing");
    }

    // Reached only for items really taken, and read before the object is removed on the next step.
    if (special->flags & MF_COUNTITEM)
        player->itemcount++;
    P_RemoveMobj(special);
    player->bonuscount += BONUSADD;
    // Played from the player, as the item has just been removed.
    S_StartSound(player->mo, sound);
}

// Turns the target into a corpse, settles kill and frag counts, starts the death state and drops
// an item for some monster types. source may be null, which means the world did it.
void P_KillMobj(mobj_t *source, mobj_t *target)
{
    // Without MF_SHOOTABLE, P_DamageMobj returns at once for this object, so a corpse cannot be
    // killed and counted twice.
    target->flags &= ~(MF_SHOOTABLE | MF_FLOAT | MF_SKULLFLY);
    if (target->type != MT_SKULL)
        target->flags &= ~MF_NOGRAVITY;
    target->flags |= MF_CORPSE | MF_DROPOFF;
    // A quarter of the height: 56 units become 14.
    target->height >>= 2;

    if (source && source->player)
    {
        if (target->flags & MF_COUNTKILL)
            source->player->killcount++;
        // The pointer difference gives the victim's index in players. A player who kills himself
        // raises his own entry through this same line.
        if (target->player)
            source->player->frags[target->player - players]++;
    }
    else if (!netgame && (target->flags & MF_COUNTKILL))
    {
        // Monsters killing monsters count for the single player.
        players[0].killcount++;
    }

    if (target->player)
    {
        player_t *p = target->player;
        if (!source)
            p->frags[p - players]++; // killed by the world: a suicide
        target->flags &= ~MF_SOLID;
        p->playerstate = PST_DEAD;
        P_DropWeapon(p);
        // Only the map on this machine's screen is closed; the death of another player leaves it
        // open.
        if (p == &players[consoleplayer] && automapactive)
            AM_Stop();
    }

    // The violent death needs health below minus the starting value: with a spawnhealth of 20, -21
    // qualifies and -20 does not. Types without an xdeathstate use the normal one.
    if (target->health < -target->info->spawnhealth && target->info->xdeathstate)
        P_SetMobjState(target, target->info->xdeathstate);
    else
        P_SetMobjState(target, target->info->deathstate);
    // Shortens the first death frame by 0 to 3 tics, so that monsters killed together do not fall
    // in step.
    target->tics -= P_Random(pr_killtics) & 3;
    if (target->tics < 1)
        target->tics = 1;

    mobjtype_t item;
    switch (target->type)
    {
    case MT_TROXSS:
    case MT_POSSESSED:
        item = MT_CLIP;
        break;
    case MT_SHOTGUY:
        item = MT_SHOTGUN;
        break;
    case MT_CHAINGUY:
        item = MT_CHAINGUN;
        break;
    default:
        // Types that drop nothing leave here, so code added after the switch runs only for those
        // that do.
        return;
    }
    mobj_t *mo = P_SpawnMobj(target->x, target->y, ONFLOORZ, item);
    mo->flags |= MF_DROPPED; // special versions of items
}

// inflictor is the thing that hit, such as a missile, and gives the direction of the push; source
// is who gets the blame and becomes the new target. Either may be null, and they are the same
// object in a direct attack.
void P_DamageMobj(mobj_t *target, mobj_t *inflictor, mobj_t *source, int damage)
{
    if (!(target->flags & MF_SHOOTABLE))
        return;
    if (target->health <= 0)
        return;

    // A hit stops a charging object dead, so the push below starts from zero momentum.
    if (target->flags & MF_SKULLFLY)
        target->momx = target->momy = target->momz = 0;

    player_t *player = target->player;
    // Done before the push is worked out, so that is halved too. Odd values round down: 15 becomes
    // 7.
    if (player && gameskill == sk_baby)
        damage >>= 1; // take half damage in trainer mode

    // Push the target away from the inflictor, unless the source is a
    // player holding the chainsaw (so it does not push the victim away).
    if (inflictor && !(target->flags & MF_NOCLIP) &&
        (!source || !source->player || source->player->readyweapon != wp_chainsaw))
    {
        angle_t ang = R_PointToAngle2(inflictor->x, inflictor->y, target->x, target->y);
        // 32-bit wrap-around as in the classic product; a patched mass of 0
        // counts as the lightest possible (1), and -1 cannot trap.
        int32_t mass = target->info->mass;
        // For damage 10 and mass 100 this is 10 * 8192 * 100 = 8192000, and the division leaves
        // 81920, or 1.25 units per tic. From damage 2622 the product no longer fits a signed
        // 32-bit value, hence the unsigned arithmetic.
        int32_t push = (int32_t)((uint32_t)damage * (uint32_t)(FIXED_ONE >> 3) * 100u);
        int32_t thrust;
        if (mass == 0 || mass == 1)
            thrust = push;
        else if (mass == -1)
            thrust = (int32_t)(0u - (uint32_t)push);
        else
            thrust = push / mass;

        // Make fall forwards sometimes.
        if (damage < 40 && damage > target->health && target->z - inflictor->z > 64 * FIXED_ONE &&
            (P_Random(pr_damagemobj) & 1))
        {
            ang += ANGLE_180;
            thrust = (int32_t)((uint32_t)thrust * 4u);
        }

        // Reduces the full-circle 32-bit angle to an index into the sine and cosine tables.
        ang >>= ANGLE_TO_FINE_SHIFT;
        target->momx += FixedMul(thrust, finecosine[ang]);
        target->momy += FixedMul(thrust, finesine[ang]);
    }

    if (player)
    {
        // End-of-episode sectors: the damage never kills.
        if (target->subsector->sector->special == 11 && damage >= target->health)
            damage = target->health - 1;

        // God mode and invulnerability ignore all but telefrag damage; god
        // mode also those unless in compatibility mode.
        if ((damage < 1000 || (!compatibility && (player->cheats & CF_GODMODE))) &&
            ((player->cheats & CF_GODMODE) || player->powers[pw_invulnerability]))
            return;

        if (player->armortype)
        {
            // A hit of 30 costs class 1 armour 10 points and class 2 armour 15. With only 4 points
            // left, 4 are saved and the other 26 reach the health.
            int saved = player->armortype == 1 ? damage / 3 : damage / 2;
            if (player->armorpoints <= saved)
            {
                // The armour is used up.
                saved = player->armorpoints;
                player->armortype = 0;
            }
            player->armorpoints -= saved;
            damage -= saved;
        }
        player->health -= damage;
        // Only the player's copy stops at 0. The object's copy below may go negative, which
        // P_KillMobj needs to choose the violent death.
        if (player->health < 0)
            player->health = 0;
        P_SetTarget(&player->attacker, source);
        player->damagecount += damage; // red flash
        if (player->damagecount > 100)
            player->damagecount = 100;
    }

    target->health -= damage;
    if (target->health <= 0)
    {
        // P_KillMobj has already set the death state, so the pain and retargeting steps must not
        // run after it.
        P_KillMobj(source, target);
        return;
    }

    // The random number is drawn first, even for a charging object. Swapping the two tests would
    // change how many numbers are used and so the course of recorded demos.
    if (P_Random(pr_painchance) < target->info->painchance && !(target->flags & MF_SKULLFLY))
    {
        target->flags |= MF_JUSTHIT; // fight back
        if (!P_SetMobjState(target, target->info->painstate))
            return; // a pain state of S_NULL removed it
    }

    target->reactiontime = 0; // awake now

    // While threshold is nonzero the monster keeps its present target, except MT_VILE, which may
    // switch on every hit. Hits from itself or from MT_VILE never cause a switch.
    if ((!target->threshold || target->type == MT_VILE) && source && source != target && source->type != MT_VILE)
    {
        // Chase the source, remembering the old target unless it is a live
        // player.
        if (!target->lastenemy || target->lastenemy->health <= 0 || !target->lastenemy->player)
            P_SetTarget(&target->lastenemy, target->target);
        // Must follow the lastenemy step, which still needs the old target.
        P_SetTarget(&target->target, source);
        target->threshold = BASETHRESHOLD;
        // Wakes a monster that was still idle. If the pain state was just entered, state has
        // usually changed already and the pain runs its course.
        if (target->state == &states[target->info->spawnstate] && target->info->seestate != S_NULL)
            P_SetMobjState(target, target->info->seestate);
    }
}
