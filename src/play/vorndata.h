// Map lump formats shared by the loader and the spawner.
#pragma once

#include "vorntype.h"

// A thing as placed by the map (THINGS lump, 10 bytes little-endian).
struct mapthing_t
{
    int16_t x;
    int16_t y;
    int16_t angle;
    int16_t type;
    int16_t options;
};
