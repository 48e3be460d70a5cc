// Pickups, damage and death: what players get from the items they touch,
// damage to shootable objects (skill, armour, invulnerability, thrust, pain,
// target switching) and death (corpse flags, counts, dropped items).
#pragma once

#include "vorndef.h"

struct mobj_t;
struct player_t;

// Amounts a patch may change.
extern int initial_health;
extern int initial_bullets;
extern int maxhealth;
extern int max_armor;
extern int green_armor_class;
extern int blue_armor_class;
extern int max_soul;
extern int soul_health;
extern int mega_health;
extern int god_health;
extern int zqfa_armor, zqfa_armor_class;
extern int zqkfa_armor, zqkfa_armor_class;

constexpr int BONUSADD = 6;        // gold flash strength of one pickup
constexpr int BASETHRESHOLD = 100; // tics a monster keeps a new target

bool P_GiveAmmo(player_t *player, ammotype_t ammo, int num);
bool P_GiveWeapon(player_t *player, weapontype_t weapon, bool dropped);
bool P_GiveBody(player_t *player, int num);
bool P_GiveArmor(player_t *player, int armortype);
void P_GiveCard(player_t *player, card_t card);
bool P_GivePower(player_t *player, int power);

void P_TouchSpecialThing(mobj_t *special, mobj_t *toucher);
void P_DamageMobj(mobj_t *target, mobj_t *inflictor, mobj_t *source, int damage);
void P_KillMobj(mobj_t *source, mobj_t *target);
