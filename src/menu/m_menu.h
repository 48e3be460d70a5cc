// The menus.
#pragma once

#include "d_event.h"

void M_Init();
bool M_Responder(event_t *ev);
void M_Ticker();
void M_Drawer();
void M_ResetMenu();
void M_StartControlPanel();
