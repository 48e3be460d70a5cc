// The map compiler: a MapDesc (mapdesc.h) becomes the ten map lumps.
//
//   wadkit::MapData m = wadkit::compile_map(builder.desc());
//   wadkit::Wad wad(wadkit::WadKind::pwad);
//   wadkit::add_map(wad, m);                      // mapdata.h
//
// compile_map checks the description (closed simple loops, no crossing or
// partly overlapping loops, values in range, known names when lists of known
// textures/flats are given), turns shared edges into two-sided lines, then
// runs the node builder (nodebuild.h), the blockmap builder (blockmap.h) and
// the REJECT builder (reject.h). Lines, sides, vertexes, sectors and things
// come out in description order (sectors in the order given; a line is
// numbered where its edge is first described; a description edge that other
// loops' vertexes split becomes several lines in order along it). The output
// depends only on the description.
#pragma once

#include "wadkit/mapdata.h"
#include "wadkit/mapdesc.h"

#include <optional>
#include <string>
#include <vector>

namespace wadkit
{

struct CompileOptions
{
    bool nodes = true;                  // build SEGS, SSECTORS, NODES
    bool blockmap = true;               // build BLOCKMAP
    std::optional<RejectMode> reject;   // overrides MapDesc::reject
    // When given, every texture / flat name used must be in the list (or be
    // "-" for textures); an unknown name is a MapError at its place.
    const std::vector<std::string> *known_textures = nullptr;
    const std::vector<std::string> *known_flats = nullptr;
};

MapData compile_map(const MapDesc &desc, const CompileOptions &options = {});
MapData compile_map_text(std::string_view text, const CompileOptions &options = {});

// Index of the line whose endpoints are a and b (either order), or -1.
int find_line(const MapData &map, Point a, Point b);
// Index of the sector containing (x, y) according to the lines (the sector
// of the nearest line side facing the point), or -1 outside the map. Points
// on a line may give either neighbour.
int sector_at(const MapData &map, double x, double y);

} // namespace wadkit
