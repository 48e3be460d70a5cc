// The sprite designs and the making of every sprite lump the engine's state
// table needs: directional frames of monsters and the player in eight
// rotations (five pictures, three of them mirrored for the opposite side),
// everything else in one picture for all directions.
#pragma once

#include "sg_assets.h"
#include "sg_frames.h"
#include "sg_model.h"

#include <functional>
#include <string>
#include <vector>

namespace samplegame
{

struct SpriteDesign
{
    std::string name;
    // True: the frames of walking, attacking, pain and idle sequences are
    // drawn in eight rotations (deaths and gibs in one).
    bool directional = false;
    // Rotating frames of a missile (by frame number), when not `directional`.
    std::vector<int> rotating_frames;
    // A 3-D model for a frame, or
    std::function<void(Model &, int frame, const FrameInfo &)> model;
    // a 2-D picture with its offsets.
    std::function<Rendered(int frame, const FrameInfo &)> picture;
    View view;              // pitch, scale and edges; yaw for single pictures
    double death_yaw = -90; // single-picture death frames are seen from the side
    double death_pitch = 22;
    int sink = 2;           // rows the picture reaches below the floor
};

// The designs (sg_monsters.cpp, sg_things.cpp, sg_effects.cpp).
void monster_designs(std::vector<SpriteDesign> &out);
void thing_designs(std::vector<SpriteDesign> &out);
void effect_designs(std::vector<SpriteDesign> &out);

// A design drawn for another picture: frame `frame` of sprite `name` seen
// from direction `yaw` at `scale` pixels a unit.
Rendered design_picture(const std::string &name, int frame, const FrameInfo &fi, double yaw, double scale,
                        double pitch = 6);

// Every sprite frame of the engine's tables, plus the weapon sprites.
void add_sprites(Assets &assets);

} // namespace samplegame
