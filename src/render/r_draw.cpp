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

// Draws count pixels from dest down through the per-pixel function put:
// pixel i takes source[index(f + i * step)], where index is the 32-bit sum
// shifted right by `shift` (arithmetically when Signed). The indexes of
// eight pixels at a time are computed in two vector registers.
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
        do
        {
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
            va = _mm_add_epi32(va, vstep);
            vb = _mm_add_epi32(vb, vstep);
            // Unrolled also where the optimiser would keep a loop (-O2).
#pragma GCC unroll 8
            for (int i = 0; i < 8; i++)
            {
                if constexpr (Signed)
                    put(dest + i * SCREENWIDTH, source[idx[i]]);
                else
                    put(dest + i * SCREENWIDTH, source[(uint32_t)idx[i]]);
            }
            dest += 8 * SCREENWIDTH;
            count -= 8;
        } while (count >= 8);
        f = (uint32_t)_mm_cvtsi128_si32(va);
    }
#endif
    for (; count > 0; count--)
    {
        if constexpr (Signed)
            put(dest, source[(int32_t)f >> shift]);
        else
            put(dest, source[f >> shift]);
        dest += SCREENWIDTH;
        f += step;
    }
}

// Draws count pixels from dest down, through the per-pixel function put,
// with the wrapping rule of the opaque drawer.
template <typename Put> inline void DrawWrapped(byte *dest, int count, Put put)
{
    const byte *source = dc_source;
    fixed_t frac = dc_texturemid + (dc_yl - centery) * dc_iscale;
    const int h = dc_texheight;

    if (h & (h - 1))
    {
        // Not a power of two: wrap by whole texture heights.
        const uint32_t hf = (uint32_t)h << FIXED_SHIFT;
        int64_t f = (int64_t)frac % (int64_t)hf;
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
        DrawRows<true>(dest, count, (uint32_t)frac, (uint32_t)dc_iscale, FIXED_SHIFT, source, put);
        return;
    }
    if (h == 1)
    {
        DrawRows<false>(dest, count, 0, 0, 0, source, put);
        return;
    }
    // A power of two, 2^k: the row is bits 16 .. 16 + k - 1 of frac. Shifted
    // to the top of 32 bits, the sum wraps by itself and one shift gives the
    // row.
    const int k = __builtin_ctz((unsigned)h);
    const int up = FIXED_SHIFT - k;
    DrawRows<false>(dest, count, (uint32_t)frac << up, (uint32_t)dc_iscale << up, 32 - k, source, put);
}
} // namespace

void R_DrawColumn()
{
    int count = dc_yh - dc_yl + 1;
    if (count <= 0)
        return;
    CheckColumn("R_DrawColumn");
    const byte *colormap = dc_colormap;
    DrawWrapped(ylookup[dc_yl] + columnofs[dc_x], count, [colormap](byte *d, byte t) { *d = colormap[t]; });
}

void R_DrawTLColumn()
{
    int count = dc_yh - dc_yl + 1;
    if (count <= 0)
        return;
    CheckColumn("R_DrawColumn");
    const byte *colormap = dc_colormap;
    const byte *tl = tranmap;
    DrawWrapped(ylookup[dc_yl] + columnofs[dc_x], count,
                [colormap, tl](byte *d, byte t) { *d = tl[(*d << 8) + colormap[t]]; });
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

void R_DrawSpan()
{
    uint32_t position = (((uint32_t)ds_xfrac << 10) & 0xffff0000u) | (((uint32_t)(ds_yfrac >> 6)) & 0xffffu);
    uint32_t step = (((uint32_t)ds_xstep << 10) & 0xffff0000u) | (((uint32_t)(ds_ystep >> 6)) & 0xffffu);
    const byte *source = ds_source, *colormap = ds_colormap;
    byte *dest = ylookup[ds_y] + columnofs[ds_x1];
    int count = ds_x2 - ds_x1 + 1;

#if defined(__SSE2__)
    // The flat offsets of eight pixels at a time in two vector registers
    // (the same 32-bit sums, the same shifts and masks).
    if (count >= 8)
    {
        __m128i va = _mm_add_epi32(_mm_set1_epi32((int)position),
                                   _mm_setr_epi32(0, (int)step, (int)(2 * step), (int)(3 * step)));
        __m128i vb = _mm_add_epi32(va, _mm_set1_epi32((int)(4 * step)));
        const __m128i vstep = _mm_set1_epi32((int)(8 * step));
        const __m128i ymask = _mm_set1_epi32(0x0fc0);
        alignas(16) uint32_t spot[8];
        do
        {
            _mm_store_si128((__m128i *)spot,
                            _mm_or_si128(_mm_and_si128(_mm_srli_epi32(va, 4), ymask), _mm_srli_epi32(va, 26)));
            _mm_store_si128((__m128i *)(spot + 4),
                            _mm_or_si128(_mm_and_si128(_mm_srli_epi32(vb, 4), ymask), _mm_srli_epi32(vb, 26)));
            ReadBack(spot);
            va = _mm_add_epi32(va, vstep);
            vb = _mm_add_epi32(vb, vstep);
#pragma GCC unroll 8
            for (int i = 0; i < 8; i++)
                dest[i] = colormap[source[spot[i]]];
            dest += 8;
            count -= 8;
        } while (count >= 8);
        position = (uint32_t)_mm_cvtsi128_si32(va);
    }
#else
    while (count >= 4)
    {
        for (int i = 0; i < 4; i++)
        {
            unsigned spot = ((position >> 4) & 0x0fc0) | (position >> 26);
            position += step;
            *dest++ = colormap[source[spot]];
        }
        count -= 4;
    }
#endif
    while (count-- > 0)
    {
        unsigned spot = ((position >> 4) & 0x0fc0) | (position >> 26);
        position += step;
        *dest++ = colormap[source[spot]];
    }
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
