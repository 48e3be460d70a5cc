#include "r_things.h"

#include "d_player.h"
#include "i_system.h"
#include "m_bytes.h"
#include "m_misc.h"
#include "m_swap.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "r_bsp.h"
#include "r_data.h"
#include "r_segs.h"
#include "w_wad.h"
#include "z_zone.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

int numsprites;
spritedef_t *sprites;

vissprite_t *vissprites;
int num_vissprite;

const int16_t *mfloorclip;
const int16_t *mceilingclip;
fixed_t spryscale;
fixed_t sprtopscreen;

int16_t negonearray[MAX_SCREEN_WIDTH];
int16_t screenheightarray[MAX_SCREEN_WIDTH];

namespace
{
int num_vissprite_alloc;
vissprite_t **vissprite_ptrs;
int num_vissprite_ptrs;
uint64_t *sortkeys;
int num_sortkeys;

lighttable_t **spritelights;

spriteframe_t sprtemp[MAX_SPRITE_FRAMES];
int maxframe;
const char *spritename;

void R_InstallSpriteLump(int lump, unsigned frame, unsigned rotation, bool flipped)
{
    if (frame >= MAX_SPRITE_FRAMES || rotation > 8)
        I_Error("R_InstallSpriteLump: Bad frame characters in lump %i", lump);

    if ((int)frame > maxframe)
        maxframe = frame;

    if (rotation == 0)
    {
        // One picture for all directions; fills the slots still empty.
        for (int r = 0; r < 8; r++)
            if (sprtemp[frame].lump[r] == -1)
            {
                sprtemp[frame].lump[r] = lump - firstspritelump;
                sprtemp[frame].flip[r] = (byte)flipped;
                sprtemp[frame].rotate = 0;
            }
        return;
    }

    if (sprtemp[frame].lump[--rotation] == -1)
    {
        sprtemp[frame].lump[rotation] = lump - firstspritelump;
        sprtemp[frame].flip[rotation] = (byte)flipped;
        sprtemp[frame].rotate = 1;
    }
}

// The hash of the first four characters of a sprite lump name.
unsigned SpriteNameHash(const char *s)
{
    unsigned c[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4 && s[i]; i++)
        c[i] = (unsigned)(int)(signed char)s[i];
    return c[0] - 6 * c[1] + 2 * c[2] + 4 * c[3];
}

void R_InitSpriteDefs(const char *const *namelist)
{
    const int numentries = numspritelumps;
    if (!numentries || !namelist || !*namelist)
        return;

    numsprites = 0;
    while (namelist[numsprites])
        numsprites++;
    sprites = (spritedef_t *)Z_Calloc(numsprites, sizeof(*sprites), PU_STATIC, nullptr);

    // Chains of lumps by name hash; a chain lists later lumps first.
    std::vector<int> index(numentries, -1), next(numentries, -1);
    for (int i = 0; i < numentries; i++)
    {
        unsigned j = SpriteNameHash(lumpinfo[i + firstspritelump].name) % (unsigned)numentries;
        next[i] = index[j];
        index[j] = i;
    }

    for (int i = 0; i < numsprites; i++)
    {
        spritename = namelist[i];
        int j = index[SpriteNameHash(spritename) % (unsigned)numentries];
        if (j < 0)
            continue;

        for (auto &f : sprtemp)
        {
            f.rotate = -1;
            for (int r = 0; r < 8; r++)
            {
                f.lump[r] = -1;
                f.flip[r] = 0;
            }
        }
        maxframe = -1;
        do
        {
            const char *name = lumpinfo[j + firstspritelump].name;
            if (!strncmp(name, spritename, 4))
            {
                R_InstallSpriteLump(j + firstspritelump, (unsigned)(name[4] - 'A'), (unsigned)(name[5] - '0'), false);
                if (name[6])
                    R_InstallSpriteLump(j + firstspritelump, (unsigned)(name[6] - 'A'), (unsigned)(name[7] - '0'),
                                        true);
            }
        } while ((j = next[j]) >= 0);

        if ((sprites[i].numframes = ++maxframe) == 0)
            continue;
        for (int frame = 0; frame < maxframe; frame++)
        {
            switch (sprtemp[frame].rotate)
            {
            case -1:
                I_Error("R_InitSprites: No patches found for %.8s frame %c", spritename, frame + 'A');
            case 0:
                break;
            case 1:
                for (int r = 0; r < 8; r++)
                    if (sprtemp[frame].lump[r] == -1)
                        I_Error("R_InitSprites: Sprite %.8s frame %c is missing rotations", spritename, frame + 'A');
                break;
            }
        }
        sprites[i].spriteframes =
            (spriteframe_t *)Z_Malloc(maxframe * sizeof(spriteframe_t), PU_STATIC, nullptr);
        std::memcpy(sprites[i].spriteframes, sprtemp, maxframe * sizeof(spriteframe_t));
    }
}

vissprite_t *R_NewVisSprite()
{
    if (num_vissprite >= num_vissprite_alloc)
    {
        num_vissprite_alloc = num_vissprite_alloc ? num_vissprite_alloc * 2 : 128;
        vissprites =
            (vissprite_t *)Z_Realloc(vissprites, num_vissprite_alloc * sizeof(*vissprites), PU_STATIC, nullptr);
    }
    return &vissprites[num_vissprite++];
}

// Bands of 16 view columns: the sprite clipper's unit.
constexpr int BAND_SHIFT = 4;
constexpr int MAX_BANDS = (MAX_SCREEN_WIDTH + (1 << BAND_SHIFT) - 1) >> BAND_SHIFT;

// Sprite lumps were checked whole when the sprites were set up (width,
// column offsets and every column's posts inside the lump), so their
// header and offsets are read directly.
inline int PictureWidth(const byte *pic)
{
    return RdS16LE(pic);
}

inline uint32_t ColumnOffset(const byte *pic, int c)
{
    return RdU32LE(pic + 8 + 4 * c);
}

// What the posts of one column are drawn with: the column's screen placement
// and the rows left open between its clips (rows ceilingclip + 1 to
// floorclip - 1).
struct postdraw_t
{
    fixed_t top;      // the screen row of texel 0, fixed point
    fixed_t scale;    // screen rows per texel
    fixed_t iscale;   // texels per screen row
    fixed_t texturemid;
    int viewheight, centery;
};

// Draws the posts of a column through colfunc between the clips. A post is
// drawn when some of its rows are open and the rows drawn read only the
// post's pixels (and its pads): a post whose projection overflowed is not
// drawn.
inline void DrawPosts(const byte *column, const postdraw_t &pd, int floorclip, int ceilingclip)
{
    for (; column[0] != 0xff; column += column[1] + 4)
    {
        const int topdelta = column[0], length = column[1];
        const fixed_t topscreen = pd.top + pd.scale * topdelta;
        const fixed_t bottomscreen = topscreen + pd.scale * length;

        int yl = (topscreen + FIXED_ONE - 1) >> FIXED_SHIFT;
        int yh = (bottomscreen - 1) >> FIXED_SHIFT;
        if (yh >= floorclip)
            yh = floorclip - 1;
        if (yl <= ceilingclip)
            yl = ceilingclip + 1;
        if (yl > yh || yh >= pd.viewheight)
            continue;

        const fixed_t texturemid = pd.texturemid - (topdelta << FIXED_SHIFT);
        const int64_t f0 = (int64_t)texturemid + (int64_t)(yl - pd.centery) * pd.iscale;
        const int64_t f1 = f0 + (int64_t)(yh - yl) * pd.iscale;
        if (f0 < -FIXED_ONE || f1 >= ((int64_t)length + 1) << FIXED_SHIFT)
            continue;
        dc_yl = yl;
        dc_yh = yh;
        dc_source = column + 3;
        dc_texturemid = texturemid;
        colfunc();
    }
}

// The picture of a vissprite with columns x1..x2 (x1 <= x2). Fatal when a
// column would fall outside it.
inline const byte *SpritePicture(const vissprite_t *vis)
{
    // A resident sprite lump is used where it is; its cache pointer is
    // cleared whenever the zone purges it.
    const int lump = vis->patch + firstspritelump;
    if ((unsigned)lump >= (unsigned)numlumps)
        I_Error("R_DrawVisSprite: sprite lump %i out of range", lump);
    const byte *patch = (const byte *)lumpcache[lump];
    if (!patch)
        patch = (const byte *)W_CacheLumpNum(lump, PU_CACHE);
    const int width = PictureWidth(patch);

    // The texture column of view column x is (startfrac + (x - x1) *
    // xiscale) >> 16 in wrapping 32-bit arithmetic. When both ends lie in
    // the picture without wrapping, every column between them does too.
    const int64_t last = (int64_t)vis->startfrac + (int64_t)(vis->x2 - vis->x1) * vis->xiscale;
    const int64_t limit = (int64_t)width << FIXED_SHIFT;
    if (vis->startfrac < 0 || vis->startfrac >= limit || last < 0 || last >= limit)
    {
        uint32_t frac = (uint32_t)vis->startfrac;
        for (int x = vis->x1; x <= vis->x2; x++, frac += (uint32_t)vis->xiscale)
        {
            const int texturecolumn = (int32_t)frac >> FIXED_SHIFT;
            if (texturecolumn < 0 || texturecolumn >= width)
                I_Error("R_DrawSpriteRange: bad texturecolumn");
        }
    }
    return patch;
}

// Draws a vissprite (of its picture) between the clip arrays, indexed by
// view column. With open, only the columns whose bits are set are drawn (bit
// i of open[k] for column 16 * (x1 / 16 + k) + i): the others have no open
// row.
void R_DrawVisSprite(const vissprite_t *vis, const byte *patch, const int16_t *floorclip,
                     const int16_t *ceilingclip, const uint16_t *open = nullptr)
{
    const int x1 = vis->x1, x2 = vis->x2;
    const uint32_t startfrac = (uint32_t)vis->startfrac, step = (uint32_t)vis->xiscale;

    dc_colormap = vis->colormap;
    if (!dc_colormap)
        colfunc = R_DrawFuzzColumn;
    else if (vis->mobjflags & MF_TRANSLATION)
    {
        colfunc = R_DrawTranslatedColumn;
        dc_translation = translationtables + (((vis->mobjflags & MF_TRANSLATION) >> MF_TRANSSHIFT) - 1) * 256;
    }
    else if ((vis->mobjflags & MF_TRANSLUCENT) && translucency && main_tranmap)
    {
        colfunc = R_DrawTLColumn;
        tranmap = main_tranmap;
    }

    dc_iscale = vis->iscale;
    dc_texturemid = vis->texturemid;
    dc_texheight = 0;
    spryscale = vis->scale;
    sprtopscreen = centeryfrac - FixedMul(dc_texturemid, spryscale);
    const postdraw_t pd = {sprtopscreen, spryscale, dc_iscale, dc_texturemid, viewheight, centery};

    auto column = [&](int x) {
        const uint32_t frac = startfrac + (uint32_t)(x - x1) * step;
        dc_x = x;
        DrawPosts(patch + ColumnOffset(patch, (int32_t)frac >> FIXED_SHIFT), pd, floorclip[x], ceilingclip[x]);
    };
    if (!open)
        for (int x = x1; x <= x2; x++)
            column(x);
    else
        for (int b = x1 >> BAND_SHIFT, k = 0; b <= x2 >> BAND_SHIFT; b++, k++)
            for (unsigned m = open[k]; m; m &= m - 1)
                column((b << BAND_SHIFT) + std::countr_zero(m));

    dc_texturemid = pd.texturemid;
    colfunc = R_DrawColumn;
}

// Projects a thing of a sector with the given heightsec (a thing in a
// sector's list is in one of its subsectors).
void R_ProjectSprite(const mobj_t *thing, int heightsec)
{
    fixed_t tr_x = thing->x - viewx;
    fixed_t tr_y = thing->y - viewy;
    fixed_t tz = FixedMul(tr_x, viewcos) + FixedMul(tr_y, viewsin);
    if (tz < MIN_SPRITE_DEPTH)
        return; // behind the view plane

    fixed_t xscale = FixedDiv(projection, tz);
    fixed_t tx = FixedMul(tr_x, viewsin) - FixedMul(tr_y, viewcos);
    if ((tx < 0 ? -(int64_t)tx : (int64_t)tx) > ((int64_t)tz << 2))
        return; // too far off the side

    if ((unsigned)thing->sprite >= (unsigned)numsprites)
        I_Error("R_ProjectSprite: invalid sprite number %i ", (int)thing->sprite);
    const spritedef_t *sprdef = &sprites[thing->sprite];
    if ((thing->frame & FF_FRAMEMASK) >= sprdef->numframes)
        I_Error("R_ProjectSprite: invalid sprite frame %i : %i ", (int)thing->sprite, (int)thing->frame);
    const spriteframe_t *sprframe = &sprdef->spriteframes[thing->frame & FF_FRAMEMASK];

    int lump;
    bool flip;
    if (sprframe->rotate)
    {
        angle_t ang = R_PointToAngle(thing->x, thing->y);
        unsigned rot = (ang - thing->angle + (angle_t)(ANGLE_45 / 2) * 9) >> 29;
        lump = sprframe->lump[rot];
        flip = sprframe->flip[rot];
    }
    else
    {
        lump = sprframe->lump[0];
        flip = sprframe->flip[0];
    }

    tx -= spriteoffset[lump];
    int x1 = (centerxfrac + FixedMul(tx, xscale)) >> FIXED_SHIFT;
    if (x1 > viewwidth)
        return; // off the right side
    tx += spritewidth[lump];
    int x2 = ((centerxfrac + FixedMul(tx, xscale)) >> FIXED_SHIFT) - 1;
    if (x2 < 0)
        return; // off the left side

    fixed_t gzt = thing->z + spritetopoffset[lump];
    if (thing->z > viewz + FixedDiv(centeryfrac, xscale) || gzt < viewz - FixedDiv(centeryfrac - viewheight, xscale))
        return; // above or below the view

    if (heightsec != -1)
    {
        const sector_t *hs = &sectors[heightsec];
        int phs = viewplayer->mo->subsector->sector->heightsec;
        const sector_t *ps = phs != -1 ? &sectors[phs] : nullptr;
        if (ps && viewz < ps->floorheight ? thing->z >= hs->floorheight : gzt < hs->floorheight)
            return;
        if (ps && viewz > ps->ceilingheight ? gzt < hs->ceilingheight && viewz >= hs->ceilingheight
                                            : thing->z >= hs->ceilingheight)
            return;
    }

    vissprite_t *vis = R_NewVisSprite();
    vis->heightsec = heightsec;
    vis->mobjflags = thing->flags;
    vis->scale = xscale;
    vis->gx = thing->x;
    vis->gy = thing->y;
    vis->gz = thing->z;
    vis->gzt = gzt;
    vis->texturemid = gzt - viewz;
    vis->x1 = x1 < 0 ? 0 : x1;
    vis->x2 = x2 >= viewwidth ? viewwidth - 1 : x2;
    fixed_t iscale = FixedDiv(FIXED_ONE, xscale);
    vis->iscale = iscale;
    if (flip)
    {
        vis->startfrac = spritewidth[lump] - 1;
        vis->xiscale = -iscale;
    }
    else
    {
        vis->startfrac = 0;
        vis->xiscale = iscale;
    }
    if (vis->x1 > x1)
        vis->startfrac += vis->xiscale * (vis->x1 - x1);
    vis->patch = lump;

    if (thing->flags & MF_SHADOW)
        vis->colormap = nullptr;
    else if (fixedcolormap)
        vis->colormap = fixedcolormap;
    else if (thing->frame & FF_FULLBRIGHT)
        vis->colormap = fullcolormap;
    else
    {
        unsigned index = (unsigned)xscale >> LIGHT_SCALE_SHIFT;
        if (index >= MAX_LIGHT_SCALE)
            index = MAX_LIGHT_SCALE - 1;
        vis->colormap = spritelights[index];
    }
}

void ChooseSpriteLights(const sector_t *sec)
{
    int lightnum = (sec->lightlevel >> LIGHT_SEG_SHIFT) + extralight;
    if (lightnum < 0)
        spritelights = scalelight[0];
    else if (lightnum >= LIGHT_LEVELS)
        spritelights = scalelight[LIGHT_LEVELS - 1];
    else
        spritelights = scalelight[lightnum];
}

// One weapon sprite, from its state's sprite and frame.
void R_DrawPSprite(const pspdef_t *psp, int sprite, int64_t frame)
{
    if ((unsigned)sprite >= (unsigned)numsprites)
        I_Error("R_ProjectSprite: invalid sprite number %i ", sprite);
    const spritedef_t *sprdef = &sprites[sprite];
    if ((frame & FF_FRAMEMASK) >= sprdef->numframes)
        I_Error("R_ProjectSprite: invalid sprite frame %i : %li ", sprite, (long)frame);
    const spriteframe_t *sprframe = &sprdef->spriteframes[frame & FF_FRAMEMASK];
    int lump = sprframe->lump[0];
    bool flip = sprframe->flip[0];

    fixed_t tx = psp->sx - 160 * FIXED_ONE;
    tx -= spriteoffset[lump];
    int x1 = (centerxfrac + FixedMul(tx, pspritescale)) >> FIXED_SHIFT;
    if (x1 > viewwidth)
        return;
    tx += spritewidth[lump];
    int x2 = ((centerxfrac + FixedMul(tx, pspritescale)) >> FIXED_SHIFT) - 1;
    if (x2 < 0)
        return;

    vissprite_t avis;
    vissprite_t *vis = &avis;
    vis->mobjflags = 0;
    vis->heightsec = -1;
    vis->texturemid = (100 * FIXED_ONE + FIXED_ONE / 2) - (psp->sy - spritetopoffset[lump]);
    vis->x1 = x1 < 0 ? 0 : x1;
    vis->x2 = x2 >= viewwidth ? viewwidth - 1 : x2;
    vis->scale = pspritescale;
    vis->iscale = FixedDiv(FIXED_ONE, pspritescale);
    vis->gx = vis->gy = vis->gz = vis->gzt = 0;
    if (flip)
    {
        vis->xiscale = -pspriteiscale;
        vis->startfrac = spritewidth[lump] - 1;
    }
    else
    {
        vis->xiscale = pspriteiscale;
        vis->startfrac = 0;
    }
    if (vis->x1 > x1)
        vis->startfrac += vis->xiscale * (vis->x1 - x1);
    vis->patch = lump;

    const int invis = viewplayer->powers[pw_invisibility];
    if (invis > 4 * 32 || (invis & 8))
        vis->colormap = nullptr;
    else if (fixedcolormap)
        vis->colormap = fixedcolormap;
    else if (frame & FF_FULLBRIGHT)
        vis->colormap = fullcolormap;
    else
        vis->colormap = spritelights[MAX_LIGHT_SCALE - 1];

    R_DrawVisSprite(vis, SpritePicture(vis), mfloorclip, mceilingclip);
}

void R_DrawPlayerSprites()
{
    ChooseSpriteLights(viewplayer->mo->subsector->sector);
    mfloorclip = screenheightarray;
    mceilingclip = negonearray;
    for (int i = 0; i < NUMPSPRITES; i++)
    {
        const pspdef_t *psp = &viewplayer->psprites[i];
        if (psp->state)
            R_DrawPSprite(psp, psp->state->sprite, psp->state->frame);
    }
}

// The walls that may clip sprites or have masked parts, gathered once per
// frame. Per band of 16 view columns, for each way a wall can cut a sprite
// (at its bottom or its top, when in front of it), the list of the walls
// that can do it and overlap the band, in drawing order, each with what the
// sprite clipper reads of it; and the list of the walls with masked parts.
// A sprite then looks only at the walls of its own bands.

// Sprites spanning more bands than this scan the list of all masked walls
// (band number MAX_BANDS) instead of merging their bands' lists.
constexpr int MAX_MERGED_BANDS = 6;

// The two ways a wall cuts a sprite. Each reads and writes its own data.
enum
{
    CUT_BOTTOM,
    CUT_TOP,
    NUM_CUTS
};

// A wall in a band's list of walls that cut sprites one way.
struct cutwall_t
{
    fixed_t silheight;      // bsilheight (bottom lists) or tsilheight (top lists)
    fixed_t scale;          // the larger end scale
    fixed_t lowscale;       // the smaller end scale
    uint32_t cols;          // the wall's columns in the band: bit i for column 16 * band + i
    const int16_t *clip;    // sprbottomclip or sprtopclip, indexed by view column
    const seg_t *curline;
};

// Per way: the band lists one after the other. A wall whose larger scale is
// below a sprite's is behind it, so a sprite's scan can skip the tail of a
// list where every larger scale is below its own.
struct cutlists_t
{
    int start[MAX_BANDS + 1];
    int end[MAX_BANDS]; // per band: past it every wall is behind the sprites still to draw
    cutwall_t *walls;
    int maxwalls;
};
cutlists_t cutlists[NUM_CUTS];
fixed_t lastspritescale; // of the last sprite clipped this frame

// A wall with a masked part, by draw segment number.
struct maskedwall_t
{
    int x1, x2;
    fixed_t scale, lowscale; // the larger and the smaller end scale
    drawseg_t *ds;
};
maskedwall_t *maskedwalls;
int maxmaskedwalls;

// Per band the list of masked walls, in drawing order (band MAX_BANDS lists
// every one).
int maskedstart[MAX_BANDS + 2];
int *maskedlist;
int maxmaskedlist;

// While the lists are built: the draw segments in them, and of each the ways
// it cuts sprites as bits (bit NUM_CUTS when it has a masked part).
int *relevant;
int maxrelevant;
byte *wallkinds;
int maxwallkinds;

unsigned WallKinds(const drawseg_t *ds)
{
    unsigned k = 0;
    if ((ds->silhouette & SILHOUETTE_BOTTOM) && ds->sprbottomclip != CLIP_NONE)
        k |= 1u << CUT_BOTTOM;
    if ((ds->silhouette & SILHOUETTE_TOP) && ds->sprtopclip != CLIP_NONE)
        k |= 1u << CUT_TOP;
    if (ds->maskedtexturecol != CLIP_NONE)
        k |= 1u << NUM_CUTS;
    return k;
}

template <typename T> void Grow(T *&array, int &max, int need)
{
    if (need > max)
    {
        max = need * 2;
        array = (T *)Z_Realloc(array, (size_t)max * sizeof(T), PU_STATIC, nullptr);
    }
}

void ResetCutEnds()
{
    for (cutlists_t &cl : cutlists)
        for (int b = 0; b < MAX_BANDS; b++)
            cl.end[b] = cl.start[b + 1];
    lastspritescale = INT32_MIN;
}

// The columns x1..x2 (x1 <= x2) in band b that they overlap, as bits.
inline uint32_t BandColumns(int b, int x1, int x2)
{
    uint32_t cols = 0xffff;
    if (b == x1 >> BAND_SHIFT)
        cols &= 0xffffu << (x1 & 15);
    if (b == x2 >> BAND_SHIFT)
        cols &= 0xffffu >> (15 - (x2 & 15));
    return cols;
}

void R_BuildSegBands()
{
    // The draw segments that cut sprites or have masked parts, with their
    // kinds; and the length of every band's lists (for the cut lists as
    // differences: a wall adds one at its first band and takes it away past
    // its last).
    Grow(relevant, maxrelevant, ds_p);
    Grow(wallkinds, maxwallkinds, ds_p);
    int nrelevant = 0, nmasked = 0;
    int cuts[NUM_CUTS][MAX_BANDS + 1] = {};
    int masked[MAX_BANDS + 1] = {};
    for (int i = 0; i < ds_p; i++)
    {
        const drawseg_t *ds = &drawsegs[i];
        const int x1 = ds->x1 < 0 ? 0 : ds->x1;
        const int x2 = ds->x2 >= MAX_SCREEN_WIDTH ? MAX_SCREEN_WIDTH - 1 : ds->x2;
        const unsigned k = x1 <= x2 ? WallKinds(ds) : 0;
        if (!k)
            continue;
        relevant[nrelevant] = i;
        wallkinds[nrelevant++] = (byte)k;
        const int b1 = x1 >> BAND_SHIFT, b2 = x2 >> BAND_SHIFT;
        for (int cut = 0; cut < NUM_CUTS; cut++)
            if (k & (1u << cut))
            {
                cuts[cut][b1]++;
                cuts[cut][b2 + 1]--;
            }
        if (k & (1u << NUM_CUTS))
        {
            for (int b = b1; b <= b2; b++)
                masked[b]++;
            nmasked++;
        }
    }

    for (int cut = 0; cut < NUM_CUTS; cut++)
    {
        cutlists_t *cl = &cutlists[cut];
        int total = 0, inband = 0;
        for (int b = 0; b < MAX_BANDS; b++)
        {
            inband += cuts[cut][b];
            cl->start[b] = total;
            cuts[cut][b] = total; // the next free entry of band b
            total += inband;
        }
        cl->start[MAX_BANDS] = total;
        Grow(cl->walls, cl->maxwalls, total);
    }
    {
        int total = 0;
        for (int b = 0; b < MAX_BANDS; b++)
        {
            maskedstart[b] = total;
            total += masked[b];
            masked[b] = maskedstart[b];
        }
        maskedstart[MAX_BANDS] = total;
        masked[MAX_BANDS] = total;
        total += nmasked;
        maskedstart[MAX_BANDS + 1] = total;
        if (nmasked)
        {
            Grow(maskedwalls, maxmaskedwalls, ds_p);
            Grow(maskedlist, maxmaskedlist, total);
        }
    }

    for (int r = 0; r < nrelevant; r++)
    {
        const int i = relevant[r];
        const unsigned k = wallkinds[r];
        drawseg_t *ds = &drawsegs[i];
        const int x1 = ds->x1 < 0 ? 0 : ds->x1;
        const int x2 = ds->x2 >= MAX_SCREEN_WIDTH ? MAX_SCREEN_WIDTH - 1 : ds->x2;
        const int b1 = x1 >> BAND_SHIFT, b2 = x2 >> BAND_SHIFT;
        const fixed_t scale = ds->scale1 > ds->scale2 ? ds->scale1 : ds->scale2;
        const fixed_t lowscale = ds->scale1 > ds->scale2 ? ds->scale2 : ds->scale1;
        const uint32_t first = 0xffffu << (x1 & 15), last = 0xffffu >> (15 - (x2 & 15));
        // The wall's entries in the lists of its bands.
        auto add = [&](int cut, fixed_t silheight, int32_t clip) {
            const cutwall_t w = {silheight, scale, lowscale, 0, R_DrawSegClip(clip), ds->curline};
            cutwall_t *walls = cutlists[cut].walls;
            int *next = cuts[cut];
            if (b1 == b2)
            {
                cutwall_t *e = &walls[next[b1]++];
                *e = w;
                e->cols = first & last;
                return;
            }
            cutwall_t *e = &walls[next[b1]++];
            *e = w;
            e->cols = first;
            for (int b = b1 + 1; b < b2; b++)
            {
                e = &walls[next[b]++];
                *e = w;
                e->cols = 0xffff;
            }
            e = &walls[next[b2]++];
            *e = w;
            e->cols = last;
        };
        if (k & (1u << CUT_BOTTOM))
            add(CUT_BOTTOM, ds->bsilheight, ds->sprbottomclip);
        if (k & (1u << CUT_TOP))
            add(CUT_TOP, ds->tsilheight, ds->sprtopclip);
        if (k & (1u << NUM_CUTS))
        {
            maskedwalls[i] = {x1, x2, scale, lowscale, ds};
            for (int b = b1; b <= b2; b++)
                maskedlist[masked[b]++] = i;
            maskedlist[masked[MAX_BANDS]++] = i;
        }
    }

    ResetCutEnds();
}

// True when the wall is behind the sprite: its larger scale is below the
// sprite's, or its smaller one is and the sprite is on its front side.
inline bool WallBehind(fixed_t scale, fixed_t lowscale, const seg_t *curline, const vissprite_t *spr)
{
    return scale < spr->scale || (lowscale < spr->scale && !R_PointOnSegSide(spr->gx, spr->gy, curline));
}

// Calls f(w) for every masked wall w that may overlap columns x1..x2, from
// the last drawn to the first, each once.
template <typename F> inline void ForEachMaskedWallBackwards(int x1, int x2, F f)
{
    const int *start = maskedstart, *walls = maskedlist;
    int b1 = x1 >> BAND_SHIFT, b2 = x2 >> BAND_SHIFT;
    if (start[MAX_BANDS + 1] == 0)
        return;
    if (b2 - b1 >= MAX_MERGED_BANDS)
        b1 = b2 = MAX_BANDS;
    if (b1 == b2)
    {
        for (int p = start[b1 + 1] - 1; p >= start[b1]; p--)
            f(&maskedwalls[walls[p]]);
        return;
    }
    // Merge the bands' lists (each ascending), highest index first.
    int pos[MAX_MERGED_BANDS];
    const int nb = b2 - b1 + 1;
    for (int k = 0; k < nb; k++)
        pos[k] = start[b1 + k + 1] - 1;
    for (;;)
    {
        int best = -1;
        for (int k = 0; k < nb; k++)
            if (pos[k] >= start[b1 + k] && walls[pos[k]] > best)
                best = walls[pos[k]];
        if (best < 0)
            return;
        for (int k = 0; k < nb; k++)
            if (pos[k] >= start[b1 + k] && walls[pos[k]] == best)
                pos[k]--;
        f(&maskedwalls[best]);
    }
}

// Clips the columns of band b whose bits are set in open, of the clip
// array's band (clip[i] for column 16 * b + i), by the walls of the band
// that cut the sprite that way: each column takes the value of the last
// drawn wall in front of the sprite that cuts it. A wall's value of -2
// leaves the column to the walls drawn before it. Columns that no wall
// cuts keep what they hold.
template <int Cut> inline void CutBand(int16_t *clip, int b, unsigned open, const vissprite_t *spr)
{
    cutlists_t *cl = &cutlists[Cut];
    const cutwall_t *walls = cl->walls;
    const fixed_t scale = spr->scale;
    if (!open)
        return;
    // The end of the list past which every wall is behind the sprite. The
    // sprites come farthest (smallest scale) first, so each band's end only
    // moves towards the list's start during a frame, and every wall past it
    // has a scale below the sprite's: the end moves over the walls below it.
    const int first = cl->start[b];
    int lo = cl->end[b];
    while (lo > first && walls[lo - 1].scale < scale)
        lo--;
    cl->end[b] = lo;
    const int base = b << BAND_SHIFT;
    for (int p = lo - 1; p >= first; p--)
    {
        const cutwall_t *w = &walls[p];
        unsigned cols = w->cols & open;
        if (!cols)
            continue;
        if (Cut == CUT_BOTTOM ? spr->gz >= w->silheight : spr->gzt <= w->silheight)
            continue;
        if (WallBehind(w->scale, w->lowscale, w->curline, spr))
            continue;
        const int16_t *wall = w->clip + base;
        do
        {
            const int i = std::countr_zero(cols);
            cols &= cols - 1;
            const int16_t v = wall[i];
            if (v != -2)
            {
                clip[i] = v;
                open &= ~(1u << i);
            }
        } while (cols);
        if (!open)
            return;
    }
}

// The columns of a band whose bottom clip is below the view's top row, as
// bits.
inline unsigned ColumnsBelowTop(const int16_t *bot)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i b0 = _mm_load_si128((const __m128i *)(const void *)bot);
    const __m128i b1 = _mm_load_si128((const __m128i *)(const void *)(bot + 8));
    return (unsigned)_mm_movemask_epi8(_mm_packs_epi16(_mm_cmpgt_epi16(b0, zero), _mm_cmpgt_epi16(b1, zero)));
#else
    unsigned m = 0;
    for (int i = 0; i < 16; i++)
        m |= (unsigned)(bot[i] > 0) << i;
    return m;
#endif
}

// The columns of a band with an open row (bottom clip at least two rows
// below the top clip), as bits.
inline unsigned OpenColumns(const int16_t *bot, const int16_t *top)
{
#if defined(__SSE2__)
    const __m128i one = _mm_set1_epi16(1);
    const __m128i d0 = _mm_subs_epi16(_mm_load_si128((const __m128i *)(const void *)bot),
                                      _mm_load_si128((const __m128i *)(const void *)top));
    const __m128i d1 = _mm_subs_epi16(_mm_load_si128((const __m128i *)(const void *)(bot + 8)),
                                      _mm_load_si128((const __m128i *)(const void *)(top + 8)));
    return (unsigned)_mm_movemask_epi8(_mm_packs_epi16(_mm_cmpgt_epi16(d0, one), _mm_cmpgt_epi16(d1, one)));
#else
    unsigned m = 0;
    for (int i = 0; i < 16; i++)
        m |= (unsigned)(bot[i] - top[i] >= 2) << i;
    return m;
#endif
}

// Clips one vissprite against the walls in front of it and draws it.
void R_DrawSprite(const vissprite_t *spr)
{
    const int sx1 = spr->x1, sx2 = spr->x2;
    if (sx1 > sx2)
        return; // no column to draw

    // The masked parts of the walls behind the sprite go first.
    ForEachMaskedWallBackwards(sx1, sx2, [&](const maskedwall_t *w) {
        if (w->x1 > sx2 || w->x2 < sx1 || !WallBehind(w->scale, w->lowscale, w->ds->curline, spr))
            return;
        R_RenderMaskedSegRange(w->ds, w->x1 < sx1 ? sx1 : w->x1, w->x2 > sx2 ? sx2 : w->x2);
    });

    if (spr->scale < lastspritescale)
        ResetCutEnds(); // not in the order of the sort
    lastspritescale = spr->scale;

    // The clip arrays, band by band: whole bands are filled with the clips
    // of no wall (the view's bottom and top), then the walls cut the
    // sprite's columns.
    alignas(16) int16_t clipbot[MAX_SCREEN_WIDTH];
    alignas(16) int16_t cliptop[MAX_SCREEN_WIDTH];
    uint16_t open[MAX_BANDS];
    const int b1 = sx1 >> BAND_SHIFT, b2 = sx2 >> BAND_SHIFT;
    const int16_t vh = (int16_t)viewheight;
    for (int b = b1; b <= b2; b++)
    {
        int16_t *bot = clipbot + (b << BAND_SHIFT), *top = cliptop + (b << BAND_SHIFT);
        for (int i = 0; i < 16; i++)
        {
            bot[i] = vh;
            top[i] = -1;
        }
        const unsigned cols = BandColumns(b, sx1, sx2);
        open[b - b1] = (uint16_t)cols;
        CutBand<CUT_BOTTOM>(bot, b, cols, spr);
        // A column cut at or above the view's top row has no open row,
        // whatever its top clip (never above -1): it is left out of the top
        // cut.
        CutBand<CUT_TOP>(top, b, cols & ColumnsBelowTop(bot), spr);
    }

    // Deep water and fake ceilings: a clip only narrows the open rows.
    if (spr->heightsec != -1)
    {
        const sector_t *hs = &sectors[spr->heightsec];
        int phs = viewplayer->mo->subsector->sector->heightsec;
        const sector_t *ps = phs != -1 ? &sectors[phs] : nullptr;

        auto clip_bottom = [&](int h) {
            for (int x = sx1; x <= sx2; x++)
                if (h < clipbot[x])
                    clipbot[x] = (int16_t)h;
        };
        auto clip_top = [&](int h) {
            for (int x = sx1; x <= sx2; x++)
                if (h > cliptop[x])
                    cliptop[x] = (int16_t)h;
        };

        fixed_t mh = hs->floorheight;
        if (mh > spr->gz)
        {
            fixed_t h = centeryfrac - FixedMul(mh - viewz, spr->scale);
            if (h >= 0 && (h >>= FIXED_SHIFT) < viewheight)
            {
                if (mh - viewz <= 0 || (ps && viewz > ps->floorheight))
                    clip_bottom(h);
                else
                    clip_top(h);
            }
        }
        mh = hs->ceilingheight;
        if (mh < spr->gzt)
        {
            fixed_t h = centeryfrac - FixedMul(mh - viewz, spr->scale);
            if (h >= 0 && (h >>= FIXED_SHIFT) < viewheight)
            {
                if (ps && viewz >= ps->ceilingheight)
                    clip_bottom(h);
                else
                    clip_top(h);
            }
        }
    }

    // Only the columns with an open row are drawn; a sprite without any is
    // not drawn at all.
    unsigned any = 0;
    for (int b = b1; b <= b2; b++)
    {
        const unsigned m = open[b - b1] & OpenColumns(clipbot + (b << BAND_SHIFT), cliptop + (b << BAND_SHIFT));
        open[b - b1] = (uint16_t)m;
        any |= m;
    }
    const byte *patch = SpritePicture(spr);
    if (any)
        R_DrawVisSprite(spr, patch, clipbot, cliptop, open);
}

// Sectors whose things are still to be projected this frame, in the order
// the view's walk reached them.
sector_t **pendingsectors;
int maxpendingsectors;
int numpendingsectors;
const mobj_t **thingcursors;
int maxthingcursors;

// Asks for the parts of a thing the projection reads (position, sector
// link, sprite and frame; flags).
inline void PrefetchThing(const mobj_t *thing)
{
    const char *p = (const char *)thing;
    __builtin_prefetch(p + offsetof(mobj_t, x));
    __builtin_prefetch(p + offsetof(mobj_t, frame));
    __builtin_prefetch(p + offsetof(mobj_t, flags));
}

} // namespace

void R_ProjectSprites()
{
    // First the thing lists are walked side by side, only fetching, so that
    // the fetches of different lists overlap (each list is a chain of
    // dependent loads); then the things are projected list by list.
    Grow(thingcursors, maxthingcursors, numpendingsectors);
    int n = 0;
    for (int i = 0; i < numpendingsectors; i++)
        thingcursors[n++] = pendingsectors[i]->thinglist;
    while (n)
        for (int k = 0; k < n;)
        {
            const mobj_t *next = thingcursors[k]->snext;
            if (next)
            {
                PrefetchThing(next);
                thingcursors[k++] = next;
            }
            else
                thingcursors[k] = thingcursors[--n];
        }

    for (int i = 0; i < numpendingsectors; i++)
    {
        const sector_t *sec = pendingsectors[i];
        ChooseSpriteLights(sec);
        const int heightsec = sec->heightsec;
        for (const mobj_t *thing = sec->thinglist; thing; thing = thing->snext)
            R_ProjectSprite(thing, heightsec);
    }
    numpendingsectors = 0;
}

void R_InitSprites(const char *const *namelist)
{
    for (int i = 0; i < MAX_SCREEN_WIDTH; i++)
        negonearray[i] = -1;
    R_InitSpriteDefs(namelist);
}

void R_ResetThings()
{
    numsprites = 0;
    sprites = nullptr;
    vissprites = nullptr;
    num_vissprite = 0;
    num_vissprite_alloc = 0;
    vissprite_ptrs = nullptr;
    num_vissprite_ptrs = 0;
    sortkeys = nullptr;
    num_sortkeys = 0;
    for (cutlists_t &cl : cutlists)
        cl = cutlists_t{};
    maskedwalls = nullptr;
    maxmaskedwalls = 0;
    maskedlist = nullptr;
    maxmaskedlist = 0;
    relevant = nullptr;
    maxrelevant = 0;
    wallkinds = nullptr;
    maxwallkinds = 0;
    pendingsectors = nullptr;
    maxpendingsectors = 0;
    numpendingsectors = 0;
    thingcursors = nullptr;
    maxthingcursors = 0;
}

void R_ClearSprites()
{
    num_vissprite = 0;
    numpendingsectors = 0;
}

void R_AddSprites(sector_t *sec)
{
    if (sec->validcount == validcount)
        return;
    sec->validcount = validcount;
    // The things are projected once the view's walk is done (in the order
    // their sectors were reached, so the vissprites come out the same); the
    // first thing's data is fetched meanwhile.
    if (!sec->thinglist)
        return;
    Grow(pendingsectors, maxpendingsectors, numpendingsectors + 1);
    pendingsectors[numpendingsectors++] = sec;
    PrefetchThing(sec->thinglist);
}

void R_DrawMaskedColumn(const byte *column)
{
    // The drawers change none of these.
    const postdraw_t pd = {sprtopscreen, spryscale, dc_iscale, dc_texturemid, viewheight, centery};
    dc_texheight = 0;
    DrawPosts(column, pd, mfloorclip[dc_x], mceilingclip[dc_x]);
    dc_texturemid = pd.texturemid;
}

void R_DrawMasked()
{
    R_ProjectSprites(); // when not done yet
    if (num_vissprite > num_vissprite_ptrs)
    {
        num_vissprite_ptrs = num_vissprite_alloc;
        vissprite_ptrs = (vissprite_t **)Z_Realloc(vissprite_ptrs, num_vissprite_ptrs * sizeof(*vissprite_ptrs),
                                                   PU_STATIC, nullptr);
    }
    // Largest scale (nearest) first; equal scales keep the order in which
    // the sprites were found. The keys hold the scale, turned so that larger
    // scales sort first, above the sprite's number.
    if (num_vissprite > num_sortkeys)
    {
        num_sortkeys = num_vissprite_alloc;
        sortkeys = (uint64_t *)Z_Realloc(sortkeys, 2 * num_sortkeys * sizeof(*sortkeys), PU_STATIC, nullptr);
    }
    const int n = num_vissprite;
    uint64_t *from = sortkeys;
    if (n < 64)
    {
        for (int i = 0; i < n; i++)
            sortkeys[i] = (uint64_t)(~((uint32_t)vissprites[i].scale ^ 0x80000000u)) << 32 | (uint32_t)i;
        std::sort(sortkeys, sortkeys + n);
    }
    else
    {
        // Many sprites: a stable sort by the turned scale, a byte at a time
        // from the lowest (the numbers are in order already, so ties keep
        // it). Bytes that all keys share are passed over.
        uint32_t counts[4][256] = {};
        for (int i = 0; i < n; i++)
        {
            const uint32_t key = ~((uint32_t)vissprites[i].scale ^ 0x80000000u);
            sortkeys[i] = (uint64_t)key << 32 | (uint32_t)i;
            for (int d = 0; d < 4; d++)
                counts[d][(key >> (8 * d)) & 255]++;
        }
        uint64_t *to = sortkeys + num_sortkeys;
        for (int d = 0; d < 4; d++)
        {
            const int shift = 32 + 8 * d;
            uint32_t *count = counts[d];
            if (count[(from[0] >> shift) & 255] == (uint32_t)n)
                continue;
            uint32_t sum = 0;
            for (int v = 0; v < 256; v++)
            {
                const uint32_t c = count[v];
                count[v] = sum;
                sum += c;
            }
            for (int i = 0; i < n; i++)
                to[count[(from[i] >> shift) & 255]++] = from[i];
            std::swap(from, to);
        }
    }
    for (int i = 0; i < n; i++)
        vissprite_ptrs[i] = &vissprites[(uint32_t)from[i]];

    if (num_vissprite)
        R_BuildSegBands();
    for (int i = num_vissprite - 1; i >= 0; i--)
        R_DrawSprite(vissprite_ptrs[i]);

    for (int i = ds_p - 1; i >= 0; i--)
        if (drawsegs[i].maskedtexturecol != CLIP_NONE)
            R_RenderMaskedSegRange(&drawsegs[i], drawsegs[i].x1, drawsegs[i].x2);

    R_DrawPlayerSprites();
}
