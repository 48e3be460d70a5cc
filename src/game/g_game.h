// The game session: game actions, level start and exit, tic commands, demos.
#pragma once

#include "d_event.h"
#include "d_ticcmd.h"
#include "vorndef.h"

extern int bodyquesize;
extern int bodyqueslot; // corpses queued in this level
extern bool precache;   // preload the level's graphics at set-up

struct wbstartstruct_t;
extern wbstartstruct_t wminfo;

// Speed tables (index 0 walk, 1 run); -turbo scales them.
extern int forwardmove[2];
extern int sidemove[2];
extern int angleturn[3];

bool G_Responder(event_t *ev);
void G_Ticker();
void G_BuildTiccmd(ticcmd_t *cmd);
void G_InitNew(skill_t skill, int episode, int map);
void G_DeferedInitNew(skill_t skill, int episode, int map);
void G_ReloadDefaults();
// The 64-byte game options block (demos, saved games, network start).
constexpr int GAME_OPTION_SIZE = 64;
byte *G_WriteOptions(byte *p);
const byte *G_ReadOptions(const byte *p);
void G_RecordDemo(const char *name);
void G_BeginRecording();
void G_DeferedPlayDemo(const char *name);
bool G_CheckDemoStatus();
void G_SaveGameName(char *name, size_t size, int slot);
void G_LoadGame(const char *name, int slot, bool command);
void G_ScreenShot();
void G_ExitLevel();
void G_SecretExitLevel();
void G_WorldDone();
void G_DeathMatchSpawnPlayer(int playernum);
// Resets a player to the starting equipment, keeping frags, counts and cheats.
void G_PlayerReborn(int player);
void vorn_printf(const char *format, ...) PRINTF_ATTR(1, 2);
