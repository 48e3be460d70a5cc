// The collection the sample game's lumps are gathered into before the WAD
// is written, by kind (global lumps, wall patches, sprites, flats, texture
// definitions), with optional preview pictures grouped by sheet.
#pragma once

#include "sg_preview.h"
#include "wadkit/texture.h"
#include "wadkit/wad.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace samplegame
{

class Assets
{
  public:
    explicit Assets(bool previews = false) : previews_(previews) {}

    std::vector<wadkit::Lump> global;  // in the order added
    std::vector<wadkit::Lump> patches; // wall patches (global lumps too)
    std::vector<wadkit::Lump> sprites; // between S_START and S_END
    std::vector<wadkit::Lump> flats;   // between F_START and F_END
    std::vector<wadkit::TextureDef> textures;
    std::map<std::string, std::vector<SheetItem>> sheets;

    bool previews() const { return previews_; }

    // A picture lump in the global namespace.
    void picture(const std::string &name, const Image &img, int leftoffset = 0, int topoffset = 0,
                 const std::string &sheet = "pictures");
    void lump(const std::string &name, wadkit::Bytes data);
    void patch(const std::string &name, const Image &img, const std::string &sheet = "patches");
    void sprite(const std::string &name, const Image &img, int leftoffset, int topoffset,
                const std::string &sheet = "sprites");
    void flat(const std::string &name, const Image &img);
    void texture(const wadkit::TextureDef &def);

    // Adds a preview without a lump.
    void preview(const std::string &sheet, const std::string &label, const Image &img);

  private:
    void claim(const std::string &name, const char *space);
    bool previews_;
    std::set<std::string> names_;
};

} // namespace samplegame
