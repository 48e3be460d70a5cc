// The column and span drawers choose between several loops (short runs,
// passes of 8, 16, 32 or 64 pixels with a remainder, texels and colormaps in
// registers, fixed and variable shifts). Many varied columns and spans, drawn into a patterned
// frame, must match a plain per-pixel reference exactly and write nowhere
// else. The sources hold exactly the rows shown and lie against a page the
// process may not read (after or before them), so that a read outside
// faults, also one by a vector load or gather the address sanitizer does
// not see. The cases run on the SSE2 paths and, where the processor has
// them, on the AVX2 and the AVX-512 ones.
#include "r_draw.h"
#include "r_main.h"
#include "v_video.h"
#include "vorndef.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

namespace
{
// size bytes between two pages that fault when touched: flush against the
// one after them, or (at_start) against the one before.
class GuardedBytes
{
  public:
    GuardedBytes(size_t size, bool at_start) : size(size)
    {
        page = (size_t)sysconf(_SC_PAGESIZE);
        inner = (size + page - 1) / page * page;
        if (inner == 0)
            inner = page;
        map = (byte *)mmap(nullptr, inner + 2 * page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        EXPECT_NE(map, MAP_FAILED);
        EXPECT_EQ(mprotect(map + page, inner, PROT_READ | PROT_WRITE), 0);
        bytes = at_start ? map + page : map + page + inner - size;
    }
    ~GuardedBytes() { munmap(map, inner + 2 * page); }
    GuardedBytes(const GuardedBytes &) = delete;
    GuardedBytes &operator=(const GuardedBytes &) = delete;
    byte *data() const { return bytes; }
    byte &operator[](size_t i) const { return bytes[i]; }

  private:
    size_t size, page, inner;
    byte *map, *bytes;
};

struct DrawPaths : ::testing::Test
{
    // Two frames, one against the faulting page before it and one against
    // the page after: the view covers the whole frame.
    GuardedBytes frames[2] = {GuardedBytes(SCREENWIDTH * SCREENHEIGHT, true),
                              GuardedBytes(SCREENWIDTH * SCREENHEIGHT, false)};
    byte *frame = nullptr;
    std::vector<byte> colormap = std::vector<byte>(34 * 256);
    std::vector<byte> tl = std::vector<byte>(65536);
    std::mt19937 rng{20261221};

    void SetUp() override
    {
        viewwidth = scaledviewwidth = SCREENWIDTH;
        viewheight = SCREENHEIGHT;
        centerx = SCREENWIDTH / 2;
        centery = SCREENHEIGHT / 2;
        centerxfrac = centerx << 16;
        centeryfrac = centery << 16;
        UseFrame(0);
        for (size_t i = 0; i < colormap.size(); i++)
            colormap[i] = (byte)((i * 7 + 3) ^ (i >> 8));
        for (int i = 0; i < 65536; i++)
            tl[i] = (byte)((i >> 8) ^ (i * 3));
        tranmap = tl.data();
        for (const GuardedBytes &f : frames)
            for (size_t i = 0; i < SCREENWIDTH * SCREENHEIGHT; i++)
                f[i] = (byte)(i * 13 + 5);
    }

    void UseFrame(int i)
    {
        frame = frames[i].data();
        screens[0] = frame;
        R_InitBuffer(SCREENWIDTH, SCREENHEIGHT);
    }
    std::vector<byte> Frame() const { return std::vector<byte>(frame, frame + SCREENWIDTH * SCREENHEIGHT); }

    // The drawer paths to compare: SSE2 alone (0), and AVX2 (1) and
    // AVX-512 (2) where present.
    const bool native_avx2 = drawers_avx2, native_avx512 = drawers_avx512;
    std::vector<int> Paths() const
    {
        std::vector<int> paths{0};
        if (native_avx2)
            paths.push_back(1);
        else
            std::printf("This processor has no AVX2: its drawer paths are not tested here.\n");
        if (native_avx512)
            paths.push_back(2);
        else
            std::printf("This processor lacks AVX-512 (F, BW, VL, VBMI): its drawer paths are not tested here.\n");
        return paths;
    }
    static void UsePath(int path)
    {
        drawers_avx2 = path >= 1;
        drawers_avx512 = path >= 2;
    }
    static const char *PathName(int path) { return path == 2 ? "avx512 " : path == 1 ? "avx2 " : "sse2 "; }
    void TearDown() override
    {
        drawers_avx2 = native_avx2;
        drawers_avx512 = native_avx512;
    }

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
    const int heights[] = {0, 0, 1, 2, 4, 8, 16, 32, 64, 128, 128, 128, 256, 72, 100};
    const fixed_t steps[] = {0,      0x100,   0x1000,  0x3fff,  0x4000,   0x7fff,
                             0xffff, 0x10000, 0x18000, 0x2ffff, 0x7fffff, (fixed_t)0x7fffffff};
    const int counts[] = {1,  2,  3,  7,  8,  9,  15,  16,  17,  24,  31,  32,  33,
                          47, 48, 49, 63, 64, 65, 100, 127, 128, 129, 160, 168, 199, 200};

    for (int path : Paths())
    for (int n = 0; n < 2000; n++)
    {
        UsePath(path);
        const int h = heights[Rand(0, (int)std::size(heights) - 1)];
        // A listed step (around the drawers' thresholds) or any step.
        fixed_t iscale = Rand(0, 1) ? steps[Rand(0, (int)std::size(steps) - 1)] : Rand(1, 0x3ffff);
        if (h == 1)
            iscale = Rand(0, 0x3ffff);
        // A listed count (around the drawers' passes) or any, so that every
        // length of a pass's remainder comes up.
        const int count = Rand(0, 2) ? counts[Rand(0, (int)std::size(counts) - 1)] : Rand(1, SCREENHEIGHT);
        if (h == 0)
        {
            // Unwrapped rows come from the 32-bit sums: keep the last
            // row's within them (overflowing sums are no sprite's), with
            // steps backwards too.
            if (Rand(0, 7) == 0)
                iscale = -Rand(0, 0x3ffff);
            while ((int64_t)(count - 1) * iscale > 0x7fff0000 || (int64_t)(count - 1) * iscale < -0x7fff0000)
                iscale /= 2;
        }
        int yl = Rand(0, SCREENHEIGHT - count);
        int x = Rand(0, SCREENWIDTH - 1);
        if (Rand(0, 3) == 0)
        {
            // In a corner of the frame: the first or last columns, the
            // first or last row.
            const int edge = Rand(0, 5);
            x = edge < 3 ? edge : SCREENWIDTH - 6 + edge;
            yl = Rand(0, 1) ? 0 : SCREENHEIGHT - count;
        }
        const bool translucent = Rand(0, 3) == 0;

        fixed_t mid;
        if (h == 0)
        {
            // Unwrapped (a sprite post): the first row shown is one of
            // rows -1 (the pad above a post) to 10 of the post, or the
            // last rows run backwards from row 30000.
            const uint32_t first =
                iscale < 0 ? (uint32_t)Rand(30000 << 16, 30001 << 16) : (uint32_t)Rand(-0x10000, 10 << 16);
            mid = (fixed_t)(first - (uint32_t)(yl - centery) * (uint32_t)iscale);
        }
        else
            mid = (fixed_t)(uint32_t)rng(); // anywhere, negative included

        const uint32_t frac0 = (uint32_t)mid + (uint32_t)(yl - centery) * (uint32_t)iscale;
        // The source holds exactly the rows read: [0, h), or unwrapped the
        // rows from the first pixel's to the last's (from row -1 on).
        int64_t lo = 0, hi = h - 1;
        if (h == 0)
        {
            lo = RefRow(frac0, (uint32_t)iscale, 0, 0);
            hi = RefRow(frac0, (uint32_t)iscale, count - 1, 0);
            if (lo > hi)
                std::swap(lo, hi);
        }
        const size_t rows = (size_t)(hi - lo + 1);
        GuardedBytes source(rows, n & 1);
        for (size_t i = 0; i < rows; i++)
            source[i] = (byte)(rng() & 255);

        SCOPED_TRACE(::testing::Message() << PathName(path) << "height " << h << " mid " << mid << " iscale " << iscale << " rows "
                                          << yl << " count " << count << (translucent ? " translucent" : ""));
        UseFrame(Rand(0, 1));
        std::vector<byte> want = Frame();
        const byte *cmap = colormap.data() + 256 * Rand(0, 33);
        for (int i = 0; i < count; i++)
        {
            byte &p = want[(size_t)(yl + i) * SCREENWIDTH + x];
            const byte lit = cmap[source[(size_t)(RefRow(frac0, (uint32_t)iscale, i, h) - lo)]];
            p = translucent ? tl[p * 256 + lit] : lit;
        }

        dc_source = source.data() - lo;
        dc_texheight = h;
        dc_texturemid = mid;
        dc_iscale = iscale;
        dc_colormap = cmap;
        dc_yl = yl;
        dc_yh = yl + count - 1;
        dc_x = x;
        translucent ? R_DrawTLColumn() : R_DrawColumn();
        ASSERT_TRUE(Frame() == want);
    }
}

TEST_F(DrawPaths, SpansMatchPerPixelReference)
{
    GuardedBytes flat_end(4096, false), flat_start(4096, true);
    for (int i = 0; i < 4096; i++)
        flat_end[i] = flat_start[i] = (byte)(rng() & 255);
    const GuardedBytes &flat = flat_end;

    const int counts[] = {8, 15, 16, 17, 31, 32, 33, 48, 49, 63, 64, 65, 127, 128, 129, 319, 320};
    for (int path : Paths())
    for (int n = 0; n < 2000; n++)
    {
        UsePath(path);
        const int count = Rand(0, 2) == 0   ? Rand(1, 20)
                          : Rand(0, 1) == 0 ? Rand(1, SCREENWIDTH)
                                            : counts[Rand(0, (int)std::size(counts) - 1)];
        const int x1 = Rand(0, SCREENWIDTH - count);
        const int y = Rand(0, SCREENHEIGHT - 1);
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
        if (Rand(0, 7) == 0)
        {
            // Near the last texels of the flat (row 63, columns 61 to 63).
            ds_xfrac = (fixed_t)(((uint32_t)Rand(61, 63) << 16) | (rng() & 0xffff));
            ds_yfrac = (fixed_t)((63u << 16) | (rng() & 0xffff));
            ds_xstep = Rand(-0x800, 0x800);
            ds_ystep = Rand(-0x800, 0x800);
        }
        ds_colormap = colormap.data() + 256 * Rand(0, 33);
        ds_source = n & 1 ? flat_start.data() : flat_end.data();

        SCOPED_TRACE(::testing::Message() << PathName(path) << "span " << x1 << ".." << ds_x2 << " frac " << ds_xfrac << "," << ds_yfrac
                                          << " step " << ds_xstep << "," << ds_ystep);
        UseFrame(Rand(0, 1));
        std::vector<byte> want = Frame();
        uint32_t p = (((uint32_t)ds_xfrac << 10) & 0xffff0000u) | (((uint32_t)(ds_yfrac >> 6)) & 0xffffu);
        const uint32_t s = (((uint32_t)ds_xstep << 10) & 0xffff0000u) | (((uint32_t)(ds_ystep >> 6)) & 0xffffu);
        for (int i = 0; i < count; i++, p += s)
            want[(size_t)y * SCREENWIDTH + x1 + i] = ds_colormap[flat[((p >> 10) & 63) * 64 + (p >> 26)]];

        R_DrawSpan();
        ASSERT_TRUE(Frame() == want);
    }
}
} // namespace
