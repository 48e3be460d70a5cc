#include "am_map.h"

int ddt_cheating;

// stub: the automap.
void AM_Ticker() {}
void AM_Drawer() {}
void AM_Stop() {}
bool AM_Responder(event_t *) { return false; }
