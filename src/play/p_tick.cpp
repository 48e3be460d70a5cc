#include "p_tick.h"

int leveltime;

// stub: the thinker lists.
void P_InitThinkers() {}
