#include "p_enemy.h"

// stub: the boss brain's spawn targets.
void P_SpawnBrainTargets() {}
