// Switches and buttons.
#pragma once

struct line_t;
struct mobj_t;

void P_InitSwitchList();
bool P_UseSpecialLine(mobj_t *thing, line_t *line, int side);
void P_ChangeSwitchTexture(line_t *line, int useAgain);
