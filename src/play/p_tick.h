// Thinkers and the world tick.
#pragma once

#include "d_think.h"

extern int leveltime; // tics run in the current level

void P_InitThinkers();
