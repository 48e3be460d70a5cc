// The player's weapons: 3-D models shared by the first-person weapon
// sprites (seen from the player's eye, with the hands holding them, and
// their muzzle flashes as separate pictures at the same place) and by the
// weapon pickups lying on the floor.
#pragma once

#include "sg_assets.h"
#include "sg_frames.h"
#include "sg_model.h"

#include <string>
#include <vector>

namespace samplegame
{

enum class Weapon
{
    fist,
    pistol,
    shotgun,
    supershotgun,
    chaingun,
    launcher,
    plasma,
    bfg,
    chainsaw
};

struct WeaponPose
{
    double pump = 0;   // shotgun slide, 0..1 back
    double open = 0;   // double shotgun break, 0..1
    double spin = 0;   // barrel rotation, degrees
    double charge = 0; // glow of energy weapons, 0..1
};

// The weapon in gun space: x forward, y left, z up, origin at the grip.
// Returns the muzzle point.
Vec3 weapon_model(Model &m, Weapon w, const WeaponPose &pose);

bool is_weapon_sprite(const std::string &name);
void add_weapon_sprites(Assets &assets, const std::vector<SpriteFrames> &frames);

} // namespace samplegame
