// Level set-up: map lumps into map records.
#pragma once

#include "r_defs.h"
#include "vorndef.h"

// The map records of the current level (tag PU_LEVEL).
extern int numvertexes;
extern vertex_t *vertexes;
extern int numsegs;
extern seg_t *segs;
extern int numsectors;
extern sector_t *sectors;
extern int numsubsectors;
extern subsector_t *subsectors;
extern int numnodes;
extern node_t *nodes;
extern int numlines;
extern line_t *lines;
extern int numsides;
extern side_t *sides;

void P_Init();
void P_SetupLevel(int episode, int map, int playermask, skill_t skill);
