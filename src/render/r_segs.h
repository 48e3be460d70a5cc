// Wall segments: solid upper, middle and lower textures, plane marking,
// draw segments for sprite clipping, and masked middle textures.
#pragma once

#include "r_defs.h"
#include "r_main.h"
#include "r_plane.h"
#include "r_things.h"

constexpr int SILHOUETTE_NONE = 0;
constexpr int SILHOUETTE_BOTTOM = 1;
constexpr int SILHOUETTE_TOP = 2;
constexpr int SILHOUETTE_BOTH = 3;

constexpr int16_t COLUMN_DONE = 32767;

// Clip-array references kept in a draw segment: an index into the openings
// pool (already offset so that it is indexed by column), or one of these.
constexpr int32_t CLIP_NONE = INT32_MIN;
constexpr int32_t CLIP_SCREENHEIGHT = INT32_MIN + 1; // screenheightarray
constexpr int32_t CLIP_NEGONE = INT32_MIN + 2;       // negonearray

struct drawseg_t
{
    seg_t *curline;
    int x1, x2;
    fixed_t scale1, scale2, scalestep;
    int silhouette;
    fixed_t bsilheight;
    fixed_t tsilheight;
    int32_t sprtopclip;       // CLIP_ values or an openings base
    int32_t sprbottomclip;    // CLIP_ values or an openings base
    int32_t maskedtexturecol; // CLIP_NONE or an openings base
};

// Per draw segment, its columns packed for the sprite clipper's scan: x1 in
// the low and x2 in the high 16 bits; a segment with neither a silhouette
// nor masked columns (which clips no sprite) gets an empty range.
extern uint32_t *drawsegcols;

// The 16-bit clip array that a draw segment refers to, indexed by column
// (valid for the drawseg's columns only); null for CLIP_NONE. Inline: the
// sprite clipper asks for it per draw segment and sprite.
inline const int16_t *R_DrawSegClip(int32_t ref)
{
    switch (ref)
    {
    case CLIP_NONE:
        return nullptr;
    case CLIP_SCREENHEIGHT:
        return screenheightarray;
    case CLIP_NEGONE:
        return negonearray;
    default:
        return openings + ref;
    }
}

extern angle_t rw_normalangle;
extern angle_t rw_angle1;
extern fixed_t rw_distance;
extern lighttable_t **walllights;
// Walls work out their clip rows, plane marks and rows to draw eight columns
// at a time (on by default; tests compare it with the one-column loop).
extern bool segloop_grouped;

void R_StoreWallRange(int start, int stop);
void R_RenderMaskedSegRange(drawseg_t *ds, int x1, int x2);
