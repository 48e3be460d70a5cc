// The sky: its flat number, texture and texture mid.
#pragma once

#include "m_fixed.h"

extern int skyflatnum;    // flat number of "F_SKY1", set at level load
extern int skytexture;    // the sky texture of the current level
extern int skytexturemid; // 100 units

void R_InitSkyMap();
