#include "p_switch.h"

button_t buttonlist[MAXBUTTONS];
int *switchlist;
int numswitches;

// stub: the switch texture list.
void P_InitSwitchList() {}
// stub: use dispatch; no line reacts yet.
bool P_UseSpecialLine(mobj_t *, line_t *, int) { return false; }
// stub: switch texture changes.
void P_ChangeSwitchTexture(line_t *, int) {}
// stub: button timers.
void P_StartButton(line_t *, bwhere_e, int, int) {}
