/*
 * Recomputes what a compiled map's lines, sides and segs imply, compares that with the stored
 * tree, blockmap and REJECT table, and answers point queries by walking the nodes in fixed point.
 * check_map() runs one Checker whose passes append messages to a shared list. references() has to
 * come first, because the later passes index vertexes, sides, segs and nodes without range checks;
 * if it finds anything, the run ends there. The remaining passes do not depend on one another's
 * results.
 */
#include "wadkit/mapcheck.h"

#include "wadkit/blockmap.h"
#include "wadkit/reject.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace wadkit
{

namespace
{

// The product is formed in 64 bits because two 16.16 values can overflow 32. node_point_side()
// passes one operand already shifted down to whole units: 64 times 2.0 (131072) gives 8388608, and
// the shift leaves 128.
int32_t fixed_mul(int32_t a, int32_t b) { return int32_t((int64_t(a) * b) >> 16); }

// Holds a reference to the map, which must outlive the checker. check_map() fills the fields by
// position, so their order matters.
struct Checker
{
    const MapData &m;
    double tol;
    std::vector<std::string> problems;

    // Messages past the 200th are dropped, so a badly damaged map cannot grow the list without
    // bound.
    void problem(const std::string &s)
    {
        if (problems.size() < 200)
            problems.push_back(s);
    }

    bool vertex_ok(int v) const { return v >= 0 && v < int(m.vertexes.size()); }

    // Valid once references() has passed: it has shown that the seg's line exists, that the line
    // has a sidedef on that side, and that the sidedef's sector is in range.
    int seg_sector(const MapSeg &s) const
    {
        const MapLine &l = m.lines[s.line];
        int sd = l.sidenum[s.side];
        return m.sides[sd].sector;
    }

    // Returns true when this pass added no message. It judges by the growth of the list, which the
    // cap in problem() cannot hide as long as the pass runs on an empty list.
    bool references()
    {
        size_t before = problems.size();
        for (size_t i = 0; i < m.lines.size(); i++)
        {
            const MapLine &l = m.lines[i];
            if (!vertex_ok(l.v1) || !vertex_ok(l.v2))
                problem("line " + std::to_string(i) + ": bad vertex");
            // -1 means no sidedef and is accepted for the back side alone; a line must have a
            // front side.
            for (int k = 0; k < 2; k++)
                if (l.sidenum[k] < -1 || l.sidenum[k] >= int(m.sides.size()) || (k == 0 && l.sidenum[0] < 0))
                    problem("line " + std::to_string(i) + ": bad sidedef " + std::to_string(l.sidenum[k]));
            bool two = l.sidenum[1] >= 0;
            if (two != bool(l.flags & ML_TWOSIDED))
                problem("line " + std::to_string(i) + ": two-sided flag does not match its sides");
        }
        for (size_t i = 0; i < m.sides.size(); i++)
            if (m.sides[i].sector < 0 || m.sides[i].sector >= int(m.sectors.size()))
                problem("side " + std::to_string(i) + ": bad sector");
        for (size_t i = 0; i < m.segs.size(); i++)
        {
            const MapSeg &s = m.segs[i];
            if (!vertex_ok(s.v1) || !vertex_ok(s.v2) || s.line < 0 || s.line >= int(m.lines.size()) ||
                s.side < 0 || s.side > 1 || (s.line >= 0 && s.line < int(m.lines.size()) &&
                                             m.lines[s.line].sidenum[s.side & 1] < 0))
                problem("seg " + std::to_string(i) + ": bad reference");
        }
        for (size_t i = 0; i < m.subsectors.size(); i++)
        {
            const MapSubsector &ss = m.subsectors[i];
            // Empty subsectors are refused because convexity() reads the first seg to learn the
            // sector.
            if (ss.numsegs < 1 || ss.firstseg < 0 || ss.firstseg + ss.numsegs > int(m.segs.size()))
                problem("subsector " + std::to_string(i) + ": bad seg range");
        }
        // Counts how many subsectors claim each seg. Ranges 0..3 and 3..5 would give seg 3 a count
        // of 2, and a seg between two ranges would get 0. The bounds are tested again here because
        // a bad range reported above does not stop the pass.
        std::vector<int> owner(m.segs.size(), 0);
        for (const MapSubsector &ss : m.subsectors)
            for (int k = 0; k < ss.numsegs; k++)
                if (ss.firstseg + k >= 0 && ss.firstseg + k < int(m.segs.size()))
                    owner[ss.firstseg + k]++;
        for (size_t i = 0; i < owner.size(); i++)
            if (owner[i] != 1)
                problem("seg " + std::to_string(i) + " belongs to " + std::to_string(owner[i]) +
                        " subsectors");
        for (size_t i = 0; i < m.nodes.size(); i++)
            for (int c = 0; c < 2; c++)
            {
                uint16_t ch = m.nodes[i].children[c];
                // The high bit marks a subsector and the low 15 bits are its index; otherwise the
                // value is a node number that must be below the parent's. Node 5 may point to node
                // 4 but not to 5 or 6. This rules out cycles, so the recursion in subtree_box()
                // ends.
                if (ch & NF_SUBSECTOR ? (ch & 0x7fff) >= m.subsectors.size() : ch >= i)
                    problem("node " + std::to_string(i) + ": bad child " + std::to_string(ch) +
                            " (children must be subsectors or earlier nodes)");
            }
        return problems.size() == before;
    }

    // Seg vertexes of a subtree.
    void subtree_box(uint16_t child, int box[4], std::vector<int> &ss_seen, int &count)
    {
        // A leaf records its visit for tree() and widens the caller's box by both ends of its
        // segs.
        if (child & NF_SUBSECTOR)
        {
            int ss = child & 0x7fff;
            ss_seen[ss]++;
            count++;
            const MapSubsector &s = m.subsectors[ss];
            for (int k = 0; k < s.numsegs; k++)
            {
                const MapSeg &g = m.segs[s.firstseg + k];
                for (int v : {g.v1, g.v2})
                {
                    box[BOXTOP] = std::max(box[BOXTOP], m.vertexes[v].y);
                    box[BOXBOTTOM] = std::min(box[BOXBOTTOM], m.vertexes[v].y);
                    box[BOXLEFT] = std::min(box[BOXLEFT], m.vertexes[v].x);
                    box[BOXRIGHT] = std::max(box[BOXRIGHT], m.vertexes[v].x);
                }
            }
            return;
        }
        const MapNode &n = m.nodes[child];
        for (int c = 0; c < 2; c++)
        {
            // An inverted box in the order top, bottom, left, right: the first vertex replaces all
            // four bounds, since top and right start very low and bottom and left very high.
            int cb[4] = {-1 << 30, 1 << 30, 1 << 30, -1 << 30};
            subtree_box(n.children[c], cb, ss_seen, count);
            const int *nb = n.bbox[c];
            // A stored box may be larger than its contents; a subtree that sticks out is reported,
            // with no tolerance applied.
            if (cb[BOXTOP] > nb[BOXTOP] || cb[BOXBOTTOM] < nb[BOXBOTTOM] || cb[BOXLEFT] < nb[BOXLEFT] ||
                cb[BOXRIGHT] > nb[BOXRIGHT])
                problem("node " + std::to_string(child) + ": " + (c ? "left" : "right") +
                        " box does not contain its subtree");
            // The recomputed box is merged, not the stored one, so one wrong stored box does not
            // cause messages about its ancestors.
            box[BOXTOP] = std::max(box[BOXTOP], cb[BOXTOP]);
            box[BOXBOTTOM] = std::min(box[BOXBOTTOM], cb[BOXBOTTOM]);
            box[BOXLEFT] = std::min(box[BOXLEFT], cb[BOXLEFT]);
            box[BOXRIGHT] = std::max(box[BOXRIGHT], cb[BOXRIGHT]);
        }
    }

    // Walks the tree from the root and compares the visits with the subsector and node counts.
    void tree()
    {
        std::vector<int> seen(m.subsectors.size(), 0);
        int count = 0;
        if (m.nodes.empty())
        {
            if (m.subsectors.size() != 1)
                problem("a map without nodes must have exactly one subsector");
            return;
        }
        int box[4] = {-1 << 30, 1 << 30, 1 << 30, -1 << 30};
        // The root is the last node, which fits the rule that children come earlier.
        subtree_box(uint16_t(m.nodes.size() - 1), box, seen, count);
        for (size_t i = 0; i < seen.size(); i++)
            if (seen[i] != 1)
                problem("subsector " + std::to_string(i) + " is reached " + std::to_string(seen[i]) +
                        " times from the root");
        // Each visited node has two children, so visiting N nodes yields N + 1 leaves; 3 nodes
        // must give 4. Another count means that nodes were left out or visited more than once.
        if (size_t(count) != m.nodes.size() + 1)
            problem("the tree has " + std::to_string(count) + " leaves for " +
                    std::to_string(m.nodes.size()) + " nodes");
    }

    // For each line side with a sidedef, chains its segs from the side's start to its end, then
    // compares each seg's angle, offset and distance with the line.
    void coverage()
    {
        std::map<std::pair<int, int>, std::vector<int>> by_side;
        for (size_t i = 0; i < m.segs.size(); i++)
            by_side[{m.segs[i].line, m.segs[i].side}].push_back(int(i));
        for (size_t li = 0; li < m.lines.size(); li++)
        {
            const MapLine &l = m.lines[li];
            for (int side = 0; side < 2; side++)
            {
                auto it = by_side.find({int(li), side});
                bool has = l.sidenum[side] >= 0;
                std::string what = "line " + std::to_string(li) + " side " + std::to_string(side);
                if (!has)
                {
                    if (it != by_side.end())
                        problem(what + ": has segs but no sidedef");
                    continue;
                }
                if (it == by_side.end())
                {
                    problem(what + ": has no segs");
                    continue;
                }
                // The back side runs from v2 to v1, so its segs also have their own sector on the
                // right.
                MapVertex start = m.vertexes[side ? l.v2 : l.v1], end = m.vertexes[side ? l.v1 : l.v2];
                // Keyed by coordinates, not vertex numbers, so segs still chain when two vertexes
                // share a position.
                std::map<std::pair<int, int>, std::vector<int>> from;
                for (int si : it->second)
                    from[{m.vertexes[m.segs[si].v1].x, m.vertexes[m.segs[si].v1].y}].push_back(si);
                MapVertex at = start;
                size_t used = 0;
                // A side from (0,0) to (256,0) split at x = 100 chains (0,0)-(100,0) and then
                // (100,0)-(256,0), with used ending at 2.
                while (!(at == end))
                {
                    auto f = from.find({at.x, at.y});
                    if (f == from.end() || f->second.empty())
                    {
                        problem(what + ": segs leave a gap at (" + std::to_string(at.x) + "," +
                                std::to_string(at.y) + ")");
                        break;
                    }
                    if (f->second.size() > 1)
                        problem(what + ": two segs start at the same point (overlap)");
                    int si = f->second.back();
                    // Taking the seg off the list makes the walk finite even if segs lead back to
                    // an earlier point.
                    f->second.pop_back();
                    used++;
                    at = m.vertexes[m.segs[si].v2];
                    if (used > it->second.size())
                        break;
                }
                // Segs left over here are duplicates, run the wrong way or lie off the chain.
                if (used != it->second.size())
                    problem(what + ": " + std::to_string(it->second.size()) + " segs but " +
                            std::to_string(used) + " chain from start to end");
                // Offsets and angles.
                double ldx = end.x - start.x, ldy = end.y - start.y;
                double len = std::hypot(ldx, ldy);
                int want = seg_angle16(ldx, ldy);
                for (int si : it->second)
                {
                    const MapSeg &s = m.segs[si];
                    // The difference is taken modulo 65536, so one unit below shows up as 0xffff.
                    // Both 1 and 0xffff pass, which allows one unit of rounding either way.
                    int d = (s.angle - want) & 0xffff;
                    if (d > 1 && d < 0xffff)
                        problem("seg " + std::to_string(si) + ": angle " + std::to_string(s.angle) +
                                " differs from its line's " + std::to_string(want));
                    MapVertex a = m.vertexes[s.v1], b = m.vertexes[s.v2];
                    double off = std::hypot(a.x - start.x, a.y - start.y);
                    if (std::fabs(off - s.offset) > 1.0)
                        problem("seg " + std::to_string(si) + ": offset " + std::to_string(s.offset) +
                                " but its start lies " + std::to_string(off) + " along the line");
                    for (MapVertex v : {a, b})
                    {
                        // Cross product over length gives the perpendicular distance. For the line
                        // (0,0)-(100,0) and the vertex (50,1) it is 100 / 100 = 1, still within
                        // the default tolerance.
                        double dist = std::fabs(ldx * (v.y - start.y) - ldy * (v.x - start.x)) / len;
                        if (dist > tol)
                            problem("seg " + std::to_string(si) + ": vertex lies " + std::to_string(dist) +
                                    " units off its line");
                    }
                }
            }
        }
    }

    // Compares each ordered pair of segs in a subsector: both ends of one must lie in front of the
    // other's line, give or take the tolerance.
    void convexity()
    {
        for (size_t i = 0; i < m.subsectors.size(); i++)
        {
            const MapSubsector &ss = m.subsectors[i];
            int sector = seg_sector(m.segs[ss.firstseg]);
            for (int a = 0; a < ss.numsegs; a++)
            {
                const MapSeg &s = m.segs[ss.firstseg + a];
                if (seg_sector(s) != sector)
                    problem("subsector " + std::to_string(i) + ": segs face different sectors");
                if (m.vertexes[s.v1] == m.vertexes[s.v2])
                {
                    problem("seg " + std::to_string(ss.firstseg + a) + " has zero length");
                    continue;
                }
                // The seg's boundary is its line (a piece of a split seg may
                // stray from it by the rounding of its ends).
                const MapLine &ln = m.lines[s.line];
                // The ends are swapped for the back side so that the subsector lies on the right
                // of p->q.
                MapVertex p = m.vertexes[s.side ? ln.v2 : ln.v1], q = m.vertexes[s.side ? ln.v1 : ln.v2];
                double dx = q.x - p.x, dy = q.y - p.y, len = std::hypot(dx, dy);
                for (int b = 0; b < ss.numsegs; b++)
                {
                    if (a == b)
                        continue;
                    const MapSeg &t = m.segs[ss.firstseg + b];
                    MapVertex u = m.vertexes[t.v1], w = m.vertexes[t.v2];
                    // Signed distance, positive on the right (front).
                    double du = -(dx * (u.y - p.y) - dy * (u.x - p.x)) / len;
                    // For the line (0,0)-(100,0), an end at (50,-10) gives 1000 / 100 = 10, in
                    // front; (50,10) gives -10, behind.
                    double dw = -(dx * (w.y - p.y) - dy * (w.x - p.x)) / len;
                    // The second test catches segs that lie on the same line but run in opposite
                    // directions, so an area between them would be empty. A cosine below -0.98
                    // means within about 11 degrees of opposite, which leaves room for rounded
                    // ends.
                    if (du < -tol || dw < -tol)
                        problem("subsector " + std::to_string(i) + ": seg " + std::to_string(ss.firstseg + b) +
                                " lies behind seg " + std::to_string(ss.firstseg + a) + " (not convex)");
                    else if (std::fabs(du) <= tol && std::fabs(dw) <= tol &&
                             ((w.x - u.x) * dx + (w.y - u.y) * dy) <
                                 -0.98 * len * std::hypot(w.x - u.x, w.y - u.y))
                        problem("subsector " + std::to_string(i) + ": segs " + std::to_string(ss.firstseg + a) +
                                " and " + std::to_string(ss.firstseg + b) + " face each other on one line");
                }
            }
        }
    }

    // An empty blockmap is accepted, and a decoding error becomes an ordinary message. Each line
    // yields at most one message.
    void blockmap()
    {
        if (m.blockmap.empty())
            return;
        BlockmapInfo bi;
        try
        {
            bi = decode_blockmap(m.blockmap);
        }
        catch (const Error &e)
        {
            problem(e.what());
            return;
        }
        for (size_t li = 0; li < m.lines.size(); li++)
        {
            const MapLine &l = m.lines[li];
            MapVertex a = m.vertexes[l.v1], b = m.vertexes[l.v2];
            double len = std::hypot(b.x - a.x, b.y - a.y);
            // Samples lie less than 4 units apart: a length of 100 gives 26 steps and 27 points,
            // both ends included.
            int steps = int(len / 4) + 1;
            for (int k = 0; k <= steps; k++)
            {
                double x = a.x + (b.x - a.x) * double(k) / steps - bi.originx;
                double y = a.y + (b.y - a.y) * double(k) / steps - bi.originy;
                // floor() sends -1 to block -1, where it is reported; plain truncation would place
                // it in block 0.
                int bx = int(std::floor(x / 128)), by = int(std::floor(y / 128));
                if (bx < 0 || by < 0 || bx >= bi.columns || by >= bi.rows)
                {
                    problem("line " + std::to_string(li) + " leaves the blockmap");
                    break;
                }
                // Blocks are stored row by row: column 2 of row 1 in a map 5 blocks wide is entry
                // 7.
                const auto &list = bi.blocks[size_t(by) * bi.columns + bx];
                if (std::find(list.begin(), list.end(), int(li)) == list.end())
                {
                    problem("line " + std::to_string(li) + " is missing from block (" + std::to_string(bx) +
                            "," + std::to_string(by) + ")");
                    break;
                }
            }
        }
    }

    void reject()
    {
        int n = int(m.sectors.size());
        // Bits are rounded up to whole bytes: 3 sectors need 9 bits, so 2 bytes. A longer table
        // passes.
        if (m.reject.size() < (size_t(n) * n + 7) / 8)
        {
            problem("REJECT is shorter than sectors x sectors bits");
            return;
        }
        for (int s = 0; s < n; s++)
            if (reject_bit(m.reject, n, s, s))
                problem("sector " + std::to_string(s) + " rejects itself");
        for (const MapLine &l : m.lines)
            if (l.sidenum[0] >= 0 && l.sidenum[1] >= 0)
            {
                // Both directions are looked up because the table has a separate bit for each
                // ordered pair.
                int a = m.sides[l.sidenum[0]].sector, b = m.sides[l.sidenum[1]].sector;
                if (reject_bit(m.reject, n, a, b) || reject_bit(m.reject, n, b, a))
                    problem("neighbouring sectors " + std::to_string(a) + " and " + std::to_string(b) +
                            " reject each other");
            }
    }
};

} // namespace

std::vector<std::string> check_map(const MapData &map, double tolerance)
{
    Checker c{map, tolerance, {}};
    if (!c.references())
        return c.problems;
    c.tree();
    c.coverage();
    c.convexity();
    c.blockmap();
    c.reject();
    return c.problems;
}

int node_point_side(const MapNode &n, int32_t x, int32_t y)
{
    // Whole units become 16.16; shifting as unsigned avoids signed overflow for negative
    // coordinates.
    int32_t nx = int32_t(uint32_t(n.x) << 16), ny = int32_t(uint32_t(n.y) << 16);
    int32_t ndx = int32_t(uint32_t(n.dx) << 16), ndy = int32_t(uint32_t(n.dy) << 16);
    // For a partition running up, a point at or left of it gives 1 (back), and a point to the
    // right gives 0.
    if (ndx == 0)
        return x <= nx ? ndy > 0 : ndy < 0;
    if (ndy == 0)
        return y <= ny ? ndx < 0 : ndx > 0;
    // Unsigned subtraction wraps where distant signed values would overflow.
    int32_t dx = int32_t(uint32_t(x) - uint32_t(nx));
    int32_t dy = int32_t(uint32_t(y) - uint32_t(ny));
    // An odd number of negative signs means that the two products below differ in sign, so the
    // side follows from the signs without multiplying.
    if ((ndy ^ ndx ^ dx ^ dy) & int32_t(0x80000000))
        return ((ndy ^ dx) & int32_t(0x80000000)) ? 1 : 0;
    // For a partition from (0,0) along (64,64) and the point (10,0), left is 640 and right is 0,
    // so the point is in front. A tie counts as back.
    int32_t left = fixed_mul(ndy >> 16, dx);
    int32_t right = fixed_mul(dy, ndx >> 16);
    return right >= left ? 1 : 0;
}

// Returns -1 when a child number is out of range or the descent exceeds 100000 steps, so a cyclic
// tree cannot hang the caller.
int point_in_subsector(const MapData &map, int32_t x, int32_t y)
{
    if (map.nodes.empty())
        return 0;
    unsigned n = unsigned(map.nodes.size() - 1);
    int guard = 0;
    while (!(n & NF_SUBSECTOR))
    {
        if (n >= map.nodes.size() || ++guard > 100000)
            return -1;
        const MapNode &node = map.nodes[n];
        n = node.children[node_point_side(node, x, y)];
    }
    return int(n & 0x7fff);
}

} // namespace wadkit
