// The automap.
#pragma once

#include "d_event.h"

void AM_Ticker();
void AM_Drawer();
void AM_Stop();
bool AM_Responder(event_t *ev);

// The map cheat: 0 off, 1 all lines, 2 also things.
extern int ddt_cheating;
