// Monster and player designs: posed 3-D models, one function per creature.
#include "sg_body.h"
#include "sg_sprites.h"

#include <algorithm>

namespace samplegame
{

namespace
{

// Selects the weapon geometry built by held_gun. The chaingun value also gives gunner a larger
// muzzle flash.
enum class Gun
{
    none,
    rifle,
    shotgun,
    chaingun,
    plasma
};

// The gun held in the right hand, pointing ahead; returns the muzzle.
Vec3 held_gun(Model &m, const HumanJoints &j, Gun g, double lean)
{
    // The barrel takes only 30 percent of the body's lean. As rot_y tips +x down for positive
    // angles, a lean of -16 raises the muzzle by 4.8 degrees.
    Vec3 fwd = normalize(rot_y({1, 0, 0}, lean * 0.3));
    // The grip starts midway between the hands, then its y is pulled to 60 percent of hand 1's
    // offset so the weapon sits towards that side. All parts below are placed relative to this
    // point along fwd, so moving it moves the whole gun.
    Vec3 grip = (j.hand[0] + j.hand[1]) * 0.5;
    grip.y = j.hand[1].y * 0.6;
    Material metal = mat(R_GREY, 0.45, 1.0);
    Material wood = mat(R_BROWN, 0.2, 1.0);
    switch (g)
    {
    case Gun::none:
        // No primitives are added here, yet callers still get a usable point for a flash.
        return grip;
    case Gun::rifle:
        m.bar(grip - fwd * 7, grip + fwd * 14, 1.6, 2.2, metal);
        m.bar(grip - fwd * 9, grip - fwd * 3 - Vec3{0, 0, 1}, 1.8, 2.6, wood);
        m.bar(grip + fwd * 2 - Vec3{0, 0, 2}, grip + fwd * 4 - Vec3{0, 0, 6}, 1.2, 1.2, metal);
        // The returned muzzle lies one unit past the barrel's end: 15 against 14 here, and
        // likewise 17 against 16 for the shotgun and 21 against 20 for the chaingun. Keep the
        // pairs in step when changing a barrel length.
        return grip + fwd * 15;
    case Gun::shotgun:
        m.bar(grip - fwd * 4, grip + fwd * 16, 1.4, 1.4, metal);
        m.bar(grip - fwd * 2 - Vec3{0, 0, 2.4}, grip + fwd * 12 - Vec3{0, 0, 2.4}, 1.3, 1.3, metal);
        m.bar(grip - fwd * 11, grip - fwd * 3 - Vec3{0, 0, 1.5}, 2.0, 2.8, wood);
        m.bar(grip + fwd * 6 - Vec3{0, 0, 2.5}, grip + fwd * 10 - Vec3{0, 0, 2.5}, 1.8, 1.8, wood);
        return grip + fwd * 17;
    case Gun::chaingun:
        m.bar(grip - fwd * 8, grip + fwd * 6, 3.2, 3.6, metal);
        for (int k = 0; k < 4; k++)
        {
            // Quarter turns put the four barrels at (1.9, 0), (0, 1.9), (-1.9, 0) and (0, -1.9) in
            // y and z. With a half width of 0.9 they stay visibly separate.
            double a = k * PI / 2;
            Vec3 off{0, std::cos(a) * 1.9, std::sin(a) * 1.9};
            m.bar(grip + fwd * 5 + off, grip + fwd * 20 + off, 0.9, 0.9, mat(R_GREY, 0.3, 0.9));
        }
        m.bar(grip - fwd * 2 - Vec3{0, 0, 5}, grip + fwd * 2 - Vec3{0, 0, 5}, 2.5, 2.5, mat(R_GOLD, 0.3, 1.0));
        return grip + fwd * 21;
    case Gun::plasma:
        m.bar(grip - fwd * 6, grip + fwd * 14, 2.4, 3.0, mat(R_GREY, 0.3, 0.9));
        m.sphere(grip + fwd * 4 + Vec3{0, 0, 2.5}, 2.0, glow(R_TEAL, 0.1, 0.5));
        return grip + fwd * 15;
    }
    // Each enumerator returns inside the switch, so this serves only a value outside the enum and
    // keeps every path returning a point.
    return grip;
}

// Builds the flash from two overlapping glowing spheres pushed along model +x. For size 3.5 the
// yellow one reaches 4.55 ahead of the muzzle and the flame one 5.25, so a small flame tip shows
// beyond the yellow core.
void muzzle_flash(Model &m, Vec3 at, double size)
{
    m.sphere(at + Vec3{size * 0.3, 0, 0}, size, glow(R_YELLOW, 0.0, 0.7));
    m.sphere(at + Vec3{size * 0.9, 0, 0}, size * 0.6, glow(R_FLAME, 0.0, 1.0));
}

// The shared life cycle of a gun-carrying humanoid.
void gunner(Model &m, const FrameInfo &fi, const HumanLook &L, Gun g, uint32_t seed)
{
    // Roles that leave the switch by break only fill in this pose; the body and gun are then built
    // once at the end. The two death roles build their own geometry and return, so they never
    // reach that shared tail.
    HumanPose p;
    switch (fi.role)
    {
    case Role::walk:
        // The assignment replaces the whole pose, so aim_arms has to come after it or its arm
        // angles would be lost.
        p = walk_pose(fi.phase());
        aim_arms(p, -22);
        break;
    case Role::attack:
        aim_arms(p, 0);
        p.thigh[0] = 12;
        p.thigh[1] = -8;
        p.lean = -3;
        break;
    case Role::pain:
        p.lean = -16;
        p.head = -22;
        p.arm[0] = p.arm[1] = 35;
        p.spread[0] = p.spread[1] = 40;
        p.elbow[0] = p.elbow[1] = 30;
        break;
    case Role::idle:
    case Role::other:
        aim_arms(p, -30);
        // The head angle alternates with the frame index, 8 on odd frames and -4 on even ones,
        // which gives the standing figure some movement.
        p.head = fi.index % 2 ? 8 : -4;
        break;
    case Role::death:
    {
        // The arms fly up as the fall proceeds: arm 0 goes from 40 to 100 degrees and arm 1 from
        // 30 to 80, while the knees straighten from 25 to 0.
        p.arm[0] = 40 + 60 * fi.progress();
        p.arm[1] = 30 + 50 * fi.progress();
        p.spread[0] = p.spread[1] = 30;
        p.knee[0] = p.knee[1] = 25 * (1 - fi.progress());
        HumanJoints j = humanoid(m, L, p);
        // The weapon appears only on the first death frame. It must be added before fall_back so
        // that it is there to tip over with the body.
        if (fi.index == 0)
            held_gun(m, j, g, p.lean);
        // The body is built upright first and then laid down, and the pool is added afterwards so
        // it stays flat on the floor at z 0.5.
        fall_back(m, L.height, fi.progress());
        // The pool starts late, and the threshold of 0.55 keeps the factor (progress - 0.3)
        // positive. The size grows from just under 9 percent of the height to 24.5 percent at full
        // progress.
        if (fi.progress() > 0.55)
            blood_pool(m, {-L.height * 0.45, 0, 0.5}, L.height * 0.35 * (fi.progress() - 0.3));
        return;
    }
    case Role::xdeath:
    {
        double t = fi.progress();
        if (t < 0.35)
        {
            // The legs stay for a moment while the upper body bursts.
            HumanPose q;
            HumanLook l2 = L;
            // Remembers where this figure's primitives begin, so the filtering below leaves alone
            // whatever the model already held.
            size_t from = m.prims.size();
            humanoid(m, l2, q);
            // Keep only the lower half.
            std::vector<Prim> keep;
            for (size_t i = from; i < m.prims.size(); i++)
                if (m.prims[i].c.z < L.height * (0.55 - t))
                    keep.push_back(m.prims[i]);
            // The survivors were copied out first, because this truncation discards the whole
            // figure before they are appended again.
            m.prims.resize(from);
            for (const Prim &pr : keep)
                m.prims.push_back(pr);
        }
        // The heap is drawn on every frame of this role, on top of the remaining legs in the early
        // ones. This is the only use of the seed.
        gib_heap(m, L.height, t, seed, mat(R_RED, 0.2, 1.0), L.shirt);
        return;
    }
    }
    HumanJoints j = humanoid(m, L, p);
    // The joints returned by humanoid place the gun, so the pose must be final before this point.
    // held_gun in turn supplies the flash position.
    Vec3 muzzle = held_gun(m, j, g, p.lean);
    // Both conditions are needed: a bright frame in another role gives no flash, and neither does
    // an attack frame that is not bright.
    if (fi.role == Role::attack && fi.bright)
        muzzle_flash(m, muzzle, g == Gun::chaingun ? 4.5 : 3.5);
}

HumanLook player_look()
{
    // Each look function starts from the defaults of HumanLook and sets only what differs. In mat
    // the two numbers are the lit and unlit ends of the shade range, so raising them darkens the
    // part.
    HumanLook L;
    L.shirt = mat(R_GREEN, 0.1, 1.0);
    L.pants = mat(R_GREEN, 0.25, 1.0);
    L.boots = mat(R_BROWN, 0.4, 1.0);
    L.gloves = mat(R_BROWN, 0.3, 1.0);
    L.helmet = mat(R_GREEN, 0.05, 0.9);
    L.skin = mat(R_TAN, 0.2, 0.8);
    L.visor = true;
    // A glow material ignores the light, so the visor stays readable from every rotation.
    L.visor_mat = glow(R_GOLD, 0.0, 0.5);
    L.eyes = mat(R_GREY, 0.7, 1.0);
    L.bulk = 1.1;
    return L;
}

HumanLook zombie_look()
{
    HumanLook L;
    L.shirt = mat(R_OLIVE, 0.0, 1.0);
    // Boots, gloves and eyes are left at their HumanLook defaults here, so changing those defaults
    // also changes this figure.
    L.pants = mat(R_MOSS, 0.0, 1.0);
    L.helmet = mat(R_MOSS, 0.1, 0.9);
    L.skin = mat(R_TAN, 0.25, 0.85);
    return L;
}

HumanLook sergeant_look()
{
    HumanLook L;
    L.shirt = mat(R_GREY, 0.45, 1.0);
    L.pants = mat(R_GREY, 0.6, 1.0);
    L.helmet = mat(R_GREY, 0.55, 1.0);
    L.boots = mat(R_BROWN, 0.5, 1.0);
    L.visor = true;
    L.visor_mat = glow(R_RED, 0.0, 0.5);
    L.skin = mat(R_TAN, 0.2, 0.8);
    return L;
}

HumanLook heavy_look()
{
    HumanLook L;
    L.shirt = mat(R_RUST, 0.0, 1.0);
    L.pants = mat(R_BROWN, 0.3, 1.0);
    // Without the helmet the head is bare, and the glowing eyes set below give the face its accent
    // instead of a visor.
    L.has_helmet = false;
    L.skin = mat(R_BRICK, 0.3, 0.85);
    L.bulk = 1.3;
    L.width = 1.15;
    L.eyes = glow(R_YELLOW, 0.0, 0.3);
    return L;
}

HumanLook trooper_look()
{
    HumanLook L;
    L.shirt = mat(R_BLUE, 0.25, 1.0);
    L.pants = mat(R_BLUE, 0.45, 1.0);
    L.helmet = mat(R_BLUE, 0.4, 1.0);
    L.boots = mat(R_GREY, 0.65, 1.0);
    L.skin = mat(R_TAN, 0.15, 0.8);
    return L;
}

// Imp-like clawed creature; `fire` is the colour of the ball it throws.
void clawed(Model &m, const FrameInfo &fi, HumanLook L, Ramp fire, uint32_t seed, bool ball_attack)
{
    // As in gunner, living roles fill the pose and share the tail that adds claws and ball, while
    // the death roles return early. The look is passed by value, so changing it here cannot affect
    // the caller.
    HumanPose p;
    bool ball = false;
    switch (fi.role)
    {
    case Role::walk:
        p = walk_pose(fi.phase(), 24);
        // The offset is added to the walk swing instead of replacing it, so the arms keep moving
        // but are carried further forward. The spread and lean are overwritten outright.
        p.arm[0] += 15;
        p.arm[1] += 15;
        p.spread[0] = p.spread[1] = 22;
        p.lean = 12;
        break;
    case Role::attack:
    {
        double t = fi.progress();
        // Wind up over the head, then swing forward.
        p.arm[1] = t < 0.5 ? 160 - 40 * t : 60;
        // The same halfway test drives arm, elbow and lean, so they switch together. Arm 1 eases
        // from 160 at progress 0 to 150 at 0.25, then drops to 60 from 0.5 on, as the lean flips
        // from -6 to 18.
        p.elbow[1] = t < 0.5 ? 60 : 10;
        p.arm[0] = 30;
        p.spread[0] = 30;
        p.lean = t < 0.5 ? -6 : 18;
        p.thigh[0] = 15;
        p.thigh[1] = -10;
        // The ball stays in the hand through the swing and is gone once progress reaches 0.99.
        // Callers that pass ball_attack as false never get one, and their fire colour then has no
        // effect.
        ball = ball_attack && t < 0.99;
        break;
    }
    case Role::pain:
        p.lean = -18;
        p.head = -25;
        p.arm[0] = p.arm[1] = 60;
        p.spread[0] = p.spread[1] = 50;
        break;
    case Role::idle:
    case Role::other:
        p.arm[0] = p.arm[1] = 25;
        p.spread[0] = p.spread[1] = 20;
        p.lean = 8;
        p.head = fi.index % 2 ? 10 : -5;
        break;
    case Role::death:
    {
        p.arm[0] = p.arm[1] = 60 * fi.progress();
        p.spread[0] = p.spread[1] = 35;
        humanoid(m, L, p);
        fall_back(m, L.height, fi.progress());
        // Follows the same order and threshold as the gunner's death, with a slightly smaller
        // pool: for a height of 64 it ends at 64 * 0.3 * 0.7, about 13.4.
        if (fi.progress() > 0.55)
            blood_pool(m, {-L.height * 0.45, 0, 0.5}, L.height * 0.3 * (fi.progress() - 0.3));
        return;
    }
    case Role::xdeath:
        gib_heap(m, L.height, fi.progress(), seed, mat(R_RED, 0.2, 1.0), L.skin);
        return;
    }
    HumanJoints j = humanoid(m, L, p);
    // Claws.
    for (int s = 0; s < 2; s++)
        for (int k = -1; k <= 1; k++)
        {
            // Three claws fan out sideways from the forearm direction. For a forearm pointing
            // straight ahead the outer two turn about 19 degrees; normalizing keeps all three the
            // same length, 6 percent of the height.
            Vec3 d = normalize(j.forearm_dir[s] + Vec3{0, k * 0.35, 0});
            m.limb(j.hand[s], j.hand[s] + d * (L.height * 0.06), 0.9, 0.3, mat(R_GREY, 0.1, 0.6));
        }
    if (ball)
        m.sphere(j.hand[1] + Vec3{0, 0, 3}, L.height * 0.07, glow(fire, 0.0, 0.6));
}

// ---------------------------------------------------------------------------

void player(Model &m, int, const FrameInfo &fi)
{
    // The unnamed int is there because monster() takes a function pointer of exactly this
    // signature. The last argument is the seed handed on for the burst frames.
    gunner(m, fi, player_look(), Gun::rifle, 1);
}

void zombie(Model &m, int, const FrameInfo &fi)
{
    gunner(m, fi, zombie_look(), Gun::rifle, 2);
}

void sergeant(Model &m, int, const FrameInfo &fi)
{
    gunner(m, fi, sergeant_look(), Gun::shotgun, 3);
}

void heavy(Model &m, int, const FrameInfo &fi)
{
    gunner(m, fi, heavy_look(), Gun::chaingun, 4);
}

void trooper(Model &m, int, const FrameInfo &fi)
{
    gunner(m, fi, trooper_look(), Gun::rifle, 5);
}

void imp(Model &m, int, const FrameInfo &fi)
{
    // The height is not set, so this creature keeps the default one, and every size in clawed that
    // depends on height follows from it.
    HumanLook L;
    L.skin = mat(R_BROWN, 0.05, 1.0);
    L.shirt = mat(R_BROWN, 0.0, 0.95);
    L.pants = mat(R_BROWN, 0.1, 1.0);
    L.boots = mat(R_BROWN, 0.35, 1.0);
    L.gloves = mat(R_BROWN, 0.2, 1.0);
    L.has_helmet = false;
    L.spikes = true;
    L.belt = false;
    L.eyes = glow(R_ORANGE, 0.0, 0.3);
    L.width = 0.95;
    L.horns = true;
    L.horn = mat(R_TAN, 0.0, 0.6);
    L.horn_size = 0.7;
    clawed(m, fi, L, R_ORANGE, 11, true);
}

void knight_like(Model &m, const FrameInfo &fi, Ramp skin, Ramp fire, uint32_t seed)
{
    // Shared by two creatures that differ only in skin ramp and seed. The fire ramp colours both
    // the eyes and the thrown ball, so the two always match.
    HumanLook L;
    L.height = 64;
    L.skin = mat(skin, 0.05, 0.95);
    L.shirt = mat(skin, 0.0, 0.9);
    L.pants = mat(R_BROWN, 0.2, 1.0);
    L.boots = mat(R_GREY, 0.6, 1.0);
    L.gloves = mat(skin, 0.1, 1.0);
    L.has_helmet = false;
    L.horns = true;
    L.hooves = true;
    L.belt = false;
    L.bulk = 1.35;
    L.width = 1.25;
    L.eyes = glow(fire, 0.0, 0.3);
    clawed(m, fi, L, fire, seed, true);
}

void knight(Model &m, int, const FrameInfo &fi)
{
    knight_like(m, fi, R_TAN, R_GREEN, 21);
}

void baron(Model &m, int, const FrameInfo &fi)
{
    knight_like(m, fi, R_BRICK, R_GREEN, 22);
}

void revenant(Model &m, int, const FrameInfo &fi)
{
    HumanLook L;
    L.height = 72;
    L.width = 0.8;
    L.bulk = 0.55;
    L.skin = mat(R_GREY, 0.05, 0.6);
    L.shirt = mat(R_GREY, 0.1, 0.65);
    L.pants = mat(R_GREY, 0.1, 0.65);
    L.boots = mat(R_GREY, 0.2, 0.8);
    L.gloves = mat(R_GREY, 0.1, 0.6);
    L.skull_face = true;
    L.has_helmet = false;
    L.belt = false;
    L.eyes = glow(R_ORANGE, 0.0, 0.3);
    // The falling and bursting frames leave before the ribs and launchers are added. Those sit at
    // fixed upright coordinates and would otherwise hang in the air above the fallen body.
    if (fi.role == Role::xdeath || fi.role == Role::death)
    {
        clawed(m, fi, L, R_ORANGE, 31, false);
        return;
    }
    clawed(m, fi, L, R_ORANGE, 31, false);
    // Ribs and the shoulder launchers.
    for (int k = 0; k < 4; k++)
        m.ellipsoid({1.5, 0, 44.0 - k * 3.2}, {2.5, 7.5 - k * 0.6, 0.9}, mat(R_GREY, 0.0, 0.5));
    for (int s = -1; s <= 1; s += 2)
    {
        m.box({-2, s * 9.0, 58}, {5, 2.5, 3}, mat(R_GREY, 0.5, 1.0));
        // The launcher mouths light up on any bright frame, whatever the living role, and are dark
        // otherwise.
        m.sphere({3.5, s * 9.0, 58}, 1.6, fi.bright ? glow(R_FLAME, 0, 0.5) : mat(R_GREY, 0.8, 1.0));
    }
}

void demon(Model &m, int, const FrameInfo &fi)
{
    Material skin = mat(R_BRICK, 0.05, 0.9);
    Material dark = mat(R_BRICK, 0.3, 1.0);
    double walk = fi.role == Role::walk ? std::sin(2 * PI * fi.phase()) : 0;
    // The bite follows half a sine wave: closed at progress 0, fully open at 0.5 and closed again
    // at 1. Lunge, jaw angle and arm reach all derive from it, so they stay in time.
    double bite = fi.role == Role::attack ? std::sin(PI * fi.progress()) : 0;
    if (fi.role == Role::xdeath)
    {
        gib_heap(m, 50, fi.progress(), 41, mat(R_RED, 0.2, 1.0), skin);
        return;
    }
    // Legs: short and thick, bent.
    for (int s = -1; s <= 1; s += 2)
    {
        // The side factor of -1 or 1 makes the two legs swing in opposite directions, up to 22
        // degrees each.
        double sw = s * walk * 22;
        Vec3 hip{-4, s * 10.0, 24};
        // A negative angle carries a downward vector forward, so the thigh bends forward and the
        // shin below bends back. At rest the knee drops about 11.8 and the shin about 12.2, which
        // brings the foot from hip height 24 almost exactly to the floor.
        Vec3 knee = hip + rot_y({0, 0, -13}, -sw - 25);
        Vec3 foot = knee + rot_y({0, 0, -13}, -sw + 20);
        m.limb(hip, knee, 6, 4.5, dark);
        m.limb(knee, foot, 4.5, 3.5, dark);
        m.ellipsoid(foot + Vec3{3, 0, -1}, {5, 3.5, 2.5}, mat(R_GREY, 0.5, 1.0));
    }
    // Hunched body and a big head with a jaw.
    m.ellipsoid({0, 0, 33}, {15, 13, 12}, frame_along({1, 0, 0.3}), skin);
    m.ellipsoid({-8, 0, 30}, {10, 11, 10}, dark);
    double lunge = bite * 6;
    Vec3 head{14 + lunge, 0, 36};
    m.ellipsoid(head, {10, 10.5, 9}, skin);
    double jaw = 12 + 35 * bite;
    // The jaw's centre turns by only 40 percent of the jaw angle, while the jaw itself takes the
    // full angle: 12 degrees when closed and 47 at the widest bite.
    Vec3 jc = head + rot_y({7, 0, -5}, jaw * 0.4);
    m.ellipsoid(jc, {8, 9, 3.5}, frame_along(rot_y({1, 0, 0}, jaw)), dark);
    // Teeth.
    for (int k = -3; k <= 3; k++)
    {
        m.sphere(head + Vec3{8.5, k * 2.2, -3.5}, 1.3, mat(R_GREY, 0.0, 0.4));
        // The lower teeth are rotated by the full jaw angle about the jaw centre, so they stay
        // seated on it. The upper row is fixed to the head and moves only with the lunge.
        m.sphere(jc + rot_y({5, k * 2.0, 2.5}, jaw), 1.1, mat(R_GREY, 0.0, 0.4));
    }
    // The inside of the mouth is drawn only when the jaw is open past 22.5 degrees, since it would
    // have no gap to show through before that.
    if (bite > 0.3)
        m.ellipsoid(head + Vec3{6, 0, -6}, {4, 6, 3}, mat(R_RED, 0.5, 1.0));
    for (int s = -1; s <= 1; s += 2)
    {
        m.sphere(head + Vec3{7, s * 4.5, 4}, 1.8, glow(R_YELLOW, 0.0, 0.4));
        m.limb(head + Vec3{0, s * 7.0, 7}, head + Vec3{-3, s * 11.0, 14}, 2.2, 0.6, mat(R_GOLD, 0.2, 0.9));
        // Small arms.
        Vec3 sh{6, s * 12.0, 36};
        m.limb(sh, sh + Vec3{6 + bite * 6, s * 2.0, -9}, 3.2, 2.5, skin);
    }
    if (fi.role == Role::pain)
        m.rotate_y(0, {0, 0, 0}, -10);
    if (fi.role == Role::death)
    {
        fall_back(m, 50, fi.progress(), 20);
        if (fi.progress() > 0.5)
            blood_pool(m, {-10, 0, 0.5}, 18 * (fi.progress() - 0.3));
    }
}

void lost_soul(Model &m, int, const FrameInfo &fi)
{
    Material bone = mat(R_GREY, 0.0, 0.6);
    double z = 28;
    bool attack = fi.role == Role::attack;
    if (fi.role == Role::death)
    {
        // Bursts into flames that fade.
        double t = fi.progress();
        // Seeding from the frame index gives each frame its own scatter of flames, yet the same
        // frame comes out identical on every run.
        Rng rng(51 + fi.index);
        for (int i = 0; i < 9; i++)
        {
            double a = rng.unit() * 2 * PI, d = 4 + 14 * t * rng.unit();
            // The flames shrink from radius 9 to 2 as they spread and rise. The skull itself is
            // still drawn until progress reaches 0.3.
            m.sphere({std::cos(a) * d, std::sin(a) * d, z + 10 * t * rng.unit()}, 7 * (1 - t) + 2,
                     glow(t < 0.5 ? R_YELLOW : R_ORANGE, 0.0, 0.8));
        }
        if (t < 0.3)
            m.ellipsoid({0, 0, z}, {9, 9, 10}, bone);
        return;
    }
    m.ellipsoid({0, 0, z}, {9, 9, 10}, bone);
    // On attack the jaw's axis points forward and down, and the dark mouth drawn below grows from
    // 1.2 to 3 in half height to match.
    m.ellipsoid({4, 0, z - 7}, {6, 7, 4}, frame_along({1, 0, attack ? -0.5 : 0}), bone);
    for (int s = -1; s <= 1; s += 2)
        m.sphere({7, s * 3.6, z + 1}, 2.6, glow(R_RED, 0.0, 0.5));
    m.ellipsoid({9, 0, z - 6}, {1.5, 4, attack ? 3 : 1.2}, mat(R_GREY, 0.9, 1.0));
    // Flames streaming back and up.
    Rng rng(61 + fi.index * 7);
    int n = attack ? 9 : 7;
    for (int i = 0; i < n; i++)
    {
        // This runs from 0 at the skull towards the tail's tip without reaching 1. With seven
        // flames the first three are yellow and the last still has a radius of nearly 2.9.
        double u = double(i) / n;
        double flick = rng.unit() * 3;
        // The random draws happen in a fixed order, flick first and then the sideways offset.
        // Adding or reordering a draw changes the whole tail that follows.
        m.sphere({-6 - u * 14 - (attack ? 6 : 0), (rng.unit() - 0.5) * 10, z + 6 + u * 10 + flick}, 6 * (1 - u) + 2,
                 glow(u < 0.4 ? R_YELLOW : R_ORANGE, 0.0, 0.7));
    }
    if (fi.role == Role::pain)
        m.rotate_y(0, {0, 0, z}, -20);
}

void floating_eye(Model &m, const FrameInfo &fi, Ramp body, Ramp eye, bool arms, uint32_t seed)
{
    Material skin = mat(body, 0.05, 0.95);
    double z = 30;
    // Unlike the demon's bite, the mouth keeps opening through the attack and is widest on its
    // last frame.
    double open = fi.role == Role::attack ? fi.progress() : 0;
    if (fi.role == Role::death || fi.role == Role::xdeath)
    {
        double t = fi.progress();
        if (t < 0.999)
        {
            // Splits and sags towards the floor.
            double zz = z * (1 - t) + 8 * t;
            m.ellipsoid({0, 0, zz}, {24 * (1 + 0.2 * t), 24 * (1 + 0.2 * t), 24 * (1 - 0.6 * t)}, skin);
            m.ellipsoid({18, 0, zz + 2}, {6, 14, 10 * (1 - t) + 1}, mat(R_RED, 0.4, 1.0));
            if (t < 0.5)
                m.sphere({19, 0, zz + 4}, 8 * (1 - t), mat(eye, 0.1, 0.8));
        }
        else
        {
            // The final frame is a separate flat shape with a pool, chosen by comparing with 0.999
            // so that rounding in progress does not matter.
            m.ellipsoid({0, 0, 6}, {26, 24, 7}, skin);
            m.ellipsoid({10, 0, 7}, {10, 14, 4}, mat(R_RED, 0.4, 1.0));
            blood_pool(m, {0, 0, 0.5}, 28);
        }
        return;
    }
    m.sphere({0, 0, z}, 24, skin);
    // The eye.
    m.sphere({17, 0, z + 7}, 8.5, mat(R_GREY, 0.0, 0.4));
    // The eye is three spheres of shrinking size, each centred further forward, so the iris and
    // then the pupil break through the surface of the one behind.
    m.sphere({23.5, 0, z + 7.5}, 4.2, glow(eye, 0.0, 0.5));
    m.sphere({26.5, 0, z + 7.5}, 1.8, mat(R_GREY, 0.95, 1.0));
    // The mouth.
    double mh = 3 + 9 * open;
    m.ellipsoid({19, 0, z - 9}, {6, 13, mh}, mat(R_RED, 0.6, 1.0));
    for (int k = -4; k <= 4; k++)
    {
        // Each row of teeth sits one unit inside its lip. The rows are 2 units from the mouth's
        // centre when closed and 11 when fully open, following mh.
        m.sphere({22, k * 2.6, z - 9 + mh - 1}, 1.4, mat(R_GREY, 0.0, 0.4));
        m.sphere({22, k * 2.6, z - 9 - mh + 1}, 1.2, mat(R_GREY, 0.0, 0.4));
    }
    if (open > 0.5)
        m.sphere({22, 0, z - 9}, 5, glow(eye == R_GREEN ? R_PURPLE : R_ORANGE, 0.0, 0.5));
    // Horns or arms.
    for (int s = -1; s <= 1; s += 2)
    {
        if (arms)
        {
            Vec3 sh{0, s * 22.0, z - 6};
            // The arms reach forward and lift as the mouth opens: the hand goes from 10 to 16
            // ahead of the shoulder and from 14 to 6 below it.
            Vec3 hand = sh + Vec3{10 + open * 6, s * 8.0, -14 + open * 8};
            m.limb(sh, hand, 4, 3, skin);
            m.sphere(hand, 3.6, mat(body, 0.3, 1.0));
        }
        else
            for (int k = 0; k < 3; k++)
                m.limb({-4.0 + k * 6, s * 14.0, z + 18}, {-6.0 + k * 6, s * 17.0, z + 26}, 2.4, 0.5,
                       mat(R_GOLD, 0.2, 0.9));
    }
    if (arms)
        m.sphere({-6, 0, z + 20}, 7, mat(body, 0.2, 1.0));
    if (fi.role == Role::pain)
        m.rotate_y(0, {0, 0, z}, -15);
    (void)seed;
}

void caco(Model &m, int, const FrameInfo &fi)
{
    floating_eye(m, fi, R_RED, R_GREEN, false, 71);
}

void pain_elemental(Model &m, int, const FrameInfo &fi)
{
    floating_eye(m, fi, R_BROWN, R_YELLOW, true, 72);
}

void mancubus(Model &m, int, const FrameInfo &fi)
{
    Material skin = mat(R_TAN, 0.1, 0.9);
    Material metal = mat(R_GREY, 0.4, 1.0);
    if (fi.role == Role::death || fi.role == Role::xdeath)
    {
        double t = fi.progress();
        // The body sinks and flattens so that it ends resting near the floor: at progress 1 its
        // centre is at 12 with an upward radius of 10.4.
        m.ellipsoid({0, 0, 26 * (1 - t) + 12}, {30 + 6 * t, 30 + 6 * t, 26 * (1 - 0.6 * t)}, skin);
        m.ellipsoid({18, 0, 16 * (1 - t) + 10}, {10, 16, 10 * (1 - t) + 2}, mat(R_RED, 0.4, 1.0));
        if (t > 0.5)
            blood_pool(m, {0, 0, 0.5}, 40 * (t - 0.3));
        return;
    }
    double walk = fi.role == Role::walk ? std::sin(2 * PI * fi.phase()) : 0;
    for (int s = -1; s <= 1; s += 2)
    {
        Vec3 hip{0, s * 16.0, 16};
        Vec3 foot = hip + rot_y({0, 0, -15}, s * walk * -18);
        m.limb(hip, foot, 9, 7, skin);
        m.ellipsoid(foot + Vec3{3, 0, -1}, {9, 7, 3.5}, mat(R_BROWN, 0.4, 1.0));
    }
    m.ellipsoid({0, 0, 34}, {28, 32, 24}, skin);
    m.ellipsoid({8, 0, 28}, {22, 24, 16}, mat(R_TAN, 0.0, 0.7));
    m.sphere({16, 0, 56}, 9, skin);
    m.ellipsoid({24, 0, 53}, {3, 6, 2}, mat(R_RED, 0.6, 1.0));
    for (int s = -1; s <= 1; s += 2)
        m.sphere({23, s * 3.5, 58}, 1.8, glow(R_YELLOW, 0.0, 0.4));
    double raise = fi.role == Role::attack ? 25 : 0;
    for (int s = -1; s <= 1; s += 2)
    {
        Vec3 sh{4, s * 30.0, 42};
        // The line from shoulder to muzzle slopes about 13 degrees down at rest. Raising it by 25
        // degrees on attack turns that into about 12 degrees up, and the flash follows because it
        // is placed from this end point.
        Vec3 end = sh + rot_y({26, 0, -6}, -raise);
        m.limb(sh, sh + Vec3{4, s * 4.0, -6}, 8, 7, skin);
        m.bar(sh + Vec3{0, s * 5.0, -4}, end + Vec3{0, s * 5.0, 0}, 5, 5, metal);
        if (fi.role == Role::attack && fi.bright)
        {
            m.sphere(end + Vec3{4, s * 5.0, 0}, 7, glow(R_YELLOW, 0.0, 0.6));
            m.sphere(end + Vec3{10, s * 5.0, 0}, 4.5, glow(R_FLAME, 0.0, 0.8));
        }
    }
    if (fi.role == Role::pain)
        m.rotate_y(0, {0, 0, 0}, -8);
}

// Four-legged walker with a brain on top (small: plasma gun; large: chaingun).
void walker(Model &m, const FrameInfo &fi, double size, bool big)
{
    // Every length below is multiplied by this factor, so one set of proportions serves both
    // creatures. The big flag changes only the body height, the metal ramp and the gun.
    double k = size;
    Material brain = mat(R_BRICK, 0.0, 0.75);
    Material metal = big ? mat(R_GOLD, 0.3, 1.0) : mat(R_GREY, 0.35, 1.0);
    double walk = fi.role == Role::walk ? fi.phase() : 0;
    double t = (fi.role == Role::death || fi.role == Role::xdeath) ? fi.progress() : 0;
    // The body collapses to 30 percent of its standing height as it dies. For size 1.4 and the big
    // form that is from 86.8 down to about 26.
    double body = (big ? 62 : 34) * k * (1 - 0.7 * t);
    for (int leg = 0; leg < 4; leg++)
    {
        double a = rad(45 + 90 * leg);
        // The legs are a quarter cycle apart, so they do not lift together. When the creature is
        // not walking the phase is 0 but the leg offset remains, giving a fixed, slightly uneven
        // stance.
        double ph = std::sin(2 * PI * (walk + leg * 0.25));
        Vec3 hip{std::cos(a) * 14 * k, std::sin(a) * 14 * k, body};
        Vec3 knee{std::cos(a) * 38 * k, std::sin(a) * 38 * k, body + 14 * k + ph * 5 * k};
        // The feet stay at z 0 and only sweep around the body, by up to 0.15 radians. The knees
        // sit above the body's centre, giving the arched spider stance.
        Vec3 foot{std::cos(a + ph * 0.15) * 56 * k, std::sin(a + ph * 0.15) * 56 * k, 0};
        // In death the sweep is dropped and the feet slide outwards from 56 to 76 units, before
        // scaling, as the body comes down between them.
        if (t > 0)
            foot = {std::cos(a) * (56 + 20 * t) * k, std::sin(a) * (56 + 20 * t) * k, 0};
        m.limb(hip, knee, 4.5 * k, 3.5 * k, metal);
        m.limb(knee, foot, 3.5 * k, 2.2 * k, metal);
        m.sphere(knee, 5 * k, mat(R_GREY, 0.55, 1.0));
    }
    m.ellipsoid({0, 0, body}, {24 * k, 24 * k, 10 * k}, metal);
    m.ellipsoid({0, 0, body + 14 * k}, {22 * k, 20 * k, 15 * k}, brain);
    for (int i = -2; i <= 2; i++)
        m.ellipsoid({i * 7.0 * k, 0, body + 22 * k}, {3 * k, 17 * k, 6 * k}, mat(R_BRICK, 0.2, 0.9));
    for (int s = -1; s <= 1; s += 2)
        m.sphere({20 * k, s * 6 * k, body + 8 * k}, 2.5 * k, glow(R_RED, 0.0, 0.4));
    // Gun under the front.
    Vec3 gun{22 * k, 0, body - 4 * k};
    if (big)
    {
        m.bar(gun - Vec3{8 * k, 0, 0}, gun + Vec3{16 * k, 0, 0}, 7 * k, 6 * k, mat(R_GREY, 0.4, 1.0));
        for (int b = 0; b < 4; b++)
        {
            double a = b * PI / 2;
            Vec3 off{0, std::cos(a) * 4 * k, std::sin(a) * 4 * k};
            m.bar(gun + off, gun + Vec3{30 * k, 0, 0} + off, 1.5 * k, 1.5 * k, mat(R_GREY, 0.2, 0.9));
        }
        // The flash depends on the bright flag alone, not on the attack role; the small form below
        // recolours its muzzle sphere by the same flag.
        if (fi.bright)
            m.sphere(gun + Vec3{34 * k, 0, 0}, 8 * k, glow(R_YELLOW, 0.0, 0.6));
    }
    else
    {
        m.bar(gun - Vec3{6 * k, 0, 0}, gun + Vec3{22 * k, 0, 0}, 4 * k, 4 * k, mat(R_GREY, 0.4, 1.0));
        m.sphere(gun + Vec3{22 * k, 0, 0}, 4.5 * k,
                 fi.bright ? glow(R_GREEN, 0.0, 0.5) : mat(R_TEAL, 0.3, 0.9));
    }
    if (fi.role == Role::pain)
        m.rotate_y(0, {0, 0, 0}, -6);
    // The pool waits until the body is low, and its size is again offset by 0.3 so it appears
    // already partly grown.
    if (t > 0.6)
        blood_pool(m, {0, 0, 0.5}, 30 * k * (t - 0.3));
}

void arachnotron(Model &m, int, const FrameInfo &fi)
{
    walker(m, fi, 0.95, false);
}

void spider_boss(Model &m, int, const FrameInfo &fi)
{
    walker(m, fi, 1.4, true);
}

void cyber(Model &m, int, const FrameInfo &fi)
{
    HumanLook L;
    L.height = 110;
    L.skin = mat(R_BROWN, 0.0, 0.9);
    L.shirt = mat(R_BROWN, 0.05, 0.95);
    L.pants = mat(R_BROWN, 0.15, 1.0);
    L.boots = mat(R_GREY, 0.5, 1.0);
    L.gloves = mat(R_BROWN, 0.2, 1.0);
    L.has_helmet = false;
    L.horns = true;
    L.hooves = true;
    L.belt = false;
    L.bulk = 1.5;
    L.width = 1.3;
    L.eyes = glow(R_RED, 0.0, 0.3);
    HumanPose p;
    switch (fi.role)
    {
    case Role::walk:
        p = walk_pose(fi.phase(), 22);
        break;
    case Role::attack:
        p.arm[1] = 85;
        p.elbow[1] = 0;
        p.spread[1] = 5;
        break;
    case Role::pain:
        p.lean = -12;
        p.head = -18;
        break;
    case Role::death:
    case Role::xdeath:
    {
        double t = fi.progress();
        if (t > 0.8)
        {
            // Late frames all use the finished heap with a fixed progress of 1.0, so the remains
            // no longer change once progress passes 0.8.
            gib_heap(m, 90, 1.0, 81, mat(R_RED, 0.2, 1.0), L.skin);
            return;
        }
        humanoid(m, L, p);
        // The body is still on its way down when the heap takes over: at progress 0.8 the fall has
        // reached only 0.72. The fireballs drawn below are added afterwards and do not tip with
        // it.
        fall_back(m, L.height, t * 0.9);
        Rng rng(82 + fi.index);
        for (int i = 0; i < 6; i++)
            m.sphere({rng.unit() * 40 - 20, rng.unit() * 30 - 15, 20 + rng.unit() * 60 * (1 - t)}, 6 + 6 * t,
                     glow(i % 2 ? R_ORANGE : R_YELLOW, 0.0, 0.7));
        return;
    }
    default:
        break;
    }
    // Keeps the launcher arm raised to at least 60 degrees, overriding the walk swing and the
    // default pose, while the attack's 85 passes unchanged. It must come before humanoid, which
    // turns the pose into joints.
    p.arm[1] = std::max(p.arm[1], 60.0);
    HumanJoints j = humanoid(m, L, p);
    // The launcher arm.
    Vec3 d = j.forearm_dir[1];
    // The launcher is centred near the hand and runs along the forearm, so it aims wherever the
    // arm points. The dark mouth sits at its front end and the flash 6 units beyond.
    m.bar(j.hand[1] - d * 12, j.hand[1] + d * 14, 5, 5, mat(R_GREY, 0.35, 1.0));
    m.sphere(j.hand[1] + d * 14, 4.5, mat(R_GREY, 0.7, 1.0));
    if (fi.role == Role::attack && fi.bright)
        m.sphere(j.hand[1] + d * 20, 7, glow(R_YELLOW, 0.0, 0.6));
    // Metal leg.
    m.limb({0, -9.4, 51}, {0, -9.4, 27}, 6.5, 5.5, mat(R_GREY, 0.4, 1.0));
}

void vile(Model &m, int, const FrameInfo &fi)
{
    HumanLook L;
    L.height = 64;
    L.width = 0.85;
    L.bulk = 0.8;
    L.skin = mat(R_GOLD, 0.0, 0.9);
    L.shirt = mat(R_GOLD, 0.1, 0.95);
    L.pants = mat(R_GOLD, 0.2, 1.0);
    L.boots = mat(R_BROWN, 0.4, 1.0);
    L.gloves = mat(R_GOLD, 0.2, 1.0);
    L.has_helmet = false;
    L.belt = false;
    L.eyes = glow(R_RED, 0.0, 0.3);
    if (fi.role == Role::death || fi.role == Role::xdeath)
    {
        // Both death roles borrow the clawed creature's handling; since no ball is thrown, the
        // ramp passed here plays no part. Living poses are built below and therefore carry no
        // claws.
        clawed(m, fi, L, R_FLAME, 91, false);
        return;
    }
    HumanPose p;
    bool flames = false;
    if (fi.role == Role::walk)
    {
        p = walk_pose(fi.phase(), 30);
        p.lean = 10;
    }
    else if (fi.role == Role::attack || fi.role == Role::other)
    {
        // Arms raised over the head, hands alight.
        double t = fi.progress();
        // The arms start at 150 degrees, dip to 120 midway and return to 150, while the spread
        // widens steadily from 25 to 45.
        p.arm[0] = p.arm[1] = 150 - 30 * std::sin(PI * t);
        p.spread[0] = p.spread[1] = 25 + 20 * t;
        p.elbow[0] = p.elbow[1] = 15;
        // In the attack role the hands burn only on bright frames, but in the other role they burn
        // on every frame.
        flames = fi.bright || fi.role == Role::other;
    }
    else if (fi.role == Role::pain)
    {
        p.lean = -15;
        p.head = -20;
    }
    HumanJoints j = humanoid(m, L, p);
    if (flames)
        for (int s = 0; s < 2; s++)
        {
            m.sphere(j.hand[s] + Vec3{0, 0, 3}, 4.5, glow(R_YELLOW, 0.0, 0.6));
            m.sphere(j.hand[s] + Vec3{0, 0, 8}, 3, glow(R_ORANGE, 0.0, 0.8));
        }
}

// A blue creature in a cage hung from a chain.
void captive(Model &m, int, const FrameInfo &fi)
{
    Material metal = mat(R_GREY, 0.45, 1.0);
    bool dead = fi.role == Role::death || fi.role == Role::xdeath;
    // Stays 0 while alive, so every expression using it below reduces to the hanging pose.
    double t = dead ? fi.progress() : 0;
    double base = 20 - 18 * t;
    // Pain swings the cage 8 degrees; otherwise the side alternates by 3 degrees with the frame
    // index.
    double swing = fi.role == Role::pain ? 8 : (fi.index % 2 ? 3 : -3);
    // The chain links run from z 70 down to 55, where they meet the cage's top plate. They vanish
    // early in death, as the cage drops.
    if (!dead || t < 0.3)
        for (int k = 0; k < 6; k++)
            m.sphere({0, 0, 70.0 - k * 3}, 1.4, metal);
    // Taken after the chain is added, so the swing at the end moves the cage and its captive but
    // leaves the chain hanging straight.
    size_t from = m.prims.size();
    for (int k = 0; k < 8; k++)
    {
        double a = k * PI / 4;
        // Past the middle of the death every second bar is left out, so four of the eight remain
        // and the cage looks broken.
        if (dead && t > 0.5 && k % 2 == 0)
            continue;
        m.bar({std::cos(a) * 11, std::sin(a) * 11, base}, {std::cos(a) * 11, std::sin(a) * 11, base + 32}, 0.9, 0.9,
              metal);
    }
    m.ellipsoid({0, 0, base}, {12, 12, 2}, metal);
    m.ellipsoid({0, 0, base + 33}, {12, 12, 2}, metal);
    Material blue = mat(R_BLUE, 0.2, 1.0);
    double slump = dead ? t : 0;
    m.ellipsoid({0, 0, base + 12 - slump * 6}, {6, 7, 10 - slump * 4}, blue);
    m.sphere({1, 0, base + 24 - slump * 10}, 5.5, blue);
    for (int s = -1; s <= 1; s += 2)
    {
        m.sphere({5, s * 2.2, base + 25 - slump * 10}, 1.4, dead ? mat(R_GREY, 0.8, 1.0) : glow(R_YELLOW, 0, 0.3));
        m.limb({0, s * 6.0, base + 18 - slump * 6}, {3, s * 10.0, base + 26 - slump * 14}, 1.8, 1.4, blue);
    }
    // The pivot is the top link of the chain. A swing of 8 degrees moves the cage floor, 50 units
    // below it, about 7 units back.
    m.rotate_y(from, {0, 0, 70}, swing);
}

void boss_brain(Model &m, int, const FrameInfo &fi)
{
    Material brain = mat(R_BRICK, 0.0, 0.8);
    m.box({-4, 0, 30}, {6, 34, 30}, mat(R_GREY, 0.5, 1.0));
    m.ellipsoid({4, 0, 36}, {14, 28, 22}, brain);
    for (int i = -3; i <= 3; i++)
        m.ellipsoid({10, i * 7.0, 44}, {6, 3, 12}, mat(R_BRICK, 0.2, 0.9));
    // The reaction is chosen by frame index, not by role: frame 1 swaps the glowing eyes for dull
    // red ones and, below, opens the mouth from 2 to 5. Reordering this sprite's frames would move
    // the reaction.
    for (int s = -1; s <= 1; s += 2)
        m.sphere({16, s * 8.0, 32}, 3.5, fi.index == 1 ? mat(R_RED, 0.3, 0.8) : glow(R_YELLOW, 0, 0.3));
    m.ellipsoid({17, 0, 22}, {3, 10, fi.index == 1 ? 5.0 : 2.0}, mat(R_RED, 0.6, 1.0));
}

// Wraps a drawing function into a sprite design seen from several rotations. The pitch is how far
// the camera looks down, 8 degrees unless the caller gives another value.
SpriteDesign monster(const char *name, void (*fn)(Model &, int, const FrameInfo &), double pitch = 8)
{
    SpriteDesign d;
    d.name = name;
    d.directional = true;
    d.model = fn;
    d.view.pitch = pitch;
    return d;
}

} // namespace

// Appends one design per creature and keeps whatever the list already holds. The floating
// creatures are viewed from a flatter 4 degrees and the walkers from a steeper 14, which shows
// more of their legs and tops.
void monster_designs(std::vector<SpriteDesign> &out)
{
    out.push_back(monster("PLAY", player));
    out.push_back(monster("POSS", zombie));
    out.push_back(monster("SPOS", sergeant));
    out.push_back(monster("CPOS", heavy));
    out.push_back(monster("SSWV", trooper));
    out.push_back(monster("TROO", imp));
    out.push_back(monster("SARG", demon));
    out.push_back(monster("SKUL", lost_soul, 4));
    out.push_back(monster("HEAD", caco, 4));
    out.push_back(monster("PAIN", pain_elemental, 4));
    out.push_back(monster("BOS2", knight));
    out.push_back(monster("BOSS", baron));
    out.push_back(monster("SKEL", revenant));
    out.push_back(monster("FATT", mancubus));
    out.push_back(monster("BSPI", arachnotron, 14));
    out.push_back(monster("SPID", spider_boss, 14));
    out.push_back(monster("CYBR", cyber));
    out.push_back(monster("VILE", vile));
    SpriteDesign keen = monster("YARB", captive, 4);
    // A single view is enough here, so the camera is fixed at 180, facing the model. The death
    // view repeats the same yaw and pitch, keeping the cage in place when it starts to fall.
    keen.directional = false;
    keen.view.yaw = 180;
    keen.death_yaw = 180;
    keen.death_pitch = 4;
    out.push_back(keen);
    // Pitch 0 looks at the wall straight on. As with the design above, one fixed view replaces the
    // rotations.
    SpriteDesign brain = monster("BBRN", boss_brain, 0);
    brain.directional = false;
    brain.view.yaw = 180;
    out.push_back(brain);
}

} // namespace samplegame
