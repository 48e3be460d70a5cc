// The text screen's code page 437 bitmap fonts, drawn by the engine itself.
//
// Letters, digits, signs and symbols come from one hand-drawn 8 x 8 master
// set; accented letters are composed from a base letter and an accent;
// shades, blocks, the square and all box-drawing characters are generated at
// each size. The sizes:
//   "normal"  8 x 16: every master row doubled;
//   "large"  16 x 32: every pixel of "normal" doubled in both directions;
//   "small"   4 x  8: each pair of master columns merged (ink if either is);
// the generated characters are made at the size itself (for "large", doubled
// from "normal" as everything else).
#pragma once

#include <cstdint>

// Glyph data: 256 glyphs in code-page order, each w * h bits row by row,
// least significant bit first, 8 bits per byte. "normal-highdpi" has no data:
// it is a marker resolved to "normal" or "large" once the window exists.
struct txt_font_t
{
    const char *name;
    const uint8_t *data;
    unsigned int w;
    unsigned int h;
};

extern const txt_font_t small_font, normal_font, large_font, highdpi_font;

// The font of that name (one of the four above), or null.
const txt_font_t *TXT_FindFont(const char *name);
// Whether pixel (x, y) of glyph c is ink.
bool TXT_GlyphPixel(const txt_font_t *font, int c, unsigned int x, unsigned int y);
