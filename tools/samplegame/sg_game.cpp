#include "sg_game.h"

#include "sg_assets.h"
#include "sg_maps.h"
#include "sg_music.h"
#include "sg_screens.h"
#include "sg_sounds.h"
#include "sg_sprites.h"
#include "sg_textures.h"
#include "wadkit/palette.h"

#include <cstdio>

namespace samplegame
{

SampleWads build_sample(const std::string &preview_dir)
{
    Assets a(!preview_dir.empty());
    add_textures(a);
    add_sprites(a);
    add_screens(a);
    add_sounds(a);
    add_music(a);

    SampleWads w;
    wadkit::Wad &g = w.game;
    g.add("PLAYPAL", wadkit::make_playpal(palette()));
    g.add("COLORMAP", wadkit::make_colormap(palette()));
    for (const wadkit::Lump &l : a.global)
        g.add(l.name, l.data);
    wadkit::TextureLumps tl = wadkit::build_textures(a.textures);
    g.add("TEXTURE1", tl.texture);
    g.add("PNAMES", tl.pnames);

    MapNames names;
    for (const wadkit::TextureDef &t : a.textures)
        names.textures.push_back(t.name);
    for (const wadkit::Lump &l : a.flats)
        names.flats.push_back(l.name);
    std::vector<wadkit::MapData> maps = game_maps(names);
    for (const wadkit::MapData &m : maps)
        wadkit::add_map(g, m);
    if (!preview_dir.empty())
        for (const wadkit::MapData &m : maps)
            write_png(preview_dir + "/plan-" + m.name + ".png", map_plan(m));
    for (const wadkit::Lump &l : a.patches)
        g.add(l.name, l.data);
    for (const wadkit::MapData &m : bench_maps(names))
    {
        wadkit::add_map(w.bench, m);
        if (!preview_dir.empty())
            write_png(preview_dir + "/plan-bench-" + m.name + ".png", map_plan(m));
    }
    g.marker("S_START");
    for (const wadkit::Lump &l : a.sprites)
        g.add(l.name, l.data);
    g.marker("S_END");
    g.marker("F_START");
    for (const wadkit::Lump &l : a.flats)
        g.add(l.name, l.data);
    g.marker("F_END");

    if (!preview_dir.empty())
        for (const auto &[name, items] : a.sheets)
            write_png(preview_dir + "/" + name + ".png",
                      sheet(items, name == "weapons-view" || name == "screens" ? 1 : 2, 1700));
    return w;
}

} // namespace samplegame
