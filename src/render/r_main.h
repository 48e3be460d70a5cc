// The renderer's view set-up and frame orchestration.
#pragma once

#include "m_fixed.h"
#include "tables.h"

struct player_t;
struct node_t;
struct seg_t;
struct subsector_t;

extern bool setsizeneeded;
extern int viewwindowx, viewwindowy;
extern int scaledviewwidth;
extern int viewheight;
extern fixed_t viewx, viewy;

// Visit mark shared by the renderer and the play simulation: incremented
// once per frame and once per search; a line or sector whose own mark
// equals it has been visited.
extern int validcount;

void R_Init();
void R_ExecuteSetViewSize();
void R_RenderPlayerView(player_t *player);
void R_FillBackScreen();
void R_DrawViewBorder();

angle_t R_PointToAngle2(fixed_t x1, fixed_t y1, fixed_t x2, fixed_t y2);
angle_t R_PointToAngle(fixed_t x, fixed_t y);

// Geometry shared with the play simulation.
// Side of a node's partition line: 0 front (right), 1 back.
int R_PointOnSide(fixed_t x, fixed_t y, const node_t *node);
// Side of a seg: 0 front, 1 back.
int R_PointOnSegSide(fixed_t x, fixed_t y, const seg_t *line);
// The subsector containing a point (subsector 0 in a map without nodes).
subsector_t *R_PointInSubsector(fixed_t x, fixed_t y);
