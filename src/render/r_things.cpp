#include "r_things.h"

// stub: sprite frame definitions.
void R_InitSprites(const char *const *) {}
