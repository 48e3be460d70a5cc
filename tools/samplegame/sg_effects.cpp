// Effect designs: shots in flight, explosions, bullet puffs, blood, the
// teleport and respawn fogs, flames and the rockets (3-D, directional).
#include "sg_body.h"
#include "sg_sprites.h"

#include <algorithm>

namespace samplegame
{

namespace
{

// The picture cropped, its middle at the thing's position (`lift` rows up).
Rendered centred(const Image &img, int lift = 4)
{
    Rendered r;
    int left, top;
    // crop() reports how many columns and rows it took off the left and top. Subtracting them
    // keeps the middle of the uncropped canvas at the anchor, however unevenly a frame is trimmed:
    // a 24-wide canvas that loses 5 columns on the left gets a left offset of 12 - 5 = 7.
    r.img = crop(img, &left, &top);
    r.leftoffset = img.width / 2 - left;
    r.topoffset = img.height / 2 - top + lift;
    return r;
}

// A burning ball: hot core, ragged outer ramp.
Image ball(double radius, Ramp hot, Ramp outer, uint32_t seed, double hollow = 0, double fade = 0)
{
    // With noise from 0 to 1 the edge below reaches at most 1.25 radius, or 2.5 radius across, so
    // the canvas holds the most ragged ball. Radius 6 gives 16 + 4 = 20 pixels.
    int size = int(std::ceil(radius * 2.6)) + 4;
    Image img = blank(size, size);
    double c = size / 2.0;
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++)
        {
            double dx = x + 0.5 - c, dy = y + 0.5 - c;
            double d = std::hypot(dx, dy);
            double n = value_noise(dx * 4 / radius + 10, dy * 4 / radius + 10, seed);
            double edge = radius * (0.8 + 0.45 * n);
            if (d > edge)
                continue;
            double t = d / edge;
            double n2 = value_noise(dx * 7 / radius, dy * 7 / radius, seed + 7);
            // Holes open more readily near the centre: the limit falls from 1.2 hollow in the
            // middle to 0.7 hollow at the edge. A hollow of 0 skips the test, so flying balls stay
            // solid.
            if (hollow > 0 && n2 < hollow * (1.2 - t * 0.5))
                continue;
            // fade shifts the colours towards the outer ramp. At 0 the hot core fills the inner
            // 45% of the ball; at 0.4 it keeps just the part with t below 0.05.
            double k = t + fade;
            uint8_t col = k < 0.45 ? shade(hot, k * 0.8) : shade(outer, std::min(1.0, (k - 0.45) * 1.5 + fade * 0.5));
            put(img, x, y, col);
        }
    return img;
}

// Odd numbers give a radius one pixel larger and each number its own noise seed, so the ball
// flickers in flight.
Rendered flying_ball(double r, Ramp hot, Ramp outer, int frame)
{
    return centred(ball(r + (frame % 2), hot, outer, 100 + frame));
}

// The radius grows from 0.8 r to 1.5 r over the sequence while holes and fading increase: r = 8
// runs from 6.4 to 12. A sequence of one frame has progress 1 and so shows the last stage.
Rendered burst(double r, Ramp hot, Ramp outer, const FrameInfo &fi, uint32_t seed)
{
    double p = fi.progress();
    return centred(ball(r * (0.8 + 0.7 * p), hot, outer, seed + fi.index, p * 0.6, p * 0.4));
}

// Shots: frames of the flight sequence fly, the rest burst.
std::function<Rendered(int, const FrameInfo &)> shot(double r, Ramp hot, Ramp outer, uint32_t seed)
{
    return [=](int frame, const FrameInfo &fi) {
        if (fi.role == Role::idle)
            return flying_ball(r, hot, outer, frame + int(seed));
        // A ball of 6 bursts with r = 9, that is from 7.2 up to 13.5 pixels.
        return burst(r * 1.5, hot, outer, fi, seed);
    };
}

// A yellow spark on the first frame, then five grey discs that climb 5 rows and spread sideways
// with progress. The canvas middle stays the anchor, so the rise shows in the game.
Rendered puff(int, const FrameInfo &fi)
{
    double p = fi.progress();
    if (fi.index == 0)
        return centred(ball(3, R_YELLOW, R_ORANGE, 5), 0);
    Image img = blank(24, 24);
    Rng rng(40 + fi.index);
    for (int i = 0; i < 5; i++)
    {
        double x = 12 + (rng.unit() - 0.5) * 8 * p, y = 12 - p * 5 + (rng.unit() - 0.5) * 6;
        disc(img, x, y, 3 + 3 * p * rng.unit(), shade(R_GREY, 0.3 + 0.4 * p + 0.1 * rng.unit()));
    }
    return centred(img, 0);
}

// Six red discs, each half a row below the one before. s falls from 1 to 0.4 and shrinks both
// their spread and their size; three frames would use 1, 0.7 and 0.4.
Rendered blood(int, const FrameInfo &fi)
{
    // The sequence runs large to small.
    double s = 1.0 - fi.progress() * 0.6;
    Image img = blank(20, 20);
    Rng rng(60 + fi.index);
    for (int i = 0; i < 6; i++)
        disc(img, 10 + (rng.unit() - 0.5) * 10 * s, 10 + (rng.unit() - 0.5) * 10 * s + i * 0.5, 1.2 + 2.5 * s * rng.unit(),
             shade(R_RED, 0.35 + 0.4 * rng.unit()));
    return centred(img, 0);
}

// Teleport and respawn fog: sparkles swirling in a column that grows and fades.
Rendered fog(const FrameInfo &fi, Ramp r, double height, uint32_t seed)
{
    double p = fi.progress();
    // Half a sine wave: 0 at the start, 1 at p of about 0.45 and 0 again from about 0.91 on. The
    // count below therefore runs from 6 sparkles to 46 and back.
    double grow = std::sin(PI * std::min(1.0, p * 1.1));
    int w = int(height * 0.7) + 8, h = int(height) + 8;
    Image img = blank(w, h);
    Rng rng(seed + fi.index * 13);
    int n = int(40 * grow) + 6;
    for (int i = 0; i < n; i++)
    {
        double a = rng.unit() * 2 * PI + p * 6;
        double rr = (0.2 + 0.8 * rng.unit()) * w * 0.4 * (0.5 + 0.5 * grow);
        // Measured up from a foot 4 rows above the canvas bottom, the row that the top offset
        // below puts at the thing's position.
        double y = h - 4 - rng.unit() * (h - 8) * (0.3 + 0.7 * grow);
        double x = w / 2.0 + std::cos(a) * rr;
        double size = 1 + 2.5 * rng.unit() * grow;
        disc(img, x, y, size, shade(r, 0.1 + 0.6 * p * rng.unit()));
        if (rng.chance(0.3))
            put(img, int(x), int(y), C_WHITE);
    }
    Rendered out;
    int left, top;
    out.img = crop(img, &left, &top);
    out.leftoffset = w / 2 - left;
    out.topoffset = h - 4 - top;
    return out;
}

Rendered tfog(int, const FrameInfo &fi) { return fog(fi, R_GREEN, 56, 7); }
Rendered ifog(int, const FrameInfo &fi) { return fog(fi, R_BLUE, 30, 9); }

// The flame column of the fire-raiser's attack.
Rendered fire_column(int, const FrameInfo &fi)
{
    double p = fi.progress();
    // The sequence begins already burning: about 49 rows on the first frame, 70 at p = 0.3, then
    // down to 20 from p = 0.8 on.
    double height = 20 + 50 * std::sin(PI * std::min(1.0, 0.2 + p));
    int w = 36, h = int(height) + 10;
    Image img = blank(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
        {
            double u = (x + 0.5 - w / 2.0) / (w / 2.0);
            double v = 1.0 - (y + 0.5) / h; // 0 bottom .. 1 top
            // Three noise units a frame, at 0.2 a row, move the pattern 15 rows up the canvas, so
            // the tongues seem to rise.
            double n = value_noise(x * 0.25, y * 0.2 + fi.index * 3.0, 31);
            double width = (1 - v) * 0.9 + 0.1;
            if (std::fabs(u) > width * (0.6 + 0.5 * n))
                continue;
            if (v > 0.85 * (0.7 + 0.4 * n))
                continue;
            double t = std::fabs(u) / width * 0.6 + v * 0.5;
            put(img, x, y, t < 0.45 ? shade(R_YELLOW, t) : shade(R_ORANGE, (t - 0.4) * 1.6));
        }
    Rendered out;
    int left, top;
    out.img = crop(img, &left, &top);
    out.leftoffset = w / 2 - left;
    out.topoffset = h - top;
    return out;
}

Rendered barrel_burst(int, const FrameInfo &fi)
{
    if (fi.index < 2)
    {
        // The barrel glows and swells before it bursts.
        Model m;
        double s = 1 + 0.08 * fi.index;
        m.limb({0, 0, 2}, {0, 0, 30 * s}, 10 * s, 10 * s, mat(R_GREY, 0.4, 1.0));
        m.ellipsoid({0, 0, 31 * s}, {8.5, 8.5, 2.5}, glow(R_YELLOW, 0.0, 0.5));
        m.sphere({0, 0, 16}, 8 + 4 * fi.index, glow(R_ORANGE, 0.0, 0.6));
        View v;
        v.yaw = 165;
        v.pitch = 8;
        return render(m, v);
    }
    // burst() works from index and count, so the two model frames are taken off both. In a
    // sequence of five, frames 2, 3 and 4 become 0, 1 and 2 of 3, and the fireball starts small.
    FrameInfo f = fi;
    f.index -= 2;
    f.count -= 2;
    Rendered r = burst(22, R_YELLOW, R_ORANGE, f, 77);
    r.topoffset += 14;
    return r;
}

void rocket(Model &m, int, const FrameInfo &)
{
    m.limb({-10, 0, 4}, {6, 0, 4}, 2.6, 2.6, mat(R_GREY, 0.35, 1.0));
    m.limb({6, 0, 4}, {11, 0, 4}, 2.6, 0.6, mat(R_RED, 0.2, 0.9));
    for (int k = 0; k < 4; k++)
    {
        // Fins at 45, 135, 225 and 315 degrees, centred 3.2 from the axis so that they stand out
        // from the body's radius of 2.6.
        double a = k * PI / 2 + PI / 4;
        m.box({-8, std::cos(a) * 3.2, 4 + std::sin(a) * 3.2}, {2, 0.5, 0.5}, frame_yaw(0), mat(R_GREY, 0.6, 1));
    }
    m.sphere({-12, 0, 4}, 2.6, glow(R_YELLOW, 0.0, 0.3));
    m.sphere({-15, 0, 4}, 1.8, glow(R_ORANGE, 0.0, 0.5));
}

void tracer(Model &m, int frame, const FrameInfo &)
{
    m.limb({-6, 0, 4}, {6, 0, 4}, 2.4, 1.0, mat(R_GREY, 0.2, 0.9));
    m.sphere({7, 0, 4}, 2.2, glow(R_ORANGE, 0.0, 0.4));
    m.sphere({-9, 0, 4}, 2.6 + frame, glow(R_YELLOW, 0.0, 0.4));
    m.sphere({-13, 0, 4}, 1.8, glow(R_ORANGE, 0.2, 0.7));
}

void cube(Model &m, int frame, const FrameInfo &)
{
    // Four steps of 22.5 make a quarter turn, after which a cube looks the same, so four frames
    // loop smoothly. Tilting the axes after the turn leans the spin axis too.
    Frame3 f = frame_yaw(frame * 22.5);
    f.ax[0] = rot_x(f.ax[0], 30);
    f.ax[1] = rot_x(f.ax[1], 30);
    f.ax[2] = rot_x(f.ax[2], 30);
    m.box({0, 0, 16}, {8, 8, 8}, f, mat(R_GREY, 0.4, 1.0));
    m.sphere({0, 0, 16}, 6.5, glow(frame % 2 ? R_ORANGE : R_YELLOW, 0.0, 0.4));
}

SpriteDesign pic(const char *name, std::function<Rendered(int, const FrameInfo &)> fn)
{
    SpriteDesign d;
    d.name = name;
    d.picture = std::move(fn);
    d.sink = 0;
    return d;
}

} // namespace

void effect_designs(std::vector<SpriteDesign> &out)
{
    out.push_back(pic("BLUD", blood));
    out.push_back(pic("PUFF", puff));
    // shot() serves names whose frames hold both flight and burst; names with a burst alone call
    // burst() directly, whatever role the frame has.
    out.push_back(pic("BAL1", shot(6, R_YELLOW, R_ORANGE, 1)));
    out.push_back(pic("BAL2", shot(6.5, R_PURPLE, R_RED, 2)));
    out.push_back(pic("BAL7", shot(6.5, R_GREEN, R_GREEN, 3)));
    out.push_back(pic("PLSS", shot(5, R_TEAL, R_BLUE, 4)));
    out.push_back(pic("PLSE", [](int, const FrameInfo &fi) { return burst(8, R_TEAL, R_BLUE, fi, 5); }));
    out.push_back(pic("BFS1", shot(12, R_GREEN, R_GREEN, 6)));
    out.push_back(pic("BFE1", [](int, const FrameInfo &fi) { return burst(26, R_GREEN, R_GREEN, fi, 7); }));
    out.push_back(pic("BFE2", [](int, const FrameInfo &fi) { return burst(10, R_GREEN, R_GREEN, fi, 8); }));
    out.push_back(pic("APLS", shot(5, R_GREEN, R_YELLOW, 9)));
    out.push_back(pic("APBX", [](int, const FrameInfo &fi) { return burst(9, R_GREEN, R_YELLOW, fi, 10); }));
    out.push_back(pic("MANF", shot(8, R_YELLOW, R_ORANGE, 11)));
    out.push_back(pic("FBXP", [](int, const FrameInfo &fi) { return burst(12, R_YELLOW, R_ORANGE, fi, 12); }));
    out.push_back(pic("TFOG", tfog));
    out.push_back(pic("IFOG", ifog));
    out.push_back(pic("FIRE", fire_column));
    out.push_back(pic("BEXP", barrel_burst));

    SpriteDesign misl = pic("MISL", [](int, const FrameInfo &fi) { return burst(18, R_YELLOW, R_ORANGE, fi, 13); });
    misl.model = rocket;
    misl.rotating_frames = {0};
    out.push_back(misl);
    SpriteDesign fatb;
    fatb.name = "FATB";
    fatb.model = tracer;
    fatb.rotating_frames = {0, 1};
    out.push_back(fatb);
    SpriteDesign bosf;
    bosf.name = "BOSF";
    bosf.model = cube;
    bosf.view.yaw = 180;
    out.push_back(bosf);
}

} // namespace samplegame
