// Pictures (the patch format) and flats from plain 8-bit images.
//
// Picture lump: width, height, leftoffset, topoffset (signed 16-bit), then
// one 32-bit offset per column (from the start of the lump) to the column's
// posts. A post is: top row (1 byte; 255 ends the column), length (1 byte),
// a pad byte, the pixels, a pad byte. Rows covered by no post are
// transparent. encode_picture writes one post per run of opaque pixels of a
// column (runs longer than 255 rows are split), columns in order; identical
// columns are not shared, so the output is plain and deterministic.
//
// Flats are raw 64 x 64 = 4096-byte lumps, row-major.
#pragma once

#include "wadkit/bytes.h"

#include <cstdint>
#include <vector>

namespace wadkit
{

// A width x height image of palette indexes, row-major, with an optional
// opacity mask (empty mask: every pixel is opaque; else 0 = transparent).
struct Image
{
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> mask;

    Image() = default;
    Image(int w, int h, uint8_t fill = 0);
    uint8_t &at(int x, int y) { return pixels[size_t(y) * width + x]; }
    uint8_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
    bool opaque(int x, int y) const { return mask.empty() || mask[size_t(y) * width + x] != 0; }
    // Marks a pixel transparent (creating the mask on first use).
    void clear(int x, int y);
    // Makes every pixel of colour `index` transparent.
    void key_out(uint8_t index);
    // Fills a rectangle (clipped to the image) with an opaque colour.
    void fill_rect(int x, int y, int w, int h, uint8_t color);
};

// Encodes an image as a picture lump. Width 1..32767, height 1..255 (a
// post's top row is one byte and 255 ends a column); otherwise Error.
Bytes encode_picture(const Image &img, int leftoffset = 0, int topoffset = 0);

// Decodes a picture lump (transparent pixels get mask 0 and pixel 0).
// Throws Error on a malformed lump (offsets or posts outside the lump).
Image decode_picture(std::span<const uint8_t> lump, int *leftoffset = nullptr, int *topoffset = nullptr);

// A 64 x 64 image as a 4096-byte flat (Error for any other size).
Bytes encode_flat(const Image &img);

} // namespace wadkit
