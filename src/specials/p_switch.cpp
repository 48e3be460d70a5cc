#include "p_switch.h"

// stub: the switch texture list.
void P_InitSwitchList() {}
// stub: use dispatch; no line reacts yet.
bool P_UseSpecialLine(mobj_t *, line_t *, int) { return false; }
// stub: switch texture changes.
void P_ChangeSwitchTexture(line_t *, int) {}
