/*
 * Builds a level out of boxes and polygons and turns it into a map description ready to compile.
 * Rooms, doors, lifts, stairs and windows all become entries in rooms, and the index a call
 * returns is the handle later calls take. Connectors use facing() to find where their box touches
 * a room, add sectors with room(), and dress the touching walls through mark() or the new sectors'
 * sides. Rooms must therefore exist, with their heights, light and textures settled, before they
 * are joined, because connectors copy those values when called. Vertices and lines appear when
 * desc() replays the stored data into a MapBuilder.
 */
#include "sg_mapkit.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

namespace samplegame
{

using wadkit::EdgeProps;
using wadkit::MapError;
using wadkit::Point;

Level::Level(const std::string &n, const std::string &wall) : name(n), default_wall(wall) {}

int Level::room(const Box &b, const wadkit::SectorProps &p)
{
    // Each side must have positive length: desc() relies on this to emit at least one edge per
    // side.
    if (b.x1 <= b.x0 || b.y1 <= b.y0)
        throw MapError(0, name + ": empty room box");
    Room r;
    r.box = b;
    r.props = p;
    rooms.push_back(r);
    return int(rooms.size()) - 1;
}

// Needs at least one point, since pts[0] seeds the bounds.
int Level::poly(const std::vector<Point> &pts, const wadkit::SectorProps &p)
{
    Room r;
    r.poly = pts;
    // Entry i describes the edge that starts at pts[i]; desc() pairs them by index.
    r.poly_edges.resize(pts.size());
    r.props = p;
    int minx = pts[0].x, maxx = pts[0].x, miny = pts[0].y, maxy = pts[0].y;
    for (const Point &q : pts)
        minx = std::min(minx, q.x), maxx = std::max(maxx, q.x), miny = std::min(miny, q.y), maxy = std::max(maxy, q.y);
    // The bounding box lets facing() accept polygon rooms too, so contact is judged against the
    // box and not the real outline. Points (0,0), (64,128), (128,0) give the box 0,0 to 128,128.
    r.box = {minx, miny, maxx, maxy};
    rooms.push_back(r);
    return int(rooms.size()) - 1;
}

// Reserves the stretch a..b of one side, in map coordinates (y for west and east, x for north and
// south), and returns its properties for the caller to fill. The reference points into the room's
// own list, so fill it before adding another room or another mark on that side.
EdgeProps &Level::mark(int r, Side s, int a, int b)
{
    Room &room = rooms.at(r);
    if (!room.poly.empty())
        throw MapError(0, name + ": marks on a polygon room");
    if (a > b)
        std::swap(a, b);
    int lo = (s == WEST || s == EAST) ? room.box.y0 : room.box.x0;
    int hi = (s == WEST || s == EAST) ? room.box.y1 : room.box.x1;
    if (a < lo || b > hi || a == b)
        throw MapError(0, name + ": mark " + std::to_string(a) + ".." + std::to_string(b) + " outside side of room " +
                              std::to_string(r));
    // Marks may share an endpoint but not overlap: beside 0..64, a mark 64..128 passes, while
    // 32..96 throws.
    for (const Piece &p : room.marks[s])
        if (a < p.b && p.a < b)
            throw MapError(0, name + ": overlapping marks on room " + std::to_string(r));
    room.marks[s].push_back({a, b, {}});
    return room.marks[s].back().props;
}

int Level::thing(int type, int x, int y, int angle, int flags)
{
    wadkit::ThingDesc t;
    t.type = type;
    t.x = x;
    t.y = y;
    t.angle = angle;
    t.flags = flags;
    things.push_back(t);
    return int(things.size()) - 1;
}

// Returns the side of room a on which the box lies and sets lo..hi to the stretch they share. A
// room spanning y 0..256 with a box at y 64..192 on its edge yields 64..192.
Side Level::facing(int a, const Box &box, int *lo, int *hi) const
{
    const Box &r = rooms.at(a).box;
    auto span = [&](int p0, int p1, int q0, int q1) {
        *lo = std::max(p0, q0);
        *hi = std::min(p1, q1);
        // Strictly greater, so a box that meets the room at just a corner does not count as
        // touching.
        return *hi > *lo;
    };
    if (box.x1 == r.x0 && span(box.y0, box.y1, r.y0, r.y1))
        return WEST;
    if (box.x0 == r.x1 && span(box.y0, box.y1, r.y0, r.y1))
        return EAST;
    if (box.y0 == r.y1 && span(box.x0, box.x1, r.x0, r.x1))
        return NORTH;
    if (box.y1 == r.y0 && span(box.x0, box.x1, r.x0, r.x1))
        return SOUTH;
    throw MapError(0, name + ": connector box does not touch room " + std::to_string(a));
}

namespace
{
// Relies on Side numbering the sides around the box, with opposite ones two apart: 3 becomes 5 % 4
// = 1.
Side opposite(Side s)
{
    return Side((s + 2) % 4);
}
// The sides of a box running along a connection whose rooms lie on side s.
std::pair<Side, Side> jambs(Side s)
{
    return (s == WEST || s == EAST) ? std::make_pair(NORTH, SOUTH) : std::make_pair(WEST, EAST);
}
} // namespace

int Level::door(int a, int b, const Box &box, Key key)
{
    return door_with(a, b, box, key, "");
}

int Level::exit_door(int a, int b, const Box &box)
{
    return door_with(a, b, box, Key::none, "EXITDOOR");
}

// The tag goes on the door sector, and a nonzero tag makes door_with() leave the door faces
// without a special, so the door is worked from a line elsewhere that carries the same tag.
int Level::remote_door(int a, int b, const Box &box, int tag)
{
    return door_with(a, b, box, Key::none, "DOOR2", tag);
}

// A door is a thin door sector between two frame sectors (4 units deep) whose
// ceilings are at most 128 above the floor: the wall above the doorway shows
// each room's own texture, the door opens to the frames' height, and the
// door faces are the frames' lines to the door (used through the frames).
int Level::door_with(int a, int b, const Box &box, Key key, const std::string &texture, int tag)
{
    int lo, hi, lo2, hi2;
    Side sa = facing(a, box, &lo, &hi);
    facing(b, box, &lo2, &hi2);
    // Copies, not references: room() appends to rooms below and may move its elements.
    const wadkit::SectorProps A = rooms[a].props, B = rooms[b].props;
    // These three tables are indexed by the numeric value of Key, with 0 for no key, so their
    // order must follow that enum.
    static const char *tex[4] = {nullptr, "DOORBLU", "DOORYEL", "DOORRED"};
    static const char *trak[4] = {"DOORTRAK", "TRAKBLU", "TRAKYEL", "TRAKRED"};
    static const int special[4] = {LS_DOOR, LS_DOOR_BLUE, LS_DOOR_YELLOW, LS_DOOR_RED};
    int k = int(key);
    int width = hi - lo;
    // An explicit texture wins, then the key colour, then the width of the opening: 128 or more
    // takes DOOR1, less takes DOOR2.
    std::string t = !texture.empty() ? texture : tex[k] ? tex[k] : (width >= 128 ? "DOOR1" : "DOOR2");
    int floor = std::max(A.floor, B.floor);
    bool horizontal = sa == WEST || sa == EAST;
    int len = horizontal ? box.w() : box.h();
    // Below 16 units along the axis there are no frames and the door fills the whole box. At 16
    // the split is frame 0..4, door 4..12, frame 12..16.
    const int fd = len >= 16 ? 4 : 0;
    // Split the box along the axis: from a's side, frame, door, frame.
    auto part = [&](int s0, int s1) {
        Box p = box;
        if (sa == EAST)
            p.x0 = box.x0 + s0, p.x1 = box.x0 + s1;
        else if (sa == WEST)
            p.x1 = box.x1 - s0, p.x0 = box.x1 - s1;
        else if (sa == NORTH)
            p.y0 = box.y0 + s0, p.y1 = box.y0 + s1;
        else
            p.y1 = box.y1 - s0, p.y0 = box.y1 - s1;
        return p;
    };
    // Plain locals: clang 14 does not let a lambda capture structured
    // bindings.
    const auto jamb_pair = jambs(sa);
    const Side j1 = jamb_pair.first, j2 = jamb_pair.second;
    auto frame_of = [&](const wadkit::SectorProps &R, const Box &fb) {
        // A room with floor 0 and ceiling 256 gets a frame ceiling of 128; one with ceiling 96
        // keeps 96.
        int ceil = std::min(R.ceiling, R.floor + 128);
        int f = room(fb, sector(R.floor, ceil, R.floorflat, "DOORFLR", R.light, trak[k]));
        for (Side j : {j1, j2})
        {
            rooms[f].sides[j].middle = std::string(trak[k]);
            rooms[f].sides[j].flags = wadkit::ML_DONTPEGBOTTOM;
        }
        return f;
    };
    int fa = fd ? frame_of(A, part(0, fd)) : a;
    // Floor and ceiling are equal, so the door starts closed, level with the higher of the two
    // rooms.
    int d = room(part(fd, len - fd),
                 sector(floor, floor, "DOORFLR", "DOORFLR", std::min(A.light, B.light), trak[k], 0, tag));
    for (Side j : {j1, j2})
    {
        rooms[d].sides[j].middle = std::string(trak[k]);
        // Pegs the track texture to the floor, so it stays still while the door's ceiling moves.
        rooms[d].sides[j].flags = wadkit::ML_DONTPEGBOTTOM;
    }
    int fb = fd ? frame_of(B, part(len - fd, len)) : b;
    // The door faces.
    for (int f : {fa, fb})
    {
        Side s = f == fa ? sa : opposite(sa);
        const Box &fbx = rooms[f].box;
        int l = horizontal ? fbx.y0 : fbx.x0, h = horizontal ? fbx.y1 : fbx.x1;
        // Without frames, fa and fb are the rooms themselves, so the face covers just the stretch
        // shared with the box and is set through mark(). A frame ends exactly at the door, so its
        // entire side can be used.
        if (f == a || f == b)
            l = f == a ? lo : lo2, h = f == a ? hi : hi2;
        EdgeProps &e = fd ? rooms[f].sides[s] : mark(f, s, l, h);
        // The generalized special replaces just the keyless one; coloured doors keep their own
        // special either way.
        e.special = tag ? 0 : generalized && k == 0 ? GEN_DOOR : special[k];
        e.upper = t;
    }
    return d;
}

int Level::secret_door(int a, int b, const Box &box)
{
    int lo, hi, lo2, hi2;
    Side sa = facing(a, box, &lo, &hi);
    Side sb = facing(b, box, &lo2, &hi2);
    const wadkit::SectorProps A = rooms[a].props;
    std::string wall = A.wall.empty() ? default_wall : A.wall;
    wadkit::SectorProps p = sector(A.floor, A.floor, "DOORFLR", "DOORFLR", A.light, wall);
    // Created before the marks are taken, because adding a room could invalidate the references e
    // and f.
    int d = room(box, p);
    EdgeProps &e = mark(a, sa, lo, hi);
    e.special = LS_DOOR_ONCE;
    e.upper = wall;
    // Set on a's side, this makes the automap draw the line as a solid wall, matching the wall
    // texture that hides the door from that room.
    e.flags = wadkit::ML_SECRET;
    EdgeProps &f = mark(b, sb, lo2, hi2);
    f.special = LS_DOOR_ONCE;
    f.upper = rooms[b].props.wall.empty() ? default_wall : rooms[b].props.wall;
    return d;
}

// The platform rests at b's floor, so a is meant to be the lower room: its side gets a switch, and
// b's side a line that triggers when walked over. One tag ties both lines to the platform sector.
int Level::lift(int a, int b, const Box &box)
{
    int lo, hi, lo2, hi2;
    Side sa = facing(a, box, &lo, &hi);
    Side sb = facing(b, box, &lo2, &hi2);
    const wadkit::SectorProps A = rooms[a].props, B = rooms[b].props;
    int tag = new_tag();
    wadkit::SectorProps p = sector(B.floor, std::max(A.ceiling, B.ceiling), "LIFTFLR", B.ceilflat,
                                   std::max(A.light, B.light), "SUPPORT1", 0, tag);
    int l = room(box, p);
    EdgeProps &e = mark(a, sa, lo, hi);
    e.special = generalized ? GEN_LIFT_SWITCH : LS_LIFT_SWITCH;
    e.tag = tag;
    e.lower = std::string("LIFT1");
    EdgeProps &f = mark(b, sb, lo2, hi2);
    f.special = generalized ? GEN_LIFT_WALK : LS_LIFT_WALK;
    f.tag = tag;
    f.lower = std::string("LIFT1");
    return l;
}

// Fills the box with n steps from a to b and returns their room indices in that order.
std::vector<int> Level::stairs(int a, int b, const Box &box, int n)
{
    int lo, hi, lo2, hi2;
    Side sa = facing(a, box, &lo, &hi);
    Side sb = facing(b, box, &lo2, &hi2);
    const wadkit::SectorProps A = rooms[a].props, B = rooms[b].props;
    std::vector<int> out;
    int fa = A.floor, fb = B.floor;
    int ceil = std::max(A.ceiling, B.ceiling);
    // Step boxes from a's side to b's side.
    bool horizontal = sa == WEST || sa == EAST;
    int len = horizontal ? box.w() : box.h();
    for (int k = 0; k < n; k++)
    {
        // Multiplying before dividing makes each step begin where the last ended, with no gaps: a
        // length of 100 in 3 steps cuts at 0, 33, 66 and 100.
        int s0 = len * k / n, s1 = len * (k + 1) / n;
        Box sbx = box;
        // Position along the axis, starting at room a (sa is the side of a
        // the box lies on).
        if (sa == EAST)
            sbx.x0 = box.x0 + s0, sbx.x1 = box.x0 + s1;
        else if (sa == WEST)
            sbx.x1 = box.x1 - s0, sbx.x0 = box.x1 - s1;
        else if (sa == NORTH)
            sbx.y0 = box.y0 + s0, sbx.y1 = box.y0 + s1;
        else
            sbx.y1 = box.y1 - s0, sbx.y0 = box.y1 - s1;
        // Dividing by n + 1 leaves the last rise for room b itself: from 0 to 64 with n = 3, the
        // steps are at 16, 32 and 48.
        int floor = fa + (fb - fa) * (k + 1) / (n + 1);
        wadkit::SectorProps p = sector(floor, ceil, "STEPFLR", A.ceilflat, (A.light + B.light) / 2, A.wall);
        int s = room(sbx, p);
        // Both ends get the riser texture, so it shows whether the stairs climb or descend towards
        // b.
        rooms[s].sides[opposite(sa)].lower = std::string("STEP1");
        rooms[s].sides[sa].lower = std::string("STEP1");
        out.push_back(s);
    }
    mark(a, sa, lo, hi).lower = std::string("STEP1");
    mark(b, sb, lo2, hi2).lower = std::string("STEP1");
    return out;
}

int Level::window(int a, int b, const Box &box, int floor, int ceiling, bool grate)
{
    int lo, hi;
    Side sa = facing(a, box, &lo, &hi);
    const wadkit::SectorProps A = rooms[a].props;
    wadkit::SectorProps p = sector(floor, ceiling, "STEPFLR", "CEIL", A.light, A.wall);
    int w = room(box, p);
    if (grate)
    {
        EdgeProps &e = mark(a, sa, lo, hi);
        e.middle = std::string("GRATE1");
        // The grate is a texture on a passable line, so this flag is what stops movement through
        // it.
        e.flags = wadkit::ML_BLOCKING;
    }
    (void)b;
    return w;
}

int Level::opening(int a, int b, const Box &box)
{
    const wadkit::SectorProps A = rooms[a].props, B = rooms[b].props;
    // The lower floor and lower ceiling are used, so with floors 0 and 24 the passage sits at 0
    // and the step up is at the higher room's edge.
    wadkit::SectorProps p = sector(std::min(A.floor, B.floor), std::min(A.ceiling, B.ceiling), A.floorflat, A.ceilflat,
                                   std::min(A.light, B.light), A.wall);
    return opening(a, b, box, p);
}

int Level::opening(int a, int b, const Box &box, const wadkit::SectorProps &p)
{
    int lo, hi;
    // Called for the check alone: facing() throws if the box misses either room, and the ranges
    // are discarded.
    facing(a, box, &lo, &hi);
    facing(b, box, &lo, &hi);
    return room(box, p);
}

void Level::exit_switch(int r, Side s, int a, int b, bool secret)
{
    EdgeProps &e = mark(r, s, a, b);
    e.special = secret ? LS_SECRET_EXIT : LS_EXIT;
    e.middle = std::string("SW1EXIT");
}

void Level::switch_line(int r, Side s, int a, int b, int special, int tag, const std::string &texture)
{
    EdgeProps &e = mark(r, s, a, b);
    e.special = special;
    e.tag = tag;
    e.middle = texture;
}

int Level::teleporter(int r, const Box &pad, int to, int x, int y, int angle)
{
    const wadkit::SectorProps R = rooms[r].props;
    // Tag 0 means untagged. An existing tag is reused, so several teleporters can lead to the same
    // room and other lines using that tag keep working.
    int tag = rooms[to].props.tag;
    if (tag == 0)
    {
        tag = new_tag();
        rooms[to].props.tag = tag;
    }
    // The pad is 32 brighter than its room, capped at 255: light 240 gives 255, not 272.
    wadkit::SectorProps p = sector(R.floor, R.ceiling, "TELEPAD", R.ceilflat, std::min(255, R.light + 32), R.wall);
    int s = room(pad, p);
    thing(14, x, y, angle, 7);
    teleports_.push_back({pad, tag});
    return s;
}

// Starts from a fresh builder and leaves the level unchanged, so it can be called again after more
// rooms are added.
wadkit::MapDesc Level::desc() const
{
    wadkit::MapBuilder mb(name);
    mb.desc().default_wall = default_wall;
    for (const Room &r : rooms)
    {
        int s = mb.sector(r.props);
        if (!r.poly.empty())
        {
            wadkit::LoopRef l = mb.loop(s, r.poly);
            for (size_t i = 0; i < r.poly.size(); i++)
                mb.edge(l, int(i)) = r.poly_edges[i];
            continue;
        }
        const Box &b = r.box;
        // pts and props grow in step: props[i] belongs to the edge from pts[i] to the next point,
        // and the last edge closes the loop.
        std::vector<Point> pts;
        std::vector<EdgeProps> props;
        // Sides in loop order, each from its start corner to its end corner.
        struct SideRun
        {
            Side s;
            Point start;
            int dx, dy;
            // The runs go clockwise round the box, each ending where the next starts, which keeps
            // the room on the right-hand, front side of its lines.
            int from, to; // axis coordinates in run direction
        } runs[4] = {{WEST, {b.x0, b.y0}, 0, 1, b.y0, b.y1},
                     {NORTH, {b.x0, b.y1}, 1, 0, b.x0, b.x1},
                     {EAST, {b.x1, b.y1}, 0, -1, b.y1, b.y0},
                     {SOUTH, {b.x1, b.y0}, -1, 0, b.x1, b.x0}};
        for (const SideRun &run : runs)
        {
            std::vector<Piece> ms = r.marks[run.s];
            bool up = run.to > run.from;
            // Marks are stored in call order, so they are sorted along the run; east and south run
            // towards lower coordinates and need descending order.
            std::sort(ms.begin(), ms.end(), [&](const Piece &p, const Piece &q) { return up ? p.a < q.a : p.a > q.a; });
            auto at = [&](int c) {
                return (run.dx != 0) ? Point{c, run.start.y} : Point{run.start.x, c};
            };
            int pos = run.from;
            // Plain wall fills the gaps between marks. A west side 0..128 with a mark at 32..64
            // gives points 0 (plain), 32 (mark) and 64 (plain); on the east side the same mark
            // gives 128, 64 and 32.
            for (const Piece &m : ms)
            {
                int m0 = up ? m.a : m.b, m1 = up ? m.b : m.a;
                if (m0 != pos)
                {
                    pts.push_back(at(pos));
                    props.push_back(r.sides[run.s]);
                }
                pts.push_back(at(m0));
                props.push_back(m.props);
                pos = m1;
            }
            // The end corner is not added here, since the next run begins with it; a mark reaching
            // the corner needs no filler.
            if (pos != run.to)
            {
                pts.push_back(at(pos));
                props.push_back(r.sides[run.s]);
            }
        }
        wadkit::LoopRef l = mb.loop(s, pts);
        for (size_t i = 0; i < pts.size(); i++)
            mb.edge(l, int(i)) = props[i];
    }
    for (const Box &p : pillars)
        mb.void_loop({{p.x0, p.y0}, {p.x0, p.y1}, {p.x1, p.y1}, {p.x1, p.y0}});
    for (const Teleport &t : teleports_)
    {
        // The trigger lines lie 8 units outside the pad on all sides, so they are separate from
        // the pad sector's own edges.
        const int m = 8;
        Point c[4] = {{t.pad.x0 - m, t.pad.y0 - m}, {t.pad.x1 + m, t.pad.y0 - m}, {t.pad.x1 + m, t.pad.y1 + m},
                      {t.pad.x0 - m, t.pad.y1 + m}};
        // Counter-clockwise, so the front of every line faces outward.
        for (int i = 0; i < 4; i++)
        {
            EdgeProps &e = mb.line(c[i], c[(i + 1) % 4]);
            e.special = LS_TELEPORT;
            e.tag = t.tag;
        }
    }
    for (const wadkit::ThingDesc &t : things)
        mb.thing(t.type, t.x, t.y, t.angle, t.flags);
    return mb.desc();
}

wadkit::MapData Level::compile(const wadkit::CompileOptions &opts) const
{
    return wadkit::compile_map(desc(), opts);
}

} // namespace samplegame
