// The tic exchange between the nodes of a game (one node when not networked).
#pragma once

#include "d_ticcmd.h"
#include "vorndef.h"

extern int maketic;
extern int ticdup;
extern ticcmd_t netcmds[MAXPLAYERS][BACKUPTICS];

void D_CheckNetGame();
void NetUpdate();
void TryRunTics();
void D_QuitNetGame();
