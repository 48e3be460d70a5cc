/*
 * Holds the drawing operations of an indexed image and converts it to and from the column-based
 * picture format, and to raw flats. Transparency lives in a separate mask that stays empty until a
 * pixel is cleared; after that it has one byte per pixel, with 0 for transparent. The encoder
 * turns each vertical run of opaque pixels into a post, and the decoder starts from a fully
 * transparent image and marks the pixels that posts cover.
 */
#include "wadkit/picture.h"

#include <algorithm>

namespace wadkit
{

Image::Image(int w, int h, uint8_t fill) : width(w), height(h), pixels(size_t(w) * h, fill) {}

// The first call creates the mask with every pixel opaque. The coordinates are not checked, so
// they must lie inside the image.
void Image::clear(int x, int y)
{
    if (mask.empty())
        mask.assign(pixels.size(), 1);
    mask[size_t(y) * width + x] = 0;
}

// The colour index stays in the pixels; only the mask changes.
void Image::key_out(uint8_t index)
{
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            if (at(x, y) == index)
                clear(x, y);
}

void Image::fill_rect(int x0, int y0, int w, int h, uint8_t color)
{
    // The rectangle is clipped to the image: x0 = -2 with w = 5 fills columns 0 to 2.
    for (int y = std::max(0, y0); y < std::min(height, y0 + h); y++)
        for (int x = std::max(0, x0); x < std::min(width, x0 + w); x++)
        {
            at(x, y) = color;
            // Painting makes a cleared pixel opaque again.
            if (!mask.empty())
                mask[size_t(y) * width + x] = 1;
        }
}

Bytes encode_picture(const Image &img, int leftoffset, int topoffset)
{
    // A height of at most 255 keeps the first row of a post at 254 or below, so it cannot be
    // mistaken for the 255 that ends a column.
    if (img.width < 1 || img.width > 32767 || img.height < 1 || img.height > 255)
        throw Error("picture size " + std::to_string(img.width) + "x" + std::to_string(img.height) +
                    " is outside 1..32767 x 1..255");
    if (img.pixels.size() != size_t(img.width) * img.height ||
        (!img.mask.empty() && img.mask.size() != img.pixels.size()))
        throw Error("picture pixel data does not match its size");
    if (leftoffset < -32768 || leftoffset > 32767 || topoffset < -32768 || topoffset > 32767)
        throw Error("picture offsets must fit 16 bits");
    Bytes out;
    ByteOut w(out);
    w.le16(img.width);
    w.le16(img.height);
    w.le16(leftoffset);
    w.le16(topoffset);
    size_t table = out.size();
    // Reserves the column offsets, which are patched in as each column begins. They count from the
    // start of the lump.
    for (int x = 0; x < img.width; x++)
        w.le32(0);
    for (int x = 0; x < img.width; x++)
    {
        w.patch32(table + 4 * size_t(x), int64_t(out.size()));
        int y = 0;
        while (y < img.height)
        {
            // Transparent rows are not stored. In a column of 5 rows with rows 1 to 3 opaque, the
            // output is 1, 3, a pad byte, three pixels, a pad byte and 255.
            if (!img.opaque(x, y))
            {
                y++;
                continue;
            }
            int start = y;
            while (y < img.height && img.opaque(x, y) && y - start < 255)
                y++;
            w.u8(unsigned(start));
            w.u8(unsigned(y - start));
            w.u8(img.at(x, start)); // pad
            for (int k = start; k < y; k++)
                w.u8(img.at(x, k));
            w.u8(img.at(x, y - 1)); // pad
        }
        w.u8(255);
    }
    return out;
}

Image decode_picture(std::span<const uint8_t> lump, int *leftoffset, int *topoffset)
{
    ByteIn r(lump, "picture");
    int wdt = r.s16(), hgt = r.s16();
    int lo = r.s16(), to = r.s16();
    if (wdt < 1 || hgt < 1)
        throw Error("picture: bad size " + std::to_string(wdt) + "x" + std::to_string(hgt));
    Image img(wdt, hgt, 0);
    img.mask.assign(img.pixels.size(), 0);
    std::vector<uint32_t> cols(static_cast<size_t>(wdt));
    for (auto &c : cols)
        c = r.u32();
    for (int x = 0; x < wdt; x++)
    {
        // Each column is found by its own offset, so columns may be in any order or share data.
        r.seek(cols[x]);
        for (int posts = 0;; posts++)
        {
            int top = r.u8();
            if (top == 255)
                break;
            // Stops a column that goes on without its end marker.
            if (posts > 256)
                throw Error("picture: column " + std::to_string(x) + " has too many posts");
            int len = r.u8();
            r.u8();
            auto px = r.bytes(size_t(len));
            r.u8();
            for (int k = 0; k < len; k++)
                if (top + k < hgt)
                {
                    img.at(x, top + k) = px[k];
                    img.mask[size_t(top + k) * wdt + x] = 1;
                }
        }
    }
    // Either pointer may be null. They are written only after all columns have been decoded, so an
    // error leaves them untouched.
    if (leftoffset)
        *leftoffset = lo;
    if (topoffset)
        *topoffset = to;
    return img;
}

Bytes encode_flat(const Image &img)
{
    if (img.width != 64 || img.height != 64 || img.pixels.size() != 4096)
        throw Error("a flat must be 64x64 (got " + std::to_string(img.width) + "x" +
                    std::to_string(img.height) + ")");
    // The mask plays no part here: a cleared pixel is written with the index it still holds.
    return img.pixels;
}

} // namespace wadkit
