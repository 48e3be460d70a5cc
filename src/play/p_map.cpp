#include "p_map.h"

mobj_t *tmthing;
int tmflags;
fixed_t tmx, tmy;
fixed_t tmbbox[4];
