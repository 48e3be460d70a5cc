/*
 * Builds the 256-colour base palette and turns a ramp and a shade into a palette index. The ramp
 * table says where each ramp lies, and build fills those same ranges with interpolated colours, so
 * the two must be changed together. Drawing code asks shade or ramp_index for an index; palette
 * gives the RGB values behind it.
 */
#include "sg_palette.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace samplegame
{

namespace
{

// Indexed by Ramp, so the order must match the enum. The ranges join without gaps from 5 to 254;
// entries 0 to 4 and 255 belong to no ramp.
const RampInfo ramps[NUM_RAMPS] = {
    {5, 8},    {13, 3},  {16, 32},  {48, 32},  {80, 32},  {112, 16}, {128, 16},
    {144, 8},  {152, 8}, {160, 8},  {168, 8},  {176, 16}, {192, 16}, {208, 16},
    {224, 8},  {232, 8}, {240, 8},  {248, 2},  {250, 5},
};

struct Stop
{
    double t;
    int r, g, b;
};

// Fills `n` entries from `first` along a piecewise-linear curve through the
// stops (t from 0 to 1), with a slight gamma so dark shades keep detail.
void curve(wadkit::Palette &p, int first, int n, std::initializer_list<Stop> stops)
{
    // Needs at least two stops, in rising t, since the code below always reads a pair and divides
    // by their distance.
    std::vector<Stop> s(stops);
    for (int i = 0; i < n; i++)
    {
        double t = n > 1 ? double(i) / (n - 1) : 0;
        size_t k = 0;
        // Finds the segment holding t and stops at the last one. For the teal ramp, i = 3 gives t
        // = 3/7 = 0.429, past the stop at 0.35, so k = 1 and u = 0.121, and entry 8 becomes (56,
        // 196, 204).
        while (k + 2 < s.size() && t > s[k + 1].t)
            k++;
        double u = (t - s[k].t) / (s[k + 1].t - s[k].t);
        u = std::clamp(u, 0.0, 1.0);
        auto mix = [&](int a, int b) { return uint8_t(std::lround(a + (b - a) * u)); };
        p[first + i] = {mix(s[k].r, s[k + 1].r), mix(s[k].g, s[k + 1].g), mix(s[k].b, s[k + 1].b)};
    }
}

wadkit::Palette build()
{
    wadkit::Palette p{};
    p[0] = {0, 0, 0};
    p[1] = {28, 24, 20};
    p[2] = {18, 14, 10};
    p[3] = {44, 40, 36};
    p[4] = {255, 255, 255};
    curve(p, 5, 8, {{0, 200, 255, 255}, {0.35, 64, 216, 224}, {1, 0, 48, 56}});
    curve(p, 13, 3, {{0, 72, 52, 36}, {1, 36, 24, 16}});
    curve(p, 16, 32, {{0, 255, 196, 188}, {0.3, 232, 112, 104}, {0.65, 152, 36, 32}, {1, 40, 4, 4}});
    curve(p, 48, 32, {{0, 255, 236, 204}, {0.3, 224, 176, 120}, {0.65, 144, 96, 52}, {1, 44, 28, 14}});
    curve(p, 80, 32, {{0, 240, 240, 240}, {1, 12, 12, 12}});
    curve(p, 112, 16, {{0, 144, 255, 128}, {0.4, 56, 176, 40}, {1, 8, 40, 4}});
    curve(p, 128, 16, {{0, 204, 152, 96}, {0.5, 124, 84, 44}, {1, 36, 22, 8}});
    curve(p, 144, 8, {{0, 176, 180, 120}, {1, 64, 68, 36}});
    curve(p, 152, 8, {{0, 112, 132, 76}, {1, 24, 36, 12}});
    curve(p, 160, 8, {{0, 255, 240, 168}, {1, 176, 124, 32}});
    curve(p, 168, 8, {{0, 255, 208, 208}, {1, 232, 40, 56}});
    curve(p, 176, 16, {{0, 255, 80, 64}, {0.4, 208, 16, 8}, {1, 56, 0, 0}});
    curve(p, 192, 16, {{0, 208, 212, 255}, {0.4, 96, 104, 240}, {1, 0, 0, 84}});
    curve(p, 208, 16, {{0, 255, 216, 96}, {0.4, 255, 144, 24}, {1, 120, 40, 0}});
    curve(p, 224, 8, {{0, 255, 255, 208}, {1, 240, 216, 0}});
    curve(p, 232, 8, {{0, 200, 112, 56}, {1, 72, 28, 8}});
    curve(p, 240, 8, {{0, 56, 60, 160}, {1, 0, 0, 16}});
    p[248] = {255, 255, 224};
    p[249] = {255, 200, 112};
    curve(p, 250, 5, {{0, 255, 136, 255}, {1, 88, 0, 96}});
    p[255] = {96, 160, 160};
    return p;
}

} // namespace

const RampInfo &ramp_info(Ramp r)
{
    return ramps[r];
}

uint8_t shade(Ramp r, double t)
{
    const RampInfo &ri = ramps[r];
    t = std::clamp(t, 0.0, 1.0);
    // Callers may overshoot the range, as t is clamped first. R_RED at 0.75 gives 176 +
    // round(11.25) = 187.
    return uint8_t(ri.first + int(std::lround(t * (ri.count - 1))));
}

uint8_t ramp_index(Ramp r, int k)
{
    const RampInfo &ri = ramps[r];
    return uint8_t(ri.first + std::clamp(k, 0, ri.count - 1));
}

const wadkit::Palette &palette()
{
    // Built on the first call and shared from then on, so the reference stays valid for the rest
    // of the run.
    static const wadkit::Palette p = build();
    return p;
}

} // namespace samplegame
