// Item and decoration designs: pickups (health, armour, ammunition, keys,
// power-ups, weapons) and the furniture of the maps (lamps, columns, torches,
// trees, barrels, hanging and impaled things).
#include "sg_body.h"
#include "sg_sprites.h"
#include "sg_weapons.h"

#include <algorithm>

namespace samplegame
{

namespace
{

// All three share the grey ramp and differ only in the two numbers that pick the stretch of it:
// 0.0 to 0.5 for WHITE, 0.65 to 1.0 for DARK, with higher numbers giving the darker tones. Many
// models below use them, so a change here recolours boxes, lamps, cages and skulls together.
const Material WHITE = mat(R_GREY, 0.0, 0.5);
const Material METAL = mat(R_GREY, 0.35, 1.0);
const Material DARK = mat(R_GREY, 0.65, 1.0);

// A red cross on the +x face of a box centred at c with half sizes h.
void red_cross(Model &m, Vec3 c, Vec3 h)
{
    // The cross is sized from the smaller of the two front half sizes so that it fits the face.
    // For the medikit, min(13, 6) * 0.75 gives arms 4.5 long and about 1.5 wide, measured from the
    // centre.
    double s = std::min(h.y, h.z) * 0.75;
    // The plate is centred 0.2 outside the face with a half thickness of 0.4, so it is sunk 0.2
    // into the box and stands 0.6 proud of it. Placed flush with the face, it would share a
    // surface with the box.
    m.box(c + Vec3{h.x + 0.2, 0, 0}, {0.4, s, s * 0.33}, mat(R_RED, 0.0, 0.5));
    m.box(c + Vec3{h.x + 0.2, 0, 0}, {0.4, s * 0.33, s}, mat(R_RED, 0.0, 0.5));
    // The same cross again on the top face, laid out in x and y. It reuses s, which does not look
    // at h.x, so a box much thinner in x than in y and z would let this cross hang over the edge.
    m.box(c + Vec3{0, 0, h.z + 0.2}, {s, s * 0.33, 0.4}, mat(R_RED, 0.0, 0.5));
    m.box(c + Vec3{0, 0, h.z + 0.2}, {s * 0.33, s, 0.4}, mat(R_RED, 0.0, 0.5));
}

// Like the other models here, it is built around the z axis with the floor at z = 0. A box centred
// at its own half height, here 6, therefore stands exactly on the floor and ends at z = 12, which
// is why the handle is placed at 13.
void medikit(Model &m, int, const FrameInfo &)
{
    Vec3 h{9, 13, 6};
    m.box({0, 0, 6}, h, WHITE);
    red_cross(m, {0, 0, 6}, h);
    m.bar({0, -5, 13}, {0, 5, 13}, 1, 1, DARK);
}

void stimpack(Model &m, int, const FrameInfo &)
{
    Vec3 h{4.5, 6, 4};
    m.box({0, 0, 4}, h, WHITE);
    red_cross(m, {0, 0, 4}, h);
}

void flask(Model &m, int, const FrameInfo &fi)
{
    // The phase drives one full turn of the highlight, so a phase of 0.25 puts it on the +y side.
    // At distance 4 with radius 1.6 it reaches 5.6, just past the body's radius of 5, and so shows
    // as a bump of light on the glass.
    double t = fi.phase();
    m.ellipsoid({0, 0, 6}, {5, 5, 6}, mat(R_BLUE, 0.05, 0.6));
    m.limb({0, 0, 11}, {0, 0, 15}, 2, 1.8, mat(R_BLUE, 0.1, 0.6));
    m.sphere({0, 0, 16}, 2.2, mat(R_BROWN, 0.3, 0.9));
    // A highlight that travels round the bottle.
    m.sphere({4 * std::cos(2 * PI * t), 4 * std::sin(2 * PI * t), 7}, 1.6, glow(R_BLUE, 0.0, 0.1));
}

void helmet_bonus(Model &m, int, const FrameInfo &fi)
{
    // g swings between 0 and 1 with the phase, and the first glow number follows it in reverse: at
    // phase 0.25, g is 1 and the number is 0.0; at phase 0.75, g is 0 and the number is 0.6.
    double g = 0.5 + 0.5 * std::sin(2 * PI * fi.phase());
    m.ellipsoid({0, 0, 3}, {7, 7, 7}, mat(R_GREEN, 0.1, 0.9));
    m.box({0, 0, 1}, {8, 8, 1.2}, mat(R_GREEN, 0.3, 1.0));
    m.ellipsoid({5.5, 0, 5}, {1.5, 5, 2}, glow(R_YELLOW, 0.6 * (1 - g), 0.7));
}

// Shared body of both armour pickups; only the ramp differs. The animation is a two-step blink of
// the small chest plate, plain metal on even frame indices and glowing on odd ones, so further
// frames just repeat the pair.
void vest(Model &m, const FrameInfo &fi, Ramp r)
{
    Material c = mat(r, 0.1, 0.95);
    m.ellipsoid({0, 0, 4}, {7, 14, 4}, c);
    m.ellipsoid({1, 0, 7}, {5, 9, 2.5}, mat(r, 0.25, 1.0));
    for (int s = -1; s <= 1; s += 2)
        m.ellipsoid({-1, s * 11.0, 8}, {4, 3.5, 2.5}, mat(r, 0.0, 0.85));
    m.box({3, 0, 8.5}, {1.5, 2.5, 1}, fi.index % 2 ? glow(R_YELLOW, 0, 0.4) : METAL);
}

// SpriteDesign takes its model as a function with this fixed signature, so a colour cannot be
// passed through it. Thin wrappers like these bind the ramp, and the same pattern serves the keys,
// orbs, weapons, columns, torches and hanging things.
void green_vest(Model &m, int, const FrameInfo &fi) { vest(m, fi, R_GREEN); }
void blue_vest(Model &m, int, const FrameInfo &fi) { vest(m, fi, R_BLUE); }

// The card stands upright, 0.8 thick in x, with its details 0.9 out on the +x side. On odd frames
// the panel lights up and an extra spark appears at the upper corner, so the number of primitives
// differs between frames.
void keycard(Model &m, const FrameInfo &fi, Ramp r)
{
    Frame3 f = frame_yaw(0);
    m.box({0, 0, 9}, {0.8, 6, 8}, f, mat(r, 0.1, 0.8));
    m.box({0.9, 0, 12}, {0.2, 4.5, 2.5}, fi.index % 2 ? glow(R_GREY, 0.0, 0.1) : mat(R_GREY, 0.3, 0.7));
    m.box({0.9, 0, 5}, {0.2, 4.5, 1}, DARK);
    if (fi.index % 2)
        m.sphere({1, 4, 15}, 1.5, glow(R_YELLOW, 0.0, 0.2));
}

void bkey(Model &m, int, const FrameInfo &fi) { keycard(m, fi, R_BLUE); }
void rkey(Model &m, int, const FrameInfo &fi) { keycard(m, fi, R_RED); }
void ykey(Model &m, int, const FrameInfo &fi) { keycard(m, fi, R_YELLOW); }

// The skull faces +x: the jaw is pushed 3 forward and the eyes 5. The eyes sit in near-black
// sockets on even frames and glow on odd ones, while the ramp colours only the bone, so the blink
// looks the same for each key colour.
void skull_key(Model &m, const FrameInfo &fi, Ramp r)
{
    Material c = mat(r, 0.05, 0.8);
    m.box({0, 0, 1.5}, {5, 5, 1.5}, DARK);
    m.ellipsoid({0, 0, 10}, {6, 6, 6.5}, c);
    m.ellipsoid({3, 0, 5.5}, {3.5, 4.5, 2.5}, c);
    for (int s = -1; s <= 1; s += 2)
        m.sphere({5, s * 2.4, 10.5}, 1.8, fi.index % 2 ? glow(R_YELLOW, 0, 0.3) : mat(R_GREY, 0.85, 1.0));
}

void bsku(Model &m, int, const FrameInfo &fi) { skull_key(m, fi, R_BLUE); }
void rsku(Model &m, int, const FrameInfo &fi) { skull_key(m, fi, R_RED); }
void ysku(Model &m, int, const FrameInfo &fi) { skull_key(m, fi, R_YELLOW); }

// A glowing sphere that pulses (power-ups).
void orb(Model &m, const FrameInfo &fi, Ramp r, Ramp accent, int kind)
{
    // p runs from -1 to 1 and moves size, height and glow together. At p = 1 the radius is 11.8
    // and the centre is at 19; at p = -1 they are 10.2 and 17. The lowest point stays near z = 7,
    // so the orb appears to hover while it breathes.
    double p = std::sin(2 * PI * fi.phase());
    double rad_ = 11 + 0.8 * p;
    double z = 18 + p;
    m.sphere({0, 0, z}, rad_, glow(r, 0.0, 0.75 - 0.1 * p));
    // The decoration is placed relative to rad_ and z, so it follows the pulse. A kind other than
    // 0, 1 or 2 leaves the plain sphere.
    switch (kind)
    {
    case 0: // a face-like pattern
        for (int s = -1; s <= 1; s += 2)
            m.sphere({rad_ * 0.8, s * 3.5, z + 3}, 2.2, glow(accent, 0.0, 0.2));
        m.ellipsoid({rad_ * 0.85, 0, z - 4}, {1, 4, 1.5}, glow(accent, 0.0, 0.2));
        break;
    case 1: // a ring around it
        for (int k = 0; k < 16; k++)
        {
            // Sixteen beads stand 22.5 degrees apart, and a whole phase cycle turns the ring by a
            // quarter, which is four bead steps. The last frame therefore runs into the first
            // without a jump; a factor that is not a multiple of 1/16 would break the loop.
            double a = 2 * PI * (k / 16.0 + fi.phase() * 0.25);
            m.sphere({std::cos(a) * (rad_ + 2), std::sin(a) * (rad_ + 2), z}, 1.6, glow(accent, 0.0, 0.3));
        }
        break;
    case 2: // a swirl
        for (int k = 0; k < 6; k++)
        {
            // This one makes a full turn per cycle. The height term uses twice the angle, so each
            // blob rises and falls by 4 two times on its way round, and opposite blobs share the
            // same height.
            double a = 2 * PI * (k / 6.0 + fi.phase());
            m.sphere({std::cos(a) * rad_ * 0.7, std::sin(a) * rad_ * 0.7, z + std::sin(a * 2) * 4}, 2.5,
                     glow(accent, 0.0, 0.4));
        }
        break;
    }
}

void soulsphere(Model &m, int, const FrameInfo &fi) { orb(m, fi, R_BLUE, R_GREY, 0); }
void megasphere(Model &m, int, const FrameInfo &fi) { orb(m, fi, R_GOLD, R_ORANGE, 0); }
void invuln(Model &m, int, const FrameInfo &fi) { orb(m, fi, R_GREEN, R_YELLOW, 1); }
void invis(Model &m, int, const FrameInfo &fi) { orb(m, fi, R_PURPLE, R_GREY, 2); }

void berserk(Model &m, int, const FrameInfo &)
{
    Vec3 h{7, 10, 6};
    m.box({0, 0, 6}, h, mat(R_GREY, 0.75, 1.0));
    m.box({h.x + 0.2, 0, 6}, {0.4, 6, 3}, mat(R_RED, 0.0, 0.5));
    // The box is centred at z = h.z, so h.z * 2 is its top face; the plate lies 0.2 above that.
    m.box({0, 0, h.z * 2 + 0.2}, {5, 6, 0.4}, mat(R_RED, 0.0, 0.5));
}

void radsuit(Model &m, int, const FrameInfo &)
{
    // The suit is an ordinary humanoid with its look overridden: skin, gloves, helmet and eyes all
    // take the same yellow as the cloth, so no bare face shows and only the boots and visor stand
    // out. Both arms get the same pose value, which keeps the figure symmetrical.
    HumanLook L;
    L.height = 44;
    Material y = mat(R_YELLOW, 0.2, 1.0);
    L.shirt = L.pants = L.skin = L.gloves = y;
    L.boots = mat(R_GREY, 0.6, 1.0);
    L.helmet = y;
    L.visor = true;
    L.visor_mat = mat(R_GREY, 0.7, 1.0);
    L.belt = false;
    L.eyes = y;
    HumanPose p;
    p.arm[0] = p.arm[1] = 5;
    humanoid(m, L, p);
}

void computer_map(Model &m, int, const FrameInfo &fi)
{
    Frame3 f = frame_along({1, 0, 0});
    m.box({0, 0, 8}, {1.2, 11, 8}, f, DARK);
    m.box({1.3, 0, 8}, {0.2, 9.5, 6.5}, mat(R_GREEN, 0.85, 1.0));
    // Moving map lines.
    int k = fi.index;
    for (int i = 0; i < 4; i++)
    {
        // The remainder keeps the vertical lines between y = -8 and 8, inside the screen's half
        // width of 9.5, and makes them wrap round. With k = 1 the first line is at -6, and the
        // last, (15 + 2) % 17 = 0, has jumped back to -8.
        double y = -8 + ((i * 5 + k * 2) % 17);
        m.box({1.5, y, 8}, {0.15, 0.5, 5.5}, glow(R_GREEN, 0.1, 0.3));
        // The horizontal lines move one unit per frame and wrap after 11 steps, staying between z
        // = 2.5 and 12.5, within the screen's 1.5 to 14.5. The different step and modulus keep the
        // two sets of lines from moving in lockstep.
        double z = 2.5 + ((i * 3 + k) % 11);
        m.box({1.5, 0, z}, {0.15, 8.5, 0.5}, glow(R_GREEN, 0.1, 0.3));
    }
    m.bar({0, 0, 0}, {0, 0, 1.5}, 3, 8, METAL);
}

void goggles(Model &m, int, const FrameInfo &fi)
{
    for (int s = -1; s <= 1; s += 2)
    {
        m.ellipsoid({0, s * 5.0, 5}, {3, 4, 4}, DARK);
        m.ellipsoid({2.5, s * 5.0, 5}, {1, 3, 3}, fi.index % 2 ? glow(R_RED, 0, 0.3) : mat(R_RED, 0.4, 0.9));
    }
    m.bar({0, -9, 6}, {0, 9, 6}, 1, 1, mat(R_BROWN, 0.3, 1.0));
}

void clip(Model &m, int, const FrameInfo &)
{
    m.box({0, 0, 6}, {1.6, 3.5, 6}, DARK);
    m.box({0, 0, 12.5}, {1.2, 2.4, 0.8}, mat(R_GOLD, 0.1, 0.8));
}

void ammo_box(Model &m, int, const FrameInfo &)
{
    m.box({0, 0, 6}, {8, 14, 6}, mat(R_MOSS, 0.0, 0.9));
    m.box({8.2, 0, 6}, {0.3, 10, 1.5}, mat(R_GOLD, 0.2, 0.8));
    // Seven rounds at y = -10.5 to 10.5 stand on the lid at z = 12, inside the box's half width of
    // 14.
    for (int k = -3; k <= 3; k++)
        m.bar({2, k * 3.5, 12}, {2, k * 3.5, 15}, 1.0, 1.0, mat(R_GOLD, 0.0, 0.7));
}

void rocket_one(Model &m, int, const FrameInfo &)
{
    m.limb({0, 0, 1}, {0, 0, 20}, 2.8, 2.8, mat(R_GREY, 0.4, 1.0));
    m.limb({0, 0, 20}, {0, 0, 25}, 2.8, 0.6, mat(R_RED, 0.2, 0.9));
    for (int k = 0; k < 4; k++)
    {
        // Four fins at quarter turns. Their centres lie 3.5 from the axis with a half size of 1.5,
        // so they start inside the body's radius of 2.8 and stay attached to it.
        double a = k * PI / 2;
        m.box({std::cos(a) * 3.5, std::sin(a) * 3.5, 3}, {1.5, 1.5, 3}, mat(R_GREY, 0.6, 1));
    }
}

void rocket_box(Model &m, int, const FrameInfo &)
{
    m.box({0, 0, 6}, {10, 22, 6}, mat(R_BROWN, 0.1, 1.0));
    for (int k = -2; k <= 2; k++)
    {
        m.bar({0, k * 8.0, 13}, {0, k * 8.0, 20}, 2.6, 2.6, mat(R_GREY, 0.4, 1.0));
        m.limb({0, k * 8.0, 20}, {0, k * 8.0, 23}, 2.6, 0.6, mat(R_RED, 0.2, 0.9));
    }
}

void cell(Model &m, int, const FrameInfo &)
{
    m.box({0, 0, 5}, {5, 8, 5}, mat(R_GREY, 0.5, 1.0));
    m.box({5.2, 0, 5}, {0.3, 6, 3.5}, glow(R_TEAL, 0.1, 0.5));
    m.box({0, 0, 10.5}, {2, 3, 0.8}, mat(R_GOLD, 0.1, 0.7));
}

void cell_pack(Model &m, int, const FrameInfo &)
{
    m.box({0, 0, 9}, {8, 14, 9}, mat(R_GREY, 0.45, 1.0));
    for (int k = -1; k <= 1; k++)
        m.box({8.2, k * 8.0, 9}, {0.3, 3, 6.5}, glow(R_TEAL, 0.1, 0.5));
    m.bar({0, -6, 19}, {0, 6, 19}, 1.2, 1.2, DARK);
}

void shells(Model &m, int, const FrameInfo &)
{
    for (int k = 0; k < 4; k++)
    {
        // Four shells at y = -5.2, -1.7, 1.8 and 5.3, a row that is nearly centred. The brass part
        // begins at x = 3, where the red part ends, and is slightly thicker so that it reads as a
        // rim.
        double y = -5.2 + k * 3.5;
        m.bar({-4, y, 1.6}, {3, y, 1.6}, 1.5, 1.5, mat(R_RED, 0.1, 0.9));
        m.bar({3, y, 1.6}, {5, y, 1.6}, 1.6, 1.6, mat(R_GOLD, 0.1, 0.8));
    }
}

void shell_box(Model &m, int, const FrameInfo &)
{
    m.box({0, 0, 5}, {7, 16, 5}, mat(R_RED, 0.3, 1.0));
    m.box({7.2, 0, 5}, {0.3, 12, 2}, mat(R_GOLD, 0.1, 0.8));
    // The spheres are centred 0.5 above the lid with radius 1.5, so they are partly buried and
    // look like the ends of shells packed in the box.
    for (int k = -4; k <= 4; k++)
        m.sphere({1, k * 3.2, 10.5}, 1.5, mat(R_GOLD, 0.0, 0.7));
}

void backpack(Model &m, int, const FrameInfo &)
{
    Material c = mat(R_BROWN, 0.1, 1.0);
    m.ellipsoid({0, 0, 12}, {6, 10, 12}, c);
    m.ellipsoid({4, 0, 9}, {4, 8, 6}, mat(R_BROWN, 0.25, 1.0));
    m.ellipsoid({0, 0, 23}, {5, 8, 3}, mat(R_BROWN, 0.3, 1.0));
    for (int s = -1; s <= 1; s += 2)
        m.bar({-6, s * 5.0, 20}, {-6, s * 5.0, 4}, 1, 1, mat(R_GREY, 0.6, 1.0));
}

void pickup(Model &m, Weapon w)
{
    // The index of the first primitive about to be added. The turns and the shift below start from
    // it, so anything already in the model stays where it is; it has to be read before
    // weapon_model appends.
    size_t from = m.prims.size();
    weapon_model(m, w, {});
    // Lying on its side, seen side-on.
    m.rotate_x(from, {0, 0, 0}, 90);
    // The order matters. Turns about different axes do not commute, and the lift by 5 comes last
    // because a lift made before the 90 degree turn about x would be turned into a sideways shift.
    m.rotate_z(from, {0, 0, 0}, 90);
    m.translate(from, {0, 0, 5});
}

void bfg_pickup(Model &m, int, const FrameInfo &) { pickup(m, Weapon::bfg); }
void chaingun_pickup(Model &m, int, const FrameInfo &) { pickup(m, Weapon::chaingun); }
void saw_pickup(Model &m, int, const FrameInfo &) { pickup(m, Weapon::chainsaw); }
void launcher_pickup(Model &m, int, const FrameInfo &) { pickup(m, Weapon::launcher); }
void plasma_pickup(Model &m, int, const FrameInfo &) { pickup(m, Weapon::plasma); }
void shotgun_pickup(Model &m, int, const FrameInfo &) { pickup(m, Weapon::shotgun); }
void ssg_pickup(Model &m, int, const FrameInfo &) { pickup(m, Weapon::supershotgun); }

// ---------------------------------------------------------------------------
// Decorations.

void barrel(Model &m, int, const FrameInfo &fi)
{
    Material steel = mat(R_GREY, 0.4, 1.0);
    m.limb({0, 0, 2}, {0, 0, 30}, 10, 10, steel);
    // The hoops have radius 10.8 against the body's 10, so only a thin 0.8 rim shows at each
    // height.
    for (double z : {6.0, 16.0, 26.0})
        m.ellipsoid({0, 0, z}, {10.8, 10.8, 1.2}, mat(R_GREY, 0.6, 1.0));
    // The liquid swells with the frame index: its half height is 1.5 at index 0 and 2.1 at index
    // 1, while the first glow number goes from 0.0 to 0.2.
    m.ellipsoid({0, 0, 31}, {8.5, 8.5, 1.5 + fi.index * 0.6}, glow(R_GREEN, 0.2 * fi.index, 0.6));
    m.box({9, 0, 18}, {1.5, 4, 4}, mat(R_YELLOW, 0.2, 0.9));
}

void flame_tongue(Model &m, Vec3 base, double size, Ramp hot, Ramp outer, uint32_t seed, int frame)
{
    // Seed and frame together fix the random sequence: the same pair gives the same flame again, a
    // new frame reshapes it, and different seeds keep neighbouring tongues from moving alike.
    Rng rng(seed * 977 + frame * 131);
    const int n = 9;
    for (int i = 0; i < n; i++)
    {
        double u = double(i) / n;
        // The sideways shift is scaled by u, so the lowest sphere never leaves the base and the
        // flicker grows towards the tip.
        double jitter = (rng.unit() - 0.5) * size * 0.7 * u;
        // Spheres shrink as they climb. For size 6 the radius falls from 5.0 at the base to 1.8 at
        // u = 8/9, about 13.9 higher up. The added 0.5 keeps the tip from vanishing at small
        // sizes. With n = 9, the first four spheres have u below 0.35 and take the hot ramp, the
        // other five the outer one.
        m.sphere(base + Vec3{0, jitter, u * size * 2.6}, size * (0.75 - 0.6 * u) + 0.5,
                 glow(u < 0.35 ? hot : outer, 0.0, 0.5 + 0.3 * u));
    }
}

void burning_barrel(Model &m, int, const FrameInfo &fi)
{
    m.limb({0, 0, 2}, {0, 0, 28}, 11, 10, mat(R_RUST, 0.1, 1.0));
    for (double z : {6.0, 22.0})
        m.ellipsoid({0, 0, z}, {11.5, 11.5, 1.2}, mat(R_RUST, 0.4, 1.0));
    // Seeds 2, 3 and 4 give the three tongues different shapes within one frame.
    for (int k = -1; k <= 1; k++)
        flame_tongue(m, {0, k * 4.0, 28}, 6, R_YELLOW, R_ORANGE, 3 + k, fi.index);
}

// The pole stops at height - 10, and both heads reach below that, so the joint is hidden: the
// globe's underside is at height - 11 and the tube starts at height - 14. Only the tech version
// uses the frame.
void lamp(Model &m, double height, Ramp light, int frame, bool tech)
{
    m.box({0, 0, 1}, {7, 7, 1}, DARK);
    m.limb({0, 0, 1}, {0, 0, height - 10}, 2, 1.6, METAL);
    if (tech)
    {
        // Four steps of 0, 0.25, 0.5 and 0.75 that repeat, which moves the first glow number from
        // 0.05 to 0.20.
        double f = (frame % 4) / 4.0;
        m.limb({0, 0, height - 14}, {0, 0, height}, 4, 4, glow(light, 0.05 + 0.2 * f, 0.5));
        m.ellipsoid({0, 0, height}, {5, 5, 1.5}, METAL);
        m.ellipsoid({0, 0, height - 14}, {5, 5, 1.5}, METAL);
    }
    else
        m.sphere({0, 0, height - 5}, 6, glow(light, 0.0, 0.4));
}

// The lamps take their frame from the int argument rather than from FrameInfo, unlike the other
// animated models here.
void floor_lamp(Model &m, int f, const FrameInfo &) { lamp(m, 48, R_YELLOW, f, false); }
void tall_tech_lamp(Model &m, int f, const FrameInfo &) { lamp(m, 80, R_TEAL, f, true); }
void short_tech_lamp(Model &m, int f, const FrameInfo &) { lamp(m, 56, R_TEAL, f, true); }

// Base and capital are slabs 6 high, at 0 to 6 and h - 6 to h. The shaft runs from 5 to h - 5, so
// it is sunk 1 into each and no gap can show. Only top == 1 adds the skull, which rises above h;
// other values give a plain column.
void column(Model &m, double h, Ramp r, int top)
{
    Material c = mat(r, 0.1, 1.0);
    m.box({0, 0, 3}, {11, 11, 3}, mat(r, 0.3, 1.0));
    m.limb({0, 0, 5}, {0, 0, h - 5}, 8, 8, c);
    for (int k = 0; k < 8; k++)
    {
        // Eight ribs at 45 degree steps, centred on the shaft's radius of 8 so that half of each
        // stands out as fluting. They run from slab to slab.
        double a = k * PI / 4;
        m.bar({std::cos(a) * 8, std::sin(a) * 8, 6}, {std::cos(a) * 8, std::sin(a) * 8, h - 6}, 0.9, 0.9,
              mat(r, 0.35, 1.0));
    }
    m.box({0, 0, h - 3}, {11, 11, 3}, mat(r, 0.3, 1.0));
    if (top == 1)
    {
        // A skull on top.
        m.ellipsoid({0, 0, h + 6}, {5, 5, 5.5}, WHITE);
        for (int s = -1; s <= 1; s += 2)
            m.sphere({4, s * 2.0, h + 6.5}, 1.4, mat(R_GREY, 0.95, 1.0));
    }
}

void col_tall_green(Model &m, int, const FrameInfo &) { column(m, 52, R_GREEN, 0); }
void col_short_green(Model &m, int, const FrameInfo &) { column(m, 36, R_GREEN, 0); }
void col_tall_red(Model &m, int, const FrameInfo &) { column(m, 52, R_RED, 0); }
void col_short_red(Model &m, int, const FrameInfo &) { column(m, 36, R_RED, 0); }
void col_skull(Model &m, int, const FrameInfo &) { column(m, 36, R_RED, 1); }

void col_crystal(Model &m, int, const FrameInfo &fi)
{
    column(m, 36, R_GREEN, 0);
    // The crystal's centre is raised by its own half height s, so its lower tip stays at z = 37
    // while the top moves between 46 and 48. The 36 in both places is the column height and must
    // change together with it.
    double s = fi.index % 2 ? 5.5 : 4.5;
    m.ellipsoid({0, 0, 36 + s + 1}, {s * 0.8, s * 0.8, s}, glow(R_RED, 0.1, 0.6));
}

void evil_eye(Model &m, int, const FrameInfo &fi)
{
    m.box({0, 0, 2}, {8, 8, 2}, DARK);
    m.limb({0, 0, 2}, {0, 0, 38}, 4, 3, mat(R_BROWN, 0.3, 1.0));
    // Index 1 is the middle position: indices 0, 1 and 2 put the eye at 46.5, 48 and 49.5. Even
    // the lowest leaves it clear of the stand, which ends at 38.
    double z = 48 + (fi.index - 1) * 1.5;
    m.sphere({0, 0, z}, 7, mat(R_GREY, 0.0, 0.5));
    m.sphere({5.5, 0, z}, 3.2, glow(R_GREEN, 0.0 + 0.2 * fi.index, 0.5));
    // The pupil reaches x = 8.8 and the iris 8.7, so the pupil just breaks through. A larger iris
    // or a smaller pupil would hide it.
    m.sphere({7.5, 0, z}, 1.3, mat(R_GREY, 0.95, 1.0));
}

void fire_rock(Model &m, int, const FrameInfo &fi)
{
    m.ellipsoid({0, 0, 10}, {16, 14, 11}, mat(R_BROWN, 0.3, 1.0));
    m.ellipsoid({4, 5, 16}, {9, 8, 7}, mat(R_BROWN, 0.4, 1.0));
    for (int k = -1; k <= 1; k++)
        flame_tongue(m, {2, k * 7.0, 20}, 5, R_YELLOW, R_ORANGE, 10 + k, fi.index);
}

void bare_tree(Model &m, int, const FrameInfo &)
{
    Material bark = mat(R_GREY, 0.45, 1.0);
    m.limb({0, 0, 0}, {0, 0, 40}, 5, 3, bark);
    // A fixed seed makes the tree identical on each call. The branches draw from one sequence, so
    // adding, removing or reordering a draw changes the shape of all that follow.
    Rng rng(17);
    for (int i = 0; i < 5; i++)
    {
        // Branches leave the trunk at z = 22, 26, 30, 34 and 38, below its top at 40, in random
        // directions. Each ends in a twig turned by one radian, about 57 degrees, from the branch.
        double a = rng.unit() * 2 * PI, z = 22 + i * 4;
        Vec3 b{0, 0, z};
        Vec3 e = b + Vec3{std::cos(a) * 16, std::sin(a) * 16, 12 + rng.unit() * 8};
        m.limb(b, e, 2.2, 0.7, bark);
        m.limb(e, e + Vec3{std::cos(a + 1) * 6, std::sin(a + 1) * 6, 6}, 0.8, 0.4, bark);
    }
}

void big_tree(Model &m, int, const FrameInfo &)
{
    Material bark = mat(R_BROWN, 0.3, 1.0);
    m.limb({0, 0, 0}, {0, 0, 70}, 9, 6, bark);
    Rng rng(23);
    for (int i = 0; i < 14; i++)
    {
        // Angle and distance place each leaf ball in a ring that starts 10 from the axis, while
        // its height starts at the trunk's top, 70. The balls are at least 12 in radius, so they
        // cover the middle of the crown too.
        double a = rng.unit() * 2 * PI, d = 10 + rng.unit() * 22;
        m.sphere({std::cos(a) * d, std::sin(a) * d, 70 + rng.unit() * 36}, 12 + rng.unit() * 8,
                 mat(R_MOSS, 0.0, 1.0));
    }
}

void torch(Model &m, const FrameInfo &fi, double h, Ramp flame, bool tall)
{
    Material wood = mat(R_BROWN, 0.25, 1.0);
    if (tall)
    {
        m.box({0, 0, 2}, {6, 6, 2}, DARK);
        m.limb({0, 0, 2}, {0, 0, h}, 2.5, 2.5, wood);
        m.limb({0, 0, h - 4}, {0, 0, h + 1}, 4.5, 5.5, METAL);
    }
    else
    {
        m.limb({0, 0, 0}, {0, 0, h}, 5, 4, mat(R_GREY, 0.5, 1.0));
        m.ellipsoid({0, 0, h}, {6, 6, 2}, METAL);
    }
    // Blue and green flames use their own ramp throughout; any other ramp gets a yellow core, so a
    // red torch burns yellow below and red above.
    Ramp hot = flame == R_BLUE ? R_BLUE : flame == R_GREEN ? R_GREEN : R_YELLOW;
    Ramp outer = flame;
    // The seed comes from the ramp's number, plus 50 for tall torches, so a tall and a short torch
    // of one colour do not flicker alike.
    flame_tongue(m, {0, 0, h + 2}, tall ? 7 : 6.5, hot, outer, uint32_t(flame) + (tall ? 50 : 0), fi.index);
}

void tall_blue(Model &m, int, const FrameInfo &fi) { torch(m, fi, 56, R_BLUE, true); }
void tall_green(Model &m, int, const FrameInfo &fi) { torch(m, fi, 56, R_GREEN, true); }
void tall_red(Model &m, int, const FrameInfo &fi) { torch(m, fi, 56, R_RED, true); }
void short_blue(Model &m, int, const FrameInfo &fi) { torch(m, fi, 26, R_BLUE, false); }
void short_green(Model &m, int, const FrameInfo &fi) { torch(m, fi, 26, R_GREEN, false); }
void short_red(Model &m, int, const FrameInfo &fi) { torch(m, fi, 26, R_RED, false); }

void stump(Model &m, int, const FrameInfo &)
{
    m.limb({0, 0, 0}, {0, 0, 14}, 9, 7, mat(R_BROWN, 0.25, 1.0));
    m.ellipsoid({0, 0, 14}, {7, 7, 1.2}, mat(R_TAN, 0.3, 0.9));
    for (int k = 0; k < 3; k++)
    {
        // 2.1 radians is about 120 degrees, which spreads the three roots almost evenly. They
        // slope from z = 3 inside the trunk down to the floor 14 out.
        double a = k * 2.1;
        m.limb({0, 0, 3}, {std::cos(a) * 14, std::sin(a) * 14, 0}, 3, 1, mat(R_BROWN, 0.3, 1.0));
    }
}

void stalagmite(Model &m, int, const FrameInfo &)
{
    m.limb({0, 0, 0}, {0, 0, 30}, 9, 1.5, mat(R_GREY, 0.35, 1.0));
    m.limb({6, 4, 0}, {6, 4, 14}, 5, 1, mat(R_GREY, 0.4, 1.0));
}

void tech_column(Model &m, int, const FrameInfo &)
{
    m.box({0, 0, 64}, {8, 8, 64}, mat(R_GREY, 0.3, 1.0));
    // Six lights at z = 12, 32 and so on up to 112, on a column 128 high. Even k is teal, odd k
    // red.
    for (int k = 0; k < 6; k++)
        m.box({8.3, 0, 12.0 + k * 20}, {0.3, 5, 3}, glow(k % 2 ? R_RED : R_TEAL, 0.1, 0.5));
}

void candle(Model &m, int, const FrameInfo &)
{
    m.limb({0, 0, 0}, {0, 0, 9}, 2.2, 2, mat(R_GOLD, 0.0, 0.6));
    m.sphere({0, 0, 11}, 1.6, glow(R_YELLOW, 0, 0.3));
}

void candelabra(Model &m, int, const FrameInfo &)
{
    Material gold = mat(R_GOLD, 0.1, 1.0);
    m.ellipsoid({0, 0, 1}, {8, 8, 1.5}, gold);
    m.limb({0, 0, 1}, {0, 0, 46}, 1.6, 1.4, gold);
    for (int s = -1; s <= 1; s++)
    {
        Vec3 top{0, s * 10.0, 50};
        // The middle candle sits directly on the stem, which ends at 46, where the candle begins.
        // Only the outer two need an arm, rising from 42 to the foot of the candle at 46.
        if (s != 0)
            m.limb({0, 0, 42}, top + Vec3{0, 0, -4}, 1.2, 1.2, gold);
        m.limb(top - Vec3{0, 0, 4}, top + Vec3{0, 0, 2}, 1.5, 1.5, mat(R_GREY, 0.0, 0.4));
        m.sphere(top + Vec3{0, 0, 4}, 1.7, glow(R_YELLOW, 0, 0.3));
    }
}

// Things hanging from the ceiling: a chain from the top down to the item.
void chain(Model &m, double top, double bottom)
{
    // One bead every 3 units, stopping before bottom is reached: from 68 down to 50 gives 68, 65,
    // 62, 59, 56 and 53. If top is not above bottom, nothing is drawn.
    for (double z = top; z > bottom; z -= 3)
        m.sphere({0, 0, z}, 1.1, mat(R_GREY, 0.4, 1.0));
}

// All parts are placed downwards from h, the height of the hanging point, so one kind can be hung
// at different heights. An unknown kind adds nothing.
void hanging(Model &m, const FrameInfo &fi, double h, int kind)
{
    // The swing in degrees: -4, 0 and 4 for frame indices 0, 1 and 2.
    double sw = (fi.index - 1) * 4.0;
    size_t from = m.prims.size();
    switch (kind)
    {
    case 0: // a swinging cage with a shape inside
    {
        chain(m, h, h - 18);
        for (int k = 0; k < 6; k++)
        {
            double a = k * PI / 3;
            m.bar({std::cos(a) * 8, std::sin(a) * 8, h - 50}, {std::cos(a) * 8, std::sin(a) * 8, h - 18}, 0.7, 0.7,
                  METAL);
        }
        m.ellipsoid({0, 0, h - 50}, {9, 9, 1.5}, METAL);
        m.ellipsoid({0, 0, h - 18}, {9, 9, 1.5}, METAL);
        // The figure spans h - 45 to h - 27 and its head reaches h - 20.5, so both fit between the
        // cage's floor at h - 50 and its roof at h - 18.
        m.ellipsoid({0, 0, h - 36}, {4.5, 4.5, 9}, mat(R_TAN, 0.3, 1.0));
        m.sphere({0, 0, h - 24}, 3.5, mat(R_TAN, 0.25, 1.0));
        break;
    }
    case 1: // a heavy sack
        chain(m, h, h - 24);
        m.ellipsoid({0, 0, h - 46}, {9, 9, 20}, mat(R_BROWN, 0.2, 1.0));
        m.ellipsoid({0, 0, h - 27}, {3, 3, 4}, mat(R_BROWN, 0.4, 1.0));
        break;
    case 2: // a meat hook with a red lump
        chain(m, h, h - 30);
        m.limb({0, 0, h - 30}, {0, 0, h - 38}, 1, 1, METAL);
        m.ellipsoid({0, 0, h - 52}, {7, 6, 14}, mat(R_RED, 0.25, 1.0));
        break;
    case 3: // a string of bones
        chain(m, h, h - 20);
        // Five bones 8 apart, each 0.4 narrower than the one above, from 5.5 down to 3.9, with a
        // larger round piece at the end.
        for (int k = 0; k < 5; k++)
            m.ellipsoid({0, 0, h - 24.0 - k * 8}, {2.5, 5.5 - k * 0.4, 3}, WHITE);
        m.ellipsoid({0, 0, h - 66}, {5, 5, 5.5}, WHITE);
        break;
    case 4: // a lantern-like cage, empty
        chain(m, h, h - 12);
        m.box({0, 0, h - 22}, {6, 6, 10}, DARK);
        m.box({0, 0, h - 22}, {6.4, 4, 7}, mat(R_GREY, 0.85, 1.0));
        break;
    case 5: // a bundle of chains
        for (int s = -1; s <= 1; s++)
            for (double z = h; z > h - 40 - 10 * s; z -= 3)
                m.sphere({0, s * 3.0, z}, 1.1, mat(R_GREY, 0.4, 1.0));
        m.ellipsoid({0, 0, h - 50}, {4, 8, 4}, mat(R_RUST, 0.2, 1.0));
        break;
    }
    // The turn is made about the hanging point, so the chain's top stays still and the lower parts
    // move furthest. It must follow the switch, since it acts on the primitives added since from
    // was read.
    m.rotate_y(from, {0, 0, h}, sw);
}

// The first number is the height of the hanging point, the second the kind. The HDB models reuse
// the same kinds at other heights, so an edit to one kind in hanging changes two sprites, except
// for kind 5, which only hdb1 uses.
void gor1(Model &m, int, const FrameInfo &fi) { hanging(m, fi, 68, 0); }
void gor2(Model &m, int, const FrameInfo &fi) { hanging(m, fi, 84, 1); }
void gor3(Model &m, int, const FrameInfo &fi) { hanging(m, fi, 84, 2); }
void gor4(Model &m, int, const FrameInfo &fi) { hanging(m, fi, 68, 3); }
void gor5(Model &m, int, const FrameInfo &fi) { hanging(m, fi, 52, 4); }
void hdb1(Model &m, int, const FrameInfo &fi) { hanging(m, fi, 88, 5); }
void hdb2(Model &m, int, const FrameInfo &fi) { hanging(m, fi, 88, 3); }
void hdb3(Model &m, int, const FrameInfo &fi) { hanging(m, fi, 64, 2); }
void hdb4(Model &m, int, const FrameInfo &fi) { hanging(m, fi, 64, 1); }
void hdb5(Model &m, int, const FrameInfo &fi) { hanging(m, fi, 64, 4); }
void hdb6(Model &m, int, const FrameInfo &fi) { hanging(m, fi, 64, 0); }

// All offsets are multiples of s, so the skull scales as a whole about at, its centre rather than
// its foot. It faces +x, with the jaw forward and below and the eye sockets at 0.8 s.
void skull(Model &m, Vec3 at, double s)
{
    m.ellipsoid(at, {s, s * 0.9, s}, WHITE);
    m.ellipsoid(at + Vec3{s * 0.5, 0, -s * 0.6}, {s * 0.5, s * 0.6, s * 0.35}, WHITE);
    for (int k = -1; k <= 1; k += 2)
        m.sphere(at + Vec3{s * 0.8, k * s * 0.35, s * 0.05}, s * 0.25, mat(R_GREY, 0.95, 1.0));
}

void pole(Model &m, double h)
{
    m.limb({0, 0, 0}, {0, 0, h}, 1.6, 1.2, mat(R_BROWN, 0.3, 1.0));
    m.limb({0, 0, h}, {0, 0, h + 6}, 1.2, 0.3, METAL);
}

void pol1(Model &m, int, const FrameInfo &)
{
    pole(m, 60);
    m.bar({0, -14, 44}, {0, 14, 44}, 1.2, 1.2, mat(R_BROWN, 0.3, 1.0));
    m.ellipsoid({0, 0, 38}, {5, 9, 12}, mat(R_OLIVE, 0.2, 1.0));
    m.sphere({0, 0, 54}, 5, mat(R_TAN, 0.4, 1.0));
}

void pol2(Model &m, int, const FrameInfo &)
{
    pole(m, 54);
    // Skulls at z = 30, 40 and 50 with radius 4 leave gaps of 2, through which the pole can be
    // seen.
    for (int k = 0; k < 3; k++)
        skull(m, {0, 0, 30.0 + k * 10}, 4);
}

void pol3(Model &m, int, const FrameInfo &fi)
{
    Rng rng(5);
    // The integer division k / 3 makes two layers: the first three skulls lie at z = 4, the other
    // three at z = 10. The x and y positions come from a fixed seed, so the heap is the same in
    // each frame and only the candle flames move.
    for (int k = 0; k < 6; k++)
        skull(m, {rng.unit() * 12 - 6, rng.unit() * 12 - 6, 4.0 + (k / 3) * 6}, 4.5);
    for (int s = -1; s <= 1; s += 2)
    {
        m.limb({3, s * 8.0, 0}, {3, s * 8.0, 8}, 1.4, 1.4, mat(R_GREY, 0.0, 0.4));
        m.sphere({3, s * 8.0, 9.5 + fi.index}, 1.4, glow(R_YELLOW, 0, 0.3));
    }
}

void pol4(Model &m, int, const FrameInfo &)
{
    pole(m, 50);
    // The spike of pole runs to 56 while the skull ends at 55, so its tip comes out of the top.
    skull(m, {0, 0, 50}, 5);
}

void pol5(Model &m, int, const FrameInfo &)
{
    skull(m, {0, 0, 4.5}, 5);
    blood_pool(m, {0, 0, 0.5}, 10);
}

void pol6(Model &m, int, const FrameInfo &fi)
{
    pole(m, 60);
    // Two poses only: index 0 gives -6, any other index 6.
    double sw = fi.index ? 6 : -6;
    size_t from = m.prims.size();
    m.ellipsoid({0, 0, 38}, {5, 9, 12}, mat(R_OLIVE, 0.2, 1.0));
    m.sphere({0, 0, 54}, 5, mat(R_TAN, 0.4, 1.0));
    // s * sw moves the limb ends in opposite directions. At sw = 6 the end on the -y side is at z
    // = 30 and the one on the +y side at 42; at sw = -6 they swap.
    for (int s = -1; s <= 1; s += 2)
        m.limb({0, s * 8.0, 46}, {4, s * 15.0, 36 + s * sw}, 2, 1.6, mat(R_TAN, 0.4, 1.0));
    // Body, head and limbs tilt by 3 degrees either way about a point at z = 30. The pole was
    // added before from was read, so it stays upright.
    m.rotate_x(from, {0, 0, 30}, sw * 0.5);
}

// One flat ellipse with four smaller ones centred on its rim, which breaks up the outline. The
// seed picks where they lie, so each caller's own seed gives it a distinct shape. For size 14 the
// main blot is 14 by 11.2 and the others 5.6 by 4.2.
void pool(Model &m, double size, uint32_t seed, Ramp r)
{
    Rng rng(seed);
    m.ellipsoid({0, 0, 0.5}, {size, size * 0.8, 1}, mat(r, 0.4, 1.0));
    for (int k = 0; k < 4; k++)
    {
        double a = rng.unit() * 2 * PI;
        m.ellipsoid({std::cos(a) * size, std::sin(a) * size * 0.8, 0.5}, {size * 0.4, size * 0.3, 1}, mat(r, 0.4, 1));
    }
}

void pob1(Model &m, int, const FrameInfo &) { pool(m, 14, 1, R_RED); }
void pob2(Model &m, int, const FrameInfo &) { pool(m, 9, 2, R_RED); }

void brs1(Model &m, int, const FrameInfo &)
{
    m.ellipsoid({0, 0, 3}, {7, 6, 4}, mat(R_BRICK, 0.1, 0.8));
    for (int k = -1; k <= 1; k++)
        m.ellipsoid({k * 3.0, 0, 5}, {1.5, 5, 2.5}, mat(R_BRICK, 0.2, 0.9));
    pool(m, 8, 3, R_RED);
}

// Fills in a design from a name, a model function and a view. The same angles are used for the
// death view, so the sprite keeps one viewpoint whichever pair is read. Callers that need other
// settings change the returned copy.
SpriteDesign item(const char *name, void (*fn)(Model &, int, const FrameInfo &), double pitch = 28,
                  double yaw = 150)
{
    SpriteDesign d;
    d.name = name;
    d.model = fn;
    d.view.pitch = pitch;
    d.view.yaw = yaw;
    d.death_yaw = yaw;
    d.death_pitch = pitch;
    d.sink = 1;
    return d;
}

// Decorations are seen almost level, at pitch 8 instead of the 28 used for pickups, which suits
// tall shapes standing on the floor.
SpriteDesign deco(const char *name, void (*fn)(Model &, int, const FrameInfo &))
{
    return item(name, fn, 8, 165);
}

} // namespace

// Appends to out without clearing it, so designs already there are kept. Each entry pairs a sprite
// name with its model; the numbers override pitch and yaw where the defaults do not suit the
// shape, such as 35 for the low shells and pools and 5 for the round orbs.
void thing_designs(std::vector<SpriteDesign> &out)
{
    out.push_back(item("ARM1", green_vest));
    out.push_back(item("ARM2", blue_vest));
    out.push_back(item("BON1", flask));
    out.push_back(item("BON2", helmet_bonus));
    out.push_back(item("BKEY", bkey, 10, 160));
    out.push_back(item("RKEY", rkey, 10, 160));
    out.push_back(item("YKEY", ykey, 10, 160));
    out.push_back(item("BSKU", bsku, 14));
    out.push_back(item("RSKU", rsku, 14));
    out.push_back(item("YSKU", ysku, 14));
    out.push_back(item("STIM", stimpack));
    out.push_back(item("MEDI", medikit));
    out.push_back(item("SOUL", soulsphere, 5));
    out.push_back(item("PINV", invuln, 5));
    out.push_back(item("PSTR", berserk));
    out.push_back(item("PINS", invis, 5));
    out.push_back(item("MEGA", megasphere, 5));
    out.push_back(item("SUIT", radsuit, 8, 170));
    out.push_back(item("PMAP", computer_map, 12, 165));
    out.push_back(item("PVIS", goggles, 20));
    out.push_back(item("CLIP", clip));
    out.push_back(item("AMMO", ammo_box));
    out.push_back(item("ROCK", rocket_one, 10));
    out.push_back(item("BROK", rocket_box));
    out.push_back(item("CELL", cell));
    out.push_back(item("CELP", cell_pack));
    out.push_back(item("SHEL", shells, 35));
    out.push_back(item("SBOX", shell_box));
    out.push_back(item("BPAK", backpack, 15));
    // Weapons use yaw 180 because pickup has already turned the model to lie on its side.
    out.push_back(item("BFUG", bfg_pickup, 20, 180));
    out.push_back(item("MGUN", chaingun_pickup, 20, 180));
    out.push_back(item("CSAW", saw_pickup, 20, 180));
    out.push_back(item("LAUN", launcher_pickup, 20, 180));
    out.push_back(item("PLAS", plasma_pickup, 20, 180));
    out.push_back(item("SHOT", shotgun_pickup, 20, 180));
    out.push_back(item("SGN2", ssg_pickup, 20, 180));

    out.push_back(deco("BAR1", barrel));
    out.push_back(deco("FCAN", burning_barrel));
    out.push_back(deco("COLU", floor_lamp));
    out.push_back(deco("TLMP", tall_tech_lamp));
    out.push_back(deco("TLP2", short_tech_lamp));
    out.push_back(deco("COL1", col_tall_green));
    out.push_back(deco("COL2", col_short_green));
    out.push_back(deco("COL3", col_tall_red));
    out.push_back(deco("COL4", col_short_red));
    out.push_back(deco("COL5", col_crystal));
    out.push_back(deco("COL6", col_skull));
    out.push_back(deco("CEYE", evil_eye));
    out.push_back(deco("FSKU", fire_rock));
    out.push_back(deco("TRE1", bare_tree));
    out.push_back(deco("TRE2", big_tree));
    out.push_back(deco("TBLU", tall_blue));
    out.push_back(deco("TGRN", tall_green));
    out.push_back(deco("TRED", tall_red));
    out.push_back(deco("SMBT", short_blue));
    out.push_back(deco("SMGT", short_green));
    out.push_back(deco("SMRT", short_red));
    out.push_back(deco("SMIT", stump));
    out.push_back(deco("SMT2", stalagmite));
    out.push_back(deco("ELEC", tech_column));
    out.push_back(deco("CAND", candle));
    out.push_back(deco("CBRA", candelabra));
    using Fn = void (*)(Model &, int, const FrameInfo &);
    // The hanging things are kept in a table because each needs one more change after deco than
    // the other decorations.
    const std::pair<const char *, Fn> hangers[] = {{"GOR1", gor1}, {"GOR2", gor2}, {"GOR3", gor3}, {"GOR4", gor4},
                                                   {"GOR5", gor5}, {"HDB1", hdb1}, {"HDB2", hdb2}, {"HDB3", hdb3},
                                                   {"HDB4", hdb4}, {"HDB5", hdb5}, {"HDB6", hdb6}};
    for (auto [n, f] : hangers)
    {
        SpriteDesign d = deco(n, f);
        // item sets sink to 1; things that hang from above need 0 instead. It has to be set before
        // push_back, which stores a copy of d.
        d.sink = 0;
        out.push_back(d);
    }
    out.push_back(deco("POL1", pol1));
    out.push_back(deco("POL2", pol2));
    out.push_back(deco("POL3", pol3));
    out.push_back(deco("POL4", pol4));
    out.push_back(deco("POL5", pol5));
    out.push_back(deco("POL6", pol6));
    out.push_back(item("POB1", pob1, 35));
    out.push_back(item("POB2", pob2, 35));
    out.push_back(item("BRS1", brs1, 30));
}

} // namespace samplegame
