#include "p_setup.h"

#include "info.h"
#include "r_things.h"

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

void P_Init()
{
    // stub: the switch list and the texture animations.
    R_InitSprites(sprnames);
}
// stub: map loading.
void P_SetupLevel(int, int, int, skill_t) {}
