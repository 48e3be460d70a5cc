// Fixtures for the renderer tests: a procedural palette, colour map,
// pictures, textures, flats and sprites written to a temporary WAD; grid
// maps built straight into the map records (square cells, one subsector per
// cell, a BSP of axis-aligned partitions); map objects linked by hand; and
// 8-bit index images stored as binary PGM files.
#pragma once

#include "d_player.h"
#include "i_system.h"
#include "m_argv.h"
#include "m_bytes.h"
#include "m_misc.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "r_data.h"
#include "r_draw.h"
#include "r_main.h"
#include "r_sky.h"
#include "r_things.h"
#include "v_video.h"
#include "vorndata.h"
#include "vorndef.h"
#include "w_wad.h"
#include "z_zone.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace rtest
{
namespace fs = std::filesystem;

struct TempDir
{
    fs::path path;
    TempDir()
    {
        // mkdtemp replaces the X characters in place, so the template has to be a writable array
        // and not a pointer to a string literal.
        char tmpl[] = "/tmp/tavlin_renderXXXXXX";
        const char *p = mkdtemp(tmpl);
        path = p ? p : "/tmp";
    }
    ~TempDir()
    {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string operator/(const std::string &n) const { return (path / n).string(); }
};

struct Lump
{
    std::string name;
    std::vector<byte> data;
};

// Lays the file out as a 12-byte header, the lump data back to back, then the directory. The
// header is written before the directory's position is known, so offset 8 is filled in afterwards.
// One lump of 5 bytes lands at offset 12 and the directory at 17.
inline std::vector<byte> WadBytes(const std::vector<Lump> &lumps)
{
    ByteWriter w;
    w.bytes("PWAD", 4);
    w.u32le((uint32_t)lumps.size());
    w.u32le(0); // directory offset, patched below
    std::vector<uint32_t> pos;
    for (const Lump &l : lumps)
    {
        // Remembers where the data starts, because the directory entries that need these offsets
        // come after the data of the last lump. An empty marker such as F_START also gets an
        // offset, with size 0.
        pos.push_back((uint32_t)w.size());
        w.bytes(l.data.data(), l.data.size());
    }
    w.put_u32le_at(8, (uint32_t)w.size());
    for (size_t i = 0; i < lumps.size(); i++)
    {
        w.u32le(pos[i]);
        w.u32le((uint32_t)lumps[i].data.size());
        w.name(lumps[i].name.c_str(), 8);
    }
    return w.buffer();
}

inline void WriteFile(const std::string &path, const std::vector<byte> &bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write((const char *)bytes.data(), (std::streamsize)bytes.size());
}

// ---- Palette and colour map ----------------------------------------------
// 16 hue groups of 16 brightness levels: index = group * 16 + level, level
// 15 the brightest.
inline std::vector<byte> Palette()
{
    static const int base[16][3] = {{255, 255, 255}, {255, 40, 40},  {40, 255, 40},  {60, 60, 255},
                                    {255, 255, 40},  {40, 255, 255}, {255, 40, 255}, {255, 140, 20},
                                    {170, 110, 50},  {255, 150, 190}, {170, 255, 60}, {30, 30, 140},
                                    {30, 150, 150},  {140, 50, 200}, {140, 140, 40}, {255, 230, 200}};
    // Room for 14 palettes of 768 bytes. The loop fills just the first; the other 13 stay zero,
    // which is black.
    std::vector<byte> pal(768 * 14);
    // Level + 1 sixteenths of the base colour: for a component of 255, level 15 gives 255 and
    // level 0 gives 255 / 16 = 15, so the darkest level of a group is still not black.
    for (int i = 0; i < 256; i++)
        for (int c = 0; c < 3; c++)
            pal[i * 3 + c] = (byte)(base[i >> 4][c] * ((i & 15) + 1) / 16);
    return pal;
}

inline std::vector<byte> Colormap()
{
    std::vector<byte> cm(34 * 256);
    // The 32 light maps keep the hue in the high four bits and scale down the level in the low
    // four. Map 0 changes nothing; map 16 turns level 15 into 15 * 16 / 32 = 7; map 31 turns every
    // level into 0.
    for (int t = 0; t < 32; t++)
        for (int i = 0; i < 256; i++)
            cm[t * 256 + i] = (byte)((i & 0xf0) | ((i & 15) * (32 - t) / 32));
    for (int i = 0; i < 256; i++)
    {
        // The result is below 16 and so falls in group 0, the greys: level 15 of any hue becomes
        // index 0, level 0 becomes 15.
        cm[32 * 256 + i] = (byte)(15 - (i & 15)); // inverse grey
        cm[33 * 256 + i] = (byte)i;
    }
    return cm;
}

// A colour map that turns everything to one hue (for height-transfer
// sectors' colour maps).
inline std::vector<byte> TintColormap(int group)
{
    // Starts from the normal maps so that the darkening stays the same and just the hue is
    // replaced. Maps 32 and 33 are not touched by the loop and keep their normal contents.
    std::vector<byte> cm = Colormap();
    for (int t = 0; t < 32; t++)
        for (int i = 0; i < 256; i++)
            cm[t * 256 + i] = (byte)(group * 16 + (cm[t * 256 + i] & 15));
    return cm;
}

// A simple, visible translucency table: the foreground's hue with the
// average brightness of both.
inline std::vector<byte> SimpleTranmap()
{
    std::vector<byte> t(65536);
    // The background picks the row and the foreground the column, so the table is not symmetric.
    // Foreground 28 (group 1, level 12) over background 36 (group 2, level 4) gives 16 + (12 + 4)
    // / 2 = 24.
    for (int b = 0; b < 256; b++)
        for (int f = 0; f < 256; f++)
            t[b * 256 + f] = (byte)((f & 0xf0) | (((f & 15) + (b & 15)) / 2));
    return t;
}

// ---- Pictures ------------------------------------------------------------
// pixel(x, y) gives a palette index or -1 for transparent.
inline std::vector<byte> Picture(int w, int h, int leftoffset, int topoffset,
                                 const std::function<int(int, int)> &pixel)
{
    ByteWriter out;
    out.s16le((int16_t)w);
    out.s16le((int16_t)h);
    out.s16le((int16_t)leftoffset);
    out.s16le((int16_t)topoffset);
    // Reserves the column offset table. Each entry is filled in when its column begins, since the
    // length of the columns before it depends on their holes.
    size_t ofs = out.size();
    out.zeros(4 * (size_t)w);
    for (int x = 0; x < w; x++)
    {
        out.put_u32le_at(ofs + 4 * x, (uint32_t)out.size());
        int y = 0;
        while (y < h)
        {
            while (y < h && pixel(x, y) < 0)
                y++;
            if (y >= h)
                break;
            int start = y;
            // A post ends at a hole, at the bottom or after 128 pixels. A solid run of 200 becomes
            // two posts, one at row 0 with 128 pixels and one at row 128 with 72.
            while (y < h && pixel(x, y) >= 0 && y - start < 128)
                y++;
            // The start row is stored in one byte and 0xff there means the end of the column, so
            // posts have to start above row 255.
            out.u8((uint8_t)start);
            out.u8((uint8_t)(y - start));
            // The format has one padding byte before and one after the pixels of a post. Readers
            // step over both, so leaving either out would shift the posts that follow.
            out.u8(0);
            for (int r = start; r < y; r++)
                out.u8((uint8_t)pixel(x, r));
            out.u8(0);
        }
        // Ends the column. A fully transparent column consists of this byte alone.
        out.u8(0xff);
    }
    return out.buffer();
}

inline std::vector<byte> Flat(const std::function<int(int, int)> &pixel)
{
    std::vector<byte> f(4096);
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++)
            f[y * 64 + x] = (byte)pixel(x, y);
    return f;
}

struct TexPatch
{
    std::string patch;
    int originx, originy;
};

struct TexDef
{
    std::string name;
    int width, height;
    std::vector<TexPatch> patches;
};

inline std::vector<byte> Pnames(const std::vector<std::string> &names)
{
    ByteWriter w;
    w.s32le((int32_t)names.size());
    for (const auto &n : names)
        w.name(n.c_str(), 8);
    return w.buffer();
}

// Writes a texture directory: a count, an offset table filled in as the records are written, then
// the records. pnames must be the same list, in the same order, as the one given to Pnames,
// because patches are stored as positions in it.
inline std::vector<byte> TextureLump(const std::vector<TexDef> &defs, const std::vector<std::string> &pnames)
{
    ByteWriter w;
    w.s32le((int32_t)defs.size());
    size_t dir = w.size();
    w.zeros(4 * defs.size());
    for (size_t i = 0; i < defs.size(); i++)
    {
        w.put_u32le_at(dir + 4 * i, (uint32_t)w.size());
        const TexDef &d = defs[i];
        w.name(d.name.c_str(), 8);
        w.u32le(0);
        w.s16le((int16_t)d.width);
        w.s16le((int16_t)d.height);
        w.u32le(0);
        w.s16le((int16_t)d.patches.size());
        for (const TexPatch &p : d.patches)
        {
            int index = -1;
            // There is no early exit, so with a repeated name the last position counts. A patch
            // that is not in the list is written as -1.
            for (size_t k = 0; k < pnames.size(); k++)
                if (pnames[k] == p.patch)
                    index = (int)k;
            w.s16le((int16_t)p.originx);
            w.s16le((int16_t)p.originy);
            w.s16le((int16_t)index);
            // Two filler fields that bring the patch record to its ten bytes; the next record
            // would be read from the wrong place without them.
            w.s16le(1);
            w.s16le(0);
        }
    }
    return w.buffer();
}

// ---- The standard asset set ----------------------------------------------
// Names of the sprite families of the test namelist, in order.
inline const char *const *SpriteNames()
{
    static const char *const names[] = {"ROTA", "BRIT", "MIRR", "PLYR", "WEAP", nullptr};
    return names;
}
enum
{
    TSPR_ROTA,
    TSPR_BRIT,
    TSPR_MIRR,
    TSPR_PLYR,
    TSPR_WEAP
};

// The inverse of the palette's split into group and level. The level must stay within 0 to 15, or
// the colour slips into a neighbouring group: Col(1, 16) is the same index as Col(2, 0).
inline int Col(int group, int level)
{
    return group * 16 + level;
}

// Lumps of the standard asset set; extra lumps go at the end.
inline std::vector<Lump> StandardLumps()
{
    std::vector<Lump> l;
    l.push_back({"PLAYPAL", Palette()});
    l.push_back({"COLORMAP", Colormap()});
    l.push_back({"TRANMAP", SimpleTranmap()});

    // Wall patches.
    l.push_back({"WALL1", Picture(64, 128, 0, 0, [](int x, int y) {
                     if (y < 8)
                         return Col(4, 15); // a top band shows the pegging
                     if (x == 0)
                         return Col(3, 15); // a left edge shows the offsets
                     // Bricks 64 wide and 16 high in running bond: the upright joint is at column
                     // 63 in even rows and at column 31 in odd ones. The brightness steps from 8
                     // to 15 over the eight rows, so a vertical shift of the texture can be read
                     // off the picture.
                     bool mortar = (y % 16) == 15 || ((x + ((y / 16) & 1) * 32) % 64) == 63;
                     return mortar ? Col(0, 6) : Col(1, 8 + (y / 16) % 8);
                 })});
    l.push_back({"WALL72", Picture(64, 72, 0, 0, [](int x, int y) {
                     if (y < 4)
                         return Col(0, 15);
                     return Col(2, 4 + (y * 11 / 72)) + ((x / 16) & 1 ? 0 : 0);
                 })});
    l.push_back({"WIDE96", Picture(96, 64, 0, 0, [](int x, int y) {
                     if (y < 4)
                         return Col(4, 14);
                     // Twelve upright bands of 8 columns, levels 3 to 14. The width of 96 is not a
                     // power of two, so wrapping it with a bit mask would give a visibly different
                     // picture.
                     return Col(5, 3 + x / 8);
                 })});
    l.push_back({"STEPP", Picture(64, 16, 0, 0, [](int x, int y) {
                     return (y == 0 || x % 16 == 0) ? Col(0, 12) : Col(8, 9);
                 })});
    // A grate: bars with holes.
    l.push_back({"GRATEP", Picture(64, 64, 0, 0, [](int x, int y) {
                     return (x % 16 < 4 || y % 16 < 4) ? Col(14, 12) : -1;
                 })});
    l.push_back({"GLASSP", Picture(64, 64, 0, 0, [](int x, int y) {
                     return (x + y) % 32 < 2 ? Col(15, 15) : Col(5, 12);
                 })});
    // Two patches of a multi-patch texture with a transparent gap.
    l.push_back({"MPATA", Picture(64, 64, 0, 0, [](int x, int y) {
                     return (y < 16 || y >= 48) ? Col(9, 12) : -1;
                 })});
    // In MULTI this patch starts at column 32. Its left part lands on columns 32 to 47, where it
    // fills the rows 16 to 47 that MPATA leaves open, so those columns take pixels from both
    // patches. Columns 48 to 63 keep a hole in those rows, and 64 to 71 are empty from top to
    // bottom.
    l.push_back({"MPATB", Picture(64, 64, 0, 0, [](int x, int y) {
                     return (x < 16 && y >= 16 && y < 48) ? Col(10, 12) : (x >= 40 ? Col(13, 10) : -1);
                 })});
    l.push_back({"SKYP", Picture(256, 128, 0, 0, [](int x, int y) {
                     // The skyline runs between rows 90 and 109. x * 7 % 64 repeats after 64
                     // columns, so the outline is the same in each quarter of the sky, and the
                     // bright column at the start of a quarter marks its edge.
                     int ridge = 90 + (int)(20 * ((x * 7 % 64) / 64.0));
                     if (x % 64 == 0)
                         return Col(4, 15);
                     return y > ridge ? Col(12, 5) : Col(11, 4 + y / 16);
                 })});

    std::vector<std::string> pnames = {"WALL1", "WALL72", "WIDE96", "STEPP", "GRATEP",
                                       "GLASSP", "MPATA", "MPATB", "SKYP"};
    l.push_back({"PNAMES", Pnames(pnames)});
    // The first entry is a filler: Doom treats texture number 0 as no texture, so a wall that used
    // the first texture would stay undrawn.
    std::vector<TexDef> tex1 = {
        {"AASTINKY", 64, 128, {{"WALL1", 0, 0}}},
        {"WALL1", 64, 128, {{"WALL1", 0, 0}}},
        {"WALL72", 64, 72, {{"WALL72", 0, 0}}},
        {"WIDE96", 96, 64, {{"WIDE96", 0, 0}}},
        {"STEP", 64, 16, {{"STEPP", 0, 0}}},
        {"GRATE", 64, 64, {{"GRATEP", 0, 0}}},
        {"GLASS", 64, 64, {{"GLASSP", 0, 0}}},
        {"MULTI", 96, 64, {{"MPATA", 0, 0}, {"MPATB", 32, 0}}},
    };
    std::vector<TexDef> tex2 = {{"SKY1", 256, 128, {{"SKYP", 0, 0}}}};
    l.push_back({"TEXTURE1", TextureLump(tex1, pnames)});
    l.push_back({"TEXTURE2", TextureLump(tex2, pnames)});

    // Doom finds flats by their place between F_START and F_END, and sprites between S_START and
    // S_END, so a new flat or sprite has to be added inside its pair of markers.
    l.push_back({"F_START", {}});
    l.push_back({"FLOOR1", Flat([](int x, int y) {
                     if (x < 4 && y < 4)
                         return Col(0, 15); // marks the flat's origin
                     return ((x / 8 + y / 8) & 1) ? Col(8, 10) : Col(8, 6);
                 })});
    l.push_back({"FLOOR2", Flat([](int x, int y) { return (x % 16 == 0 || y % 16 == 0) ? Col(10, 14) : Col(10, 5); })});
    l.push_back({"CEIL1", Flat([](int x, int y) { return (x % 8 == 4 && y % 8 == 4) ? Col(0, 14) : Col(11, 7); })});
    l.push_back({"WATER", Flat([](int x, int y) { return Col(3, 6 + ((x + y / 2) % 16) / 4); })});
    // Start gives this flat's number to the renderer as the sky, so planes that use it show SKY1
    // instead. Group 6 appears in no wall patch and no other flat, which makes this colour easy to
    // spot if the flat itself is drawn.
    l.push_back({"F_SKY1", Flat([](int, int) { return Col(6, 8); })});
    l.push_back({"F_END", {}});

    // Sprites. ROTA: eight directions, rotation r drawn with r+1 bars in
    // its own hue.
    l.push_back({"S_START", {}});
    for (int r = 1; r <= 8; r++)
    {
        char name[9];
        snprintf(name, sizeof name, "ROTAA%d", r);
        l.push_back({name, Picture(32, 48, 16, 48, [r](int x, int y) {
                         if (y < 4 || y >= 44 || x < 2 || x >= 30)
                             return Col(0, 15);
                         // Rotation r gets r bars, two columns wide with one column between them.
                         // Rotation 3 fills columns 4-5, 7-8 and 10-11 in rows 4 to 23; the eighth
                         // bar ends at column 26, clear of the frame.
                         if (y < 24 && x > 3 && (x - 4) / 3 < r && (x - 4) % 3 < 2)
                             return Col(4, 15);
                         if (x < 8 && y > 30)
                             return -1; // a notch shows the picture's left
                         return Col(r, 10);
                     })});
    }
    // BRIT: frame A normal, frame B full-bright; both bright colours.
    for (const char *n : {"BRITA0", "BRITB0"})
        l.push_back({n, Picture(24, 40, 12, 40, [](int x, int y) {
                         return ((x / 4 + y / 4) & 1) ? Col(4, 15) : Col(15, 15);
                     })});
    // MIRR: one lump for rotation 2 and, mirrored, rotation 8; the rest
    // single lumps.
    l.push_back({"MIRRA2A8", Picture(32, 32, 16, 32, [](int x, int y) {
                     return x < 8 ? Col(1, 15) : (y < 8 ? -1 : Col(2, 12));
                 })});
    // Doom accepts a frame with either one picture for all angles or a full set of eight
    // rotations, so the six that MIRRA2A8 does not cover have to exist too.
    for (int r : {1, 3, 4, 5, 6, 7})
    {
        char name[9];
        snprintf(name, sizeof name, "MIRRA%d", r);
        l.push_back({name, Picture(32, 32, 16, 32, [](int, int) { return Col(0, 8); })});
    }
    // PLYR: green ramp (translated by the player colours).
    l.push_back({"PLYRA0", Picture(32, 56, 16, 56, [](int x, int y) {
                     // Above row 22 just a disc of radius 10 around (16, 12) is kept as the head;
                     // from row 22 down the picture is solid.
                     if ((x - 16) * (x - 16) + (y - 12) * (y - 12) > 100 && y < 22)
                         return -1;
                     // Group 7 is indexes 112 to 127, the range that Doom's player colour
                     // translations replace. The levels used run from 4 to 14.
                     return Col(7, 4 + (x / 3) % 12);
                 })});
    // The negative offsets move the picture 128 to the right and 128 down from the sprite's
    // position, so at x = 0 its 64 columns cover 128 to 191, centred on column 160.
    l.push_back({"WEAPA0", Picture(64, 40, -128, -128, [](int x, int y) {
                     return (x > 24 && x < 40) || y > 28 ? Col(0, 10 + (y % 4)) : -1;
                 })});
    l.push_back({"S_END", {}});
    return l;
}

// ---- Grid maps -----------------------------------------------------------
struct SectorDef
{
    // Stands for the sector in the rows and in MidDef. '#' is taken by solid cells. If two entries
    // share a key, the later one is used. Of two neighbouring sectors, the one with the smaller
    // key becomes the front of the line between them.
    char key;
    int floor, ceiling;
    std::string floorpic = "FLOOR1", ceilingpic = "CEIL1";
    int light = 160;
    std::string wall = "WALL1";  // middle of one-sided walls facing in
    std::string upper = "WALL1"; // upper and lower of two-sided lines facing in
    std::string lower = "STEP";
    int lineflags = 0; // ML_DONTPEGTOP / ML_DONTPEGBOTTOM for its walls
    int xoffset = 0, yoffset = 0;
    char heightsec = 0; // key of the control sector
    int bottommap = 0, midmap = 0, topmap = 0;
    fixed_t floor_xoffs = 0, floor_yoffs = 0;
};

// A middle texture on the lines between two sectors.
struct MidDef
{
    // The order of the two keys does not matter, and the first matching entry of the list is used.
    char a, b;
    std::string texture;
    int tranlump = -1;
};

struct ThingDef
{
    int x, y;
    int z = INT32_MIN; // on the floor
    int angle = 0;     // degrees
    int sprite = TSPR_ROTA;
    int frame = 0;
    uint32_t flags = 0;
};

// Cell size in map units. It equals the width of a flat, so an unshifted flat is shown exactly
// once per cell.
constexpr int CELL = 64;

struct GridMap
{
    // The rows must be equally long, since the first one sets the width of the map. A key without
    // a SectorDef makes the lookup in BuildGrid throw std::out_of_range.
    std::vector<std::string> rows; // rows[0] is the top (largest y)
    std::vector<SectorDef> sectors;
    std::vector<MidDef> mids;
    std::vector<ThingDef> things;
};

// Storage for the map records (kept for the process; every array is
// rebuilt by BuildGrid).
struct MapStore
{
    std::vector<vertex_t> vertexes;
    std::vector<sector_t> sectors;
    std::vector<side_t> sides;
    std::vector<line_t> lines;
    std::vector<seg_t> segs;
    std::vector<subsector_t> subsectors;
    std::vector<node_t> nodes;
    // A deque, because adding a thing must not move the ones before it: sector lists and sprev
    // links already point into them. The vectors above may move while they grow, so pointers into
    // them are taken after they are complete.
    std::deque<mobj_t> mobjs;
    GridMap map; // the grid the records were built from
    // Tells whether a map position is in an open cell. A point exactly on a cell edge counts as
    // the higher cell here, while the BSP puts it in the lower one: x = 128 is tested as cell 2
    // but found in cell 1. Keep viewpoints and things off multiples of 64.
    bool Open(int x, int y) const
    {
        int h = (int)map.rows.size(), w = h ? (int)map.rows[0].size() : 0;
        int cx = x / CELL, cy = y / CELL;
        // The sign tests are needed because division rounds towards zero: x = -5 also gives cell
        // 0. They and the size tests come first so that the row lookup stays in range. Rows run
        // from the top, so with three rows y = 10 is in rows[2].
        return x >= 0 && y >= 0 && cx < w && cy < h && map.rows[h - 1 - cy][cx] != '#';
    }
};

inline MapStore &Store()
{
    static MapStore s;
    return s;
}

// Turns the drawn grid into map records and points the engine's globals at them. The flats and
// textures are looked up by name, so Renderer::Start has to run first. Needs at least one row and
// one open cell.
inline void BuildGrid(const GridMap &m)
{
    MapStore &st = Store();
    // Drops the previous map's arrays. Pointers into the old records, including the engine's
    // globals, are stale from here until they are set again near the end, and m must not be
    // Store().map itself.
    st = MapStore();
    st.map = m;
    const int h = (int)m.rows.size();
    const int w = (int)m.rows[0].size();
    auto cell = [&](int cx, int cy) -> char {
        if (cx < 0 || cy < 0 || cx >= w || cy >= h)
            return '#';
        return m.rows[h - 1 - cy][cx];
    };
    // Built in full before the sectors are made, so heightsec may name a sector that comes later
    // in the list.
    std::map<char, int> secindex;
    for (size_t i = 0; i < m.sectors.size(); i++)
        secindex[m.sectors[i].key] = (int)i;
    auto def = [&](char k) -> const SectorDef & { return m.sectors[secindex.at(k)]; };

    for (const SectorDef &d : m.sectors)
    {
        sector_t s{};
        s.floorheight = d.floor << FIXED_SHIFT;
        s.ceilingheight = d.ceiling << FIXED_SHIFT;
        s.floorpic = (int16_t)R_FlatNumForName(d.floorpic.c_str());
        s.ceilingpic = (int16_t)R_FlatNumForName(d.ceilingpic.c_str());
        s.lightlevel = (int16_t)d.light;
        s.heightsec = d.heightsec ? secindex.at(d.heightsec) : -1;
        s.floorlightsec = s.ceilinglightsec = -1;
        s.bottommap = d.bottommap;
        s.midmap = d.midmap;
        s.topmap = d.topmap;
        s.floor_xoffs = d.floor_xoffs;
        s.floor_yoffs = d.floor_yoffs;
        s.validcount = 0;
        st.sectors.push_back(s);
    }

    // Vertexes on the grid, made on demand.
    std::map<std::pair<int, int>, int> vindex;
    std::vector<std::pair<int, int>> vlist;
    // Returns one index per grid corner however many edges meet there, so neighbouring walls share
    // the same vertex.
    auto vert = [&](int x, int y) {
        auto key = std::make_pair(x, y);
        auto it = vindex.find(key);
        if (it != vindex.end())
            return it->second;
        int n = (int)vlist.size();
        vindex[key] = n;
        vlist.push_back(key);
        return n;
    };

    // These records refer to each other by index because their lists are still growing. The
    // engine's records with real pointers are made from them afterwards.
    struct LineRec
    {
        int v1, v2, front, back; // sector indexes, back -1
        int sidefront, sideback;
        int flags;
        int tranlump;
    };
    struct SideRec
    {
        int xoff, yoff;
        std::string top, bottom, mid;
        int sector;
    };
    struct SegRec
    {
        int v1, v2, line, side;
    };
    std::vector<LineRec> linerecs;
    std::vector<SideRec> siderecs;
    std::vector<std::vector<SegRec>> cellsegs(w * h);

    auto middef = [&](char a, char b) -> const MidDef * {
        for (const MidDef &md : m.mids)
            if ((md.a == a && md.b == b) || (md.a == b && md.b == a))
                return &md;
        return nullptr;
    };

    // Edges of an open cell, in the order bottom, right, top, left; each
    // runs so that the cell is on its right. along: texture coordinate of
    // the edge's first vertex, continuous along straight walls.
    for (int cy = 0; cy < h; cy++)
        for (int cx = 0; cx < w; cx++)
        {
            char c = cell(cx, cy);
            if (c == '#')
                continue;
            int x0 = cx * CELL, y0 = cy * CELL;
            struct Edge
            {
                // nx and ny name the cell across the edge. along counts in the direction of
                // travel, so it is negative on edges that run left or down. For cell 2 the bottom
                // edge starts at x = 192 with -192 and ends at -128, which is where the bottom
                // edge of cell 1 begins.
                int x1, y1, x2, y2, nx, ny, along;
            } edges[4] = {
                {x0 + CELL, y0, x0, y0, cx, cy - 1, -(x0 + CELL)},
                {x0 + CELL, y0 + CELL, x0 + CELL, y0, cx + 1, cy, -(y0 + CELL)},
                {x0, y0 + CELL, x0 + CELL, y0 + CELL, cx, cy + 1, x0},
                {x0, y0, x0, y0 + CELL, cx - 1, cy, y0},
            };
            for (const Edge &e : edges)
            {
                char n = cell(e.nx, e.ny);
                // Two cells of the same sector get no line between them, so a room of many cells
                // is open inside.
                if (n == c)
                    continue;
                const SectorDef &d = def(c);
                int ci = secindex.at(c);
                if (n == '#')
                {
                    int side = (int)siderecs.size();
                    siderecs.push_back({e.along + d.xoffset, d.yoffset, "-", "-", d.wall, ci});
                    int line = (int)linerecs.size();
                    linerecs.push_back({vert(e.x1, e.y1), vert(e.x2, e.y2), ci, -1, side, -1, d.lineflags, -1});
                    cellsegs[cy * w + cx].push_back({vert(e.x1, e.y1), vert(e.x2, e.y2), line, 0});
                    continue;
                }
                // A two-sided line: made once, by the cell with the smaller
                // key; the other cell gets the back seg.
                int ni = secindex.at(n);
                // The pair is met twice, once from either cell, and c < n is true for one of the
                // two visits, so the line is made a single time with the smaller key in front.
                const MidDef *md = middef(c, n);
                if (c < n)
                {
                    int sf = (int)siderecs.size();
                    siderecs.push_back({e.along + d.xoffset, d.yoffset, d.upper, d.lower, md ? md->texture : "-", ci});
                    const SectorDef &nd = def(n);
                    // The back side runs the other way along the same wall.
                    int backalong = -(e.along + CELL);
                    siderecs.push_back(
                        {backalong + nd.xoffset, nd.yoffset, nd.upper, nd.lower, md ? md->texture : "-", ni});
                    int line = (int)linerecs.size();
                    // The two sides were added one after the other, so the back side is sf + 1.
                    // The pegging flags of both sectors are combined, since a line has one set of
                    // flags for both sides.
                    linerecs.push_back({vert(e.x1, e.y1), vert(e.x2, e.y2), ci, ni, sf, sf + 1,
                                        ML_TWOSIDED | d.lineflags | nd.lineflags, md ? md->tranlump : -1});
                    cellsegs[cy * w + cx].push_back({vert(e.x1, e.y1), vert(e.x2, e.y2), line, 0});
                    // The back seg runs from the second vertex to the first, which puts the other
                    // cell on its right. It may reach a cell before or after that cell's own
                    // visit, so the segs of a cell are complete only when the whole grid has been
                    // walked.
                    cellsegs[e.ny * w + e.nx].push_back({vert(e.x2, e.y2), vert(e.x1, e.y1), line, 1});
                }
            }
        }

    for (auto &v : vlist)
        st.vertexes.push_back({v.first << FIXED_SHIFT, v.second << FIXED_SHIFT});
    for (const SideRec &s : siderecs)
    {
        side_t sd{};
        sd.textureoffset = s.xoff << FIXED_SHIFT;
        sd.rowoffset = s.yoff << FIXED_SHIFT;
        sd.toptexture = (int16_t)R_TextureNumForName(s.top.c_str());
        sd.bottomtexture = (int16_t)R_TextureNumForName(s.bottom.c_str());
        sd.midtexture = (int16_t)R_TextureNumForName(s.mid.c_str());
        // The sectors were all added above and do not move any more, so their addresses can be
        // kept. The same order holds further down: lines need finished vertexes, segs need
        // finished lines and sides.
        sd.sector = &st.sectors[s.sector];
        st.sides.push_back(sd);
    }
    for (const LineRec &lr : linerecs)
    {
        line_t l{};
        l.v1 = &st.vertexes[lr.v1];
        l.v2 = &st.vertexes[lr.v2];
        l.dx = l.v2->x - l.v1->x;
        l.dy = l.v2->y - l.v1->y;
        l.flags = (int16_t)lr.flags;
        l.sidenum[0] = (int16_t)lr.sidefront;
        l.sidenum[1] = (int16_t)lr.sideback;
        l.frontsector = &st.sectors[lr.front];
        l.backsector = lr.back >= 0 ? &st.sectors[lr.back] : nullptr;
        l.tranlump = lr.tranlump;
        st.lines.push_back(l);
    }

    // Subsectors: one per open cell, with its segs.
    std::vector<int> ssnum(w * h, -1);
    for (int cy = 0; cy < h; cy++)
        for (int cx = 0; cx < w; cx++)
        {
            if (cell(cx, cy) == '#')
                continue;
            subsector_t ss{};
            ss.sector = &st.sectors[secindex.at(cell(cx, cy))];
            // Taken before the cell's segs are added, so that they form one unbroken run. A cell
            // surrounded by its own sector has no segs and gets a count of 0.
            ss.firstline = (int16_t)st.segs.size();
            ss.numlines = (int16_t)cellsegs[cy * w + cx].size();
            for (const SegRec &sr : cellsegs[cy * w + cx])
            {
                seg_t sg{};
                sg.v1 = &st.vertexes[sr.v1];
                sg.v2 = &st.vertexes[sr.v2];
                sg.angle = R_PointToAngle2(sg.v1->x, sg.v1->y, sg.v2->x, sg.v2->y);
                // A seg covers its whole line, as both are one cell edge long. The back seg starts
                // at the line's second vertex, where the texture of the back side begins too, so 0
                // is right for both.
                sg.offset = 0;
                line_t *ld = &st.lines[sr.line];
                sg.linedef = ld;
                sg.sidedef = &st.sides[ld->sidenum[sr.side]];
                // Seen from the back the sectors change places. For a one-sided line the back
                // sector is null.
                sg.frontsector = sr.side ? ld->backsector : ld->frontsector;
                sg.backsector = sr.side ? ld->frontsector : ld->backsector;
                st.segs.push_back(sg);
            }
            ssnum[cy * w + cx] = (int)st.subsectors.size();
            st.subsectors.push_back(ss);
        }

    // The BSP: split the tight box of the open cells in the middle of its
    // longer side until one cell is left.
    std::function<int(std::vector<std::pair<int, int>>)> build = [&](std::vector<std::pair<int, int>> cells) -> int {
        int minx = INT32_MAX, maxx = INT32_MIN, miny = INT32_MAX, maxy = INT32_MIN;
        for (auto &c : cells)
        {
            minx = std::min(minx, c.first);
            maxx = std::max(maxx, c.first);
            miny = std::min(miny, c.second);
            maxy = std::max(maxy, c.second);
        }
        if (cells.size() == 1)
            return ssnum[cells[0].second * w + cells[0].first] | NF_SUBSECTOR;
        bool vertical = (maxx - minx) >= (maxy - miny);
        // Because the box is tight and its longer side spans at least two cells, both halves get a
        // cell and the recursion ends. Cells 0 to 2 give mid = (0 + 2 + 1) / 2 = 1: cell 0 goes to
        // lo, cells 1 and 2 to hi.
        int mid = vertical ? (minx + maxx + 1) / 2 : (miny + maxy + 1) / 2;
        std::vector<std::pair<int, int>> lo, hi;
        for (auto &c : cells)
            ((vertical ? c.first : c.second) < mid ? lo : hi).push_back(c);
        auto box = [](const std::vector<std::pair<int, int>> &cs, fixed_t *b) {
            int x0 = INT32_MAX, x1 = INT32_MIN, y0 = INT32_MAX, y1 = INT32_MIN;
            for (auto &c : cs)
            {
                x0 = std::min(x0, c.first);
                x1 = std::max(x1, c.first);
                y0 = std::min(y0, c.second);
                y1 = std::max(y1, c.second);
            }
            // Cell numbers name the lower left corner, so the top and right edges need one more
            // cell: cells 1 to 2 span 64 to 192.
            b[BOXTOP] = ((y1 + 1) * CELL) << FIXED_SHIFT;
            b[BOXBOTTOM] = (y0 * CELL) << FIXED_SHIFT;
            b[BOXLEFT] = (x0 * CELL) << FIXED_SHIFT;
            b[BOXRIGHT] = ((x1 + 1) * CELL) << FIXED_SHIFT;
        };
        // Kept as a local until its children are done, because the nested calls add to st.nodes
        // and may move its contents.
        node_t n{};
        if (vertical)
        {
            // Pointing up along x = mid: the front (right) side is x > mid.
            n.x = (mid * CELL) << FIXED_SHIFT;
            n.y = 0;
            n.dx = 0;
            n.dy = CELL << FIXED_SHIFT;
            int front = build(hi), back = build(lo);
            n.children[0] = (uint16_t)front;
            n.children[1] = (uint16_t)back;
            box(hi, n.bbox[0]);
            box(lo, n.bbox[1]);
        }
        else
        {
            // Pointing right along y = mid: the front side is y <= mid.
            n.x = 0;
            n.y = (mid * CELL) << FIXED_SHIFT;
            n.dx = CELL << FIXED_SHIFT;
            n.dy = 0;
            int front = build(lo), back = build(hi);
            n.children[0] = (uint16_t)front;
            n.children[1] = (uint16_t)back;
            box(lo, n.bbox[0]);
            box(hi, n.bbox[1]);
        }
        // Added after both children, so a child's number is always lower than its parent's. Doom
        // starts its walk at the last node, numnodes - 1.
        st.nodes.push_back(n);
        return (int)st.nodes.size() - 1;
    };
    std::vector<std::pair<int, int>> open;
    for (int cy = 0; cy < h; cy++)
        for (int cx = 0; cx < w; cx++)
            if (cell(cx, cy) != '#')
                open.emplace_back(cx, cy);
    build(open); // the root is built last

    // Set once the vectors have stopped growing, and before the things are placed, as
    // R_PointInSubsector walks these globals.
    numvertexes = (int)st.vertexes.size();
    vertexes = st.vertexes.data();
    numsectors = (int)st.sectors.size();
    sectors = st.sectors.data();
    numsides = (int)st.sides.size();
    sides = st.sides.data();
    numlines = (int)st.lines.size();
    lines = st.lines.data();
    numsegs = (int)st.segs.size();
    segs = st.segs.data();
    numsubsectors = (int)st.subsectors.size();
    subsectors = st.subsectors.data();
    numnodes = (int)st.nodes.size();
    nodes = st.nodes.data();

    for (const ThingDef &t : m.things)
    {
        // A failed expectation is recorded but does not stop the loop, so the thing is still
        // linked into the sector the BSP finds for it.
        EXPECT_TRUE(st.Open(t.x, t.y)) << "thing at " << t.x << "," << t.y << " is inside a wall";
        st.mobjs.emplace_back();
        mobj_t *mo = &st.mobjs.back();
        *mo = mobj_t{};
        mo->x = t.x << FIXED_SHIFT;
        mo->y = t.y << FIXED_SHIFT;
        mo->subsector = R_PointInSubsector(mo->x, mo->y);
        mo->z = t.z == INT32_MIN ? mo->subsector->sector->floorheight : t.z << FIXED_SHIFT;
        // Scales degrees to the full 32-bit circle: 90 becomes 0x40000000. The angle has to be 0
        // or more here; Render folds negative ones itself.
        mo->angle = (angle_t)(((uint64_t)t.angle << 32) / 360);
        mo->sprite = (spritenum_t)t.sprite;
        mo->frame = t.frame;
        mo->flags = (int32_t)t.flags;
        sector_t *sec = mo->subsector->sector;
        // Puts the thing at the head of the sector's list, so things come out in reverse order of
        // the map's list. sprev holds the address of the pointer that leads to this thing, which
        // is either the sector's head or the snext of the one before it.
        mo->snext = sec->thinglist;
        mo->sprev = &sec->thinglist;
        if (sec->thinglist)
            sec->thinglist->sprev = &mo->snext;
        sec->thinglist = mo;
    }
}

// ---- The renderer set-up -------------------------------------------------
struct Renderer
{
    TempDir dir;
    std::vector<byte> frame = std::vector<byte>(SCREENWIDTH * SCREENHEIGHT);
    mobj_t viewmo{};
    std::vector<char *> args;
    std::string argv0;

    // Loads the lumps and starts the renderer with the given view size.
    void Start(const std::vector<Lump> &lumps, int blocks = 10)
    {
        argv0 = dir / "tavlin";
        // Ends with a null pointer as argv does. With a count of 1 there are no command-line
        // switches to change the renderer's behaviour.
        args = {argv0.data(), nullptr};
        myargc = 1;
        myargv = args.data();
        std::string wad = dir / "render.wad";
        WriteFile(wad, WadBytes(lumps));
        // The file list is ended by a null pointer, and sources runs parallel to it, one entry per
        // file.
        const char *files[] = {wad.c_str(), nullptr};
        const int sources[] = {source_pwad, 0};
        W_InitMultipleFiles(files, sources);
        // The frame services the network between its phases; with a clock
        // that stands still no tic is due.
        I_GetTime = [] { return 0; };
        screenblocks = blocks;
        translucency = 1;
        // Fuzz drawing moves this position on. It is reset here and not in Render, so a picture
        // with fuzz also depends on what was rendered since Start.
        fuzzpos = 0;
        // The lumps must be registered by now, as this reads the palette maps, textures and flats
        // from them, and screenblocks must be set, since the view size is taken from it.
        R_Init();
        R_InitSprites(SpriteNames());
        // Must come before R_ExecuteSetViewSize, which in Doom works out the address of each
        // screen row from screens[0].
        screens[0] = frame.data();
        R_ExecuteSetViewSize();
        skyflatnum = R_FlatNumForName("F_SKY1");
        skytexture = R_TextureNumForName("SKY1");
    }

    // Renders the view from (x, y) at eye height above the floor there.
    const std::vector<byte> &Render(int x, int y, int angle, int eye = 41, int fixedmap = 0, int extra = 0,
                                    byte clear = 0)
    {
        EXPECT_TRUE(Store().Open(x, y)) << "viewpoint " << x << "," << y << " is inside a wall";
        // Wipes the previous picture, so pixels the renderer leaves undrawn show the clear value;
        // giving a rare colour makes such gaps visible.
        std::fill(frame.begin(), frame.end(), clear);
        viewmo = mobj_t{};
        viewmo.x = x << FIXED_SHIFT;
        viewmo.y = y << FIXED_SHIFT;
        // The double remainder brings negative angles into 0 to 359 before scaling: -90 becomes
        // 270, which is 0xC0000000.
        viewmo.angle = (angle_t)(((uint64_t)(unsigned)((angle % 360 + 360) % 360) << 32) / 360);
        viewmo.subsector = R_PointInSubsector(viewmo.x, viewmo.y);
        player_t &p = players[0];
        // Starts from an empty player so that no light, colour map or weapon setting carries over
        // from an earlier call. viewmo is not linked into a sector's list, so the viewer does not
        // appear as a sprite.
        p = player_t{};
        p.mo = &viewmo;
        p.viewz = viewmo.subsector->sector->floorheight + (eye << FIXED_SHIFT);
        p.fixedcolormap = fixedmap;
        p.extralight = extra;
        R_RenderPlayerView(&p);
        return frame;
    }
};

// ---- Images --------------------------------------------------------------
inline std::string GoldenPath(const std::string &name)
{
    return std::string(TAVLIN_TEST_DIR) + "/golden/" + name + ".pgm";
}

// The grey values stored are palette indexes, not brightness, so a viewer shows the index pattern
// and a comparison is exact to the index.
inline void WritePGM(const std::string &path, const std::vector<byte> &pix, int w, int h)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << "P5\n" << w << " " << h << "\n255\n";
    f.write((const char *)pix.data(), (std::streamsize)pix.size());
}

inline bool ReadPGM(const std::string &path, std::vector<byte> &pix, int &w, int &h)
{
    std::ifstream f(path, std::ios::binary);
    std::string magic;
    int maxval;
    if (!(f >> magic >> w >> h >> maxval) || magic != "P5" || maxval != 255)
        return false;
    // Drops exactly one byte, the line end after 255. Skipping white space in general would also
    // eat leading pixels whose index happens to be 10 or 32.
    f.get();
    pix.resize((size_t)w * h);
    f.read((char *)pix.data(), (std::streamsize)pix.size());
    // A file with too few pixels sets the fail state during the read and so gives false.
    return (bool)f;
}

// Compares a frame with its stored image; TAVLIN_UPDATE_GOLDEN=1 stores
// the frame instead (look at it before committing it).
inline void ExpectGolden(const std::string &name, const std::vector<byte> &frame)
{
    const std::string path = GoldenPath(name);
    // The presence of the variable is what counts; setting it to 0 stores images as well.
    if (getenv("TAVLIN_UPDATE_GOLDEN"))
    {
        fs::create_directories(fs::path(path).parent_path());
        WritePGM(path, frame, SCREENWIDTH, SCREENHEIGHT);
        printf("stored %s\n", path.c_str());
        return;
    }
    std::vector<byte> want;
    int w = 0, h = 0;
    // The ASSERT macros return from this function only, so the calling test goes on. The two size
    // checks also keep the loop below within the frame.
    ASSERT_TRUE(ReadPGM(path, want, w, h)) << "missing golden image " << path;
    ASSERT_EQ(w, SCREENWIDTH);
    ASSERT_EQ(h, SCREENHEIGHT);
    int diffs = 0, first = -1;
    for (size_t i = 0; i < want.size(); i++)
        if (want[i] != frame[i])
        {
            if (first < 0)
                first = (int)i;
            diffs++;
        }
    if (diffs)
    {
        std::string got = std::string(TAVLIN_BINARY_DIR) + "/" + name + ".got.pgm";
        WritePGM(got, frame, SCREENWIDTH, SCREENHEIGHT);
        // Turns the first index back into a column and a row: with a width of 320, index 1000 is
        // reported as (40, 3).
        ADD_FAILURE() << name << ": " << diffs << " pixels differ, first at (" << first % SCREENWIDTH << ", "
                      << first / SCREENWIDTH << "); frame written to " << got;
    }
}
} // namespace rtest
