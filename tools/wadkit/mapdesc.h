// Map descriptions: sectors drawn as closed polygons, and how to build them
// in code (MapBuilder) or read them from text (parse_map_text).
//
// Model
//   A sector is one or more loops (simple polygons, any orientation) plus its
//   floor/ceiling heights, flats, light, special, tag and default wall
//   texture. Edge i of a loop runs from vertex i to vertex i + 1 (the last
//   edge closes the loop) and may carry attributes for the side that faces
//   this sector (upper/middle/lower texture, x/y offset) and for the line
//   (flags, special, tag).
//   - An edge shared by two sectors (also when one sector's edge only covers
//     part of the other's: edges are split where a vertex of another loop lies
//     on them) becomes one two-sided line.
//   - A loop lying inside another loop becomes a hole in it: the inner sector
//     is surrounded by the outer one (a platform, a pool, a pillar). A `void`
//     loop is a hole with no sector behind it (a solid pillar).
//   - Loops must not cross or partly overlap each other.
//   - A free `line` inside a sector becomes a two-sided line with that sector
//     on both sides (a walk-over trigger, for instance).
//   Line directions: the right (front) side of a line is the side whose edge
//   declares line attributes (special, tag, flags or `front`); when neither
//   or both do, the side of the sector described first. One-sided lines face
//   their sector. Two-sided lines get ML_TWOSIDED, one-sided ML_BLOCKING, both
//   ORed with the given flags.
//   Textures: one-sided sides get middle = the edge's, else the sector's
//   wall, else the map's default wall; two-sided sides get upper and lower =
//   the edge's, else that wall texture (they only show where heights differ)
//   and middle = the edge's, else "-".
//
// Text format (one statement per line, '#' starts a comment, keys are
// key=value, numbers are decimal integers):
//
//   map MAP01                  name of the map marker lump (default MAP01)
//   default_wall WALL          wall texture for sides that name none
//   reject sight               REJECT from sight between sectors (default),
//                              or `reject all` for an all-visible matrix
//   sector [NAME] [floor=0] [ceiling=128] [floorflat=FLOOR] [ceilflat=CEIL]
//          [light=160] [special=0] [tag=0] [wall=TEX]
//     v X Y [EDGE KEYS]        a vertex; keys describe the edge to the next
//     loop                     starts another loop of the same sector
//   end
//   void                       a hole with no sector (a solid pillar)
//     v X Y
//   end
//   line X1 Y1 X2 Y2 [EDGE KEYS]   free two-sided line inside one sector
//   thing TYPE X Y [angle=0] [flags=7]
//
//   EDGE KEYS: upper=TEX mid=TEX lower=TEX xoff=N yoff=N (side facing this
//   sector; for a free line, both sides), flags=F special=N tag=N front
//   (line). F is a number or names joined by '|': impassable blockmonsters
//   twosided dontpegtop dontpegbottom secret soundblock dontdraw mapped
//   passuse.
//   TYPE is an editor number or one of player1..player4, deathmatch,
//   teleport. Thing flags are a number or names joined by '|': easy normal
//   hard ambush notsingle notdm notcoop (default easy|normal|hard = 7).
//
//   Example: a hall with a door in its east wall (the door sector lies
//   between x = 256 and 272; a second room east of it is left out)
//     sector hall floor=0 ceiling=128
//       v 0 0
//       v 0 256
//       v 256 256
//       v 256 160 upper=DOOR special=1
//       v 256 96
//       v 256 0
//     end
//     sector door floor=0 ceiling=0
//       v 256 96
//       v 256 160 mid=DOORTRAK flags=dontpegbottom
//       v 272 160
//       v 272 96 mid=DOORTRAK flags=dontpegbottom
//     end
//     thing player1 128 128 angle=0
//
// Errors in a description throw MapError whose message starts with the
// place: "LINE: " for text (the file's line number), or "sector N ('name')
// loop L vertex V" for maps built in code.
#pragma once

#include "wadkit/bytes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wadkit
{

class MapError : public Error
{
  public:
    MapError(int line, const std::string &msg)
        : Error(line > 0 ? std::to_string(line) + ": " + msg : msg), line(line)
    {
    }
    int line; // line of the text description, 0 when built in code
};

struct Point
{
    int x = 0, y = 0;
    bool operator==(const Point &) const = default;
};

// Attributes of one edge. Side attributes apply to the side of the line that
// faces the sector whose loop the edge belongs to.
struct EdgeProps
{
    std::optional<std::string> upper, middle, lower;
    int xoffset = 0, yoffset = 0;
    int flags = 0, special = 0, tag = 0;
    bool front = false; // make this side the line's front even without a special

    bool declares_line() const { return front || flags != 0 || special != 0 || tag != 0; }
};

struct VertexDesc
{
    Point p;
    EdgeProps edge; // the edge from this vertex to the next
    int source_line = 0;
};

struct LoopDesc
{
    std::vector<VertexDesc> verts;
    int source_line = 0;
};

struct SectorProps
{
    std::string name; // optional, for error messages and lookups
    int floor = 0, ceiling = 128;
    std::string floorflat = "FLOOR", ceilflat = "CEIL";
    int light = 160, special = 0, tag = 0;
    std::string wall; // default wall texture of its sides; empty: the map's
};

struct SectorDesc
{
    SectorProps props;
    std::vector<LoopDesc> loops;
    int source_line = 0;
};

struct FreeLineDesc
{
    Point a, b;
    EdgeProps edge; // line attributes; side attributes apply to both sides
    int source_line = 0;
};

struct ThingDesc
{
    int type = 1, x = 0, y = 0, angle = 0, flags = 7;
    int source_line = 0;
};

enum class RejectMode
{
    sight,      // computed from sight between sectors
    all_visible // all zero: every sector may see every other
};

struct MapDesc
{
    std::string name = "MAP01";
    std::string default_wall = "WALL";
    RejectMode reject = RejectMode::sight;
    std::vector<SectorDesc> sectors;
    std::vector<LoopDesc> voids;
    std::vector<FreeLineDesc> lines;
    std::vector<ThingDesc> things;
};

// Identifies one loop of a sector (or of the void list when sector is -1).
struct LoopRef
{
    int sector = -1;
    int loop = 0;
};

// Builds a MapDesc in code. Every call returns something to refine:
//
//   MapBuilder m("MAP01");
//   int hall = m.sector({.name = "hall", .floor = 0, .ceiling = 128});
//   m.rect(hall, 0, 0, 256, 256);
//   m.edge_at(hall, {256, 0}, {256, 256}).special = 1;
//   m.thing(1, 128, 128, 90);
//   wadkit::MapData data = wadkit::compile_map(m.desc());   // mapcompile.h
class MapBuilder
{
  public:
    explicit MapBuilder(std::string name = "MAP01");

    MapDesc &desc() { return desc_; }
    const MapDesc &desc() const { return desc_; }

    // Adds a sector (no loops yet) and returns its index.
    int sector(const SectorProps &props);
    SectorProps &props(int sector);
    // Index of the sector with this name, or -1.
    int sector_index(std::string_view name) const;

    // Adds a loop to a sector; points in either orientation.
    LoopRef loop(int sector, const std::vector<Point> &points);
    // Axis-aligned rectangle loop with corners (x0, y0) and (x1, y1); its
    // edges run (x0,y0)->(x0,y1)->(x1,y1)->(x1,y0)->back, so edge 0 is the
    // west side, 1 north, 2 east, 3 south.
    LoopRef rect(int sector, int x0, int y0, int x1, int y1);
    // A void loop (solid hole).
    LoopRef void_loop(const std::vector<Point> &points);

    // Attributes of edge i of a loop (from vertex i to i + 1).
    EdgeProps &edge(LoopRef loop, int i);
    // Attributes of the edge of one of the sector's loops whose endpoints are
    // a and b (either order); throws MapError when there is none.
    EdgeProps &edge_at(int sector, Point a, Point b);

    // A free two-sided line from a to b inside one sector; returns its props.
    EdgeProps &line(Point a, Point b);

    // A thing; returns its index.
    int thing(int type, int x, int y, int angle = 0, int flags = 7);

  private:
    MapDesc desc_;
};

// Parses the text format above; throws MapError with the line number.
MapDesc parse_map_text(std::string_view text);

// Line flag / thing flag names as accepted by the text format; -1 if unknown.
int line_flag_by_name(std::string_view name);
int thing_flag_by_name(std::string_view name);
// Editor number of a named thing type (player1..player4, deathmatch,
// teleport), or -1.
int thing_type_by_name(std::string_view name);

} // namespace wadkit
