#include "r_main.h"

#include "vorndef.h"

bool setsizeneeded;
int viewwindowx, viewwindowy;
int scaledviewwidth = SCREENWIDTH;
int viewheight = SCREENHEIGHT;
fixed_t viewx, viewy;

// stub: renderer start-up (textures, flats, sprites, colour maps, tables).
void R_Init() {}
// stub: view size changes.
void R_ExecuteSetViewSize() { setsizeneeded = false; }
// stub: the 3-D view.
void R_RenderPlayerView(player_t *) {}
// stub: the view border.
void R_FillBackScreen() {}
void R_DrawViewBorder() {}

angle_t R_PointToAngle2(fixed_t x1, fixed_t y1, fixed_t x2, fixed_t y2)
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

angle_t R_PointToAngle(fixed_t x, fixed_t y)
{
    return R_PointToAngle2(viewx, viewy, x, y);
}
