#include "p_genlin.h"

// stub: generalized floors; nothing moves yet.
bool EV_DoGenFloor(line_t *) { return false; }
// stub: generalized ceilings; nothing moves yet.
bool EV_DoGenCeiling(line_t *) { return false; }
// stub: generalized lifts; nothing moves yet.
bool EV_DoGenLift(line_t *) { return false; }
// stub: generalized stairs; nothing moves yet.
bool EV_DoGenStairs(line_t *) { return false; }
// stub: generalized crushers; nothing moves yet.
bool EV_DoGenCrusher(line_t *) { return false; }
// stub: generalized doors; nothing moves yet.
bool EV_DoGenDoor(line_t *) { return false; }
// stub: generalized locked doors; nothing moves yet.
bool EV_DoGenLockedDoor(line_t *) { return false; }
// stub: the key test of generalized locked doors; refuses every player.
bool P_CanUnlockGenDoor(line_t *, player_t *) { return false; }
