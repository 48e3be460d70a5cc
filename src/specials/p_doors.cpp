#include "p_doors.h"

// stub: the door thinker.
void T_VerticalDoor(thinker_t *) {}
// stub: tagged doors.
bool EV_DoDoor(line_t *, vldoor_e) { return false; }
// stub: locked doors.
bool EV_DoLockedDoor(line_t *, vldoor_e, mobj_t *) { return false; }
// stub: manual doors.
bool EV_VerticalDoor(line_t *, mobj_t *) { return false; }
// stub: timed door.
void P_SpawnDoorCloseIn30(sector_t *) {}
// stub: timed door.
void P_SpawnDoorRaiseIn5Mins(sector_t *, int) {}
