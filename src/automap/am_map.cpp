#include "am_map.h"

#include "z_zone.h"

int followplayer = 1;
int automap_grid;
int ddt_cheating;
mpoint_t *markpoints;
int markpointnum;
int markpointnum_max;

// stub: the automap's drawing and keys.
void AM_Ticker() {}
void AM_Drawer() {}
void AM_Start() {}
void AM_Stop() {}
bool AM_Responder(event_t *) { return false; }

void AM_clearMarks()
{
    markpointnum = 0;
}

void AM_addMark(fixed_t x, fixed_t y)
{
    if (markpointnum >= markpointnum_max)
    {
        int newmax = markpointnum_max ? markpointnum_max * 2 : 16;
        markpoints = (mpoint_t *)Z_Realloc(markpoints, sizeof(mpoint_t) * newmax, PU_STATIC, nullptr);
        markpointnum_max = newmax;
    }
    markpoints[markpointnum].x = x;
    markpoints[markpointnum].y = y;
    markpointnum++;
}

void AM_Reset()
{
    followplayer = 1;
    automap_grid = 0;
    ddt_cheating = 0;
    markpointnum = 0;
}
