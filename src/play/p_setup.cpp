#include "p_setup.h"

int numvertexes;
vertex_t *vertexes;
int numsegs;
seg_t *segs;
int numsectors;
sector_t *sectors;
int numsubsectors;
subsector_t *subsectors;
int numnodes;
node_t *nodes;
int numlines;
line_t *lines;
int numsides;
side_t *sides;

// stub: the play simulation's start-up tables (switches, animations, sprites).
void P_Init() {}
// stub: map loading.
void P_SetupLevel(int, int, int, skill_t) {}
