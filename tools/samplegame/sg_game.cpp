/*
 * Builds all parts of the sample game in memory and lays them out as two archives. Textures and
 * flats come first, because the map builders are handed their names; the maps follow, because the
 * par times that go into the texts are worked out from them. The other parts then add their lumps
 * to the same Assets object, from which the game archive is filled in a fixed order. The benchmark
 * maps go into the second archive, and previews are written at the end if a directory was given.
 */
#include "sg_game.h"

#include "sg_assets.h"
#include "sg_maps.h"
#include "sg_music.h"
#include "sg_screens.h"
#include "sg_sounds.h"
#include "sg_sprites.h"
#include "sg_texts.h"
#include "sg_textures.h"
#include "wadkit/palette.h"

#include <algorithm>

namespace samplegame
{

namespace
{

// Used for the par time alone; a kind not listed here counts as no monster.
bool monster(int ed)
{
    static const int kinds[] = {ed::ZOMBIE, ed::SERGEANT, ed::CHAINGUY, ed::IMP,      ed::DEMON,   ed::SPECTRE,
                                ed::CACO,   ed::BARON,    ed::KNIGHT,   ed::SKULL,    ed::REVENANT, ed::MANCUBUS,
                                ed::ARACHNO, ed::PAIN,    ed::VILE,     ed::SPIDER,   ed::CYBER,   ed::SS};
    return std::find(std::begin(kinds), std::end(kinds), ed) != std::end(kinds);
}

// Par time (seconds, a multiple of 5) from the size of the map and its
// population.
int par_time(const wadkit::MapData &m)
{
    int monsters = 0;
    for (const wadkit::MapThing &t : m.things)
        monsters += monster(t.type);
    // 20 sectors and 17 monsters give 20 + 40 + 51 = 111, which the next line rounds up to 115
    // before limiting it to 60..600.
    int s = 20 + 2 * int(m.sectors.size()) + 3 * monsters;
    return std::clamp((s + 4) / 5 * 5, 60, 600);
}

} // namespace

SampleWads build_sample(const std::string &preview_dir)
{
    Assets a(!preview_dir.empty());
    add_textures(a);

    MapNames names;
    for (const wadkit::TextureDef &t : a.textures)
        names.textures.push_back(t.name);
    for (const wadkit::Lump &l : a.flats)
        names.flats.push_back(l.name);
    std::vector<wadkit::MapData> maps = game_maps(names);
    std::vector<wadkit::MapData> bench = bench_maps(names);
    std::vector<int> pars;
    for (const wadkit::MapData &m : maps)
        pars.push_back(par_time(m));

    add_texts(a, pars);
    add_sprites(a);
    add_screens(a);
    add_sounds(a);
    add_music(a);

    // The IWAD: palettes and colour map, the global lumps (texts, sounds,
    // music, pictures), the maps, the wall textures and their patches, then
    // the sprites and the flats between their markers.
    SampleWads w;
    wadkit::Wad &g = w.game;
    g.add("PLAYPAL", wadkit::make_playpal(palette()));
    g.add("COLORMAP", wadkit::make_colormap(palette()));
    for (const wadkit::Lump &l : a.global)
        g.add(l.name, l.data);
    for (const wadkit::MapData &m : maps)
        wadkit::add_map(g, m);
    // TEXTURE1 names patches by their position in PNAMES, so both lumps have to come from the same
    // call.
    wadkit::TextureLumps tl = wadkit::build_textures(a.textures);
    g.add("TEXTURE1", tl.texture);
    g.add("PNAMES", tl.pnames);
    for (const wadkit::Lump &l : a.patches)
        g.add(l.name, l.data);
    g.marker("S_START");
    for (const wadkit::Lump &l : a.sprites)
        g.add(l.name, l.data);
    g.marker("S_END");
    g.marker("F_START");
    for (const wadkit::Lump &l : a.flats)
        g.add(l.name, l.data);
    g.marker("F_END");

    for (const wadkit::MapData &m : bench)
        wadkit::add_map(w.bench, m);

    if (!preview_dir.empty())
    {
        for (const auto &[name, items] : a.sheets)
            write_png(preview_dir + "/" + name + ".png",
                      sheet(items, name == "weapons-view" || name == "screens" ? 1 : 2, 1700));
        for (const wadkit::MapData &m : maps)
            write_png(preview_dir + "/plan-" + m.name + ".png", map_plan(m));
        for (const wadkit::MapData &m : bench)
            write_png(preview_dir + "/plan-bench-" + m.name + ".png", map_plan(m));
    }
    return w;
}

} // namespace samplegame
