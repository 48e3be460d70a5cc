#include "hu_stuff.h"

// stub: the heads-up display.
void HU_Init() {}
void HU_Start() {}
void HU_Ticker() {}
void HU_Drawer() {}
void HU_Erase() {}
bool HU_Responder(event_t *) { return false; }
