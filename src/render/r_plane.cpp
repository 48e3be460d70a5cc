#include "r_plane.h"

#include "i_system.h"
#include "r_data.h"
#include "r_sky.h"
#include "z_zone.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <emmintrin.h>
#include <vector>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TAVLIN_PLANE_WIDE 1
#endif

visplane_t *floorplane, *ceilingplane;

int16_t floorclip[MAX_SCREEN_WIDTH];
int16_t ceilingclip[MAX_SCREEN_WIDTH];

int16_t *openings;
int lastopening;

namespace
{
// The planes are drawn by the chains of visplane_hash, newest first in
// each.
constexpr int MAXVISPLANES = 128;
// The flats R_DrawPlanes has locked in this frame: their data by flat
// number (null for the others) and their numbers.
std::vector<const byte *> heldsource;
std::vector<int> heldflats;

// Forgets the locked flats (left by a frame stopped by an error, or whose
// blocks the zone has dropped).
void R_ForgetFlats()
{
    for (int flat : heldflats)
        heldsource[flat] = nullptr;
    heldflats.clear();
}

// Every visplane made so far (zone blocks kept from frame to frame); the
// first planesused are this frame's.
std::vector<visplane_t *> planepool;
size_t planesused;
// This frame's planes in drawing order (R_DrawPlanes).
std::vector<visplane_t *> draworder;

// R_FindPlane's lookup, kept apart from the planes (whose values have
// mostly left the cache by the time a subsector asks for them): chains by
// all five values, newest first, so that the first match is the newest
// plane with those values. The chains link places in the pool plus one (0
// ends a chain); keyheads is cleared each frame.
constexpr int KEYCHAINS = 512;
uint32_t keyheads[KEYCHAINS];
struct planekey_t
{
    fixed_t height;
    int picnum, lightlevel;
    fixed_t xoffs, yoffs;
    uint32_t next;   // the next older plane of the lookup chain
    uint32_t hash;   // the plane's place in the drawing order (visplane_hash)
    uint32_t unused; // (32 bytes an entry)
};
// By place in the pool: this frame's planes.
std::vector<planekey_t> planekeys;

int maxopenings;
// The first entries of the pool are never handed out, so that a base
// offset (index minus first column) is never negative.
constexpr int OPENINGS_START = MAX_SCREEN_WIDTH;

int spanstart[MAX_SCREEN_HEIGHT];
// Per row, the values of the spans of planes at the height cachedheight[y]
// (cleared each frame; a plane at the eye's height keeps what the row held).
fixed_t cachedheight[MAX_SCREEN_HEIGHT];
struct rowcache_t
{
    fixed_t distance, xstep, ystep;
    unsigned light; // index into the plane's light tables by distance
};
rowcache_t rowcache[MAX_SCREEN_HEIGHT];

fixed_t basexscale, baseyscale;

// Per view column, what a span starting there needs of the view angle: the
// cosine and sine of the column's angle and its distance scale (filled
// by R_DrawPlanes for the frame's first flat).
struct spancolumn_t
{
    fixed_t cosine, sine, distscale, unused;
};
alignas(32) spancolumn_t spancolumns[MAX_SCREEN_WIDTH];

void R_SpanColumns()
{
    for (int x = 0; x < viewwidth; x++)
    {
        const unsigned angle = (viewangle + xtoviewangle[x]) >> ANGLE_TO_FINE_SHIFT;
        spancolumns[x] = {finecosine[angle], finesine[angle], distscale[x], 0};
    }
}

#if defined(TAVLIN_PLANE_WIDE)
// The same eight columns at a time, the sines and cosines gathered.
__attribute__((target("avx2"))) void R_SpanColumnsAVX2()
{
    int x = 0;
    for (; x + 8 <= viewwidth; x += 8)
    {
        const __m256i angle = _mm256_srli_epi32(
            _mm256_add_epi32(_mm256_set1_epi32((int)viewangle), _mm256_loadu_si256((const __m256i *)(xtoviewangle + x))),
            ANGLE_TO_FINE_SHIFT);
        const __m256i c = _mm256_i32gather_epi32((const int *)finecosine, angle, 4);
        const __m256i sn = _mm256_i32gather_epi32((const int *)finesine, angle, 4);
        const __m256i d = _mm256_loadu_si256((const __m256i *)(distscale + x));
        const __m256i zero = _mm256_setzero_si256();
        // Columns 0 1 4 5 and 2 3 6 7 as (cosine, sine) and (scale, 0) pairs.
        const __m256i cs01 = _mm256_unpacklo_epi32(c, sn), cs23 = _mm256_unpackhi_epi32(c, sn);
        const __m256i d01 = _mm256_unpacklo_epi32(d, zero), d23 = _mm256_unpackhi_epi32(d, zero);
        const __m256i col04 = _mm256_unpacklo_epi64(cs01, d01), col15 = _mm256_unpackhi_epi64(cs01, d01);
        const __m256i col26 = _mm256_unpacklo_epi64(cs23, d23), col37 = _mm256_unpackhi_epi64(cs23, d23);
        __m256i *out = (__m256i *)(spancolumns + x);
        _mm256_store_si256(out, _mm256_permute2x128_si256(col04, col15, 0x20));
        _mm256_store_si256(out + 1, _mm256_permute2x128_si256(col26, col37, 0x20));
        _mm256_store_si256(out + 2, _mm256_permute2x128_si256(col04, col15, 0x31));
        _mm256_store_si256(out + 3, _mm256_permute2x128_si256(col26, col37, 0x31));
    }
    for (; x < viewwidth; x++)
    {
        const unsigned angle = (viewangle + xtoviewangle[x]) >> ANGLE_TO_FINE_SHIFT;
        spancolumns[x] = {finecosine[angle], finesine[angle], distscale[x], 0};
    }
}
#endif

// The values that the spans of the flat being drawn share.
struct flatplane_t
{
    fixed_t height;        // distance from the eye, up or down
    uint32_t xbase, ybase; // view position and flat offsets
    lighttable_t *const *zlight;
};
// Light tables that are all the fixed colour map.
lighttable_t *fixedzlight[MAX_LIGHT_Z];

inline unsigned visplane_hash(int picnum, int lightlevel, fixed_t height)
{
    return ((unsigned)picnum * 3 + (unsigned)lightlevel + (unsigned)height * 7) & (MAXVISPLANES - 1);
}

inline unsigned key_hash(fixed_t height, int picnum, int lightlevel, fixed_t xoffs, fixed_t yoffs)
{
    uint32_t h = (uint32_t)height * 0x9e3779b1u;
    h = (h ^ (uint32_t)picnum) * 0x85ebca6bu;
    h = (h ^ (uint32_t)lightlevel) * 0xc2b2ae35u;
    h = (h ^ (uint32_t)xoffs) * 0x27d4eb2fu;
    h = (h ^ (uint32_t)yoffs) * 0x165667b1u;
    return (h >> 23) & (KEYCHAINS - 1);
}

inline bool same_key(const planekey_t *pl, fixed_t height, int picnum, int lightlevel, fixed_t xoffs,
                     fixed_t yoffs)
{
    return height == pl->height && picnum == pl->picnum && lightlevel == pl->lightlevel && xoffs == pl->xoffs &&
           yoffs == pl->yoffs;
}

// Sets the top rows of columns x1..x2 (none when x2 < x1) to "not
// covered": up to three columns by single stores (the middle one may be an
// end), more by four or eight columns per store, the last store ending at
// x2 and maybe overlapping the one before it.
inline void clear_tops(uint16_t *top, int x1, int x2)
{
    int n = x2 - x1 + 1;
    if (n <= 0)
        return;
    if (n < 4)
    {
        top[x1] = top[(x1 + x2) >> 1] = top[x2] = 0xffff;
        return;
    }
    if (n < 8)
    {
        const uint64_t none = ~(uint64_t)0;
        std::memcpy(top + x1, &none, sizeof none);
        std::memcpy(top + x2 - 3, &none, sizeof none);
        return;
    }
    const __m128i none = _mm_set1_epi16(-1);
    for (int x = x1; x < x2 - 7; x += 8)
        _mm_storeu_si128((__m128i *)(top + x), none);
    _mm_storeu_si128((__m128i *)(top + x2 - 7), none);
}

// Is any of the columns x1..x2 (none when x2 < x1) covered? Read as
// clear_tops writes.
inline bool any_covered(const uint16_t *top, int x1, int x2)
{
    int n = x2 - x1 + 1;
    if (n <= 0)
        return false;
    if (n < 4)
        return (top[x1] & top[(x1 + x2) >> 1] & top[x2]) != 0xffff;
    if (n < 8)
    {
        uint64_t a, b;
        std::memcpy(&a, top + x1, sizeof a);
        std::memcpy(&b, top + x2 - 3, sizeof b);
        return (a & b) != ~(uint64_t)0;
    }
    const __m128i none = _mm_set1_epi16(-1);
    __m128i all = _mm_loadu_si128((const __m128i *)(top + x2 - 7));
    for (int x = x1; x < x2 - 7; x += 8)
        all = _mm_and_si128(all, _mm_loadu_si128((const __m128i *)(top + x)));
    return _mm_movemask_epi8(_mm_cmpeq_epi16(all, none)) != 0xffff;
}

// A new plane with these values (key its key_hash), first in its lookup
// chain, covering no column yet.
visplane_t *new_visplane(fixed_t height, int picnum, int lightlevel, fixed_t xoffs, fixed_t yoffs, unsigned key)
{
    if (planesused == planepool.size())
    {
        visplane_t *pl = (visplane_t *)Z_Calloc(1, sizeof(*pl), PU_STATIC, nullptr);
        pl->top = pl->topbuf + 1;
        pl->bottom = pl->bottombuf + 1;
        planepool.push_back(pl);
        planekeys.resize(planepool.size());
    }
    const size_t place = planesused++;
    visplane_t *check = planepool[place];
    planekeys[place] = {height, picnum, lightlevel, xoffs, yoffs, keyheads[key],
                        visplane_hash(picnum, lightlevel, height), 0};
    keyheads[key] = (uint32_t)place + 1;

    check->height = height;
    check->picnum = picnum;
    check->lightlevel = lightlevel;
    check->xoffs = xoffs;
    check->yoffs = yoffs;
    check->minx = viewwidth;
    check->maxx = -1;
    return check;
}

// A new visplane with the values of pl for columns start..stop.
[[gnu::noinline]] visplane_t *R_SplitPlane(const visplane_t *pl, int start, int stop)
{
    visplane_t *newpl = new_visplane(pl->height, pl->picnum, pl->lightlevel, pl->xoffs, pl->yoffs,
                                     key_hash(pl->height, pl->picnum, pl->lightlevel, pl->xoffs, pl->yoffs));
    newpl->minx = start;
    newpl->maxx = stop;
    clear_tops(newpl->top, start - 1, stop + 1);
    return newpl;
}

inline void R_MapPlane(const flatplane_t &pl, int y, int x1, int x2)
{
    if ((unsigned)x2 >= (unsigned)viewwidth || (unsigned)x1 > (unsigned)x2 || (unsigned)y >= (unsigned)viewheight)
        I_Error("R_MapPlane: %i, %i at %i", x1, x2, y);

    rowcache_t &row = rowcache[y];
    if (pl.height != cachedheight[y])
    {
        cachedheight[y] = pl.height;
        row.distance = FixedMul(pl.height, yslope[y]);
        row.xstep = FixedMul(row.distance, basexscale);
        row.ystep = FixedMul(row.distance, baseyscale);
        row.light = std::min((unsigned)row.distance >> LIGHT_Z_SHIFT, (unsigned)MAX_LIGHT_Z - 1);
    }
    const spancolumn_t &col = spancolumns[x1];
    const fixed_t length = FixedMul(row.distance, col.distscale);
    ds_xfrac = (fixed_t)(pl.xbase + (uint32_t)FixedMul(col.cosine, length));
    ds_yfrac = (fixed_t)(pl.ybase - (uint32_t)FixedMul(col.sine, length));
    ds_xstep = row.xstep;
    ds_ystep = row.ystep;
    ds_colormap = pl.zlight[row.light];
    ds_y = y;
    ds_x1 = x1;
    ds_x2 = x2;
    R_DrawSpan();
}

inline void R_MakeSpans(const flatplane_t &pl, int x, unsigned t1, unsigned b1, unsigned t2, unsigned b2)
{
    for (; t1 < t2 && t1 <= b1; t1++)
        R_MapPlane(pl, t1, spanstart[t1], x - 1);
    for (; b1 > b2 && b1 >= t1; b1--)
        R_MapPlane(pl, b1, spanstart[b1], x - 1);
    while (t2 < t1 && t2 <= b2)
        spanstart[t2++] = x;
    while (b2 > b1 && b2 >= t2)
        spanstart[b2--] = x;
}

// Sky rows waiting to be drawn, per column: skytop[x]..skybottom[x], none
// where the top is below the bottom. A sky pixel depends only on its column
// and row, so the rows of different sky planes that meet or overlap in a
// column are drawn as one column; the runs are drawn before any flat is
// (and at the end), so that no pixel is drawn in another order against a
// flat. The rows are below 32,768, the uncovered top (0xffff) of a plane
// reads as -1.
struct skyruns_t
{
    int16_t top[MAX_SCREEN_WIDTH];
    int16_t bottom[MAX_SCREEN_WIDTH];
    int minx = MAX_SCREEN_WIDTH, maxx = -1; // the columns that may hold runs
    skyruns_t()
    {
        for (int x = 0; x < MAX_SCREEN_WIDTH; x++)
            top[x] = INT16_MAX, bottom[x] = -1;
    }
};
skyruns_t skyruns;

// The drawer's values for the sky, but for the column and its rows.
inline void R_SetSkyDrawer()
{
    dc_colormap = fullcolormap;
    dc_texturemid = skytexturemid;
    dc_texheight = textureheight[skytexture] >> FIXED_SHIFT;
    dc_iscale = pspriteiscale;
}

// Draws rows yl..yh of the sky in column x.
inline void R_DrawSkyColumn(int x, int yl, int yh)
{
    dc_yl = yl;
    dc_yh = yh;
    dc_x = x;
    dc_source = R_GetColumn(skytexture, (int)((viewangle + xtoviewangle[x]) >> 22));
    colfunc();
}

// Forgets the waiting sky runs (left by a frame stopped by an error).
void R_DropSky()
{
    for (int x = skyruns.minx; x <= skyruns.maxx; x++)
    {
        skyruns.top[x] = INT16_MAX;
        skyruns.bottom[x] = -1;
    }
    skyruns.minx = MAX_SCREEN_WIDTH;
    skyruns.maxx = -1;
}

// Draws the waiting sky runs.
void R_FlushSky()
{
    if (skyruns.minx > skyruns.maxx)
        return;
    R_SetSkyDrawer();
    for (int x = skyruns.minx; x <= skyruns.maxx; x++)
        if (skyruns.top[x] <= skyruns.bottom[x])
        {
            R_DrawSkyColumn(x, skyruns.top[x], skyruns.bottom[x]);
            skyruns.top[x] = INT16_MAX;
            skyruns.bottom[x] = -1;
        }
    skyruns.minx = MAX_SCREEN_WIDTH;
    skyruns.maxx = -1;
}

// Adds rows yl..yh of column x (none when yl is negative or above yh) to
// the waiting run of the column; a run they neither meet nor overlap is
// drawn first.
inline void R_AddSkyRows(int x, int yl, int yh)
{
    if (yl < 0 || yl > yh)
        return;
    int t = skyruns.top[x], b = skyruns.bottom[x];
    if (t <= b)
    {
        if (yl <= b + 1 && yh + 1 >= t)
        {
            skyruns.top[x] = (int16_t)std::min(t, yl);
            skyruns.bottom[x] = (int16_t)std::max(b, yh);
            return;
        }
        R_DrawSkyColumn(x, t, b);
    }
    skyruns.top[x] = (int16_t)yl;
    skyruns.bottom[x] = (int16_t)yh;
}

// Adds the rows of a sky plane to the waiting runs, eight columns at a time
// where no run has to be drawn.
void R_DrawSky(visplane_t *pl)
{
    const int16_t *top = (const int16_t *)pl->top, *bottom = (const int16_t *)pl->bottom;
    int x = pl->minx;
    const int stop = pl->maxx;
    skyruns.minx = std::min(skyruns.minx, x);
    skyruns.maxx = std::max(skyruns.maxx, stop);
    R_SetSkyDrawer();
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
    for (; x + 7 <= stop; x += 8)
    {
        __m128i yl = _mm_loadu_si128((const __m128i *)(top + x));
        __m128i yh = _mm_loadu_si128((const __m128i *)(bottom + x));
        __m128i t = _mm_loadu_si128((const __m128i *)(skyruns.top + x));
        __m128i b = _mm_loadu_si128((const __m128i *)(skyruns.bottom + x));
        __m128i nothing = _mm_or_si128(_mm_cmpgt_epi16(zero, yl), _mm_cmpgt_epi16(yl, yh));
        __m128i empty = _mm_cmpgt_epi16(t, b);
        __m128i apart = _mm_or_si128(_mm_cmpgt_epi16(yl, _mm_add_epi16(b, one)),
                                     _mm_cmpgt_epi16(t, _mm_add_epi16(yh, one)));
        if (_mm_movemask_epi8(_mm_andnot_si128(_mm_or_si128(nothing, empty), apart)))
        {
            for (int i = x; i < x + 8; i++)
                R_AddSkyRows(i, top[i], bottom[i]);
            continue;
        }
        t = _mm_or_si128(_mm_and_si128(nothing, t), _mm_andnot_si128(nothing, _mm_min_epi16(t, yl)));
        b = _mm_or_si128(_mm_and_si128(nothing, b), _mm_andnot_si128(nothing, _mm_max_epi16(b, yh)));
        _mm_storeu_si128((__m128i *)(skyruns.top + x), t);
        _mm_storeu_si128((__m128i *)(skyruns.bottom + x), b);
    }
    for (; x <= stop; x++)
        R_AddSkyRows(x, top[x], bottom[x]);
}

// The columns x..x+15 whose rows differ from those of the column before
// them, as bits from bit 0 up: R_MakeSpans does nothing for the others.
// Rows of uncovered columns (top 0xffff) count as equal whatever their
// bottoms, which are never 0xffff.
inline uint32_t changes16(const uint16_t *top, const uint16_t *bottom, int x)
{
    const __m128i none = _mm_set1_epi16(-1);
    auto same8 = [&](int at) {
        __m128i t0 = _mm_loadu_si128((const __m128i *)(top + at - 1));
        __m128i t1 = _mm_loadu_si128((const __m128i *)(top + at));
        __m128i b0 = _mm_loadu_si128((const __m128i *)(bottom + at - 1));
        __m128i b1 = _mm_loadu_si128((const __m128i *)(bottom + at));
        return _mm_and_si128(_mm_cmpeq_epi16(t0, t1), _mm_or_si128(_mm_cmpeq_epi16(b0, b1), _mm_cmpeq_epi16(t1, none)));
    };
    return ~(uint32_t)_mm_movemask_epi8(_mm_packs_epi16(same8(x), same8(x + 8))) & 0xffff;
}

// Makes the spans of a plane from its columns minx..minx + n - 1, taking
// the changed ones from changes() W at a time (the columns of the last
// group past the end are left out). All the groups are compared first, so
// that their loads do not wait on the spans drawn between them.
template <int W, uint32_t (*changes)(const uint16_t *, const uint16_t *, int)>
[[gnu::always_inline]] inline void R_ScanFlat(const flatplane_t &flat, const uint16_t *top, const uint16_t *bottom,
                                              int minx, int n)
{
    uint32_t bits[(MAX_SCREEN_WIDTH + 1 + W - 1) / W];
    const int groups = (n + W - 1) / W;
    for (int g = 0; g < groups; g++)
        bits[g] = changes(top, bottom, minx + g * W);
    if (n % W)
        bits[groups - 1] &= (uint32_t)((1ull << (n % W)) - 1);
    for (int g = 0; g < groups; g++)
        for (uint32_t b = bits[g]; b; b &= b - 1)
        {
            const int x = minx + g * W + std::countr_zero(b);
            R_MakeSpans(flat, x, top[x - 1], bottom[x - 1], top[x], bottom[x]);
        }
}

void R_ScanFlatSSE2(const flatplane_t &flat, const uint16_t *top, const uint16_t *bottom, int minx, int n)
{
    R_ScanFlat<16, changes16>(flat, top, bottom, minx, n);
}

#if defined(TAVLIN_PLANE_WIDE)
// The same 32 columns at a time where the processor has AVX2 (the 16-bit
// lanes packed to bytes) or AVX-512 (compares into mask registers).
__attribute__((target("avx2"))) inline uint32_t changes32_avx2(const uint16_t *top, const uint16_t *bottom, int x)
{
    const __m256i none = _mm256_set1_epi16(-1);
    __m256i same[2];
    for (int h = 0; h < 2; h++)
    {
        const int at = x + 16 * h;
        __m256i t0 = _mm256_loadu_si256((const __m256i *)(top + at - 1));
        __m256i t1 = _mm256_loadu_si256((const __m256i *)(top + at));
        __m256i b0 = _mm256_loadu_si256((const __m256i *)(bottom + at - 1));
        __m256i b1 = _mm256_loadu_si256((const __m256i *)(bottom + at));
        same[h] = _mm256_and_si256(_mm256_cmpeq_epi16(t0, t1),
                                   _mm256_or_si256(_mm256_cmpeq_epi16(b0, b1), _mm256_cmpeq_epi16(t1, none)));
    }
    // The pack interleaves the 128-bit halves: put them back in order.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi16(same[0], same[1]), 0xd8);
    return ~(uint32_t)_mm256_movemask_epi8(packed);
}

__attribute__((target("avx2"))) void R_ScanFlatAVX2(const flatplane_t &flat, const uint16_t *top,
                                                     const uint16_t *bottom, int minx, int n)
{
    R_ScanFlat<32, changes32_avx2>(flat, top, bottom, minx, n);
}

__attribute__((target("avx512f,avx512bw"))) inline uint32_t changes32_avx512(const uint16_t *top,
                                                                             const uint16_t *bottom, int x)
{
    const __m512i t0 = _mm512_loadu_si512((const void *)(top + x - 1));
    const __m512i t1 = _mm512_loadu_si512((const void *)(top + x));
    const __m512i b0 = _mm512_loadu_si512((const void *)(bottom + x - 1));
    const __m512i b1 = _mm512_loadu_si512((const void *)(bottom + x));
    const __mmask32 same = _mm512_cmpeq_epi16_mask(t0, t1) &
                           (_mm512_cmpeq_epi16_mask(b0, b1) | _mm512_cmpeq_epi16_mask(t1, _mm512_set1_epi16(-1)));
    return ~(uint32_t)same;
}

__attribute__((target("avx512f,avx512bw"))) void R_ScanFlatAVX512(const flatplane_t &flat, const uint16_t *top,
                                                                  const uint16_t *bottom, int minx, int n)
{
    R_ScanFlat<32, changes32_avx512>(flat, top, bottom, minx, n);
}
#endif

// Asks for the rows of a plane that its scan reads (columns minx - 1 to
// maxx + 32, none for an empty plane).
inline void R_PrefetchRows(const visplane_t *pl)
{
    const int minx = pl->minx, maxx = pl->maxx;
    if (minx > maxx)
        return;
    for (int x = minx - 1; x < maxx + 32; x += 32)
    {
        _mm_prefetch((const char *)(pl->top + x), _MM_HINT_T0);
        _mm_prefetch((const char *)(pl->bottom + x), _MM_HINT_T0);
    }
    _mm_prefetch((const char *)(pl->top + maxx + 32), _MM_HINT_T0);
    _mm_prefetch((const char *)(pl->bottom + maxx + 32), _MM_HINT_T0);
}

// Asks for the values of a plane (its first cache lines).
inline void R_PrefetchPlane(const visplane_t *pl)
{
    _mm_prefetch((const char *)pl, _MM_HINT_T0);
    _mm_prefetch((const char *)&pl->bottom, _MM_HINT_T0);
}

// Puts this frame's planes in drawing order: by hash chain, and in each
// chain newest first (the order of the chains' links), without reading the
// planes themselves.
void R_SortPlanes()
{
    const size_t n = planesused;
    draworder.resize(n);
    unsigned place[MAXVISPLANES] = {};
    for (size_t i = 0; i < n; i++)
        place[planekeys[i].hash]++;
    unsigned at = 0;
    for (unsigned &p : place)
    {
        const unsigned count = p;
        p = at;
        at += count;
    }
    for (size_t i = n; i-- > 0;)
        draworder[place[planekeys[i].hash]++] = planepool[i];
}

void R_DrawFlat(visplane_t *pl, const byte *source)
{
    ds_source = source;
    flatplane_t flat;
    // A plane more than 32,767 units from the eye is drawn at that distance.
    int64_t dz = (int64_t)pl->height - viewz;
    if (dz < 0)
        dz = -dz;
    flat.height = dz > MAXINT ? MAXINT : (fixed_t)dz;
    flat.xbase = (uint32_t)viewx + (uint32_t)pl->xoffs;
    flat.ybase = (uint32_t)pl->yoffs - (uint32_t)viewy;

    if (fixedcolormap)
    {
        if (fixedzlight[0] != fixedcolormap)
            std::fill(std::begin(fixedzlight), std::end(fixedzlight), fixedcolormap);
        flat.zlight = fixedzlight;
    }
    else
    {
        int light = (pl->lightlevel >> LIGHT_SEG_SHIFT) + extralight;
        if (light >= LIGHT_LEVELS)
            light = LIGHT_LEVELS - 1;
        if (light < 0)
            light = 0;
        flat.zlight = zlight[light];
    }

    // Columns minx..maxx + 1 (the last one uncovered).
    const int n = pl->maxx + 2 - pl->minx;
#if defined(TAVLIN_PLANE_WIDE)
    if (drawers_avx512)
    {
        R_ScanFlatAVX512(flat, pl->top, pl->bottom, pl->minx, n);
        return;
    }
    if (drawers_avx2)
    {
        R_ScanFlatAVX2(flat, pl->top, pl->bottom, pl->minx, n);
        return;
    }
#endif
    R_ScanFlatSSE2(flat, pl->top, pl->bottom, pl->minx, n);
}
} // namespace

void R_EnsureOpenings(int n)
{
    if (lastopening < OPENINGS_START)
        lastopening = OPENINGS_START;
    if (lastopening + n <= maxopenings)
        return;
    int newmax = maxopenings ? maxopenings : 65536;
    while (lastopening + n > newmax)
        newmax *= 2;
    openings = (int16_t *)Z_Realloc(openings, (size_t)newmax * sizeof(*openings), PU_STATIC, nullptr);
    maxopenings = newmax;
}

void R_InitPlanes()
{
    // Nothing to do: visplanes and the openings pool are made on demand.
}

void R_ResetPlanes()
{
    planepool.clear();
    planekeys.clear();
    draworder.clear();
    planesused = 0;
    heldsource.clear();
    heldflats.clear();
    std::memset(keyheads, 0, sizeof keyheads);
    R_DropSky();
    floorplane = ceilingplane = nullptr;
    openings = nullptr;
    maxopenings = 0;
    lastopening = 0;
}

void R_ClearPlanes()
{
    for (int i = 0; i < viewwidth; i++)
    {
        floorclip[i] = (int16_t)viewheight;
        ceilingclip[i] = -1;
    }

    planesused = 0;
    std::memset(keyheads, 0, sizeof keyheads);
    R_DropSky();

    lastopening = OPENINGS_START;
    R_EnsureOpenings(0);

    std::memset(cachedheight, 0, sizeof cachedheight);

    unsigned angle = (viewangle - ANGLE_90) >> ANGLE_TO_FINE_SHIFT;
    basexscale = FixedDiv(finecosine[angle], centerxfrac);
    baseyscale = -FixedDiv(finesine[angle], centerxfrac);
}

visplane_t *R_FindPlane(fixed_t height, int picnum, int lightlevel, fixed_t xoffs, fixed_t yoffs)
{
    if (picnum == skyflatnum)
        height = lightlevel = 0; // all skies map together

    const unsigned key = key_hash(height, picnum, lightlevel, xoffs, yoffs);
    for (uint32_t i = keyheads[key]; i; i = planekeys[i - 1].next)
        if (same_key(&planekeys[i - 1], height, picnum, lightlevel, xoffs, yoffs))
        {
            visplane_t *pl = planepool[i - 1];
            // Its values and rows are read when a wall of the subsector
            // marks it.
            _mm_prefetch((const char *)pl, _MM_HINT_T0);
            return pl;
        }

    return new_visplane(height, picnum, lightlevel, xoffs, yoffs, key);
}

visplane_t *R_CheckPlane(visplane_t *pl, int start, int stop)
{
    uint16_t *top = pl->top;
    const int minx = pl->minx, maxx = pl->maxx;
    // The new columns of the plane are not covered yet, nor are the columns
    // just outside its range (their tops stay 0xffff).
    if (minx > maxx)
    {
        clear_tops(top, start - 1, stop + 1);
        pl->minx = std::min(start, minx);
        pl->maxx = std::max(stop, maxx);
        return pl;
    }
    // A column of the overlap already covered takes another plane.
    if (any_covered(top, std::max(start, minx), std::min(stop, maxx)))
        return R_SplitPlane(pl, start, stop);
    if (start < minx)
    {
        clear_tops(top, start - 1, minx - 2);
        pl->minx = start;
    }
    if (stop > maxx)
    {
        clear_tops(top, maxx + 2, stop + 1);
        pl->maxx = stop;
    }
    return pl;
}

void R_DrawPlanes()
{
    // Each flat is locked the first time a plane shows it and stays locked
    // until all planes are drawn.
    if (heldsource.size() != (size_t)numflats)
    {
        heldflats.clear();
        heldsource.assign((size_t)numflats, nullptr);
    }
    R_ForgetFlats();
    bool columnsready = false;
    R_SortPlanes();
    const size_t n = draworder.size();
    // The rows of a plane were stored while the walls were drawn and have
    // mostly left the first-level cache: they are asked for while the plane
    // before it is drawn, and the values of a plane two planes earlier.
    if (n > 0)
        R_PrefetchPlane(draworder[0]);
    if (n > 1)
        R_PrefetchPlane(draworder[1]);
    if (n > 0)
        R_PrefetchRows(draworder[0]);
    for (size_t i = 0; i < n; i++)
    {
        visplane_t *pl = draworder[i];
        if (i + 2 < n)
            R_PrefetchPlane(draworder[i + 2]);
        if (i + 1 < n)
            R_PrefetchRows(draworder[i + 1]);
        if (pl->minx > pl->maxx)
            continue;
        if (pl->picnum == skyflatnum)
        {
            R_DrawSky(pl);
            continue;
        }
        R_FlushSky();
        if (!columnsready)
        {
#if defined(TAVLIN_PLANE_WIDE)
            if (drawers_avx2)
                R_SpanColumnsAVX2();
            else
#endif
                R_SpanColumns();
            columnsready = true;
        }
        const int flat = R_FlatLumpNum(pl->picnum) - firstflat;
        const byte *source = (unsigned)flat < (unsigned)numflats ? heldsource[flat] : nullptr;
        if (!source)
        {
            source = R_FlatData(flat, PU_STATIC); // stops on a bad number
            heldsource[flat] = source;
            heldflats.push_back(flat);
        }
        R_DrawFlat(pl, source);
    }
    R_FlushSky();
    for (int flat : heldflats)
        R_ReleaseFlat(flat);
    R_ForgetFlats();
}

int R_CountPlanes()
{
    return (int)planesused; // each of them is in a hash chain
}

void R_ForEachPlane(void (*f)(const visplane_t *pl, void *ctx), void *ctx)
{
    R_SortPlanes();
    for (const visplane_t *pl : draworder)
        f(pl, ctx);
}
