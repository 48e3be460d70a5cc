// Intermission screens: the statistics of the level just finished (single
// play, cooperative table, deathmatch frag matrix) counted up with sound, the
// episode map with its animations and the you-are-here pointer, and the hand
// back to the game through G_WorldDone.
#pragma once

struct wbstartstruct_t;
struct event_t;

// Set by a fresh attack or use press of any player; shared with the finale.
extern int acceleratestage;

void WI_Start(wbstartstruct_t *wbstartstruct);
void WI_Ticker();
void WI_Drawer();
// Releases the pictures of the intermission (the start loads them again).
void WI_End();
// The intermission takes no events of its own: always false.
bool WI_Responder(event_t *ev);
// Draws the background picture into screen 1 (also after a screen mode
// change during the intermission).
void WI_DrawBackground();
// Sets acceleratestage on a fresh press of attack or use by any player.
void WI_checkForAccelerate();
