// Building blocks for sprite models: a posable humanoid figure and the
// shared poses derived from a frame's role (walking, attacking, pain, death).
#pragma once

#include "sg_frames.h"
#include "sg_model.h"

namespace samplegame
{

inline Material mat(Ramp r, double light = 0.0, double dark = 1.0)
{
    return {r, light, dark, false};
}
inline Material glow(Ramp r, double light = 0.0, double dark = 0.4)
{
    return {r, light, dark, true};
}

struct HumanLook
{
    double height = 56; // top of the head
    double width = 1.0; // shoulders and hips, relative
    double bulk = 1.0;  // limb and torso thickness, relative
    Material skin = mat(R_TAN, 0.15, 0.8);
    Material shirt = mat(R_OLIVE, 0.0, 1.0);
    Material pants = mat(R_OLIVE, 0.2, 1.0);
    Material boots = mat(R_GREY, 0.55, 1.0);
    Material gloves = mat(R_GREY, 0.5, 1.0);
    Material helmet = mat(R_GREY, 0.3, 0.9);
    Material eyes = glow(R_RED, 0.0, 0.3);
    bool has_helmet = true;
    bool horns = false;
    Material horn = mat(R_GOLD, 0.1, 0.9);
    double horn_size = 1.0;
    bool spikes = false;     // shoulder and back spikes
    bool skull_face = false; // bare skull head
    bool visor = false;      // a band across the eyes
    Material visor_mat = glow(R_RED, 0.1, 0.5);
    bool hooves = false;
    bool tail = false;
    bool belt = true;
};

struct HumanPose
{
    double thigh[2] = {0, 0}; // forward swing of left/right thigh (deg)
    double knee[2] = {0, 0};  // bend (deg)
    double arm[2] = {20, 20}; // upper arm forward swing (deg, 90 = pointing ahead)
    double spread[2] = {8, 8}; // upper arm outward (deg)
    double elbow[2] = {20, 20};
    double lean = 0;     // torso forward (deg)
    double head = 0;     // head nod forward (deg)
    double crouch = 0;   // units the hips drop
};

// Hand positions, for attaching held things.
struct HumanJoints
{
    Vec3 hand[2];
    Vec3 chest, head;
    Vec3 forearm_dir[2];
};

HumanJoints humanoid(Model &m, const HumanLook &look, const HumanPose &pose);

// Poses from frame roles.
HumanPose walk_pose(double phase, double stride = 28);
// Both hands forward holding a gun at chest height.
void aim_arms(HumanPose &p, double raise = 0);

// Death and gib transforms applied to a finished standing model.
// progress 0..1: the body tips backwards, slumps and lies flat; from
// `pool_at` a dark pool spreads under it.
void fall_back(Model &m, double height, double progress, double sideways = 0);
void blood_pool(Model &m, Vec3 at, double size);
// Chunks scattered for a gib frame, progress 0..1 (an explosion of red
// parts that falls into a heap).
void gib_heap(Model &m, double height, double progress, uint32_t seed, const Material &flesh,
              const Material &extra);

} // namespace samplegame
