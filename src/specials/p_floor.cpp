#include "p_floor.h"

// stub: the plane mover.
result_e T_MovePlane(sector_t *, fixed_t, fixed_t, bool, int, int) { return ok; }
// stub: the floor thinker.
void T_MoveFloor(thinker_t *) {}
// stub: the elevator thinker.
void T_MoveElevator(thinker_t *) {}
// stub: floor actions.
bool EV_DoFloor(line_t *, floor_e) { return false; }
// stub: stair building.
bool EV_BuildStairs(line_t *, stair_e) { return false; }
// stub: the donut.
bool EV_DoDonut(line_t *) { return false; }
// stub: elevators.
bool EV_DoElevator(line_t *, elevator_e) { return false; }
// stub: texture and type change.
bool EV_DoChange(line_t *, change_e) { return false; }
