#include "r_things.h"

#include "d_player.h"
#include "i_system.h"
#include "m_bytes.h"
#include "m_misc.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "r_bsp.h"
#include "r_data.h"
#include "r_segs.h"
#include "w_wad.h"
#include "z_zone.h"

#include <algorithm>
#include <cstring>
#include <vector>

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

inline int PictureWidth(const byte *pic)
{
    ByteReader r(pic, 2, "picture");
    return r.s16le();
}

inline uint32_t ColumnOffset(const byte *pic, int c)
{
    ByteReader r(pic + 8 + 4 * c, 4, "picture");
    return r.u32le();
}

void R_DrawVisSprite(const vissprite_t *vis)
{
    const byte *patch = (const byte *)W_CacheLumpNum(vis->patch + firstspritelump, PU_CACHE);
    const int width = PictureWidth(patch);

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

    dc_iscale = FixedDiv(FIXED_ONE, vis->scale);
    dc_texturemid = vis->texturemid;
    fixed_t frac = vis->startfrac;
    spryscale = vis->scale;
    sprtopscreen = centeryfrac - FixedMul(dc_texturemid, spryscale);

    for (dc_x = vis->x1; dc_x <= vis->x2; dc_x++, frac += vis->xiscale)
    {
        int texturecolumn = frac >> FIXED_SHIFT;
        if (texturecolumn < 0 || texturecolumn >= width)
            I_Error("R_DrawSpriteRange: bad texturecolumn");
        R_DrawMaskedColumn(patch + ColumnOffset(patch, texturecolumn));
    }
    colfunc = R_DrawColumn;
}

void R_ProjectSprite(mobj_t *thing)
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

    int heightsec = thing->subsector->sector->heightsec;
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

    R_DrawVisSprite(vis);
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

// The walls that may clip sprites, by bands of 16 view columns: per band,
// the indexes of the draw segments whose column range overlaps it, in
// drawing order. A sprite then looks only at the walls of its own bands.
constexpr int BAND_SHIFT = 4;
constexpr int MAX_BANDS = (MAX_SCREEN_WIDTH + (1 << BAND_SHIFT) - 1) >> BAND_SHIFT;
// Sprites spanning more bands than this scan every draw segment instead.
constexpr int MAX_MERGED_BANDS = 6;
int bandstart[MAX_BANDS + 1];
int *bandsegs;
int maxbandsegs;

void R_BuildSegBands()
{
    int count[MAX_BANDS] = {};
    for (int i = 0; i < ds_p; i++)
    {
        const uint32_t cols = drawsegcols[i];
        const int x1 = (int)(cols & 0xffff), x2 = (int)(cols >> 16);
        if (x1 > x2)
            continue;
        for (int b = x1 >> BAND_SHIFT; b <= x2 >> BAND_SHIFT; b++)
            count[b]++;
    }
    int total = 0;
    for (int b = 0; b < MAX_BANDS; b++)
    {
        bandstart[b] = total;
        total += count[b];
        count[b] = bandstart[b];
    }
    bandstart[MAX_BANDS] = total;
    if (total > maxbandsegs)
    {
        maxbandsegs = total * 2;
        bandsegs = (int *)Z_Realloc(bandsegs, (size_t)maxbandsegs * sizeof(*bandsegs), PU_STATIC, nullptr);
    }
    for (int i = 0; i < ds_p; i++)
    {
        const uint32_t cols = drawsegcols[i];
        const int x1 = (int)(cols & 0xffff), x2 = (int)(cols >> 16);
        if (x1 > x2)
            continue;
        for (int b = x1 >> BAND_SHIFT; b <= x2 >> BAND_SHIFT; b++)
            bandsegs[count[b]++] = i;
    }
}

// Calls f(i) for every draw segment i that may overlap columns x1..x2, from
// the last drawn to the first, each once.
template <typename F> inline void ForEachSegBackwards(int x1, int x2, F f)
{
    const int b1 = x1 >> BAND_SHIFT, b2 = x2 >> BAND_SHIFT;
    if (b1 == b2)
    {
        for (int p = bandstart[b1 + 1] - 1; p >= bandstart[b1]; p--)
            f(bandsegs[p]);
        return;
    }
    if (b2 - b1 >= MAX_MERGED_BANDS)
    {
        for (int i = ds_p - 1; i >= 0; i--)
            f(i);
        return;
    }
    // Merge the bands' lists (each ascending), highest index first.
    int pos[MAX_MERGED_BANDS];
    const int nb = b2 - b1 + 1;
    for (int k = 0; k < nb; k++)
        pos[k] = bandstart[b1 + k + 1] - 1;
    for (;;)
    {
        int best = -1;
        for (int k = 0; k < nb; k++)
            if (pos[k] >= bandstart[b1 + k] && bandsegs[pos[k]] > best)
                best = bandsegs[pos[k]];
        if (best < 0)
            return;
        for (int k = 0; k < nb; k++)
            if (pos[k] >= bandstart[b1 + k] && bandsegs[pos[k]] == best)
                pos[k]--;
        f(best);
    }
}

// Clips one vissprite against the walls in front of it and draws it.
void R_DrawSprite(const vissprite_t *spr)
{
    int16_t clipbot[MAX_SCREEN_WIDTH];
    int16_t cliptop[MAX_SCREEN_WIDTH];

    for (int x = spr->x1; x <= spr->x2; x++)
        clipbot[x] = cliptop[x] = -2;

    ForEachSegBackwards(spr->x1, spr->x2, [&](int i) {
        // The packed column ranges make the test for overlapping walls
        // cheap; walls that clip no sprite have an empty range.
        const uint32_t cols = drawsegcols[i];
        if ((int)(cols & 0xffff) > spr->x2 || (int)(cols >> 16) < spr->x1)
            return;
        drawseg_t *ds = &drawsegs[i];

        int r1 = ds->x1 < spr->x1 ? spr->x1 : ds->x1;
        int r2 = ds->x2 > spr->x2 ? spr->x2 : ds->x2;
        fixed_t scale, lowscale;
        if (ds->scale1 > ds->scale2)
        {
            lowscale = ds->scale2;
            scale = ds->scale1;
        }
        else
        {
            lowscale = ds->scale1;
            scale = ds->scale2;
        }

        if (scale < spr->scale || (lowscale < spr->scale && !R_PointOnSegSide(spr->gx, spr->gy, ds->curline)))
        {
            // The wall is behind the sprite: its masked part goes first.
            if (ds->maskedtexturecol != CLIP_NONE)
                R_RenderMaskedSegRange(ds, r1, r2);
            return;
        }

        int silhouette = ds->silhouette;
        if (spr->gz >= ds->bsilheight)
            silhouette &= ~SILHOUETTE_BOTTOM;
        if (spr->gzt <= ds->tsilheight)
            silhouette &= ~SILHOUETTE_TOP;

        if ((silhouette & SILHOUETTE_BOTTOM) && ds->sprbottomclip != CLIP_NONE)
        {
            const int16_t *bot = R_DrawSegClip(ds->sprbottomclip);
            for (int x = r1; x <= r2; x++)
                if (clipbot[x] == -2)
                    clipbot[x] = bot[x];
        }
        if ((silhouette & SILHOUETTE_TOP) && ds->sprtopclip != CLIP_NONE)
        {
            const int16_t *top = R_DrawSegClip(ds->sprtopclip);
            for (int x = r1; x <= r2; x++)
                if (cliptop[x] == -2)
                    cliptop[x] = top[x];
        }
    });

    // Deep water and fake ceilings.
    if (spr->heightsec != -1)
    {
        const sector_t *hs = &sectors[spr->heightsec];
        int phs = viewplayer->mo->subsector->sector->heightsec;
        const sector_t *ps = phs != -1 ? &sectors[phs] : nullptr;

        auto clip_bottom = [&](int h) {
            for (int x = spr->x1; x <= spr->x2; x++)
                if (clipbot[x] == -2 || h < clipbot[x])
                    clipbot[x] = (int16_t)h;
        };
        auto clip_top = [&](int h) {
            for (int x = spr->x1; x <= spr->x2; x++)
                if (cliptop[x] == -2 || h > cliptop[x])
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

    for (int x = spr->x1; x <= spr->x2; x++)
    {
        if (clipbot[x] == -2)
            clipbot[x] = (int16_t)viewheight;
        if (cliptop[x] == -2)
            cliptop[x] = -1;
    }

    mfloorclip = clipbot;
    mceilingclip = cliptop;
    R_DrawVisSprite(spr);
}
} // namespace

void R_InitSprites(const char *const *namelist)
{
    for (int i = 0; i < MAX_SCREEN_WIDTH; i++)
        negonearray[i] = -1;
    R_InitSpriteDefs(namelist);
}

void R_ClearSprites()
{
    num_vissprite = 0;
}

void R_AddSprites(sector_t *sec)
{
    if (sec->validcount == validcount)
        return;
    sec->validcount = validcount;
    ChooseSpriteLights(sec);
    for (mobj_t *thing = sec->thinglist; thing; thing = thing->snext)
        R_ProjectSprite(thing);
}

void R_DrawMaskedColumn(const byte *column)
{
    const fixed_t basetexturemid = dc_texturemid;
    dc_texheight = 0;

    while (column[0] != 0xff)
    {
        const int topdelta = column[0], length = column[1];
        fixed_t topscreen = sprtopscreen + spryscale * topdelta;
        fixed_t bottomscreen = topscreen + spryscale * length;

        dc_yl = (topscreen + FIXED_ONE - 1) >> FIXED_SHIFT;
        dc_yh = (bottomscreen - 1) >> FIXED_SHIFT;
        if (dc_yh >= mfloorclip[dc_x])
            dc_yh = mfloorclip[dc_x] - 1;
        if (dc_yl <= mceilingclip[dc_x])
            dc_yl = mceilingclip[dc_x] + 1;

        if (dc_yl <= dc_yh && dc_yh < viewheight)
        {
            dc_source = column + 3;
            dc_texturemid = basetexturemid - (topdelta << FIXED_SHIFT);
            // The rows drawn read only the post's pixels (and its pads); a
            // post whose projection overflowed is not drawn.
            int64_t f0 = (int64_t)dc_texturemid + (int64_t)(dc_yl - centery) * dc_iscale;
            int64_t f1 = f0 + (int64_t)(dc_yh - dc_yl) * dc_iscale;
            if (f0 >= -FIXED_ONE && f1 < ((int64_t)length + 1) << FIXED_SHIFT)
                colfunc();
        }
        column += length + 4;
    }
    dc_texturemid = basetexturemid;
}

void R_DrawMasked()
{
    if (num_vissprite > num_vissprite_ptrs)
    {
        num_vissprite_ptrs = num_vissprite_alloc;
        vissprite_ptrs = (vissprite_t **)Z_Realloc(vissprite_ptrs, num_vissprite_ptrs * sizeof(*vissprite_ptrs),
                                                   PU_STATIC, nullptr);
    }
    for (int i = 0; i < num_vissprite; i++)
        vissprite_ptrs[i] = &vissprites[i];
    // Largest scale (nearest) first; equal scales keep the order in which
    // the sprites were found.
    std::sort(vissprite_ptrs, vissprite_ptrs + num_vissprite, [](const vissprite_t *a, const vissprite_t *b) {
        return a->scale != b->scale ? a->scale > b->scale : a < b;
    });

    if (num_vissprite)
        R_BuildSegBands();
    for (int i = num_vissprite - 1; i >= 0; i--)
        R_DrawSprite(vissprite_ptrs[i]);

    for (int i = ds_p - 1; i >= 0; i--)
        if (drawsegs[i].maskedtexturecol != CLIP_NONE)
            R_RenderMaskedSegRange(&drawsegs[i], drawsegs[i].x1, drawsegs[i].x2);

    R_DrawPlayerSprites();
}
