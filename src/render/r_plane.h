// Floors and ceilings: visplanes collected while walls are drawn, then
// drawn as spans (flats) or columns (the sky).
#pragma once

#include "r_draw.h"
#include "r_main.h"

struct visplane_t
{
    int picnum, lightlevel, minx, maxx;
    fixed_t height, xoffs, yoffs;
    // Per column; 0xffff in top means not covered. Only the columns from
    // minx - 1 to maxx + 1 are kept up to date (the others hold rows of
    // earlier use); the tops of minx - 1 and maxx + 1 are 0xffff. The entry
    // just before each array exists, and 32 after it (room to read columns
    // in groups of 32).
    uint16_t *top;
    uint16_t *bottom;
    uint16_t topbuf[1 + MAX_SCREEN_WIDTH + 32];
    uint16_t bottombuf[1 + MAX_SCREEN_WIDTH + 32];
};

extern visplane_t *floorplane, *ceilingplane;

extern int16_t floorclip[MAX_SCREEN_WIDTH];
extern int16_t ceilingclip[MAX_SCREEN_WIDTH];

// The pool of clip copies and masked texture columns of this frame: a
// growable array; lastopening is the index of the next free entry.
extern int16_t *openings;
extern int lastopening;
// Makes room for n more entries (may move the pool).
void R_EnsureOpenings(int n);

void R_InitPlanes();
void R_ClearPlanes();
// Forgets the visplanes, their pool and the openings pool (their zone
// blocks are left to Z_Reset).
void R_ResetPlanes();
visplane_t *R_FindPlane(fixed_t height, int picnum, int lightlevel, fixed_t xoffs, fixed_t yoffs);
visplane_t *R_CheckPlane(visplane_t *pl, int start, int stop);
void R_DrawPlanes();
// Visplanes in use this frame (for tests and the benchmark).
int R_CountPlanes();
// Calls f with each visplane in use this frame, in drawing order (for tests).
void R_ForEachPlane(void (*f)(const visplane_t *pl, void *ctx), void *ctx);
