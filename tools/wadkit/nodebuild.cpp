/*
 * Builds a BSP tree by recursive division. Builder::run makes one seg for each line side that has
 * a sidedef and hands them all to build, which asks choose for a partition line, sorts the segs
 * into front and back, splits those that cross, and recurses until choose finds nothing left to
 * divide. New vertexes come from split_vertex, which uses the stack of ancestor partitions kept by
 * build to round each point to a place that suits them all. Angles and offsets are filled in at
 * the end, from the original lines.
 */
#include "wadkit/nodebuild.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <unordered_map>

namespace wadkit
{

namespace
{

using i64 = int64_t;

struct BSeg
{
    int v1, v2;
    int line, side;
};

struct Part
{
    i64 x, y, dx, dy;
    // A cross product is the distance from the line times the length of (dx, dy), so comparing
    // squares avoids a square root. For direction (1, 1) the threshold is 0.5625 * 2 = 1.125: a
    // cross product of 1 (distance 0.71) is on the line, 2 is off it.
    double thr2; // squared on-line threshold for cross products
};

enum Cls
{
    FRONT,
    BACK,
    SPLIT
};

// A point is "on" the partition when it is closer than this (map units).
// It exceeds the largest rounding error of a split vertex (sqrt(2)/2), so
// the pieces of a split seg are never split again by the same line.
constexpr double ON_DIST = 0.75;
constexpr int MAX_DEPTH = 1000;
constexpr int FULL_SEARCH = 160; // sets up to this size try every line
constexpr int SAMPLES = 40;      // candidates tried in larger sets
constexpr double NEAR_SPLIT = 3.0; // splits closer than this to a seg end...
constexpr i64 SLIVER_COST = 400;   // ...cost this much more

class Builder
{
  public:
    explicit Builder(MapData &m) : m_(m) {}
    NodeStats run();

  private:
    int build(std::vector<BSeg> &segs, int depth, int box[4]);
    Part part_of(const BSeg &s) const;
    i64 cross(const Part &p, int v) const
    {
        const MapVertex &q = m_.vertexes[v];
        return p.dx * (q.y - p.y) - p.dy * (q.x - p.x);
    }
    // For a line heading north, (0, 1), a point 5 units to the east has the cross product -5 and
    // is in front.
    int sgn(const Part &p, i64 c) const // +1 front (right), -1 back, 0 on
    {
        double d = double(c);
        if (d * d < p.thr2)
            return 0;
        return c < 0 ? 1 : -1;
    }
    // Also returns the side of each end in s1 and s2. An end on the line takes the side of the
    // other end, so SPLIT means that the two are strictly on opposite sides.
    Cls classify(const Part &p, const BSeg &s, int &s1, int &s2) const
    {
        s1 = sgn(p, cross(p, s.v1));
        s2 = sgn(p, cross(p, s.v2));
        if (s1 == 0 && s2 == 0)
        {
            const MapVertex &a = m_.vertexes[s.v1], &b = m_.vertexes[s.v2];
            // A seg lying along the partition goes to the front if it runs the same way and to the
            // back if it runs the other way. This is what parts the two sides of a two-sided line.
            i64 dot = i64(b.x - a.x) * p.dx + i64(b.y - a.y) * p.dy;
            return dot > 0 ? FRONT : BACK;
        }
        if (s1 >= 0 && s2 >= 0)
            return FRONT;
        if (s1 <= 0 && s2 <= 0)
            return BACK;
        return SPLIT;
    }
    bool choose(const std::vector<BSeg> &segs, Part &best);
    int split_vertex(const Part &p, const BSeg &s);
    int vertex(int x, int y);

    MapData &m_;
    std::unordered_map<i64, int> vmap_;
    std::vector<std::pair<Part, bool>> constraints_; // ancestor lines, true: front side
    NodeStats stats_;
};

// The partition of a seg is its line's (exact, even for a piece of a split
// seg whose rounded ends stray from it), in the seg's direction.
Part Builder::part_of(const BSeg &s) const
{
    const MapLine &l = m_.lines[s.line];
    const MapVertex &a = m_.vertexes[s.side ? l.v2 : l.v1], &b = m_.vertexes[s.side ? l.v1 : l.v2];
    i64 dx = b.x - a.x, dy = b.y - a.y;
    i64 g = std::gcd(std::llabs(dx), std::llabs(dy));
    // (128, 64) becomes (2, 1), which keeps the cross products small. Zero-length lines never
    // become segs, so the direction is not (0, 0) and the threshold stays above zero.
    if (g > 1)
    {
        dx /= g;
        dy /= g;
    }
    Part p{a.x, a.y, dx, dy, 0};
    p.thr2 = ON_DIST * ON_DIST * double(dx * dx + dy * dy);
    return p;
}

// Returns the index of the vertex at (x, y), appending one only if there is none yet. Segs split
// at the same point, such as the two sides of one line, therefore share the vertex.
int Builder::vertex(int x, int y)
{
    // The casts to uint32_t keep the sign bits of a negative y out of the half that holds x.
    i64 key = i64((uint64_t(uint32_t(x)) << 32) | uint32_t(y));
    auto it = vmap_.find(key);
    if (it != vmap_.end())
        return it->second;
    int idx = int(m_.vertexes.size());
    m_.vertexes.push_back({x, y});
    vmap_.emplace(key, idx);
    return idx;
}

// Chooses the partition for a set of segs; false when the set is convex.
bool Builder::choose(const std::vector<BSeg> &segs, Part &best)
{
    size_t n = segs.size();
    // Candidate lines: the first seg of each line in the set.
    std::vector<int> cand;
    {
        std::vector<int> seen;
        for (size_t i = 0; i < n; i++)
            seen.push_back(segs[i].line);
        std::vector<int> order(n);
        std::iota(order.begin(), order.end(), 0);
        // The stable sort puts the lowest seg index first within each line. One seg per line is
        // enough, as the opposite side would give the same division with front and back swapped.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return seen[a] < seen[b]; });
        for (size_t k = 0; k < n; k++)
            if (k == 0 || seen[order[k]] != seen[order[k - 1]])
                cand.push_back(order[k]);
        std::sort(cand.begin(), cand.end());
    }
    // Updates best_cost and best_i with the cheapest usable line in the list; best_i stays -1 if
    // there is none. Only a strictly lower cost replaces the best, so the earlier candidate wins a
    // tie.
    auto evaluate = [&](const std::vector<int> &list, i64 &best_cost, int &best_i) {
        for (int ci : list)
        {
            Part p = part_of(segs[ci]);
            i64 front = 0, back = 0, splits = 0, slivers = 0;
            bool aborted = false;
            for (size_t i = 0; i < n; i++)
            {
                int s1, s2;
                Cls c = classify(p, segs[i], s1, s2);
                if (c == FRONT)
                    front++;
                else if (c == BACK)
                    back++;
                else
                {
                    splits++;
                    // A split close to an end leaves a sliver that rounding
                    // can turn the wrong way: avoid such partitions.
                    const MapVertex &a = m_.vertexes[segs[i].v1], &b = m_.vertexes[segs[i].v2];
                    double c1 = double(cross(p, segs[i].v1)), c2 = double(cross(p, segs[i].v2));
                    // The fraction of the seg before the crossing. Ends at -30 and 10 give t =
                    // 0.75; on a seg 8 units long the crossing is 2 units from the far end, which
                    // counts as a sliver.
                    double t = c1 / (c1 - c2);
                    double len = std::hypot(double(b.x - a.x), double(b.y - a.y));
                    double near = std::min(t, 1 - t) * len;
                    if (near < NEAR_SPLIT)
                        slivers++;
                }
                // This part of the cost can only grow, so once it exceeds the best the candidate
                // cannot win.
                if (best_i >= 0 && splits * 16 + slivers * SLIVER_COST > best_cost)
                {
                    aborted = true;
                    break;
                }
            }
            // A line with no seg behind it and none across it divides nothing. If that holds for
            // all candidates, the set is convex.
            if (aborted || back + splits == 0)
                continue;
            // Two splits with 10 segs in front and 7 behind cost 32 + 3 = 35, or 39 for a diagonal
            // line. Split segs count in neither side of the balance.
            i64 cost = splits * 16 + slivers * SLIVER_COST + std::llabs(front - back);
            // Prefer axis-aligned partitions slightly (cheaper side tests).
            if (p.dx != 0 && p.dy != 0)
                cost += 4;
            if (best_i < 0 || cost < best_cost)
            {
                best_cost = cost;
                best_i = ci;
            }
        }
    };
    i64 best_cost = 0;
    int best_i = -1;
    if (cand.size() <= size_t(FULL_SEARCH))
        evaluate(cand, best_cost, best_i);
    else
    {
        std::vector<int> sample;
        for (int k = 0; k < SAMPLES; k++)
            sample.push_back(cand[size_t(k) * cand.size() / SAMPLES]);
        evaluate(sample, best_cost, best_i);
        // A sample that divides nothing does not prove the set convex, so the whole list is tried
        // before giving up.
        if (best_i < 0)
            evaluate(cand, best_cost, best_i);
    }
    if (best_i < 0)
        return false;
    best = part_of(segs[best_i]);
    return true;
}

// Returns the index of the whole-unit vertex where s is to be cut by p. The references into
// m_.vertexes must not be used once vertex() has run, since appending can move the array; here
// each call to it is the last step.
int Builder::split_vertex(const Part &p, const BSeg &s)
{
    const MapVertex &a = m_.vertexes[s.v1], &b = m_.vertexes[s.v2];
    // Split where the partition crosses the seg's line (the line it came
    // from, so that pieces of pieces do not drift away from it).
    const MapLine &ld = m_.lines[s.line];
    const MapVertex &la = m_.vertexes[ld.v1], &lb = m_.vertexes[ld.v2];
    double c1 = double(cross(p, s.v1)), c2 = double(cross(p, s.v2));
    double t = c1 / (c1 - c2);
    double fx = a.x + t * (b.x - a.x), fy = a.y + t * (b.y - a.y);
    {
        double ca = double(cross(p, ld.v1)), cb = double(cross(p, ld.v2));
        if (ca != cb)
        {
            double u = ca / (ca - cb);
            double gx = la.x + u * (lb.x - la.x), gy = la.y + u * (lb.y - la.y);
            double sx = b.x - a.x, sy = b.y - a.y;
            double tt = ((gx - a.x) * sx + (gy - a.y) * sy) / (sx * sx + sy * sy);
            // The crossing with the full line is used only if it falls strictly inside this piece.
            // Otherwise the crossing with the piece itself stands.
            if (tt > 0 && tt < 1)
                fx = gx, fy = gy;
        }
    }
    int rx = int(std::floor(fx + 0.5)), ry = int(std::floor(fy + 0.5));
    // The rounded point, or the nearest of its neighbours that stays on the
    // partition and on the right side of every ancestor partition.
    struct Cand
    {
        double d;
        int x, y;
    };
    std::vector<Cand> cands;
    for (int oy = -1; oy <= 1; oy++)
        for (int ox = -1; ox <= 1; ox++)
        {
            int x = rx + ox, y = ry + oy;
            cands.push_back({(x - fx) * (x - fx) + (y - fy) * (y - fy), x, y});
        }
    std::stable_sort(cands.begin(), cands.end(), [](const Cand &u, const Cand &v) { return u.d < v.d; });
    auto ok = [&](int x, int y) {
        // A cut at either end would leave a piece of zero length.
        if ((x == a.x && y == a.y) || (x == b.x && y == b.y))
            return false;
        auto side = [&](const Part &q) {
            i64 c = q.dx * (y - q.y) - q.dy * (x - q.x);
            double d = double(c);
            if (d * d < q.thr2)
                return 0;
            return c < 0 ? 1 : -1;
        };
        if (side(p) != 0)
            return false;
        // Stay close to the seg's line too.
        double sx = lb.x - la.x, sy = lb.y - la.y;
        double off = sx * (y - la.y) - sy * (x - la.x);
        if (off * off >= ON_DIST * ON_DIST * (sx * sx + sy * sy))
            return false;
        // A point on an ancestor's line is accepted; only one strictly on the wrong side is
        // refused.
        for (const auto &[q, front] : constraints_)
            if (side(q) == (front ? -1 : 1))
                return false;
        return true;
    };
    for (const Cand &c : cands)
        if (ok(c.x, c.y))
            return vertex(c.x, c.y);
    // None of the nine points passed, so the plainly rounded one is used without meeting the
    // conditions above.
    return vertex(rx, ry);
}

// Returns the child reference for segs: a node index, or a subsector index marked with
// NF_SUBSECTOR. It fills box with the bounds of the subtree and empties segs when it divides them.
int Builder::build(std::vector<BSeg> &segs, int depth, int box[4])
{
    // Subsectors count too, so a single partition gives a depth of 1 and a convex map 0.
    stats_.max_depth = std::max(stats_.max_depth, depth);
    Part p{};
    // At the depth limit the set becomes one subsector even if it could still be divided, which
    // bounds the recursion.
    if (depth >= MAX_DEPTH || !choose(segs, p))
    {
        // A subsector.
        box[BOXTOP] = -32768;
        box[BOXBOTTOM] = 32767;
        box[BOXLEFT] = 32767;
        box[BOXRIGHT] = -32768;
        MapSubsector ss;
        ss.firstseg = int(m_.segs.size());
        ss.numsegs = int(segs.size());
        for (const BSeg &s : segs)
        {
            for (int v : {s.v1, s.v2})
            {
                const MapVertex &q = m_.vertexes[v];
                box[BOXTOP] = std::max(box[BOXTOP], q.y);
                box[BOXBOTTOM] = std::min(box[BOXBOTTOM], q.y);
                box[BOXLEFT] = std::min(box[BOXLEFT], q.x);
                box[BOXRIGHT] = std::max(box[BOXRIGHT], q.x);
            }
            MapSeg ms;
            ms.v1 = s.v1;
            ms.v2 = s.v2;
            ms.line = s.line;
            ms.side = s.side;
            m_.segs.push_back(ms);
        }
        // Indexes stop at 32766, which leaves the top bit of a 16-bit child number free for the
        // subsector flag.
        if (m_.subsectors.size() >= 0x7fff)
            throw Error("map '" + m_.name + "': more than 32767 subsectors");
        m_.subsectors.push_back(ss);
        return NF_SUBSECTOR | int(m_.subsectors.size() - 1);
    }
    std::vector<BSeg> front, back;
    front.reserve(segs.size());
    back.reserve(segs.size() / 2 + 1);
    for (const BSeg &s : segs)
    {
        int s1, s2;
        Cls c = classify(p, s, s1, s2);
        if (c == FRONT)
            front.push_back(s);
        else if (c == BACK)
            back.push_back(s);
        else
        {
            stats_.splits++;
            int v = split_vertex(p, s);
            BSeg a = s, b = s;
            a.v2 = v;
            b.v1 = v;
            // The first piece keeps v1, so it goes to the side v1 is on.
            if (s1 > 0)
            {
                front.push_back(a);
                back.push_back(b);
            }
            else
            {
                back.push_back(a);
                front.push_back(b);
            }
        }
    }
    // Frees the parent's list before recursing, so that a deep tree does not hold every level's
    // segs at once.
    std::vector<BSeg>().swap(segs);
    MapNode node;
    node.x = int(p.x);
    node.y = int(p.y);
    node.dx = int(p.dx);
    node.dy = int(p.dy);
    // The entry must be true while the front is built and false while the back is, and it must be
    // popped before returning: split_vertex reads the stack as the region being divided.
    constraints_.push_back({p, true});
    int right = build(front, depth + 1, node.bbox[0]);
    constraints_.back().second = false;
    int left = build(back, depth + 1, node.bbox[1]);
    constraints_.pop_back();
    node.children[0] = uint16_t(right);
    node.children[1] = uint16_t(left);
    for (int k : {BOXTOP, BOXRIGHT})
        box[k] = std::max(node.bbox[0][k], node.bbox[1][k]);
    for (int k : {BOXBOTTOM, BOXLEFT})
        box[k] = std::min(node.bbox[0][k], node.bbox[1][k]);
    if (m_.nodes.size() >= 0x7fff)
        throw Error("map '" + m_.name + "': more than 32767 nodes");
    // Both children are stored before their parent, which makes the root the last node.
    m_.nodes.push_back(node);
    return int(m_.nodes.size() - 1);
}

NodeStats Builder::run()
{
    // The old data goes before the lines are checked, so an error leaves the map without its
    // former segs, subsectors and nodes.
    m_.segs.clear();
    m_.subsectors.clear();
    m_.nodes.clear();
    int nv = int(m_.vertexes.size());
    for (int i = 0; i < nv; i++)
    {
        i64 key = i64((uint64_t(uint32_t(m_.vertexes[i].x)) << 32) | uint32_t(m_.vertexes[i].y));
        // emplace keeps the first index when several vertexes share a position.
        vmap_.emplace(key, i);
    }
    std::vector<BSeg> segs;
    for (size_t i = 0; i < m_.lines.size(); i++)
    {
        const MapLine &l = m_.lines[i];
        if (l.v1 < 0 || l.v1 >= nv || l.v2 < 0 || l.v2 >= nv)
            throw Error("map '" + m_.name + "': line " + std::to_string(i) + " has a bad vertex");
        if (m_.vertexes[l.v1] == m_.vertexes[l.v2])
            continue; // zero length: nothing to draw
        for (int side = 0; side < 2; side++)
        {
            int sd = l.sidenum[side];
            if (sd < 0)
                continue;
            if (sd >= int(m_.sides.size()))
                throw Error("map '" + m_.name + "': line " + std::to_string(i) + " has a bad sidedef");
            BSeg s;
            s.v1 = side == 0 ? l.v1 : l.v2;
            s.v2 = side == 0 ? l.v2 : l.v1;
            s.line = int(i);
            s.side = side;
            segs.push_back(s);
        }
    }
    if (segs.empty())
        throw Error("map '" + m_.name + "': no line has a sidedef, nothing to build nodes from");
    int box[4];
    build(segs, 0, box);
    // Checked only now because splitting adds to both arrays.
    if (m_.segs.size() > 32767 || m_.vertexes.size() > 32767)
        throw Error("map '" + m_.name + "': more than 32767 segs or vertexes after node building");
    // Angles and offsets from the lines.
    for (MapSeg &s : m_.segs)
    {
        // The direction comes from the whole line, so all pieces of one side get the same angle
        // even where rounding has bent them slightly.
        const MapLine &l = m_.lines[s.line];
        const MapVertex &a = m_.vertexes[l.v1], &b = m_.vertexes[l.v2];
        double dx = b.x - a.x, dy = b.y - a.y;
        if (s.side)
            dx = -dx, dy = -dy;
        s.angle = seg_angle16(dx, dy);
        const MapVertex &start = s.side ? b : a;
        const MapVertex &v = m_.vertexes[s.v1];
        double ox = v.x - start.x, oy = v.y - start.y;
        // A seg starting at (3, 4) on a side that starts at (0, 0) gets the offset 5.
        s.offset = int(std::lround(std::sqrt(ox * ox + oy * oy)));
    }
    return stats_;
}

} // namespace

NodeStats build_nodes(MapData &map)
{
    Builder b(map);
    return b.run();
}

} // namespace wadkit
