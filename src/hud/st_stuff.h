// The status bar.
#pragma once

#include "d_event.h"

void ST_Init();
void ST_Start();
void ST_Ticker();
void ST_Drawer(bool fullscreen, bool refresh);
bool ST_Responder(event_t *ev);
