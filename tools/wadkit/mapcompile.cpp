/*
 * Turns a map description made of sector loops, void loops and free lines into vertexes, lines,
 * sides, sectors and things, then has nodes, blockmap and REJECT built from the result. The
 * Compiler steps share its member vectors and must run in order: described edges are validated and
 * flattened, cut into pieces at every described point, checked for crossings, and their loops
 * nested, before one line is emitted for each distinct piece. The compile steps decide geometry
 * with exact integers, so they need no tolerance. The first error throws and ends the compilation.
 * The queries at the end work on finished map data.
 */
#include "wadkit/mapcompile.h"

#include "wadkit/blockmap.h"
#include "wadkit/nodebuild.h"
#include "wadkit/reject.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <strings.h>
#include <map>
#include <numeric>

namespace wadkit
{

namespace
{

using i64 = int64_t;

// Twice the signed area of the triangle: positive when c is left of a->b, zero when the three are
// collinear. For (0,0), (10,0), (0,5) it is 50, so left. The subtractions are done in int, so
// coordinates must have passed the 16-bit check first.
i64 orient(Point a, Point b, Point c)
{
    return i64(b.x - a.x) * (c.y - a.y) - i64(b.y - a.y) * (c.x - a.x);
}

std::string pt(Point p) { return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")"; }

// One edge of a loop (or a free line), as described.
struct Edge
{
    Point a, b;
    // Points into the MapDesc, which therefore has to outlive the compilation.
    const EdgeProps *props = nullptr;
    int loop = -1;        // index into loops; -1 for a free line
    int freeline = -1;    // index into desc.lines
    int source_line = 0;
    std::string where;
};

// A closed outline of a sector or a void. collect() fills the description fields, check_loop() the
// box, area and direction, split_edges() the keys and nest_loops() the parent.
struct Loop
{
    int sector = -1; // -1: void
    int order = 0;   // description order (sectors' loops first, then voids)
    std::vector<int> edges; // indexes into edges, in description order
    bool clockwise = false; // as described (interior on the right of a->b)
    i64 area2 = 0;          // twice the area, positive
    int minx, miny, maxx, maxy;
    // The smallest loop that encloses this one, or -1 for an outermost loop.
    int parent = -1;
    std::vector<std::pair<int, int>> keys; // sorted piece keys
    int source_line = 0;
    std::string where;
};

// A stretch of an edge with no described point strictly inside it. Two edges that overlap
// therefore break into pieces with the same end points, which lets shared boundaries be matched by
// point numbers alone.
struct Piece
{
    int pa, pb; // point indexes, in the edge's direction
    int edge;
};

[[noreturn]] void fail(int line, const std::string &msg) { throw MapError(line, msg); }

std::string sector_where(const MapDesc &d, int s)
{
    std::string w = "sector " + std::to_string(s);
    if (!d.sectors[s].props.name.empty())
        w += " ('" + d.sectors[s].props.name + "')";
    return w;
}

// Serves for one run: run() moves the result out. It keeps references to the description and the
// options, so both must outlive it.
class Compiler
{
  public:
    Compiler(const MapDesc &d, const CompileOptions &o) : d_(d), o_(o) {}
    MapData run();

  private:
    void collect();
    void check_loop(Loop &l);
    void split_edges();
    void check_crossings();
    void nest_loops();
    void make_lines();
    void make_things();
    bool inside(const Loop &l, i64 x2, i64 y2) const; // doubled coordinates
    int innermost_at(i64 x2, i64 y2) const;            // loop index or -1
    void check_texture(const std::string &name, int line, const std::string &where) const;
    void check_flat(const std::string &name, int line, const std::string &where) const;

    const MapDesc &d_;
    const CompileOptions &o_;
    std::vector<Edge> edges_;
    std::vector<Loop> loops_;
    // Sorted by x and then y without duplicates, so comparing two indexes compares their
    // positions.
    std::vector<Point> points_;
    std::vector<Piece> pieces_;
    // For each edge, its piece numbers in order from a to b.
    std::vector<std::vector<int>> edge_pieces_;
    MapData out_;
};

// The name "-" passes without a lookup. Other names are compared without regard to case, and
// without a list of known textures the length alone is checked.
void Compiler::check_texture(const std::string &name, int line, const std::string &where) const
{
    if (name.empty() || name.size() > 8)
        fail(line, where + ": texture name '" + name + "' must be 1 to 8 characters");
    if (!o_.known_textures || name == "-")
        return;
    for (const std::string &t : *o_.known_textures)
        if (strcasecmp(t.c_str(), name.c_str()) == 0)
            return;
    fail(line, where + ": unknown texture '" + name + "'");
}

// Works like check_texture(), except that "-" gets no exemption and must be in the list when there
// is one.
void Compiler::check_flat(const std::string &name, int line, const std::string &where) const
{
    if (name.empty() || name.size() > 8)
        fail(line, where + ": flat name '" + name + "' must be 1 to 8 characters");
    if (!o_.known_flats)
        return;
    for (const std::string &t : *o_.known_flats)
        if (strcasecmp(t.c_str(), name.c_str()) == 0)
            return;
    fail(line, where + ": unknown flat '" + name + "'");
}

// Checks ranges and names and flattens the description into loops_ and edges_. Later steps rely on
// the 16-bit limits to keep their arithmetic from overflowing.
void Compiler::collect()
{
    if (d_.sectors.empty())
        fail(0, "the map has no sectors");
    if (d_.name.empty() || d_.name.size() > 8)
        fail(0, "map name '" + d_.name + "' must be 1 to 8 characters");
    check_texture(d_.default_wall, 0, "default_wall");
    auto add_loop = [&](const LoopDesc &ld, int sector, const std::string &where) {
        Loop l;
        l.sector = sector;
        l.order = int(loops_.size());
        l.source_line = ld.source_line;
        l.where = where;
        int li = int(loops_.size());
        size_t n = ld.verts.size();
        // This has to come before check_loop(), whose area and orientation sums assume 16-bit
        // coordinates.
        for (size_t i = 0; i < n; i++)
        {
            Point p = ld.verts[i].p;
            if (p.x < -32768 || p.x > 32767 || p.y < -32768 || p.y > 32767)
                fail(ld.verts[i].source_line, where + " vertex " + std::to_string(i) + ": coordinate " +
                                                  pt(p) + " does not fit 16 bits");
        }
        for (size_t i = 0; i < n; i++)
        {
            Edge e;
            e.a = ld.verts[i].p;
            // The modulo joins the last vertex to the first, so a loop of n vertexes has n edges
            // and the description need not repeat its start.
            e.b = ld.verts[(i + 1) % n].p;
            // An edge takes the attributes stored with the vertex it starts from.
            e.props = &ld.verts[i].edge;
            e.loop = li;
            e.source_line = ld.verts[i].source_line;
            e.where = where + " vertex " + std::to_string(i);
            l.edges.push_back(int(edges_.size()));
            edges_.push_back(e);
        }
        loops_.push_back(std::move(l));
        check_loop(loops_.back());
    };
    for (size_t s = 0; s < d_.sectors.size(); s++)
    {
        const SectorDesc &sd = d_.sectors[s];
        const SectorProps &p = sd.props;
        std::string where = sector_where(d_, int(s));
        int line = sd.source_line;
        if (p.floor < -32768 || p.floor > 32767 || p.ceiling < -32768 || p.ceiling > 32767)
            fail(line, where + ": floor and ceiling must fit 16 bits");
        if (p.floor > p.ceiling)
            fail(line, where + ": floor " + std::to_string(p.floor) + " is above the ceiling " +
                           std::to_string(p.ceiling));
        if (p.light < 0 || p.light > 255)
            fail(line, where + ": light must be 0 to 255");
        if (p.special < -32768 || p.special > 32767 || p.tag < -32768 || p.tag > 32767)
            fail(line, where + ": special and tag must fit 16 bits");
        check_flat(p.floorflat, line, where);
        check_flat(p.ceilflat, line, where);
        if (!p.wall.empty())
            check_texture(p.wall, line, where);
        if (sd.loops.empty())
            fail(line, where + ": has no loop");
        for (size_t k = 0; k < sd.loops.size(); k++)
            add_loop(sd.loops[k], int(s),
                     where + (sd.loops.size() > 1 ? " loop " + std::to_string(k) : ""));
    }
    // Voids are added after the sectors, so their loop order numbers are higher and a sector's
    // loop wins where order breaks a tie.
    for (size_t k = 0; k < d_.voids.size(); k++)
        add_loop(d_.voids[k], -1, "void " + std::to_string(k));
    for (size_t k = 0; k < d_.lines.size(); k++)
    {
        const FreeLineDesc &fl = d_.lines[k];
        Edge e;
        e.a = fl.a;
        e.b = fl.b;
        e.props = &fl.edge;
        e.freeline = int(k);
        e.source_line = fl.source_line;
        e.where = "line " + std::to_string(k) + " " + pt(fl.a) + "-" + pt(fl.b);
        if (e.a == e.b)
            fail(e.source_line, e.where + ": has zero length");
        edges_.push_back(e);
    }
    for (const Edge &e : edges_)
    {
        for (Point p : {e.a, e.b})
            if (p.x < -32768 || p.x > 32767 || p.y < -32768 || p.y > 32767)
                fail(e.source_line, e.where + ": coordinate " + pt(p) + " does not fit 16 bits");
        // Comparing squares avoids a root. An edge of 20000 by 30000 passes both single limits,
        // but its square of 1300000000 exceeds 32767 squared, 1073676289, so it is refused.
        i64 dx = i64(e.b.x) - e.a.x, dy = i64(e.b.y) - e.a.y;
        if (std::llabs(dx) > 32767 || std::llabs(dy) > 32767 || dx * dx + dy * dy >= 32767LL * 32767LL)
            fail(e.source_line, e.where + ": edge is longer than 32767 units");
        const EdgeProps &p = *e.props;
        if (p.flags < 0 || p.flags > 32767 || p.special < -32768 || p.special > 32767 ||
            p.tag < -32768 || p.tag > 32767 || p.xoffset < -32768 || p.xoffset > 32767 ||
            p.yoffset < -32768 || p.yoffset > 32767)
            fail(e.source_line, e.where + ": flags, special, tag and offsets must fit 16 bits");
        // An unset texture is skipped; make_lines() fills it from the sector's wall, the default
        // wall or "-".
        for (const auto *t : {&p.upper, &p.middle, &p.lower})
            if (*t)
                check_texture(**t, e.source_line, e.where);
    }
}

// Requires a simple polygon and derives the loop's box, direction and area. Throws when an edge
// has no length, a vertex repeats, or edges touch other than at the corner they share.
void Compiler::check_loop(Loop &l)
{
    size_t n = l.edges.size();
    int line = l.source_line;
    if (n < 3)
        fail(line, l.where + ": a loop needs at least 3 vertices to be closed (has " +
                       std::to_string(n) + ")");
    i64 area = 0;
    l.minx = l.miny = 1 << 30;
    l.maxx = l.maxy = -(1 << 30);
    std::vector<Point> pts;
    for (size_t i = 0; i < n; i++)
    {
        const Edge &e = edges_[l.edges[i]];
        if (e.a == e.b)
            fail(e.source_line, e.where + ": repeats the vertex " + pt(e.a) + " (zero-length edge)");
        // Shoelace sum, twice the signed area. The square (0,0), (0,10), (10,10), (10,0) gives 0 -
        // 100 - 100 + 0 = -200; negative means clockwise, and area2 becomes 200.
        area += i64(e.a.x) * e.b.y - i64(e.b.x) * e.a.y;
        l.minx = std::min(l.minx, e.a.x);
        l.maxx = std::max(l.maxx, e.a.x);
        l.miny = std::min(l.miny, e.a.y);
        l.maxy = std::max(l.maxy, e.a.y);
        pts.push_back(e.a);
    }
    // Simple polygon: no vertex twice, no two edges meeting except adjacent
    // ones at their shared vertex.
    std::vector<size_t> order(n);
    // Sorting indexes by position puts equal points next to each other, so duplicates are found
    // without comparing all pairs, and pts keeps its description order.
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return std::pair(pts[a].x, pts[a].y) < std::pair(pts[b].x, pts[b].y);
    });
    for (size_t k = 1; k < n; k++)
        if (pts[order[k]] == pts[order[k - 1]])
        {
            // Reports the later of the two occurrences, the one that repeats.
            size_t i = std::max(order[k], order[k - 1]);
            const Edge &e = edges_[l.edges[i]];
            fail(e.source_line, e.where + ": vertex " + pt(e.a) +
                                    " appears twice in the loop (the loop must be a simple polygon)");
        }
    for (size_t i = 0; i < n; i++)
    {
        const Edge &e = edges_[l.edges[i]];
        for (size_t j = i + 1; j < n; j++)
        {
            const Edge &f = edges_[l.edges[j]];
            // The last edge also adjoins the first.
            bool adjacent = j == i + 1 || (i == 0 && j == n - 1);
            // Edges whose boxes do not even touch cannot meet, which spares most pairs the exact
            // test.
            if (std::max(e.a.x, e.b.x) < std::min(f.a.x, f.b.x) ||
                std::max(f.a.x, f.b.x) < std::min(e.a.x, e.b.x) ||
                std::max(e.a.y, e.b.y) < std::min(f.a.y, f.b.y) ||
                std::max(f.a.y, f.b.y) < std::min(e.a.y, e.b.y))
                continue;
            i64 o1 = orient(e.a, e.b, f.a), o2 = orient(e.a, e.b, f.b);
            i64 o3 = orient(f.a, f.b, e.a), o4 = orient(f.a, f.b, e.b);
            bool bad = false;
            if (adjacent)
            {
                // Adjacent edges may only fold back onto each other when
                // collinear (a spike).
                Point shared = (j == i + 1) ? e.b : e.a;
                // p and q are the far ends of the two edges, seen from their shared corner.
                Point p = (j == i + 1) ? e.a : e.b;
                Point q = (j == i + 1) ? f.b : f.a;
                if (orient(p, shared, q) == 0)
                {
                    // A positive product means that both far ends lie on the same side of the
                    // corner. With the corner at (10,0) and p at (0,0), q at (5,0) gives 50, a
                    // spike, while q at (20,0) gives -100, a straight continuation that is
                    // allowed.
                    i64 dot = i64(p.x - shared.x) * (q.x - shared.x) + i64(p.y - shared.y) * (q.y - shared.y);
                    bad = dot > 0;
                }
            }
            else
            {
                auto on = [](Point a, Point b, Point c) { // c on segment ab (collinear)
                    return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) &&
                           std::min(a.y, b.y) <= c.y && c.y <= std::max(a.y, b.y);
                };
                // The first test finds edges that cut through each other, the second an end of one
                // edge lying on the other. In a loop both are refused.
                if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0)))
                    bad = true;
                else if ((o1 == 0 && on(e.a, e.b, f.a)) || (o2 == 0 && on(e.a, e.b, f.b)) ||
                         (o3 == 0 && on(f.a, f.b, e.a)) || (o4 == 0 && on(f.a, f.b, e.b)))
                    bad = true;
            }
            if (bad)
                fail(f.source_line, f.where + ": loop crosses itself (edge from " + pt(f.a) +
                                        " meets the edge from " + pt(e.a) + ")");
        }
    }
    if (area == 0)
        fail(line, l.where + ": loop encloses no area");
    // A negative sum is clockwise with y pointing up; make_lines() uses this to tell on which side
    // of an edge the interior lies.
    l.clockwise = area < 0;
    l.area2 = std::llabs(area);
}

// Collects the distinct points and cuts each edge wherever one of them lies on it. If a room's
// edge (0,0)-(0,256) has a neighbour's vertex at (0,100), it becomes two pieces, and the
// neighbour's own edges match them exactly.
void Compiler::split_edges()
{
    std::vector<std::pair<int, int>> raw;
    for (const Edge &e : edges_)
    {
        raw.push_back({e.a.x, e.a.y});
        raw.push_back({e.b.x, e.b.y});
    }
    std::sort(raw.begin(), raw.end());
    raw.erase(std::unique(raw.begin(), raw.end()), raw.end());
    for (auto &r : raw)
        points_.push_back({r.first, r.second});
    // The binary search works because raw is sorted, and it finds an exact match because raw holds
    // the ends of every edge.
    auto index = [&](Point p) {
        return int(std::lower_bound(raw.begin(), raw.end(), std::pair(p.x, p.y)) - raw.begin());
    };
    // Grid of points.
    const int cell = 256;
    // The shift makes cell numbers start at 0: -32768 falls in cell 0, 0 in cell 128 and 32767 in
    // cell 255. The row stride of 257 is larger than any column number, so two cells cannot share
    // a key.
    auto cx = [&](int x) { return (x + 32768) / cell; };
    const int gw = 65536 / cell + 1;
    std::map<int, std::vector<int>> grid; // sparse; iteration order unused
    for (size_t i = 0; i < points_.size(); i++)
        grid[cx(points_[i].y) * gw + cx(points_[i].x)].push_back(int(i));
    edge_pieces_.resize(edges_.size());
    for (size_t ei = 0; ei < edges_.size(); ei++)
    {
        const Edge &e = edges_[ei];
        std::vector<std::pair<i64, int>> inner;
        int x0 = cx(std::min(e.a.x, e.b.x)), x1 = cx(std::max(e.a.x, e.b.x));
        int y0 = cx(std::min(e.a.y, e.b.y)), y1 = cx(std::max(e.a.y, e.b.y));
        i64 dx = e.b.x - e.a.x, dy = e.b.y - e.a.y;
        i64 len2 = dx * dx + dy * dy;
        for (int gy = y0; gy <= y1; gy++)
            for (int gx = x0; gx <= x1; gx++)
            {
                auto it = grid.find(gy * gw + gx);
                if (it == grid.end())
                    continue;
                for (int pi : it->second)
                {
                    Point p = points_[pi];
                    if (orient(e.a, e.b, p) != 0)
                        continue;
                    // t is the position along the edge scaled by its squared length, so no
                    // division is needed. For the edge (0,0)-(10,0) and the point (4,0), t is 40
                    // of 100. The strict bounds leave out the edge's own ends.
                    i64 t = (p.x - e.a.x) * dx + (p.y - e.a.y) * dy;
                    if (t > 0 && t < len2)
                        inner.push_back({t, pi});
                }
            }
        // Ordering by t puts the cuts in sequence from a to b, so each piece starts where the one
        // before it ended.
        std::sort(inner.begin(), inner.end());
        int prev = index(e.a);
        for (auto &[t, pi] : inner)
        {
            edge_pieces_[ei].push_back(int(pieces_.size()));
            pieces_.push_back({prev, pi, int(ei)});
            prev = pi;
        }
        edge_pieces_[ei].push_back(int(pieces_.size()));
        // Closes the chain at b; an edge without inner points becomes exactly one piece here.
        pieces_.push_back({prev, index(e.b), int(ei)});
    }
    for (size_t li = 0; li < loops_.size(); li++)
    {
        Loop &l = loops_[li];
        for (int ei : l.edges)
            for (int pi : edge_pieces_[ei])
            {
                const Piece &p = pieces_[pi];
                // The smaller index goes first, so two loops that run along the same piece in
                // opposite directions get the same key. The list is sorted for the binary search
                // in nest_loops().
                l.keys.push_back({std::min(p.pa, p.pb), std::max(p.pa, p.pb)});
            }
        std::sort(l.keys.begin(), l.keys.end());
    }
}

// Refuses pieces that cut through each other. After split_edges() an edge that ends on another has
// a shared point there, so touching is legal and a true crossing is what remains to be found.
void Compiler::check_crossings()
{
    const int cell = 512;
    auto cx = [&](int x) { return (x + 32768) / cell; };
    const int gw = 65536 / cell + 1;
    std::map<int, std::vector<int>> grid;
    for (size_t i = 0; i < pieces_.size(); i++)
    {
        Point a = points_[pieces_[i].pa], b = points_[pieces_[i].pb];
        // A piece is entered in each cell its box covers, so two crossing pieces share at least
        // the cell of their crossing. They may meet in several cells, which merely repeats the
        // test.
        for (int gy = cx(std::min(a.y, b.y)); gy <= cx(std::max(a.y, b.y)); gy++)
            for (int gx = cx(std::min(a.x, b.x)); gx <= cx(std::max(a.x, b.x)); gx++)
                grid[gy * gw + gx].push_back(int(i));
    }
    for (auto &[key, list] : grid)
        for (size_t i = 0; i < list.size(); i++)
            for (size_t j = i + 1; j < list.size(); j++)
            {
                const Piece &p = pieces_[list[i]], &q = pieces_[list[j]];
                Point a = points_[p.pa], b = points_[p.pb], c = points_[q.pa], e = points_[q.pb];
                i64 o1 = orient(a, b, c), o2 = orient(a, b, e);
                i64 o3 = orient(c, e, a), o4 = orient(c, e, b);
                // The signs must be strictly opposite; pieces that share an end give a zero and
                // pass.
                if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0)))
                {
                    // Edges are numbered in description order, so the error is placed at the later
                    // edge and names the earlier one.
                    const Edge &x = edges_[std::min(p.edge, q.edge)];
                    const Edge &y = edges_[std::max(p.edge, q.edge)];
                    fail(y.source_line, y.where + ": edge " + pt(y.a) + "-" + pt(y.b) +
                                            " crosses the edge " + pt(x.a) + "-" + pt(x.b) + " of " +
                                            x.where + (x.source_line ? " (line " + std::to_string(x.source_line) + ")" : "") +
                                            ": sectors overlap");
                }
            }
}

// Even-odd test with a ray toward larger x. Coordinates are doubled so that the midpoint of a
// piece, which may fall on half a unit, stays an integer.
bool Compiler::inside(const Loop &l, i64 x2, i64 y2) const
{
    bool in = false;
    for (int ei : l.edges)
    {
        const Edge &e = edges_[ei];
        i64 ax = 2 * i64(e.a.x), ay = 2 * i64(e.a.y), bx = 2 * i64(e.b.x), by = 2 * i64(e.b.y);
        // Testing one end with a strict comparison on each side counts a corner at the ray's
        // height consistently and leaves out horizontal edges, so by - ay is not zero below.
        if ((ay > y2) != (by > y2))
        {
            // x of the crossing compared with x2, exactly.
            i64 lhs = (x2 - ax) * (by - ay);
            i64 rhs = (bx - ax) * (y2 - ay);
            // The division by by - ay is multiplied out, so the comparison turns round when that
            // is negative. For the doubled edge (20,0)-(20,20) and point (10,10), lhs is -200 and
            // rhs 0: the crossing lies to the right and counts.
            bool right_of = (by > ay) ? lhs < rhs : lhs > rhs;
            if (right_of)
                in = !in;
        }
    }
    return in;
}

// Relies on nest_loops() having refused partial overlaps: the loops around a point are then
// nested, and the one with the least area is the innermost. The result can be a void loop, so
// callers must check its sector.
int Compiler::innermost_at(i64 x2, i64 y2) const
{
    int best = -1;
    for (size_t i = 0; i < loops_.size(); i++)
    {
        const Loop &l = loops_[i];
        if (x2 < 2 * i64(l.minx) || x2 > 2 * i64(l.maxx) || y2 < 2 * i64(l.miny) || y2 > 2 * i64(l.maxy))
            continue;
        if (inside(l, x2, y2) && (best < 0 || l.area2 < loops_[best].area2))
            best = int(i);
    }
    return best;
}

// Sorts out how each pair of loops relates: apart, one inside the other, or an error. Needs the
// keys from split_edges() and the absence of crossings shown by check_crossings().
void Compiler::nest_loops()
{
    std::vector<int> order(loops_.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorting by left edge allows the early break below; the index settles ties so that the order
    // is the same on each run.
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return std::pair(loops_[a].minx, a) < std::pair(loops_[b].minx, b);
    });
    // For loop P against loop Q: does P have pieces inside / outside Q?
    auto classify = [&](const Loop &P, const Loop &Q, bool &in, bool &out) {
        in = out = false;
        for (int ei : P.edges)
            for (int pi : edge_pieces_[ei])
            {
                const Piece &p = pieces_[pi];
                std::pair<int, int> key(std::min(p.pa, p.pb), std::max(p.pa, p.pb));
                // A piece on the common boundary says nothing about inside or outside.
                if (std::binary_search(Q.keys.begin(), Q.keys.end(), key))
                    continue;
                Point a = points_[p.pa], b = points_[p.pb];
                // The sum of the ends is the midpoint in doubled coordinates. Pieces neither cross
                // nor have another point inside them, so a piece lies wholly on one side of Q and
                // its midpoint can speak for it.
                i64 mx = i64(a.x) + b.x, my = i64(a.y) + b.y;
                bool r = mx > 2 * i64(Q.minx) && mx < 2 * i64(Q.maxx) && my > 2 * i64(Q.miny) &&
                         my < 2 * i64(Q.maxy) && inside(Q, mx, my);
                (r ? in : out) = true;
                if (in && out)
                    return;
            }
    };
    for (size_t oi = 0; oi < order.size(); oi++)
    {
        int pi = order[oi];
        for (size_t oj = oi + 1; oj < order.size(); oj++)
        {
            int qi = order[oj];
            Loop &P = loops_[pi], &Q = loops_[qi];
            // Later loops start at least as far right as Q, so none of them can reach P either.
            if (Q.minx >= P.maxx)
                break;
            // Boxes that merely touch cannot overlap in area, so these loops are separate.
            if (Q.maxy <= P.miny || Q.miny >= P.maxy || Q.maxx <= P.minx)
                continue;
            bool pin, pout, qin, qout;
            classify(P, Q, pin, pout);
            classify(Q, P, qin, qout);
            const Loop &first = P.order < Q.order ? P : Q, &second = P.order < Q.order ? Q : P;
            auto overlap = [&]() {
                fail(second.source_line,
                     second.where + " overlaps " + first.where +
                         (first.source_line ? " (line " + std::to_string(first.source_line) + ")" : "") +
                         ": loops may share edges or lie inside one another, but not partly overlap");
            };
            // Legal pairs have each boundary on a single side of the other loop. A boundary on
            // both sides means partial overlap, and no unshared piece on either side means that
            // the polygons are identical.
            if ((pin && pout) || (qin && qout) || (pin && qin) || (!pin && !pout && !qin && !qout))
                overlap();
            if (!pin && !pout)
                overlap(); // P's whole boundary lies on Q's: the same polygon
            if (!qin && !qout)
                overlap();
            // Of all the enclosing loops the smallest is kept. For loops of area 100, 400 and 900
            // inside one another, the first ends up with the 400 loop as its parent, in whatever
            // order the pairs come.
            if (pin && (P.parent < 0 || Q.area2 < loops_[P.parent].area2))
                P.parent = qi;
            if (qin && (Q.parent < 0 || P.area2 < loops_[Q.parent].area2))
                Q.parent = pi;
        }
    }
}

// What lies on one side of a piece while its line is being worked out. Index 0 is the right of the
// direction from the lower to the higher point number, index 1 the left.
struct SideInfo
{
    int sector = -1;
    const Edge *edge = nullptr; // the claiming edge, or null (side from an enclosing loop)
    int order = 1 << 30;        // description order of the claimer
};

// Loops first claim the side of each piece that faces their interior. Neighbours claim opposite
// sides; nested loops that share a boundary claim the same one. Each distinct piece then becomes
// one line, with its sectors, front side, attributes and textures settled from those claims.
void Compiler::make_lines()
{
    // Claims per undirected piece.
    struct Claim
    {
        int loop;
        int side; // 0: right of lo->hi, 1: left
        const Edge *edge;
    };
    std::map<std::pair<int, int>, std::vector<Claim>> claims;
    std::map<std::pair<int, int>, const Edge *> free_pieces;
    for (size_t ei = 0; ei < edges_.size(); ei++)
    {
        const Edge &e = edges_[ei];
        for (int pi : edge_pieces_[ei])
        {
            const Piece &p = pieces_[pi];
            std::pair<int, int> key(std::min(p.pa, p.pb), std::max(p.pa, p.pb));
            if (e.loop < 0)
            {
                // Pieces are compared, not whole lines, so a partial overlap of two free lines is
                // caught as well.
                if (free_pieces.count(key))
                    fail(e.source_line, e.where + ": overlaps another free line");
                free_pieces[key] = &e;
                continue;
            }
            const Loop &l = loops_[e.loop];
            // Interior is on the right of a->b for a clockwise loop.
            bool forward = p.pa == key.first;
            // Reversing either the piece or the loop's direction changes the side. A clockwise
            // loop running from point 7 to point 3 has its interior on the right of 7->3, which is
            // the left of 3->7, so side 1.
            int side = (forward == l.clockwise) ? 0 : 1;
            claims[key].push_back({e.loop, side, &e});
        }
    }
    for (auto &[key, e] : free_pieces)
        if (claims.count(key))
            fail(e->source_line, e->where + ": lies on a sector edge; give that edge the attributes instead");

    // Line emission order: pieces in description order.
    std::map<std::pair<int, int>, bool> done;
    // Vertexes are numbered when a line first uses them, so their order follows the lines and not
    // the sorted points.
    std::vector<int> vmap(points_.size(), -1);
    auto vertex = [&](int pi) {
        if (vmap[pi] < 0)
        {
            vmap[pi] = int(out_.vertexes.size());
            out_.vertexes.push_back({points_[pi].x, points_[pi].y});
        }
        return vmap[pi];
    };
    auto wall_of = [&](int sector) -> const std::string & {
        const std::string &w = d_.sectors[sector].props.wall;
        return w.empty() ? d_.default_wall : w;
    };
    for (size_t ei = 0; ei < edges_.size(); ei++)
    {
        for (int pi : edge_pieces_[ei])
        {
            const Piece &p = pieces_[pi];
            std::pair<int, int> key(std::min(p.pa, p.pb), std::max(p.pa, p.pb));
            // A boundary shared by several loops is emitted once, at the place of its first
            // described edge.
            if (done[key])
                continue;
            done[key] = true;
            SideInfo s[2];
            const Edge &e0 = edges_[ei];
            if (e0.loop < 0)
            {
                Point a = points_[key.first], b = points_[key.second];
                // A free line has the same sector on both sides, found at the piece's midpoint.
                // Each piece is looked up on its own, so a long line may not run into a void.
                int li = innermost_at(i64(a.x) + b.x, i64(a.y) + b.y);
                if (li < 0 || loops_[li].sector < 0)
                    fail(e0.source_line, e0.where + ": lies outside every sector");
                for (int k = 0; k < 2; k++)
                    s[k] = {loops_[li].sector, &e0, 1 << 29};
            }
            else
            {
                const auto &cl = claims[key];
                // For each side, inner is the smallest claiming loop and outer the largest; they
                // differ when nested loops share this boundary.
                int inner[2] = {-1, -1}, outer[2] = {-1, -1};
                const Edge *inner_edge[2] = {nullptr, nullptr};
                for (const Claim &c : cl)
                {
                    int k = c.side;
                    // The smallest loop lies next to the line, so its sector fills the side and
                    // its edge supplies the attributes.
                    if (inner[k] < 0 || loops_[c.loop].area2 < loops_[inner[k]].area2)
                    {
                        inner[k] = c.loop;
                        inner_edge[k] = c.edge;
                    }
                    if (outer[k] < 0 || loops_[c.loop].area2 > loops_[outer[k]].area2)
                        outer[k] = c.loop;
                }
                for (int k = 0; k < 2; k++)
                {
                    if (inner[k] >= 0)
                        s[k] = {loops_[inner[k]].sector, inner_edge[k], loops_[inner[k]].order};
                    else
                    {
                        // Nobody claims this side, so it belongs to whatever surrounds the largest
                        // loop across the line. For a pillar sector within a room that is the
                        // room. If loop B in loop A shares an edge with A, the answer is A's
                        // parent and not B's, which would be A itself.
                        int par = loops_[outer[1 - k]].parent;
                        s[k] = {par >= 0 ? loops_[par].sector : -1, nullptr,
                                par >= 0 ? loops_[par].order : 1 << 30};
                    }
                    // Attributes given on a void's edge are not used for its side, as no sidedef
                    // is made there.
                    if (s[k].sector < 0)
                        s[k].edge = nullptr;
                }
            }
            // Happens when a void borders another void or the outside of the map.
            if (s[0].sector < 0 && s[1].sector < 0)
                fail(e0.source_line, e0.where + ": edge " + pt(points_[key.first]) + "-" +
                                         pt(points_[key.second]) + " has no sector on either side");
            // Which side is the front?
            int front;
            // A line with one sector must have it in front. With two, a side whose edge declares
            // the line goes ahead of one that does not, and otherwise the loop described first
            // wins.
            if (s[1].sector < 0)
                front = 0;
            else if (s[0].sector < 0)
                front = 1;
            else
            {
                const EdgeProps *p0 = s[0].edge ? s[0].edge->props : nullptr;
                const EdgeProps *p1 = s[1].edge ? s[1].edge->props : nullptr;
                bool d0 = p0 && p0->declares_line(), d1 = p1 && p1->declares_line();
                if (s[0].edge == s[1].edge)
                    d0 = d1 = false; // a free line: its own direction
                if (d0 && d1)
                {
                    // When both edges declare the line, a single front mark decides, and the two
                    // sets of attributes are not compared. Without that, differing flags, special
                    // or tag are an error, since neither edge has a better claim.
                    if (p0->front != p1->front)
                        front = p0->front ? 0 : 1;
                    else if (p0->flags != p1->flags || p0->special != p1->special || p0->tag != p1->tag)
                    {
                        // The error is placed at the edge whose loop was described later.
                        const Edge *late = s[0].order > s[1].order ? s[0].edge : s[1].edge;
                        const Edge *early = s[0].order > s[1].order ? s[1].edge : s[0].edge;
                        fail(late->source_line, late->where + ": line attributes differ from those given by " +
                                                    early->where + " for the same line");
                    }
                    else
                        front = s[0].order <= s[1].order ? 0 : 1;
                }
                else if (d0 != d1)
                    front = d0 ? 0 : 1;
                else if (s[0].edge == s[1].edge)
                    front = (p.pa == key.first) ? 0 : 1; // free line: right of a->b
                else
                    front = s[0].order <= s[1].order ? 0 : 1;
            }
            MapLine line;
            if (front == 0)
            {
                line.v1 = vertex(key.first);
                line.v2 = vertex(key.second);
            }
            else
            {
                // The front is on the right of v1->v2, so swapping the ends turns what was the
                // left side into the front.
                line.v1 = vertex(key.second);
                line.v2 = vertex(key.first);
            }
            bool twosided = s[0].sector >= 0 && s[1].sector >= 0;
            const EdgeProps *lp = nullptr;
            // The front side's declaration is taken first and the back's as a fallback, so a
            // special given on either edge reaches the line.
            for (int k : {front, 1 - front})
                if (!lp && s[k].edge && s[k].edge->props->declares_line())
                    lp = s[k].edge->props;
            if (lp)
            {
                line.flags = lp->flags;
                line.special = lp->special;
                line.tag = lp->tag;
            }
            // Added to the described flags, so the two-sided flag follows from the sectors found
            // and need not be written in the description.
            line.flags |= twosided ? ML_TWOSIDED : ML_BLOCKING;
            for (int n = 0; n < 2; n++)
            {
                // Sidedef 0 is the front; a one-sided line skips the second round and keeps the
                // default sidenum.
                const SideInfo &si = s[n == 0 ? front : 1 - front];
                if (si.sector < 0)
                    continue;
                MapSide side;
                side.sector = si.sector;
                const EdgeProps *ep = si.edge ? si.edge->props : nullptr;
                const std::string &wall = wall_of(si.sector);
                // Between two sectors the wall texture goes above and below the opening and the
                // middle stays "-". On a one-sided line the middle is the wall itself.
                if (twosided)
                {
                    side.upper = ep && ep->upper ? *ep->upper : wall;
                    side.lower = ep && ep->lower ? *ep->lower : wall;
                    side.middle = ep && ep->middle ? *ep->middle : "-";
                }
                else
                {
                    side.upper = ep && ep->upper ? *ep->upper : "-";
                    side.lower = ep && ep->lower ? *ep->lower : "-";
                    side.middle = ep && ep->middle ? *ep->middle : wall;
                }
                // A side filled from an enclosing loop has no edge of its own and keeps the
                // default offsets.
                if (ep)
                {
                    side.xoffset = ep->xoffset;
                    side.yoffset = ep->yoffset;
                }
                line.sidenum[n] = int(out_.sides.size());
                out_.sides.push_back(side);
            }
            out_.lines.push_back(line);
        }
    }
}

// Copies the things in description order and refuses one that is in a void or outside the sectors.
void Compiler::make_things()
{
    for (size_t i = 0; i < d_.things.size(); i++)
    {
        const ThingDesc &t = d_.things[i];
        std::string where = "thing " + std::to_string(i);
        if (t.x < -32768 || t.x > 32767 || t.y < -32768 || t.y > 32767 || t.type < -32768 ||
            t.type > 32767 || t.angle < -32768 || t.angle > 32767 || t.flags < 0 || t.flags > 32767)
            fail(t.source_line, where + ": position, type, angle and flags must fit 16 bits");
        int li = -1;
        // A thing exactly on an edge counts as inside; probe the point itself
        // and, failing that, the points half a unit around it.
        static const int probe[5][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        // The probes are in doubled coordinates, so a step of 1 is half a unit. A thing at
        // (256,100) on the right wall of a room spanning 0..256 is missed at 512 but found at 511.
        for (auto &pr : probe)
        {
            li = innermost_at(2 * i64(t.x) + pr[0], 2 * i64(t.y) + pr[1]);
            if (li >= 0 && loops_[li].sector >= 0)
                break;
        }
        if (li < 0 || loops_[li].sector < 0)
            fail(t.source_line, where + " at " + pt({t.x, t.y}) + " lies outside every sector");
        MapThing m;
        m.x = t.x;
        m.y = t.y;
        m.angle = t.angle;
        m.type = t.type;
        m.options = t.flags;
        out_.things.push_back(m);
    }
}

// Each step uses what the earlier ones left in the members: crossings need the pieces, nesting
// needs uncrossed pieces, and lines need the parents. Nodes, blockmap and REJECT are built last
// from the finished lines.
MapData Compiler::run()
{
    out_.name = lump_name(d_.name);
    collect();
    split_edges();
    check_crossings();
    nest_loops();
    make_lines();
    // Kept in description order, because the sides already refer to sectors by their index there.
    for (const SectorDesc &sd : d_.sectors)
    {
        MapSector s;
        s.floorheight = sd.props.floor;
        s.ceilingheight = sd.props.ceiling;
        s.floorpic = sd.props.floorflat;
        s.ceilingpic = sd.props.ceilflat;
        s.lightlevel = sd.props.light;
        s.special = sd.props.special;
        s.tag = sd.props.tag;
        out_.sectors.push_back(s);
    }
    make_things();
    // Tested before the builders run, so they receive indexes that fit a signed 16-bit number.
    if (out_.lines.size() > 32767 || out_.sides.size() > 32767 || out_.vertexes.size() > 32767 ||
        out_.sectors.size() > 32767)
        fail(0, "the map has more than 32767 lines, sides, vertexes or sectors");
    if (o_.nodes)
        build_nodes(out_);
    if (o_.blockmap)
        out_.blockmap = build_blockmap(out_);
    // A reject setting in the options takes precedence over the one in the description. This table
    // is built even when nodes and blockmap are turned off.
    out_.reject = build_reject(out_, o_.reject ? *o_.reject : d_.reject);
    // A member is not moved implicitly on return, so without std::move the whole map would be
    // copied.
    return std::move(out_);
}

} // namespace

MapData compile_map(const MapDesc &desc, const CompileOptions &options)
{
    Compiler c(desc, options);
    return c.run();
}

// The parsed description stays alive until compile_map() returns, as the compiler's edges point
// into it.
MapData compile_map_text(std::string_view text, const CompileOptions &options)
{
    MapDesc d = parse_map_text(text);
    return compile_map(d, options);
}

// Accepts the ends in either order and returns the first match, or -1. The ends must be those of a
// single emitted line: an edge (0,0)-(0,256) that was cut at (0,100) is not found by its outer
// ends.
int find_line(const MapData &map, Point a, Point b)
{
    for (size_t i = 0; i < map.lines.size(); i++)
    {
        const MapLine &l = map.lines[i];
        if (l.v1 < 0 || l.v2 < 0 || l.v1 >= int(map.vertexes.size()) || l.v2 >= int(map.vertexes.size()))
            continue;
        MapVertex p = map.vertexes[l.v1], q = map.vertexes[l.v2];
        if ((p.x == a.x && p.y == a.y && q.x == b.x && q.y == b.y) ||
            (p.x == b.x && p.y == b.y && q.x == a.x && q.y == a.y))
            return int(i);
    }
    return -1;
}

// Casts a ray from the point and returns the sector on the near side of the closest line it hits.
// The result is -1 when nothing is hit or that side has no sidedef, as when looking at the back of
// an outer wall.
int sector_at(const MapData &map, double x, double y)
{
    // Cast a ray in a direction that no vertex lies on in practice.
    const double ux = std::cos(0.1234567), uy = std::sin(0.1234567);
    double best = 1e300;
    int result = -1;
    for (const MapLine &l : map.lines)
    {
        if (l.v1 < 0 || l.v2 < 0 || l.v1 >= int(map.vertexes.size()) || l.v2 >= int(map.vertexes.size()))
            continue;
        double ax = map.vertexes[l.v1].x, ay = map.vertexes[l.v1].y;
        double bx = map.vertexes[l.v2].x, by = map.vertexes[l.v2].y;
        double ex = bx - ax, ey = by - ay;
        // Zero when the line is parallel to the ray, where the divisions below would have no
        // result.
        double den = ux * ey - uy * ex;
        if (den == 0)
            continue;
        double t = ((ax - x) * ey - (ay - y) * ex) / den; // along the ray
        double s = ((ax - x) * uy - (ay - y) * ux) / den; // along the line
        // Drops hits behind the point or exactly at it, hits beyond the line's ends, and hits no
        // nearer than the best so far.
        if (t <= 0 || s < 0 || s > 1 || t >= best)
            continue;
        // Side of the line facing the ray's origin: right (front) when the
        // cross product of the line direction and (origin - a) is negative.
        double cross = ex * (y - ay) - ey * (x - ax);
        // For a line from (0,0) up to (0,10) and the point (5,5), cross is 0 - 50 = -50, so the
        // point faces the front side.
        int side = cross < 0 ? 0 : 1;
        int sd = l.sidenum[side];
        best = t;
        result = (sd >= 0 && sd < int(map.sides.size())) ? map.sides[sd].sector : -1;
    }
    return result;
}

} // namespace wadkit
