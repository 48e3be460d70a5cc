// Player thinking and movement: the tic command turned into turning, thrust,
// weapon changes and use; the view height with bobbing; death; power-ups.
#pragma once

#include "m_fixed.h"
#include "tables.h"

struct player_t;

constexpr fixed_t MAXBOB = 0x100000; // 16 units: the largest bob amplitude

// Set by the movement code before the view height is computed: the body
// stands on its floor.
extern bool onground;

void P_PlayerThink(player_t *player);
void P_MovePlayer(player_t *player);
void P_CalcHeight(player_t *player);
void P_DeathThink(player_t *player);
void P_Thrust(player_t *player, angle_t angle, fixed_t move);
void P_Bob(player_t *player, angle_t angle, fixed_t move);
