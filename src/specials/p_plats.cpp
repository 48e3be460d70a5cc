#include "p_plats.h"

platlist_t *activeplats;

// stub: the platform thinker.
void T_PlatRaise(thinker_t *) {}
// stub: platform actions.
bool EV_DoPlat(line_t *, plattype_e, int) { return false; }
// stub: platform stop.
bool EV_StopPlat(line_t *) { return true; }
// stub: platform restart.
void P_ActivateInStasis(int) {}
// stub: active platform list.
void P_AddActivePlat(plat_t *) {}
// stub: active platform list.
void P_RemoveActivePlat(plat_t *) {}
// stub: active platform list.
void P_RemoveAllActivePlats() {}
