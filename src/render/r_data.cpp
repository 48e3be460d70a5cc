#include "r_data.h"

// stub: texture lookup by name.
int R_TextureNumForName(const char *) { return 0; }
// stub: flat lookup by name.
int R_FlatNumForName(const char *) { return 0; }
// stub: colour-map lookup by name.
int R_ColormapNumForName(const char *) { return -1; }
// stub: preloading the level's graphics.
void R_PrecacheLevel() {}
