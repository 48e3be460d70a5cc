/*
 * Paints wall textures, switches, skies and flats from noise, simple shapes and fixed seeds, then
 * hands them to Assets. The material functions each return a finished Image, and the special
 * pictures such as doors, lifts and crates are mostly painted on top of one of them. add_textures
 * keeps the base materials in a map, stores each as a patch with a texture through Builder, and
 * later reuses those patches by name for the switch walls. Patches therefore have to be stored
 * before a texture is composed from them. Animated pictures get a frame number and the frame
 * count, and flats go straight to Assets without a patch.
 */
#include "sg_textures.h"

#include "sg_font.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace samplegame
{

namespace
{

constexpr double TAU = 6.28318530717958647692;

Image solid(int w, int h, uint8_t c)
{
    return Image(w, h, c);
}

// The C++ remainder keeps the sign of v, so -1 % 64 is -1; adding n gives 63, the last column. n
// must be positive.
int wrapi(int v, int n)
{
    v %= n;
    return v < 0 ? v + n : v;
}

// Shades a height field: t = base (0..1 along the ramp range) minus the
// slope toward the upper-left light.
void emboss(Image &img, Ramp r, double lo, double hi, const std::function<double(int, int)> &height,
            double strength)
{
    int w = img.width, h = img.height;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
        {
            // Neighbours are taken with wrap-around, so the relief also fits at the picture's
            // edges if the height function itself repeats there. With v = 0.5, dv = 0.1 and
            // strength 2.5, t is 0.25, which for a range of 0.45 to 1.0 gives the shade 0.5875.
            // The clamp keeps steep slopes inside lo..hi.
            double v = height(x, y);
            double dv = height(wrapi(x - 1, w), wrapi(y - 1, h)) - height(wrapi(x + 1, w), wrapi(y + 1, h));
            double t = 1 - v - dv * strength;
            put(img, x, y, shade(r, lo + (hi - lo) * std::clamp(t, 0.0, 1.0)));
        }
}

// ---------------------------------------------------------------------------
// Materials (all tile: their sizes are multiples of their patterns).

Image bricks(int w, int h, int bw, int bh, Ramp r, double lo, double hi, uint8_t mortar, uint32_t seed)
{
    Image img = solid(w, h, mortar);
    Rng rng(seed);
    // w and h must be multiples of bw and bh: the tone table holds whole bricks only, and a
    // partial row at the bottom would index past its end. A 64 x 128 wall of 16 x 8 bricks has 16
    // rows of 4.
    int rows = h / bh, cols = w / bw;
    std::vector<double> tone(size_t(rows) * cols);
    for (double &t : tone)
        t = rng.unit();
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
        {
            int row = y / bh;
            // Odd rows are shifted by half a brick. The wrap makes a brick cut by the right edge
            // go on at the left with the same tone: with 16-pixel bricks on a 64-pixel wall, x =
            // 60 in an odd row becomes 68, then 4, which is column 0, the same as x = 0.
            int off = (row % 2) * bw / 2;
            int xx = wrapi(x + off, w);
            int col = xx / bw;
            int lx = xx % bw, ly = y % bh;
            // The first row and column of each brick stay as the mortar the picture was filled
            // with.
            if (lx == 0 || ly == 0)
                continue;
            // The random tone moves a brick only within the middle half of the range, so that
            // there is room left for the noise and the edges. For lo 0.35, hi 0.75 and tone 0.5
            // the base is 0.55.
            double t = lo + (hi - lo) * (0.25 + 0.5 * tone[size_t(row) * cols + col]);
            t += (fbm(x / 4.0, y / 4.0, seed + 3, 2, w / 4) - 0.5) * 0.25 * (hi - lo);
            // Low shade values are the light end of a ramp, so subtracting lights the upper and
            // left edges and adding below darkens the lower and right ones. The other materials
            // follow the same convention.
            if (ly == 1 || lx == 1)
                t -= 0.12;
            if (ly == bh - 1 || lx == bw - 1)
                t += 0.12;
            put(img, x, y, shade(r, t));
        }
    return img;
}

// Rows of stone blocks with random widths. Each row draws its own cuts, and a block runs from one
// cut to the next, going around the picture's side edge. h should be a multiple of rowh, because
// rows left over at the bottom keep the plain seam colour.
Image blocks(int w, int h, int rowh, Ramp r, double lo, double hi, uint32_t seed)
{
    Image img = solid(w, h, shade(r, hi));
    Rng rng(seed);
    int rows = h / rowh;
    for (int row = 0; row < rows; row++)
    {
        std::vector<int> cuts;
        int x = rng.below(w);
        int n = 1 + rng.below(3);
        // The cuts are spread evenly from a random start and then moved by up to 6 pixels. On a
        // 64-pixel wall three cuts are 21 pixels apart before that, so two of them can't meet.
        for (int i = 0; i < n; i++)
            cuts.push_back(wrapi(x + i * w / n + rng.range(-6, 6), w));
        // Wrapping can leave the cuts out of order, and the search for the block below needs them
        // ascending.
        std::sort(cuts.begin(), cuts.end());
        std::vector<double> tone(cuts.size());
        for (double &t : tone)
            t = rng.unit();
        for (int y = row * rowh; y < (row + 1) * rowh; y++)
            for (int xx = 0; xx < w; xx++)
            {
                // Which block: the last cut at or before xx (wrapping).
                int k = int(cuts.size()) - 1;
                // Starting from the last block covers the pixels left of the first cut. With cuts
                // at 10 and 40, xx = 5 stays in block 1, which came around the edge, and xx = 20
                // falls in block 0.
                for (int i = 0; i < int(cuts.size()); i++)
                    if (cuts[i] <= xx)
                        k = i;
                bool seam = std::find(cuts.begin(), cuts.end(), xx) != cuts.end() || y == row * rowh;
                if (seam)
                {
                    put(img, xx, y, shade(r, hi));
                    continue;
                }
                double t = lo + (hi - lo) * (0.2 + 0.5 * tone[k]);
                t += (fbm(xx / 5.0, y / 5.0, seed + 9, 3) - 0.5) * 0.3 * (hi - lo);
                bool top = y == row * rowh + 1, bottom = y == (row + 1) * rowh - 1;
                // A pixel is a left edge if the column before it is a cut. The wrap lets column 0
                // see a cut in the last column.
                bool left = std::find(cuts.begin(), cuts.end(), wrapi(xx - 1, w)) != cuts.end();
                bool right = std::find(cuts.begin(), cuts.end(), wrapi(xx + 1, w)) != cuts.end();
                if (top || left)
                    t -= 0.1;
                if (bottom || right)
                    t += 0.1;
                put(img, xx, y, shade(r, t));
            }
    }
    return img;
}

// A stud of 2 x 2 pixels, light at the upper left and dark at the lower right. x and y are its
// upper left pixel, so callers must leave one more pixel to the right and below.
void rivet(Image &img, int x, int y, Ramp r, double t)
{
    put(img, x, y, shade(r, t - 0.25));
    put(img, x + 1, y + 1, shade(r, t + 0.3));
    put(img, x + 1, y, shade(r, t));
    put(img, x, y + 1, shade(r, t));
}

// Riveted plates of pw x ph pixels. The noise is stretched eight times more along y than along x,
// which gives upright streaks, and the last term darkens each plate toward its bottom.
Image metal(int w, int h, int pw, int ph, Ramp r, double lo, double hi, uint32_t seed)
{
    Image img = solid(w, h, 0);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
        {
            double t = lo + (hi - lo) * (0.3 + 0.25 * value_noise(x / 2.0, y / 16.0, seed, w / 2) +
                                         0.15 * double(y % ph) / ph);
            int lx = x % pw, ly = y % ph;
            // The dark groove is tested first, so it wins where it crosses the light edge of a
            // plate, at lx = 0 with ly = 1 for example.
            if (lx == 0 || ly == 0)
                t = hi;
            else if (lx == 1 || ly == 1)
                t = lo;
            put(img, x, y, shade(r, t));
        }
    // Rivets go on after the surface, or it would paint over them. For a plate 32 wide they cover
    // columns 3 to 4 and 27 to 28, three pixels in from the grooves on both sides.
    for (int y = 0; y < h; y += ph)
        for (int x = 0; x < w; x += pw)
        {
            rivet(img, x + 3, y + 3, r, (lo + hi) / 2);
            rivet(img, x + pw - 5, y + 3, r, (lo + hi) / 2);
            rivet(img, x + 3, y + ph - 5, r, (lo + hi) / 2);
            rivet(img, x + pw - 5, y + ph - 5, r, (lo + hi) / 2);
        }
    return img;
}

Image planks(int w, int h, int pw, Ramp r, double lo, double hi, uint32_t seed)
{
    Image img = solid(w, h, 0);
    Rng rng(seed);
    // The extra entry covers a partial last plank when w isn't a multiple of pw.
    std::vector<double> tone(w / pw + 1);
    for (double &t : tone)
        t = rng.unit();
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
        {
            int p = x / pw, lx = x % pw;
            // Adding the plank number to the seed breaks the grain at each joint. The grain is
            // stretched along y, the length of the plank.
            double grain = fbm(x / 1.5, y / 12.0, seed + p, 3);
            double t = lo + (hi - lo) * (0.2 + 0.35 * tone[p] + 0.4 * grain);
            if (lx == 0)
                t = hi;
            else if (lx == pw - 1)
                t = std::min(1.0, t + 0.15);
            else if (lx == 1)
                t -= 0.1;
            put(img, x, y, shade(r, t));
        }
    // Two nails side by side every 32 rows, starting at row 6; on a 16-pixel plank they sit at
    // columns 2 and 13.
    for (int x = 0; x < w; x += pw)
        for (int y = 6; y < h; y += 32)
        {
            put(img, x + 2, y, shade(R_GREY, 0.7));
            put(img, x + pw - 3, y, shade(R_GREY, 0.7));
        }
    return img;
}

Image marble(int w, int h, Ramp r, double lo, double hi, uint32_t seed)
{
    Image img = solid(w, h, 0);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
        {
            // The last argument equals the distance x / 16.0 covers over the whole width, so a
            // change of the divisor has to be made in both places.
            double n = fbm(x / 16.0, y / 16.0, seed, 4, w / 16);
            // Veins lie where the sine is close to zero. Without the noise they would be straight
            // diagonals 32 pixels apart; n * 9 bends them. The sine itself repeats every 64
            // pixels, so the period has to stay a divisor of the picture's size.
            double v = std::fabs(std::sin((x + y) * TAU / 64.0 + n * 9));
            double t = lo + (hi - lo) * (0.15 + 0.4 * n);
            if (v < 0.12)
                t = lo + (hi - lo) * 0.85;
            // Joints come last and cross the veins, cutting the surface into slabs of 64 x 64.
            if (x % 64 == 0 || y % 64 == 0)
                t = hi;
            put(img, x, y, shade(r, t));
        }
    return img;
}

Image rock(int w, int h, Ramp r, double lo, double hi, uint32_t seed)
{
    Image img = solid(w, h, 0);
    emboss(img, r, lo, hi, [&](int x, int y) { return fbm(x / 16.0, y / 16.0, seed, 4, w / 16); }, 3.5);
    return img;
}

// Rock with glowing cracks. Only the glow depends on phase, and its sine returns to the start at
// phase 1, so frames at f / n close into a loop while the rock and the cracks stay in place.
Image lava_rock(int w, int h, uint32_t seed, double phase = 0)
{
    Image img = rock(w, h, R_BROWN, 0.45, 1.0, seed);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
        {
            double n = fbm(x / 16.0, y / 16.0, seed + 50, 3, w / 16);
            // Cracks follow the lines where a second noise field crosses 0.5: within 0.015 is the
            // yellow core, out to 0.035 the orange rim.
            double ridge = std::fabs(n - 0.5);
            if (ridge < 0.035)
            {
                // Inside the cracks n * 10 differs by 0.7 at most, so they all pulse nearly
                // together. At pulse 1 the core takes its lightest shade, 0, and the rim its
                // darkest, 0.6; at pulse 0 they are 0.3 and 0.2.
                double pulse = 0.5 + 0.5 * std::sin(TAU * phase + n * 10);
                put(img, x, y, ridge < 0.015 ? shade(R_YELLOW, 0.3 * (1 - pulse)) : shade(R_ORANGE, 0.2 + 0.4 * pulse));
            }
        }
    return img;
}

Image cement(int w, int h, Ramp r, double lo, double hi, uint32_t seed)
{
    Image img = solid(w, h, 0);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
        {
            double t = lo + (hi - lo) * (0.35 + 0.3 * fbm(x / 8.0, y / 8.0, seed, 3, w / 8));
            // Row 63 dark and row 64 light make a joint between cast slabs, also where two copies
            // of the wall meet.
            if (y % 64 == 63)
                t = hi;
            if (y % 64 == 0)
                t = lo;
            put(img, x, y, shade(r, t));
        }
    // A few hairline cracks.
    Rng rng(seed);
    for (int c = 0; c < 3; c++)
    {
        // A crack is a walk of 30 steps, each one pixel long and turning by at most 0.4 radians.
        // Its position runs free and is wrapped only for painting, so a crack that leaves one side
        // comes back at the other.
        double x = rng.below(w), y = rng.below(h), a = rng.unit() * TAU;
        for (int i = 0; i < 30; i++)
        {
            put(img, wrapi(int(x), w), wrapi(int(y), h), shade(r, hi));
            a += (rng.unit() - 0.5) * 0.8;
            x += std::cos(a);
            y += std::sin(a);
        }
    }
    return img;
}

Image flesh(int w, int h, uint32_t seed, double phase = 0)
{
    Image img = solid(w, h, 0);
    emboss(img, R_BRICK, 0.15, 0.85,
           [&](int x, int y) {
               // The phase moves the sampling point around a circle of radius 0.3 in the noise, so
               // phase 1 lands where phase 0 began and the surface seems to breathe. The red veins
               // below don't use the phase and stay still.
               return fbm(x / 12.0 + std::cos(TAU * phase) * 0.3, y / 12.0 + std::sin(TAU * phase) * 0.3, seed, 3,
                          w / 12);
           },
           3);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
        {
            double n = fbm(x / 20.0, y / 20.0, seed + 5, 3);
            if (std::fabs(n - 0.5) < 0.02)
                put(img, x, y, shade(R_RED, 0.7));
        }
    return img;
}

Image vines(int w, int h, uint32_t seed)
{
    Image img = blocks(w, h, 32, R_GREY, 0.35, 0.85, seed);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
        {
            double n = fbm(x / 8.0, y / 8.0, seed + 77, 3, w / 8);
            // Growth hangs from the top: fall is 0.25 in row 0, where n above 0.37 is enough, and
            // shrinks toward 0 at the bottom, where n needs about 0.62. The stones show wherever
            // the sum stays below the limit.
            double fall = double(h - y) / h * 0.25;
            if (n + fall > 0.62)
                put(img, x, y, shade(n > 0.72 ? R_GREEN : R_MOSS, 0.2 + 0.6 * (1 - n)));
        }
    return img;
}

Image pipes(int w, int h, Ramp r, uint32_t seed)
{
    Image img = metal(w, h, 64, 64, R_GREY, 0.55, 0.95, seed);
    // Left edges and widths of the three pipes, made for a wall 64 pixels wide: columns 4 to 15,
    // 20 to 37 and 44 to 57.
    const int xs[] = {4, 20, 44};
    const int ws[] = {12, 18, 14};
    for (int i = 0; i < 3; i++)
        for (int x = 0; x < ws[i]; x++)
        {
            // u runs across the pipe from -1 to 1, and the half pixel keeps it short of both ends,
            // so the root never gets a negative number. The circle profile makes the middle light,
            // about 0.15. On the 12-pixel pipe the left edge comes to about 0.57 and the right one
            // to 0.66, because only the right half gets the extra shade.
            double u = (x + 0.5) / ws[i] * 2 - 1;
            double t = 0.15 + 0.7 * (1 - std::sqrt(1 - u * u)) + 0.1 * (u > 0 ? u : 0);
            for (int y = 0; y < h; y++)
            {
                // A darker collar of three rows every 32 rows.
                double tt = t + ((y % 32) < 3 ? 0.15 : 0);
                put(img, xs[i] + x, y, shade(r, tt));
            }
        }
    return img;
}

// One metal plate takes the full width; the outer columns are then repainted, light on the left
// and dark on the right, over the groove that metal puts in column 0.
Image support(int w, int h)
{
    Image img = metal(w, h, w, 32, R_GREY, 0.25, 0.8, 11);
    for (int y = 0; y < h; y++)
    {
        put(img, 0, y, shade(R_GREY, 0.2));
        put(img, w - 1, y, shade(R_GREY, 0.9));
    }
    return img;
}

// Computer panels on a metal base.
Image tech(int w, int h, Ramp base, Ramp screen, uint32_t seed)
{
    // The plates are 32 x 64, the same as the cells below, so each device sits on a plate of its
    // own.
    Image img = metal(w, h, 32, 64, base, 0.3, 0.9, seed);
    Rng rng(seed);
    for (int py = 0; py < h; py += 64)
        for (int px = 0; px < w; px += 32)
        {
            // One generator serves all cells in turn, and the kinds use different numbers of
            // draws. An added or removed draw therefore changes the cells after it too.
            int kind = rng.below(3);
            if (kind == 0)
            {
                bevel(img, px + 5, py + 10, 22, 18, R_GREY, 0.9, 1, false);
                rect(img, px + 6, py + 11, 20, 16, shade(R_NAVY, 0.7));
                // Four text lines of random length. The longest ends at px + 23, still inside the
                // screen, whose last column is px + 25.
                for (int l = 0; l < 4; l++)
                    hline(img, px + 8, px + 8 + rng.range(4, 15), py + 13 + l * 3, shade(screen, 0.2));
            }
            else if (kind == 1)
            {
                for (int l = 0; l < 3; l++)
                    for (int k = 0; k < 4; k++)
                        rect(img, px + 6 + k * 5, py + 14 + l * 6, 3, 3,
                             rng.chance(0.4) ? shade(R_RED, 0.1) : shade(screen, rng.unit() * 0.4));
            }
            else
            {
                bevel(img, px + 8, py + 8, 16, 36, base, 0.5, 1, true);
                for (int l = 0; l < 5; l++)
                    hline(img, px + 10, px + 21, py + 12 + l * 6, shade(base, 0.85));
            }
        }
    return img;
}

// Square tiles with one pixel of grout. Only whole tiles are painted, so a remainder at the right
// or bottom would stay grout.
Image tiles(int w, int h, int tw, Ramp r, double lo, double hi, uint32_t seed, uint8_t grout)
{
    Image img = solid(w, h, grout);
    Rng rng(seed);
    for (int ty = 0; ty < h / tw; ty++)
        for (int tx = 0; tx < w / tw; tx++)
        {
            double tone = rng.unit();
            // Starting at 1 leaves the first row and column of each tile as grout, which also
            // separates it from the tile before, even across the edge of the picture.
            for (int y = 1; y < tw; y++)
                for (int x = 1; x < tw; x++)
                {
                    double t = lo + (hi - lo) * (0.2 + 0.4 * tone + 0.2 * value_noise(x / 3.0, y / 3.0, seed + tx * 7 + ty));
                    if (y == 1 || x == 1)
                        t -= 0.1;
                    if (y == tw - 1 || x == tw - 1)
                        t += 0.1;
                    put(img, tx * tw + x, ty * tw + y, shade(r, t));
                }
        }
    return img;
}

// ---------------------------------------------------------------------------
// Special pictures.

void hazard_band(Image &img, int y0, int h, int phase = 0)
{
    for (int y = y0; y < y0 + h; y++)
        for (int x = 0; x < img.width; x++)
        {
            // Slanted stripes, 8 pixels yellow and 8 dark. They repeat every 16 pixels, so the
            // width must be a multiple of 16 for the stripes to meet at the sides. y counts from
            // the picture's top and not from the band's, so separate bands stay on the same
            // diagonals.
            bool yellow = wrapi(x + y + phase, 16) < 8;
            // The comparison counts as 0 or 1: the band's first row gets shade 0.5 and the others
            // 0.3.
            put(img, x, y, yellow ? shade(R_YELLOW, 0.3 + 0.2 * ((y - y0) == 0)) : shade(R_GREY, 0.92));
        }
}

// A metal door with ribs and a hazard band near the bottom. band is a ramp number for the key
// colour, or negative for a door without a lock; label may be null. The marks are painted in
// order, each over the last, so the key band and the label cover the ribs.
Image door(int w, int h, Ramp r, int band, const char *label)
{
    Image img = metal(w, h, w, 32, r, 0.25, 0.85, 31);
    // Horizontal ribs.
    for (int y = 8; y < h - 24; y += 16)
    {
        hline(img, 4, w - 5, y, shade(r, 0.15));
        hline(img, 4, w - 5, y + 1, shade(r, 0.8));
    }
    hazard_band(img, h - 16, 12);
    if (band >= 0)
    {
        // The key colour: a wide band with a lock mark.
        Ramp kr = Ramp(band);
        rect(img, 0, h / 2 - 14, w, 28, shade(kr, 0.25));
        hline(img, 0, w - 1, h / 2 - 14, shade(kr, 0.0));
        hline(img, 0, w - 1, h / 2 + 13, shade(kr, 0.7));
        int cx = w / 2;
        // A padlock from overlapping shapes: a disc for the shackle, the body over its lower half,
        // a smaller disc in the band's colour to open the shackle, and the keyhole last. Another
        // order would fill the opening or hide the keyhole.
        disc(img, cx, h / 2 - 3, 6, shade(R_GREY, 0.85));
        rect(img, cx - 7, h / 2 - 2, 15, 11, shade(R_GREY, 0.85));
        disc(img, cx, h / 2 - 3, 3, shade(kr, 0.25));
        rect(img, cx - 1, h / 2 + 1, 3, 5, shade(R_GREY, 0.1));
    }
    if (label)
    {
        TextStyle st{.scale = 2, .ramp = R_RED, .top = 0.0, .bottom = 0.3, .shadow = 1};
        int tw = text_width(label, st);
        rect(img, (w - tw) / 2 - 3, h / 2 - 12, tw + 6, 20, shade(R_GREY, 0.95));
        draw_text(img, (w - tw) / 2, h / 2 - 9, label, st);
    }
    return img;
}

// Darkens evenly from left to right, 0.3 to just under 0.8, with a notch every 16 rows.
Image door_track(int w, int h, Ramp r)
{
    Image img = solid(w, h, 0);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
        {
            double t = 0.3 + 0.5 * double(x) / w;
            if (y % 16 == 0)
                t += 0.2;
            put(img, x, y, shade(r, t));
        }
    return img;
}

Image lift_wall(int w, int h)
{
    Image img = metal(w, h, 64, 32, R_GREY, 0.3, 0.8, 41);
    // Each band covers rows 2 to 7 of its plate, below the groove and the light edge, and hides
    // the upper rivets.
    for (int y = 0; y < h; y += 32)
        hazard_band(img, y + 2, 6);
    return img;
}

// The two yellow lines mark the edge of the step, so they are in the top rows; the picture should
// be as tall as the step is.
Image step_riser(int w, int h, Ramp r)
{
    Image img = metal(w, h, 32, 16, r, 0.3, 0.8, 51);
    hline(img, 0, w - 1, 0, shade(R_YELLOW, 0.2));
    hline(img, 0, w - 1, 1, shade(R_YELLOW, 0.5));
    return img;
}

Image exit_sign(int w, int h)
{
    Image img = solid(w, h, shade(R_GREY, 0.95));
    frame(img, 0, 0, w, h, shade(R_GREY, 0.6));
    TextStyle st{.scale = 1, .ramp = R_RED, .top = 0.0, .bottom = 0.2, .shadow = 0, .spacing = 2};
    int tw = text_width("EXIT", st);
    // Centres the text both ways, counting its height as 7 pixels; on a 16-pixel sign it starts at
    // row 4.
    draw_text(img, (w - tw) / 2, (h - 7) / 2, "EXIT", st);
    return img;
}

Image light_panel(int w, int h, Ramp glowr)
{
    Image img = metal(w, h, w, 64, R_GREY, 0.35, 0.85, 61);
    for (int py = 0; py < h; py += 64)
    {
        bevel(img, 8, py + 8, w - 16, 48, R_GREY, 0.6, 1, false);
        for (int y = 0; y < 44; y++)
            for (int x = 0; x < w - 20; x++)
                put(img, 10 + x, py + 10 + y, shade(glowr, 0.05 + 0.2 * std::fabs(x - (w - 20) / 2.0) / (w / 2.0)));
    }
    return img;
}

Image grate(int w, int h)
{
    // Starts from blank and not from solid, so that the gaps between the bars stay unpainted.
    // Upright bars are two pixels wide every 8 columns, and the cross bars are painted over them.
    Image img = blank(w, h);
    for (int x = 0; x < w; x += 8)
        for (int y = 0; y < h; y++)
        {
            put(img, x, y, shade(R_GREY, 0.4));
            put(img, x + 1, y, shade(R_GREY, 0.7));
        }
    for (int y = 0; y < h; y += 32)
        for (int k = 0; k < 3; k++)
            hline(img, 0, w - 1, y + k, shade(R_GREY, 0.3 + 0.25 * k));
    return img;
}

Image crate(int w, int h)
{
    Image img = solid(w, h, 0);
    for (int py = 0; py < h; py += 64)
    {
        // The seed changes with py, so stacked crates don't show the same boards.
        Image p = planks(w, 64, 16, R_TAN, 0.3, 0.8, 71 + py);
        blit(img, p, 0, py);
        for (int k = 0; k < 4; k++)
        {
            // Four nested frames, each a pixel further in and a little darker, make a border that
            // seems to slope inward. The brace starts and ends just inside it.
            frame(img, k, py + k, w - 2 * k, 64 - 2 * k, shade(R_BROWN, 0.5 + 0.1 * k));
        }
        thick_line(img, 4, py + 4, w - 5, py + 59, 3, shade(R_BROWN, 0.55));
    }
    return img;
}

// A switch plate (24 x 32): off shows a red lamp and the lever up, on a
// green lamp and the lever down.
Image switch_plate(bool on, bool exit_switch)
{
    Image img = blank(24, 32);
    bevel(img, 0, 0, 24, 32, R_GREY, 0.45, 2, true);
    bevel(img, 4, 4, 16, 24, R_GREY, 0.8, 1, false);
    if (exit_switch)
    {
        rect(img, 5, 5, 14, 22, shade(R_GREY, 0.95));
        disc(img, 12, 16, 6, on ? shade(R_GREEN, 0.1) : shade(R_RED, 0.1));
        disc(img, 11, 15, 2, on ? shade(R_GREEN, 0.0) : shade(R_RED, 0.0));
        return img;
    }
    // Lamp.
    disc(img, 12, 8, 2.6, on ? shade(R_GREEN, 0.05) : shade(R_RED, 0.1));
    // Lever in its slot.
    vline(img, 12, 12, 25, shade(R_GREY, 0.95));
    // The handle moves from row 14 to row 22 when the switch is on; both places lie within the
    // slot, rows 12 to 25.
    int ky = on ? 22 : 14;
    rect(img, 9, ky, 7, 4, shade(R_YELLOW, 0.3));
    hline(img, 9, 15, ky, shade(R_YELLOW, 0.0));
    return img;
}

Image sky(int w, int h, int kind)
{
    Image img = solid(w, h, 0);
    struct Pal
    {
        Ramp top, bottom, cloud, land;
        double tt, tb;
    };
    // One palette for each kind, so kind must be 0, 1 or 2; nothing checks it. tt and tb are the
    // shades at the top and at the horizon.
    const Pal pals[3] = {{R_BLUE, R_BLUE, R_GREY, R_MOSS, 0.45, 0.05},
                         {R_ORANGE, R_GOLD, R_RUST, R_BROWN, 0.9, 0.2},
                         {R_RED, R_PURPLE, R_RED, R_GREY, 0.95, 0.4}};
    const Pal &p = pals[kind];
    const int horizon = 100;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
        {
            // v is 0 at the top and 1 at the horizon. For kind 0 the shade goes from 0.45 to 0.05,
            // which makes 0.25 at row 50, where the ramp also changes from top to bottom. Kind 2
            // has its own two-part formula, breaks at 0.6 and doesn't use tt and tb.
            double v = double(y) / horizon;
            uint8_t c;
            if (kind == 2)
                c = v < 0.6 ? shade(p.top, 0.95 - 0.5 * v) : shade(p.bottom, 1.0 - 0.5 * (v - 0.6));
            else
                c = shade(v < 0.5 ? p.top : p.bottom, p.tt + (p.tb - p.tt) * std::min(1.0, v));
            double cl = fbm(x / 32.0, y / 12.0, 900 + kind, 4, w / 32);
            // Clouds appear only where the noise is above 0.58 and stop ten rows over the horizon.
            // Denser cloud gets a lighter shade.
            if (cl > 0.58 && y < horizon - 10)
                c = shade(p.cloud, kind == 0 ? 0.05 + (0.7 - cl) : 0.4 + (0.8 - cl));
            put(img, x, y, c);
        }
    // Far hills and near mountains along the horizon.
    for (int layer = 0; layer < 2; layer++)
        for (int x = 0; x < w; x++)
        {
            double n = fbm(x / (layer ? 24.0 : 48.0), layer * 10.0, 950 + kind * 3 + layer, 4, layer ? w / 24 : w / 48);
            // With noise between 0 and 1 the far ridge lies between rows 42 and 72 and the near
            // one between rows 64 and 88.
            int top = horizon - int((layer ? 12 : 28) + n * (layer ? 24 : 30));
            for (int y = top; y < h; y++)
            {
                double t = layer ? 0.75 + 0.2 * (y - top) / 30.0 : 0.55 + 0.3 * (y - top) / 60.0;
                put(img, x, y, shade(p.land, std::min(1.0, t)));
            }
        }
    return img;
}

// Falling liquid: streaks that move down a quarter of their period per frame.
Image liquid_fall(int w, int h, Ramp r, int frame, int frames, uint32_t seed, Ramp base = R_GREY)
{
    Image img = blocks(w, h, 32, base, 0.5, 0.95, seed);
    int period = 32;
    // With four frames the shift is 0, 8, 16 and 24 rows. The next step would be 32, a full
    // period, so the glints below join up again with frame 0.
    int shift = frame * period / frames;
    for (int x = 4; x < w - 4; x++)
    {
        // Depends on the column only, so the gaps where the wall shows through stay in the same
        // place in each frame.
        double n = value_noise(x / 3.0, 0, seed + 1, 0);
        if (n < 0.2)
            continue;
        for (int y = 0; y < h; y++)
        {
            int yy = wrapi(y - shift, h);
            double s = value_noise(x / 3.0, yy / 6.0, seed + 2, 0);
            double t = 0.1 + 0.5 * s;
            // Glints three rows high; x * 7 sets neighbouring columns off from each other so that
            // they don't form a level line.
            if (wrapi(yy + x * 7, period) < 3)
                t = 0.0;
            put(img, x, y, shade(r, t));
        }
    }
    return img;
}

Image drips(int w, int h, Ramp r, int frame, int frames, uint32_t seed)
{
    Image img = blocks(w, h, 32, R_GREY, 0.35, 0.9, seed);
    // Seeded without the frame number, so the trails come out the same in each frame and only the
    // drops move.
    Rng rng(seed);
    for (int d = 0; d < 7; d++)
    {
        // Stops at w - 3, which leaves room for the second pixel of a trail at x + 1.
        int x = rng.range(2, w - 3);
        int len = rng.range(10, 40);
        int y0 = rng.below(h);
        for (int y = 0; y < len; y++)
        {
            int yy = wrapi(y0 + y, h);
            put(img, x, yy, shade(r, 0.2 + 0.5 * y / len));
            if (y < len / 3)
                put(img, x + 1, yy, shade(r, 0.4));
        }
        // The drop, falling.
        int dy = wrapi(y0 + len + (frame * 16 + d * 5) % 48, h);
        put(img, x, dy, shade(r, 0.1));
        put(img, x, wrapi(dy + 1, h), shade(r, 0.2));
    }
    return img;
}

Image fire_wall(int w, int h, Ramp hot, Ramp outer, int frame, int frames, uint32_t seed)
{
    Image img = solid(w, h, 0);
    double ph = double(frame) / frames;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
        {
            // The frame * 0.5 term alone lifts the pattern by 8 pixels per frame, since y is
            // divided by 16; the circle adds a sway, so that the flames change shape as they rise.
            double n = fbm(x / 16.0 + std::cos(TAU * ph) * 0.7, y / 16.0 + frame * 0.5 + std::sin(TAU * ph) * 0.7,
                           seed, 3, w / 16);
            double v = n * 1.3 - 0.15 + 0.25 * std::sin((y + frame * h / frames) * TAU / 32.0) * 0.3;
            v = std::clamp(v, 0.0, 1.0);
            // v above 0.55 is flame, lighter as v grows; below that the outer colour darkens as v
            // falls. With n = 0.5 and no wave v is 0.5, which gives the outer colour at shade
            // 0.175.
            put(img, x, y, v > 0.55 ? shade(hot, (1 - v) * 1.2) : shade(outer, 0.1 + (0.55 - v) * 1.5));
        }
    return img;
}

Image brain_wall(int w, int h, int frame, int frames)
{
    return flesh(w, h, 333, double(frame) / frames);
}

Image fountain(int w, int h, int frame, int frames)
{
    // The wall and the face use fixed seeds and shapes, so between frames only the slime changes.
    Image img = blocks(w, h, 32, R_MOSS, 0.2, 0.9, 401);
    // A face spouting green slime from its mouth.
    int cx = w / 2;
    ellipse(img, cx, 40, 16, 18, shade(R_MOSS, 0.45));
    ellipse(img, cx, 38, 14, 16, shade(R_MOSS, 0.3));
    disc(img, cx - 6, 34, 3, shade(R_GREY, 0.95));
    disc(img, cx + 6, 34, 3, shade(R_GREY, 0.95));
    ellipse(img, cx, 48, 6, 4, shade(R_GREY, 0.95));
    for (int y = 50; y < h; y++)
        for (int x = cx - 4; x <= cx + 4; x++)
        {
            // Subtracting frame * 8 moves the streaks 8 rows down per frame. The stream starts at
            // row 50, inside the mouth, so no gap shows.
            double s = value_noise(x / 2.0, (y - frame * 8) / 5.0, 402, 0);
            put(img, x, y, shade(R_GREEN, 0.1 + 0.5 * s));
        }
    return img;
}

// Flats: a liquid surface that moves in a loop over the frames.
Image liquid_flat(Ramp r, double lo, double hi, int frame, int frames, uint32_t seed, Ramp glint = R_GREY)
{
    Image img = solid(64, 64, 0);
    double ph = TAU * frame / frames;
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++)
        {
            // The noise is sampled on a circle that closes after the last frame, and the wave
            // moves by one period of 32 pixels in the same time, so the loop has no jump. The wave
            // fits the 64-pixel flat twice and therefore also meets at its edges.
            double n = fbm(x / 16.0 + std::cos(ph) * 0.5, y / 16.0 + std::sin(ph) * 0.5, seed, 3, 4);
            double w2 = std::sin((x + y) * TAU / 32.0 + ph) * 0.5 + 0.5;
            double t = lo + (hi - lo) * (0.7 * n + 0.3 * w2);
            uint8_t c = shade(r, t);
            // Only the peaks of the noise get the glint colour.
            if (n > 0.78)
                c = shade(glint, 0.2);
            put(img, x, y, c);
        }
    return img;
}

Image noise_flat(Ramp r, double lo, double hi, uint32_t seed, double emb = 2.5)
{
    Image img = solid(64, 64, 0);
    emboss(img, r, lo, hi, [&](int x, int y) { return fbm(x / 16.0, y / 16.0, seed, 4, 4); }, emb);
    return img;
}

// ---------------------------------------------------------------------------

struct Builder
{
    // A reference, so the Assets object must outlive the builder.
    Assets &a;
    std::map<std::string, std::pair<int, int>> sizes; // patch sizes

    void patch(const std::string &name, const Image &img)
    {
        a.patch(name, img);
        sizes[name] = {img.width, img.height};
    }
    // A texture of one patch.
    void simple(const std::string &tex, const std::string &patchname, const Image &img)
    {
        patch(patchname, img);
        wadkit::TextureDef d;
        d.name = tex;
        d.width = img.width;
        d.height = img.height;
        // One patch at the origin with the texture's own size covers it completely.
        d.patches = {{patchname, 0, 0}};
        a.texture(d);
        a.preview("textures", tex, img);
    }
    // A texture made from patches already made.
    void compose(const std::string &tex, int w, int h, const std::vector<wadkit::PatchPlacement> &ps,
                 const Image *preview = nullptr)
    {
        wadkit::TextureDef d;
        d.name = tex;
        d.width = w;
        d.height = h;
        d.patches = ps;
        a.texture(d);
        // Without a preview picture the texture is still defined, but doesn't show up on the
        // sheet.
        if (preview)
            a.preview("textures", tex, *preview);
    }
};

} // namespace

Image sky_picture(int kind)
{
    return sky(256, 128, kind);
}

void add_textures(Assets &a)
{
    Builder b{a};
    std::map<std::string, Image> mats;
    // The building materials, each a 64 x 128 patch.
    mats["BRICK1"] = bricks(64, 128, 16, 8, R_BRICK, 0.35, 0.75, shade(R_GREY, 0.55), 1);
    mats["BRICK2"] = bricks(64, 128, 32, 16, R_BROWN, 0.1, 0.8, shade(R_GREY, 0.7), 2);
    mats["BRICK3"] = bricks(64, 128, 16, 8, R_TAN, 0.3, 0.8, shade(R_BROWN, 0.8), 3);
    mats["STONE1"] = blocks(64, 128, 32, R_GREY, 0.3, 0.85, 4);
    mats["STONE2"] = blocks(64, 128, 16, R_GREY, 0.55, 0.98, 5);
    mats["STONE3"] = blocks(64, 128, 32, R_MOSS, 0.15, 0.9, 6);
    mats["METAL1"] = metal(64, 128, 32, 32, R_GREY, 0.3, 0.8, 7);
    mats["METAL2"] = metal(64, 128, 64, 64, R_RUST, 0.1, 0.95, 8);
    mats["METAL3"] = metal(64, 128, 64, 32, R_BLUE, 0.45, 1.0, 9);
    mats["TECH1"] = tech(64, 128, R_GREY, R_TEAL, 10);
    mats["TECH2"] = tech(64, 128, R_TAN, R_GREEN, 11);
    mats["TECH3"] = tech(64, 128, R_BROWN, R_ORANGE, 12);
    mats["WOOD1"] = planks(64, 128, 16, R_BROWN, 0.1, 0.8, 13);
    mats["WOOD2"] = planks(64, 128, 32, R_TAN, 0.35, 0.9, 14);
    mats["MARBLE1"] = marble(64, 128, R_GREEN, 0.3, 1.0, 15);
    mats["MARBLE2"] = marble(64, 128, R_GREY, 0.15, 0.7, 16);
    mats["ROCK1"] = rock(64, 128, R_BROWN, 0.2, 0.95, 17);
    mats["ROCK2"] = rock(64, 128, R_GREY, 0.35, 0.95, 18);
    mats["LAVAROCK"] = lava_rock(64, 128, 19);
    mats["CEMENT1"] = cement(64, 128, R_GREY, 0.3, 0.7, 20);
    mats["CEMENT2"] = cement(64, 128, R_TAN, 0.4, 0.85, 21);
    mats["FLESH1"] = flesh(64, 128, 22);
    mats["VINES1"] = vines(64, 128, 23);
    mats["PIPES1"] = pipes(64, 128, R_GREY, 24);
    mats["PIPES2"] = pipes(64, 128, R_RUST, 25);
    mats["DIRT1"] = rock(64, 128, R_TAN, 0.45, 1.0, 26);
    mats["BLUWALL"] = blocks(64, 128, 32, R_BLUE, 0.4, 1.0, 27);

    // First the placeholder (texture 0 is never shown), then the walls.
    b.patch("WPNULL", solid(64, 64, shade(R_PURPLE, 0.5)));
    b.compose("NULLTEX", 64, 64, {{"WPNULL", 0, 0}});
    // A map is walked in name order, so the textures are defined alphabetically and not in the
    // order above. Lump names hold eight characters, so the patch is W plus the first seven
    // letters: LAVAROCK becomes WLAVAROC. Two materials must not agree in those seven.
    for (auto &[name, img] : mats)
        b.simple(name, "W" + name.substr(0, 7), img);
    // Uses the patch of STONE1 again, which the loop above has to store first.
    b.compose("WALL", 64, 128, {{"WSTONE1", 0, 0}}, &mats["STONE1"]);

    // Features.
    b.simple("SUPPORT1", "WPSUPP1", support(16, 128));
    b.simple("DOOR1", "WPDOOR1", door(128, 128, R_GREY, -1, nullptr));
    b.simple("DOOR2", "WPDOOR2", door(64, 128, R_TAN, -1, nullptr));
    // The ramp goes in as a plain number; -1 in the other calls means no key colour.
    b.simple("DOORBLU", "WPDOORB", door(64, 128, R_GREY, R_BLUE, nullptr));
    b.simple("DOORRED", "WPDOORR", door(64, 128, R_GREY, R_RED, nullptr));
    b.simple("DOORYEL", "WPDOORY", door(64, 128, R_GREY, R_YELLOW, nullptr));
    b.simple("EXITDOOR", "WPEXITD", door(64, 128, R_GREY, -1, "EXIT"));
    b.simple("DOORTRAK", "WPTRAK", door_track(8, 128, R_GREY));
    b.simple("TRAKBLU", "WPTRAKB", door_track(8, 128, R_BLUE));
    b.simple("TRAKRED", "WPTRAKR", door_track(8, 128, R_RED));
    b.simple("TRAKYEL", "WPTRAKY", door_track(8, 128, R_YELLOW));
    b.simple("LIFT1", "WPLIFT1", lift_wall(64, 128));
    b.simple("STEP1", "WPSTEP1", step_riser(64, 16, R_GREY));
    b.simple("STEP2", "WPSTEP2", step_riser(64, 16, R_BROWN));
    b.simple("EXITSIGN", "WPEXITS", exit_sign(64, 16));
    b.simple("LITE1", "WPLITE1", light_panel(64, 128, R_GREY));
    b.simple("LITE2", "WPLITE2", light_panel(32, 128, R_TEAL));
    b.simple("GRATE1", "WPGRATE", grate(64, 128));
    b.simple("CRATE1", "WPCRATE", crate(64, 128));
    for (int i = 0; i < 3; i++)
        b.simple(sky_textures[i], "WPSKY" + std::to_string(i + 1), sky(256, 128, i));
    // The fourth episode's sky of the other game modes: the third one's picture.
    b.compose("SKY4", 256, 128, {{"WPSKY3", 0, 0}});

    // Switches: a base wall with a plate; the "1" picture is off, "2" on.
    b.patch("WPSWOFF", switch_plate(false, false));
    b.patch("WPSWON", switch_plate(true, false));
    b.patch("WPSWXOFF", switch_plate(false, true));
    b.patch("WPSWXON", switch_plate(true, true));
    // Each row is a switch name and the material behind it. Names can have at most five letters,
    // as SW1 or SW2 goes in front. The material must be a key of mats: a wrong one would be added
    // as an empty picture without any error.
    static const struct
    {
        const char *base, *mat;
    } switches[] = {
        {"BRCOM", "TECH3"},  {"BRN1", "BRICK2"},   {"BRN2", "BRICK2"},   {"BRNGN", "STONE3"}, {"BROWN", "WOOD1"},
        {"COMM", "TECH1"},   {"COMP", "TECH1"},    {"DIRT", "DIRT1"},    {"EXIT", "METAL1"},  {"GRAY", "STONE1"},
        {"GRAY1", "STONE2"}, {"METAL", "METAL1"},  {"PIPE", "PIPES1"},   {"SLAD", "CEMENT1"}, {"STARG", "TECH1"},
        {"STON1", "STONE1"}, {"STON2", "STONE2"},  {"STONE", "STONE1"},  {"STRTN", "TECH2"},  {"BLUE", "BLUWALL"},
        {"CMT", "CEMENT1"},  {"GARG", "MARBLE2"},  {"GSTON", "STONE3"},  {"HOT", "LAVAROCK"}, {"LION", "MARBLE1"},
        {"SATYR", "MARBLE2"}, {"SKIN", "FLESH1"},  {"VINE", "VINES1"},   {"WOOD", "WOOD1"},   {"PANEL", "WOOD2"},
        {"ROCK", "ROCK1"},   {"MET2", "METAL2"},   {"WDMET", "WOOD2"},   {"BRIK", "BRICK1"},  {"MOD1", "METAL3"},
        {"ZIM", "BRICK3"},   {"STON6", "STONE2"},  {"TEK", "TECH2"},     {"MARB", "MARBLE1"}, {"SKULL", "ROCK2"},
    };
    for (const auto &s : switches)
    {
        bool ex = std::string(s.base) == "EXIT";
        // Must shorten the name exactly as the loop that stored the materials did, or the texture
        // would refer to a patch that doesn't exist.
        std::string basepatch = "W" + std::string(s.mat).substr(0, 7);
        for (int on = 0; on < 2; on++)
        {
            std::string plate = ex ? (on ? "WPSWXON" : "WPSWXOFF") : (on ? "WPSWON" : "WPSWOFF");
            Image pv = mats[s.mat];
            // Centres the 24 x 32 plate on the 64 x 128 wall: (64 - 24) / 2 = 20 and (128 - 32) /
            // 2 = 48. The preview is painted separately from the patch list below, so the offsets
            // have to stay equal in both.
            blit(pv, switch_plate(on != 0, ex), 20, 48);
            if (ex)
            {
                Image sign = exit_sign(64, 16);
                blit(pv, sign, 0, 24);
            }
            std::vector<wadkit::PatchPlacement> ps = {{basepatch, 0, 0}, {plate, 20, 48}};
            // Goes in after the base wall, since later patches cover earlier ones. The sign fills
            // rows 24 to 39 and ends above the plate at 48.
            if (ex)
                ps.push_back({"WPEXITS", 0, 24});
            b.compose(std::string(on ? "SW2" : "SW1") + s.base, 64, 128, ps, &pv);
        }
    }

    // Animated textures, frames in order (the engine animates by number).
    auto frames = [&](const std::vector<std::string> &names, const std::function<Image(int, int)> &make) {
        for (size_t i = 0; i < names.size(); i++)
        {
            std::string pn = "WA" + names[i].substr(0, 6);
            // Longer names keep four letters and the last two, so the frame mark at the end
            // survives: SLADRIP1 becomes WASLADP1 and BLODGR1 becomes WABLODR1. A plain cut after
            // six would give all frames of SLADRIP the same patch name.
            if (names[i].size() > 6)
                pn = "WA" + names[i].substr(0, 4) + names[i].substr(names[i].size() - 2);
            b.simple(names[i], pn, make(int(i), int(names.size())));
        }
    };
    frames({"BLODGR1", "BLODGR2", "BLODGR3", "BLODGR4"},
           [](int f, int n) { return liquid_fall(64, 128, R_RED, f, n, 501, R_GREY); });
    frames({"SLADRIP1", "SLADRIP2", "SLADRIP3"}, [](int f, int n) { return drips(64, 128, R_GREEN, f, n, 502); });
    frames({"BLODRIP1", "BLODRIP2", "BLODRIP3", "BLODRIP4"},
           [](int f, int n) { return drips(64, 128, R_RED, f, n, 503); });
    frames({"FIREWALA", "FIREWALB", "FIREWALL"},
           [](int f, int n) { return fire_wall(64, 128, R_YELLOW, R_ORANGE, f, n, 504); });
    frames({"GSTFONT1", "GSTFONT2", "GSTFONT3"}, [](int f, int n) { return fountain(64, 128, f, n); });
    // Two frames have the phases 0 and 0.5, the opposite ends of the pulse.
    frames({"FIRELAV3", "FIRELAVA"}, [](int f, int n) { return lava_rock(64, 128, 505, double(f) / n); });
    frames({"FIREMAG1", "FIREMAG2", "FIREMAG3"},
           [](int f, int n) { return fire_wall(64, 128, R_ORANGE, R_RUST, f, n, 506); });
    frames({"FIREBLU1", "FIREBLU2"}, [](int f, int n) { return fire_wall(64, 128, R_BLUE, R_NAVY, f, n, 507); });
    frames({"ROCKRED1", "ROCKRED2", "ROCKRED3"}, [](int f, int n) {
        // The same seed keeps the rock's shape; only the light end moves, from 0.3 over 0.35 to
        // 0.4, so the wall dims from frame to frame.
        Image img = rock(64, 128, R_RED, 0.3 + 0.15 * f / n, 1.0, 508);
        return img;
    });
    frames({"BFALL1", "BFALL2", "BFALL3", "BFALL4"}, [](int f, int n) { return liquid_fall(64, 128, R_RED, f, n, 509); });
    frames({"SFALL1", "SFALL2", "SFALL3", "SFALL4"},
           [](int f, int n) { return liquid_fall(64, 128, R_GREEN, f, n, 510); });
    frames({"WFALL1", "WFALL2", "WFALL3", "WFALL4"},
           [](int f, int n) { return liquid_fall(64, 128, R_BLUE, f, n, 511); });
    frames({"DBRAIN1", "DBRAIN2", "DBRAIN3", "DBRAIN4"}, [](int f, int n) { return brain_wall(64, 128, f, n); });

    // ---------------------------------------------------------------- flats
    a.flat("F_SKY1", sky(64, 64, 0));
    // The counterpart of frames for flats: they are stored under their own names, with no patch or
    // texture definition. The order of the names is the order of the animation.
    auto flatseq = [&](const std::vector<std::string> &names, const std::function<Image(int, int)> &make) {
        for (size_t i = 0; i < names.size(); i++)
            a.flat(names[i], make(int(i), int(names.size())));
    };
    // All frames of a sequence share one seed, so the same surface moves; a seed for each frame
    // would make it flicker.
    flatseq({"NUKAGE1", "NUKAGE2", "NUKAGE3"}, [](int f, int n) { return liquid_flat(R_GREEN, 0.0, 0.45, f, n, 601, R_YELLOW); });
    flatseq({"FWATER1", "FWATER2", "FWATER3", "FWATER4"}, [](int f, int n) { return liquid_flat(R_BLUE, 0.2, 0.9, f, n, 602); });
    flatseq({"SWATER1", "SWATER2", "SWATER3", "SWATER4"}, [](int f, int n) { return liquid_flat(R_MOSS, 0.1, 0.9, f, n, 603); });
    flatseq({"LAVA1", "LAVA2", "LAVA3", "LAVA4"}, [](int f, int n) { return liquid_flat(R_ORANGE, 0.0, 0.9, f, n, 604, R_YELLOW); });
    flatseq({"BLOOD1", "BLOOD2", "BLOOD3"}, [](int f, int n) { return liquid_flat(R_RED, 0.2, 0.9, f, n, 605, R_ROSE); });
    flatseq({"RROCK05", "RROCK06", "RROCK07", "RROCK08"}, [](int f, int n) {
        Image img = lava_rock(64, 64, 606, double(f) / n);
        return img;
    });
    flatseq({"SLIME01", "SLIME02", "SLIME03", "SLIME04"}, [](int f, int n) { return liquid_flat(R_BROWN, 0.1, 0.9, f, n, 607); });
    flatseq({"SLIME05", "SLIME06", "SLIME07", "SLIME08"}, [](int f, int n) { return liquid_flat(R_RUST, 0.0, 0.9, f, n, 608, R_ORANGE); });
    flatseq({"SLIME09", "SLIME10", "SLIME11", "SLIME12"}, [](int f, int n) { return liquid_flat(R_OLIVE, 0.0, 1.0, f, n, 609, R_GREEN); });

    // The view border's background (commercial game, other games), and the
    // backgrounds of the text screens and the key help page.
    a.flat("GRNROCK", noise_flat(R_MOSS, 0.45, 1.0, 700));
    a.flat("FLOOR7_2", noise_flat(R_BROWN, 0.5, 1.0, 699));
    a.flat("FLOOR4_6", tiles(64, 64, 16, R_GREY, 0.55, 0.9, 701, shade(R_GREY, 1.0)));
    a.flat("FLOOR4_8", tiles(64, 64, 32, R_BROWN, 0.4, 1.0, 702, shade(R_BROWN, 1.0)));
    a.flat("SFLR6_1", noise_flat(R_GREY, 0.55, 1.0, 703));
    a.flat("MFLR8_4", noise_flat(R_TAN, 0.55, 1.0, 704));
    a.flat("MFLR8_3", noise_flat(R_OLIVE, 0.4, 1.0, 705));
    a.flat("SLIME16", noise_flat(R_MOSS, 0.3, 1.0, 706));
    a.flat("RROCK14", noise_flat(R_BROWN, 0.45, 1.0, 707));
    a.flat("RROCK17", noise_flat(R_RUST, 0.4, 1.0, 708));
    a.flat("RROCK13", noise_flat(R_RED, 0.5, 1.0, 709));
    a.flat("RROCK19", noise_flat(R_BRICK, 0.55, 1.0, 710));

    // The maps' own floors and ceilings.
    a.flat("FLOOR", tiles(64, 64, 32, R_GREY, 0.35, 0.75, 801, shade(R_GREY, 0.95)));
    a.flat("CEIL", tiles(64, 64, 32, R_GREY, 0.5, 0.9, 802, shade(R_GREY, 1.0)));
    a.flat("FLOOR1", tiles(64, 64, 16, R_GREY, 0.3, 0.7, 803, shade(R_GREY, 0.9)));
    a.flat("FLOOR2", tiles(64, 64, 32, R_BROWN, 0.1, 0.7, 804, shade(R_BROWN, 0.95)));
    a.flat("FLOOR3", tiles(64, 64, 16, R_BLUE, 0.4, 0.9, 805, shade(R_NAVY, 0.8)));
    {
        Image grid = metal(64, 64, 32, 32, R_GREY, 0.4, 0.9, 806);
        // Lines at 4, 12 and so on up to 60 keep the spacing of 8 across the edge to the next
        // flat, and miss the grooves at 0 and 32.
        for (int k = 4; k < 64; k += 8)
        {
            hline(grid, 0, 63, k, shade(R_GREY, 0.95));
            vline(grid, k, 0, 63, shade(R_GREY, 0.95));
        }
        a.flat("GRATEFLR", grid);
    }
    a.flat("METALFLR", metal(64, 64, 32, 32, R_GREY, 0.25, 0.75, 807));
    a.flat("RUSTFLR", metal(64, 64, 64, 64, R_RUST, 0.1, 0.9, 808));
    a.flat("WOODFLR", planks(64, 64, 16, R_BROWN, 0.1, 0.8, 809));
    a.flat("MARBFLR", marble(64, 64, R_GREEN, 0.3, 1.0, 810));
    a.flat("GRASS1", noise_flat(R_MOSS, 0.0, 0.9, 811, 1.5));
    a.flat("DIRTFLR", noise_flat(R_TAN, 0.45, 1.0, 812));
    a.flat("ROCKFLR", noise_flat(R_GREY, 0.4, 1.0, 813));
    a.flat("CEMFLR", cement(64, 64, R_GREY, 0.35, 0.75, 814));
    {
        Image lite = tiles(64, 64, 32, R_GREY, 0.5, 0.9, 815, shade(R_GREY, 1.0));
        for (int y = 8; y < 56; y++)
            for (int x = 8; x < 56; x++)
                put(lite, x, y, shade(R_GREY, 0.0 + 0.15 * (std::abs(x - 32) + std::abs(y - 32)) / 48.0));
        a.flat("CEILLITE", lite);
    }
    {
        Image lift = metal(64, 64, 64, 64, R_GREY, 0.3, 0.8, 816);
        // Rows 0 to 5 and 58 to 63. On neighbouring flats the two bands join into one, and the
        // stripes run on because 64 is a multiple of 16.
        hazard_band(lift, 0, 6);
        hazard_band(lift, 58, 6);
        a.flat("LIFTFLR", lift);
    }
    {
        Image step = metal(64, 64, 32, 32, R_GREY, 0.3, 0.7, 817);
        a.flat("STEPFLR", step);
    }
    {
        Image pad = metal(64, 64, 64, 64, R_GREY, 0.4, 0.9, 818);
        ring(pad, 32, 32, 20, 28, shade(R_TEAL, 0.1));
        ring(pad, 32, 32, 10, 14, shade(R_TEAL, 0.3));
        disc(pad, 32, 32, 5, shade(R_TEAL, 0.0));
        a.flat("TELEPAD", pad);
    }
    {
        Image ex = metal(64, 64, 64, 64, R_GREY, 0.5, 0.95, 819);
        // Four frames, each one pixel further in and darker, form one red border.
        for (int k = 0; k < 4; k++)
            frame(ex, 6 + k, 6 + k, 52 - 2 * k, 52 - 2 * k, shade(R_RED, 0.2 + 0.1 * k));
        a.flat("EXITFLR", ex);
    }
    // Only the first crate of the loop is drawn at this height, with the same seed as the upper
    // half of CRATE1, so top and side match.
    a.flat("CRATETOP", crate(64, 64));
    a.flat("DOORFLR", metal(64, 64, 16, 64, R_GREY, 0.35, 0.85, 820));
}

} // namespace samplegame
