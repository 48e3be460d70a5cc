// The node builder: SEGS, SSECTORS and NODES from a map's lines.
//
// build_nodes(map) reads map.lines, map.sides and map.vertexes, replaces
// map.segs, map.subsectors and map.nodes, and appends the vertexes made by
// splitting segs (rounded to whole map units) to map.vertexes.
//
// What the output guarantees (and the tests check):
// - every line side that has a sidedef is covered by its segs exactly once,
//   in order from the side's start (side 0 runs v1 -> v2, side 1 v2 -> v1);
// - every subsector is convex: no seg of it lies behind another one's line
//   (allowing for the rounding of split vertexes, under one map unit), and
//   all its segs face the same sector;
// - node child boxes contain every seg vertex of their subtree;
// - the root is the last node; a convex map gets no nodes and one subsector;
// - seg angles are the line's direction (reversed for side 1) as the top 16
//   bits of a binary angle, seg offsets the distance along the line from the
//   side's start to the seg's first vertex, rounded to the nearest unit.
// Partition lines are seg lines (direction reduced by the gcd of dx, dy);
// the choice minimises splits and imbalance among the candidates tried and
// breaks ties by seg order, so the result depends only on the input.
#pragma once

#include "wadkit/mapdata.h"

namespace wadkit
{

struct NodeStats
{
    int splits = 0;    // segs split
    int max_depth = 0; // deepest node
};

NodeStats build_nodes(MapData &map);

} // namespace wadkit
