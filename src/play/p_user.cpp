#include "p_user.h"

// stub: player thinking (movement, view height, powers, weapon changes).
void P_PlayerThink(player_t *) {}
void P_MovePlayer(player_t *) {}
void P_CalcHeight(player_t *) {}
void P_DeathThink(player_t *) {}
void P_Thrust(player_t *, angle_t, fixed_t) {}
