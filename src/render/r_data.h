// Texture, flat and colour-map data.
#pragma once

// Texture number of a name (0 for "-"); a missing name is fatal.
int R_TextureNumForName(const char *name);
// Flat number of a name; a missing name is fatal.
int R_FlatNumForName(const char *name);
// Colour-map number of a name (0 for "COLORMAP"), -1 when there is none.
int R_ColormapNumForName(const char *name);
void R_PrecacheLevel();
