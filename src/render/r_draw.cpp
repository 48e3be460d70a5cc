#include "r_draw.h"

#include "i_system.h"
#include "r_data.h"
#include "r_main.h"
#include "v_video.h"
#include "vorndef.h"
#include "vornstat.h"
#include "w_wad.h"
#include "z_zone.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TAVLIN_DRAW_AVX2 1
#endif

int dc_x, dc_yl, dc_yh;
const byte *dc_source;
fixed_t dc_texturemid;
fixed_t dc_iscale;
int dc_texheight;
const byte *dc_colormap;
const byte *dc_translation;
const byte *tranmap;

void (*colfunc)() = R_DrawColumn;

int ds_y, ds_x1, ds_x2;
fixed_t ds_xfrac, ds_yfrac, ds_xstep, ds_ystep;
const byte *ds_colormap;
const byte *ds_source;

int viewwindowx, viewwindowy;
int columnofs[MAX_SCREEN_WIDTH];
byte *ylookup[MAX_SCREEN_HEIGHT];

int fuzzpos;
// +1 row (320) or -1 row (-320), in the fixed order of the shimmer.
const int fuzzoffset[FUZZTABLE] = {
    SCREENWIDTH,  -SCREENWIDTH, SCREENWIDTH,  -SCREENWIDTH, SCREENWIDTH,  SCREENWIDTH,  -SCREENWIDTH,
    SCREENWIDTH,  SCREENWIDTH,  -SCREENWIDTH, SCREENWIDTH,  SCREENWIDTH,  SCREENWIDTH,  -SCREENWIDTH,
    SCREENWIDTH,  SCREENWIDTH,  SCREENWIDTH,  -SCREENWIDTH, -SCREENWIDTH, -SCREENWIDTH, -SCREENWIDTH,
    SCREENWIDTH,  -SCREENWIDTH, -SCREENWIDTH, SCREENWIDTH,  SCREENWIDTH,  SCREENWIDTH,  SCREENWIDTH,
    -SCREENWIDTH, SCREENWIDTH,  -SCREENWIDTH, SCREENWIDTH,  SCREENWIDTH,  -SCREENWIDTH, -SCREENWIDTH,
    SCREENWIDTH,  SCREENWIDTH,  -SCREENWIDTH, -SCREENWIDTH, -SCREENWIDTH, -SCREENWIDTH, SCREENWIDTH,
    SCREENWIDTH,  SCREENWIDTH,  SCREENWIDTH,  -SCREENWIDTH, SCREENWIDTH,  SCREENWIDTH,  -SCREENWIDTH,
    SCREENWIDTH};

byte *translationtables;

namespace
{
bool CpuHasAVX2()
{
#if defined(TAVLIN_DRAW_AVX2)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

// The AVX-512 paths use the byte permutes (VBMI) on 512-bit registers and
// byte masks (BW), the 128-bit forms (VL) and BMI2's bit-field masks.
bool CpuHasAVX512()
{
#if defined(TAVLIN_DRAW_AVX2)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi") &&
           __builtin_cpu_supports("bmi2");
#else
    return false;
#endif
}
} // namespace

bool drawers_avx2 = CpuHasAVX2();
bool drawers_avx512 = CpuHasAVX512();

#if defined(__SSE2__)
// Keeps indexes stored from vector registers in memory: reading them back
// one at a time is cheaper than moving each lane out of a register.
template <typename T, int N> inline void ReadBack(T (&v)[N])
{
#if defined(__GNUC__)
    __asm__ volatile("" : "+m"(v));
#endif
}
#endif

namespace
{
// The range check shared by the texture-reading column drawers. The rows and
// columns are checked against the view window (whose row and column tables
// are the only ones filled), which lies inside the 320 x 200 framebuffer.
inline void CheckColumn(const char *what)
{
    if ((unsigned)dc_x >= (unsigned)viewwidth || dc_yl < 0 || dc_yh >= viewheight)
        I_Error("%s: %i to %i at %i", what, dc_yl, dc_yh, dc_x);
}

// Pixel i of a column reads source[Row(f + i * step)]: the 32-bit sum
// shifted right by `shift`, arithmetically when Signed.
template <bool Signed> inline const byte *Texel(const byte *source, uint32_t f, int shift)
{
    if constexpr (Signed)
        return source + ((int32_t)f >> shift);
    else
        return source + (f >> shift);
}

// Draws count pixels from dest down through the per-pixel function put:
// pixel i takes source[Row(f + i * step)]. The rows of eight pixels at a
// time are computed in two vector registers; the last pixels of a column
// (and short columns) are written by straight-line code without a loop.
template <bool Signed, typename Put>
inline void DrawRows(byte *dest, int count, uint32_t f, uint32_t step, int shift, const byte *source, Put put)
{
#if defined(__SSE2__)
    if (count >= 8)
    {
        __m128i va = _mm_add_epi32(_mm_set1_epi32((int)f),
                                   _mm_setr_epi32(0, (int)step, (int)(2 * step), (int)(3 * step)));
        const __m128i vstep4 = _mm_set1_epi32((int)(4 * step));
        __m128i vb = _mm_add_epi32(va, vstep4);
        const __m128i vstep = _mm_set1_epi32((int)(8 * step));
        const __m128i vshift = _mm_cvtsi32_si128(shift);
        alignas(16) int32_t idx[8];
        auto rows = [&] {
            if constexpr (Signed)
            {
                _mm_store_si128((__m128i *)idx, _mm_sra_epi32(va, vshift));
                _mm_store_si128((__m128i *)(idx + 4), _mm_sra_epi32(vb, vshift));
            }
            else
            {
                _mm_store_si128((__m128i *)idx, _mm_srl_epi32(va, vshift));
                _mm_store_si128((__m128i *)(idx + 4), _mm_srl_epi32(vb, vshift));
            }
            ReadBack(idx);
        };
        auto texel = [&](int i) {
            if constexpr (Signed)
                return source[idx[i]];
            else
                return source[(uint32_t)idx[i]];
        };
        do
        {
            rows();
            va = _mm_add_epi32(va, vstep);
            vb = _mm_add_epi32(vb, vstep);
            // Unrolled also where the optimiser would keep a loop (-O2).
#pragma GCC unroll 8
            for (int i = 0; i < 8; i++)
                put(dest + i * SCREENWIDTH, texel(i));
            dest += 8 * SCREENWIDTH;
            count -= 8;
        } while (count >= 8);
        if (count == 0)
            return;
        // The last one to seven pixels from one more set of rows.
        rows();
        switch (count)
        {
        case 7:
            put(dest + 6 * SCREENWIDTH, texel(6));
            [[fallthrough]];
        case 6:
            put(dest + 5 * SCREENWIDTH, texel(5));
            [[fallthrough]];
        case 5:
            put(dest + 4 * SCREENWIDTH, texel(4));
            [[fallthrough]];
        case 4:
            put(dest + 3 * SCREENWIDTH, texel(3));
            [[fallthrough]];
        case 3:
            put(dest + 2 * SCREENWIDTH, texel(2));
            [[fallthrough]];
        case 2:
            put(dest + SCREENWIDTH, texel(1));
            [[fallthrough]];
        default:
            put(dest, texel(0));
        }
        return;
    }
#endif
    // Short columns: pixel i at f + i * step, straight-line from the last.
    switch (count)
    {
#if !defined(__SSE2__)
    default:
        for (; count > 7; count--)
        {
            put(dest, *Texel<Signed>(source, f, shift));
            dest += SCREENWIDTH;
            f += step;
        }
        [[fallthrough]];
#endif
    case 7:
        put(dest + 6 * SCREENWIDTH, *Texel<Signed>(source, f + 6 * step, shift));
        [[fallthrough]];
    case 6:
        put(dest + 5 * SCREENWIDTH, *Texel<Signed>(source, f + 5 * step, shift));
        [[fallthrough]];
    case 5:
        put(dest + 4 * SCREENWIDTH, *Texel<Signed>(source, f + 4 * step, shift));
        [[fallthrough]];
    case 4:
        put(dest + 3 * SCREENWIDTH, *Texel<Signed>(source, f + 3 * step, shift));
        [[fallthrough]];
    case 3:
        put(dest + 2 * SCREENWIDTH, *Texel<Signed>(source, f + 2 * step, shift));
        [[fallthrough]];
    case 2:
        put(dest + SCREENWIDTH, *Texel<Signed>(source, f + step, shift));
        [[fallthrough]];
    case 1:
        put(dest, *Texel<Signed>(source, f, shift));
        break;
#if defined(__SSE2__)
    default:
        break;
#endif
    }
}

// Pixel i of eight, from the rows or offsets stored at idx: the straight-line
// code of the last one to seven pixels (count below 8) or of all eight.
template <typename Pixel> inline void EightOrFewer(int count, Pixel pixel)
{
    switch (count < 8 ? count : 8)
    {
    case 8:
        pixel(7);
        [[fallthrough]];
    case 7:
        pixel(6);
        [[fallthrough]];
    case 6:
        pixel(5);
        [[fallthrough]];
    case 5:
        pixel(4);
        [[fallthrough]];
    case 4:
        pixel(3);
        [[fallthrough]];
    case 3:
        pixel(2);
        [[fallthrough]];
    case 2:
        pixel(1);
        [[fallthrough]];
    default:
        pixel(0);
    }
}

// The starting texture position of the column in 16.16 rows, wrapping as
// 32-bit sums do.
inline uint32_t ColumnFrac()
{
    return (uint32_t)dc_texturemid + (uint32_t)(dc_yl - centery) * (uint32_t)dc_iscale;
}

// Draws count pixels from dest down, through the per-pixel function put,
// with the wrapping rule of the opaque drawer.
template <typename Put> inline void DrawWrapped(byte *dest, int count, Put put)
{
    const byte *source = dc_source;
    const uint32_t frac = ColumnFrac();
    const int h = dc_texheight;

    if (h & (h - 1))
    {
        // Not a power of two: wrap by whole texture heights.
        const uint32_t hf = (uint32_t)h << FIXED_SHIFT;
        int64_t f = (int64_t)(int32_t)frac % (int64_t)hf;
        if (f < 0)
            f += hf;
        uint32_t ufrac = (uint32_t)f;
        const uint32_t step = (uint32_t)dc_iscale;
        do
        {
            put(dest, source[ufrac >> FIXED_SHIFT]);
            dest += SCREENWIDTH;
            ufrac += step;
            while (ufrac >= hf)
                ufrac -= hf;
        } while (--count);
        return;
    }

    if (h == 0)
    {
        // No wrapping: the row is frac's whole part.
        DrawRows<true>(dest, count, frac, (uint32_t)dc_iscale, FIXED_SHIFT, source, put);
        return;
    }
    if (h == 1)
    {
        DrawRows<false>(dest, count, 0, 0, 0, source, put);
        return;
    }
    // A power of two, 2^k: the row is bits 16 .. 16 + k - 1 of frac. Shifted
    // to the top of 32 bits, the sum wraps by itself and one shift gives the
    // row. Walls are mostly 128 rows high: their shift is a constant.
    if (h == 128)
    {
        DrawRows<false>(dest, count, frac << 9, (uint32_t)dc_iscale << 9, 25, source, put);
        return;
    }
    const int k = __builtin_ctz((unsigned)h);
    const int up = FIXED_SHIFT - k;
    DrawRows<false>(dest, count, frac << up, (uint32_t)dc_iscale << up, 32 - k, source, put);
}

#if defined(TAVLIN_DRAW_AVX2)
#define TAVLIN_AVX2 __attribute__((target("avx2")))
// Pixels 0 to count - 1 (count below 32), each through pixel(i): straight-line
// code entered at its place, the last pixel first.
template <typename Pixel> inline void FewerThan32(int count, Pixel pixel)
{
#define TAVLIN_PIXEL(n)                                                                                               \
    case n:                                                                                                            \
        pixel(n - 1);                                                                                                  \
        [[fallthrough]];
    switch (count)
    {
        TAVLIN_PIXEL(31) TAVLIN_PIXEL(30) TAVLIN_PIXEL(29) TAVLIN_PIXEL(28) TAVLIN_PIXEL(27) TAVLIN_PIXEL(26)
        TAVLIN_PIXEL(25) TAVLIN_PIXEL(24) TAVLIN_PIXEL(23) TAVLIN_PIXEL(22) TAVLIN_PIXEL(21) TAVLIN_PIXEL(20)
        TAVLIN_PIXEL(19) TAVLIN_PIXEL(18) TAVLIN_PIXEL(17) TAVLIN_PIXEL(16) TAVLIN_PIXEL(15) TAVLIN_PIXEL(14)
        TAVLIN_PIXEL(13) TAVLIN_PIXEL(12) TAVLIN_PIXEL(11) TAVLIN_PIXEL(10) TAVLIN_PIXEL(9) TAVLIN_PIXEL(8)
        TAVLIN_PIXEL(7) TAVLIN_PIXEL(6) TAVLIN_PIXEL(5) TAVLIN_PIXEL(4) TAVLIN_PIXEL(3) TAVLIN_PIXEL(2)
        TAVLIN_PIXEL(1)
    default:
        break;
    }
#undef TAVLIN_PIXEL
}

// What the indexes of DrawIndexes are: the rows of a column of a texture 128
// rows high (bits 25-31 of pre-shifted sums), of an unwrapped column (the
// whole part of the sum taken as signed), or the flat offsets of a span.
enum class Indexes
{
    Rows128,
    RowsUnwrapped,
    Span
};

// The indexes of eight pixels from their 32-bit sums. Span offsets: in
// 16-bit halves, one shift leaves y and x in the low 6 bits of each, and a
// multiply-add of the pair by (64, 1) gives y * 64 + x (as DrawSpanRows
// computes them).
template <Indexes Kind> TAVLIN_AVX2 inline __m256i Indexes8(__m256i sums)
{
    if constexpr (Kind == Indexes::Span)
        return _mm256_madd_epi16(_mm256_srli_epi16(sums, 10), _mm256_set1_epi32(0x00010040));
    else if constexpr (Kind == Indexes::RowsUnwrapped)
        return _mm256_srai_epi32(sums, FIXED_SHIFT);
    else
        return _mm256_srli_epi32(sums, 25);
}

// The indexes of 32 pixels, eight to a register, stored to idx; the sums
// advanced by 32 pixels.
template <Indexes Kind> TAVLIN_AVX2 inline void Indexes32(int32_t (&idx)[32], __m256i &sums, __m256i step8)
{
    const __m256i s1 = _mm256_add_epi32(sums, step8);
    const __m256i step16 = _mm256_add_epi32(step8, step8);
    _mm256_store_si256((__m256i *)(void *)idx, Indexes8<Kind>(sums));
    _mm256_store_si256((__m256i *)(void *)(idx + 8), Indexes8<Kind>(s1));
    _mm256_store_si256((__m256i *)(void *)(idx + 16), Indexes8<Kind>(_mm256_add_epi32(sums, step16)));
    _mm256_store_si256((__m256i *)(void *)(idx + 24), Indexes8<Kind>(_mm256_add_epi32(s1, step16)));
    sums = _mm256_add_epi32(sums, _mm256_add_epi32(step16, step16));
    ReadBack(idx);
}

// Where the AVX2 drawers store their indexes: outside their stack frames,
// which they then do without (the drawers are never run side by side).
alignas(32) int32_t avx2_indexes[32];

// The 32-bit sums a + i * b of pixels 0 to 7.
TAVLIN_AVX2 inline __m256i Sums8(uint32_t a, uint32_t b)
{
    return _mm256_add_epi32(_mm256_set1_epi32((int)a),
                            _mm256_mullo_epi32(_mm256_set1_epi32((int)b), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
}

// Where the processor has AVX2, the rows of 32 pixels (and the flat offsets
// of 32 span pixels) come from four 256-bit registers: one shift, one store
// and one add for eight pixels. The lookups stay scalar: gathers would need
// fewer instructions still but run slower than these here, and the byte
// shuffles of AVX2 look up 16 bytes at a time (trees of them over the
// texture and the colormap took more instructions than the loads and ran
// slower).
//
// Opaque columns of 8 pixels or more of textures 128 rows high (the rows
// wrap as DrawWrapped wraps them) or unwrapped: 32 pixels at a time, then
// the last 0 to 31.
template <Indexes Kind>
TAVLIN_AVX2 void DrawColumnAVX2(byte *dest, int count, uint32_t f, uint32_t step, const byte *source,
                                const byte *colormap)
{
    __m256i sums = Sums8(f, step);
    const __m256i step8 = _mm256_set1_epi32((int)(8 * step));
    int32_t (&idx)[32] = avx2_indexes;
    auto pixel = [&](int i) { dest[i * SCREENWIDTH] = colormap[source[idx[i]]]; };
    for (; count >= 32; count -= 32)
    {
        Indexes32<Kind>(idx, sums, step8);
#pragma GCC unroll 32
        for (int i = 0; i < 32; i++)
            pixel(i);
        dest += 32 * SCREENWIDTH;
    }
    if (count == 0)
        return;
    Indexes32<Kind>(idx, sums, step8);
    FewerThan32(count, pixel);
}
#endif

#if defined(TAVLIN_DRAW_AVX2)
#define TAVLIN_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi,bmi,bmi2")))
// The compiler's AVX-512 headers fill the unused operand of some intrinsics
// with an undefined value, about which it then warns.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

// With AVX-512 a texture column of up to 128 rows lies in two registers
// and a colormap in four: the byte permutes look up 64 texels, and then
// light them, at once. What is left per pixel is its byte store down the
// column.

// A colormap in four registers. Named members rather than an array: the
// compiler kept a dead copy of an array on the stack.
struct Colormap512
{
    __m512i q0, q1, q2, q3;
};

TAVLIN_AVX512 inline Colormap512 LoadColormap(const byte *colormap)
{
    return {_mm512_loadu_si512((const void *)colormap), _mm512_loadu_si512((const void *)(colormap + 64)),
            _mm512_loadu_si512((const void *)(colormap + 128)), _mm512_loadu_si512((const void *)(colormap + 192))};
}

// Lights 64 texels: the permutes of the colormap's two halves index with
// the low seven bits, bit 7 chooses between them.
TAVLIN_AVX512 inline __m512i Light64(__m512i texels, const Colormap512 &cmap)
{
    const __m512i lo = _mm512_permutex2var_epi8(cmap.q0, texels, cmap.q1);
    const __m512i hi = _mm512_permutex2var_epi8(cmap.q2, texels, cmap.q3);
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(texels), lo, hi);
}

// The 32-bit sums f + i * step of pixels 0 to 15.
TAVLIN_AVX512 inline __m512i Sums16(uint32_t f, uint32_t step)
{
    return _mm512_add_epi32(_mm512_set1_epi32((int)f),
                            _mm512_mullo_epi32(_mm512_set1_epi32((int)step),
                                               _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15)));
}

// The sums of pixels 0 to 63, sixteen to a register.
TAVLIN_AVX512 inline void Sums64(uint32_t f, uint32_t step, __m512i &s0, __m512i &s1, __m512i &s2, __m512i &s3)
{
    const __m512i step16 = _mm512_set1_epi32((int)(step << 4));
    s0 = Sums16(f, step);
    s1 = _mm512_add_epi32(s0, step16);
    s2 = _mm512_add_epi32(s1, step16);
    s3 = _mm512_add_epi32(s2, step16);
}

// The sums of Sums64 moved on by 64 pixels of step vstep.
TAVLIN_AVX512 inline void Advance64(__m512i vstep, __m512i &s0, __m512i &s1, __m512i &s2, __m512i &s3)
{
    const __m512i step64 = _mm512_slli_epi32(vstep, 6);
    s0 = _mm512_add_epi32(s0, step64);
    s1 = _mm512_add_epi32(s1, step64);
    s2 = _mm512_add_epi32(s2, step64);
    s3 = _mm512_add_epi32(s3, step64);
}

// Writes pixels 0 to 15 of v down the column from dest.
TAVLIN_AVX512 inline void Put16Down(byte *dest, __m128i v)
{
#pragma GCC unroll 16
    for (int i = 0; i < 16; i++)
        dest[i * SCREENWIDTH] = (byte)_mm_extract_epi8(v, i);
}

// Byte 3 (the top byte) of each of the 16 dwords of a and then of b.
alignas(64) constexpr uint8_t top_bytes[64] = {
    3,  7,  11, 15, 19, 23, 27, 31, 35, 39, 43,  47,  51,  55,  59,  63,  67,  71,  75,  79,  83,  87,
    91, 95, 99, 103, 107, 111, 115, 119, 123, 127, 3,   7,   11,  15,  19,  23,  27,  31,  35,  39,  43,
    47, 51, 55, 59,  63,  67,  71,  75,  79,  83,  87,  91,  95,  99,  103, 107, 111, 115, 119, 123, 127};

// Writes the first n (1 to 64) pixels of lit down from dest, translucent:
// each through the translucency table with the screen's pixel under it.
// Both are read one at a time (gathers of them were measured slower).
TAVLIN_AVX512 inline void PutTranslucentDown(byte *dest, int n, __m512i lit, const byte *tl)
{
    alignas(64) byte texels[64];
    _mm512_store_si512((void *)texels, lit);
    ReadBack(texels);
    auto pixel = [&](int i) {
        byte *d = dest + i * SCREENWIDTH;
        *d = tl[((unsigned)*d << 8) | texels[i]];
    };
    int i = 0;
    for (; i + 8 <= n; i += 8)
    {
#pragma GCC unroll 8
        for (int j = 0; j < 8; j++)
            pixel(i + j);
    }
    if (i < n)
    {
        dest += i * SCREENWIDTH;
        byte *const t = texels + i;
        EightOrFewer(n - i, [&](int j) {
            byte *d = dest + j * SCREENWIDTH;
            *d = tl[((unsigned)*d << 8) | t[j]];
        });
    }
}

// A column's texels in registers: the table (t0, then t1) is indexed by the
// top byte of f + i * step for pixel i, by its low seven bits, or those of
// mask where masked.
struct ColumnTexels
{
    __m512i t0, t1, mask;
    uint32_t f, step;
    bool masked;
};

// Draws count pixels down from dest: pixel i takes the texel of c at row i,
// through colormap, then through tl with the screen's pixel. Their rows
// and lit texels 64 at a time.
template <bool Masked>
TAVLIN_AVX512 inline void DrawTranslucentColumn512(byte *dest, int count, const ColumnTexels &c, const byte *colormap,
                                                   const byte *tl)
{
    const Colormap512 cmap = LoadColormap(colormap);
    const __m512i vstep = _mm512_set1_epi32((int)c.step);
    __m512i s0, s1, s2, s3;
    Sums64(c.f, c.step, s0, s1, s2, s3);
    const __m512i tops = _mm512_load_si512((const void *)top_bytes);
    for (;;)
    {
        __m512i rows = _mm512_inserti64x4(_mm512_permutex2var_epi8(s0, tops, s1),
                                          _mm512_castsi512_si256(_mm512_permutex2var_epi8(s2, tops, s3)), 1);
        if constexpr (Masked)
            rows = _mm512_and_si512(rows, c.mask);
        const __m512i lit = Light64(_mm512_permutex2var_epi8(c.t0, rows, c.t1), cmap);
        PutTranslucentDown(dest, count < 64 ? count : 64, lit, tl);
        if (count <= 64)
            return;
        dest += 64 * SCREENWIDTH;
        count -= 64;
        Advance64(vstep, s0, s1, s2, s3);
    }
}

// The lit texels of 16 pixels (in the low quarter) from their sums.
template <bool Masked>
TAVLIN_AVX512 inline __m128i Lit16(__m512i sums, const ColumnTexels &c, const Colormap512 &cmap, __m512i tops)
{
    __m512i rows = _mm512_permutexvar_epi8(tops, sums);
    if constexpr (Masked)
        rows = _mm512_and_si512(rows, c.mask);
    return _mm512_castsi512_si128(Light64(_mm512_permutex2var_epi8(c.t0, rows, c.t1), cmap));
}

TAVLIN_AVX512 inline void Put8Down(byte *dest, __m128i v)
{
#pragma GCC unroll 8
    for (int i = 0; i < 8; i++)
        dest[i * SCREENWIDTH] = (byte)_mm_extract_epi8(v, i);
}

// The opaque columns of 8 pixels or more, 16 pixels at a time, lit 64 at a
// time. The last 16 end the column, so that no pixel count is left over: they write again
// those before them that the previous 16 wrote, with the same values.
// Columns of 8 to 15 pixels are two eights the same way.
template <bool Masked>
TAVLIN_AVX512 inline void DrawOpaqueColumn512(byte *dest, int count, const ColumnTexels &c, const byte *colormap)
{
    const Colormap512 cmap = LoadColormap(colormap);
    const __m512i vstep = _mm512_set1_epi32((int)c.step);
    __m512i s = Sums16(c.f, c.step);
    const __m512i tops = _mm512_load_si512((const void *)top_bytes);
    if (count < 16)
    {
        const __m128i v = Lit16<Masked>(s, c, cmap, tops);
        Put8Down(dest, v);
        const __m128i from = _mm_add_epi8(_mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
                                          _mm_set1_epi8((char)(count - 8)));
        Put8Down(dest + (count - 8) * SCREENWIDTH, _mm_permutexvar_epi8(from, v));
        return;
    }
    // The whole sixteens, their rows and lit texels 64 pixels at a time
    // (the last 64 may light more than are drawn).
    __m512i s0 = s, s1, s2, s3;
    {
        const __m512i step16 = _mm512_slli_epi32(vstep, 4);
        s1 = _mm512_add_epi32(s0, step16);
        s2 = _mm512_add_epi32(s1, step16);
        s3 = _mm512_add_epi32(s2, step16);
    }
    byte *d = dest;
    for (int sixteens = count >> 4;;)
    {
        __m512i rows = _mm512_inserti64x4(_mm512_permutex2var_epi8(s0, tops, s1),
                                          _mm512_castsi512_si256(_mm512_permutex2var_epi8(s2, tops, s3)), 1);
        if constexpr (Masked)
            rows = _mm512_and_si512(rows, c.mask);
        const __m512i lit = Light64(_mm512_permutex2var_epi8(c.t0, rows, c.t1), cmap);
        Put16Down(d, _mm512_castsi512_si128(lit));
        if (--sixteens == 0)
            break;
        Put16Down(d + 16 * SCREENWIDTH, _mm512_extracti32x4_epi32(lit, 1));
        if (--sixteens == 0)
            break;
        Put16Down(d + 32 * SCREENWIDTH, _mm512_extracti32x4_epi32(lit, 2));
        if (--sixteens == 0)
            break;
        Put16Down(d + 48 * SCREENWIDTH, _mm512_extracti32x4_epi32(lit, 3));
        if (--sixteens == 0)
            break;
        d += 64 * SCREENWIDTH;
        Advance64(vstep, s0, s1, s2, s3);
    }
    if (count & 15)
    {
        // The last sixteen, ending the column.
        s = _mm512_add_epi32(s, _mm512_set1_epi32((int)((uint32_t)(count - 16) * c.step)));
        Put16Down(dest + (count - 16) * SCREENWIDTH, Lit16<Masked>(s, c, cmap, tops));
    }
}

// The texels of the current column in registers where its rows fit them:
// textures of 1 to 128 rows (a power of two), and unwrapped columns (sprite
// posts, masked middle textures) whose rows lie within 128 bytes. False
// for the others.
TAVLIN_AVX512 inline bool LoadColumnTexels(int count, ColumnTexels &c)
{
    const byte *source = dc_source;
    const uint32_t frac = ColumnFrac(), step = (uint32_t)dc_iscale;
    const int h = dc_texheight;
    c.step = step << 8;
    c.masked = false;
    if (h == 128)
    {
        // Walls, mostly: a texture column holds its texture's height in
        // bytes.
        c.t0 = _mm512_loadu_si512((const void *)source);
        c.t1 = _mm512_loadu_si512((const void *)(source + 64));
        c.f = frac << 8;
        return true;
    }
    if (h == 0)
    {
        // Unwrapped, the row is the whole part of the sum taken as signed.
        // Where no sum overflows, the rows run from the first pixel's to the
        // last's: the texels between lie in the post (the drawer reads
        // both ends), and are read as a window from the lower.
        const int64_t first = (int32_t)frac, last = first + (int64_t)(count - 1) * (int32_t)step;
        if (last < INT32_MIN || last > INT32_MAX)
            return false;
        const int64_t lo = (first < last ? first : last) >> FIXED_SHIFT;
        const int64_t len = ((first < last ? last : first) >> FIXED_SHIFT) - lo + 1;
        if (len > 128)
            return false;
        const byte *window = source + lo;
        c.t0 = _mm512_maskz_loadu_epi8(_bzhi_u64(~0ull, (unsigned)len), window);
        c.t1 = len > 64 ? _mm512_maskz_loadu_epi8(_bzhi_u64(~0ull, (unsigned)(len - 64)), window + 64) : c.t0;
        c.f = (frac - ((uint32_t)lo << FIXED_SHIFT)) << 8;
        return true;
    }
    if (h > 64 || (h & (h - 1)))
        return false;
    // A power of two: the row is the low bits of the sum's whole part.
    c.f = frac << 8;
    c.t0 = c.t1 = _mm512_maskz_loadu_epi8(_bzhi_u64(~0ull, (unsigned)h), source);
    c.mask = _mm512_set1_epi8((char)(h - 1));
    c.masked = true;
    return true;
}

void DrawColumnWrapped(byte *dest, int count);

// The opaque drawer's columns of 8 pixels or more, where their rows fit the
// registers; the others through the wrapping rule.
TAVLIN_AVX512 [[gnu::noinline]] void DrawColumnAVX512(byte *dest, int count)
{
    ColumnTexels c;
    if (!LoadColumnTexels(count, c))
        DrawColumnWrapped(dest, count);
    else if (c.masked)
        DrawOpaqueColumn512<true>(dest, count, c, dc_colormap);
    else
        DrawOpaqueColumn512<false>(dest, count, c, dc_colormap);
}

// The translucent drawer's columns where their rows fit the registers.
TAVLIN_AVX512 [[gnu::noinline]] bool DrawTLColumnAVX512(byte *dest, int count)
{
    ColumnTexels c;
    if (!LoadColumnTexels(count, c))
        return false;
    if (c.masked)
        DrawTranslucentColumn512<true>(dest, count, c, dc_colormap, tranmap);
    else
        DrawTranslucentColumn512<false>(dest, count, c, dc_colormap, tranmap);
    return true;
}

// The texels of a flat at the span positions s (packed as DrawSpanRows
// takes them): their offsets y * 64 + x, one multiply-add as there, and the
// dword at each offset, its low byte the texel; the last three texels of
// the flat are read from the dword ending the flat.
TAVLIN_AVX512 inline __m512i FlatTexels(__m512i s, const byte *source)
{
    const __m512i spot = _mm512_madd_epi16(_mm512_srli_epi16(s, 10), _mm512_set1_epi32(0x00010040));
    const __m512i at = _mm512_min_epu32(spot, _mm512_set1_epi32(4096 - 4));
    const __m512i dw = _mm512_i32gather_epi32(at, (const void *)source, 1);
    return _mm512_srlv_epi32(dw, _mm512_slli_epi32(_mm512_sub_epi32(spot, at), 3));
}

// Spans: the flat offsets of 16 pixels at a time (as DrawSpanRows computes
// them), their texels gathered as dwords, the bytes taken from those and
// lit 64 at a time; one store for each 64 pixels of the run.
TAVLIN_AVX512 void DrawSpanAVX512(byte *dest, int count, uint32_t position, uint32_t step, const byte *source,
                                  const byte *colormap)
{
    const Colormap512 cmap = LoadColormap(colormap);
    const __m512i vstep = _mm512_set1_epi32((int)step);
    __m512i s0, s1, s2, s3;
    Sums64(position, step, s0, s1, s2, s3);
    // Byte 0 of each of the 16 dwords of a and then of b.
    const __m512i low = _mm512_sub_epi8(_mm512_load_si512((const void *)top_bytes), _mm512_set1_epi8(3));
    for (;;)
    {
        const __m512i g0 = FlatTexels(s0, source);
        const __m512i g1 = count > 16 ? FlatTexels(s1, source) : g0;
        __m512i bytes = _mm512_permutex2var_epi8(g0, low, g1);
        if (count > 32)
        {
            const __m512i g2 = FlatTexels(s2, source);
            const __m512i g3 = count > 48 ? FlatTexels(s3, source) : g2;
            bytes = _mm512_inserti64x4(bytes, _mm512_castsi512_si256(_mm512_permutex2var_epi8(g2, low, g3)), 1);
        }
        const __m512i lit = Light64(bytes, cmap);
        if (count <= 64)
        {
            _mm512_mask_storeu_epi8(dest, _bzhi_u64(~0ull, (unsigned)count), lit);
            return;
        }
        _mm512_storeu_si512((void *)dest, lit);
        dest += 64;
        count -= 64;
        Advance64(vstep, s0, s1, s2, s3);
    }
}
#pragma GCC diagnostic pop
#endif

// The opaque drawer through the wrapping rule, out of line: the common
// case below keeps its own code small. Unwrapped columns of 8 pixels or
// more take the AVX2 loop where there is one.
[[gnu::noinline]] void DrawColumnWrapped(byte *dest, int count)
{
    const byte *colormap = dc_colormap;
#if defined(TAVLIN_DRAW_AVX2)
    if (drawers_avx2 && dc_texheight == 0 && count >= 8)
    {
        DrawColumnAVX2<Indexes::RowsUnwrapped>(dest, count, ColumnFrac(), (uint32_t)dc_iscale, dc_source, colormap);
        return;
    }
#endif
    DrawWrapped(dest, count, [colormap](byte *d, byte t) { *d = colormap[t]; });
}
} // namespace

void R_DrawColumn()
{
    int count = dc_yh - dc_yl + 1;
    if (count <= 0)
        return;
    CheckColumn("R_DrawColumn");
    byte *dest = ylookup[dc_yl] + columnofs[dc_x];
    if (count >= 8)
    {
#if defined(TAVLIN_DRAW_AVX2)
        if (drawers_avx512)
        {
            DrawColumnAVX512(dest, count);
            return;
        }
        // Walls are mostly 128 rows high (as DrawWrapped draws them); sprite
        // posts and masked middle textures are unwrapped.
        if (drawers_avx2)
        {
            if (dc_texheight == 128)
            {
                DrawColumnAVX2<Indexes::Rows128>(dest, count, ColumnFrac() << 9, (uint32_t)dc_iscale << 9,
                                                 dc_source, dc_colormap);
                return;
            }
            if (dc_texheight == 0)
            {
                DrawColumnAVX2<Indexes::RowsUnwrapped>(dest, count, ColumnFrac(), (uint32_t)dc_iscale, dc_source,
                                                       dc_colormap);
                return;
            }
        }
#endif
        DrawColumnWrapped(dest, count);
        return;
    }
    if (dc_texheight != 128)
    {
        DrawColumnWrapped(dest, count);
        return;
    }
    // Short wall columns, straight-line.
    const byte *colormap = dc_colormap;
    DrawRows<false>(dest, count, ColumnFrac() << 9, (uint32_t)dc_iscale << 9, 25, dc_source,
                    [colormap](byte *d, byte t) { *d = colormap[t]; });
}

void R_DrawTLColumn()
{
    int count = dc_yh - dc_yl + 1;
    if (count <= 0)
        return;
    CheckColumn("R_DrawColumn");
    byte *dest = ylookup[dc_yl] + columnofs[dc_x];
#if defined(TAVLIN_DRAW_AVX2)
    if (drawers_avx512 && count >= 8 && DrawTLColumnAVX512(dest, count))
        return;
#endif
    const byte *colormap = dc_colormap;
    const byte *tl = tranmap;
    DrawWrapped(dest, count,
                [colormap, tl](byte *d, byte t) { *d = tl[((unsigned)*d << 8) | colormap[t]]; });
}

void R_DrawTranslatedColumn()
{
    int count = dc_yh - dc_yl;
    if (count < 0)
        return;
    CheckColumn("R_DrawColumn");
    byte *dest = ylookup[dc_yl] + columnofs[dc_x];
    const fixed_t step = dc_iscale;
    fixed_t frac = dc_texturemid + (dc_yl - centery) * step;
    const byte *source = dc_source, *colormap = dc_colormap, *translation = dc_translation;
    do
    {
        *dest = colormap[translation[source[frac >> FIXED_SHIFT]]];
        dest += SCREENWIDTH;
        frac += step;
    } while (count--);
}

void R_DrawFuzzColumn()
{
    if (dc_yl == 0)
        dc_yl = 1;
    if (dc_yh == viewheight - 1)
        dc_yh = viewheight - 2;
    int count = dc_yh - dc_yl;
    if (count < 0)
        return;
    if ((unsigned)dc_x >= (unsigned)viewwidth || dc_yl < 1 || dc_yh > viewheight - 2)
        I_Error("R_DrawFuzzColumn: %i to %i at %i", dc_yl, dc_yh, dc_x);

    byte *dest = ylookup[dc_yl] + columnofs[dc_x];
    const byte *shade = fullcolormap + 6 * 256;
    do
    {
        *dest = shade[dest[fuzzoffset[fuzzpos]]];
        if (++fuzzpos == FUZZTABLE)
            fuzzpos = 0;
        dest += SCREENWIDTH;
    } while (count--);
}

namespace
{
// Draws count pixels of a span from dest to the right, from the packed
// position (x in the high half, y in the low half, 6.10 each).
inline void DrawSpanRows(byte *dest, int count, uint32_t position, uint32_t step, const byte *source,
                         const byte *colormap)
{
    // The flat offset: y (the top 6 bits of the low half) times 64 plus x
    // (the top 6 bits of the high half).
    auto spot = [](uint32_t p) { return ((p >> 4) & 0x0fc0) | (p >> 26); };

#if defined(__SSE2__)
    // The flat offsets of eight pixels at a time (the same 32-bit sums). In
    // 16-bit halves one shift leaves y and x in the low 6 bits of each, and
    // a multiply-add of the pair by (64, 1) gives y * 64 + x.
    if (count >= 8)
    {
        __m128i va = _mm_add_epi32(_mm_set1_epi32((int)position),
                                   _mm_setr_epi32(0, (int)step, (int)(2 * step), (int)(3 * step)));
        __m128i vb = _mm_add_epi32(va, _mm_set1_epi32((int)(4 * step)));
        const __m128i vstep = _mm_set1_epi32((int)(8 * step));
        const __m128i weights = _mm_set1_epi32(0x00010040);
        alignas(16) uint16_t spots[8];
        auto offsets = [&] {
            const __m128i a = _mm_madd_epi16(_mm_srli_epi16(va, 10), weights);
            const __m128i b = _mm_madd_epi16(_mm_srli_epi16(vb, 10), weights);
            _mm_store_si128((__m128i *)spots, _mm_packs_epi32(a, b));
            ReadBack(spots);
        };
        do
        {
            offsets();
            va = _mm_add_epi32(va, vstep);
            vb = _mm_add_epi32(vb, vstep);
#pragma GCC unroll 8
            for (int i = 0; i < 8; i++)
                dest[i] = colormap[source[spots[i]]];
            dest += 8;
            count -= 8;
        } while (count >= 8);
        if (count == 0)
            return;
        offsets();
        EightOrFewer(count, [&](int i) { dest[i] = colormap[source[spots[i]]]; });
        return;
    }
#else
    for (; count >= 8; count--)
    {
        *dest++ = colormap[source[spot(position)]];
        position += step;
    }
#endif
    // Short spans, straight-line from the last pixel.
    switch (count)
    {
    case 7:
        dest[6] = colormap[source[spot(position + 6 * step)]];
        [[fallthrough]];
    case 6:
        dest[5] = colormap[source[spot(position + 5 * step)]];
        [[fallthrough]];
    case 5:
        dest[4] = colormap[source[spot(position + 4 * step)]];
        [[fallthrough]];
    case 4:
        dest[3] = colormap[source[spot(position + 3 * step)]];
        [[fallthrough]];
    case 3:
        dest[2] = colormap[source[spot(position + 2 * step)]];
        [[fallthrough]];
    case 2:
        dest[1] = colormap[source[spot(position + step)]];
        [[fallthrough]];
    case 1:
        dest[0] = colormap[source[spot(position)]];
        break;
    default:
        break;
    }
}

#if defined(TAVLIN_DRAW_AVX2)
// The lit texels at the flat offsets spots[0 .. 7], in the low eight bytes.
TAVLIN_AVX2 inline __m128i LitEight(const int32_t *spots, const byte *source, const byte *colormap)
{
    __m128i v = _mm_setzero_si128();
#pragma GCC unroll 8
    for (int i = 0; i < 8; i++)
        v = _mm_insert_epi8(v, colormap[source[spots[i]]], i);
    return v;
}

// Spans where the processor has AVX2: the offsets of 32 pixels from four
// 256-bit registers, then the last 0 to 31.
TAVLIN_AVX2 void DrawSpanAVX2(byte *dest, int count, uint32_t position, uint32_t step, const byte *source,
                              const byte *colormap)
{
    __m256i sums = Sums8(position, step);
    const __m256i step8 = _mm256_set1_epi32((int)(8 * step));
    int32_t (&spots)[32] = avx2_indexes;
    auto pixel = [&](int i) { dest[i] = colormap[source[spots[i]]]; };
    // The lit texels of 32 pixels go into four registers of eight bytes
    // each (each load of the colormap inserts its byte: four chains side by
    // side), and to the span in one store.
    for (; count >= 32; count -= 32)
    {
        Indexes32<Indexes::Span>(spots, sums, step8);
        const __m128i lo = _mm_unpacklo_epi64(LitEight(spots, source, colormap), LitEight(spots + 8, source, colormap));
        const __m128i hi =
            _mm_unpacklo_epi64(LitEight(spots + 16, source, colormap), LitEight(spots + 24, source, colormap));
        _mm256_storeu_si256((__m256i *)(void *)dest, _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1));
        dest += 32;
    }
    if (count == 0)
        return;
    Indexes32<Indexes::Span>(spots, sums, step8);
    FewerThan32(count, pixel);
}
#endif
} // namespace

void R_DrawSpan()
{
    const uint32_t position =
        (((uint32_t)ds_xfrac << 10) & 0xffff0000u) | (((uint32_t)(ds_yfrac >> 6)) & 0xffffu);
    const uint32_t step = (((uint32_t)ds_xstep << 10) & 0xffff0000u) | (((uint32_t)(ds_ystep >> 6)) & 0xffffu);
    byte *dest = ylookup[ds_y] + columnofs[ds_x1];
    const int count = ds_x2 - ds_x1 + 1;
#if defined(TAVLIN_DRAW_AVX2)
    if (drawers_avx512 && count >= 8)
    {
        DrawSpanAVX512(dest, count, position, step, ds_source, ds_colormap);
        return;
    }
    if (drawers_avx2 && count >= 8)
    {
        DrawSpanAVX2(dest, count, position, step, ds_source, ds_colormap);
        return;
    }
#endif
    DrawSpanRows(dest, count, position, step, ds_source, ds_colormap);
}

void R_InitTranslationTables()
{
    translationtables = (byte *)Z_Malloc(256 * 3, PU_STATIC, nullptr);
    for (int i = 0; i < 256; i++)
    {
        if (i >= 0x70 && i <= 0x7f)
        {
            translationtables[i] = (byte)(0x60 + (i & 0xf));
            translationtables[i + 256] = (byte)(0x40 + (i & 0xf));
            translationtables[i + 512] = (byte)(0x20 + (i & 0xf));
        }
        else
            translationtables[i] = translationtables[i + 256] = translationtables[i + 512] = (byte)i;
    }
}

void R_InitBuffer(int width, int height)
{
    viewwindowx = (SCREENWIDTH - width) >> 1;
    for (int i = 0; i < width; i++)
        columnofs[i] = viewwindowx + i;
    viewwindowy = width == SCREENWIDTH ? 0 : (SCREENHEIGHT - 32 - height) >> 1;
    for (int i = 0; i < height; i++)
        ylookup[i] = screens[0] + (i + viewwindowy) * SCREENWIDTH;
}

void R_FillBackScreen()
{
    const char *name = gamemode == commercial ? "GRNROCK" : "FLOOR7_2";
    const byte *src = R_FlatData(R_FlatNumForName(name), PU_CACHE);
    byte *dest = screens[1];
    for (int y = 0; y < SCREENHEIGHT - 32; y++)
        for (int x = 0; x < SCREENWIDTH / 64; x++)
        {
            std::memcpy(dest, src + ((y & 63) << 6), 64);
            dest += 64;
        }

    if (scaledviewwidth == SCREENWIDTH)
        return;

    auto draw = [](int x, int y, const char *patchname) {
        int lump = W_GetNumForName(patchname);
        V_DrawPatch(x, y, 1, (const byte *)W_CacheLumpNum(lump, PU_CACHE), W_LumpLength(lump));
    };
    for (int x = 0; x < scaledviewwidth; x += 8)
        draw(viewwindowx + x, viewwindowy - 8, "brdr_t");
    for (int x = 0; x < scaledviewwidth; x += 8)
        draw(viewwindowx + x, viewwindowy + viewheight, "brdr_b");
    for (int y = 0; y < viewheight; y += 8)
        draw(viewwindowx - 8, viewwindowy + y, "brdr_l");
    for (int y = 0; y < viewheight; y += 8)
        draw(viewwindowx + scaledviewwidth, viewwindowy + y, "brdr_r");
    draw(viewwindowx - 8, viewwindowy - 8, "brdr_tl");
    draw(viewwindowx + scaledviewwidth, viewwindowy - 8, "brdr_tr");
    draw(viewwindowx - 8, viewwindowy + viewheight, "brdr_bl");
    draw(viewwindowx + scaledviewwidth, viewwindowy + viewheight, "brdr_br");
}

void R_VideoErase(unsigned ofs, int count)
{
    if (count <= 0 || ofs >= (unsigned)(SCREENWIDTH * SCREENHEIGHT) ||
        (unsigned)count > SCREENWIDTH * SCREENHEIGHT - ofs)
        return;
    std::memcpy(screens[0] + ofs, screens[1] + ofs, count);
}

void R_DrawViewBorder()
{
    if (scaledviewwidth == SCREENWIDTH)
        return;
    int top = (SCREENHEIGHT - 32 - viewheight) / 2;
    int side = (SCREENWIDTH - scaledviewwidth) / 2;

    // The top band and the left margin of the first view row.
    R_VideoErase(0, top * SCREENWIDTH + side);
    // The right margin of the last view row and the bottom band.
    R_VideoErase((viewheight + top) * SCREENWIDTH - side, top * SCREENWIDTH + side);
    // The side margins between: right of row i - 1 and left of row i.
    unsigned ofs = top * SCREENWIDTH + SCREENWIDTH - side;
    side <<= 1;
    for (int i = 1; i < viewheight; i++)
    {
        R_VideoErase(ofs, side);
        ofs += SCREENWIDTH;
    }
}
