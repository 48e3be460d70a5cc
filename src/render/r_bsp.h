// The BSP walk: front-to-back traversal, solid-wall clipping and the
// height-transfer substitute sectors.
#pragma once

#include "r_defs.h"

struct drawseg_t;

// Current-seg state shared with the wall code.
extern seg_t *curline;
extern side_t *sidedef;
extern line_t *linedef;
extern sector_t *frontsector;
extern sector_t *backsector;
extern int doorclosed;

// Draw segments of this frame: a growable array; ds_p is the index of the
// next free entry (indexes stay valid when the array grows).
extern drawseg_t *drawsegs;
extern int ds_p;
extern int maxdrawsegs;

void R_ClearClipSegs();
void R_ClearDrawSegs();
// Forgets the draw segment pool (its zone block is left to Z_Reset).
void R_ResetBsp();
void R_RenderBSPNode(int bspnum);
sector_t *R_FakeFlat(sector_t *sec, sector_t *tempsec, int *floorlightlevel, int *ceilinglightlevel, bool back);
