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

void R_DrawVisSprite(const vissprite_t *vis)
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

// The walls that may clip sprites or have masked parts, gathered once per
// frame: a compact record per draw segment, and for each thing a wall can
// do to a sprite, per band of 16 view columns, the list of the walls that
// can do it and whose column range overlaps the band, in drawing order. A
// sprite then looks only at the walls of its own bands, and for each thing
// only at the walls that can do it.
constexpr int BAND_SHIFT = 4;
constexpr int MAX_BANDS = (MAX_SCREEN_WIDTH + (1 << BAND_SHIFT) - 1) >> BAND_SHIFT;
// Sprites spanning more bands than this scan the list of all walls (band
// number MAX_BANDS) instead.
constexpr int MAX_MERGED_BANDS = 6;

// What a wall can do to a sprite: cut the sprite's bottom or top (when in
// front of it), or draw its masked part first (when behind it). These are
// independent of each other: each reads and writes its own data.
enum
{
    WALL_CLIPS_BOTTOM,
    WALL_CLIPS_TOP,
    WALL_MASKED,
    NUM_WALL_KINDS
};

struct clipwall_t
{
    int x1, x2;
    fixed_t bsilheight, tsilheight;
    fixed_t scale, lowscale; // the larger and the smaller end scale
    drawseg_t *ds;
};

clipwall_t *clipwalls;
byte *wallkinds; // per draw segment: its kinds as bits, 0 for none
int maxclipwalls;

// Per kind: the band lists one after the other (band MAX_BANDS lists every
// wall of the kind), and per list entry the largest scale of the entries
// from it to the end of its list. A wall whose larger scale is below a
// sprite's is behind it, so a sprite's scan for clipping walls can skip the
// tail of a list where that largest scale is below its own.
struct wallbands_t
{
    int start[MAX_BANDS + 2];
    int *walls;
    fixed_t *tailscale;
    int maxwalls;
};
wallbands_t wallbands[NUM_WALL_KINDS];

unsigned WallKinds(const drawseg_t *ds)
{
    unsigned k = 0;
    if ((ds->silhouette & SILHOUETTE_BOTTOM) && ds->sprbottomclip != CLIP_NONE)
        k |= 1u << WALL_CLIPS_BOTTOM;
    if ((ds->silhouette & SILHOUETTE_TOP) && ds->sprtopclip != CLIP_NONE)
        k |= 1u << WALL_CLIPS_TOP;
    if (ds->maskedtexturecol != CLIP_NONE)
        k |= 1u << WALL_MASKED;
    return k;
}

void R_BuildSegBands()
{
    if (ds_p > maxclipwalls)
    {
        maxclipwalls = ds_p * 2;
        clipwalls =
            (clipwall_t *)Z_Realloc(clipwalls, (size_t)maxclipwalls * sizeof(*clipwalls), PU_STATIC, nullptr);
        wallkinds = (byte *)Z_Realloc(wallkinds, (size_t)maxclipwalls, PU_STATIC, nullptr);
    }

    int count[NUM_WALL_KINDS][MAX_BANDS + 1] = {};
    for (int i = 0; i < ds_p; i++)
    {
        drawseg_t *ds = &drawsegs[i];
        const int x1 = ds->x1 < 0 ? 0 : ds->x1;
        const int x2 = ds->x2 >= MAX_SCREEN_WIDTH ? MAX_SCREEN_WIDTH - 1 : ds->x2;
        const unsigned k = x1 <= x2 ? WallKinds(ds) : 0;
        wallkinds[i] = (byte)k;
        if (!k)
            continue;
        clipwall_t *w = &clipwalls[i];
        w->x1 = x1;
        w->x2 = x2;
        w->bsilheight = ds->bsilheight;
        w->tsilheight = ds->tsilheight;
        w->scale = ds->scale1 > ds->scale2 ? ds->scale1 : ds->scale2;
        w->lowscale = ds->scale1 > ds->scale2 ? ds->scale2 : ds->scale1;
        w->ds = ds;
        for (int kind = 0; kind < NUM_WALL_KINDS; kind++)
            if (k & (1u << kind))
            {
                for (int b = x1 >> BAND_SHIFT; b <= x2 >> BAND_SHIFT; b++)
                    count[kind][b]++;
                count[kind][MAX_BANDS]++;
            }
    }
    for (int kind = 0; kind < NUM_WALL_KINDS; kind++)
    {
        wallbands_t *wb = &wallbands[kind];
        int total = 0;
        for (int b = 0; b <= MAX_BANDS; b++)
        {
            wb->start[b] = total;
            total += count[kind][b];
            count[kind][b] = wb->start[b];
        }
        wb->start[MAX_BANDS + 1] = total;
        if (total > wb->maxwalls)
        {
            wb->maxwalls = total * 2;
            wb->walls = (int *)Z_Realloc(wb->walls, (size_t)wb->maxwalls * sizeof(int), PU_STATIC, nullptr);
            wb->tailscale =
                (fixed_t *)Z_Realloc(wb->tailscale, (size_t)wb->maxwalls * sizeof(fixed_t), PU_STATIC, nullptr);
        }
    }
    for (int i = 0; i < ds_p; i++)
    {
        const unsigned k = wallkinds[i];
        if (!k)
            continue;
        const clipwall_t *w = &clipwalls[i];
        for (int kind = 0; kind < NUM_WALL_KINDS; kind++)
            if (k & (1u << kind))
            {
                int *walls = wallbands[kind].walls;
                for (int b = w->x1 >> BAND_SHIFT; b <= w->x2 >> BAND_SHIFT; b++)
                    walls[count[kind][b]++] = i;
                walls[count[kind][MAX_BANDS]++] = i;
            }
    }
    for (int kind : {WALL_CLIPS_BOTTOM, WALL_CLIPS_TOP})
    {
        wallbands_t *wb = &wallbands[kind];
        for (int b = 0; b <= MAX_BANDS; b++)
        {
            fixed_t m = INT32_MIN;
            for (int p = wb->start[b + 1] - 1; p >= wb->start[b]; p--)
            {
                const fixed_t sc = clipwalls[wb->walls[p]].scale;
                m = sc > m ? sc : m;
                wb->tailscale[p] = m;
            }
        }
    }
}

// The end of band b's list of the kind for a sprite of the scale: past it
// every wall is behind the sprite (for the clipping kinds only).
inline int BandEnd(const wallbands_t *wb, int kind, int b, fixed_t scale)
{
    int lo = wb->start[b], hi = wb->start[b + 1];
    if (kind == WALL_MASKED)
        return hi;
    const fixed_t *tail = wb->tailscale;
    while (lo < hi)
    {
        const int mid = (lo + hi) >> 1;
        if (tail[mid] >= scale)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// Calls f(w) for every wall w of the kind that may overlap columns x1..x2
// (and, for the clipping kinds, may be in front of a sprite of the scale),
// from the last drawn to the first, each once, until f returns false.
template <typename F> inline void ForEachWallBackwards(int kind, int x1, int x2, fixed_t scale, F f)
{
    const wallbands_t *wb = &wallbands[kind];
    const int *start = wb->start, *walls = wb->walls;
    int b1 = x1 >> BAND_SHIFT, b2 = x2 >> BAND_SHIFT;
    if (b1 > b2)
        return;
    if (b2 - b1 >= MAX_MERGED_BANDS)
        b1 = b2 = MAX_BANDS;
    if (b1 == b2)
    {
        for (int p = BandEnd(wb, kind, b1, scale) - 1; p >= start[b1]; p--)
            if (!f(&clipwalls[walls[p]]))
                return;
        return;
    }
    // Merge the bands' lists (each ascending), highest index first.
    int pos[MAX_MERGED_BANDS];
    const int nb = b2 - b1 + 1;
    for (int k = 0; k < nb; k++)
        pos[k] = BandEnd(wb, kind, b1 + k, scale) - 1;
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
        if (!f(&clipwalls[best]))
            return;
    }
}

// True when the wall is behind the sprite.
inline bool WallBehind(const clipwall_t *w, const vissprite_t *spr)
{
    return w->scale < spr->scale ||
           (w->lowscale < spr->scale && !R_PointOnSegSide(spr->gx, spr->gy, w->ds->curline));
}

// Copies the wall's clip values into the columns x1..x2 of the sprite's
// clip array that no nearer wall has set yet (-2), then narrows lo..hi, the
// range outside which every column is set. False when none is left unset.
bool FillClip(int16_t *clip, const int16_t *wall, int x1, int x2, int &lo, int &hi)
{
    for (int x = x1; x <= x2; x++)
        clip[x] = clip[x] == -2 ? wall[x] : clip[x];
    while (lo <= hi && clip[lo] != -2)
        lo++;
    while (hi >= lo && clip[hi] != -2)
        hi--;
    return lo <= hi;
}

// Clips one vissprite against the walls in front of it and draws it.
void R_DrawSprite(const vissprite_t *spr)
{
    int16_t clipbot[MAX_SCREEN_WIDTH];
    int16_t cliptop[MAX_SCREEN_WIDTH];
    const int sx1 = spr->x1, sx2 = spr->x2;

    for (int x = sx1; x <= sx2; x++)
        clipbot[x] = cliptop[x] = -2;

    // The masked parts of the walls behind the sprite go first.
    ForEachWallBackwards(WALL_MASKED, sx1, sx2, spr->scale, [&](const clipwall_t *w) {
        if (w->x1 > sx2 || w->x2 < sx1 || !WallBehind(w, spr))
            return true;
        drawseg_t *ds = w->ds;
        if (ds->maskedtexturecol != CLIP_NONE)
            R_RenderMaskedSegRange(ds, w->x1 < sx1 ? sx1 : w->x1, w->x2 > sx2 ? sx2 : w->x2);
        return true;
    });

    // Each column takes its bottom (top) clip from the last drawn wall in
    // front of the sprite that cuts it there. Columns outside lo..hi have
    // theirs; the scan ends when every column has.
    int lo = sx1, hi = sx2;
    ForEachWallBackwards(WALL_CLIPS_BOTTOM, sx1, sx2, spr->scale, [&](const clipwall_t *w) {
        if (w->x1 > hi || w->x2 < lo || spr->gz >= w->bsilheight || WallBehind(w, spr))
            return true;
        return FillClip(clipbot, R_DrawSegClip(w->ds->sprbottomclip), w->x1 < lo ? lo : w->x1,
                        w->x2 > hi ? hi : w->x2, lo, hi);
    });
    lo = sx1, hi = sx2;
    ForEachWallBackwards(WALL_CLIPS_TOP, sx1, sx2, spr->scale, [&](const clipwall_t *w) {
        if (w->x1 > hi || w->x2 < lo || spr->gzt <= w->tsilheight || WallBehind(w, spr))
            return true;
        return FillClip(cliptop, R_DrawSegClip(w->ds->sprtopclip), w->x1 < lo ? lo : w->x1,
                        w->x2 > hi ? hi : w->x2, lo, hi);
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

    const int16_t vh = (int16_t)viewheight;
    for (int x = sx1; x <= sx2; x++)
    {
        clipbot[x] = clipbot[x] == -2 ? vh : clipbot[x];
        cliptop[x] = cliptop[x] == -2 ? (int16_t)-1 : cliptop[x];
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
    clipwalls = nullptr;
    wallkinds = nullptr;
    maxclipwalls = 0;
    for (wallbands_t &wb : wallbands)
        wb = wallbands_t{};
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
    // The drawers change none of these.
    const fixed_t basetexturemid = dc_texturemid;
    const fixed_t scale = spryscale, top = sprtopscreen, iscale = dc_iscale;
    const int floorclip = mfloorclip[dc_x], ceilingclip = mceilingclip[dc_x];
    dc_texheight = 0;

    while (column[0] != 0xff)
    {
        const int topdelta = column[0], length = column[1];
        fixed_t topscreen = top + scale * topdelta;
        fixed_t bottomscreen = topscreen + scale * length;

        int yl = (topscreen + FIXED_ONE - 1) >> FIXED_SHIFT;
        int yh = (bottomscreen - 1) >> FIXED_SHIFT;
        if (yh >= floorclip)
            yh = floorclip - 1;
        if (yl <= ceilingclip)
            yl = ceilingclip + 1;
        dc_yl = yl;
        dc_yh = yh;

        if (yl <= yh && yh < viewheight)
        {
            const fixed_t texturemid = basetexturemid - (topdelta << FIXED_SHIFT);
            dc_source = column + 3;
            dc_texturemid = texturemid;
            // The rows drawn read only the post's pixels (and its pads); a
            // post whose projection overflowed is not drawn.
            int64_t f0 = (int64_t)texturemid + (int64_t)(yl - centery) * iscale;
            int64_t f1 = f0 + (int64_t)(yh - yl) * iscale;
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
    // Largest scale (nearest) first; equal scales keep the order in which
    // the sprites were found. The keys hold the scale, turned so that larger
    // scales sort first, above the sprite's number.
    if (num_vissprite > num_sortkeys)
    {
        num_sortkeys = num_vissprite_alloc;
        sortkeys = (uint64_t *)Z_Realloc(sortkeys, num_sortkeys * sizeof(*sortkeys), PU_STATIC, nullptr);
    }
    for (int i = 0; i < num_vissprite; i++)
        sortkeys[i] = (uint64_t)(~((uint32_t)vissprites[i].scale ^ 0x80000000u)) << 32 | (uint32_t)i;
    std::sort(sortkeys, sortkeys + num_vissprite);
    for (int i = 0; i < num_vissprite; i++)
        vissprite_ptrs[i] = &vissprites[(uint32_t)sortkeys[i]];

    if (num_vissprite)
        R_BuildSegBands();
    for (int i = num_vissprite - 1; i >= 0; i--)
        R_DrawSprite(vissprite_ptrs[i]);

    for (int i = ds_p - 1; i >= 0; i--)
        if (drawsegs[i].maskedtexturecol != CLIP_NONE)
            R_RenderMaskedSegRange(&drawsegs[i], drawsegs[i].x1, drawsegs[i].x2);

    R_DrawPlayerSprites();
}
