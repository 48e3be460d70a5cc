// Drawing on palette images (wadkit::Image): clipped pixels, shapes, ramp
// shading, noise and compositing. Pixels drawn become opaque.
#pragma once

#include "sg_palette.h"
#include "wadkit/picture.h"

#include <cstdint>
#include <vector>

namespace samplegame
{

using wadkit::Image;

// A small deterministic random generator (splitmix64).
class Rng
{
  public:
    explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}
    uint64_t next()
    {
        uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 <= value < n
    int below(int n) { return n <= 0 ? 0 : int(next() % uint64_t(n)); }
    // a <= value <= b
    int range(int a, int b) { return a + below(b - a + 1); }
    double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    bool chance(double p) { return unit() < p; }

  private:
    uint64_t s_;
};

// An image with every pixel transparent.
Image blank(int w, int h);

bool inside(const Image &img, int x, int y);
void put(Image &img, int x, int y, uint8_t c);
// The pixel's colour, or -1 when outside or transparent.
int get(const Image &img, int x, int y);
void erase(Image &img, int x, int y);

void rect(Image &img, int x, int y, int w, int h, uint8_t c);
void frame(Image &img, int x, int y, int w, int h, uint8_t c);
void hline(Image &img, int x0, int x1, int y, uint8_t c);
void vline(Image &img, int x, int y0, int y1, uint8_t c);
void line(Image &img, int x0, int y0, int x1, int y1, uint8_t c);
// A line `thick` pixels wide (a disc stamped along it).
void thick_line(Image &img, double x0, double y0, double x1, double y1, double thick, uint8_t c);
void disc(Image &img, double cx, double cy, double r, uint8_t c);
void ellipse(Image &img, double cx, double cy, double rx, double ry, uint8_t c);
void ring(Image &img, double cx, double cy, double r0, double r1, uint8_t c);
struct Pt
{
    double x, y;
};
void polygon(Image &img, const std::vector<Pt> &pts, uint8_t c);

// A box with a lit top/left edge and a dark bottom/right edge, filled with
// shade `t` of the ramp (raised = true) or the reverse (sunken).
void bevel(Image &img, int x, int y, int w, int h, Ramp r, double t, int edge = 1, bool raised = true);

// The colour `steps` shades darker (negative: lighter) in its own ramp.
uint8_t darker(uint8_t c, int steps);
// The ramp an index belongs to, or -1.
int ramp_of(uint8_t c);
// The shade (0..1) of an index within its ramp (0 outside the ramps).
double shade_of(uint8_t c);

// Darkens or lightens every opaque pixel by random steps in [-amount, amount].
void speckle(Image &img, Rng &rng, int amount, double density = 1.0);
// Darkens opaque pixels that touch a transparent pixel (or the edge) by
// `steps` shades; `color` >= 0 paints them that colour instead.
void outline(Image &img, int steps, int color = -1);
// Copies the opaque pixels of src to (x, y).
void blit(Image &dst, const Image &src, int x, int y);
Image flip_x(const Image &img);
// Every pixel becomes a k x k block.
Image scale_up(const Image &img, int k);
// The smallest sub-image holding every opaque pixel (at least 1x1); the
// removed left and top margins are returned.
Image crop(const Image &img, int *left = nullptr, int *top = nullptr);

} // namespace samplegame

namespace samplegame
{

// Smooth value noise in 0..1. With period > 0 it repeats every `period`
// cells in both directions (for tiling pictures).
double value_noise(double x, double y, uint32_t seed, int period = 0);
// Sum of `octaves` noise layers, each twice as fine and half as strong
// (0..1). The period, when given, is that of the coarsest layer.
double fbm(double x, double y, uint32_t seed, int octaves, int period = 0);

} // namespace samplegame
