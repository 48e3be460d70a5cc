// The column and span drawers choose between several loops (short runs,
// eight-pixel passes with a tail, pre-lit magnified columns, fixed and
// variable shifts). Many varied columns and spans, drawn into a patterned
// frame, must match a plain per-pixel reference exactly and write nowhere
// else; the sources are exactly as large as the rows shown, so that a read
// outside shows under the address sanitizer. Where the processor has AVX2
// the cases run on both the AVX2 and the SSE2 paths.
#include "r_draw.h"
#include "r_main.h"
#include "v_video.h"
#include "vorndef.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace
{
struct DrawPaths : ::testing::Test
{
    std::vector<byte> frame = std::vector<byte>(SCREENWIDTH * SCREENHEIGHT);
    std::vector<byte> colormap = std::vector<byte>(34 * 256);
    std::vector<byte> tl = std::vector<byte>(65536);
    std::mt19937 rng{20261221};

    void SetUp() override
    {
        screens[0] = frame.data();
        viewwidth = scaledviewwidth = SCREENWIDTH;
        viewheight = 168;
        centerx = SCREENWIDTH / 2;
        centery = 84;
        centerxfrac = centerx << 16;
        centeryfrac = centery << 16;
        R_InitBuffer(SCREENWIDTH, 168);
        for (size_t i = 0; i < colormap.size(); i++)
            colormap[i] = (byte)((i * 7 + 3) ^ (i >> 8));
        for (int i = 0; i < 65536; i++)
            tl[i] = (byte)((i >> 8) ^ (i * 3));
        tranmap = tl.data();
        for (size_t i = 0; i < frame.size(); i++)
            frame[i] = (byte)(i * 13 + 5);
    }

    // The drawer paths to compare: SSE2 alone, and AVX2 where present.
    const bool native_avx2 = drawers_avx2;
    std::vector<bool> Paths() const { return native_avx2 ? std::vector<bool>{false, true} : std::vector<bool>{false}; }
    void TearDown() override { drawers_avx2 = native_avx2; }

    int Rand(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
};

int64_t FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The row of pixel i of a column starting at frac0 (16.16): unwrapped
// (texheight 0) the whole part of the 32-bit sum; else the whole part of the
// exact sum, wrapped by the texture height.
int64_t RefRow(uint32_t frac0, uint32_t step, int i, int texheight)
{
    if (texheight == 0)
        return (int32_t)(frac0 + (uint32_t)i * step) >> 16;
    const int64_t f = (int64_t)(int32_t)frac0 + (int64_t)i * step;
    return ((FloorDiv(f, 65536) % texheight) + texheight) % texheight;
}

TEST_F(DrawPaths, ColumnsMatchPerPixelReference)
{
    const int heights[] = {0, 1, 2, 16, 64, 128, 128, 128, 256, 72, 100};
    const fixed_t steps[] = {0x100, 0x1000, 0x3fff, 0x4000, 0x7fff, 0xffff, 0x10000, 0x18000, 0x2ffff, 0x7fffff};
    const int counts[] = {1, 2, 3, 7, 8, 9, 15, 16, 17, 24, 31, 33, 64, 100, 127, 128, 129, 167, 168};

    for (bool avx2 : Paths())
    for (int n = 0; n < 1500; n++)
    {
        drawers_avx2 = avx2;
        const int h = heights[Rand(0, (int)std::size(heights) - 1)];
        // A listed step (around the drawers' thresholds) or any step.
        fixed_t iscale = Rand(0, 1) ? steps[Rand(0, (int)std::size(steps) - 1)] : Rand(1, 0x3ffff);
        if (h == 1)
            iscale = Rand(0, 0x3ffff);
        const int count = counts[Rand(0, (int)std::size(counts) - 1)];
        const int yl = Rand(0, 168 - count);
        const int x = Rand(0, SCREENWIDTH - 1);
        const bool translucent = Rand(0, 3) == 0;

        fixed_t mid;
        if (h == 0)
        {
            // Unwrapped (a sprite post): the first row shown is one of
            // rows 0 to 10 of the post.
            const uint32_t first = (uint32_t)Rand(0, 10 << 16);
            mid = (fixed_t)(first - (uint32_t)(yl - centery) * (uint32_t)iscale);
        }
        else
            mid = (fixed_t)(uint32_t)rng(); // anywhere, negative included

        const uint32_t frac0 = (uint32_t)mid + (uint32_t)(yl - centery) * (uint32_t)iscale;
        int rows = h;
        if (h == 0)
            rows = (int)RefRow(frac0, (uint32_t)iscale, count - 1, 0) + 1;
        std::vector<byte> source(rows);
        for (int i = 0; i < rows; i++)
            source[i] = (byte)(rng() & 255);

        SCOPED_TRACE(::testing::Message() << (avx2 ? "avx2 " : "sse2 ") << "height " << h << " mid " << mid << " iscale " << iscale << " rows "
                                          << yl << " count " << count << (translucent ? " translucent" : ""));
        std::vector<byte> want = frame;
        const byte *cmap = colormap.data() + 256 * Rand(0, 33);
        for (int i = 0; i < count; i++)
        {
            byte &p = want[(size_t)(yl + i) * SCREENWIDTH + x];
            const byte lit = cmap[source[RefRow(frac0, (uint32_t)iscale, i, h)]];
            p = translucent ? tl[p * 256 + lit] : lit;
        }

        dc_source = source.data();
        dc_texheight = h;
        dc_texturemid = mid;
        dc_iscale = iscale;
        dc_colormap = cmap;
        dc_yl = yl;
        dc_yh = yl + count - 1;
        dc_x = x;
        translucent ? R_DrawTLColumn() : R_DrawColumn();
        ASSERT_TRUE(frame == want);
    }
}

TEST_F(DrawPaths, SpansMatchPerPixelReference)
{
    std::vector<byte> flat(4096);
    for (byte &b : flat)
        b = (byte)(rng() & 255);
    ds_source = flat.data();

    for (bool avx2 : Paths())
    for (int n = 0; n < 1500; n++)
    {
        drawers_avx2 = avx2;
        const int count = Rand(0, 3) ? Rand(1, 20) : Rand(1, SCREENWIDTH);
        const int x1 = Rand(0, SCREENWIDTH - count);
        const int y = Rand(0, 167);
        ds_x1 = x1;
        ds_x2 = x1 + count - 1;
        ds_y = y;
        ds_xfrac = (fixed_t)(uint32_t)rng();
        ds_yfrac = (fixed_t)(uint32_t)rng();
        // Small, large, negative and axis-aligned steps.
        auto step = [&] {
            switch (Rand(0, 3))
            {
            case 0:
                return (fixed_t)Rand(-0x20000, 0x20000);
            case 1:
                return (fixed_t)(uint32_t)rng();
            case 2:
                return (fixed_t)0;
            default:
                return (fixed_t)Rand(-0x400, 0x400);
            }
        };
        ds_xstep = step();
        ds_ystep = step();
        ds_colormap = colormap.data() + 256 * Rand(0, 33);

        SCOPED_TRACE(::testing::Message() << (avx2 ? "avx2 " : "sse2 ") << "span " << x1 << ".." << ds_x2 << " frac " << ds_xfrac << "," << ds_yfrac
                                          << " step " << ds_xstep << "," << ds_ystep);
        std::vector<byte> want = frame;
        uint32_t p = (((uint32_t)ds_xfrac << 10) & 0xffff0000u) | (((uint32_t)(ds_yfrac >> 6)) & 0xffffu);
        const uint32_t s = (((uint32_t)ds_xstep << 10) & 0xffff0000u) | (((uint32_t)(ds_ystep >> 6)) & 0xffffu);
        for (int i = 0; i < count; i++, p += s)
            want[(size_t)y * SCREENWIDTH + x1 + i] = ds_colormap[flat[((p >> 10) & 63) * 64 + (p >> 26)]];

        R_DrawSpan();
        ASSERT_TRUE(frame == want);
    }
}
} // namespace
