/*
 * Turns a map's lines into BLOCKMAP lump bytes and such bytes back into line lists. The builder
 * sizes a grid from the vertex bounds, collects the lines touching each block, then pools equal
 * lists and writes everything as 16-bit words. It works in wider integers until that last step.
 * The decoder follows each block's offset through a bounds-checked reader, and both directions
 * report bad input by throwing Error.
 */
#include "wadkit/blockmap.h"

#include <algorithm>
#include <map>

namespace wadkit
{

namespace
{

using i64 = int64_t;

// Does the segment a-b touch the closed box [x0,x1] x [y0,y1]? Exact.
bool touches(i64 ax, i64 ay, i64 bx, i64 by, i64 x0, i64 y0, i64 x1, i64 y1)
{
    // With the bounding boxes known to overlap, the side test below is enough to decide. Touching
    // edges count as overlap because the comparisons are strict.
    if (std::max(ax, bx) < x0 || std::min(ax, bx) > x1 || std::max(ay, by) < y0 || std::min(ay, by) > y1)
        return false;
    // The box corners must not all lie strictly on one side of the line.
    i64 dx = bx - ax, dy = by - ay;
    // Counts corners on each side of the line by the sign of a cross product. For
    // (0,100)-(300,200) and the box 128..256 by 0..128 all four values are negative, so the line
    // misses the box although their bounds overlap. A zero means a corner lies on the line, or the
    // segment is a single point.
    int pos = 0, neg = 0;
    for (i64 cx : {x0, x1})
        for (i64 cy : {y0, y1})
        {
            i64 c = dx * (cy - ay) - dy * (cx - ax);
            if (c > 0)
                pos++;
            else if (c < 0)
                neg++;
            else
                return true;
        }
    return pos && neg;
}

} // namespace

Bytes build_blockmap(const MapData &m)
{
    if (m.vertexes.empty())
        throw Error("map '" + m.name + "': no vertexes for the blockmap");
    int minx = m.vertexes[0].x, miny = m.vertexes[0].y, maxx = minx, maxy = miny;
    for (const MapVertex &v : m.vertexes)
    {
        minx = std::min(minx, v.x);
        maxx = std::max(maxx, v.x);
        miny = std::min(miny, v.y);
        maxy = std::max(maxy, v.y);
    }
    // The added block covers a maximum lying exactly on a block edge: a width of 256 gives 3
    // columns.
    int cols = ((maxx - minx) >> 7) + 1, rows = ((maxy - miny) >> 7) + 1;
    std::vector<std::vector<int>> lists(size_t(cols) * rows);
    for (size_t li = 0; li < m.lines.size(); li++)
    {
        const MapLine &l = m.lines[li];
        if (l.v1 < 0 || l.v2 < 0 || l.v1 >= int(m.vertexes.size()) || l.v2 >= int(m.vertexes.size()))
            throw Error("map '" + m.name + "': line " + std::to_string(li) + " has a bad vertex");
        // Coordinates relative to the origin are never negative, which the shifts and remainders
        // below depend on.
        i64 ax = m.vertexes[l.v1].x - minx, ay = m.vertexes[l.v1].y - miny;
        i64 bx = m.vertexes[l.v2].x - minx, by = m.vertexes[l.v2].y - miny;
        // This range only proposes blocks; touches() makes the decision. A line from x 128 to 200
        // starts in column 1, and the edge rule widens that to column 0.
        int bx0 = int(std::min(ax, bx) >> 7), bx1 = int(std::max(ax, bx) >> 7);
        int by0 = int(std::min(ay, by) >> 7), by1 = int(std::max(ay, by) >> 7);
        // A line on a block edge also touches the block before that edge.
        if (std::min(ax, bx) % 128 == 0 && bx0 > 0)
            bx0--;
        if (std::min(ay, by) % 128 == 0 && by0 > 0)
            by0--;
        for (int y = by0; y <= by1 && y < rows; y++)
            for (int x = bx0; x <= bx1 && x < cols; x++)
                if (touches(ax, ay, bx, by, i64(x) * 128, i64(y) * 128, i64(x) * 128 + 128, i64(y) * 128 + 128))
                    lists[size_t(y) * cols + x].push_back(int(li));
    }
    size_t nblocks = lists.size();
    std::vector<uint32_t> words(4 + nblocks, 0);
    // Going through int16_t keeps the two's complement pattern, so -64 is stored as 0xffc0.
    words[0] = uint16_t(int16_t(minx));
    words[1] = uint16_t(int16_t(miny));
    words[2] = uint32_t(cols);
    words[3] = uint32_t(rows);
    // Maps a list's content to the word offset where it was first written, so later blocks with
    // equal lists reuse that offset.
    std::map<std::vector<int>, uint32_t> shared;
    for (size_t b = 0; b < nblocks; b++)
    {
        auto it = shared.find(lists[b]);
        if (it != shared.end())
        {
            words[4 + b] = it->second;
            continue;
        }
        uint32_t at = uint32_t(words.size());
        words.push_back(0);
        for (int l : lists[b])
            words.push_back(uint32_t(l));
        words.push_back(0xffff);
        shared.emplace(lists[b], at);
        words[4 + b] = at;
    }
    Bytes out;
    ByteOut w(out);
    out.reserve(words.size() * 2);
    for (uint32_t v : words)
        w.le16(int(v & 0xffff));
    return out;
}

BlockmapInfo decode_blockmap(std::span<const uint8_t> lump)
{
    ByteIn r(lump, "BLOCKMAP");
    BlockmapInfo bi;
    bi.originx = r.s16();
    bi.originy = r.s16();
    bi.columns = r.u16();
    bi.rows = r.u16();
    size_t words = lump.size() / 2;
    size_t n = size_t(bi.columns) * bi.rows;
    if (4 + n > words)
        throw Error("BLOCKMAP: block offsets run past the lump");
    // All offsets are read before any list, because following a list moves the reader away from
    // the offset table.
    std::vector<uint16_t> offs(n);
    for (size_t b = 0; b < n; b++)
        offs[b] = r.u16();
    for (size_t b = 0; b < n; b++)
    {
        size_t at = offs[b];
        if (at >= words)
            throw Error("BLOCKMAP: block " + std::to_string(b) + " offset outside the lump");
        r.seek(at * 2);
        std::vector<int> list;
        // A first word other than 0 is kept as a line number, so a list without the leading 0
        // doesn't lose its first line.
        uint16_t first = r.u16();
        if (first != 0)
            list.push_back(first);
        for (;;)
        {
            if (r.remaining() < 2)
                throw Error("BLOCKMAP: block " + std::to_string(b) + " list has no end marker");
            uint16_t v = r.u16();
            if (v == 0xffff)
                break;
            list.push_back(v);
        }
        bi.blocks.push_back(std::move(list));
    }
    return bi;
}

} // namespace wadkit
