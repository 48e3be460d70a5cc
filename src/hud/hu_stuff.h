// Heads-up messages, chat and the full-screen HUD.
#pragma once

#include "d_event.h"

void HU_Init();
void HU_Start();
void HU_Ticker();
void HU_Drawer();
void HU_Erase();
bool HU_Responder(event_t *ev);
