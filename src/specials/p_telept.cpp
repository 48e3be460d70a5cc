#include "p_telept.h"

// stub: teleport.
bool EV_Teleport(line_t *, int, mobj_t *) { return false; }
// stub: teleport.
bool EV_SilentTeleport(line_t *, int, mobj_t *) { return false; }
// stub: teleport.
bool EV_SilentLineTeleport(line_t *, int, mobj_t *, bool) { return false; }
