// The sample game's palette and its colour ramps.
//
// The layout follows the ranges the engine relies on: the text fonts are
// drawn in the red ramp (176..191) and recoloured into the other ramps by
// the built-in translation lumps; the player sprites are drawn in the green
// ramp (112..127), which the player translations map onto grey (96..111),
// brown (64..79) and red (32..47); the automap's default colours name
// entries of the brick, tan, grey, green, orange, blue, yellow and purple
// ramps. Every ramp runs from its lightest shade to its darkest.
#pragma once

#include "wadkit/palette.h"

#include <cstdint>

namespace samplegame
{

enum Ramp
{
    R_TEAL,     //   5..12  cyan to dark teal (tech lights, plasma)
    R_DUSK,     //  13..15  dark browns
    R_BRICK,    //  16..47  pink to dark red (flesh, brick)
    R_TAN,      //  48..79  light tan to dark brown (skin, sand, wood)
    R_GREY,     //  80..111 white to near black
    R_GREEN,    // 112..127 bright to dark green (the player's suit)
    R_BROWN,    // 128..143
    R_OLIVE,    // 144..151
    R_MOSS,     // 152..159 dark olive green
    R_GOLD,     // 160..167 pale gold to ochre
    R_ROSE,     // 168..175 pale rose to strong red
    R_RED,      // 176..191 bright to dark red (the fonts)
    R_BLUE,     // 192..207 pale to dark blue
    R_ORANGE,   // 208..223 yellow-orange to dark orange
    R_YELLOW,   // 224..231 white-yellow to yellow
    R_RUST,     // 232..239
    R_NAVY,     // 240..247 deep blue to almost black
    R_FLAME,    // 248..249 white-hot to orange
    R_PURPLE,   // 250..254
    NUM_RAMPS
};

struct RampInfo
{
    int first, count;
};

const RampInfo &ramp_info(Ramp r);

// Shade t (0 = lightest, 1 = darkest) of a ramp, rounded to an index.
uint8_t shade(Ramp r, double t);
// Index k (0 = lightest) of a ramp, clamped to the ramp.
uint8_t ramp_index(Ramp r, int k);

constexpr uint8_t C_BLACK = 0;
constexpr uint8_t C_WHITE = 4;

// The base palette (palette 0 of PLAYPAL).
const wadkit::Palette &palette();

} // namespace samplegame
