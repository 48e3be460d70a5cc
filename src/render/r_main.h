// The renderer's view set-up, projection and light tables, frame
// orchestration, and the point queries shared with the play simulation.
#pragma once

#include "m_fixed.h"
#include "r_defs.h"
#include "tables.h"

struct player_t;
struct node_t;
struct seg_t;
struct subsector_t;

// A light table: one 256-byte table inside a colour map.
typedef byte lighttable_t;

constexpr int LIGHT_LEVELS = 16;
constexpr int LIGHT_SEG_SHIFT = 4;
constexpr int MAX_LIGHT_SCALE = 48;
constexpr int LIGHT_SCALE_SHIFT = 12;
constexpr int MAX_LIGHT_Z = 128;
constexpr int LIGHT_Z_SHIFT = 20;
// Light tables in a colour map (0 brightest .. 31 darkest); table 32 is the
// inverse-grey table; a colour map holds at least NUMCOLORMAPS + 2 tables.
constexpr int NUMCOLORMAPS = 32;
constexpr int FIELD_OF_VIEW = 2048;

// View window.
extern int setblocks;
extern bool setsizeneeded;
extern int viewwindowx, viewwindowy;
extern int scaledviewwidth;
extern int viewwidth;
extern int viewheight;
extern int centerx, centery;
extern fixed_t centerxfrac, centeryfrac;
extern fixed_t projection;

// Projection tables.
extern int viewangletox[FINE_ANGLES / 2];
extern angle_t xtoviewangle[641];
extern angle_t clipangle;
extern fixed_t distscale[640];
extern fixed_t yslope[400];
extern fixed_t pspritescale, pspriteiscale;

// Light tables.
extern lighttable_t *fullcolormap;
extern lighttable_t *(*zlight)[MAX_LIGHT_Z];        // [LIGHT_LEVELS]
extern lighttable_t *(*scalelight)[MAX_LIGHT_SCALE]; // [LIGHT_LEVELS]
extern lighttable_t *(*c_zlight)[LIGHT_LEVELS][MAX_LIGHT_Z];
extern lighttable_t *(*c_scalelight)[LIGHT_LEVELS][MAX_LIGHT_SCALE];
extern lighttable_t *scalelightfixed[MAX_LIGHT_SCALE];
extern lighttable_t *fixedcolormap;
extern int extralight;

// Per-frame view state.
extern player_t *viewplayer;
extern fixed_t viewx, viewy, viewz;
extern angle_t viewangle;
extern fixed_t viewcos, viewsin;
extern int validcount;

// Flash the view background so that uncovered areas stand out.
extern int autodetect_hom;

// Frames drawn since start-up (for the benchmark and tests).
extern int framecount;

// Visit mark shared by the renderer and the play simulation: incremented
// once per frame and once per search; a line or sector whose own mark
// equals it has been visited.
extern int validcount;

void R_Init();
// Forgets every pool of the view (draw segments, visplanes, openings,
// sprites, the light and translation tables); their zone blocks are left
// to Z_Reset.
void R_ResetView();
void R_SetViewSize(int blocks);
void R_ExecuteSetViewSize();
void R_RenderPlayerView(player_t *player);
// Implemented in r_draw.
void R_FillBackScreen();
void R_DrawViewBorder();

// The side of a point relative to a partition line from (lx, ly) along
// (ldx, ldy): 0 front (right), 1 back. Differences wrap as 32-bit values.
// Inline: the BSP walk and the point-in-subsector search test every node
// on their way.
inline int R_PointOnPartitionSide(fixed_t x, fixed_t y, fixed_t lx, fixed_t ly, fixed_t ldx, fixed_t ldy)
{
    if (!ldx)
        return x <= lx ? ldy > 0 : ldy < 0;
    if (!ldy)
        return y <= ly ? ldx < 0 : ldx > 0;

    x -= lx;
    y -= ly;

    // Opposite signs decide without a multiplication.
    if ((ldy ^ ldx ^ x ^ y) < 0)
        return (ldy ^ x) < 0;

    return FixedMul(y, ldx >> FIXED_SHIFT) >= FixedMul(ldy >> FIXED_SHIFT, x);
}
inline int R_PointOnNodeSide(fixed_t x, fixed_t y, const node_t *node)
{
    return R_PointOnPartitionSide(x, y, node->x, node->y, node->dx, node->dy);
}
int R_PointOnSide(fixed_t x, fixed_t y, const node_t *node);
int R_PointOnSegSide(fixed_t x, fixed_t y, const seg_t *line);
subsector_t *R_PointInSubsector(fixed_t x, fixed_t y);
// The angle from (x1, y1) to (x2, y2), and from the view point to (x, y).
// Inline: the BSP walk asks for two angles per seg and per box.
inline angle_t R_PointToAngle2(fixed_t x1, fixed_t y1, fixed_t x2, fixed_t y2)
{
    // Differences wrap as 32-bit values, like every other coordinate sum.
    fixed_t x = (fixed_t)((uint32_t)x2 - (uint32_t)x1);
    fixed_t y = (fixed_t)((uint32_t)y2 - (uint32_t)y1);

    if (!x && !y)
        return 0;

    // Magnitudes as unsigned 32-bit values, so that 0x80000000 is 2^31.
    unsigned ax = x < 0 ? 0u - (unsigned)x : (unsigned)x;
    unsigned ay = y < 0 ? 0u - (unsigned)y : (unsigned)y;

    if (x >= 0)
    {
        if (y >= 0)
            return ax > ay ? tantoangle[SlopeDiv(ay, ax)] : ANGLE_90 - 1 - tantoangle[SlopeDiv(ax, ay)];
        return ax > ay ? 0u - tantoangle[SlopeDiv(ay, ax)] : ANGLE_270 + tantoangle[SlopeDiv(ax, ay)];
    }
    if (y >= 0)
        return ax > ay ? ANGLE_180 - 1 - tantoangle[SlopeDiv(ay, ax)] : ANGLE_90 + tantoangle[SlopeDiv(ax, ay)];
    return ax > ay ? ANGLE_180 + tantoangle[SlopeDiv(ay, ax)] : ANGLE_270 - 1 - tantoangle[SlopeDiv(ax, ay)];
}

inline angle_t R_PointToAngle(fixed_t x, fixed_t y)
{
    return R_PointToAngle2(viewx, viewy, x, y);
}
// The distance from the view point to (x, y), through the fine tables.
inline fixed_t R_PointToDist(fixed_t x, fixed_t y)
{
    // Differences wrap as 32-bit values. A difference of exactly 2^31 has no
    // positive 32-bit magnitude: it counts as the largest one (a negative
    // one would index before the start of tantoangle).
    fixed_t dx = (fixed_t)((uint32_t)x - (uint32_t)viewx);
    fixed_t dy = (fixed_t)((uint32_t)y - (uint32_t)viewy);
    if (dx < 0)
        dx = dx == MININT ? MAXINT : -dx;
    if (dy < 0)
        dy = dy == MININT ? MAXINT : -dy;
    if (dy > dx)
    {
        fixed_t t = dx;
        dx = dy;
        dy = t;
    }
    if (!dx)
        return 0;
    // 0 <= dy <= dx: FixedDiv(dy, dx) without its overflow guard.
    unsigned angle = (tantoangle[(fixed_t)(((int64_t)dy << FIXED_SHIFT) / dx) >> DBITS] + ANGLE_90) >> ANGLE_TO_FINE_SHIFT;
    return FixedDiv(dx, finesine[angle]);
}
// The projected scale of the current wall at view angle visangle.
fixed_t R_ScaleFromGlobalAngle(angle_t visangle);
// The same for a wall of the given normal angle and distance from the view.
inline fixed_t R_ScaleFromAngle(angle_t visangle, angle_t normalangle, fixed_t distance)
{
    angle_t anglea = ANGLE_90 + (visangle - viewangle);
    angle_t angleb = ANGLE_90 + (visangle - normalangle);
    fixed_t sinea = finesine[anglea >> ANGLE_TO_FINE_SHIFT];
    fixed_t sineb = finesine[angleb >> ANGLE_TO_FINE_SHIFT];
    fixed_t num = FixedMul(projection, sineb);
    fixed_t den = FixedMul(distance, sinea);

    if (den > num >> FIXED_SHIFT)
    {
        fixed_t scale = FixedDiv(num, den);
        if (scale > 64 * FIXED_ONE)
            scale = 64 * FIXED_ONE;
        else if (scale < 256)
            scale = 256;
        return scale;
    }
    return 64 * FIXED_ONE;
}

// The "-shotat <tic> <file>" option: once the game has reached that tic and a
// frame has been composed, the screen is written to <file> (a BMP with the
// current palette) and the program ends. Called by the frame composer after
// everything is drawn.
void R_CheckShotAt();
// Writes a 320 x 200 screen of palette indexes as an 8-bit BMP file with the
// given 768-byte palette; false when the file cannot be written.
bool R_WriteScreenBMP(const char *filename, const byte *screen, const byte *palette);
