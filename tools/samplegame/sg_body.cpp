/*
 * Builds posed figures out of limbs, ellipsoids and spheres, with x forward, y to the left, z up
 * and the floor at 0. A pose is a set of angles in degrees, filled by walk_pose and partly
 * overwritten by aim_arms before humanoid turns it into joints, each placed from the one before
 * it. fall_back then tips the standing result over, while blood_pool and gib_heap add shapes of
 * their own.
 */
#include "sg_body.h"

#include <algorithm>

namespace samplegame
{

namespace
{
const Vec3 DOWN{0, 0, -1};
const Vec3 UP{0, 0, 1};

// A direction swung forward by `fwd` degrees from straight down and tilted
// outward (toward side s: +1 left, -1 right) by `out` degrees.
Vec3 swing(double fwd, double out, int side)
{
    // The swing comes first, and the tilt about x then leaves the forward reach unchanged. At a
    // swing of 90 degrees the arm lies along x and the tilt has no effect.
    Vec3 v = rot_y(DOWN, -fwd);
    return rot_x(v, -out * side);
}
} // namespace

HumanJoints humanoid(Model &m, const HumanLook &L, const HumanPose &P)
{
    // Sizes are fractions of the height, so figures scale as a whole. Upright at height 56, the
    // hips are at 26.3, the chest at 43.1 and the head centre at 49.8.
    const double H = L.height;
    const double bulk = L.bulk;
    const double hipz = H * 0.47 - P.crouch;
    const double hipw = H * 0.085 * L.width;
    const double leg = H * 0.245; // thigh and shin each
    const double torso = H * 0.30;
    const double shw = H * 0.15 * L.width;
    const double arm = H * 0.17;
    const double headr = H * 0.075;
    HumanJoints J;

    // Legs.
    for (int s = 0; s < 2; s++)
    {
        // Index 0 is the left side and index 1 the right, as in the pose arrays and the returned
        // joints.
        int side = s == 0 ? 1 : -1;
        Vec3 hip{0, side * hipw, hipz};
        Vec3 tdir = rot_y(DOWN, -P.thigh[s]);
        Vec3 knee = hip + tdir * leg;
        // The knee turns against the thigh's swing, so a positive bend folds the shin backwards.
        Vec3 sdir = rot_y(tdir, P.knee[s]);
        Vec3 ankle = knee + sdir * leg;
        double lr = H * 0.05 * bulk;
        m.limb(hip, knee, lr * 1.15, lr, L.pants);
        m.limb(knee, ankle, lr, lr * 0.8, L.hooves ? L.pants : L.boots);
        // The shin's net turn is knee minus thigh. Giving the forward axis the same turn keeps the
        // foot square to the shin.
        Vec3 fwd = normalize(rot_y({1, 0, 0}, P.knee[s] - P.thigh[s]) * 1.0);
        if (L.hooves)
            m.ellipsoid(ankle + Vec3{0, 0, -lr * 0.2}, {lr * 1.1, lr * 0.9, lr * 0.8}, L.boots);
        else
            m.ellipsoid(ankle + fwd * (lr * 0.9) + Vec3{0, 0, -lr * 0.3}, {lr * 1.7, lr * 0.95, lr * 0.7},
                        frame_along({fwd.x, 0, fwd.z}), L.boots);
    }

    // Torso, leaning forward about the hips.
    Vec3 pelvis{0, 0, hipz};
    // Only the parts above the hips follow this axis; the legs are already placed and don't move
    // with the lean.
    Vec3 tup = rot_y(UP, P.lean);
    Vec3 chest = pelvis + tup * torso;
    Frame3 tf = frame_along(rot_y({1, 0, 0}, P.lean));
    m.ellipsoid(pelvis + tup * (torso * 0.12), {H * 0.075 * bulk, hipw * 1.6, H * 0.07}, tf, L.pants);
    m.ellipsoid(pelvis + tup * (torso * 0.62), {H * 0.085 * bulk, shw * 0.95, torso * 0.5}, tf, L.shirt);
    if (L.belt)
        m.ellipsoid(pelvis + tup * (torso * 0.25), {H * 0.08 * bulk, hipw * 1.75, H * 0.025}, tf,
                    mat(R_BROWN, 0.4, 1.0));
    if (L.tail)
        m.limb(pelvis + Vec3{-H * 0.06, 0, 0}, pelvis + Vec3{-H * 0.25, 0, -H * 0.15}, H * 0.03, H * 0.012,
               L.skin);
    J.chest = chest;

    // Head.
    Vec3 neck = chest + tup * (headr * 0.4);
    // The nod is added to the lean, so a head value of minus the lean keeps the face level.
    Vec3 hup = rot_y(tup, P.head);
    Vec3 head = neck + hup * (headr * 1.2);
    J.head = head;
    Frame3 hf = frame_along(rot_y({1, 0, 0}, P.lean + P.head));
    m.limb(chest, neck, H * 0.03 * bulk, H * 0.028 * bulk, L.skin);
    if (L.skull_face)
    {
        // A skull face replaces the whole head, so has_helmet and visor are ignored here; horns
        // are still added below.
        Material bone = mat(R_GREY, 0.0, 0.55);
        m.ellipsoid(head, {headr * 1.0, headr * 0.85, headr * 1.05}, hf, bone);
        m.ellipsoid(head + hf.ax[0] * (headr * 0.45) - hup * (headr * 0.55),
                    {headr * 0.55, headr * 0.6, headr * 0.35}, hf, bone);
        for (int s = -1; s <= 1; s += 2)
            m.sphere(head + hf.ax[0] * (headr * 0.75) + hf.ax[1] * (s * headr * 0.38) + hup * (headr * 0.05),
                     headr * 0.26, L.eyes);
    }
    else
    {
        m.ellipsoid(head, {headr * 1.0, headr * 0.9, headr * 1.1}, hf, L.skin);
        for (int s = -1; s <= 1; s += 2)
            m.sphere(head + hf.ax[0] * (headr * 0.82) + hf.ax[1] * (s * headr * 0.36) + hup * (headr * 0.1),
                     headr * 0.2, L.eyes);
        if (L.has_helmet)
            m.ellipsoid(head + hup * (headr * 0.35) - hf.ax[0] * (headr * 0.05),
                        {headr * 1.1, headr * 1.0, headr * 0.8}, hf, L.helmet);
        if (L.visor)
            m.ellipsoid(head + hf.ax[0] * (headr * 0.55) + hup * (headr * 0.08),
                        {headr * 0.55, headr * 0.95, headr * 0.28}, hf, L.visor_mat);
    }
    if (L.horns)
        for (int s = -1; s <= 1; s += 2)
        {
            double k = headr * L.horn_size;
            Vec3 base = head + hup * (headr * 0.6) + hf.ax[1] * (s * headr * 0.6);
            Vec3 mid = base + hf.ax[1] * (s * k * 0.6) + hup * (k * 0.5);
            Vec3 tip = mid + hup * (k * 0.7) + hf.ax[0] * (k * 0.3);
            m.limb(base, mid, k * 0.3, k * 0.2, L.horn);
            m.limb(mid, tip, k * 0.2, k * 0.06, L.horn);
        }

    // Arms.
    for (int s = 0; s < 2; s++)
    {
        int side = s == 0 ? 1 : -1;
        Vec3 shoulder = chest - tup * (H * 0.03) + tf.ax[1] * (side * shw);
        // The lean is added to the arm's swing: walk_pose at phase 0 gives 10 + 6 = 16 degrees
        // from straight down.
        Vec3 udir = swing(P.arm[s] + P.lean, P.spread[s], side);
        Vec3 elbow = shoulder + udir * arm;
        // The elbow bends the opposite way to the knee, bringing the forearm forward.
        Vec3 fdir = normalize(rot_y(udir, -P.elbow[s]));
        Vec3 hand = elbow + fdir * (arm * 0.95);
        double ar = H * 0.038 * bulk;
        m.sphere(shoulder, ar * 1.35, L.shirt);
        m.limb(shoulder, elbow, ar * 1.1, ar, L.shirt);
        m.limb(elbow, hand, ar, ar * 0.85, L.skin);
        m.sphere(hand, ar * 1.05, L.gloves);
        J.hand[s] = hand;
        J.forearm_dir[s] = fdir;
        if (L.spikes)
            m.limb(shoulder + UP * (ar * 0.5), shoulder + UP * (ar * 2.8) + tf.ax[1] * (side * ar * 1.2), ar * 0.6,
                   ar * 0.1, mat(R_TAN, 0.0, 0.6));
    }
    if (L.spikes)
        for (int k = 0; k < 3; k++)
        {
            // Three back spikes sit at 45, 65 and 85 percent of the torso and follow its lean.
            Vec3 base = pelvis + tup * (torso * (0.45 + 0.2 * k)) - tf.ax[0] * (H * 0.07);
            m.limb(base, base - tf.ax[0] * (H * 0.09) + tup * (H * 0.03), H * 0.025, H * 0.005,
                   mat(R_TAN, 0.0, 0.6));
        }
    return J;
}

HumanPose walk_pose(double phase, double stride)
{
    HumanPose p;
    double s = std::sin(2 * PI * phase);
    double c = std::cos(2 * PI * phase);
    // A phase of 1 is a full cycle. Legs swing in opposition, and each arm goes against the leg on
    // its side: at phase 0.25 and stride 28 the left thigh is at 28 and the left arm at -12.4.
    p.thigh[0] = stride * s;
    p.thigh[1] = -stride * s;
    // Each knee keeps at least 5 degrees of bend. They peak half a cycle apart, at 28 * 1.3 + 5 =
    // 41.4 for the default stride.
    p.knee[0] = std::max(0.0, -c) * stride * 1.3 + 5;
    p.knee[1] = std::max(0.0, c) * stride * 1.3 + 5;
    p.arm[0] = -stride * 0.8 * s + 10;
    p.arm[1] = stride * 0.8 * s + 10;
    p.elbow[0] = p.elbow[1] = 25;
    p.lean = 6;
    // The hips drop by up to one unit when the legs are furthest apart.
    p.crouch = std::fabs(s) * 1.0;
    return p;
}

void aim_arms(HumanPose &p, double raise)
{
    // Overwrites the arm angles and leaves legs and lean alone, so it has to be called after
    // walk_pose to keep the stride. The two arms differ so that the hands sit one ahead of the
    // other.
    p.arm[0] = 55 + raise;
    p.arm[1] = 62 + raise;
    p.spread[0] = -18;
    p.spread[1] = 6;
    p.elbow[0] = 40;
    p.elbow[1] = 28;
}

void fall_back(Model &m, double height, double progress, double sideways)
{
    // The fall completes at a progress of about 0.87 and holds there. Squaring makes it start
    // slowly: progress 0.5 gives a = 0.575 and a tip of only 29 degrees.
    double a = std::min(1.0, progress * 1.15);
    // Knees give way first, then the body tips over.
    double ang = -88 * a * a;
    m.rotate_y(0, {-0.0, 0, 0}, ang);
    if (sideways != 0)
        m.rotate_z(0, {0, 0, 0}, sideways * a);
    // Turning about a point on the floor sinks the back half of the body, so the model is raised
    // by a net 5 percent of its height, 2.8 units for 56.
    double lift = height * 0.07 * a;
    m.translate(0, {0, 0, lift - height * 0.02 * a});
}

void blood_pool(Model &m, Vec3 at, double size)
{
    if (size <= 0)
        return;
    m.ellipsoid(at, {size, size * 0.8, 1.0}, mat(R_RED, 0.45, 0.95));
}

void gib_heap(Model &m, double height, double progress, uint32_t seed, const Material &flesh,
              const Material &extra)
{
    // Using the same seed for each frame of a sequence gives the chunks the same directions and
    // sizes, so only progress moves them. Adding or reordering draws in the loop changes the whole
    // scatter.
    Rng rng(seed);
    int n = 14;
    for (int i = 0; i < n; i++)
    {
        double ang = rng.unit() * 2 * PI;
        double out = (0.3 + rng.unit()) * height * 0.35;
        double up0 = height * (0.2 + 0.6 * rng.unit());
        double r = height * (0.03 + 0.05 * rng.unit());
        // Chunks fly out and up, then come down to the floor.
        double t = progress;
        double z = up0 * (1 - t) + height * 0.5 * std::sin(PI * t) * 0.4;
        // The arc ends at height 0, so this stops a chunk from sinking to its centre.
        z = std::max(z, r * 0.6);
        double d = out * (0.4 + 0.6 * t);
        Vec3 c{std::cos(ang) * d, std::sin(ang) * d * 0.7, z};
        m.sphere(c, r * (1.0 - 0.3 * t), i % 4 == 0 ? extra : flesh);
    }
    // The pool starts at a visible size: for height 56 it is about 3.9 just past halfway and 13.7
    // at the end.
    if (progress > 0.5)
        blood_pool(m, {0, 0, 0.5}, height * 0.35 * (progress - 0.3));
    m.ellipsoid({0, 0, height * 0.08 * (1 - progress) + 2}, {height * 0.16, height * 0.12, height * 0.08 + 1},
                flesh);
}

} // namespace samplegame
