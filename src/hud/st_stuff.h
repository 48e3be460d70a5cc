// The status bar: the bar's widgets, the face, and the palette effects.
#pragma once

#include "d_event.h"

void ST_Init();
void ST_Start();
void ST_Stop();
void ST_Ticker();
void ST_Drawer(bool fullscreen, bool refresh);
bool ST_Responder(event_t *ev);

// Face index shown for a player's state (pain level x 8 + expression); the
// pain level of any health, negative or above 100, is within 0..4.
int ST_calcPainOffset(int health);
// The palette number for the displayed player's damage, pickup, berserk and
// radiation suit counters (0 normal, 1-8 red, 9-12 pickup, 13 suit).
int ST_PaletteFor(int damagecount, int bonuscount, int berserk, int ironfeet);
// Returns the status bar's state to its start-up values (tests, restarts).
void ST_Reset();
