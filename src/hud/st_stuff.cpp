#include "st_stuff.h"

// stub: the status bar.
void ST_Init() {}
void ST_Start() {}
void ST_Ticker() {}
void ST_Drawer(bool, bool) {}
bool ST_Responder(event_t *) { return false; }
