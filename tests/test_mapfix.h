// Small map fixtures for the map loader, geometry and sight tests: a record
// builder that writes the map lumps byte by byte, and a generator of maps
// made of a row of rectangular cells with a correct BSP tree.
#pragma once

#include "m_bytes.h"
#include "m_fixed.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "r_main.h"
#include "vornstat.h"
#include "z_zone.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace mapfix
{
struct Vertex
{
    int x, y;
};
struct Line
{
    int v1, v2, flags, special, tag, side0, side1;
};
struct Side
{
    int xoff, yoff;
    std::string top, bottom, mid;
    int sector;
};
struct Sector
{
    int floor, ceiling;
    std::string floorpic = "FLOOR", ceilingpic = "CEIL";
    int light = 160, special = 0, tag = 0;
};
struct Seg
{
    int v1, v2, angle, line, side, offset;
};
struct SubSector
{
    int count, first;
};
struct Node
{
    int x, y, dx, dy;
    int bbox[2][4]; // right then left; top, bottom, left, right
    unsigned child[2];
};
struct Thing
{
    int x, y, angle, type, options;
};

// A map as records; Lumps() writes them as the ten map lumps. A lump given
// in raw[] replaces the written one (for damaged and hand-made lumps).
struct Map
{
    std::vector<Vertex> vertexes;
    std::vector<Line> lines;
    std::vector<Side> sides;
    std::vector<Sector> sectors;
    std::vector<Seg> segs;
    std::vector<SubSector> subsectors;
    std::vector<Node> nodes;
    std::vector<Thing> things;
    std::vector<byte> reject;
    std::vector<uint16_t> blockmap; // empty: no BLOCKMAP lump
    std::vector<byte> raw[ML_COUNT];
    bool hasraw[ML_COUNT] = {};

    std::vector<byte> bytes[ML_COUNT];

    void SetRaw(int lump, std::vector<byte> data)
    {
        raw[lump] = std::move(data);
        hasraw[lump] = true;
    }

    std::vector<byte> Write(int lump) const
    {
        ByteWriter w;
        switch (lump)
        {
        case ML_THINGS:
            for (const Thing &t : things)
            {
                w.s16le((int16_t)t.x);
                w.s16le((int16_t)t.y);
                w.s16le((int16_t)t.angle);
                w.s16le((int16_t)t.type);
                w.s16le((int16_t)t.options);
            }
            break;
        case ML_LINEDEFS:
            for (const Line &l : lines)
            {
                w.s16le((int16_t)l.v1);
                w.s16le((int16_t)l.v2);
                w.s16le((int16_t)l.flags);
                w.s16le((int16_t)l.special);
                w.s16le((int16_t)l.tag);
                w.s16le((int16_t)l.side0);
                w.s16le((int16_t)l.side1);
            }
            break;
        case ML_SIDEDEFS:
            for (const Side &s : sides)
            {
                w.s16le((int16_t)s.xoff);
                w.s16le((int16_t)s.yoff);
                w.name(s.top.c_str(), 8);
                w.name(s.bottom.c_str(), 8);
                w.name(s.mid.c_str(), 8);
                w.s16le((int16_t)s.sector);
            }
            break;
        case ML_VERTEXES:
            for (const Vertex &v : vertexes)
            {
                w.s16le((int16_t)v.x);
                w.s16le((int16_t)v.y);
            }
            break;
        case ML_SEGS:
            for (const Seg &s : segs)
            {
                w.s16le((int16_t)s.v1);
                w.s16le((int16_t)s.v2);
                w.u16le((uint16_t)s.angle);
                w.s16le((int16_t)s.line);
                w.s16le((int16_t)s.side);
                w.s16le((int16_t)s.offset);
            }
            break;
        case ML_SSECTORS:
            for (const SubSector &s : subsectors)
            {
                w.s16le((int16_t)s.count);
                w.s16le((int16_t)s.first);
            }
            break;
        case ML_NODES:
            for (const Node &n : nodes)
            {
                w.s16le((int16_t)n.x);
                w.s16le((int16_t)n.y);
                w.s16le((int16_t)n.dx);
                w.s16le((int16_t)n.dy);
                for (int j = 0; j < 2; j++)
                    for (int k = 0; k < 4; k++)
                        w.s16le((int16_t)n.bbox[j][k]);
                w.u16le((uint16_t)n.child[0]);
                w.u16le((uint16_t)n.child[1]);
            }
            break;
        case ML_SECTORS:
            for (const Sector &s : sectors)
            {
                w.s16le((int16_t)s.floor);
                w.s16le((int16_t)s.ceiling);
                w.name(s.floorpic.c_str(), 8);
                w.name(s.ceilingpic.c_str(), 8);
                w.s16le((int16_t)s.light);
                w.s16le((int16_t)s.special);
                w.s16le((int16_t)s.tag);
            }
            break;
        case ML_REJECT:
            w.bytes(reject.data(), reject.size());
            break;
        case ML_BLOCKMAP:
            for (uint16_t v : blockmap)
                w.u16le(v);
            break;
        }
        return w.buffer();
    }

    // The lumps' bytes; they live as long as this Map.
    maplumps_t Lumps()
    {
        maplumps_t m;
        for (int i = ML_THINGS; i < ML_COUNT; i++)
        {
            bytes[i] = hasraw[i] ? raw[i] : Write(i);
            m.lump[i] = std::span<const byte>(bytes[i].data(), bytes[i].size());
        }
        return m;
    }

    int AddVertex(int x, int y)
    {
        vertexes.push_back({x, y});
        return (int)vertexes.size() - 1;
    }
    int AddSide(int sector, const char *mid = "-")
    {
        sides.push_back({0, 0, "-", "-", mid, sector});
        return (int)sides.size() - 1;
    }
    int AddLine(int v1, int v2, int flags, int side0, int side1)
    {
        lines.push_back({v1, v2, flags, 0, 0, side0, side1});
        return (int)lines.size() - 1;
    }
};

// A row of rectangular cells between y0 and y1; cell i spans xs[i]..xs[i+1]
// and belongs to sector cellsector[i]. Neighbouring cells share a two-sided
// line, unless solid[i] (the boundary at xs[i]) asks for a wall: then two
// one-sided lines back to back. Each cell is one subsector (bottom, east,
// top, west segs); the nodes split the row at cell boundaries, balanced,
// children before parents, the root last.
struct RowMap
{
    Map map;
    std::vector<int> xs;
    int y0 = 0, y1 = 0;
    std::vector<int> boundaryline; // the two-sided line at xs[i] (or -1)

    RowMap(std::vector<int> xs_, int y0_, int y1_, std::vector<Sector> secs, std::vector<int> cellsector,
           std::set<int> solid = {})
        : xs(std::move(xs_)), y0(y0_), y1(y1_)
    {
        int n = (int)xs.size() - 1;
        map.sectors = std::move(secs);
        for (size_t i = 0; i < xs.size(); i++)
        {
            map.AddVertex(xs[i], y0); // 2i
            map.AddVertex(xs[i], y1); // 2i + 1
        }
        auto lo = [](int i) { return 2 * i; };
        auto hi = [](int i) { return 2 * i + 1; };

        // Per cell: bottom, east, top, west (line, side).
        std::vector<std::vector<std::pair<int, int>>> cellsegs(n);
        boundaryline.assign(xs.size(), -1);
        for (int i = 0; i < n; i++)
        {
            int s = cellsector[i];
            int bottom = map.AddLine(lo(i + 1), lo(i), 1, map.AddSide(s), -1);
            int top = map.AddLine(hi(i), hi(i + 1), 1, map.AddSide(s), -1);
            cellsegs[i].push_back({bottom, 0});
            cellsegs[i].push_back({-1, 0}); // east, filled below
            cellsegs[i].push_back({top, 0});
            cellsegs[i].push_back({-1, 0}); // west
        }
        for (int b = 0; b <= n; b++)
        {
            bool wall = b == 0 || b == n || solid.count(b);
            if (!wall)
            {
                // Heading north: the front (right) is the east cell.
                int l = map.AddLine(lo(b), hi(b), 4, map.AddSide(cellsector[b]), map.AddSide(cellsector[b - 1]));
                boundaryline[b] = l;
                cellsegs[b][3] = {l, 0};
                cellsegs[b - 1][1] = {l, 1};
                continue;
            }
            if (b < n) // west wall of cell b, heading north
                cellsegs[b][3] = {map.AddLine(lo(b), hi(b), 1, map.AddSide(cellsector[b]), -1), 0};
            if (b > 0) // east wall of cell b-1, heading south
                cellsegs[b - 1][1] = {map.AddLine(hi(b), lo(b), 1, map.AddSide(cellsector[b - 1]), -1), 0};
        }
        for (int i = 0; i < n; i++)
        {
            map.subsectors.push_back({4, (int)map.segs.size()});
            for (auto [l, side] : cellsegs[i])
            {
                const Line &ld = map.lines[l];
                int v1 = side ? ld.v2 : ld.v1, v2 = side ? ld.v1 : ld.v2;
                map.segs.push_back({v1, v2, 0, l, side, 0});
            }
        }
        if (n > 1)
            Build(0, n);
    }

    // Returns the child number of cells [a, b).
    unsigned Build(int a, int b)
    {
        if (b - a == 1)
            return 0x8000u | (unsigned)a;
        int mid = (a + b) / 2;
        unsigned right = Build(mid, b); // east of the partition
        unsigned left = Build(a, mid);
        Node no{};
        no.x = xs[mid];
        no.y = y0;
        no.dx = 0;
        no.dy = y1 - y0;
        int rb[4] = {y1, y0, xs[mid], xs[b]};
        int lb[4] = {y1, y0, xs[a], xs[mid]};
        std::memcpy(no.bbox[0], rb, sizeof rb);
        std::memcpy(no.bbox[1], lb, sizeof lb);
        no.child[0] = right;
        no.child[1] = left;
        map.nodes.push_back(no);
        return (unsigned)map.nodes.size() - 1;
    }
};

// Frees the previous level and loads a map's lumps.
inline void Load(Map &m, const char *name = "TEST")
{
    Z_FreeTags(PU_LEVEL, PU_LEVSPEC);
    headsecnode = nullptr;
    sector_list = nullptr;
    maplumps_t lumps = m.Lumps();
    P_LoadLevelData(name, lumps);
}

// A map object standing at (x, y) in map units, linked into the map.
struct TestMobj
{
    mobj_t mo{};
    TestMobj(int x, int y, int z = 0, int height = 56, int radius = 16, int flags = 0)
    {
        mo.x = x * FIXED_ONE;
        mo.y = y * FIXED_ONE;
        mo.z = z * FIXED_ONE;
        mo.height = height * FIXED_ONE;
        mo.radius = radius * FIXED_ONE;
        mo.flags = flags;
        P_SetThingPosition(&mo);
    }
    ~TestMobj()
    {
        P_UnsetThingPosition(&mo);
        P_DelSeclist(sector_list);
        sector_list = nullptr;
    }
    TestMobj(const TestMobj &) = delete;
    TestMobj &operator=(const TestMobj &) = delete;
};
} // namespace mapfix
