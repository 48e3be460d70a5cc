// Monster behaviour and action functions.
#pragma once

void P_SpawnBrainTargets();
