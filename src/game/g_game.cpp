#include "g_game.h"

#include "d_main.h"
#include "d_player.h"
#include "vornstat.h"

#include <cstdarg>
#include <cstdio>

int bodyquesize = 32;
int bodyqueslot;
bool precache = true;
wbstartstruct_t wminfo;
int forwardmove[2] = {25, 50};
int sidemove[2] = {24, 40};
int angleturn[3] = {640, 1280, 320};

// stub: events to tic commands.
bool G_Responder(event_t *) { return false; }
// stub: the game ticker and its actions.
void G_Ticker()
{
    if (gamestate == GS_DEMOSCREEN)
        D_PageTicker();
}
// stub: events to tic commands.
void G_BuildTiccmd(ticcmd_t *cmd) { *cmd = {}; }
// stub: new games and level loading.
void G_InitNew(skill_t, int, int) {}
void G_DeferedInitNew(skill_t, int, int) {}
// stub: game options from the configuration.
void G_ReloadDefaults() {}
// stub: demo recording and playback.
void G_RecordDemo(const char *) {}
void G_BeginRecording() {}
void G_DeferedPlayDemo(const char *) {}
bool G_CheckDemoStatus() { return false; }
// stub: saved games.
void G_SaveGameName(char *name, size_t size, int slot) { snprintf(name, size, "tavlsav%d.dsg", slot); }
void G_LoadGame(const char *, int, bool) {}
void G_ScreenShot() { gameaction = ga_screenshot; }
// stub: level exit.
void G_ExitLevel() {}
void G_SecretExitLevel() {}
void G_WorldDone() {}
// stub: deathmatch start spots.
void G_DeathMatchSpawnPlayer(int) {}
// stub: respawning a player with the starting equipment.
void G_PlayerReborn(int) {}
void vorn_printf(const char *format, ...)
{
    static char msg[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(msg, sizeof msg, format, args);
    va_end(args);
    players[consoleplayer].message = msg;
}
