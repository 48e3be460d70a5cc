// The ten map lumps as plain records, with their exact on-disk encodings.
//
// A level in a WAD is a marker lump (e.g. "MAP01" or "E1M1") followed by, in
// this order: THINGS, LINEDEFS, SIDEDEFS, VERTEXES, SEGS, SSECTORS, NODES,
// SECTORS, REJECT, BLOCKMAP. All fields are little-endian 16-bit ("short")
// unless noted. MapData holds all of them decoded; encode_map()/decode_map()
// convert to and from lumps, add_map() appends marker + lumps to a Wad.
#pragma once

#include "wadkit/wad.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace wadkit
{

// Line flag bits (LINEDEFS flags).
enum LineFlag : int
{
    ML_BLOCKING = 1,
    ML_BLOCKMONSTERS = 2,
    ML_TWOSIDED = 4,
    ML_DONTPEGTOP = 8,
    ML_DONTPEGBOTTOM = 16,
    ML_SECRET = 32,
    ML_SOUNDBLOCK = 64,
    ML_DONTDRAW = 128,
    ML_MAPPED = 256,
    ML_PASSUSE = 512,
};

// Thing option bits (THINGS options).
enum ThingFlag : int
{
    MTF_EASY = 1,      // skills 1 and 2
    MTF_NORMAL = 2,    // skill 3
    MTF_HARD = 4,      // skills 4 and 5
    MTF_AMBUSH = 8,    // deaf
    MTF_NOTSINGLE = 16,
    MTF_NOTDM = 32,
    MTF_NOTCOOP = 64,
};

// Node child flag: bit 15 set means a subsector number in the low 15 bits.
constexpr uint16_t NF_SUBSECTOR = 0x8000;

// Box indexes (node boxes and bounding boxes): top, bottom, left, right.
enum
{
    BOXTOP = 0,
    BOXBOTTOM = 1,
    BOXLEFT = 2,
    BOXRIGHT = 3
};

struct MapThing // 10 bytes
{
    int x = 0, y = 0, angle = 0, type = 0, options = 7;
};

struct MapLine // 14 bytes
{
    int v1 = 0, v2 = 0, flags = 0, special = 0, tag = 0;
    int sidenum[2] = {-1, -1}; // right (front), left (back); -1 none
};

struct MapSide // 30 bytes
{
    int xoffset = 0, yoffset = 0;
    std::string upper = "-", lower = "-", middle = "-";
    int sector = 0;
};

struct MapVertex // 4 bytes
{
    int x = 0, y = 0;
    bool operator==(const MapVertex &) const = default;
};

struct MapSeg // 12 bytes
{
    int v1 = 0, v2 = 0;
    int angle = 0;  // binary angle, top 16 bits (0 = east, counter-clockwise)
    int line = 0;
    int side = 0;   // 0 right, 1 left
    int offset = 0; // distance along the line from its start (side 0: v1,
                    // side 1: v2) to the seg's first vertex
};

struct MapSubsector // 4 bytes
{
    int numsegs = 0, firstseg = 0;
};

struct MapNode // 28 bytes
{
    int x = 0, y = 0, dx = 0, dy = 0;        // partition line
    int bbox[2][4] = {};                     // right box, left box (top, bottom, left, right)
    uint16_t children[2] = {0, 0};           // right, left; NF_SUBSECTOR marks a subsector
};

struct MapSector // 26 bytes
{
    int floorheight = 0, ceilingheight = 128;
    std::string floorpic = "FLOOR", ceilingpic = "CEIL";
    int lightlevel = 160, special = 0, tag = 0;
};

struct MapData
{
    std::string name = "MAP01";
    std::vector<MapThing> things;
    std::vector<MapLine> lines;
    std::vector<MapSide> sides;
    std::vector<MapVertex> vertexes;
    std::vector<MapSeg> segs;
    std::vector<MapSubsector> subsectors;
    std::vector<MapNode> nodes;
    std::vector<MapSector> sectors;
    Bytes reject;
    Bytes blockmap;
};

// The ten lumps in map order.
struct MapLumps
{
    Bytes things, linedefs, sidedefs, vertexes, segs, ssectors, nodes, sectors, reject, blockmap;
};

// The lump names in map order (index 0 is THINGS).
extern const char *const map_lump_names[10];

// Encodes the records; a value outside its field's range (16-bit signed or
// unsigned) throws Error naming the record.
MapLumps encode_map(const MapData &map);
// Appends the marker lump `map.name` and the ten lumps.
void add_map(Wad &wad, const MapData &map);
// Decodes the map whose marker is `name` (lumps by position after it).
// Record counts are lump length / record size; a missing marker or fewer
// than ten following lumps throws Error.
MapData decode_map(const Wad &wad, std::string_view name);

// Binary angle (top 16 bits) of the direction (dx, dy); deterministic.
int seg_angle16(double dx, double dy);

} // namespace wadkit
