// Map geometry utilities and blockmap traversal: line sides, openings,
// linking objects into sector and block lists, sector touching lists, block
// iterators and path traversal.
#pragma once

#include "r_defs.h"

// The blockmap's 128-unit blocks.
constexpr int MAPBLOCKUNITS = 128;
constexpr fixed_t MAPBLOCKSIZE = MAPBLOCKUNITS * FIXED_ONE;
constexpr int MAPBLOCKSHIFT = FIXED_SHIFT + 7;
constexpr fixed_t MAPBMASK = MAPBLOCKSIZE - 1;
constexpr int MAPBTOFRAC = MAPBLOCKSHIFT - FIXED_SHIFT;

// The largest object radius the blockmap searches allow for.
constexpr fixed_t MAXRADIUS = 32 * FIXED_ONE;

// A point and a direction.
struct divline_t
{
    fixed_t x, y;
    fixed_t dx, dy;
};

// A line or object crossed by a path traversal.
struct intercept_t
{
    fixed_t frac; // along the trace: 0 at the start, FIXED_ONE at the end
    bool isaline;
    union {
        mobj_t *thing;
        line_t *line;
    } d;
};

// P_PathTraverse flags.
enum
{
    PT_ADDLINES = 1,
    PT_ADDTHINGS = 2
};

typedef bool (*traverser_t)(intercept_t *in);

// Line opening, set by P_LineOpening.
extern fixed_t opentop, openbottom, openrange, lowfloor;
extern sector_t *openfrontsector, *openbacksector;

// Path traversal state. The intercepts array (PU_STATIC) grows by doubling
// and is kept between calls; a traversal started from inside another one's
// callback appends after the outer entries and leaves them untouched.
extern divline_t trace;
extern intercept_t *intercepts;
extern intercept_t *intercept_p; // one past the last entry
// Forgets the intercepts array (the zone block is left to Z_Reset).
void P_ResetIntercepts();

// The object's sector list being rebuilt during a position change, and the
// free list of sector nodes (emptied when a level is loaded).
extern msecnode_t *sector_list;
extern msecnode_t *headsecnode;

fixed_t P_AproxDistance(fixed_t dx, fixed_t dy);
int P_PointOnLineSide(fixed_t x, fixed_t y, const line_t *line);
int P_BoxOnLineSide(const fixed_t *tmbox, const line_t *ld);
int P_PointOnDivlineSide(fixed_t x, fixed_t y, const divline_t *line);
void P_MakeDivline(const line_t *li, divline_t *dl);
fixed_t P_InterceptVector(const divline_t *v2, const divline_t *v1);
void P_LineOpening(const line_t *linedef);

void P_UnsetThingPosition(mobj_t *thing);
void P_SetThingPosition(mobj_t *thing);

void P_CreateSecNodeList(mobj_t *thing, fixed_t x, fixed_t y);
msecnode_t *P_AddSecnode(sector_t *s, mobj_t *thing, msecnode_t *nextnode);
msecnode_t *P_DelSecnode(msecnode_t *node);
void P_DelSeclist(msecnode_t *node);
msecnode_t *P_GetSecnode();
void P_PutSecnode(msecnode_t *node);

bool P_BlockLinesIterator(int x, int y, bool (*func)(line_t *));
bool P_BlockThingsIterator(int x, int y, bool (*func)(mobj_t *));
bool P_PathTraverse(fixed_t x1, fixed_t y1, fixed_t x2, fixed_t y2, int flags, traverser_t trav);
bool P_TraverseIntercepts(traverser_t func, fixed_t maxfrac);
