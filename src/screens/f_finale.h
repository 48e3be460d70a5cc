// Finale text screens and the cast call.
#pragma once

#include "d_event.h"

void F_StartFinale();
void F_Ticker();
void F_Drawer();
bool F_Responder(event_t *ev);
