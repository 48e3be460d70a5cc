#include "r_segs.h"

#include "i_system.h"
#include "m_misc.h"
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
#include <cstring>
#include <utility>

uint32_t *drawsegcols;
angle_t rw_normalangle;
angle_t rw_angle1;
fixed_t rw_distance;
lighttable_t **walllights;

namespace
{
constexpr int HEIGHT_BITS = 12;
constexpr int HEIGHT_UNIT = 1 << HEIGHT_BITS;

bool markfloor, markceiling;
bool maskedtexture;
int toptexture, bottomtexture, midtexture;

int rw_x, rw_stopx;
angle_t rw_centerangle;
fixed_t rw_offset;
fixed_t rw_scale, rw_scalestep;
fixed_t rw_midtexturemid, rw_toptexturemid, rw_bottomtexturemid;

// Heights relative to the eye, and the screen rows of the wall's edges in
// 4.12 fixed point. They are kept in 64 bits: a height far from the eye
// (seen close up, more than about 8,192 units) projects beyond the 32-bit
// range, and the rows must still clip cleanly to the view.
int64_t worldtop, worldbottom, worldhigh, worldlow;
int64_t pixhigh, pixlow, pixhighstep, pixlowstep;
int64_t topfrac, topstep, bottomfrac, bottomstep;

// The full product of a height and a scale (FixedMul without truncation).
inline int64_t RowMul(int64_t a, int64_t b)
{
    return ((int64_t)a * b) >> FIXED_SHIFT;
}

int16_t *maskedtexturecol; // indexed by column while a wall is stored

// The reduction of a texture-mid value for a texture whose height is not a
// power of two: the signed remainder modulo the height.
fixed_t ReduceMid(fixed_t mid, int texnum)
{
    fixed_t h = textureheight[texnum];
    if (h & (h - FIXED_ONE))
        mid %= h;
    return mid;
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
// the edges at its first column. The column loop gets them by value: its own
// copy, which the stores into the clip and plane arrays cannot change, so the
// values are not read again per column.
struct WallColumns
{
    int x, stopx, vh;
    int16_t *ceil, *floor;
    uint16_t *ctop, *cbottom, *ftop, *fbottom;
    lighttable_t **lights;
    angle_t centerangle;
    fixed_t offset, distance, scale, scalestep;
    int64_t tfrac, tstep, bfrac, bstep, phigh, phighstep, plow, plowstep;
    int mid_tex, top_tex, bottom_tex;
    fixed_t midmid, topmid, bottommid;
    int midheight, topheight, bottomheight; // whole rows
    int16_t *maskedcols;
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

// The column loop, specialised by what the wall has: a one-sided middle
// texture, upper and lower textures, masked middle columns, and the ceiling
// and floor planes to mark.
template <bool MID, bool TOP, bool BOTTOM, bool MASKED, bool MARKC, bool MARKF>
void SegLoop(const WallColumns w)
{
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

using SegLoopFn = void (*)(WallColumns);

template <size_t... I>
constexpr std::array<SegLoopFn, sizeof...(I)> MakeSegLoops(std::index_sequence<I...>)
{
    // Index bits: 32 middle, 16 upper, 8 lower, 4 masked, 2 ceiling, 1 floor.
    // A middle texture (one-sided line) has none of the next three.
    return {{&SegLoop<(I & 32) != 0, (I & 32) == 0 && (I & 16) != 0, (I & 32) == 0 && (I & 8) != 0,
                      (I & 32) == 0 && (I & 4) != 0, (I & 2) != 0, (I & 1) != 0>...}};
}

constexpr std::array<SegLoopFn, 64> segloops = MakeSegLoops(std::make_index_sequence<64>());

void R_RenderSegLoop()
{
    WallColumns w;
    w.x = rw_x;
    w.stopx = rw_stopx;
    w.vh = viewheight;
    w.ceil = ceilingclip;
    w.floor = floorclip;
    w.ctop = markceiling ? ceilingplane->top : nullptr;
    w.cbottom = markceiling ? ceilingplane->bottom : nullptr;
    w.ftop = markfloor ? floorplane->top : nullptr;
    w.fbottom = markfloor ? floorplane->bottom : nullptr;
    w.lights = walllights;
    w.centerangle = rw_centerangle;
    w.offset = rw_offset;
    w.distance = rw_distance;
    w.scale = rw_scale;
    w.scalestep = rw_scalestep;
    w.tfrac = topfrac;
    w.tstep = topstep;
    w.bfrac = bottomfrac;
    w.bstep = bottomstep;
    w.phigh = pixhigh;
    w.phighstep = pixhighstep;
    w.plow = pixlow;
    w.plowstep = pixlowstep;
    w.mid_tex = midtexture;
    w.top_tex = toptexture;
    w.bottom_tex = bottomtexture;
    w.midmid = rw_midtexturemid;
    w.topmid = rw_toptexturemid;
    w.bottommid = rw_bottomtexturemid;
    w.midheight = textureheight[midtexture] >> FIXED_SHIFT;
    w.topheight = textureheight[toptexture] >> FIXED_SHIFT;
    w.bottomheight = textureheight[bottomtexture] >> FIXED_SHIFT;
    w.maskedcols = maskedtexturecol;

    int kind = (midtexture ? 32 : 0) | (toptexture ? 16 : 0) | (bottomtexture ? 8 : 0) | (maskedtexture ? 4 : 0) |
               (markceiling ? 2 : 0) | (markfloor ? 1 : 0);
    segloops[kind](w);
}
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

    if (start >= viewwidth || start > stop || start < 0 || stop >= viewwidth)
        I_Error("Bad R_RenderWallRange: %i to %i", start, stop);

    // Room for the masked columns and both clip copies of this wall; the
    // pool may move now, never while the wall is being drawn.
    R_EnsureOpenings(3 * (stop - start + 1));

    drawseg_t *ds = &drawsegs[ds_p];

    sidedef = curline->sidedef;
    linedef = curline->linedef;
    linedef->flags |= ML_MAPPED;

    rw_normalangle = curline->angle + ANGLE_90;
    angle_t offsetangle = (angle_t)(int32_t)((int32_t)rw_normalangle - (int32_t)rw_angle1);
    if ((int32_t)offsetangle < 0)
        offsetangle = 0u - offsetangle;
    if (offsetangle > ANGLE_90)
        offsetangle = ANGLE_90;
    angle_t distangle = ANGLE_90 - offsetangle;
    fixed_t hyp = R_PointToDist(curline->v1->x, curline->v1->y);
    rw_distance = FixedMul(hyp, finesine[distangle >> ANGLE_TO_FINE_SHIFT]);

    ds->x1 = rw_x = start;
    ds->x2 = stop;
    ds->curline = curline;
    rw_stopx = stop + 1;

    ds->scale1 = rw_scale = R_ScaleFromAngle(viewangle + xtoviewangle[start], rw_normalangle, rw_distance);
    if (stop > start)
    {
        ds->scale2 = R_ScaleFromAngle(viewangle + xtoviewangle[stop], rw_normalangle, rw_distance);
        ds->scalestep = rw_scalestep = (ds->scale2 - rw_scale) / (stop - start);
    }
    else
    {
        ds->scale2 = ds->scale1;
        ds->scalestep = rw_scalestep = 0;
    }

    worldtop = (int64_t)frontsector->ceilingheight - viewz;
    worldbottom = (int64_t)frontsector->floorheight - viewz;

    midtexture = toptexture = bottomtexture = 0;
    maskedtexture = false;
    ds->maskedtexturecol = CLIP_NONE;

    if (!backsector)
    {
        // A one-sided line.
        midtexture = texturetranslation[sidedef->midtexture];
        markfloor = markceiling = true;
        if (linedef->flags & ML_DONTPEGBOTTOM)
            rw_midtexturemid = frontsector->floorheight + textureheight[sidedef->midtexture] - viewz;
        else
            rw_midtexturemid = (fixed_t)worldtop;
        rw_midtexturemid += sidedef->rowoffset;
        rw_midtexturemid = ReduceMid(rw_midtexturemid, sidedef->midtexture);

        ds->silhouette = SILHOUETTE_BOTH;
        ds->sprtopclip = CLIP_SCREENHEIGHT;
        ds->sprbottomclip = CLIP_NEGONE;
        ds->bsilheight = MAXINT;
        ds->tsilheight = MININT;
    }
    else
    {
        ds->sprtopclip = ds->sprbottomclip = CLIP_NONE;
        ds->silhouette = 0;

        if (frontsector->floorheight > backsector->floorheight)
        {
            ds->silhouette = SILHOUETTE_BOTTOM;
            ds->bsilheight = frontsector->floorheight;
        }
        else if (backsector->floorheight > viewz)
        {
            ds->silhouette = SILHOUETTE_BOTTOM;
            ds->bsilheight = MAXINT;
        }

        if (frontsector->ceilingheight < backsector->ceilingheight)
        {
            ds->silhouette |= SILHOUETTE_TOP;
            ds->tsilheight = frontsector->ceilingheight;
        }
        else if (backsector->ceilingheight < viewz)
        {
            ds->silhouette |= SILHOUETTE_TOP;
            ds->tsilheight = MININT;
        }

        // Sprites behind a closed door are hidden.
        if (doorclosed || backsector->ceilingheight <= frontsector->floorheight)
        {
            ds->sprbottomclip = CLIP_NEGONE;
            ds->bsilheight = MAXINT;
            ds->silhouette |= SILHOUETTE_BOTTOM;
        }
        if (doorclosed || backsector->floorheight >= frontsector->ceilingheight)
        {
            ds->sprtopclip = CLIP_SCREENHEIGHT;
            ds->tsilheight = MININT;
            ds->silhouette |= SILHOUETTE_TOP;
        }

        worldhigh = (int64_t)backsector->ceilingheight - viewz;
        worldlow = (int64_t)backsector->floorheight - viewz;

        // No upper wall between two skies.
        if (frontsector->ceilingpic == skyflatnum && backsector->ceilingpic == skyflatnum)
            worldtop = worldhigh;

        markfloor = !(worldlow == worldbottom && backsector->floorpic == frontsector->floorpic &&
                      backsector->lightlevel == frontsector->lightlevel &&
                      backsector->floor_xoffs == frontsector->floor_xoffs &&
                      backsector->floor_yoffs == frontsector->floor_yoffs && frontsector->heightsec == -1 &&
                      backsector->floorlightsec == frontsector->floorlightsec);

        markceiling = !(worldhigh == worldtop && backsector->ceilingpic == frontsector->ceilingpic &&
                        backsector->lightlevel == frontsector->lightlevel &&
                        backsector->ceiling_xoffs == frontsector->ceiling_xoffs &&
                        backsector->ceiling_yoffs == frontsector->ceiling_yoffs &&
                        !(frontsector->heightsec != -1 && frontsector->ceilingpic != skyflatnum) &&
                        backsector->ceilinglightsec == frontsector->ceilinglightsec);

        if (backsector->ceilingheight <= frontsector->floorheight ||
            backsector->floorheight >= frontsector->ceilingheight)
            markceiling = markfloor = true; // a closed door

        if (worldhigh < worldtop)
        {
            toptexture = texturetranslation[sidedef->toptexture];
            if (linedef->flags & ML_DONTPEGTOP)
                rw_toptexturemid = (fixed_t)worldtop;
            else
                rw_toptexturemid = backsector->ceilingheight + textureheight[sidedef->toptexture] - viewz;
        }
        if (worldlow > worldbottom)
        {
            bottomtexture = texturetranslation[sidedef->bottomtexture];
            if (linedef->flags & ML_DONTPEGBOTTOM)
                rw_bottomtexturemid = (fixed_t)worldtop;
            else
                rw_bottomtexturemid = (fixed_t)worldlow;
        }
        rw_toptexturemid += sidedef->rowoffset;
        rw_bottomtexturemid += sidedef->rowoffset;
        rw_toptexturemid = ReduceMid(rw_toptexturemid, sidedef->toptexture);
        rw_bottomtexturemid = ReduceMid(rw_bottomtexturemid, sidedef->bottomtexture);

        if (sidedef->midtexture)
        {
            maskedtexture = true;
            ds->maskedtexturecol = lastopening - rw_x;
            maskedtexturecol = openings + ds->maskedtexturecol;
            lastopening += rw_stopx - rw_x;
        }
    }

    const bool segtextured = midtexture || toptexture || bottomtexture || maskedtexture;

    if (segtextured)
    {
        offsetangle = rw_normalangle - rw_angle1;
        if (offsetangle > ANGLE_180)
            offsetangle = 0u - offsetangle;
        if (offsetangle > ANGLE_90)
            offsetangle = ANGLE_90;
        rw_offset = FixedMul(hyp, finesine[offsetangle >> ANGLE_TO_FINE_SHIFT]);
        if (rw_normalangle - rw_angle1 < ANGLE_180)
            rw_offset = -rw_offset;
        rw_offset += sidedef->textureoffset + curline->offset;
        rw_centerangle = ANGLE_90 + viewangle - rw_normalangle;

        if (!fixedcolormap)
            ChooseWallLights(frontsector);
    }

    if (frontsector->heightsec == -1)
    {
        if (frontsector->floorheight >= viewz)
            markfloor = false; // the floor is above the eye
        if (frontsector->ceilingheight <= viewz && frontsector->ceilingpic != skyflatnum)
            markceiling = false; // the ceiling is below the eye
    }

    worldtop >>= 4;
    worldbottom >>= 4;

    topstep = -RowMul(rw_scalestep, worldtop);
    topfrac = (centeryfrac >> 4) - RowMul(worldtop, rw_scale);
    bottomstep = -RowMul(rw_scalestep, worldbottom);
    bottomfrac = (centeryfrac >> 4) - RowMul(worldbottom, rw_scale);

    if (backsector)
    {
        worldhigh >>= 4;
        worldlow >>= 4;
        if (worldhigh < worldtop)
        {
            pixhigh = (centeryfrac >> 4) - RowMul(worldhigh, rw_scale);
            pixhighstep = -RowMul(rw_scalestep, worldhigh);
        }
        if (worldlow > worldbottom)
        {
            pixlow = (centeryfrac >> 4) - RowMul(worldlow, rw_scale);
            pixlowstep = -RowMul(rw_scalestep, worldlow);
        }
    }

    if (markceiling)
    {
        if (ceilingplane)
            ceilingplane = R_CheckPlane(ceilingplane, rw_x, rw_stopx - 1);
        else
            markceiling = false;
    }
    if (markfloor)
    {
        if (floorplane)
            floorplane = R_CheckPlane(floorplane, rw_x, rw_stopx - 1);
        else
            markfloor = false;
    }

    R_RenderSegLoop();

    // Keep the clip arrays as they are after this wall for the sprites.
    const int count = rw_stopx - start;
    if (((ds->silhouette & SILHOUETTE_TOP) || maskedtexture) && ds->sprtopclip == CLIP_NONE)
    {
        std::memcpy(openings + lastopening, ceilingclip + start, count * sizeof(int16_t));
        ds->sprtopclip = lastopening - start;
        lastopening += count;
    }
    if (((ds->silhouette & SILHOUETTE_BOTTOM) || maskedtexture) && ds->sprbottomclip == CLIP_NONE)
    {
        std::memcpy(openings + lastopening, floorclip + start, count * sizeof(int16_t));
        ds->sprbottomclip = lastopening - start;
        lastopening += count;
    }

    if (maskedtexture && !(ds->silhouette & SILHOUETTE_TOP))
    {
        ds->silhouette |= SILHOUETTE_TOP;
        ds->tsilheight = MININT;
    }
    if (maskedtexture && !(ds->silhouette & SILHOUETTE_BOTTOM))
    {
        ds->silhouette |= SILHOUETTE_BOTTOM;
        ds->bsilheight = MAXINT;
    }
    drawsegcols[ds_p] = (ds->silhouette || ds->maskedtexturecol != CLIP_NONE)
                            ? (uint32_t)ds->x1 | ((uint32_t)ds->x2 << 16)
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
    rw_scalestep = ds->scalestep;
    spryscale = ds->scale1 + (x1 - ds->x1) * rw_scalestep;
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

    for (dc_x = x1; dc_x <= x2; dc_x++, spryscale += rw_scalestep)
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
