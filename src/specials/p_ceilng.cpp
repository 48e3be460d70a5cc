#include "p_ceilng.h"

ceilinglist_t *activeceilings;

// stub: the ceiling thinker.
void T_MoveCeiling(thinker_t *) {}
// stub: ceiling actions.
bool EV_DoCeiling(line_t *, ceiling_e) { return false; }
// stub: crusher stop.
bool EV_CeilingCrushStop(line_t *) { return false; }
// stub: crusher restart.
bool P_ActivateInStasisCeiling(line_t *) { return false; }
// stub: active ceiling list.
void P_AddActiveCeiling(ceiling_t *) {}
// stub: active ceiling list.
void P_RemoveActiveCeiling(ceiling_t *) {}
// stub: active ceiling list.
void P_RemoveAllActiveCeilings() {}
