/*
 * Generates the palette data from 256 base colours. The base palette is put together from ramps,
 * and make_playpal blends it toward a tint for each of its 14 palettes. make_colormap works in the
 * other direction: it computes the wanted colour for each entry and asks nearest_color for the
 * index that comes closest, so its result depends on which colours the base palette offers.
 * playpal_palette reads one palette back out of a finished lump.
 */
#include "wadkit/palette.h"

#include <algorithm>
#include <cmath>

namespace wadkit
{

namespace
{

// n shades from `light` down to `dark`.
void ramp(Palette &p, int first, int n, Rgb light, Rgb dark)
{
    // Both end colours are included. For 15 shades from 72 to 8, shade 7 is 72 - 64 * 7/14 = 40.
    // The test on n avoids dividing by zero for a single shade.
    for (int i = 0; i < n; i++)
    {
        double t = n > 1 ? double(i) / (n - 1) : 0;
        p[first + i] = {uint8_t(std::lround(light.r + (dark.r - light.r) * t)),
                        uint8_t(std::lround(light.g + (dark.g - light.g) * t)),
                        uint8_t(std::lround(light.b + (dark.b - light.b) * t))};
    }
}

// f = 0 gives c and f = 1 gives `to`. It must stay within 0..1 for the result to fit a byte.
// Moving 100 toward 255 by 1/9 gives 117.
Rgb blend(Rgb c, Rgb to, double f)
{
    return {uint8_t(std::lround(c.r + (to.r - c.r) * f)), uint8_t(std::lround(c.g + (to.g - c.g) * f)),
            uint8_t(std::lround(c.b + (to.b - c.b) * f))};
}

} // namespace

Palette default_palette()
{
    // Each ramp starts where the one before it ends (16 + 32 = 48, for example), so changing a
    // length means moving all the ramps after it.
    Palette p{};
    p[0] = {0, 0, 0};
    ramp(p, 1, 15, {72, 72, 72}, {8, 8, 8});
    ramp(p, 16, 32, {255, 184, 184}, {44, 4, 4});
    ramp(p, 48, 32, {255, 236, 200}, {56, 40, 20});
    ramp(p, 80, 32, {240, 240, 240}, {20, 20, 20});
    ramp(p, 112, 16, {120, 255, 112}, {8, 36, 4});
    ramp(p, 128, 16, {200, 148, 92}, {40, 24, 8});
    ramp(p, 144, 16, {156, 164, 104}, {28, 32, 12});
    ramp(p, 160, 8, {255, 232, 140}, {160, 112, 24});
    ramp(p, 168, 8, {255, 216, 220}, {200, 128, 136});
    ramp(p, 176, 16, {255, 48, 48}, {56, 0, 0});
    ramp(p, 192, 16, {196, 196, 255}, {0, 0, 72});
    ramp(p, 208, 16, {255, 200, 80}, {120, 40, 0});
    ramp(p, 224, 8, {255, 255, 160}, {220, 200, 0});
    ramp(p, 232, 8, {176, 88, 40}, {64, 24, 8});
    ramp(p, 240, 8, {60, 60, 160}, {0, 0, 24});
    ramp(p, 248, 3, {255, 255, 220}, {255, 160, 32});
    ramp(p, 251, 4, {224, 96, 224}, {96, 0, 96});
    p[255] = {0, 255, 255};
    return p;
}

int nearest_color(const Palette &pal, int r, int g, int b)
{
    int best = 0;
    // -1 means nothing has been measured yet, so entry 0 is always taken first.
    long bestd = -1;
    for (int i = 0; i < 256; i++)
    {
        long dr = pal[i].r - r, dg = pal[i].g - g, db = pal[i].b - b;
        long d = dr * dr + dg * dg + db * db;
        if (bestd < 0 || d < bestd)
        {
            bestd = d;
            best = i;
        }
    }
    return best;
}

Bytes make_playpal(const Palette &base)
{
    Bytes out;
    out.reserve(14 * 768);
    for (int k = 0; k < 14; k++)
    {
        Rgb to{0, 0, 0};
        double f = 0;
        // The tint grows with k: palette 8 is 8/9 red and palette 12 is half gold. Palette 0 keeps
        // f = 0 and so copies the base.
        if (k >= 1 && k <= 8)
            to = {255, 0, 0}, f = k / 9.0;
        else if (k >= 9 && k <= 12)
            to = {215, 186, 69}, f = (k - 8) / 8.0;
        else if (k == 13)
            to = {0, 255, 0}, f = 1 / 8.0;
        for (const Rgb &c : base)
        {
            Rgb t = blend(c, to, f);
            out.push_back(t.r);
            out.push_back(t.g);
            out.push_back(t.b);
        }
    }
    return out;
}

Bytes make_colormap(const Palette &base)
{
    Bytes out;
    out.reserve(34 * 256);
    for (int level = 0; level < 32; level++)
    {
        // Level 0 searches for the unscaled colour, yet an entry can still map to a lower index
        // that holds the same colour. Level 31 keeps 1/32 of the brightness.
        double f = (32 - level) / 32.0;
        for (const Rgb &c : base)
            out.push_back(uint8_t(nearest_color(base, int(std::lround(c.r * f)), int(std::lround(c.g * f)),
                                                int(std::lround(c.b * f)))));
    }
    for (const Rgb &c : base)
    {
        // The weights add up to 1, so luma stays within 0..255. White gives grey 0, and pure red
        // gives luma 76 and grey 179.
        int luma = int(std::lround(0.299 * c.r + 0.587 * c.g + 0.114 * c.b));
        int g = 255 - luma;
        out.push_back(uint8_t(nearest_color(base, g, g, g)));
    }
    uint8_t black = uint8_t(nearest_color(base, 0, 0, 0));
    for (int i = 0; i < 256; i++)
        out.push_back(black);
    return out;
}

Palette playpal_palette(std::span<const uint8_t> playpal, int k)
{
    // k is tested for being negative before the cast to size_t. The upper limit comes from the
    // lump's size, not from a fixed count of 14.
    if (k < 0 || size_t(k + 1) * 768 > playpal.size())
        throw Error("PLAYPAL has no palette " + std::to_string(k));
    Palette p;
    for (int i = 0; i < 256; i++)
        p[i] = {playpal[k * 768 + i * 3], playpal[k * 768 + i * 3 + 1], playpal[k * 768 + i * 3 + 2]};
    return p;
}

} // namespace wadkit
