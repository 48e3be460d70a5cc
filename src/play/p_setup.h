// Level set-up: map lumps into map records.
#pragma once

#include "vorndef.h"

void P_Init();
void P_SetupLevel(int episode, int map, int playermask, skill_t skill);
