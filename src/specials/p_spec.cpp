#include "p_spec.h"

// stub: texture and flat animations.
void P_InitPicAnims() {}
// stub: sector specials at level start.
void P_SpawnSpecials() {}
// stub: per-tic specials (animations, buttons, level timer).
void P_UpdateSpecials() {}
// stub: line special dispatch.
void P_CrossSpecialLine(line_t *, int, mobj_t *) {}
void P_ShootSpecialLine(mobj_t *, line_t *) {}
// stub: damaging and secret sectors.
void P_PlayerInSpecialSector(player_t *) {}
// stub: tag lists.
void P_InitTagLists() {}
