// Smallest maps for tests, and the resources they need.
//
//   using namespace wadkit;
//   MapBuilder m = fixture::two_rooms_door();          // player 1 in room A
//   m.thing(3004, 400, 128);                            // add what the test needs
//   std::string path = fixture::write_temp(fixture::make_wad(m), "door");
//
// Every fixture map has a player 1 start, uses only the names provided by
// base_resources(), and names its sectors so tests can find them with
// MapBuilder::sector_index(). Coordinates are whole map units; rooms are
// 256 x 256 unless a parameter says otherwise. Line specials and tags used:
//   two_rooms_door: special 1 (door, opened with use) on both faces, no tag;
//   lift: special 62 (lift, switched with use) tag 1 on the face toward the
//         low room; the lift sector has tag 1.
// base_resources() holds: PLAYPAL, COLORMAP (from default_palette());
// flats FLOOR, CEIL, FLOOR2, F_SKY1 between F_START/F_END; patches WALLP,
// DOORP, TRAKP, SKYP; textures (TEXTURE1 + PNAMES) WALL 64x128, DOOR 64x72,
// DOORTRAK 8x128, STEP 64x16, SKY1 256x128, after a placeholder NOTEX; and
// the switch pictures SW1xxx / SW2xxx (64x128) of the engine's built-in
// switch list.
#pragma once

#include "wadkit/mapcompile.h"
#include "wadkit/mapdesc.h"
#include "wadkit/wad.h"

#include <string>

namespace wadkit::fixture
{

// The lumps every fixture map needs (an IWAD).
Wad base_resources();

// One room; player 1 at its centre facing east.
MapBuilder room(int width = 256, int height = 256, int floor = 0, int ceiling = 128);

// Room "a" (0..256 x 0..256) and room "b" (272..528) joined by sector
// "door" (256..272 x 96..160, closed: ceiling = floor = 0). Player 1 at
// (128, 128) facing east toward the door.
MapBuilder two_rooms_door();

// Room "low" (floor 0, 0..256), sector "lift" (256..320 x 64..192, floor
// 64, tag 1) and room "high" (320..576, floor 64). Player 1 in the low room.
MapBuilder lift();

// Room "a" (floor 0) and room "b" (256..512, floor `height`) side by side,
// sharing the edge x = 256. Player 1 in room a facing east.
MapBuilder step(int height);

// Room "a" and room "b" separated by a wall with a window: sector "window"
// (256..272 x 96..160, floor 48, ceiling 96). Player 1 in room a.
MapBuilder window();

// A room whose ceiling flat is F_SKY1 (ceiling 256). Player 1 at its centre.
MapBuilder sky_room();

// A generated grid of rows x cols cells (`cell` units each, jittered
// vertexes shared with neighbours); some cells are left out (void), some
// hold a solid pillar, some a nested star-shaped sector at another height;
// extra vertexes on some edges make neighbours split each other's edges.
// Deterministic for a seed. About 1.05 sectors per cell.
MapBuilder grid_map(int cols, int rows, uint32_t seed, int cell = 192);

// base_resources() plus the compiled map (marker `builder` name).
Wad make_wad(const MapBuilder &map, const CompileOptions &options = {});

// Writes a WAD to a file in the temporary directory whose name contains
// `name` and the process id; returns the path.
std::string write_temp(const Wad &wad, const std::string &name);

} // namespace wadkit::fixture
