/*
 * Draws on palette images whose transparency is held in an optional mask. The shape functions end
 * in put, which drops pixels outside the image and marks the others opaque, so shapes may hang
 * over the border. Recolouring goes through darker, which keeps a colour inside its own ramp. The
 * noise at the end hashes grid points through Rng, so equal seeds and coordinates give equal
 * pictures.
 */
#include "sg_canvas.h"

#include <algorithm>
#include <cmath>

namespace samplegame
{

Image blank(int w, int h)
{
    Image img(w, h, 0);
    // The mask has to be allocated here, because put marks pixels only in a mask that already
    // exists.
    img.mask.assign(size_t(w) * h, 0);
    return img;
}

bool inside(const Image &img, int x, int y)
{
    return x >= 0 && y >= 0 && x < img.width && y < img.height;
}

void put(Image &img, int x, int y, uint8_t c)
{
    if (!inside(img, x, y))
        return;
    img.at(x, y) = c;
    if (!img.mask.empty())
        img.mask[size_t(y) * img.width + x] = 1;
}

int get(const Image &img, int x, int y)
{
    if (!inside(img, x, y) || !img.opaque(x, y))
        return -1;
    // The result is an int so that -1 stays distinct from the colours 0 to 255.
    return img.at(x, y);
}

void erase(Image &img, int x, int y)
{
    if (inside(img, x, y))
        img.clear(x, y);
}

void rect(Image &img, int x, int y, int w, int h, uint8_t c)
{
    for (int j = y; j < y + h; j++)
        for (int i = x; i < x + w; i++)
            put(img, i, j, c);
}

void frame(Image &img, int x, int y, int w, int h, uint8_t c)
{
    hline(img, x, x + w - 1, y, c);
    hline(img, x, x + w - 1, y + h - 1, c);
    vline(img, x, y, y + h - 1, c);
    vline(img, x + w - 1, y, y + h - 1, c);
}

void hline(Image &img, int x0, int x1, int y, uint8_t c)
{
    if (x0 > x1)
        std::swap(x0, x1);
    for (int x = x0; x <= x1; x++)
        put(img, x, y, c);
}

void vline(Image &img, int x, int y0, int y1, uint8_t c)
{
    if (y0 > y1)
        std::swap(y0, y1);
    for (int y = y0; y <= y1; y++)
        put(img, x, y, c);
}

void line(Image &img, int x0, int y0, int x1, int y1, uint8_t c)
{
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    // Bresenham's method with dy held negative, so one error term serves all directions. Both
    // tests use the same e2, which allows a diagonal step: (0,0) to (2,1) draws (0,0), (1,1) and
    // (2,1).
    int err = dx + dy;
    for (;;)
    {
        put(img, x0, y0, c);
        if (x0 == x1 && y0 == y1)
            break;
        int e2 = 2 * err;
        if (e2 >= dy)
            err += dy, x0 += sx;
        if (e2 <= dx)
            err += dx, y0 += sy;
    }
}

void thick_line(Image &img, double x0, double y0, double x1, double y1, double thick, uint8_t c)
{
    double len = std::hypot(x1 - x0, y1 - y0);
    // Two stamps per pixel of length leave no gaps between discs. The minimum of 1 avoids dividing
    // by zero when both ends coincide.
    int steps = std::max(1, int(std::ceil(len * 2)));
    for (int i = 0; i <= steps; i++)
    {
        double t = double(i) / steps;
        disc(img, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, thick / 2, c);
    }
}

void disc(Image &img, double cx, double cy, double r, uint8_t c)
{
    ellipse(img, cx, cy, r, r, c);
}

void ellipse(Image &img, double cx, double cy, double rx, double ry, uint8_t c)
{
    if (rx <= 0 || ry <= 0)
        return;
    int y0 = int(std::floor(cy - ry)), y1 = int(std::ceil(cy + ry));
    int x0 = int(std::floor(cx - rx)), x1 = int(std::ceil(cx + rx));
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
        {
            // A pixel is filled when its centre is inside. A radius of 0.5 therefore fills one
            // pixel around (2.5, 2.5) but none around (2, 2).
            double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
            if (u * u + v * v <= 1.0)
                put(img, x, y, c);
        }
}

void ring(Image &img, double cx, double cy, double r0, double r1, uint8_t c)
{
    int y0 = int(std::floor(cy - r1)), y1 = int(std::ceil(cy + r1));
    int x0 = int(std::floor(cx - r1)), x1 = int(std::ceil(cx + r1));
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
        {
            double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (d >= r0 && d <= r1)
                put(img, x, y, c);
        }
}

void polygon(Image &img, const std::vector<Pt> &pts, uint8_t c)
{
    if (pts.size() < 3)
        return;
    double miny = pts[0].y, maxy = pts[0].y;
    for (const Pt &p : pts)
        miny = std::min(miny, p.y), maxy = std::max(maxy, p.y);
    for (int y = int(std::floor(miny)); y <= int(std::ceil(maxy)); y++)
    {
        double sy = y + 0.5;
        std::vector<double> xs;
        for (size_t i = 0; i < pts.size(); i++)
        {
            const Pt &a = pts[i], &b = pts[(i + 1) % pts.size()];
            // Each edge includes its upper end and excludes its lower one, so a scanline through a
            // shared corner counts it once and the crossings stay paired. Horizontal edges never
            // match, which also keeps the division below from hitting zero.
            if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy))
                xs.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        // Sorted crossings are filled in pairs, so overlapping parts of a self-crossing outline
        // become holes. A span covers centres from its left end up to but not including its right:
        // 1.0 to 3.0 fills columns 1 and 2, and adjoining polygons don't overlap.
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            for (int x = int(std::ceil(xs[i] - 0.5)); x < int(std::ceil(xs[i + 1] - 0.5)); x++)
                put(img, x, y, c);
    }
}

void bevel(Image &img, int x, int y, int w, int h, Ramp r, double t, int edge, bool raised)
{
    const int n = ramp_info(r).count;
    // The edges differ from the face by three shades of the ramp; with 16 shades the step is 3 /
    // 15 = 0.2.
    double step = 3.0 / std::max(1, n - 1);
    rect(img, x, y, w, h, shade(r, t));
    uint8_t light = shade(r, t - step), dark = shade(r, t + step);
    if (!raised)
        std::swap(light, dark);
    for (int e = 0; e < edge; e++)
    {
        hline(img, x + e, x + w - 1 - e, y + e, light);
        vline(img, x + e, y + e, y + h - 1 - e, light);
        // The dark lines start one pixel in, leaving the top right and bottom left corners to the
        // first pair of lines.
        hline(img, x + e + 1, x + w - 1 - e, y + h - 1 - e, dark);
        vline(img, x + w - 1 - e, y + e + 1, y + h - 1 - e, dark);
    }
}

int ramp_of(uint8_t c)
{
    for (int r = 0; r < NUM_RAMPS; r++)
    {
        const RampInfo &ri = ramp_info(Ramp(r));
        if (c >= ri.first && c < ri.first + ri.count)
            return r;
    }
    return -1;
}

double shade_of(uint8_t c)
{
    int r = ramp_of(c);
    if (r < 0)
        return 0;
    const RampInfo &ri = ramp_info(Ramp(r));
    // A ramp with a single colour has no range to divide by and counts as shade 0.
    return ri.count > 1 ? double(c - ri.first) / (ri.count - 1) : 0;
}

uint8_t darker(uint8_t c, int steps)
{
    int r = ramp_of(c);
    if (r < 0)
        return c;
    const RampInfo &ri = ramp_info(Ramp(r));
    // Higher indices are darker. Clamping stops a step from running into the next ramp: in one
    // spanning 16 to 23, colour 22 darkened by 3 becomes 23.
    return uint8_t(std::clamp(c + steps, ri.first, ri.first + ri.count - 1));
}

void speckle(Image &img, Rng &rng, int amount, double density)
{
    for (int y = 0; y < img.height; y++)
        for (int x = 0; x < img.width; x++)
        {
            // Transparent pixels draw no random number, so changing the mask also changes the
            // pattern on the pixels after it.
            if (!img.opaque(x, y) || !rng.chance(density))
                continue;
            img.at(x, y) = darker(img.at(x, y), rng.range(-amount, amount));
        }
}

void outline(Image &img, int steps, int color)
{
    Image src = img;
    for (int y = 0; y < img.height; y++)
        for (int x = 0; x < img.width; x++)
        {
            if (!src.opaque(x, y))
                continue;
            bool edge = false;
            for (int d = 0; d < 4 && !edge; d++)
            {
                static const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
                int nx = x + dx[d], ny = y + dy[d];
                // Only the four direct neighbours count, so a pixel touching transparency just at
                // a corner is not an edge. The inside test must come first, as it guards the mask
                // lookup.
                edge = !inside(src, nx, ny) || !src.opaque(nx, ny);
            }
            if (edge)
                img.at(x, y) = color >= 0 ? uint8_t(color) : darker(src.at(x, y), steps);
        }
}

void blit(Image &dst, const Image &src, int x, int y)
{
    for (int j = 0; j < src.height; j++)
        for (int i = 0; i < src.width; i++)
            if (src.opaque(i, j))
                put(dst, x + i, y + j, src.at(i, j));
}

Image flip_x(const Image &img)
{
    Image out = img;
    for (int y = 0; y < img.height; y++)
        for (int x = 0; x < img.width; x++)
        {
            // Pixels and mask are mirrored with the same index pair, so transparency moves with
            // the colours.
            size_t d = size_t(y) * img.width + x, s = size_t(y) * img.width + (img.width - 1 - x);
            out.pixels[d] = img.pixels[s];
            if (!img.mask.empty())
                out.mask[d] = img.mask[s];
        }
    return out;
}

Image scale_up(const Image &img, int k)
{
    Image out = blank(img.width * k, img.height * k);
    for (int y = 0; y < out.height; y++)
        for (int x = 0; x < out.width; x++)
            if (img.opaque(x / k, y / k))
                put(out, x, y, img.at(x / k, y / k));
    return out;
}

Image crop(const Image &img, int *left, int *top)
{
    // The bounds start inside out, so the first opaque pixel sets all four.
    int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
    for (int y = 0; y < img.height; y++)
        for (int x = 0; x < img.width; x++)
            if (img.opaque(x, y))
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    // x1 is still -1 when nothing was opaque. The result is then a single transparent pixel with
    // both margins 0.
    if (x1 < 0)
        x0 = y0 = x1 = y1 = 0;
    Image out = blank(x1 - x0 + 1, y1 - y0 + 1);
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            if (img.opaque(x, y))
                put(out, x - x0, y - y0, img.at(x, y));
    if (left)
        *left = x0;
    if (top)
        *top = y0;
    return out;
}

} // namespace samplegame

namespace samplegame
{

namespace
{
double lattice(int i, int j, uint32_t seed)
{
    // The casts give negative coordinates a defined value, and the different multipliers keep (1,
    // 2) and (2, 1) apart. Changing any constant alters every noise picture.
    uint64_t v = (uint64_t(uint32_t(i)) * 0x9E3779B1u) ^ (uint64_t(uint32_t(j)) * 0x85EBCA77u << 1) ^
                 (uint64_t(seed) * 0xC2B2AE3Du << 2);
    Rng r(v);
    return r.unit();
}
int wrap(int i, int p)
{
    if (p <= 0)
        return i;
    // The remainder takes the sign of i, so -1 with period 4 gives -1 and is moved up to 3.
    i %= p;
    return i < 0 ? i + p : i;
}
} // namespace

double value_noise(double x, double y, uint32_t seed, int period)
{
    // Floor keeps fx and fy in 0..1 for negative coordinates too, where a plain cast would round
    // towards zero.
    int xi = int(std::floor(x)), yi = int(std::floor(y));
    double fx = x - xi, fy = y - yi;
    // Smoothstep flattens the blend at the grid points, which hides creases between cells; 0.25
    // becomes about 0.156.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    // Both corners are wrapped separately. With period 4, x = 3.5 blends columns 3 and 0, so the
    // right edge meets the left without a seam.
    int x0 = wrap(xi, period), x1 = wrap(xi + 1, period), y0 = wrap(yi, period), y1 = wrap(yi + 1, period);
    double a = lattice(x0, y0, seed), b = lattice(x1, y0, seed), c = lattice(x0, y1, seed),
           d = lattice(x1, y1, seed);
    return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy;
}

double fbm(double x, double y, uint32_t seed, int octaves, int period)
{
    double sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; o++)
    {
        // Each layer gets its own seed, so the same grid values don't repeat at finer scales.
        sum += amp * value_noise(x, y, seed + o * 101, period);
        norm += amp;
        amp *= 0.5;
        x *= 2;
        y *= 2;
        // The period has to double along with the coordinates, or the finer layers would repeat
        // too early.
        if (period > 0)
            period *= 2;
    }
    // Dividing by the summed strengths, 1.75 for three octaves, brings the result back to 0..1. At
    // least one octave is needed, as the sum would otherwise be 0.
    return sum / norm;
}

} // namespace samplegame
