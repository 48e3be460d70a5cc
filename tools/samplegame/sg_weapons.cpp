/*
 * Builds the first-person weapon pictures out of simple solids. A gun is modelled in its own space
 * with x running forward to the muzzle and z up, then tipped, shifted, joined by hands and
 * rendered through one fixed camera. Muzzle flashes repeat the same placement just to find the
 * muzzle and are rendered as separate pictures, so both line up when laid over each other. The
 * last step trims a picture, corrects its offsets and hands it to the asset collection. Frame
 * counts come from the caller's list, while the poses are tables and formulas in the code.
 */
#include "sg_weapons.h"

#include "sg_body.h"

#include <algorithm>
#include <cstdio>

namespace samplegame
{

namespace
{

const Material DARKMETAL = mat(R_GREY, 0.55, 1.0);
const Material WOOD = mat(R_BROWN, 0.15, 1.0);

} // namespace

// Appends the weapon's solids to the model and returns the muzzle point in the same untransformed
// space. Callers that move the solids must move the returned point by the same steps. Pose fields
// that a weapon does not read have no effect on it, and the fist adds no solids at all.
Vec3 weapon_model(Model &m, Weapon w, const WeaponPose &p)
{
    const Material LIGHTMETAL = mat(R_GREY, 0.25, 0.85);
    const Material GRIP = mat(R_BROWN, 0.45, 1.0);
    switch (w)
    {
    case Weapon::fist:
        return {0, 0, 0};
    case Weapon::pistol:
        m.box({6, 0, 2.8}, {8.5, 1.9, 1.7}, LIGHTMETAL);           // slide
        m.box({4, 0, 0.6}, {6, 1.5, 0.9}, DARKMETAL);              // frame
        m.box({13.6, 0, 4.6}, {0.5, 0.4, 0.5}, DARKMETAL);         // front sight
        for (int s = -1; s <= 1; s += 2)
            m.box({-1.4, s * 1.0, 4.6}, {0.5, 0.4, 0.5}, DARKMETAL); // rear sight
        m.bar({0, 0, 0}, {-3, 0, -8}, 1.5, 1.8, GRIP);
        m.box({3, 0, -1.2}, {1.6, 0.5, 1.0}, DARKMETAL);           // trigger guard
        m.box({14.2, 0, 2.8}, {0.2, 0.9, 0.9}, mat(R_GREY, 0.95, 1.0));
        return {14.5, 0, 2.8};
    case Weapon::shotgun:
    {
        m.bar({-2, 0, 2.4}, {34, 0, 2.4}, 1.25, 1.25, LIGHTMETAL);
        m.bar({0, 0, 0.0}, {28, 0, 0.0}, 1.05, 1.05, DARKMETAL);
        // Pump runs from 0 (forward) to 1 (fully back) and slides the wooden fore-end up to 7
        // units toward the stock. At pump 1 the bar spans x 5 to 15 instead of 12 to 22. The
        // grooves below add the same s so that they travel with it.
        double s = -p.pump * 7;
        m.bar({12 + s, 0, 0.2}, {22 + s, 0, 0.2}, 2.3, 2.1, WOOD);
        for (int k = 0; k < 3; k++)
            m.box({14.5 + s + k * 2.8, 0, 2.3}, {0.3, 2.35, 0.3}, mat(R_BROWN, 0.6, 1.0));
        m.box({-5, 0, 1.2}, {5, 1.9, 2.6}, DARKMETAL);
        m.box({33.5, 0, 3.9}, {0.5, 0.35, 0.4}, mat(R_GOLD, 0.1, 0.6));
        m.bar({-10, 0, 0.5}, {-16, 0, -3}, 2.0, 2.8, WOOD);
        return {34.5, 0, 2.4};
    }
    case Weapon::supershotgun:
    {
        // Remembers where the barrels, rib and fore-end start in the list, so the rotation below
        // turns those parts only. The receiver and stock are added after the rotation and stay
        // still; moving them above it would make them swing open too.
        size_t from = m.prims.size();
        for (int s = -1; s <= 1; s += 2)
            m.bar({-2, s * 1.45, 1.8}, {27, s * 1.45, 1.8}, 1.4, 1.4, LIGHTMETAL);
        m.box({10, 0, 3.3}, {14, 0.4, 0.3}, DARKMETAL);
        m.bar({4, 0, -0.2}, {15, 0, -0.2}, 2.6, 1.3, WOOD);
        m.rotate_y(from, {-2, 0, 0.5}, p.open * 28);
        m.box({-5, 0, 1.0}, {4, 3.0, 2.6}, DARKMETAL);
        m.bar({-9, 0, 0.5}, {-16, 0, -3}, 2.3, 2.8, WOOD);
        // Repeats the barrel rotation about the same hinge for a single point. Closed, it gives
        // {27.5, 0, 1.8}, just ahead of the barrel ends at x 27. The hinge and the 28 degrees must
        // match the rotate_y call above, or the flash leaves the barrels.
        Vec3 muzzle = Vec3{-2, 0, 0.5} + rot_y({29.5, 0, 1.3}, p.open * 28);
        return muzzle;
    }
    case Weapon::chaingun:
    {
        m.box({-1, 0, 0.5}, {9, 3.8, 3.6}, DARKMETAL);
        m.box({-2, 0, 5.2}, {6, 0.9, 0.9}, LIGHTMETAL); // carrying handle
        m.bar({-6, 0, 4.2}, {-6, 0, 5.2}, 0.8, 0.8, LIGHTMETAL);
        m.bar({2, 0, 4.2}, {2, 0, 5.2}, 0.8, 0.8, LIGHTMETAL);
        for (int k = 0; k < 6; k++)
        {
            // Spin is in degrees here. Six barrels sit 60 degrees apart on a circle of radius 2.3
            // around the axis at z 0.5. Their materials alternate, so a 60 degree turn keeps the
            // outline and swaps the two shades, and 120 degrees repeats the picture.
            double a = rad(p.spin + 60 * k);
            Vec3 off{0, std::cos(a) * 2.3, 0.5 + std::sin(a) * 2.3};
            m.bar(Vec3{8, 0, 0} + off, Vec3{32, 0, 0} + off, 0.7, 0.7, k % 2 ? LIGHTMETAL : DARKMETAL);
        }
        m.ellipsoid({28, 0, 0.5}, {0.8, 3.7, 3.7}, LIGHTMETAL);
        m.ellipsoid({16, 0, 0.5}, {0.8, 3.5, 3.5}, LIGHTMETAL);
        m.box({3, -4.5, -1}, {3, 1.2, 2.2}, mat(R_GOLD, 0.3, 1.0)); // ammo box
        m.bar({-3, 0, -3}, {-5, 0, -9}, 1.5, 2, GRIP);
        return {33, 0, 0.5};
    }
    case Weapon::launcher:
    {
        m.bar({-8, 0, 2}, {30, 0, 2}, 3.3, 3.3, mat(R_MOSS, 0.1, 1.0));
        for (double x : {-6.0, 10.0, 26.0})
            m.bar({x, 0, 2}, {x + 2, 0, 2}, 3.7, 3.7, DARKMETAL);
        m.ellipsoid({30.2, 0, 2}, {0.6, 2.6, 2.6}, mat(R_GREY, 0.97, 1.0));
        m.box({2, 0, 6.2}, {5, 0.9, 0.9}, LIGHTMETAL); // sight rail
        m.box({6.5, 0, 7.4}, {0.6, 0.5, 0.7}, mat(R_RED, 0.1, 0.5));
        m.bar({0, 0, -2}, {-2, 0, -9}, 1.6, 2, GRIP);
        return {32, 0, 2};
    }
    case Weapon::plasma:
    {
        m.box({8, 0, 1}, {15, 3.2, 2.8}, mat(R_BLUE, 0.45, 1.0));
        m.box({-7.2, 0, 1.5}, {0.3, 2.2, 1.6}, mat(R_NAVY, 0.2, 0.8));
        m.box({10, 0, 4.6}, {11, 2.2, 0.7}, DARKMETAL);
        // A charge above zero switches the coils from plain material to glow, and the glow's first
        // number falls as charge rises: 0.35 at charge 0.3 and 0 at charge 1.
        for (int k = 0; k < 5; k++)
            m.box({0.0 + k * 4.2, 0, 1.5}, {1.1, 4.1, 2.6},
                  p.charge > 0 ? glow(R_TEAL, 0.0 + 0.5 * (1 - p.charge), 0.6) : mat(R_TEAL, 0.4, 1.0));
        m.bar({22, 0, 1}, {31, 0, 1}, 1.8, 1.8, LIGHTMETAL);
        m.ellipsoid({31, 0, 1}, {0.6, 2.2, 2.2}, mat(R_TEAL, 0.2, 0.6));
        m.bar({0, 0, -2}, {-2, 0, -9}, 1.6, 2, DARKMETAL);
        return {32, 0, 1};
    }
    case Weapon::bfg:
    {
        m.box({10, 0, 1}, {18, 5, 4}, mat(R_MOSS, 0.05, 1.0));
        m.box({12, 0, 5.5}, {12, 3, 1}, DARKMETAL);
        m.ellipsoid({28, 0, 1}, {2.2, 4.5, 4.2}, LIGHTMETAL);
        m.sphere({29.8, 0, 1}, 3.2,
                 p.charge > 0 ? glow(R_GREEN, 0.0, 0.4 + 0.4 * (1 - p.charge)) : mat(R_GREEN, 0.4, 1));
        // Unlike the orb, the side strips glow even at zero charge. Their first glow number goes
        // from 0.5 at charge 0.4 to 0.2 at charge 1.
        for (int s = -1; s <= 1; s += 2)
            m.box({10, s * 5.3, 1}, {9, 0.6, 2.0}, glow(R_GREEN, 0.2 + 0.5 * (1 - p.charge), 0.8));
        m.box({-8.2, 0, 1}, {0.3, 3, 2.5}, mat(R_GREEN, 0.1, 0.5));
        m.bar({-4, 0, -4}, {-6, 0, -10}, 1.8, 2.2, DARKMETAL);
        return {31, 0, 1};
    }
    case Weapon::chainsaw:
    {
        m.box({-2, 0, 0}, {8, 3.6, 4.6}, mat(R_ORANGE, 0.25, 1.0));
        m.box({-4, 0, 5.6}, {4, 1.1, 1.1}, DARKMETAL); // handle
        m.box({20, 0, 0}, {15, 0.8, 2.8}, LIGHTMETAL);
        int teeth = 10;
        for (int k = 0; k < teeth; k++)
        {
            // Spin here counts tooth spacings, not degrees. Ten teeth over 30 units are 3 units
            // apart, so spin 0.5 moves each by 1.5. A tooth that passes x 35 re-enters at the
            // rear: with spin 1 the last one lands on 36, wraps to 6, and the set looks the same
            // as at spin 0.
            double x = 6 + (k + p.spin) * 30.0 / teeth;
            if (x > 35)
                x -= 30;
            m.box({x, 0, 3.2}, {0.8, 1.0, 0.8}, mat(R_GREY, 0.05, 0.6));
            m.box({x, 0, -3.2}, {0.8, 1.0, 0.8}, mat(R_GREY, 0.05, 0.6));
        }
        m.sphere({35, 0, 0}, 2.9, LIGHTMETAL);
        return {36, 0, 0};
    }
    }
    // Each case returns, so this is reached only by a value that matches none of them.
    return {};
}

// Exact, case-sensitive match on the four-character base name, without frame letter or rotation
// digit. The table holds the same names that add_weapon_sprites produces, so a weapon sprite added
// there belongs here as well.
bool is_weapon_sprite(const std::string &n)
{
    static const char *names[] = {"PUNG", "PISG", "PISF", "SHTG", "SHTF", "SHT2", "CHGG", "CHGF",
                                  "MISG", "MISF", "SAWG", "PLSG", "PLSF", "BFGG", "BFGF"};
    for (const char *s : names)
        if (n == s)
            return true;
    return false;
}

namespace
{

// One first-person frame: the weapon's pose and where it sits.
struct FpFrame
{
    Weapon w = Weapon::pistol;
    // Which fields matter depends on the weapon, and spin changes its unit between the chaingun
    // and the chainsaw.
    WeaponPose pose;
    double lift = 0;  // degrees the muzzle tips up
    double back = 0;  // recoil toward the eye
    Vec3 shift;       // gun displacement
    bool shells = false; // left hand loading shells (double shotgun)
};

// Filled by position in the render_flash calls below, so the order of the members matters. The
// shape value sets both the number of blobs and the random seed.
struct FlashFrame
{
    FpFrame at; // the gun pose the flash belongs to
    double size = 6;
    Ramp ramp = R_YELLOW;
    int shape = 0; // variant
};

Material sleeve() { return mat(R_GREEN, 0.3, 1.0); }
Material glove() { return mat(R_BROWN, 0.25, 1.0); }

// Places the weapon of a frame in view space; returns the muzzle.
Vec3 place_weapon(Model &m, const FpFrame &f)
{
    // Solids already in the model are left alone, because both transforms start at this index.
    size_t from = m.prims.size();
    Vec3 muzzle = weapon_model(m, f.w, f.pose);
    // Tipping comes before the shift so that the gun pivots about its own origin, close to the
    // grip. The angle is negated because a positive rotation about y lowers the muzzle. The muzzle
    // point goes through the same two steps as the solids.
    m.rotate_y(from, {0, 0, 0}, -f.lift);
    muzzle = rot_y(muzzle, -f.lift);
    Vec3 d = f.shift + Vec3{-f.back, -2, 0};
    m.translate(from, d);
    return muzzle + d;
}

void hands(Model &m, const FpFrame &f)
{
    // The same displacement as in place_weapon, so the hands follow recoil and shift; the two
    // expressions must stay equal. Lift is not applied here: the grip hand lies about 2 units from
    // the pivot, and even 14 degrees moves the gun there by only about half a unit.
    Vec3 d = f.shift + Vec3{-f.back, -2, 0};
    if (f.w == Weapon::fist)
    {
        Vec3 fist = d;
        m.limb(fist + Vec3{-5, -1, -3}, fist + Vec3{-22, -6, -24}, 3.4, 4.4, sleeve());
        m.ellipsoid(fist, {4.2, 3.6, 3.4}, glove());
        for (int k = 0; k < 4; k++)
            m.sphere(fist + Vec3{3.5, 2.4 - k * 1.6, 1.2}, 1.2, mat(R_BROWN, 0.15, 0.9));
        return;
    }
    // Right hand at the grip.
    Vec3 grip = d + Vec3{-1, 0, -2};
    m.sphere(grip, 2.6, glove());
    m.limb(grip + Vec3{-2, -1, -2}, grip + Vec3{-18, -8, -22}, 2.6, 3.6, sleeve());
    // The fist has already returned, which leaves the pistol as the only one-handed weapon.
    bool two_hands = f.w != Weapon::pistol;
    if (two_hands)
    {
        // The second hand goes to the chainsaw's top handle or under the barrels of the other
        // guns. While loading shells it moves back beside the hinge of the open double shotgun and
        // holds two red shells, one for each barrel.
        Vec3 fore = d + (f.w == Weapon::chainsaw ? Vec3{0, 0, 7} : Vec3{12, 0, -2.5});
        if (f.shells)
            fore = d + Vec3{2, 4, 2};
        m.sphere(fore + Vec3{0, 1.5, 0}, 2.6, glove());
        m.limb(fore + Vec3{-1, 2.5, -1.5}, fore + Vec3{-18, 14, -24}, 2.6, 3.6, sleeve());
        if (f.shells)
            for (int s = -1; s <= 1; s += 2)
                m.bar(fore + Vec3{1, s * 1.1, 1.5}, fore + Vec3{6, s * 1.1, 1.5}, 0.9, 0.9, mat(R_RED, 0.3, 1.0));
    }
}

// The camera shared by guns, hands and flashes. It sits behind and above the gun's origin, and
// changing it for one kind of picture alone would pull flashes away from their muzzles.
View eye_view()
{
    View v;
    v.perspective = true;
    v.yaw = 0;
    v.pitch = 12;
    v.eye = {-26, 0, 14};
    v.focal = 200;
    v.edge = 2;
    v.crease = 2;
    v.light_back = 0.3;
    v.light_up = 0.9;
    v.light_right = -0.45;
    v.ambient = 0.25;
    v.fog = 0.008;
    return v;
}

// Keeps only rows the screen can show (at most 100 rows below the view centre).
Rendered clip_bottom(Rendered r)
{
    // The top offset is the row of the view centre, so rows 0 to topoffset + 100 remain. With an
    // offset of 40 and a height of 200, 141 rows are kept. Cutting at the bottom leaves both
    // offsets valid. If the limit is zero or negative the picture is returned whole.
    int keep = std::min(r.img.height, r.topoffset + 101);
    if (keep < r.img.height && keep > 0)
    {
        Image out = blank(r.img.width, keep);
        for (int y = 0; y < keep; y++)
            for (int x = 0; x < r.img.width; x++)
                if (r.img.opaque(x, y))
                    put(out, x, y, r.img.at(x, y));
        r.img = out;
    }
    return r;
}

void add_fp(Assets &a, const std::string &name, Rendered r)
{
    r = clip_bottom(r);
    int left, top;
    r.img = crop(r.img, &left, &top);
    // Cropping removes blank columns and rows at the left and top, so the offsets shrink by the
    // same amounts and still mark the view centre. If the centre was at column 90 and 20 columns
    // went, it is now at column 70.
    r.leftoffset -= left;
    r.topoffset -= top;
    // The 159 and 68 here and the 160 and 84 in the preview below describe one resting position,
    // so a change to one pair needs a matching change to the other.
    a.sprite(name, r.img, r.leftoffset - 159, r.topoffset - 68, "weapons");
    if (a.previews())
    {
        // The frame as the player sees it: a 320 x 168 view, the picture
        // placed as the engine places a weapon sprite at rest.
        Image view(320, 168, shade(R_GREY, 0.7));
        blit(view, r.img, 160 - r.leftoffset, 84 - r.topoffset);
        a.preview("weapons-view", name, view);
    }
}

Rendered render_gun(const FpFrame &f)
{
    Model m;
    if (f.w != Weapon::fist)
        place_weapon(m, f);
    hands(m, f);
    return render(m, eye_view());
}

Rendered render_flash(const FlashFrame &fl)
{
    Model gun;
    // This scratch model is never rendered. It exists to run the gun through its pose and obtain
    // the muzzle, so the finished picture holds the flash alone and the pose passed in has to
    // match the gun frame it is shown with.
    Vec3 muzzle = fl.at.w == Weapon::fist ? Vec3{} : place_weapon(gun, fl.at);
    Model m;
    double s = fl.size;
    Ramp core = fl.ramp;
    Ramp outer = fl.ramp == R_YELLOW ? R_ORANGE : fl.ramp;
    m.sphere(muzzle + Vec3{s * 0.5, 0, 0}, s, glow(core, 0.0, 0.5));
    // Seeding from shape and size makes a flash come out the same on every run: shape 1 at size
    // 4.5 gives seed 76. Each blob draws three numbers in a fixed order (angle, forward distance,
    // radius), so adding or reordering a draw changes the existing flashes.
    Rng rng(uint64_t(fl.shape * 31 + int(s * 10)));
    int n = 5 + fl.shape;
    for (int i = 0; i < n; i++)
    {
        double a = rng.unit() * 2 * PI;
        // Blobs start 0.6 sizes ahead of the muzzle and are spread on a ring of 0.9 sizes around
        // the barrel axis, which gives a ragged burst around the core.
        Vec3 off{s * (0.6 + rng.unit()), std::cos(a) * s * 0.9, std::sin(a) * s * 0.9};
        m.sphere(muzzle + off, s * (0.35 + 0.3 * rng.unit()), glow(outer, 0.0, 0.7));
    }
    View v = eye_view();
    v.edge = 0;
    v.crease = 0;
    return render(m, v);
}

} // namespace

void add_weapon_sprites(Assets &a, const std::vector<SpriteFrames> &frames)
{
    // Number of frames the caller lists for a name, taken from the first match. An absent name
    // gives 0, so its loop does nothing and no sprite is added.
    auto need = [&](const char *name) {
        for (const SpriteFrames &sf : frames)
            if (sf.name == name)
                return int(sf.frames.size());
        return 0;
    };
    auto gun = [](Weapon w) {
        FpFrame f;
        f.w = w;
        return f;
    };

    // Fist.
    {
        FpFrame f = gun(Weapon::fist);
        const Vec3 pos[4] = {{2, -9, -5}, {8, -6, -1}, {16, -2, 3}, {14, -1, 4}};
        for (int i = 0; i < need("PUNG"); i++)
        {
            FpFrame g = f;
            // Clamping the index lets the caller ask for more frames than the table holds; the
            // extra ones repeat the last pose. The other pose tables indexed through std::min work
            // the same way.
            g.shift = pos[std::min(i, 3)];
            add_fp(a, std::string("PUNG") + frame_letter(i) + "0", render_gun(g));
        }
    }
    // Pistol.
    FpFrame pistol = gun(Weapon::pistol);
    pistol.shift = {0, -2, 0};
    {
        const double lift[3] = {0, 12, 6}, back[3] = {0, 2, 1};
        for (int i = 0; i < need("PISG"); i++)
        {
            FpFrame g = pistol;
            g.lift = lift[std::min(i, 2)];
            g.back = back[std::min(i, 2)];
            add_fp(a, std::string("PISG") + frame_letter(i) + "0", render_gun(g));
        }
        // Lift and recoil equal the second PISG frame, so the flash sits on the muzzle of the gun
        // as drawn in that frame.
        FpFrame fired = pistol;
        fired.lift = 12;
        fired.back = 2;
        for (int i = 0; i < need("PISF"); i++)
            add_fp(a, std::string("PISF") + frame_letter(i) + "0", render_flash({fired, 4.5, R_YELLOW, i}));
    }
    // Shotgun.
    FpFrame shotgun = gun(Weapon::shotgun);
    {
        const double pump[5] = {0, 0.5, 1, 0.5, 0}, lift[5] = {0, 6, 10, 4, 0};
        for (int i = 0; i < need("SHTG"); i++)
        {
            FpFrame g = shotgun;
            g.pose.pump = pump[std::min(i, 4)];
            g.lift = lift[std::min(i, 4)];
            // The gun sinks by up to 2 units as the pump comes back. In the third frame pump is 1,
            // which means 2 units down, 10 degrees of lift and the fore-end fully back.
            g.shift = {0, 0, -2.0 * g.pose.pump};
            add_fp(a, std::string("SHTG") + frame_letter(i) + "0", render_gun(g));
        }
        for (int i = 0; i < need("SHTF"); i++)
            add_fp(a, std::string("SHTF") + frame_letter(i) + "0",
                   render_flash({shotgun, i == 0 ? 6.5 : 4.5, R_YELLOW, i}));
    }
    // Double shotgun: frames A..H the gun, I and J its flashes.
    FpFrame ssg = gun(Weapon::supershotgun);
    {
        // One row for each gun frame: fire, break open, load, close. Negative lift tips the muzzle
        // down and adds to the hinge angle, so at lift -8 and open 1 the barrels point 28 + 8 = 36
        // degrees down. Only the sixth row shows the shells.
        struct
        {
            double lift, open, z;
            bool shells;
        } seq[8] = {{0, 0, 0, false},   {14, 0, 0, false}, {6, 0, -3, false}, {-4, 0.5, -4, false},
                    {-8, 1, -6, false}, {-8, 1, -6, true}, {-4, 0.4, -4, false}, {2, 0, -1, false}};
        int n = need("SHT2");
        for (int i = 0; i < n; i++)
        {
            // Must come before seq is indexed, since the table ends at 7. Passing i on as the
            // shape gives these flashes 13 and 14 blobs, against 5 and 6 for the pistol's first
            // two.
            if (i >= 8)
            {
                add_fp(a, std::string("SHT2") + frame_letter(i) + "0",
                       render_flash({ssg, i == 8 ? 7.5 : 5.5, R_YELLOW, i}));
                continue;
            }
            FpFrame g = ssg;
            g.lift = seq[i].lift;
            g.pose.open = seq[i].open;
            g.shift = {0, 0, seq[i].z};
            g.shells = seq[i].shells;
            add_fp(a, std::string("SHT2") + frame_letter(i) + "0", render_gun(g));
        }
    }
    // Chaingun.
    FpFrame cgun = gun(Weapon::chaingun);
    for (int i = 0; i < need("CHGG"); i++)
    {
        FpFrame g = cgun;
        // 45 is not a multiple of the 60 degree barrel spacing, so the second frame shows the
        // barrels in visibly different places.
        g.pose.spin = 45 * i;
        g.back = i;
        add_fp(a, std::string("CHGG") + frame_letter(i) + "0", render_gun(g));
    }
    for (int i = 0; i < need("CHGF"); i++)
        add_fp(a, std::string("CHGF") + frame_letter(i) + "0", render_flash({cgun, 4.5 + i, R_YELLOW, i + 2}));
    // Rocket launcher.
    FpFrame rl = gun(Weapon::launcher);
    for (int i = 0; i < need("MISG"); i++)
    {
        FpFrame g = rl;
        g.back = i ? 3 : 0;
        g.lift = i ? 5 : 0;
        add_fp(a, std::string("MISG") + frame_letter(i) + "0", render_gun(g));
    }
    {
        // Same recoil and lift as the MISG frames after the first, so the flashes start at the
        // kicked-back muzzle. The flash grows from 5 to 9, then shrinks while turning from yellow
        // to orange.
        FpFrame fired = rl;
        fired.back = 3;
        fired.lift = 5;
        const double size[4] = {5, 9, 8, 5};
        const Ramp ramp[4] = {R_YELLOW, R_YELLOW, R_ORANGE, R_ORANGE};
        for (int i = 0; i < need("MISF"); i++)
            add_fp(a, std::string("MISF") + frame_letter(i) + "0",
                   render_flash({fired, size[std::min(i, 3)], ramp[std::min(i, 3)], i}));
    }
    // Chainsaw: A, B running while cutting; C, D idling.
    FpFrame saw = gun(Weapon::chainsaw);
    saw.shift = {0, 0, -2};
    for (int i = 0; i < need("SAWG"); i++)
    {
        FpFrame g = saw;
        // Odd frames move the teeth by half a spacing, so alternating two frames reads as a
        // running chain.
        g.pose.spin = (i % 2) * 0.5;
        bool cutting = i < 2;
        // Cutting pushes the saw 3 units forward and shakes it 1 unit to either side; idling
        // shakes it by 0.4. Odd frames also rise by 0.8. The sum is added to the resting shift, so
        // the base height of -2 is kept.
        g.shift = g.shift + Vec3{cutting ? 3.0 : 0.0, (i % 2 ? 1.0 : -1.0) * (cutting ? 1.0 : 0.4),
                                 (i % 2 ? 0.8 : 0.0)};
        add_fp(a, std::string("SAWG") + frame_letter(i) + "0", render_gun(g));
    }
    // Plasma rifle.
    FpFrame pl = gun(Weapon::plasma);
    for (int i = 0; i < need("PLSG"); i++)
    {
        FpFrame g = pl;
        g.pose.charge = i == 0 ? 1.0 : 0.3;
        add_fp(a, std::string("PLSG") + frame_letter(i) + "0", render_gun(g));
    }
    for (int i = 0; i < need("PLSF"); i++)
        add_fp(a, std::string("PLSF") + frame_letter(i) + "0", render_flash({pl, 5.0 + i, R_TEAL, i}));
    // The big gun.
    FpFrame bfg = gun(Weapon::bfg);
    for (int i = 0; i < need("BFGG"); i++)
    {
        FpFrame g = bfg;
        g.pose.charge = i == 0 ? 0.4 : 1.0;
        g.back = i ? 2 : 0;
        add_fp(a, std::string("BFGG") + frame_letter(i) + "0", render_gun(g));
    }
    {
        // Recoil matches the BFGG frames after the first. Charge only alters materials and does
        // not move the muzzle.
        FpFrame fired = bfg;
        fired.pose.charge = 1;
        fired.back = 2;
        for (int i = 0; i < need("BFGF"); i++)
            add_fp(a, std::string("BFGF") + frame_letter(i) + "0", render_flash({fired, i == 0 ? 12.0 : 8.0, R_GREEN, i}));
    }
}

} // namespace samplegame
