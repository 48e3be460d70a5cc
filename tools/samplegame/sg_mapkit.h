// A kit for laying out levels on top of the toolkit's map builder: rooms are
// rectangles (or polygons) with marked pieces of their sides, and the
// connectors between two rooms — doors (plain, keyed, exit, secret), lifts,
// stairs, windows and openings — are sectors that sit between them and mark
// both rooms' sides with the right line specials and textures. The toolkit's
// compiler then joins shared edges into two-sided lines, and builds the
// nodes, blockmap and reject table.
#pragma once

#include "wadkit/mapcompile.h"

#include <array>
#include <string>
#include <vector>

namespace samplegame
{

struct Box
{
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int cx() const { return (x0 + x1) / 2; }
    int cy() const { return (y0 + y1) / 2; }
    int w() const { return x1 - x0; }
    int h() const { return y1 - y0; }
};

enum Side
{
    WEST = 0,
    NORTH = 1,
    EAST = 2,
    SOUTH = 3
};

// Line specials used (the classic numbers).
enum LineSpecial
{
    LS_DOOR = 1,          // DR: open, wait, close
    LS_DOOR_ONCE = 31,    // D1: open and stay (secret doors)
    LS_DOOR_BLUE = 26,    // DR keyed
    LS_DOOR_YELLOW = 27,
    LS_DOOR_RED = 28,
    LS_EXIT = 11,         // S1 exit switch
    LS_SECRET_EXIT = 51,  // S1 secret exit switch
    LS_EXIT_WALK = 52,    // W1 exit
    LS_LIFT_SWITCH = 62,  // SR lift (down, wait, up)
    LS_LIFT_WALK = 88,    // WR lift
    LS_TELEPORT = 97,     // WR teleport
    LS_OPEN_TAGGED = 103, // S1 open a tagged door and leave it open
    LS_LIGHTS_UP = 80,    // WR lights to the brightest neighbour
};

// The same doors and lifts as bit-field specials, for maps made with
// Level::generalized: a manual door (DR, normal speed, monsters may open it,
// 150 tics open) and lifts to the lowest neighbouring floor (normal speed,
// monsters may ride them, 105 tics down), used (SR) and walked over (WR).
constexpr int GEN_DOOR = 0x3C00 | 7 | (1 << 3) | (1 << 7) | (1 << 8);
constexpr int GEN_LIFT_SWITCH = 0x3400 | 3 | (1 << 3) | (1 << 5) | (1 << 6);
constexpr int GEN_LIFT_WALK = 0x3400 | 1 | (1 << 3) | (1 << 5) | (1 << 6);
// A bit-field crusher started by a switch (SR, slow).
constexpr int GEN_CRUSHER_SWITCH = 0x2F80 | 3;

// Floor effects made by lines at level start.
constexpr int LS_SCROLL_AND_CARRY = 253; // the tagged floors scroll and carry things
constexpr int LS_FRICTION = 223;         // the tagged floors' friction by the line's length
constexpr int SS_FRICTION = 0x100;       // sector special bit: friction acts

// Sector specials used.
enum SectorSpecial
{
    SS_BLINK = 1,
    SS_STROBE_FAST = 2,
    SS_STROBE_SLOW = 3,
    SS_DAMAGE_10 = 5,
    SS_DAMAGE_5 = 7,
    SS_GLOW = 8,
    SS_SECRET = 9,
    SS_DAMAGE_20 = 16,
    SS_FLICKER = 17,
};

enum class Key
{
    none,
    blue,
    yellow,
    red
};

class Level
{
  public:
    explicit Level(const std::string &name, const std::string &default_wall = "STONE1");

    // Unkeyed doors and lifts use the bit-field specials.
    bool generalized = false;

    struct Piece
    {
        int a, b; // along the side's axis, a < b
        wadkit::EdgeProps props;
    };
    struct Room
    {
        Box box;
        wadkit::SectorProps props;
        std::array<std::vector<Piece>, 4> marks;
        std::array<wadkit::EdgeProps, 4> sides; // unmarked parts of each side
        std::vector<wadkit::Point> poly;         // non-empty: a polygon room
        std::vector<wadkit::EdgeProps> poly_edges;
    };

    std::string name;
    std::string default_wall;
    std::vector<Room> rooms;
    std::vector<Box> pillars;
    std::vector<wadkit::ThingDesc> things;

    int room(const Box &b, const wadkit::SectorProps &p);
    int poly(const std::vector<wadkit::Point> &pts, const wadkit::SectorProps &p);
    wadkit::SectorProps &props(int r) { return rooms[r].props; }
    wadkit::EdgeProps &side(int r, Side s) { return rooms[r].sides[s]; }
    // A piece of a side from a to b (y for west/east, x for north/south).
    wadkit::EdgeProps &mark(int r, Side s, int a, int b);
    void pillar(const Box &b) { pillars.push_back(b); }
    int thing(int type, int x, int y, int angle = 0, int flags = 7);
    int new_tag() { return ++last_tag_; }

    // Connectors: `box` lies between rooms a and b, touching both along one
    // axis. Each returns the new sector.
    int door(int a, int b, const Box &box, Key key = Key::none);
    int exit_door(int a, int b, const Box &box);
    // A door opened from elsewhere (a switch or a walk line with this tag):
    // its faces carry no special.
    int remote_door(int a, int b, const Box &box, int tag);
    // A door that looks like the wall around it and opens once (and the
    // sector behind it becomes a secret when `secret_room` is set).
    int secret_door(int a, int b, const Box &box);
    // A lift: its floor starts at b's floor (b is the high room). Use it
    // from a (the low room) to lower it; stepping on it from b lowers it too.
    int lift(int a, int b, const Box &box);
    // Steps from a's floor to b's floor, `n` sectors across the box.
    std::vector<int> stairs(int a, int b, const Box &box, int n);
    // A window: floor and ceiling at the given heights, optional grating.
    int window(int a, int b, const Box &box, int floor, int ceiling, bool grate = false);
    // An open passage with its own props (defaults: the lower floor, the
    // lower ceiling, a's flats and light).
    int opening(int a, int b, const Box &box);
    int opening(int a, int b, const Box &box, const wadkit::SectorProps &p);

    // Wall fixtures on a room side: an exit switch, a secret exit switch, a
    // switch with a special and tag, and an exit sign above a doorway.
    void exit_switch(int r, Side s, int a, int b, bool secret = false);
    void switch_line(int r, Side s, int a, int b, int special, int tag, const std::string &texture = "SW1METAL");
    // Teleport pad sector inside room r that sends the player to (x, y) in
    // room `to` (a destination thing is placed there).
    int teleporter(int r, const Box &pad, int to, int x, int y, int angle);

    wadkit::MapDesc desc() const;
    wadkit::MapData compile(const wadkit::CompileOptions &opts) const;

  private:
    Side facing(int a, const Box &box, int *lo, int *hi) const;
    int door_with(int a, int b, const Box &box, Key key, const std::string &texture, int tag = 0);
    struct Teleport
    {
        Box pad;
        int tag;
    };
    std::vector<Teleport> teleports_;
    int last_tag_ = 0;
};

inline wadkit::SectorProps sector(int floor, int ceiling, const std::string &fflat, const std::string &cflat, int light,
                                  const std::string &wall = "", int special = 0, int tag = 0)
{
    wadkit::SectorProps p;
    p.floor = floor;
    p.ceiling = ceiling;
    p.floorflat = fflat;
    p.ceilflat = cflat;
    p.light = light;
    p.wall = wall;
    p.special = special;
    p.tag = tag;
    return p;
}

} // namespace samplegame
