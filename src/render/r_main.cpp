/*
 * Sets up and draws the player's view, and keeps the tables that turn angles, screen columns and
 * distances into positions and light levels. A new view size is only recorded by R_SetViewSize;
 * R_ExecuteSetViewSize later rebuilds the size-dependent tables from it. R_RenderPlayerView draws
 * a frame: it copies the player's position and colour maps into shared globals, clears the
 * per-frame lists, then walks the BSP tree and draws planes and masked parts. The point-side tests
 * at the end steer descents through the node tree. A screen dump to BMP, triggered at a chosen
 * tic, also lives here.
 */
#include "r_main.h"

#include "d_net.h"
#include "d_player.h"
#include "i_system.h"
#include "m_argv.h"
#include "m_bytes.h"
#include "m_misc.h"
#include "p_mobj.h"
#include "p_pspr.h"
#include "p_setup.h"
#include "r_bsp.h"
#include "r_data.h"
#include "r_draw.h"
#include "r_plane.h"
#include "r_segs.h"
#include "r_sky.h"
#include "r_things.h"
#include "v_video.h"
#include "vorndef.h"
#include "vornstat.h"
#include "w_wad.h"
#include "z_zone.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Holds the requested size, which may lie outside 3 to 11 until R_ExecuteSetViewSize clamps it.
int setblocks = 10;
bool setsizeneeded;
int scaledviewwidth = SCREENWIDTH;
int viewwidth = SCREENWIDTH;
int viewheight = SCREENHEIGHT;
int centerx, centery;
fixed_t centerxfrac, centeryfrac;
fixed_t projection;

int viewangletox[FINE_ANGLES / 2];
// One entry more than the widest view, because the column just past the right edge (x ==
// viewwidth) is filled too.
angle_t xtoviewangle[641];
angle_t clipangle;
fixed_t distscale[640];
fixed_t yslope[400];
fixed_t pspritescale, pspriteiscale;

lighttable_t *fullcolormap;
lighttable_t *(*zlight)[MAX_LIGHT_Z];
lighttable_t *(*scalelight)[MAX_LIGHT_SCALE];
// Indexed by colour map first, so that R_SetupFrame can select a whole set of light tables with
// one pointer.
lighttable_t *(*c_zlight)[LIGHT_LEVELS][MAX_LIGHT_Z];
lighttable_t *(*c_scalelight)[LIGHT_LEVELS][MAX_LIGHT_SCALE];
lighttable_t *scalelightfixed[MAX_LIGHT_SCALE];
lighttable_t *fixedcolormap;
int extralight;

player_t *viewplayer;
fixed_t viewx, viewy, viewz;
angle_t viewangle;
fixed_t viewcos, viewsin;
int validcount = 1;

int autodetect_hom;
int framecount;

namespace
{
// The negation is done unsigned so that the most negative value wraps instead of overflowing; that
// one input comes back still negative.
inline fixed_t Abs(fixed_t a)
{
    return a < 0 ? (fixed_t)(0u - (uint32_t)a) : a;
}

// Projection tables for the current view size.
void R_InitTextureMapping()
{
    // The distance at which half the field of view spans half the view width. A ray at that
    // half-angle therefore lands exactly on a view edge.
    const fixed_t focallength = FixedDiv(centerxfrac, finetangent[FINE_ANGLES / 4 + FIELD_OF_VIEW / 2]);

    // Columns fall as the index rises, because the tangent grows. Steep angles skip the
    // multiplication and get the off-screen markers -1 and viewwidth + 1.
    for (int i = 0; i < FINE_ANGLES / 2; i++)
    {
        fixed_t t = finetangent[i];
        int col;
        if (t > FIXED_ONE * 2)
            col = -1;
        else if (t < -FIXED_ONE * 2)
            col = viewwidth + 1;
        else
        {
            // Adding FIXED_ONE - 1 before the shift rounds up to the next whole column. In a
            // 320-wide view a tangent of 0 gives column 160.
            col = (centerxfrac - FixedMul(t, focallength) + FIXED_ONE - 1) >> FIXED_SHIFT;
            if (col < -1)
                col = -1;
            else if (col > viewwidth + 1)
                col = viewwidth + 1;
        }
        viewangletox[i] = col;
    }

    for (int x = 0; x <= viewwidth; x++)
    {
        // Finds the first, and so smallest, fine angle whose column is not right of x. The scan
        // always stops because the last entries are -1.
        int i = 0;
        while (viewangletox[i] > x)
            i++;
        xtoviewangle[x] = ((angle_t)i << ANGLE_TO_FINE_SHIFT) - ANGLE_90;
    }

    // The markers may be folded onto the view edges only now: the scan above needs them to tell
    // angles outside the view from those on its edge.
    for (int i = 0; i < FINE_ANGLES / 2; i++)
    {
        if (viewangletox[i] == -1)
            viewangletox[i] = 0;
        else if (viewangletox[i] == viewwidth + 1)
            viewangletox[i] = viewwidth;
    }

    clipangle = xtoviewangle[0];
}

// Must run once colormaps and numcolormaps are set, since both tables get one block per colour
// map. Distance lighting does not depend on the view size and is final here, while c_scalelight is
// refilled by R_ExecuteSetViewSize.
void R_InitLightTables()
{
    c_zlight = (lighttable_t * (*)[LIGHT_LEVELS][MAX_LIGHT_Z])
        Z_Malloc(sizeof(*c_zlight) * numcolormaps, PU_STATIC, nullptr);
    c_scalelight = (lighttable_t * (*)[LIGHT_LEVELS][MAX_LIGHT_SCALE])
        Z_Malloc(sizeof(*c_scalelight) * numcolormaps, PU_STATIC, nullptr);
    // Until the first view size is applied, walls and sprites use the
    // brightest table.
    for (int t = 0; t < numcolormaps; t++)
        for (int i = 0; i < LIGHT_LEVELS; i++)
            for (int j = 0; j < MAX_LIGHT_SCALE; j++)
                c_scalelight[t][i][j] = colormaps[t];

    for (int i = 0; i < LIGHT_LEVELS; i++)
    {
        // A lower level is brighter. The top light level starts at 0, and the darkest starts near
        // twice NUMCOLORMAPS, so it stays at the last table until scale / 2 has brought it back
        // into range.
        int startmap = ((LIGHT_LEVELS - 1 - i) * 2) * NUMCOLORMAPS / LIGHT_LEVELS;
        for (int j = 0; j < MAX_LIGHT_Z; j++)
        {
            // The scale shrinks with distance, so near entries subtract more and come out
            // brighter.
            int scale = FixedDiv(SCREENWIDTH / 2 * FIXED_ONE, (j + 1) << LIGHT_Z_SHIFT);
            scale >>= LIGHT_SCALE_SHIFT;
            int level = startmap - scale / 2;
            if (level < 0)
                level = 0;
            if (level >= NUMCOLORMAPS)
                level = NUMCOLORMAPS - 1;
            for (int t = 0; t < numcolormaps; t++)
                c_zlight[t][i][j] = colormaps[t] + level * 256;
        }
    }
}

// Chooses the view and the light tables for this frame.
void R_SetupFrame(player_t *player)
{
    viewplayer = player;
    viewx = player->mo->x;
    viewy = player->mo->y;
    viewangle = player->mo->angle;
    extralight = player->extralight;
    viewz = player->viewz;
    viewsin = finesine[viewangle >> ANGLE_TO_FINE_SHIFT];
    viewcos = finecosine[viewangle >> ANGLE_TO_FINE_SHIFT];

    // A sector with a linked height sector picks its colour map by eye height: below that sector's
    // floor, above its ceiling, or between. An eye exactly at either height counts as between.
    int cm = 0;
    const sector_t *sec = player->mo->subsector->sector;
    if (sec->heightsec != -1)
    {
        const sector_t *s = &sectors[sec->heightsec];
        cm = viewz < s->floorheight ? s->bottommap : viewz > s->ceilingheight ? s->topmap : s->midmap;
    }
    // An out-of-range number falls back to map 0, since cm indexes three arrays below.
    if (cm < 0 || cm >= numcolormaps)
        cm = 0;

    fullcolormap = colormaps[cm];
    zlight = c_zlight[cm];
    scalelight = c_scalelight[cm];

    // Every colour map holds at least NUMCOLORMAPS + 2 tables; a number
    // beyond them (from a damaged saved game) shows no fixed colour map.
    int f = player->fixedcolormap;
    // Zero means no fixed map. Otherwise every wall scale is pointed at the same table, so
    // distance no longer changes the shade.
    if (f > 0 && f < NUMCOLORMAPS + 2)
    {
        fixedcolormap = fullcolormap + f * 256;
        walllights = scalelightfixed;
        for (int i = 0; i < MAX_LIGHT_SCALE; i++)
            scalelightfixed[i] = fixedcolormap;
    }
    else
        fixedcolormap = nullptr;

    framecount++;
    validcount++;
}

// The 47 x 47 warning face of the hall-of-mirrors detector: "/" is the
// background (the flash colour); every other byte is a palette index given
// as a character code. Drawn from rows of a small shape description.
const char *HOMWarningPicture()
{
    // Built on the first call and reused. The first byte works as the "already built" flag because
    // the corner lies outside the circle and is always '/', never zero.
    static char pic[47 * 47 + 1];
    if (pic[0])
        return pic;
    for (int y = 0; y < 47; y++)
        for (int x = 0; x < 47; x++)
        {
            int dx = x - 23, dy = y - 23;
            int r2 = dx * dx + dy * dy;
            char c = '/';
            // Runs from 128 at the centre to 137 just inside the outline: r2 = 399 gives 399 * 12
            // / 484 = 9. None of the picture's colours equals '/' (47), so the background marker
            // stays unambiguous.
            if (r2 <= 22 * 22)
                c = (char)(128 + (r2 * 12) / (22 * 22)); // the face, lit from the middle
            if (r2 <= 22 * 22 && r2 >= 20 * 20)
                c = (char)84; // its outline
            if ((dx + 8) * (dx + 8) + (dy + 6) * (dy + 6) <= 9 || (dx - 8) * (dx - 8) + (dy + 6) * (dy + 6) <= 9)
                c = (char)100; // eyes
            if (dy >= 7 && dy <= 9 && dx >= -10 && dx <= 10)
                c = (char)108; // mouth
            pic[y * 47 + x] = c;
        }
    return pic;
}

// The background flash of the hall-of-mirrors detector.
void R_HOMFlash()
{
    // Nine of every 20 tics show the colour and the other eleven show 0.
    byte colour = (gametic % 20) <= 8 ? 176 : 0;
    // Clears full screen rows, including the parts beside a narrower view, which is why the border
    // is drawn again at the end.
    std::memset(screens[0] + viewwindowy * SCREENWIDTH, colour, (size_t)viewheight * SCREENWIDTH);
    int since = gametic - lastshottic;
    if (since >= 5 && since <= 69)
    {
        const char *pic = HOMWarningPicture();
        // The 47-pixel picture fits even the smallest view: at 3 blocks the view is 96 by 48, so
        // the face starts on its first row and leaves one row over.
        int x0 = viewwindowx + viewwidth / 2 - 24, y0 = viewwindowy + viewheight / 2 - 24;
        for (int y = 0; y < 47; y++)
            for (int x = 0; x < 47; x++)
            {
                char c = pic[y * 47 + x];
                screens[0][(y0 + y) * SCREENWIDTH + x0 + x] = c == '/' ? colour : (byte)c;
            }
    }
    R_DrawViewBorder();
}
} // namespace

// Drops the table pointers without freeing them. R_InitLightTables must run again before the next
// frame, because R_SetupFrame indexes both light tables unchecked.
void R_ResetView()
{
    R_ResetBsp();
    R_ResetPlanes();
    R_ResetThings();
    c_zlight = nullptr;
    c_scalelight = nullptr;
    translationtables = nullptr;
}

void R_Init()
{
    R_InitData();
    puts("\nR_InitData");
    // Only records the size, so no projection table exists until R_ExecuteSetViewSize runs.
    R_SetViewSize(screenblocks);
    R_InitPlanes();
    puts("R_InitPlanes");
    R_InitLightTables();
    puts("R_InitLightTables");
    R_InitSkyMap();
    puts("R_InitSkyMap");
    R_InitTranslationTables();
    puts("R_InitTranslationsTables");
}

void R_SetViewSize(int blocks)
{
    setsizeneeded = true;
    setblocks = blocks;
}

void R_ExecuteSetViewSize()
{
    setsizeneeded = false;

    if (setblocks < 3 || setblocks > 11)
        setblocks = setblocks < 3 ? 3 : 11;

    if (setblocks == 11)
    {
        scaledviewwidth = SCREENWIDTH;
        viewheight = SCREENHEIGHT;
    }
    else
    {
        scaledviewwidth = setblocks * 32;
        // The height is rounded down to a multiple of 8: 9 blocks give 1512 / 10 = 151, then 144,
        // with a width of 288.
        viewheight = (setblocks * 168 / 10) & ~7;
    }

    viewwidth = scaledviewwidth;
    centery = viewheight / 2;
    centerx = viewwidth / 2;
    centerxfrac = centerx << FIXED_SHIFT;
    centeryfrac = centery << FIXED_SHIFT;
    projection = centerxfrac;

    R_InitBuffer(scaledviewwidth, viewheight);
    // Needs viewwidth and centerxfrac from above, and fills xtoviewangle, which the distscale loop
    // below reads.
    R_InitTextureMapping();

    pspritescale = FIXED_ONE * viewwidth / SCREENWIDTH;
    pspriteiscale = FIXED_ONE * SCREENWIDTH / viewwidth;

    for (int i = 0; i < viewwidth; i++)
        screenheightarray[i] = (int16_t)viewheight;

    for (int i = 0; i < viewheight; i++)
    {
        // Measuring to the middle of the row keeps dy from being zero at the horizon; the two rows
        // nearest it both get half a unit.
        fixed_t dy = ((i - viewheight / 2) << FIXED_SHIFT) + FIXED_ONE / 2;
        dy = Abs(dy);
        yslope[i] = FixedDiv((viewwidth / 2) * FIXED_ONE, dy);
    }

    for (int i = 0; i < viewwidth; i++)
    {
        // Dividing by the cosine turns a distance straight ahead into the longer one along a
        // slanted column's ray.
        fixed_t cosadj = Abs(finecosine[xtoviewangle[i] >> ANGLE_TO_FINE_SHIFT]);
        distscale[i] = FixedDiv(FIXED_ONE, cosadj);
    }

    // Skipped while the tables have not been allocated; R_InitLightTables then supplies the
    // starting values.
    if (c_scalelight)
        for (int i = 0; i < LIGHT_LEVELS; i++)
        {
            int startmap = ((LIGHT_LEVELS - 1 - i) * 2) * NUMCOLORMAPS / LIGHT_LEVELS;
            for (int j = 0; j < MAX_LIGHT_SCALE; j++)
            {
                // Projected scales shrink with the view width, so j is stretched back to
                // full-screen terms to keep the same brightness. For j = 10, a full-width view
                // subtracts 5 and a half-width view 10.
                int level = startmap - j * SCREENWIDTH / viewwidth / 2;
                if (level < 0)
                    level = 0;
                if (level >= NUMCOLORMAPS)
                    level = NUMCOLORMAPS - 1;
                for (int t = 0; t < numcolormaps; t++)
                    c_scalelight[t][i][j] = colormaps[t] + level * 256;
            }
        }
}

void R_RenderPlayerView(player_t *player)
{
    R_SetupFrame(player);

    R_ClearClipSegs();
    R_ClearDrawSegs();
    R_ClearPlanes();
    R_ClearSprites();

    // The flash has to be painted before the scene, so that it remains visible wherever nothing is
    // drawn over it.
    if (autodetect_hom)
        R_HOMFlash();

    NetUpdate();
    // The root is the last node. The walk comes before the sprite, plane and masked stages, and
    // NetUpdate runs between stages so that a long frame does not hold it off.
    R_RenderBSPNode(numnodes - 1);
    R_ProjectSprites();
    NetUpdate();
    R_DrawPlanes();
    NetUpdate();
    R_DrawMasked();
    NetUpdate();
}

// Uses the wall state in rw_normalangle and rw_distance, which must already describe the wall
// being measured.
fixed_t R_ScaleFromGlobalAngle(angle_t visangle)
{
    return R_ScaleFromAngle(visangle, rw_normalangle, rw_distance);
}

bool R_WriteScreenBMP(const char *filename, const byte *screen, const byte *palette)
{
    const int w = SCREENWIDTH, h = SCREENHEIGHT;
    // File header, info header and 256 four-byte palette entries, 1078 bytes in all; the pixels
    // follow directly.
    const uint32_t dataofs = 14 + 40 + 256 * 4;
    ByteWriter out;
    out.u8('B');
    out.u8('M');
    out.u32le(dataofs + w * h);
    out.u32le(0);
    out.u32le(dataofs);
    out.u32le(40);
    out.s32le(w);
    out.s32le(h);
    out.u16le(1);
    out.u16le(8);
    out.u32le(0);
    out.u32le(w * h);
    out.u32le(2835);
    out.u32le(2835);
    out.u32le(256);
    out.u32le(256);
    for (int i = 0; i < 256; i++)
    {
        // BMP palettes store blue, green, red and a zero byte, the reverse of the source's RGB
        // order.
        out.u8(palette[i * 3 + 2]);
        out.u8(palette[i * 3 + 1]);
        out.u8(palette[i * 3]);
        out.u8(0);
    }
    // A positive height means the bottom row comes first. Rows are written without padding, which
    // the format permits only for widths that are multiples of 4.
    for (int y = h - 1; y >= 0; y--)
        out.bytes(screen + y * w, w);
    return M_WriteFile(filename, out.data(), (int)out.size());
}

void R_CheckShotAt()
{
    static int shottic = -1;
    static const char *shotfile;
    static bool parsed;
    if (!parsed)
    {
        parsed = true;
        int p = M_CheckParm("-shotat");
        // Both the tic and the file name must follow the switch; otherwise shottic stays at -1 and
        // no picture is taken.
        if (p && p + 2 < myargc)
        {
            shottic = atoi(myargv[p + 1]);
            shotfile = myargv[p + 2];
        }
    }
    // Any screen counts: level frames, the automap, title pages, menus,
    // intermission and finale.
    if (shottic < 0 || gametic < shottic)
        return;

    int lump = W_GetNumForName("PLAYPAL");
    // The writer reads 256 RGB triples, so a shorter lump would be read past its end.
    if (W_LumpLength(lump) < 768)
        I_Error("R_CheckShotAt: PLAYPAL is too short");
    const byte *palette = (const byte *)W_CacheLumpNum(lump, PU_CACHE);
    if (!R_WriteScreenBMP(shotfile, screens[0], palette))
        I_Error("R_CheckShotAt: cannot write %s", shotfile);
    printf("R_CheckShotAt: wrote %s at tic %d\n", shotfile, gametic);
    shottic = -1;
    std::exit(0);
}

// The side of a point relative to a partition line from (lx, ly) along
// (ldx, ldy). Differences wrap as 32-bit values.
static int PointOnPartitionSide(fixed_t x, fixed_t y, fixed_t lx, fixed_t ly, fixed_t ldx, fixed_t ldy)
{
    // The result is 1 on the left of the line's direction and 0 on the right. For a line running
    // straight up, a point with smaller x gives 1.
    if (!ldx)
        return x <= lx ? ldy > 0 : ldy < 0;
    if (!ldy)
        return y <= ly ? ldx < 0 : ldx > 0;

    x -= lx;
    y -= ly;

    // Opposite signs decide without a multiplication.
    if ((ldy ^ ldx ^ x ^ y) < 0)
        return (ldy ^ x) < 0;

    // Compares the two halves of the cross product, with the line's deltas cut to whole units. For
    // a line along (64, 64), a point offset by (0, 32) compares 2048 with 0 and gives 1; a tie
    // also gives 1.
    return FixedMul(y, ldx >> FIXED_SHIFT) >= FixedMul(ldy >> FIXED_SHIFT, x);
}

int R_PointOnSide(fixed_t x, fixed_t y, const node_t *node)
{
    return PointOnPartitionSide(x, y, node->x, node->y, node->dx, node->dy);
}

// A seg's direction is worked out from its two vertices, whereas a node stores its own.
int R_PointOnSegSide(fixed_t x, fixed_t y, const seg_t *line)
{
    fixed_t lx = line->v1->x;
    fixed_t ly = line->v1->y;
    return PointOnPartitionSide(x, y, lx, ly, line->v2->x - lx, line->v2->y - ly);
}

subsector_t *R_PointInSubsector(fixed_t x, fixed_t y)
{
    // The level loader has checked that the nodes form a tree rooted at the
    // last node, so this walk ends at a subsector.
    if (numnodes == 0)
        return subsectors;

    int nodenum = numnodes - 1;
    while (!(nodenum & NF_SUBSECTOR))
    {
        const node_t *node = &nodes[nodenum];
        // The side, 0 or 1, directly selects the child to descend into.
        nodenum = node->children[R_PointOnSide(x, y, node)];
    }
    // The flag bit only marks a leaf and must be removed before the number can be used as an
    // index.
    return &subsectors[nodenum & ~NF_SUBSECTOR];
}
