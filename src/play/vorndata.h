// Map lump formats shared by the loader and the spawner. The records below
// are in-memory copies: every lump is parsed field by field (little-endian),
// never laid over the bytes.
#pragma once

#include "vorntype.h"

// Lump order after a map's marker lump (found by position, never by name).
enum
{
    ML_LABEL,    // the marker, named ExMy or MAPnn
    ML_THINGS,   // things, 10 bytes each
    ML_LINEDEFS, // lines, 14 bytes each
    ML_SIDEDEFS, // sides, 30 bytes each
    ML_VERTEXES, // vertexes, 4 bytes each
    ML_SEGS,     // segs, 12 bytes each
    ML_SSECTORS, // subsectors, 4 bytes each
    ML_NODES,    // BSP nodes, 28 bytes each
    ML_SECTORS,  // sectors, 26 bytes each
    ML_REJECT,   // sector-to-sector visibility bit matrix
    ML_BLOCKMAP, // line lists per 128 x 128 block, 16-bit words
    ML_COUNT     // lumps that follow the marker: ML_BLOCKMAP is the last
};

// Sizes of the on-disk records, in bytes.
constexpr int MAPTHING_SIZE = 10;
constexpr int MAPLINEDEF_SIZE = 14;
constexpr int MAPSIDEDEF_SIZE = 30;
constexpr int MAPVERTEX_SIZE = 4;
constexpr int MAPSEG_SIZE = 12;
constexpr int MAPSUBSECTOR_SIZE = 4;
constexpr int MAPNODE_SIZE = 28;
constexpr int MAPSECTOR_SIZE = 26;

// Line flag bits (LINEDEFS flags field, line_t.flags).
enum
{
    ML_BLOCKING = 1,        // blocks everything
    ML_BLOCKMONSTERS = 2,   // blocks monsters only
    ML_TWOSIDED = 4,        // has a back side (if the left sidedef exists)
    ML_DONTPEGTOP = 8,      // upper texture unpegged
    ML_DONTPEGBOTTOM = 16,  // lower texture unpegged
    ML_SECRET = 32,         // the automap draws it as a one-sided wall
    ML_SOUNDBLOCK = 64,     // blocks sound
    ML_DONTDRAW = 128,      // never drawn on the automap
    ML_MAPPED = 256,        // already seen (drawn on the automap)
    ML_PASSUSE = 512        // a use passes through to lines behind it
};

// Node child numbers with this bit are subsector numbers (low 15 bits).
constexpr uint16_t NF_SUBSECTOR = 0x8000;

// THINGS option bits.
enum
{
    MTF_EASY = 1,         // skill 1 and 2
    MTF_NORMAL = 2,       // skill 3
    MTF_HARD = 4,         // skill 4 and 5
    MTF_AMBUSH = 8,       // deaf
    MTF_NOTSINGLE = 16,   // not in single play
    MTF_NOTDM = 32,       // not in deathmatch
    MTF_NOTCOOP = 64      // not in cooperative play
};

// A thing as placed by the map (THINGS lump, 10 bytes little-endian).
struct mapthing_t
{
    int16_t x;
    int16_t y;
    int16_t angle;
    int16_t type;
    int16_t options;
};
