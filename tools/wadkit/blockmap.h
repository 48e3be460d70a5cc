// The BLOCKMAP lump: a grid of 128 x 128 unit blocks listing the lines that
// touch each block.
//
// Layout (16-bit little-endian words): origin x, origin y (signed), columns,
// rows (unsigned), then one offset per block (row-major from the origin, in
// words from the start of the lump) to its list: a 0 word, the numbers of
// the lines touching the block in ascending order, and 0xffff. Blocks with
// the same list share it (all empty blocks share one).
//
// The origin is the smallest vertex x and y; a line is listed in every block
// whose closed square it touches, so lines along block edges appear in both
// neighbours. A lump that would need 65536 words or more cannot address its
// lists; it is still written (offsets truncated) and the engine rebuilds it.
#pragma once

#include "wadkit/mapdata.h"

namespace wadkit
{

Bytes build_blockmap(const MapData &map);

// Decoded form, for tools and tests.
struct BlockmapInfo
{
    int originx = 0, originy = 0, columns = 0, rows = 0;
    std::vector<std::vector<int>> blocks; // line numbers per block (without the leading 0)
};
// Throws Error on a malformed lump (offset or list outside the lump).
BlockmapInfo decode_blockmap(std::span<const uint8_t> lump);

} // namespace wadkit
