// The renderer's view set-up and frame orchestration.
#pragma once

#include "m_fixed.h"
#include "tables.h"

struct player_t;

extern bool setsizeneeded;
extern int viewwindowx, viewwindowy;
extern int scaledviewwidth;
extern int viewheight;
extern fixed_t viewx, viewy;

void R_Init();
void R_ExecuteSetViewSize();
void R_RenderPlayerView(player_t *player);
void R_FillBackScreen();
void R_DrawViewBorder();

angle_t R_PointToAngle2(fixed_t x1, fixed_t y1, fixed_t x2, fixed_t y2);
angle_t R_PointToAngle(fixed_t x, fixed_t y);
