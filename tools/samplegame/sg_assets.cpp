/*
 * Collects the sample game's output by kind, encoding images to picture or flat data as they
 * arrive. Each lump or texture name is first reserved in one shared set, so a repeat throws before
 * its data is stored. With previews on, the unencoded image is also kept under its sheet.
 */
#include "sg_assets.h"

namespace samplegame
{

void Assets::claim(const std::string &name, const char *space)
{
    // The prefix separates namespaces: pictures, raw lumps and patches share "g" and can't reuse
    // each other's names, while a sprite or flat may. The key uses the lump_name form, so
    // spellings it maps together collide.
    std::string key = std::string(space) + ":" + wadkit::lump_name(name);
    if (!names_.insert(key).second)
        throw wadkit::Error("sample game: lump " + name + " made twice");
}

void Assets::picture(const std::string &name, const Image &img, int leftoffset, int topoffset,
                     const std::string &sheet)
{
    claim(name, "g");
    global.push_back({wadkit::lump_name(name), wadkit::encode_picture(img, leftoffset, topoffset)});
    if (previews_)
        sheets[sheet].push_back({name, img});
}

void Assets::lump(const std::string &name, wadkit::Bytes data)
{
    claim(name, "g");
    global.push_back({wadkit::lump_name(name), std::move(data)});
}

void Assets::patch(const std::string &name, const Image &img, const std::string &sheet)
{
    claim(name, "g");
    patches.push_back({wadkit::lump_name(name), wadkit::encode_picture(img)});
    if (previews_)
        sheets[sheet].push_back({name, img});
}

void Assets::sprite(const std::string &name, const Image &img, int leftoffset, int topoffset,
                    const std::string &sheet)
{
    claim(name, "s");
    sprites.push_back({wadkit::lump_name(name), wadkit::encode_picture(img, leftoffset, topoffset)});
    if (previews_)
        sheets[sheet].push_back({name, img});
}

void Assets::flat(const std::string &name, const Image &img)
{
    claim(name, "f");
    flats.push_back({wadkit::lump_name(name), wadkit::encode_flat(img)});
    if (previews_)
        sheets["flats"].push_back({name, img});
}

void Assets::texture(const wadkit::TextureDef &def)
{
    // Textures have their own "t:" space, so a texture may carry the same name as a patch.
    if (!names_.insert("t:" + wadkit::lump_name(def.name)).second)
        throw wadkit::Error("sample game: texture " + def.name + " made twice");
    textures.push_back(def);
}

void Assets::preview(const std::string &sheet, const std::string &label, const Image &img)
{
    if (previews_)
        sheets[sheet].push_back({label, img});
}

} // namespace samplegame
