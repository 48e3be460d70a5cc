#include "p_setup.h"

// stub: the play simulation's start-up tables (switches, animations, sprites).
void P_Init() {}
// stub: map loading.
void P_SetupLevel(int, int, int, skill_t) {}
