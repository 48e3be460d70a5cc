// Teleporters: to a destination marker (with fog, or silent) and from line
// to line.
#pragma once

struct line_t;
struct mobj_t;

bool EV_Teleport(line_t *line, int side, mobj_t *thing);
bool EV_SilentTeleport(line_t *line, int side, mobj_t *thing);
bool EV_SilentLineTeleport(line_t *line, int side, mobj_t *thing, bool reverse);
