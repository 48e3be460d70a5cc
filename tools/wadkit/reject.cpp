#include "wadkit/reject.h"

#include <algorithm>
#include <cmath>

namespace wadkit
{

namespace
{

struct Vec
{
    double x, y;
};

struct Portal
{
    Vec a, b;    // oriented so that `to` lies on the left of a->b
    int from, to;
    int line;
};

double cross(Vec o, Vec a, Vec b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

constexpr double EPS = 1e-6;

// Clips segment [a, b] to the closed half-plane on the left of line p->q
// (cross(p, q, x) >= -EPS). False when nothing is left.
bool clip_left(Vec p, Vec q, Vec &a, Vec &b)
{
    double ca = cross(p, q, a), cb = cross(p, q, b);
    double len = std::hypot(q.x - p.x, q.y - p.y);
    if (len == 0)
        return true;
    double tol = EPS * len;
    bool ina = ca >= -tol, inb = cb >= -tol;
    if (ina && inb)
        return true;
    if (!ina && !inb)
        return false;
    double t = ca / (ca - cb);
    Vec m{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    if (!ina)
        a = m;
    else
        b = m;
    return true;
}

class Flow
{
  public:
    Flow(const MapData &m) : m_(m), ns_(int(m.sectors.size()))
    {
        // Portals: two-sided lines between different sectors, both ways.
        by_sector_.resize(ns_);
        for (size_t i = 0; i < m.lines.size(); i++)
        {
            const MapLine &l = m.lines[i];
            if (l.sidenum[0] < 0 || l.sidenum[1] < 0 || l.sidenum[0] >= int(m.sides.size()) ||
                l.sidenum[1] >= int(m.sides.size()))
                continue;
            int f = m.sides[l.sidenum[0]].sector, b = m.sides[l.sidenum[1]].sector;
            if (f == b || f < 0 || b < 0 || f >= ns_ || b >= ns_)
                continue;
            Vec v1{double(m.vertexes[l.v1].x), double(m.vertexes[l.v1].y)};
            Vec v2{double(m.vertexes[l.v2].x), double(m.vertexes[l.v2].y)};
            // Front (right) is f: from f, b is on the left of v1->v2.
            portals_.push_back({v1, v2, f, b, int(i)});
            by_sector_[f].push_back(int(portals_.size()) - 1);
            portals_.push_back({v2, v1, b, f, int(i)});
            by_sector_[b].push_back(int(portals_.size()) - 1);
        }
        cover_.resize(portals_.size());
        line_in_path_.assign(m.lines.size(), 0);
        cover_stamp_.assign(portals_.size(), -1);
    }

    // Marks in `seen` every sector visible from sector s.
    void from(int s, std::vector<char> &seen)
    {
        seen.assign(ns_, 0);
        seen[s] = 1;
        budget_ = 2048;
        gave_up_ = false;
        for (int pi : by_sector_[s])
        {
            const Portal &p = portals_[pi];
            seen[p.to] = 1;
            stamp_++;
            path_.assign(1, pi);
            line_in_path_[p.line] = 1;
            for (int qi : by_sector_[p.to])
                step(p.a, p.b, qi, seen);
            line_in_path_[p.line] = 0;
        }
        if (gave_up_)
        {
            // Everything connected counts as visible.
            std::vector<int> stack{s};
            std::vector<char> reached(ns_, 0);
            reached[s] = 1;
            while (!stack.empty())
            {
                int x = stack.back();
                stack.pop_back();
                for (int pi : by_sector_[x])
                {
                    int t = portals_[pi].to;
                    if (!reached[t])
                    {
                        reached[t] = 1;
                        seen[t] = 1;
                        stack.push_back(t);
                    }
                }
            }
        }
    }

  private:
    // Source window [sa, sb] (the first portal, `to` on its left); the pass
    // window is the last portal of path_ (clipped to pa, pb); try portal qi.
    void step(Vec sa, Vec sb, int qi, std::vector<char> &seen)
    {
        if (gave_up_)
            return;
        if (--budget_ < 0)
        {
            gave_up_ = true;
            return;
        }
        const Portal &q = portals_[qi];
        if (line_in_path_[q.line])
            return;
        Vec pa = pass_a(), pb = pass_b();
        Vec qa = q.a, qb = q.b;
        // The next portal must lie beyond the source and the pass windows.
        if (!clip_left(sa, sb, qa, qb) || !clip_left(pa, pb, qa, qb))
            return;
        // Only the part of the source before the pass window can look
        // through it.
        Vec s0 = sa, s1 = sb;
        if (!clip_left(pb, pa, s0, s1))
            return;
        // Separating lines through one end of the source and one end of the
        // pass window, with the source on one side and the pass window on the
        // other: what is seen through the pass window lies on the pass
        // window's side.
        Vec S[2] = {s0, s1}, P[2] = {pa, pb};
        for (int i = 0; i < 2; i++)
            for (int j = 0; j < 2; j++)
            {
                Vec e1 = S[i], o1 = S[1 - i], e2 = P[j], o2 = P[1 - j];
                double cs = cross(e1, e2, o1), cp = cross(e1, e2, o2);
                if (cs == 0 && cp == 0)
                    continue;
                if ((cs < 0 && cp < 0) || (cs > 0 && cp > 0))
                    continue;
                bool left = cp > 0 || (cp == 0 && cs < 0);
                bool kept = left ? clip_left(e1, e2, qa, qb) : clip_left(e2, e1, qa, qb);
                if (!kept)
                    return;
            }
        // A window already explored from this source (or covered by windows
        // explored before) leads nowhere new: everything seen through it was
        // seen through those.
        if (covered(qi, qa, qb))
            return;
        if (!seen[q.to])
            seen[q.to] = 1;
        path_.push_back(qi);
        clipped_.push_back({qa, qb});
        line_in_path_[q.line] = 1;
        for (int ri : by_sector_[q.to])
            step(sa, sb, ri, seen);
        line_in_path_[q.line] = 0;
        path_.pop_back();
        clipped_.pop_back();
    }
    // Records window [qa, qb] of portal qi for the current source; true when
    // it was already covered.
    bool covered(int qi, Vec qa, Vec qb)
    {
        const Portal &q = portals_[qi];
        double dx = q.b.x - q.a.x, dy = q.b.y - q.a.y, l2 = dx * dx + dy * dy;
        double t0 = ((qa.x - q.a.x) * dx + (qa.y - q.a.y) * dy) / l2;
        double t1 = ((qb.x - q.a.x) * dx + (qb.y - q.a.y) * dy) / l2;
        if (t0 > t1)
            std::swap(t0, t1);
        auto &iv = cover_[qi];
        if (cover_stamp_[qi] != stamp_)
        {
            cover_stamp_[qi] = stamp_;
            iv.clear();
        }
        for (auto &[lo, hi] : iv)
            if (lo <= t0 + 1e-9 && hi >= t1 - 1e-9)
                return true;
        // Insert in order and merge overlapping neighbours in place.
        size_t k = 0;
        while (k < iv.size() && iv[k].first < t0)
            k++;
        iv.insert(iv.begin() + long(k), {t0, t1});
        size_t w = 0;
        for (size_t r = 1; r < iv.size(); r++)
            if (iv[r].first <= iv[w].second + 1e-9)
                iv[w].second = std::max(iv[w].second, iv[r].second);
            else
                iv[++w] = iv[r];
        iv.resize(w + 1);
        return false;
    }

    Vec pass_a() const { return clipped_.empty() ? portals_[path_[0]].a : clipped_.back().first; }
    Vec pass_b() const { return clipped_.empty() ? portals_[path_[0]].b : clipped_.back().second; }

    const MapData &m_;
    int ns_;
    std::vector<Portal> portals_;
    std::vector<std::vector<int>> by_sector_;
    std::vector<int> path_;
    std::vector<std::pair<Vec, Vec>> clipped_;
    std::vector<std::vector<std::pair<double, double>>> cover_;
    std::vector<int> cover_stamp_;
    std::vector<char> line_in_path_;
    int stamp_ = 0;
    int budget_ = 0;
    bool gave_up_ = false;
};

} // namespace

Bytes build_reject(const MapData &m, RejectMode mode)
{
    size_t ns = m.sectors.size();
    Bytes out((ns * ns + 7) / 8, 0);
    if (mode == RejectMode::all_visible || ns == 0)
        return out;
    std::vector<std::vector<char>> vis(ns);
    Flow flow(m);
    for (size_t s = 0; s < ns; s++)
        flow.from(int(s), vis[s]);
    for (size_t a = 0; a < ns; a++)
        for (size_t b = 0; b < ns; b++)
            if (!vis[a][b] && !vis[b][a])
            {
                size_t n = a * ns + b;
                out[n / 8] |= uint8_t(1u << (n % 8));
            }
    return out;
}

bool reject_bit(const Bytes &reject, int numsectors, int s1, int s2)
{
    if (s1 < 0 || s2 < 0 || s1 >= numsectors || s2 >= numsectors)
        return false;
    size_t n = size_t(s1) * numsectors + s2;
    if (n / 8 >= reject.size())
        return false;
    return (reject[n / 8] >> (n % 8)) & 1;
}

} // namespace wadkit
