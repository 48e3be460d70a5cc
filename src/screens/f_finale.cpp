#include "f_finale.h"

// stub: the finale.
void F_StartFinale() {}
void F_Ticker() {}
void F_Drawer() {}
bool F_Responder(event_t *) { return false; }
