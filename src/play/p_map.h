// Movement, collision, attacks and sector change.
#pragma once

#include "m_fixed.h"

struct mobj_t;

// Position check state.
extern mobj_t *tmthing;
extern int tmflags;
extern fixed_t tmx, tmy;
extern fixed_t tmbbox[4];
