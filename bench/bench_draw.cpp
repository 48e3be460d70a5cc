// Drawer speed: the column and span drawers alone, on fixed sets of random
// columns and spans in a 320 x 168 view, so that one drawer path can be
// timed against another (the argument selects the path: 0 the widest the
// processor has, 1 AVX2 at most, 2 SSE2 alone). Reports pixels per second.
//
//   tavlin_bench --benchmark_filter=BM_Draw
//
// The renderer's view state is saved and restored around each benchmark.
#include "r_draw.h"
#include "r_main.h"
#include "v_video.h"
#include "vorndef.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace
{
// Rows of the view. MakeColumns and BM_DrawSpan choose rows below it, so nothing is drawn outside
// the view.
constexpr int kViewHeight = 168;

// One prepared call of a column drawer, copied into the dc_ globals by RunColumns. yl and yh are
// both part of the column, so it has yh - yl + 1 pixels.
struct Column
{
    int x, yl, yh;
    fixed_t mid, iscale;
    int light;
};

// One prepared call of the span drawer; x1 and x2 are both part of the span.
struct Span
{
    int y, x1, x2;
    fixed_t xfrac, yfrac, xstep, ystep;
    int light;
};

// Sets up a full-width view over a private frame and restores the
// renderer's state afterwards; selects the drawer path.
class DrawState
{
  public:
    // Every global is saved before the first one is overwritten, so the destructor puts back the
    // caller's values.
    explicit DrawState(int path)
    {
        saved_screen = screens[0];
        saved_vw = viewwidth, saved_vh = viewheight, saved_svw = scaledviewwidth;
        saved_cx = centerx, saved_cy = centery;
        saved_cxf = centerxfrac, saved_cyf = centeryfrac;
        std::memcpy(saved_ylookup, ylookup, sizeof ylookup);
        std::memcpy(saved_columnofs, columnofs, sizeof columnofs);
        saved_avx2 = drawers_avx2, saved_avx512 = drawers_avx512;
        saved_tranmap = tranmap;

        screens[0] = frame.data();
        viewwidth = scaledviewwidth = SCREENWIDTH;
        viewheight = kViewHeight;
        centerx = SCREENWIDTH / 2;
        centery = kViewHeight / 2;
        centerxfrac = centerx << 16;
        centeryfrac = centery << 16;
        R_InitBuffer(SCREENWIDTH, kViewHeight);
        // The flags are only cleared here, so a path the processor lacks is not switched on. Path
        // 2 passes both tests and clears both flags; path 0 leaves them as found.
        if (path >= 1)
            drawers_avx512 = false;
        if (path >= 2)
            drawers_avx2 = false;
        // Fixed contents: 32 tables of 256 bytes. i >> 8 is the table number and makes the tables
        // differ: entry 0 is 3 in table 0 and 2 in table 1.
        for (size_t i = 0; i < colormaps.size(); i++)
            colormaps[i] = (byte)((i * 7 + 3) ^ (i >> 8));
        // One byte for every pair of byte values. Both halves of the index matter: entry 0x0102 is
        // 1 ^ 6 = 7.
        for (size_t i = 0; i < tl.size(); i++)
            tl[i] = (byte)((i >> 8) ^ (i * 3));
        tranmap = tl.data();
    }
    // The body runs before the vectors are destroyed, so screens[0] and tranmap stop pointing into
    // them before their memory is freed.
    ~DrawState()
    {
        screens[0] = saved_screen;
        viewwidth = saved_vw, viewheight = saved_vh, scaledviewwidth = saved_svw;
        centerx = saved_cx, centery = saved_cy;
        centerxfrac = saved_cxf, centeryfrac = saved_cyf;
        std::memcpy(ylookup, saved_ylookup, sizeof ylookup);
        std::memcpy(columnofs, saved_columnofs, sizeof columnofs);
        drawers_avx2 = saved_avx2, drawers_avx512 = saved_avx512;
        tranmap = saved_tranmap;
    }
    // light must be 0 to 31; table 31 starts at byte 7936 of 8192. The pointer is good only while
    // this object lives.
    const byte *Colormap(int light) const { return colormaps.data() + 256 * light; }

  private:
    std::vector<byte> frame = std::vector<byte>(SCREENWIDTH * SCREENHEIGHT);
    std::vector<byte> colormaps = std::vector<byte>(32 * 256);
    std::vector<byte> tl = std::vector<byte>(65536);
    byte *saved_screen;
    int saved_vw, saved_vh, saved_svw, saved_cx, saved_cy;
    fixed_t saved_cxf, saved_cyf;
    byte *saved_ylookup[MAX_SCREEN_HEIGHT];
    int saved_columnofs[MAX_SCREEN_WIDTH];
    bool saved_avx2, saved_avx512;
    const byte *saved_tranmap;
};

// Column lengths between lo and hi, evenly spread over their logarithm (as
// the walls of a view are: many short, many long).
std::vector<Column> MakeColumns(int lo, int hi, bool post)
{
    // The fixed seed repeats the same columns in each run, so the paths are timed on equal work.
    std::mt19937 rng(25);
    std::vector<Column> cols(4096);
    for (Column &c : cols)
    {
        // l is uniform from log(lo) to log(hi + 1); the + 1 gives hi its own share, since exp(l)
        // is cut to a whole number. With lo 1 and hi 7, the lengths 1, 2 to 3 and 4 to 7 each get
        // about a third of the columns.
        const double l = std::log((double)lo) + (std::log((double)hi + 1) - std::log((double)lo)) *
                                                   std::uniform_real_distribution<double>(0, 1)(rng);
        int count = (int)std::exp(l);
        // Rounding in log and exp can land just outside the range.
        count = count < lo ? lo : count > hi ? hi : count;
        c.x = (int)(rng() % SCREENWIDTH);
        // Leaves room for the whole column: a count of 168 gives a modulus of 1, so yl is 0 and yh
        // 167. hi must not exceed kViewHeight, as a count of 169 would make the modulus zero.
        c.yl = (int)(rng() % (kViewHeight - count + 1));
        c.yh = c.yl + count - 1;
        // The scale of a wall seen from 1/4 to 4 times its width away.
        c.iscale = (fixed_t)(0x4000 + rng() % 0x3c000);
        c.light = (int)(rng() % 32);
        if (post)
        {
            // A sprite post of 100 rows seen in full from its first row.
            const int64_t rows = (int64_t)count * c.iscale;
            // Caps the column at 99 texture rows, within the post's 100. A count of 168 at scale
            // 0x10000 would span 168 rows, so iscale drops to 6488064 / 168 = 38619, about 0.59
            // row per pixel.
            if (rows >= (int64_t)99 << 16)
                c.iscale = (fixed_t)(((int64_t)99 << 16) / count);
            // Cancels the distance from centery, so that mid + (yl - centery) * iscale is 0 at the
            // first pixel. With yl 100 and centery 84, mid is -16 * iscale.
            c.mid = -(c.yl - centery) * c.iscale;
        }
        else
            c.mid = (fixed_t)rng();
    }
    return cols;
}

// A texheight of 0 also selects post columns from MakeColumns, whose rows stay inside the 128-byte
// texture without wrapping.
template <void (*Draw)()> void RunColumns(benchmark::State &state, int lo, int hi, int texheight)
{
    DrawState ds((int)state.range(0));
    std::vector<byte> texture(128);
    std::mt19937 rng(7);
    for (byte &b : texture)
        b = (byte)rng();
    const std::vector<Column> cols = MakeColumns(lo, hi, texheight == 0);
    // Pixels of one pass over cols; multiplied by the iterations at the end, they make the
    // reported items pixels.
    int64_t pixels = 0;
    for (const Column &c : cols)
        pixels += c.yh - c.yl + 1;
    dc_source = texture.data();
    for (auto _ : state)
    {
        for (const Column &c : cols)
        {
            dc_x = c.x;
            dc_yl = c.yl;
            dc_yh = c.yh;
            dc_texturemid = c.mid;
            dc_iscale = c.iscale;
            dc_colormap = ds.Colormap(c.light);
            dc_texheight = texheight;
            Draw();
        }
        // Keeps the compiler from treating the frame writes as unneeded.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * pixels);
}

void BM_DrawColumn128(benchmark::State &state)
{
    RunColumns<R_DrawColumn>(state, (int)state.range(1), (int)state.range(2), 128);
}
// The arguments are the path, the shortest and the longest column: first the full range of
// lengths, then four narrower ones.
BENCHMARK(BM_DrawColumn128)
    ->ArgsProduct({{0, 1}, {1}, {168}})
    ->ArgsProduct({{0, 1}, {1}, {7}})
    ->ArgsProduct({{0, 1}, {8}, {23}})
    ->ArgsProduct({{0, 1}, {24}, {63}})
    ->ArgsProduct({{0, 1}, {64}, {168}});

void BM_DrawColumnPost(benchmark::State &state) { RunColumns<R_DrawColumn>(state, 1, 168, 0); }
BENCHMARK(BM_DrawColumnPost)->Arg(0)->Arg(1);

void BM_DrawTLColumn(benchmark::State &state) { RunColumns<R_DrawTLColumn>(state, 1, 168, 128); }
BENCHMARK(BM_DrawTLColumn)->Arg(0)->Arg(1);

void BM_DrawSpan(benchmark::State &state)
{
    DrawState ds((int)state.range(0));
    std::vector<byte> flat(4096);
    std::mt19937 rng(9);
    for (byte &b : flat)
        b = (byte)rng();
    std::vector<Span> spans(4096);
    int64_t pixels = 0;
    for (Span &s : spans)
    {
        // The same spread as in MakeColumns with lo 1 and hi 320: log(1) is 0 and drops out, and
        // 321 is hi + 1.
        const double l = std::log(321.0) * std::uniform_real_distribution<double>(0, 1)(rng);
        int count = (int)std::exp(l);
        count = count < 1 ? 1 : count > SCREENWIDTH ? SCREENWIDTH : count;
        s.y = (int)(rng() % kViewHeight);
        s.x1 = (int)(rng() % (SCREENWIDTH - count + 1));
        s.x2 = s.x1 + count - 1;
        s.xfrac = (fixed_t)rng();
        s.yfrac = (fixed_t)rng();
        // Steps run from -2 to just under 2 in 16.16 fixed point, so spans go through the flat in
        // both directions.
        s.xstep = (fixed_t)(rng() % 0x40000) - 0x20000;
        s.ystep = (fixed_t)(rng() % 0x40000) - 0x20000;
        s.light = (int)(rng() % 32);
        pixels += count;
    }
    ds_source = flat.data();
    for (auto _ : state)
    {
        for (const Span &s : spans)
        {
            ds_y = s.y;
            ds_x1 = s.x1;
            ds_x2 = s.x2;
            ds_xfrac = s.xfrac;
            ds_yfrac = s.yfrac;
            ds_xstep = s.xstep;
            ds_ystep = s.ystep;
            ds_colormap = ds.Colormap(s.light);
            R_DrawSpan();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * pixels);
}
BENCHMARK(BM_DrawSpan)->Arg(0)->Arg(1);
} // namespace
