/*
 * Turns sprite designs into picture lumps, one frame of the engine's table at a time. add_sprites
 * gathers the designs, looks each sprite up by name and sends its frames through draw, which
 * renders a model or takes a ready picture, and add, which stores the result with its offsets.
 * Rotating frames come out as five pictures, other frames as one, and a sprite without a design as
 * a labelled placeholder. Weapon sprites are left to add_weapon_sprites at the end. design_picture
 * uses the same drawing path for a single view and stores nothing.
 */
#include "sg_sprites.h"

#include "sg_font.h"
#include "sg_weapons.h"

#include <cstdio>
#include <map>

namespace samplegame
{

namespace
{

// A picture that says what is missing, for a sprite without a design.
Rendered placeholder(const std::string &name, int frame)
{
    Rendered r;
    std::string label = name + frame_letter(frame);
    Image text = text_image(label, {.ramp = R_YELLOW, .shadow = 0});
    r.img = Image(text.width + 4, 16, ramp_index(R_RED, 10));
    blit(r.img, text, 2, 4);
    r.leftoffset = r.img.width / 2;
    r.topoffset = r.img.height;
    return r;
}

std::string lump(const std::string &name, int frame, int rot)
{
    return name + frame_letter(frame) + char('0' + rot);
}

// One picture for two rotations: frame 0 with 2 and 8 gives the name followed by A2A8, and the
// engine mirrors the picture for the second one.
std::string lump2(const std::string &name, int frame, int rot, int rot2)
{
    return lump(name, frame, rot) + frame_letter(frame) + char('0' + rot2);
}

// A flat picture wins unless the frame rotates and a model exists. A design needs at least one of
// the two, since calling an empty std::function throws.
Rendered draw(const SpriteDesign &d, int frame, const FrameInfo &fi, const View &v, bool rotating)
{
    if (d.picture && !(rotating && d.model))
        return d.picture(frame, fi);
    Model m;
    d.model(m, frame, fi);
    return render(m, v);
}

void add(Assets &a, const std::string &name, const Rendered &r, int sink, const std::string &sheet)
{
    // A smaller top offset draws the picture lower, so its last `sink` rows end up below the
    // floor.
    a.sprite(name, r.img, r.leftoffset, r.topoffset - sink, sheet);
    // The first picture of every sprite on one sheet.
    if (name[4] == 'A' && (name[5] == '0' || name[5] == '1'))
        a.preview("sprites-overview", name.substr(0, 4), r.img);
}

} // namespace

Rendered design_picture(const std::string &name, int frame, const FrameInfo &fi, double yaw, double scale,
                        double pitch)
{
    std::vector<SpriteDesign> designs;
    monster_designs(designs);
    thing_designs(designs);
    effect_designs(designs);
    for (const SpriteDesign &d : designs)
        if (d.name == name)
        {
            View v = d.view;
            v.yaw = yaw;
            v.scale = scale;
            v.pitch = pitch;
            return draw(d, frame, fi, v, d.model != nullptr);
        }
    return placeholder(name, frame);
}

void add_sprites(Assets &assets)
{
    std::vector<SpriteDesign> designs;
    monster_designs(designs);
    thing_designs(designs);
    effect_designs(designs);
    std::map<std::string, const SpriteDesign *> by_name;
    // The map points into designs, so that vector must not grow or move from here on.
    for (const SpriteDesign &d : designs)
        by_name[d.name] = &d;

    std::vector<SpriteFrames> all = sprite_frames();
    for (const SpriteFrames &sf : all)
    {
        if (sf.frames.empty())
            continue;
        if (sf.name == "ZIV1")
            continue; // the engine's own invisible frame
        if (is_weapon_sprite(sf.name))
            continue;
        auto it = by_name.find(sf.name);
        if (it == by_name.end())
        {
            std::fprintf(stderr, "makesample: no design for sprite %s; drawing a placeholder\n", sf.name.c_str());
            for (size_t f = 0; f < sf.frames.size(); f++)
                add(assets, lump(sf.name, int(f), 0), placeholder(sf.name, int(f)), 0, "missing");
            continue;
        }
        const SpriteDesign &d = *it->second;
        std::string sheet = "sprites-" + sf.name;
        for (size_t f = 0; f < sf.frames.size(); f++)
        {
            const FrameInfo &fi = sf.frames[f];
            bool dying = fi.role == Role::death || fi.role == Role::xdeath;
            // Dying frames ignore the directional flag but still rotate if rotating_frames lists
            // them.
            bool rot = (d.directional && !dying) ||
                       std::find(d.rotating_frames.begin(), d.rotating_frames.end(), int(f)) !=
                           d.rotating_frames.end();
            if (rot && d.model)
            {
                for (int k = 1; k <= 5; k++)
                {
                    View v = d.view;
                    v.yaw = rotation_yaw(k);
                    Rendered r = draw(d, int(f), fi, v, true);
                    // Views 2, 3 and 4 also serve 8, 7 and 6 (10 - k); front and back stand alone.
                    std::string name = (k == 1 || k == 5) ? lump(sf.name, int(f), k)
                                                          : lump2(sf.name, int(f), k, 10 - k);
                    add(assets, name, r, d.sink, sheet);
                }
            }
            else
            {
                View v = d.view;
                if (dying)
                {
                    v.yaw = d.death_yaw;
                    v.pitch = d.death_pitch;
                }
                add(assets, lump(sf.name, int(f), 0), draw(d, int(f), fi, v, false), d.sink, sheet);
            }
        }
    }
    add_weapon_sprites(assets, all);
}

} // namespace samplegame
