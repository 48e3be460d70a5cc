// The automap: a top-down line drawing of the level over the view area.
#pragma once

#include "d_event.h"
#include "m_fixed.h"

// A point in map coordinates.
struct mpoint_t
{
    fixed_t x, y;
};

// Key-up events sent to the status bar when the automap starts and stops
// ("ame" and "amx" in the top three bytes).
constexpr int AM_MSGHEADER = ('a' << 24) + ('m' << 16);
constexpr int AM_MSGENTERED = AM_MSGHEADER | ('e' << 8);
constexpr int AM_MSGEXITED = AM_MSGHEADER | ('x' << 8);

// State kept in saved games: follow mode, the grid and the marks. The marks
// live in a growable PU_STATIC array of markpointnum_max entries, of which
// the first markpointnum are in use.
extern int followplayer;
extern int automap_grid;
extern int ddt_cheating; // 1: show all lines, 2: also all things
extern mpoint_t *markpoints;
extern int markpointnum;
extern int markpointnum_max;

bool AM_Responder(event_t *ev);
void AM_Ticker();
void AM_Drawer();
void AM_Start();
void AM_Stop();
// Removes every mark (new game, next level).
void AM_clearMarks();
// Appends a mark, growing the array as needed (also used when a saved game
// restores its marks).
void AM_addMark(fixed_t x, fixed_t y);
// Returns the automap's state to its start-up values (tests, restarts).
void AM_Reset();
