#include "wi_stuff.h"

// stub: the intermission.
void WI_Start(wbstartstruct_t *) {}
void WI_Ticker() {}
void WI_Drawer() {}
