// PLAYPAL and COLORMAP from a base palette.
//
// PLAYPAL: 14 palettes of 256 RGB triples (768 bytes each, 10752 in all):
//   0      the base palette;
//   1..8   damage: blended toward red (255, 0, 0) by k/9 for palette k;
//   9..12  bonus pickup: blended toward gold (215, 186, 69) by (k-8)/8;
//   13     radiation suit: blended toward green (0, 255, 0) by 1/8.
// COLORMAP: 34 tables of 256 palette indexes (8704 bytes):
//   0..31  light levels, table L maps each colour to the palette colour
//          nearest to it scaled by (32 - L)/32 (0 is full brightness);
//   32     invulnerability: the colour nearest to the inverted grey
//          (255 - luma) of each colour;
//   33     all black (the colour nearest to black).
// "Nearest" is the smallest squared RGB distance, lowest index on ties.
#pragma once

#include "wadkit/bytes.h"

#include <array>
#include <cstdint>

namespace wadkit
{

struct Rgb
{
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb &) const = default;
};

using Palette = std::array<Rgb, 256>;

// The project's own base palette: colour ramps from light to dark.
//   0 black; 1..15 dark greys; 16..47 brick; 48..79 tan; 80..111 grey;
//   112..127 green; 128..143 brown; 144..159 olive; 160..167 gold;
//   168..175 pale rose; 176..191 red; 192..207 blue; 208..223 orange;
//   224..231 yellow; 232..239 rust; 240..247 deep blue; 248..250 flame;
//   251..254 purple; 255 cyan (handy as a key colour for transparency).
Palette default_palette();

Bytes make_playpal(const Palette &base);
Bytes make_colormap(const Palette &base);

// Index of the palette colour nearest to (r, g, b).
int nearest_color(const Palette &pal, int r, int g, int b);

// Palette `k` (0..13) of a PLAYPAL lump; Error when the lump is short.
Palette playpal_palette(std::span<const uint8_t> playpal, int k);

} // namespace wadkit
