/*
 * Converts a map between its in-memory records and the ten binary lumps stored in a wad. add_map
 * runs encode_map to pack each record list into its lump, then appends a marker and the lumps;
 * decode_map finds the marker and unpacks the lumps by position. The two directions must keep the
 * same field order and widths, since nothing in the data describes its layout. REJECT and BLOCKMAP
 * pass through as raw bytes in both. seg_angle16 stands apart and turns a direction vector into a
 * 16-bit angle.
 */
#include "wadkit/mapdata.h"

#include <cctype>
#include <cmath>

namespace wadkit
{

// The order is part of the format: decode_map uses the same positions, 0 for THINGS up to 9 for
// BLOCKMAP, as offsets from the marker, and add_map appends in this order.
const char *const map_lump_names[10] = {"THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",
                                        "SSECTORS", "NODES", "SECTORS", "REJECT", "BLOCKMAP"};

namespace
{

// Checks before writing, so a value such as 40000 raises an error naming the record kind and index
// instead of being cut to 16 bits.
void s16(ByteOut &w, int v, const char *what, size_t index)
{
    if (v < -32768 || v > 32767)
        throw Error(std::string(what) + " " + std::to_string(index) + ": value " +
                    std::to_string(v) + " does not fit a signed 16-bit field");
    w.le16(v);
}

void u16(ByteOut &w, int v, const char *what, size_t index)
{
    if (v < 0 || v > 65535)
        throw Error(std::string(what) + " " + std::to_string(index) + ": value " +
                    std::to_string(v) + " does not fit an unsigned 16-bit field");
    w.le16(v);
}

// A name of exactly 8 characters is accepted, as the field is 8 bytes wide and needs no
// terminator.
void name8(ByteOut &w, const std::string &s, const char *what, size_t index)
{
    if (s.size() > 8)
        throw Error(std::string(what) + " " + std::to_string(index) + ": name '" + s +
                    "' is longer than 8 characters");
    w.name(s, 8);
}

} // namespace

// Builds the lumps in a local MapLumps, so a value out of range throws and the caller gets no
// partial result. An empty record list gives an empty lump.
MapLumps encode_map(const MapData &m)
{
    MapLumps L;
    {
        ByteOut w(L.things);
        for (size_t i = 0; i < m.things.size(); i++)
        {
            const MapThing &t = m.things[i];
            s16(w, t.x, "thing", i);
            s16(w, t.y, "thing", i);
            s16(w, t.angle, "thing", i);
            s16(w, t.type, "thing", i);
            s16(w, t.options, "thing", i);
        }
    }
    {
        ByteOut w(L.linedefs);
        for (size_t i = 0; i < m.lines.size(); i++)
        {
            const MapLine &l = m.lines[i];
            // Vertex and side numbers go through the signed check, so the highest index that can
            // be written is 32767. A sidenum of -1, the format's mark for no side, passes too.
            s16(w, l.v1, "linedef", i);
            s16(w, l.v2, "linedef", i);
            s16(w, l.flags, "linedef", i);
            s16(w, l.special, "linedef", i);
            s16(w, l.tag, "linedef", i);
            s16(w, l.sidenum[0], "linedef", i);
            s16(w, l.sidenum[1], "linedef", i);
        }
    }
    {
        ByteOut w(L.sidedefs);
        for (size_t i = 0; i < m.sides.size(); i++)
        {
            const MapSide &s = m.sides[i];
            s16(w, s.xoffset, "sidedef", i);
            s16(w, s.yoffset, "sidedef", i);
            name8(w, s.upper, "sidedef", i);
            name8(w, s.lower, "sidedef", i);
            name8(w, s.middle, "sidedef", i);
            s16(w, s.sector, "sidedef", i);
        }
    }
    {
        ByteOut w(L.vertexes);
        for (size_t i = 0; i < m.vertexes.size(); i++)
        {
            s16(w, m.vertexes[i].x, "vertex", i);
            s16(w, m.vertexes[i].y, "vertex", i);
        }
    }
    {
        ByteOut w(L.segs);
        for (size_t i = 0; i < m.segs.size(); i++)
        {
            const MapSeg &s = m.segs[i];
            s16(w, s.v1, "seg", i);
            s16(w, s.v2, "seg", i);
            // Angles cover the full circle in 16 bits, so values from 0x8000 up would fail the s16
            // check. The mask wraps instead: 0xc000 is written as it is, and -16384 gives the same
            // bits.
            w.le16(s.angle & 0xffff);
            s16(w, s.line, "seg", i);
            s16(w, s.side, "seg", i);
            s16(w, s.offset, "seg", i);
        }
    }
    {
        ByteOut w(L.ssectors);
        for (size_t i = 0; i < m.subsectors.size(); i++)
        {
            s16(w, m.subsectors[i].numsegs, "subsector", i);
            s16(w, m.subsectors[i].firstseg, "subsector", i);
        }
    }
    {
        ByteOut w(L.nodes);
        for (size_t i = 0; i < m.nodes.size(); i++)
        {
            const MapNode &n = m.nodes[i];
            s16(w, n.x, "node", i);
            s16(w, n.y, "node", i);
            s16(w, n.dx, "node", i);
            s16(w, n.dy, "node", i);
            for (int c = 0; c < 2; c++)
                for (int k = 0; k < 4; k++)
                    s16(w, n.bbox[c][k], "node", i);
            // Children need the unsigned range because the format uses the top bit, 0x8000, to
            // mark a subsector rather than another node.
            u16(w, n.children[0], "node", i);
            u16(w, n.children[1], "node", i);
        }
    }
    {
        ByteOut w(L.sectors);
        for (size_t i = 0; i < m.sectors.size(); i++)
        {
            const MapSector &s = m.sectors[i];
            s16(w, s.floorheight, "sector", i);
            s16(w, s.ceilingheight, "sector", i);
            name8(w, s.floorpic, "sector", i);
            name8(w, s.ceilingpic, "sector", i);
            s16(w, s.lightlevel, "sector", i);
            s16(w, s.special, "sector", i);
            s16(w, s.tag, "sector", i);
        }
    }
    L.reject = m.reject;
    L.blockmap = m.blockmap;
    return L;
}

void add_map(Wad &wad, const MapData &map)
{
    // Encoding comes before the first change to the wad, so if a value does not fit, the wad is
    // left without a marker or a partial set of lumps.
    MapLumps L = encode_map(map);
    wad.marker(map.name);
    wad.add("THINGS", std::move(L.things));
    wad.add("LINEDEFS", std::move(L.linedefs));
    wad.add("SIDEDEFS", std::move(L.sidedefs));
    wad.add("VERTEXES", std::move(L.vertexes));
    wad.add("SEGS", std::move(L.segs));
    wad.add("SSECTORS", std::move(L.ssectors));
    wad.add("NODES", std::move(L.nodes));
    wad.add("SECTORS", std::move(L.sectors));
    wad.add("REJECT", std::move(L.reject));
    wad.add("BLOCKMAP", std::move(L.blockmap));
}

MapData decode_map(const Wad &wad, std::string_view name)
{
    int at = -1;
    // Searches from the end, so when several lumps share the name the last one wins. The int cast
    // lets an empty wad start at -1 and skip the loop.
    for (int i = int(wad.lumps.size()) - 1; i >= 0 && at < 0; i--)
    {
        const std::string &n = wad.lumps[i].name;
        bool same = n.size() == name.size();
        // Compares without regard to case. The unsigned char cast is needed because toupper is
        // undefined for negative char values.
        for (size_t k = 0; same && k < n.size(); k++)
            same = std::toupper((unsigned char)n[k]) == std::toupper((unsigned char)name[k]);
        if (same)
            at = i;
    }
    if (at < 0)
        throw Error("map '" + std::string(name) + "' not found");
    // The last lump needed is at + 10, which must be a valid index: a marker at 0 needs at least
    // 11 lumps in the wad.
    if (at + 10 >= int(wad.lumps.size()))
        throw Error("map '" + std::string(name) + "' has fewer than ten lumps after its marker");
    MapData m;
    m.name = wad.lumps[at].name;
    // Returns a reference into the wad, so no lump is copied for reading. The index k follows
    // map_lump_names, and the lumps are taken by position, not by name.
    auto lump = [&](int k) -> const Bytes & { return wad.lumps[at + 1 + k].data; };
    // Whole records only: the division drops a trailing partial record, so 25 bytes of THINGS at
    // 10 bytes each give 2. Each rec passed below must equal the bytes its loop reads, or later
    // records shift.
    auto count = [&](int k, size_t rec) { return lump(k).size() / rec; };
    {
        ByteIn r(lump(0), "THINGS");
        for (size_t i = 0, n = count(0, 10); i < n; i++)
        {
            MapThing t;
            t.x = r.s16();
            t.y = r.s16();
            t.angle = r.s16();
            t.type = r.s16();
            t.options = r.s16();
            m.things.push_back(t);
        }
    }
    {
        ByteIn r(lump(1), "LINEDEFS");
        for (size_t i = 0, n = count(1, 14); i < n; i++)
        {
            MapLine l;
            l.v1 = r.s16();
            l.v2 = r.s16();
            l.flags = r.s16();
            l.special = r.s16();
            l.tag = r.s16();
            l.sidenum[0] = r.s16();
            l.sidenum[1] = r.s16();
            m.lines.push_back(l);
        }
    }
    {
        ByteIn r(lump(2), "SIDEDEFS");
        // 30 bytes are two 16-bit offsets, three 8-byte names and a 16-bit sector number.
        for (size_t i = 0, n = count(2, 30); i < n; i++)
        {
            MapSide s;
            s.xoffset = r.s16();
            s.yoffset = r.s16();
            s.upper = r.name(8);
            s.lower = r.name(8);
            s.middle = r.name(8);
            s.sector = r.s16();
            m.sides.push_back(s);
        }
    }
    {
        ByteIn r(lump(3), "VERTEXES");
        for (size_t i = 0, n = count(3, 4); i < n; i++)
        {
            MapVertex v;
            v.x = r.s16();
            v.y = r.s16();
            m.vertexes.push_back(v);
        }
    }
    {
        ByteIn r(lump(4), "SEGS");
        for (size_t i = 0, n = count(4, 12); i < n; i++)
        {
            MapSeg s;
            s.v1 = r.s16();
            s.v2 = r.s16();
            // Read unsigned to match the masked write in encode_map, so angles come back in 0 to
            // 65535.
            s.angle = r.u16();
            s.line = r.s16();
            s.side = r.s16();
            s.offset = r.s16();
            m.segs.push_back(s);
        }
    }
    {
        ByteIn r(lump(5), "SSECTORS");
        for (size_t i = 0, n = count(5, 4); i < n; i++)
        {
            MapSubsector s;
            s.numsegs = r.s16();
            s.firstseg = r.s16();
            m.subsectors.push_back(s);
        }
    }
    {
        ByteIn r(lump(6), "NODES");
        // 28 bytes are four 16-bit values for the partition line, eight for the two boxes and two
        // for the children.
        for (size_t i = 0, n = count(6, 28); i < n; i++)
        {
            MapNode nd;
            nd.x = r.s16();
            nd.y = r.s16();
            nd.dx = r.s16();
            nd.dy = r.s16();
            for (int c = 0; c < 2; c++)
                for (int k = 0; k < 4; k++)
                    nd.bbox[c][k] = r.s16();
            nd.children[0] = r.u16();
            nd.children[1] = r.u16();
            m.nodes.push_back(nd);
        }
    }
    {
        ByteIn r(lump(7), "SECTORS");
        for (size_t i = 0, n = count(7, 26); i < n; i++)
        {
            MapSector s;
            s.floorheight = r.s16();
            s.ceilingheight = r.s16();
            s.floorpic = r.name(8);
            s.ceilingpic = r.name(8);
            s.lightlevel = r.s16();
            s.special = r.s16();
            s.tag = r.s16();
            m.sectors.push_back(s);
        }
    }
    m.reject = lump(8);
    m.blockmap = lump(9);
    return m;
}

// Full circle is 65536 units, counterclockwise from east, so north is 0x4000. The result is in 0
// to 65535.
int seg_angle16(double dx, double dy)
{
    // Must come first: a zero vector would otherwise reach the dy == 0 test and return 0x8000.
    if (dx == 0 && dy == 0)
        return 0;
    // Exact for the eight principal directions, rounded to nearest otherwise.
    if (dy == 0)
        return dx > 0 ? 0 : 0x8000;
    if (dx == 0)
        return dy > 0 ? 0x4000 : 0xc000;
    // On a diagonal the sign of dx alone picks the direction: (3, 3) gives 0x2000 and (-3, -3)
    // gives 0xa000.
    if (dx == dy)
        return dx > 0 ? 0x2000 : 0xa000;
    if (dx == -dy)
        return dx > 0 ? 0xe000 : 0x6000;
    // atan2 returns -pi to pi, which this factor scales to -32768 to 32768.
    double a = std::atan2(dy, dx) * (32768.0 / 3.14159265358979323846);
    long v = std::lround(a);
    // In C++ the remainder of a negative number is not positive, hence the added 65536 and second
    // remainder. For (2, -1), v is -4836 and the result 60700; a tiny negative angle that rounds
    // to 0 stays 0 rather than becoming 65536.
    return int(((v % 65536) + 65536) % 65536);
}

} // namespace wadkit
