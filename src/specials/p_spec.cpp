#include "p_spec.h"

anim_t *anims;
anim_t *lastanim;
int maxanims;
bool levelTimer;
int levelTimeCount;
bool levelFragLimit;
int levelFragLimitCount;

// stub: texture and flat animations.
void P_InitPicAnims() {}
// stub: sector specials at level start.
void P_SpawnSpecials() {}
// stub: per-tic specials (animations, buttons, level timer).
void P_UpdateSpecials() {}
// stub: line special dispatch.
void P_CrossSpecialLine(line_t *, int, mobj_t *) {}
void P_ShootSpecialLine(mobj_t *, line_t *) {}
// stub: damaging and secret sectors.
void P_PlayerInSpecialSector(player_t *) {}
// stub: tag lists.
void P_InitTagLists() {}
// stub: tag and neighbour search.
bool P_CheckTag(line_t *) { return false; }
bool P_IsSecret(const sector_t *) { return false; }
bool P_WasSecret(const sector_t *) { return false; }
bool P_SectorActive(special_e, const sector_t *) { return false; }
int P_FindSectorFromLineTag(const line_t *, int) { return -1; }
int P_FindLineFromLineTag(const line_t *, int) { return -1; }
sector_t *getNextSector(line_t *, sector_t *) { return nullptr; }
side_t *getSide(int, int, int) { return nullptr; }
sector_t *getSector(int, int, int) { return nullptr; }
bool twoSided(int, int) { return false; }
fixed_t P_FindLowestFloorSurrounding(sector_t *) { return 0; }
fixed_t P_FindHighestFloorSurrounding(sector_t *) { return 0; }
fixed_t P_FindNextHighestFloor(sector_t *, fixed_t h) { return h; }
fixed_t P_FindNextLowestFloor(sector_t *, fixed_t h) { return h; }
fixed_t P_FindNextLowestCeiling(sector_t *, fixed_t h) { return h; }
fixed_t P_FindNextHighestCeiling(sector_t *, fixed_t h) { return h; }
fixed_t P_FindLowestCeilingSurrounding(sector_t *) { return 0; }
fixed_t P_FindHighestCeilingSurrounding(sector_t *) { return 0; }
fixed_t P_FindShortestTextureAround(int) { return 0; }
fixed_t P_FindShortestUpperAround(int) { return 0; }
sector_t *P_FindModelFloorSector(fixed_t, int) { return nullptr; }
sector_t *P_FindModelCeilingSector(fixed_t, int) { return nullptr; }
int P_FindMinSurroundingLight(sector_t *, int max) { return max; }

// ===========================================================================
// Scrollers, friction and pushers. Kept as the last block of this file.
// ===========================================================================

pusher_t *tmpusher;

// stub: scrollers made from the level's lines.
void P_SpawnScrollers() {}
// stub: per-sector friction from the level's lines.
void P_SpawnFriction() {}
// stub: wind, current and point pushers from the level's lines.
void P_SpawnPushers() {}
// stub: the scroller thinker.
void T_Scroll(thinker_t *) {}
// stub: the pusher thinker.
void T_Pusher(thinker_t *) {}
// stub: adds a scroller thinker.
void Add_Scroller(int, fixed_t, fixed_t, int, int, int) {}
// stub: adds a wall scroller thinker.
void Add_WallScroller(fixed_t, fixed_t, const line_t *, int, int) {}
// stub: adds a pusher thinker.
void Add_Pusher(int, int, int, mobj_t *, int) {}
// stub: the source thing of a point pusher.
mobj_t *P_GetPushThing(int) { return nullptr; }
// stub: the point pusher's blockmap callback.
bool PIT_PushThing(mobj_t *) { return true; }
