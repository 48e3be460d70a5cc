// Finale: the story text typed over a tiled flat, the closing pictures of
// the episodes (with the scrolling panorama), and the cast call.
#pragma once

#include "d_event.h"

void F_StartFinale();
void F_Ticker();
void F_Drawer();
// During the cast call a key press kills the member shown (true); otherwise
// false.
bool F_Responder(event_t *ev);
void F_StartCast();

// The large text font (codes 33..127, upper-cased; other codes advance the
// pen 4 pixels), drawn into screen 0 clipped at its edges. Also used by the
// intermission for a level without a name picture.
int F_TextWidth(const char *text);
int F_TextHeight(const char *text); // the tallest character's height
void F_DrawText(int x, int y, const char *text);
