// Independent checks of compiled map data, for tests and `wadtool check`.
//
// check_map() returns a list of readable problems (empty when the map is
// sound): bad references; the BSP tree (root last, every node and subsector
// reached once); every line side with a sidedef covered by its segs exactly
// once from its start to its end; convex subsectors whose segs all face one
// sector; node boxes containing their subtrees; seg angles and offsets
// matching their lines; every line listed in the blocks it passes through;
// REJECT size, and no sector rejecting itself or a neighbour.
#pragma once

#include "wadkit/mapdata.h"

#include <cstdint>
#include <string>
#include <vector>

namespace wadkit
{

// `tolerance` (map units) allows for split vertexes rounded to whole units.
std::vector<std::string> check_map(const MapData &map, double tolerance = 1.0);

// The subsector reached by descending the nodes from the root with the
// engine's point-on-side rule, for a point in 16.16 fixed-point map
// coordinates. Subsector 0 for a map without nodes.
int point_in_subsector(const MapData &map, int32_t x, int32_t y);

// The engine's point-on-side rule for a node (0 front/right, 1 back/left).
int node_point_side(const MapNode &node, int32_t x, int32_t y);

} // namespace wadkit
