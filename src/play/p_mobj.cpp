#include "p_mobj.h"

mapthing_t itemrespawnque[ITEMQUESIZE];
int itemrespawntime[ITEMQUESIZE];
int iquehead, iquetail;

// stub: map objects (spawning, state runner, movement, respawning).
void P_MobjThinker(thinker_t *) {}
mobj_t *P_SpawnMobj(fixed_t, fixed_t, fixed_t, mobjtype_t) { return nullptr; }
void P_RemoveMobj(mobj_t *) {}
bool P_SetMobjState(mobj_t *, statenum_t) { return false; }
void P_XYMovement(mobj_t *) {}
void P_ZMovement(mobj_t *) {}
void P_NightmareRespawn(mobj_t *) {}
void P_ExplodeMissile(mobj_t *) {}
void P_RespawnSpecials() {}
void P_SpawnMapThing(mapthing_t *) {}
void P_SpawnPlayer(mapthing_t *) {}
void P_SpawnPuff(fixed_t, fixed_t, fixed_t) {}
void P_SpawnBlood(fixed_t, fixed_t, fixed_t, int) {}
mobj_t *P_SpawnMissile(mobj_t *, mobj_t *, mobjtype_t) { return nullptr; }
void P_SpawnPlayerMissile(mobj_t *, mobjtype_t) {}
