// The sample game's own bitmap font: 7-row capitals, digits and the
// printable punctuation from '!' to '_', in proportional widths, and the
// text pictures made from it (HUD characters, menu titles, captions).
#pragma once

#include "sg_canvas.h"

#include <string>
#include <string_view>

namespace samplegame
{

struct Glyph
{
    int width = 0; // columns
    const char *rows[7] = {};
    bool ink(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < 7 && rows[y][x] == '#'; }
};

// The glyph of a character (lower case is drawn as upper case); a space or
// an unknown character gives an empty glyph of width 3.
const Glyph &glyph(char c);
bool has_glyph(char c);

struct TextStyle
{
    int scale = 1;        // each font pixel becomes scale x scale pixels
    Ramp ramp = R_RED;    // shaded top to bottom within [top, bottom]
    double top = 0.0, bottom = 0.7;
    int shadow = 1;       // shadow offset down-right (0: none)
    uint8_t shadow_color = C_BLACK;
    int spacing = 1;      // blank font columns between glyphs
    bool outline = false; // a dark edge all round (text_image only)
};

int text_width(std::string_view text, const TextStyle &st = {});
int text_height(const TextStyle &st = {});
// Draws text with its top-left corner at (x, y).
void draw_text(Image &img, int x, int y, std::string_view text, const TextStyle &st = {});
// A picture of the text, just large enough.
Image text_image(std::string_view text, const TextStyle &st = {});

} // namespace samplegame
