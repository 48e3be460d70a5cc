#include "r_segs.h"

#include "i_system.h"
#include "m_misc.h"
#include "p_setup.h"
#include "r_bsp.h"
#include "r_data.h"
#include "r_draw.h"
#include "r_plane.h"
#include "r_sky.h"
#include "r_things.h"
#include "vorndata.h"
#include "w_wad.h"
#include "z_zone.h"

#include <array>
#include <bit>
#include <cstring>
#include <utility>

#include <emmintrin.h>

uint32_t *drawsegcols;
angle_t rw_normalangle;
angle_t rw_angle1;
fixed_t rw_distance;
lighttable_t **walllights;
bool segloop_grouped = true;

namespace
{
constexpr int HEIGHT_BITS = 12;
constexpr int HEIGHT_UNIT = 1 << HEIGHT_BITS;

// The full product of a height and a scale (FixedMul without truncation).
inline int64_t RowMul(int64_t a, int64_t b)
{
    return ((int64_t)a * b) >> FIXED_SHIFT;
}

// The reduction of a texture-mid value for a texture whose height is not a
// power of two: the signed remainder modulo the height.
fixed_t ReduceMid(fixed_t mid, int texnum)
{
    fixed_t h = textureheight[texnum];
    if (h & (h - FIXED_ONE))
        mid %= h;
    return mid;
}

// The texture-mid value and the whole rows of one part of a wall: top is
// the height the texture's top row is pegged to, sidetex the side's texture
// of the part (it decides the reduction), tex the one drawn (animated).
inline void SetWallPart(fixed_t top, const side_t *side, int sidetex, int tex, fixed_t &mid, int &rows)
{
    mid = ReduceMid(top + side->rowoffset, sidetex);
    rows = textureheight[tex] >> FIXED_SHIFT;
}

void ChooseWallLights(const sector_t *sec)
{
    int lightnum = (sec->lightlevel >> LIGHT_SEG_SHIFT) + extralight;
    if (curline->v1->y == curline->v2->y)
        lightnum--;
    else if (curline->v1->x == curline->v2->x)
        lightnum++;
    if (lightnum < 0)
        walllights = scalelight[0];
    else if (lightnum >= LIGHT_LEVELS)
        walllights = scalelight[LIGHT_LEVELS - 1];
    else
        walllights = scalelight[lightnum];
}

// The values of one wall range that stay the same for all its columns, and
// the edges at its first column: the screen rows of the wall's edges in 4.12
// fixed point and their steps per column. They are kept in 64 bits: a height
// far from the eye (seen close up, more than about 8,192 units) projects
// beyond the 32-bit range, and the rows must still clip cleanly to the view.
struct WallColumns
{
    // Always set by the wall set-up.
    int x, stopx, vh;
    int16_t *ceil, *floor;
    fixed_t distance, scale, scalestep;
    int64_t tfrac, tstep, bfrac, bstep;
    int mid_tex, top_tex, bottom_tex;
    // Set only for the parts the wall has.
    int midheight = 0, topheight = 0, bottomheight = 0; // whole rows
    uint16_t *ctop = nullptr, *cbottom = nullptr, *ftop = nullptr, *fbottom = nullptr;
    lighttable_t **lights = nullptr;
    int16_t *maskedcols = nullptr;
    int64_t phigh = 0, phighstep = 0, plow = 0, plowstep = 0;
    angle_t centerangle = 0;
    fixed_t offset = 0, midmid = 0, topmid = 0, bottommid = 0;
};

// The texture column of screen column x.
inline int TextureColumn(const WallColumns &w, int x)
{
    unsigned angle = ((w.centerangle + xtoviewangle[x]) >> ANGLE_TO_FINE_SHIFT) & (FINE_ANGLES / 2 - 1);
    return (w.offset - FixedMul(finetangent[angle], w.distance)) >> FIXED_SHIFT;
}

// The column source of a wall texture. Consecutive columns of a near wall
// often show the same texture column: the previous result is reused while
// nothing but the column drawer ran in between (no cache allocation can have
// moved the data then).
struct ColumnCache
{
    int tex = -1, col = 0;
    const byte *source = nullptr;

    const byte *Get(int t, int c)
    {
        if (t != tex || c != col)
        {
            source = R_GetColumn(t, c);
            tex = t;
            col = c;
        }
        return source;
    }
};

// Light, step and column of screen column x for the drawer.
inline void PrepareColumn(const WallColumns &w, int x, fixed_t scale)
{
    unsigned index = (unsigned)scale >> LIGHT_SCALE_SHIFT;
    if (index >= MAX_LIGHT_SCALE)
        index = MAX_LIGHT_SCALE - 1;
    dc_colormap = w.lights[index];
    dc_x = x;
    dc_iscale = (fixed_t)(0xffffffffu / (unsigned)scale);
}

// Eight wall columns at a time: the edges and clip rows of a wall in 16-bit
// lanes. An edge is a 4.12 row that moves linearly across the wall; Lanes holds it for the eight columns of a group in 32 bits,
// which is exact while every value at the wall's columns fits (see
// FitsLanes; lanes past the wall's end may wrap, they are never used).
struct Lanes
{
    __m128i lo, hi, step8;

    Lanes(int64_t frac, int64_t step)
    {
        // Sums of 32-bit values wrap like the 64-bit ones cut to 32 bits.
        const uint32_t f = (uint32_t)frac, s = (uint32_t)step;
        lo = _mm_setr_epi32((int32_t)f, (int32_t)(f + s), (int32_t)(f + 2 * s), (int32_t)(f + 3 * s));
        hi = _mm_add_epi32(lo, _mm_set1_epi32((int32_t)(4 * s)));
        step8 = _mm_set1_epi32((int32_t)(8 * s));
    }

    // The whole rows of the eight columns, (edge + round) >> HEIGHT_BITS,
    // saturated to 16 bits (every use clamps them to the view's range).
    __m128i Rows(int round) const
    {
        const __m128i r = _mm_set1_epi32(round);
        return _mm_packs_epi32(_mm_srai_epi32(_mm_add_epi32(lo, r), HEIGHT_BITS),
                               _mm_srai_epi32(_mm_add_epi32(hi, r), HEIGHT_BITS));
    }

    void Next()
    {
        lo = _mm_add_epi32(lo, step8);
        hi = _mm_add_epi32(hi, step8);
    }
};

// Whether an edge stays well inside 32 bits over count columns (it is
// linear, so its ends decide).
inline bool FitsLanes(int64_t frac, int64_t step, int count)
{
    constexpr uint64_t LIMIT = uint64_t(1) << 30;
    const int64_t last = frac + (int64_t)(count - 1) * step;
    return (uint64_t)frac + LIMIT <= 2 * LIMIT && (uint64_t)last + LIMIT <= 2 * LIMIT;
}

// mask ? a : b, lane by lane.
inline __m128i Select(__m128i mask, __m128i a, __m128i b)
{
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

inline __m128i Load8(const void *p)
{
    return _mm_loadu_si128((const __m128i *)p);
}

inline void Store8(void *p, __m128i v)
{
    _mm_storeu_si128((__m128i *)p, v);
}

// The values of eight consecutive columns that the drawer needs and that
// depend on the column only: the light index and the scale (for the step),
// and the fine angle of the texture column (TextureColumn), worked out
// lane by lane. scale holds the columns' scales as the scalar loop sums
// them (32-bit wrapping sums).
struct GroupColumns
{
    alignas(16) uint32_t scale[8];
    alignas(16) uint32_t light[8];
    alignas(16) uint32_t angle[8];

    void Set(const WallColumns &w, int gx, __m128i scalelo, __m128i scalehi)
    {
        const __m128i maxlight = _mm_set1_epi32(MAX_LIGHT_SCALE - 1);
        const __m128i center = _mm_set1_epi32((int32_t)w.centerangle);
        const __m128i finemask = _mm_set1_epi32(FINE_ANGLES / 2 - 1);
        _mm_store_si128((__m128i *)scale, scalelo);
        _mm_store_si128((__m128i *)(scale + 4), scalehi);
        // (unsigned)scale >> LIGHT_SCALE_SHIFT is below 2^20: signed compares.
        const __m128i llo = _mm_srli_epi32(scalelo, LIGHT_SCALE_SHIFT);
        const __m128i lhi = _mm_srli_epi32(scalehi, LIGHT_SCALE_SHIFT);
        _mm_store_si128((__m128i *)light, Select(_mm_cmpgt_epi32(llo, maxlight), maxlight, llo));
        _mm_store_si128((__m128i *)(light + 4), Select(_mm_cmpgt_epi32(lhi, maxlight), maxlight, lhi));
        const __m128i alo = _mm_add_epi32(_mm_loadu_si128((const __m128i *)(xtoviewangle + gx)), center);
        const __m128i ahi = _mm_add_epi32(_mm_loadu_si128((const __m128i *)(xtoviewangle + gx + 4)), center);
        _mm_store_si128((__m128i *)angle, _mm_and_si128(_mm_srli_epi32(alo, ANGLE_TO_FINE_SHIFT), finemask));
        _mm_store_si128((__m128i *)(angle + 4), _mm_and_si128(_mm_srli_epi32(ahi, ANGLE_TO_FINE_SHIFT), finemask));
    }

    // TextureColumn of the group's column i.
    int Column(const WallColumns &w, int i) const
    {
        return (w.offset - FixedMul(finetangent[angle[i]], w.distance)) >> FIXED_SHIFT;
    }

    // PrepareColumn of the group's column i, at screen column x.
    void Prepare(const WallColumns &w, int i, int x) const
    {
        dc_colormap = w.lights[light[i]];
        dc_x = x;
        dc_iscale = (fixed_t)(0xffffffffu / scale[i]);
    }
};

// The scales of a group's eight columns in two sets of 32-bit lanes.
struct ScaleLanes
{
    __m128i lo, hi, step8;

    ScaleLanes(uint32_t scale, uint32_t step)
    {
        lo = _mm_setr_epi32((int32_t)scale, (int32_t)(scale + step), (int32_t)(scale + 2 * step),
                            (int32_t)(scale + 3 * step));
        hi = _mm_add_epi32(lo, _mm_set1_epi32((int32_t)(4 * step)));
        step8 = _mm_set1_epi32((int32_t)(8 * step));
    }

    void Next()
    {
        lo = _mm_add_epi32(lo, step8);
        hi = _mm_add_epi32(hi, step8);
    }
};

// Plane rows of the columns from p on: v in the valid lanes, the first
// count (all eight when count >= 8); the columns past the wall keep theirs.
// Before a wall marks its plane, no column of the wall's range is covered
// (R_CheckPlane): a column the wall does not mark stays uncovered (top
// 0xffff), and the plane drawers read no bottom row of an uncovered column
// but to tell it from 0xffff. So a whole group's rows are stored without
// loading the old ones (the bottom rows are seldom in the cache), any
// bottom but 0xffff in the lanes that mark nothing.
inline void StoreRows(uint16_t *p, __m128i v, __m128i valid, int count)
{
    Store8(p, count >= 8 ? v : Select(valid, v, Load8(p)));
}

// The column loop of a wall, eight columns per group: the clip rows, the
// plane marks and the rows to draw of the whole group first, then its
// drawing, column by column from the left as in the loop below. The
// last group may reach past the wall's end: its lanes there store back what
// they loaded. The caller makes sure the arrays hold eight entries from
// every group's first column.
template <bool MID, bool TOP, bool BOTTOM, bool MASKED, bool MARKC, bool MARKF>
void SegLoopGrouped(const WallColumns &w)
{
    // The arrays in locals: the vector stores may alias anything, the
    // locals stay in registers.
    int16_t *const ceil = w.ceil;
    int16_t *const floor = w.floor;
    uint16_t *const ctop = w.ctop, *const cbottom = w.cbottom, *const ftop = w.ftop, *const fbottom = w.fbottom;
    const int stopx = w.stopx;
    const __m128i one = _mm_set1_epi16(1);
    const __m128i lanes = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
    const __m128i vh = _mm_set1_epi16((int16_t)w.vh);
    const __m128i vh1 = _mm_set1_epi16((int16_t)(w.vh + 1));
    const __m128i minus1 = _mm_set1_epi16(-1);
    const __m128i minus2 = _mm_set1_epi16(-2);
    const __m128i zero = _mm_setzero_si128();
    // The two planes can be one visplane: the floor's bottom rows then keep
    // the ceiling's where the floor marks nothing.
    const bool sameplane = MARKC && MARKF && fbottom == cbottom;
    Lanes tfrac(w.tfrac, w.tstep), bfrac(w.bfrac, w.bstep);
    Lanes phigh(TOP ? w.phigh : 0, TOP ? w.phighstep : 0), plow(BOTTOM ? w.plow : 0, BOTTOM ? w.plowstep : 0);
    ScaleLanes scales((uint32_t)w.scale, (uint32_t)w.scalestep);
    GroupColumns cols;
    ColumnCache cache;
    if constexpr (MID)
    {
        // Neither the drawer nor a texture column's loading changes these.
        dc_texturemid = w.midmid;
        dc_texheight = w.midheight;
    }

    for (int gx = w.x; gx < stopx; gx += 8)
    {
        // Lanes of the wall's columns in this group.
        const __m128i valid = _mm_cmpgt_epi16(_mm_set1_epi16((int16_t)(stopx - gx)), lanes);
        const __m128i cl = Load8(ceil + gx), fl = Load8(floor + gx);
        const __m128i cl1 = _mm_add_epi16(cl, one);
        const __m128i fl1 = _mm_sub_epi16(fl, one);

        const __m128i yl = _mm_min_epi16(_mm_max_epi16(tfrac.Rows(HEIGHT_UNIT - 1), cl1), vh1);
        const __m128i yh = _mm_max_epi16(_mm_min_epi16(bfrac.Rows(0), fl1), minus2);
        const __m128i yl1 = _mm_sub_epi16(yl, one);
        const __m128i yh1 = _mm_add_epi16(yh, one);

        if constexpr (MARKC)
        {
            // Rows cl + 1 to min(yl, fl) - 1, where there are any.
            const __m128i bottom = _mm_min_epi16(yl1, fl1);
            const __m128i none = _mm_cmpgt_epi16(cl1, bottom);
            StoreRows(ctop + gx, _mm_or_si128(cl1, none), valid, stopx - gx);
            StoreRows(cbottom + gx, _mm_max_epi16(bottom, zero), valid, stopx - gx);
        }
        if constexpr (MARKF)
        {
            // Rows max(yh, cl) + 1 to fl - 1.
            const __m128i top = _mm_max_epi16(yh1, cl1);
            const __m128i none = _mm_cmpgt_epi16(top, fl1);
            if (sameplane)
            {
                const __m128i mark = _mm_andnot_si128(none, valid);
                Store8(ftop + gx, Select(mark, top, Load8(ftop + gx)));
                Store8(fbottom + gx, Select(mark, fl1, Load8(fbottom + gx)));
            }
            else
            {
                StoreRows(ftop + gx, _mm_or_si128(top, none), valid, stopx - gx);
                StoreRows(fbottom + gx, _mm_max_epi16(fl1, zero), valid, stopx - gx);
            }
        }

        if constexpr (MID)
        {
            // A one-sided wall closes its columns; it draws every one of
            // them (the drawer skips empty ones).
            Store8(ceil + gx, Select(valid, vh, cl));
            Store8(floor + gx, Select(valid, minus1, fl));
            alignas(16) int16_t row_yl[8], row_yh[8];
            _mm_store_si128((__m128i *)row_yl, yl);
            _mm_store_si128((__m128i *)row_yh, yh);
            const int count = stopx - gx < 8 ? stopx - gx : 8;
            cols.Set(w, gx, scales.lo, scales.hi);
            for (int i = 0; i < count; i++)
            {
                cols.Prepare(w, i, gx + i);
                dc_yl = row_yl[i];
                dc_yh = row_yh[i];
                dc_source = cache.Get(w.mid_tex, cols.Column(w, i));
                colfunc();
            }
            tfrac.Next();
            bfrac.Next();
            scales.Next();
            continue;
        }

        __m128i newcl = cl, drawtop = _mm_setzero_si128(), topmid = _mm_setzero_si128();
        if constexpr (TOP)
        {
            // The upper wall ends at min(max(edge, -1), fl - 1) (fl - 1
            // when the edge reaches fl, even below -1).
            const __m128i edge = phigh.Rows(0);
            topmid = Select(_mm_cmpgt_epi16(fl, edge), _mm_max_epi16(edge, minus1), fl1);
            drawtop = _mm_andnot_si128(_mm_cmpgt_epi16(yl, topmid), valid);
            newcl = Select(drawtop, topmid, yl1);
        }
        else if constexpr (MARKC)
            newcl = yl1;
        if constexpr (TOP || MARKC)
            Store8(ceil + gx, Select(valid, newcl, cl));

        __m128i drawbottom = _mm_setzero_si128(), bottommid = _mm_setzero_si128();
        if constexpr (BOTTOM)
        {
            // The lower wall starts at cl + 1 when the edge is at or above
            // the (new) ceiling clip, else at min(edge, vh).
            const __m128i edge = plow.Rows(HEIGHT_UNIT - 1);
            bottommid = Select(_mm_cmpgt_epi16(edge, newcl), _mm_min_epi16(edge, vh), _mm_add_epi16(newcl, one));
            drawbottom = _mm_andnot_si128(_mm_cmpgt_epi16(bottommid, yh), valid);
            Store8(floor + gx, Select(valid, Select(drawbottom, bottommid, yh1), fl));
        }
        else if constexpr (MARKF)
            Store8(floor + gx, Select(valid, yh1, fl));

        if constexpr (TOP || BOTTOM || MASKED)
        {
            const int count = stopx - gx < 8 ? stopx - gx : 8;
            unsigned draws = 0;
            if constexpr (TOP || BOTTOM)
                draws = (unsigned)_mm_movemask_epi8(_mm_packs_epi16(_mm_or_si128(drawtop, drawbottom), _mm_setzero_si128()));
            if (MASKED || draws)
                cols.Set(w, gx, scales.lo, scales.hi);
            if constexpr (MASKED)
                for (int i = 0; i < count; i++)
                    w.maskedcols[gx + i] = (int16_t)cols.Column(w, i);
            if (draws)
            {
                alignas(16) int16_t row_yl[8], row_yh[8], row_top[8], row_bottom[8];
                _mm_store_si128((__m128i *)row_yl, yl);
                _mm_store_si128((__m128i *)row_yh, yh);
                _mm_store_si128((__m128i *)row_top, topmid);
                _mm_store_si128((__m128i *)row_bottom, bottommid);
                const unsigned tops = TOP ? (unsigned)_mm_movemask_epi8(_mm_packs_epi16(drawtop, _mm_setzero_si128())) : 0u;
                for (; draws; draws &= draws - 1)
                {
                    const int i = std::countr_zero(draws);
                    const int x = gx + i;
                    const int texturecolumn = MASKED ? w.maskedcols[x] : cols.Column(w, i);
                    cols.Prepare(w, i, x);
                    if (TOP && (tops >> i & 1))
                    {
                        dc_yl = row_yl[i];
                        dc_yh = row_top[i];
                        dc_texturemid = w.topmid;
                        dc_source = cache.Get(w.top_tex, texturecolumn);
                        dc_texheight = w.topheight;
                        colfunc();
                    }
                    if constexpr (BOTTOM)
                        if (row_bottom[i] <= row_yh[i])
                        {
                            dc_yl = row_bottom[i];
                            dc_yh = row_yh[i];
                            dc_texturemid = w.bottommid;
                            dc_source = cache.Get(w.bottom_tex, texturecolumn);
                            dc_texheight = w.bottomheight;
                            colfunc();
                        }
                }
            }
        }

        tfrac.Next();
        bfrac.Next();
        scales.Next();
        if constexpr (TOP)
            phigh.Next();
        if constexpr (BOTTOM)
            plow.Next();
    }
}

// The column loop one column at a time, for the walls that the grouped
// loop does not take. Out of line: its set-up stays out of the common path.
template <bool MID, bool TOP, bool BOTTOM, bool MASKED, bool MARKC, bool MARKF>
[[gnu::noinline]] void SegLoopColumns(const WallColumns &wall)
{
    // A copy of its own, which the stores into the clip and plane arrays
    // and the drawer cannot change: the values are not read again per column.
    const WallColumns w = wall;

    int16_t *const ceil = w.ceil;
    int16_t *const floor = w.floor;
    const int vh = w.vh;
    fixed_t scale = w.scale;
    int64_t tfrac = w.tfrac, bfrac = w.bfrac, phigh = w.phigh, plow = w.plow;
    ColumnCache cache;

    for (int x = w.x; x < w.stopx; x++)
    {
        int cl = ceil[x], fl = floor[x];

        // yl and yh stay within one row outside the view, so that the clip
        // arrays (16-bit) and the plane rows never leave the view's range;
        // a row further out draws nothing either way.
        int64_t top64 = (tfrac + HEIGHT_UNIT - 1) >> HEIGHT_BITS;
        int yl = top64 <= cl ? cl + 1 : top64 > vh + 1 ? vh + 1 : (int)top64;

        if constexpr (MARKC)
        {
            int top = cl + 1;
            int bottom = yl - 1;
            if (bottom >= fl)
                bottom = fl - 1;
            if (top <= bottom)
            {
                w.ctop[x] = (uint16_t)top;
                w.cbottom[x] = (uint16_t)bottom;
            }
        }

        int64_t bottom64 = bfrac >> HEIGHT_BITS;
        int yh = bottom64 < -2 ? -2 : bottom64 >= fl ? fl - 1 : (int)bottom64;

        if constexpr (MARKF)
        {
            int top = yh + 1;
            int bottom = fl - 1;
            if (top <= cl)
                top = cl + 1;
            if (top <= bottom)
            {
                w.ftop[x] = (uint16_t)top;
                w.fbottom[x] = (uint16_t)bottom;
            }
        }

        if constexpr (MID)
        {
            PrepareColumn(w, x, scale);
            dc_yl = yl;
            dc_yh = yh;
            dc_texturemid = w.midmid;
            dc_source = cache.Get(w.mid_tex, TextureColumn(w, x));
            dc_texheight = w.midheight;
            colfunc();
            ceil[x] = (int16_t)vh;
            floor[x] = -1;
        }
        else
        {
            // The texture column and the drawer's values are worked out
            // only for a column that shows some texture.
            int texturecolumn = 0;
            bool prepared = false;
            if constexpr (MASKED)
                texturecolumn = TextureColumn(w, x);

            if constexpr (TOP)
            {
                int64_t mid64 = phigh >> HEIGHT_BITS;
                phigh += w.phighstep;
                int mid = mid64 >= fl ? fl - 1 : mid64 < -1 ? -1 : (int)mid64;
                if (mid >= yl)
                {
                    if constexpr (!MASKED)
                        texturecolumn = TextureColumn(w, x);
                    PrepareColumn(w, x, scale);
                    prepared = true;
                    dc_yl = yl;
                    dc_yh = mid;
                    dc_texturemid = w.topmid;
                    dc_source = cache.Get(w.top_tex, texturecolumn);
                    dc_texheight = w.topheight;
                    colfunc();
                    cl = mid;
                }
                else
                    cl = yl - 1;
                ceil[x] = (int16_t)cl;
            }
            else if constexpr (MARKC)
            {
                cl = yl - 1;
                ceil[x] = (int16_t)cl;
            }

            if constexpr (BOTTOM)
            {
                int64_t mid64 = (plow + HEIGHT_UNIT - 1) >> HEIGHT_BITS;
                plow += w.plowstep;
                int mid = mid64 <= cl ? cl + 1 : mid64 > vh ? vh : (int)mid64;
                if (mid <= yh)
                {
                    if (!prepared)
                    {
                        if constexpr (!MASKED)
                            texturecolumn = TextureColumn(w, x);
                        PrepareColumn(w, x, scale);
                    }
                    dc_yl = mid;
                    dc_yh = yh;
                    dc_texturemid = w.bottommid;
                    dc_source = cache.Get(w.bottom_tex, texturecolumn);
                    dc_texheight = w.bottomheight;
                    colfunc();
                    floor[x] = (int16_t)mid;
                }
                else
                    floor[x] = (int16_t)(yh + 1);
            }
            else if constexpr (MARKF)
                floor[x] = (int16_t)(yh + 1);

            if constexpr (MASKED)
                w.maskedcols[x] = (int16_t)texturecolumn;
        }

        scale += w.scalestep;
        tfrac += w.tstep;
        bfrac += w.bstep;
    }
}

// The column loop, specialised by what the wall has: a one-sided middle
// texture, upper and lower textures, masked middle columns, and the ceiling
// and floor planes to mark. Grouped when the arrays hold eight entries from
// the last group's first column and every edge fits the 32-bit lanes.
template <bool MID, bool TOP, bool BOTTOM, bool MASKED, bool MARKC, bool MARKF>
void SegLoop(const WallColumns &w)
{
    const int count = w.stopx - w.x;
    if (segloop_grouped && w.x + ((count - 1) & ~7) + 8 <= MAX_SCREEN_WIDTH && FitsLanes(w.tfrac, w.tstep, count) &&
        FitsLanes(w.bfrac, w.bstep, count) && (!TOP || FitsLanes(w.phigh, w.phighstep, count)) &&
        (!BOTTOM || FitsLanes(w.plow, w.plowstep, count)))
        SegLoopGrouped<MID, TOP, BOTTOM, MASKED, MARKC, MARKF>(w);
    else
        SegLoopColumns<MID, TOP, BOTTOM, MASKED, MARKC, MARKF>(w);
}

using SegLoopFn = void (*)(const WallColumns &);

template <size_t... I>
constexpr std::array<SegLoopFn, sizeof...(I)> MakeSegLoops(std::index_sequence<I...>)
{
    // Index bits: 32 middle, 16 upper, 8 lower, 4 masked, 2 ceiling, 1 floor.
    // A middle texture (one-sided line) has none of the next three.
    return {{&SegLoop<(I & 32) != 0, (I & 32) == 0 && (I & 16) != 0, (I & 32) == 0 && (I & 8) != 0,
                      (I & 32) == 0 && (I & 4) != 0, (I & 2) != 0, (I & 1) != 0>...}};
}

constexpr std::array<SegLoopFn, 64> segloops = MakeSegLoops(std::make_index_sequence<64>());

} // namespace

void R_StoreWallRange(int start, int stop)
{
    if (ds_p == maxdrawsegs)
    {
        int newmax = maxdrawsegs ? maxdrawsegs * 2 : 128;
        drawsegs = (drawseg_t *)Z_Realloc(drawsegs, newmax * sizeof(*drawsegs), PU_STATIC, nullptr);
        drawsegcols = (uint32_t *)Z_Realloc(drawsegcols, newmax * sizeof(*drawsegcols), PU_STATIC, nullptr);
        maxdrawsegs = newmax;
    }

    // 0 <= start <= stop < viewwidth.
    if ((unsigned)start > (unsigned)stop || (unsigned)stop >= (unsigned)viewwidth)
        I_Error("Bad R_RenderWallRange: %i to %i", start, stop);

    // Room for the masked columns and both clip copies of this wall; the
    // pool may move now, never while the wall is being drawn.
    R_EnsureOpenings(3 * (stop - start + 1));

    drawseg_t *ds = &drawsegs[ds_p];
    const seg_t *const line = curline;
    // The walk through the tree reads the seg and its vertexes only: the
    // line, the side and the planes' bottom rows are often not in the cache
    // yet. Their loads start here, to overlap rather than wait one by one;
    // so do those of the next seg's line and side (often the next wall).
    __builtin_prefetch(line->linedef);
    __builtin_prefetch(line->sidedef);
    if (line + 1 < segs + numsegs)
    {
        __builtin_prefetch(line[1].linedef);
        __builtin_prefetch(line[1].sidedef);
    }
    if (ceilingplane)
        __builtin_prefetch(ceilingplane->bottom + start);
    if (floorplane)
        __builtin_prefetch(floorplane->bottom + start);
    const sector_t *const front = frontsector;
    const sector_t *const back = backsector;
    const fixed_t vz = viewz;

    sidedef = line->sidedef;
    linedef = line->linedef;
    const side_t *const side = sidedef;

    const angle_t normalangle = line->angle + ANGLE_90;
    rw_normalangle = normalangle;
    angle_t offsetangle = (angle_t)(int32_t)((int32_t)normalangle - (int32_t)rw_angle1);
    if ((int32_t)offsetangle < 0)
        offsetangle = 0u - offsetangle;
    if (offsetangle > ANGLE_90)
        offsetangle = ANGLE_90;
    angle_t distangle = ANGLE_90 - offsetangle;
    fixed_t hyp = R_PointToDist(line->v1->x, line->v1->y);
    const fixed_t distance = FixedMul(hyp, finesine[distangle >> ANGLE_TO_FINE_SHIFT]);
    rw_distance = distance;

    WallColumns w;
    w.x = start;
    w.stopx = stop + 1;
    w.vh = viewheight;
    w.ceil = ceilingclip;
    w.floor = floorclip;
    w.distance = distance;

    ds->x1 = start;
    ds->x2 = stop;
    ds->curline = curline;

    fixed_t scale = R_ScaleFromAngle(viewangle + xtoviewangle[start], normalangle, distance);
    fixed_t scalestep = 0;
    ds->scale1 = scale;
    if (stop > start)
    {
        ds->scale2 = R_ScaleFromAngle(viewangle + xtoviewangle[stop], normalangle, distance);
        scalestep = (ds->scale2 - scale) / (stop - start);
    }
    else
        ds->scale2 = scale;
    ds->scalestep = scalestep;
    w.scale = scale;
    w.scalestep = scalestep;

    int64_t worldtop = (int64_t)front->ceilingheight - vz;
    int64_t worldbottom = (int64_t)front->floorheight - vz;
    int64_t worldhigh = 0, worldlow = 0;

    int midtexture = 0, toptexture = 0, bottomtexture = 0;
    bool maskedtexture = false, markfloor, markceiling;
    ds->maskedtexturecol = CLIP_NONE;

    if (!back)
    {
        // A one-sided line.
        midtexture = texturetranslation[side->midtexture];
        markfloor = markceiling = true;

        ds->silhouette = SILHOUETTE_BOTH;
        ds->sprtopclip = CLIP_SCREENHEIGHT;
        ds->sprbottomclip = CLIP_NEGONE;
        ds->bsilheight = MAXINT;
        ds->tsilheight = MININT;
    }
    else
    {
        ds->sprtopclip = ds->sprbottomclip = CLIP_NONE;
        int silhouette = 0;

        if (front->floorheight > back->floorheight)
        {
            silhouette = SILHOUETTE_BOTTOM;
            ds->bsilheight = front->floorheight;
        }
        else if (back->floorheight > vz)
        {
            silhouette = SILHOUETTE_BOTTOM;
            ds->bsilheight = MAXINT;
        }

        if (front->ceilingheight < back->ceilingheight)
        {
            silhouette |= SILHOUETTE_TOP;
            ds->tsilheight = front->ceilingheight;
        }
        else if (back->ceilingheight < vz)
        {
            silhouette |= SILHOUETTE_TOP;
            ds->tsilheight = MININT;
        }

        // Sprites behind a closed door are hidden.
        if (doorclosed || back->ceilingheight <= front->floorheight)
        {
            ds->sprbottomclip = CLIP_NEGONE;
            ds->bsilheight = MAXINT;
            silhouette |= SILHOUETTE_BOTTOM;
        }
        if (doorclosed || back->floorheight >= front->ceilingheight)
        {
            ds->sprtopclip = CLIP_SCREENHEIGHT;
            ds->tsilheight = MININT;
            silhouette |= SILHOUETTE_TOP;
        }
        ds->silhouette = silhouette;

        worldhigh = (int64_t)back->ceilingheight - vz;
        worldlow = (int64_t)back->floorheight - vz;

        // No upper wall between two skies.
        if (front->ceilingpic == skyflatnum && back->ceilingpic == skyflatnum)
            worldtop = worldhigh;

        markfloor = !(worldlow == worldbottom && back->floorpic == front->floorpic &&
                      back->lightlevel == front->lightlevel && back->floor_xoffs == front->floor_xoffs &&
                      back->floor_yoffs == front->floor_yoffs && front->heightsec == -1 &&
                      back->floorlightsec == front->floorlightsec);

        markceiling = !(worldhigh == worldtop && back->ceilingpic == front->ceilingpic &&
                        back->lightlevel == front->lightlevel && back->ceiling_xoffs == front->ceiling_xoffs &&
                        back->ceiling_yoffs == front->ceiling_yoffs &&
                        !(front->heightsec != -1 && front->ceilingpic != skyflatnum) &&
                        back->ceilinglightsec == front->ceilinglightsec);

        if (back->ceilingheight <= front->floorheight || back->floorheight >= front->ceilingheight)
            markceiling = markfloor = true; // a closed door

        if (worldhigh < worldtop)
            toptexture = texturetranslation[side->toptexture];
        if (worldlow > worldbottom)
            bottomtexture = texturetranslation[side->bottomtexture];

        if (side->midtexture)
        {
            maskedtexture = true;
            ds->maskedtexturecol = lastopening - start;
            w.maskedcols = openings + ds->maskedtexturecol;
            lastopening += stop + 1 - start;
        }
    }

    if (midtexture || toptexture || bottomtexture || maskedtexture)
    {
        offsetangle = normalangle - rw_angle1;
        if (offsetangle > ANGLE_180)
            offsetangle = 0u - offsetangle;
        if (offsetangle > ANGLE_90)
            offsetangle = ANGLE_90;
        fixed_t offset = FixedMul(hyp, finesine[offsetangle >> ANGLE_TO_FINE_SHIFT]);
        if (normalangle - rw_angle1 < ANGLE_180)
            offset = -offset;
        w.offset = offset + side->textureoffset + line->offset;
        w.centerangle = ANGLE_90 + viewangle - normalangle;

        if (!fixedcolormap)
            ChooseWallLights(front);
        w.lights = walllights;
    }

    if (front->heightsec == -1)
    {
        if (front->floorheight >= vz)
            markfloor = false; // the floor is above the eye
        if (front->ceilingheight <= vz && front->ceilingpic != skyflatnum)
            markceiling = false; // the ceiling is below the eye
    }

    if (markceiling)
    {
        if (ceilingplane)
        {
            ceilingplane = R_CheckPlane(ceilingplane, start, stop);
            w.ctop = ceilingplane->top;
            w.cbottom = ceilingplane->bottom;
        }
        else
            markceiling = false;
    }
    if (markfloor)
    {
        if (floorplane)
        {
            floorplane = R_CheckPlane(floorplane, start, stop);
            w.ftop = floorplane->top;
            w.fbottom = floorplane->bottom;
        }
        else
            markfloor = false;
    }

    // The textures' rows. The line's flags are read only now: the line is
    // seldom in the cache, and the work above need not wait for it.
    const int lineflags = linedef->flags;
    if (midtexture)
        SetWallPart(lineflags & ML_DONTPEGBOTTOM ? front->floorheight + textureheight[side->midtexture] - vz
                                                 : (fixed_t)worldtop,
                    side, side->midtexture, midtexture, w.midmid, w.midheight);
    if (toptexture)
        SetWallPart(lineflags & ML_DONTPEGTOP ? (fixed_t)worldtop
                                              : back->ceilingheight + textureheight[side->toptexture] - vz,
                    side, side->toptexture, toptexture, w.topmid, w.topheight);
    if (bottomtexture)
        SetWallPart(lineflags & ML_DONTPEGBOTTOM ? (fixed_t)worldtop : (fixed_t)worldlow, side, side->bottomtexture,
                    bottomtexture, w.bottommid, w.bottomheight);

    worldtop >>= 4;
    worldbottom >>= 4;

    const int64_t center = centeryfrac >> 4;
    w.tstep = -RowMul(scalestep, worldtop);
    w.tfrac = center - RowMul(worldtop, scale);
    w.bstep = -RowMul(scalestep, worldbottom);
    w.bfrac = center - RowMul(worldbottom, scale);

    if (back)
    {
        worldhigh >>= 4;
        worldlow >>= 4;
        if (worldhigh < worldtop)
        {
            w.phigh = center - RowMul(worldhigh, scale);
            w.phighstep = -RowMul(scalestep, worldhigh);
        }
        if (worldlow > worldbottom)
        {
            w.plow = center - RowMul(worldlow, scale);
            w.plowstep = -RowMul(scalestep, worldlow);
        }
    }

    w.mid_tex = midtexture;
    w.top_tex = toptexture;
    w.bottom_tex = bottomtexture;
    const int kind = (midtexture ? 32 : 0) | (toptexture ? 16 : 0) | (bottomtexture ? 8 : 0) |
                     (maskedtexture ? 4 : 0) | (markceiling ? 2 : 0) | (markfloor ? 1 : 0);
    segloops[kind](w);

    // Keep the clip arrays as they are after this wall for the sprites.
    const int count = stop + 1 - start;
    int silhouette = ds->silhouette;
    if (((silhouette & SILHOUETTE_TOP) || maskedtexture) && ds->sprtopclip == CLIP_NONE)
    {
        std::memcpy(openings + lastopening, ceilingclip + start, count * sizeof(int16_t));
        ds->sprtopclip = lastopening - start;
        lastopening += count;
    }
    if (((silhouette & SILHOUETTE_BOTTOM) || maskedtexture) && ds->sprbottomclip == CLIP_NONE)
    {
        std::memcpy(openings + lastopening, floorclip + start, count * sizeof(int16_t));
        ds->sprbottomclip = lastopening - start;
        lastopening += count;
    }

    if (maskedtexture && !(silhouette & SILHOUETTE_TOP))
    {
        silhouette |= SILHOUETTE_TOP;
        ds->tsilheight = MININT;
    }
    if (maskedtexture && !(silhouette & SILHOUETTE_BOTTOM))
    {
        silhouette |= SILHOUETTE_BOTTOM;
        ds->bsilheight = MAXINT;
    }
    ds->silhouette = silhouette;
    linedef->flags |= ML_MAPPED;
    drawsegcols[ds_p] = (silhouette || maskedtexture) ? (uint32_t)start | ((uint32_t)stop << 16)
                                                      : 0x7fffu; // x1 = 32767 > x2 = 0: overlaps nothing
    ds_p++;
}

void R_RenderMaskedSegRange(drawseg_t *ds, int x1, int x2)
{
    curline = ds->curline;

    const byte *tlmap = nullptr;
    int tranlump = curline->linedef->tranlump;
    if (tranlump >= 0 && translucency)
    {
        tlmap = main_tranmap;
        if (tranlump > 0 && tranlump - 1 < numlumps && W_LumpLength(tranlump - 1) >= 256 * 256)
            tlmap = (const byte *)W_CacheLumpNum(tranlump - 1, PU_STATIC);
        else
            tranlump = 0;
    }
    else
        tranlump = -1;
    if (tlmap)
    {
        colfunc = R_DrawTLColumn;
        tranmap = tlmap;
    }

    frontsector = curline->frontsector;
    backsector = curline->backsector;
    int texnum = texturetranslation[curline->sidedef->midtexture];

    sector_t tempsec;
    ChooseWallLights(R_FakeFlat(frontsector, &tempsec, nullptr, nullptr, false));

    int16_t *texcols = openings + ds->maskedtexturecol;
    const fixed_t scalestep = ds->scalestep;
    spryscale = ds->scale1 + (x1 - ds->x1) * scalestep;
    mfloorclip = R_DrawSegClip(ds->sprbottomclip);
    mceilingclip = R_DrawSegClip(ds->sprtopclip);

    if (curline->linedef->flags & ML_DONTPEGBOTTOM)
    {
        dc_texturemid = frontsector->floorheight > backsector->floorheight ? frontsector->floorheight
                                                                           : backsector->floorheight;
        dc_texturemid = dc_texturemid + textureheight[texnum] - viewz;
    }
    else
    {
        dc_texturemid = frontsector->ceilingheight < backsector->ceilingheight ? frontsector->ceilingheight
                                                                               : backsector->ceilingheight;
        dc_texturemid = dc_texturemid - viewz;
    }
    dc_texturemid += curline->sidedef->rowoffset;

    if (fixedcolormap)
        dc_colormap = fixedcolormap;

    for (dc_x = x1; dc_x <= x2; dc_x++, spryscale += scalestep)
    {
        if (texcols[dc_x] == COLUMN_DONE)
            continue;
        if (!fixedcolormap)
        {
            unsigned index = (unsigned)spryscale >> LIGHT_SCALE_SHIFT;
            if (index >= MAX_LIGHT_SCALE)
                index = MAX_LIGHT_SCALE - 1;
            dc_colormap = walllights[index];
        }

        int64_t t = ((int64_t)centeryfrac << FIXED_SHIFT) - (int64_t)dc_texturemid * spryscale;
        if (t + (int64_t)textureheight[texnum] * spryscale < 0 || t > (int64_t)MAX_SCREEN_HEIGHT << 32)
            continue; // entirely off screen
        sprtopscreen = (fixed_t)(t >> FIXED_SHIFT);
        dc_iscale = (fixed_t)(0xffffffffu / (unsigned)spryscale);

        R_DrawMaskedColumn(R_GetColumn(texnum, texcols[dc_x]) - 3);
        texcols[dc_x] = COLUMN_DONE;
    }

    if (tranlump > 0)
        W_CacheLumpNum(tranlump - 1, PU_CACHE);
    colfunc = R_DrawColumn;
}
