// Line and sector specials: dispatch, sector effects, animations, tags.
#pragma once

struct line_t;
struct sector_t;
struct mobj_t;
struct player_t;

void P_InitPicAnims();
void P_SpawnSpecials();
void P_UpdateSpecials();
void P_CrossSpecialLine(line_t *line, int side, mobj_t *thing);
void P_ShootSpecialLine(mobj_t *thing, line_t *line);
void P_PlayerInSpecialSector(player_t *player);
void P_InitTagLists();
