// Level set-up: the map lumps become the map records (r_defs.h), the derived
// data (line slopes and boxes, sector line lists and boxes, the blockmap) is
// built, and the things are spawned.
//
// Map data comes from outside: every index is checked once here, so the rest
// of the engine can follow the records' pointers and node children freely.
#pragma once

#include "r_defs.h"
#include "vorndef.h"

#include <span>

// The map records of the current level (tag PU_LEVEL).
extern int numvertexes;
extern vertex_t *vertexes;
extern int numsegs;
extern seg_t *segs;
extern int numsectors;
extern sector_t *sectors;
extern int numsubsectors;
extern subsector_t *subsectors;
extern int numnodes;
extern node_t *nodes;
extern int numlines;
extern line_t *lines;
extern int numsides;
extern side_t *sides;

// The blockmap: origin, size in 128-unit blocks, the lump widened to 64-bit
// entries (or rebuilt), the per-block offsets into it (blockmaplump + 4),
// and the heads of the per-block thing lists.
extern fixed_t bmaporgx, bmaporgy;
extern int bmapwidth, bmapheight;
extern int64_t *blockmaplump;
extern int64_t *blockmap;
extern mobj_t **blocklinks;

// The REJECT bit matrix, used in place, and its length in bytes. Bits past
// the end of a short lump count as 0 (the sectors may see each other).
extern const byte *rejectmatrix;
extern size_t rejectmatrixlength;

// Start spots filled by the things.
extern mapthing_t playerstarts[MAXPLAYERS];
extern mapthing_t *deathmatchstarts; // growable, PU_STATIC
extern mapthing_t *deathmatch_p;     // one past the last filled entry
extern int num_deathmatchstarts;     // capacity

void P_Init();
// The play simulation's kept buffers and level state as before the first
// level (the zone blocks are left to Z_Reset).
void P_ResetPlay();
void P_SetupLevel(int episode, int map, int playermask, skill_t skill);

// The bytes of one map's lumps, indexed by ML_THINGS .. ML_BLOCKMAP (the
// marker's slot is unused). The REJECT bytes must stay alive for the level.
struct maplumps_t
{
    std::span<const byte> lump[ML_COUNT];
};

// Loads the map records from the lumps' bytes (VERTEXES through SEGS, the
// REJECT matrix and the line grouping), checking every reference; a bad map
// stops with an error naming the map and the lump. Things are not spawned.
void P_LoadLevelData(const char *mapname, const maplumps_t &lumps);

// Spawns the THINGS records in lump order.
void P_LoadThings(const char *mapname, std::span<const byte> lump);

// Builds the blockmap from the lines (used for -blockmap and whenever the
// BLOCKMAP lump is missing or unusable). The loader then allocates the
// block thing lists for its size.
void P_CreateBlockMap();
// Subsector sectors, sector line lists, bounding boxes, sound origins and
// blockmap boxes.
void P_GroupLines();
