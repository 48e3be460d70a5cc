#include "r_plane.h"

#include "i_system.h"
#include "r_data.h"
#include "r_sky.h"
#include "z_zone.h"

#include <cstring>

visplane_t *floorplane, *ceilingplane;

int16_t floorclip[MAX_SCREEN_WIDTH];
int16_t ceilingclip[MAX_SCREEN_WIDTH];

int16_t *openings;
int lastopening;

namespace
{
constexpr int MAXVISPLANES = 128; // hash chains

visplane_t *visplanes[MAXVISPLANES];
visplane_t *freehead;
visplane_t **freetail = &freehead;

int maxopenings;
// The first entries of the pool are never handed out, so that a base
// offset (index minus first column) is never negative.
constexpr int OPENINGS_START = MAX_SCREEN_WIDTH;

int spanstart[MAX_SCREEN_HEIGHT];
fixed_t cachedheight[MAX_SCREEN_HEIGHT];
fixed_t cacheddistance[MAX_SCREEN_HEIGHT];
fixed_t cachedxstep[MAX_SCREEN_HEIGHT];
fixed_t cachedystep[MAX_SCREEN_HEIGHT];

fixed_t planeheight;
lighttable_t **planezlight;
fixed_t basexscale, baseyscale;
fixed_t xoffs, yoffs;

inline unsigned visplane_hash(int picnum, int lightlevel, fixed_t height)
{
    return ((unsigned)picnum * 3 + (unsigned)lightlevel + (unsigned)height * 7) & (MAXVISPLANES - 1);
}

visplane_t *new_visplane(unsigned hash)
{
    visplane_t *check = freehead;
    if (!check)
    {
        check = (visplane_t *)Z_Calloc(1, sizeof(*check), PU_STATIC, nullptr);
        check->top = check->topbuf + 1;
        check->bottom = check->bottombuf + 1;
    }
    else if (!(freehead = freehead->next))
        freetail = &freehead;
    check->next = visplanes[hash];
    visplanes[hash] = check;
    return check;
}

void R_MapPlane(int y, int x1, int x2)
{
    if (x2 < x1 || x1 < 0 || x2 >= viewwidth || (unsigned)y >= (unsigned)viewheight)
        I_Error("R_MapPlane: %i, %i at %i", x1, x2, y);

    fixed_t distance;
    if (planeheight != cachedheight[y])
    {
        cachedheight[y] = planeheight;
        distance = cacheddistance[y] = FixedMul(planeheight, yslope[y]);
        ds_xstep = cachedxstep[y] = FixedMul(distance, basexscale);
        ds_ystep = cachedystep[y] = FixedMul(distance, baseyscale);
    }
    else
    {
        distance = cacheddistance[y];
        ds_xstep = cachedxstep[y];
        ds_ystep = cachedystep[y];
    }

    fixed_t length = FixedMul(distance, distscale[x1]);
    unsigned angle = (viewangle + xtoviewangle[x1]) >> ANGLE_TO_FINE_SHIFT;
    ds_xfrac = viewx + FixedMul(finecosine[angle], length) + xoffs;
    ds_yfrac = -viewy - FixedMul(finesine[angle], length) + yoffs;

    if (fixedcolormap)
        ds_colormap = fixedcolormap;
    else
    {
        unsigned index = (unsigned)distance >> LIGHT_Z_SHIFT;
        if (index >= MAX_LIGHT_Z)
            index = MAX_LIGHT_Z - 1;
        ds_colormap = planezlight[index];
    }

    ds_y = y;
    ds_x1 = x1;
    ds_x2 = x2;
    R_DrawSpan();
}

void R_MakeSpans(int x, unsigned t1, unsigned b1, unsigned t2, unsigned b2)
{
    for (; t1 < t2 && t1 <= b1; t1++)
        R_MapPlane(t1, spanstart[t1], x - 1);
    for (; b1 > b2 && b1 >= t1; b1--)
        R_MapPlane(b1, spanstart[b1], x - 1);
    while (t2 < t1 && t2 <= b2)
        spanstart[t2++] = x;
    while (b2 > b1 && b2 >= t2)
        spanstart[b2--] = x;
}

void R_DrawSky(visplane_t *pl)
{
    dc_colormap = fullcolormap;
    dc_texturemid = skytexturemid;
    dc_texheight = textureheight[skytexture] >> FIXED_SHIFT;
    dc_iscale = pspriteiscale;
    for (int x = pl->minx; x <= pl->maxx; x++)
    {
        if (pl->top[x] > pl->bottom[x])
            continue;
        dc_yl = pl->top[x];
        dc_yh = pl->bottom[x];
        dc_x = x;
        dc_source = R_GetColumn(skytexture, (int)((viewangle + xtoviewangle[x]) >> 22));
        colfunc();
    }
}

void R_DrawFlat(visplane_t *pl)
{
    int lump = R_FlatLumpNum(pl->picnum);
    ds_source = R_FlatData(lump - firstflat, PU_STATIC);
    xoffs = pl->xoffs;
    yoffs = pl->yoffs;
    // A plane more than 32,767 units from the eye is drawn at that distance.
    int64_t dz = (int64_t)pl->height - viewz;
    if (dz < 0)
        dz = -dz;
    planeheight = dz > MAXINT ? MAXINT : (fixed_t)dz;

    int light = (pl->lightlevel >> LIGHT_SEG_SHIFT) + extralight;
    if (light >= LIGHT_LEVELS)
        light = LIGHT_LEVELS - 1;
    if (light < 0)
        light = 0;
    planezlight = zlight[light];

    pl->top[pl->maxx + 1] = 0xffff;
    pl->top[pl->minx - 1] = 0xffff;

    int stop = pl->maxx + 1;
    for (int x = pl->minx; x <= stop; x++)
        R_MakeSpans(x, pl->top[x - 1], pl->bottom[x - 1], pl->top[x], pl->bottom[x]);

    R_ReleaseFlat(lump - firstflat);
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

void R_ClearPlanes()
{
    for (int i = 0; i < viewwidth; i++)
    {
        floorclip[i] = (int16_t)viewheight;
        ceilingclip[i] = -1;
    }

    for (int i = 0; i < MAXVISPLANES; i++)
        for (*freetail = visplanes[i]; *freetail; freetail = &(*freetail)->next)
            ;
    std::memset(visplanes, 0, sizeof visplanes);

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

    unsigned hash = visplane_hash(picnum, lightlevel, height);
    visplane_t *check;
    for (check = visplanes[hash]; check; check = check->next)
        if (height == check->height && picnum == check->picnum && lightlevel == check->lightlevel &&
            xoffs == check->xoffs && yoffs == check->yoffs)
            return check;

    check = new_visplane(hash);
    check->height = height;
    check->picnum = picnum;
    check->lightlevel = lightlevel;
    check->minx = viewwidth;
    check->maxx = -1;
    check->xoffs = xoffs;
    check->yoffs = yoffs;
    std::memset(check->top, 0xff, sizeof(uint16_t) * MAX_SCREEN_WIDTH);
    return check;
}

visplane_t *R_CheckPlane(visplane_t *pl, int start, int stop)
{
    int intrl, intrh, unionl, unionh;
    if (start < pl->minx)
        intrl = pl->minx, unionl = start;
    else
        unionl = pl->minx, intrl = start;
    if (stop > pl->maxx)
        intrh = pl->maxx, unionh = stop;
    else
        unionh = pl->maxx, intrh = stop;

    int x;
    for (x = intrl; x <= intrh && pl->top[x] == 0xffff; x++)
        ;

    if (x > intrh)
    {
        // Nothing is covered in the overlap: use the same plane.
        pl->minx = unionl;
        pl->maxx = unionh;
        return pl;
    }

    // Make a new visplane with the same values.
    unsigned hash = visplane_hash(pl->picnum, pl->lightlevel, pl->height);
    visplane_t *newpl = new_visplane(hash);
    newpl->height = pl->height;
    newpl->picnum = pl->picnum;
    newpl->lightlevel = pl->lightlevel;
    newpl->xoffs = pl->xoffs;
    newpl->yoffs = pl->yoffs;
    newpl->minx = start;
    newpl->maxx = stop;
    std::memset(newpl->top, 0xff, sizeof(uint16_t) * MAX_SCREEN_WIDTH);
    return newpl;
}

void R_DrawPlanes()
{
    for (int i = 0; i < MAXVISPLANES; i++)
        for (visplane_t *pl = visplanes[i]; pl; pl = pl->next)
        {
            if (pl->minx > pl->maxx)
                continue;
            if (pl->picnum == skyflatnum)
                R_DrawSky(pl);
            else
                R_DrawFlat(pl);
        }
}

int R_CountPlanes()
{
    int n = 0;
    for (int i = 0; i < MAXVISPLANES; i++)
        for (visplane_t *pl = visplanes[i]; pl; pl = pl->next)
            n++;
    return n;
}
