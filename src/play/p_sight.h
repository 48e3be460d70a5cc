// Line of sight between two map objects: REJECT, fake floors and ceilings,
// then a walk down the BSP tree along the line between them.
#pragma once

struct mobj_t;

// Can t1 see t2?
bool P_CheckSight(mobj_t *t1, mobj_t *t2);
