/*
 * Turns palette images and compiled maps into RGB pictures and writes them as PNG files. to_rgb
 * expands one image, sheet places many with their labels, and map_plan draws a map's lines and
 * things; all of them plot through RgbImage::set. write_png wraps the pixels in uncompressed
 * deflate blocks, so no compression library is needed.
 */
#include "sg_preview.h"

#include "sg_font.h"
#include "wadkit/bytes.h"

#include <algorithm>
#include <array>

namespace samplegame
{

void RgbImage::set(int x, int y, wadkit::Rgb c)
{
    // Pixels outside the image are dropped, which lets the callers draw dots and labels across an
    // edge without checks of their own.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    size_t k = (size_t(y) * width + x) * 3;
    rgb[k] = c.r;
    rgb[k + 1] = c.g;
    rgb[k + 2] = c.b;
}

RgbImage to_rgb(const Image &img, int scale, wadkit::Rgb background)
{
    RgbImage out;
    out.width = img.width * scale;
    out.height = img.height * scale;
    out.rgb.resize(size_t(out.width) * out.height * 3);
    const wadkit::Palette &pal = palette();
    for (int y = 0; y < out.height; y++)
        for (int x = 0; x < out.width; x++)
        {
            // Integer division repeats each source pixel scale times both ways: at scale 3, output
            // (7, 4) reads source (2, 1).
            int sx = x / scale, sy = y / scale;
            out.set(x, y, img.opaque(sx, sy) ? pal[img.at(sx, sy)] : background);
        }
    return out;
}

namespace
{

uint32_t crc32(const uint8_t *data, size_t n, uint32_t crc = 0)
{
    // The table for the CRC that PNG uses, with its bits reflected, is computed on the first call.
    static std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; i++)
        {
            uint32_t c = i;
            for (int k = 0; k < 8; k++)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Inverting on the way in and out means an earlier result can be passed as crc to continue
    // over more data.
    crc = ~crc;
    for (size_t i = 0; i < n; i++)
        crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    return ~crc;
}

void chunk(wadkit::Bytes &out, const char *type, const wadkit::Bytes &data)
{
    wadkit::ByteOut w(out);
    // The length counts the data alone, while the checksum covers the type and the data but not
    // the length. That is why start is taken after the length is written. It is an index because
    // out may reallocate as it grows.
    w.be32(int64_t(data.size()));
    size_t start = out.size();
    for (int i = 0; i < 4; i++)
        out.push_back(uint8_t(type[i]));
    out.insert(out.end(), data.begin(), data.end());
    w.be32(crc32(out.data() + start, out.size() - start));
}

} // namespace

void write_png(const std::string &path, const RgbImage &img)
{
    wadkit::Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    wadkit::Bytes ihdr;
    wadkit::ByteOut h(ihdr);
    h.be32(img.width);
    h.be32(img.height);
    h.u8(8); // bit depth
    h.u8(2); // RGB
    // The last three header bytes are compression method 0, filter method 0 and no interlacing.
    h.u8(0);
    h.u8(0);
    h.u8(0);
    chunk(out, "IHDR", ihdr);

    wadkit::Bytes raw;
    for (int y = 0; y < img.height; y++)
    {
        // Each row carries its own filter byte, so a 320 x 200 picture gives 200 * 961 = 192200
        // raw bytes.
        raw.push_back(0); // no filter
        raw.insert(raw.end(), img.rgb.begin() + size_t(y) * img.width * 3,
                   img.rgb.begin() + size_t(y + 1) * img.width * 3);
    }
    // The zlib header. Its two bytes read as one big-endian number, 30721, must divide by 31, and
    // they do: 31 * 991.
    wadkit::Bytes z = {0x78, 0x01};
    size_t pos = 0;
    // A stored block has a 16-bit length, so the data is cut at 65535 bytes: 192200 bytes make
    // blocks of 65535, 65535 and 61130. Testing at the end of the loop means empty input still
    // gets the final block that a deflate stream must have.
    do
    {
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + n == raw.size();
        // A 1 marks the final block; the zero type bits mean stored. The length follows low byte
        // first, then its complement: n = 5 is written 05 00 FA FF.
        z.push_back(last ? 1 : 0);
        z.push_back(uint8_t(n & 0xff));
        z.push_back(uint8_t(n >> 8));
        z.push_back(uint8_t(~n & 0xff));
        z.push_back(uint8_t((~n >> 8) & 0xff));
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
    } while (pos < raw.size());
    // Adler-32, which closes the zlib stream. It runs over the raw rows with their filter bytes,
    // not over the blocks in z.
    uint32_t a = 1, b = 0;
    for (uint8_t c : raw)
    {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    wadkit::ByteOut zw(z);
    zw.be32((int64_t(b) << 16) | a);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    wadkit::write_file(path, out);
}

RgbImage sheet(const std::vector<SheetItem> &items, int scale, int max_width)
{
    const int pad = 6, label_h = 10;
    // Lay out in rows.
    struct Place
    {
        int x, y;
    };
    std::vector<Place> place;
    int x = pad, y = pad, rowh = 0, width = 0;
    for (const SheetItem &it : items)
    {
        int w = std::max(it.img.width * scale, text_width(it.label) + 2);
        int h = it.img.height * scale + label_h;
        // The second test keeps an item wider than max_width from wrapping when it is already
        // first in its row; it is placed there and widens the sheet.
        if (x + w + pad > max_width && x > pad)
        {
            x = pad;
            y += rowh + pad;
            rowh = 0;
        }
        place.push_back({x, y});
        x += w + pad;
        rowh = std::max(rowh, h);
        // x already includes the padding after the item, so width ends with a right margin.
        width = std::max(width, x);
    }
    RgbImage out;
    out.width = std::max(width, 16);
    out.height = y + rowh + pad;
    // The same grey, 24, is passed as the label background below, so the label boxes don't show.
    out.rgb.assign(size_t(out.width) * out.height * 3, 24);
    for (size_t i = 0; i < items.size(); i++)
    {
        RgbImage pic = to_rgb(items[i].img, scale);
        for (int py = 0; py < pic.height; py++)
            for (int px = 0; px < pic.width; px++)
            {
                size_t k = (size_t(py) * pic.width + px) * 3;
                out.set(place[i].x + px, place[i].y + py, {pic.rgb[k], pic.rgb[k + 1], pic.rgb[k + 2]});
            }
        Image label = text_image(items[i].label, {.ramp = R_GREY, .top = 0, .bottom = 0.2, .shadow = 0});
        RgbImage lr = to_rgb(label, 1, {24, 24, 24});
        for (int py = 0; py < lr.height; py++)
            for (int px = 0; px < lr.width; px++)
            {
                size_t k = (size_t(py) * lr.width + px) * 3;
                // The label starts 2 pixels under the picture; label_h reserves that gap along
                // with the text rows.
                out.set(place[i].x + px, place[i].y + pic.height + 2 + py, {lr.rgb[k], lr.rgb[k + 1], lr.rgb[k + 2]});
            }
    }
    return out;
}

} // namespace samplegame

namespace samplegame
{

namespace
{
// Bresenham's line for any direction, both end points included. dy is kept negative so that one
// error term serves both axes.
void rgb_line(RgbImage &img, int x0, int y0, int x1, int y1, wadkit::Rgb c)
{
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;)
    {
        img.set(x0, y0, c);
        if (x0 == x1 && y0 == y1)
            break;
        // Both tests use the error from before either step, so one pass may move diagonally. From
        // (0, 0) to (3, 1) it plots (0, 0), (1, 0), (2, 1), (3, 1).
        int e2 = 2 * err;
        if (e2 >= dy)
            err += dy, x0 += sx;
        if (e2 <= dx)
            err += dx, y0 += sy;
    }
}
} // namespace

RgbImage map_plan(const wadkit::MapData &map, int max_size)
{
    int minx = 1 << 30, miny = 1 << 30, maxx = -(1 << 30), maxy = -(1 << 30);
    for (const wadkit::MapVertex &v : map.vertexes)
        minx = std::min(minx, v.x), maxx = std::max(maxx, v.x), miny = std::min(miny, v.y), maxy = std::max(maxy, v.y);
    double span = std::max(1, std::max(maxx - minx, maxy - miny));
    // Leaves a 10-pixel margin on each side. A map 1760 by 880 units at max_size 900 has k = 0.5
    // and becomes 901 by 461 pixels.
    double k = (max_size - 20) / span;
    RgbImage img;
    img.width = int((maxx - minx) * k) + 21;
    img.height = int((maxy - miny) * k) + 21;
    img.rgb.assign(size_t(img.width) * img.height * 3, 16);
    auto px = [&](int x) { return int((x - minx) * k) + 10; };
    // Map y grows upward and image y downward, hence the flip: in that example the lowest vertex
    // lands on row 450 and the highest on row 10.
    auto py = [&](int y) { return img.height - 1 - (int((y - miny) * k) + 10); };
    for (const wadkit::MapLine &l : map.lines)
    {
        const wadkit::MapVertex &a = map.vertexes[l.v1], &b = map.vertexes[l.v2];
        wadkit::Rgb c = l.sidenum[1] < 0 ? wadkit::Rgb{230, 230, 230} : wadkit::Rgb{90, 90, 90};
        switch (l.special)
        {
        case 0:
            break;
        case 1:
        case 31:
            c = {240, 200, 40};
            break;
        case 26:
        case 32:
            c = {80, 120, 255};
            break;
        case 27:
        case 34:
            c = {255, 255, 0};
            break;
        case 28:
        case 33:
            c = {255, 60, 60};
            break;
        case 11:
        case 51:
        case 52:
        case 124:
            c = {255, 0, 200};
            break;
        default:
            c = {60, 220, 90};
        }
        // Tested after the special, so a secret line shows this colour whatever its special is.
        if (l.flags & wadkit::ML_SECRET)
            c = {200, 100, 255};
        rgb_line(img, px(a.x), py(a.y), px(b.x), py(b.y), c);
    }
    // Things come after the lines so that their 3 x 3 dots stay visible on top of walls.
    for (const wadkit::MapThing &t : map.things)
    {
        wadkit::Rgb c{150, 150, 150};
        if (t.type >= 1 && t.type <= 4)
            c = {0, 255, 0};
        else if (t.type == 3004 || t.type == 9 || t.type == 65 || t.type == 3001 || t.type == 3002 || t.type == 58 ||
                 t.type == 3005 || t.type == 3003 || t.type == 69 || t.type == 3006 || t.type == 66 ||
                 t.type == 67 || t.type == 68 || t.type == 71 || t.type == 64 || t.type == 7 || t.type == 16 ||
                 t.type == 84)
            c = {255, 40, 40};
        else if (t.type >= 2000 && t.type < 2100 && t.type != 2035 && t.type != 2028)
            c = {80, 160, 255};
        else if (t.type == 5 || t.type == 6 || t.type == 13 || t.type == 38 || t.type == 39 || t.type == 40)
            c = {255, 255, 255};
        int x = px(t.x), y = py(t.y);
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++)
                img.set(x + dx, y + dy, c);
    }
    return img;
}

} // namespace samplegame
