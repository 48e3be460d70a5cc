#include "p_lights.h"

// stub: light thinker.
void T_FireFlicker(thinker_t *) {}
// stub: light thinker.
void T_LightFlash(thinker_t *) {}
// stub: light thinker.
void T_StrobeFlash(thinker_t *) {}
// stub: light thinker.
void T_Glow(thinker_t *) {}
// stub: light spawner.
void P_SpawnFireFlicker(sector_t *) {}
// stub: light spawner.
void P_SpawnLightFlash(sector_t *) {}
// stub: light spawner.
void P_SpawnStrobeFlash(sector_t *, int, int) {}
// stub: light spawner.
void P_SpawnGlowingLight(sector_t *) {}
// stub: light action.
bool EV_StartLightStrobing(line_t *) { return true; }
// stub: light action.
bool EV_TurnTagLightsOff(line_t *) { return true; }
// stub: light action.
bool EV_LightTurnOn(line_t *, int) { return true; }
