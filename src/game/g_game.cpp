#include "g_game.h"

#include "d_main.h"
#include "d_player.h"
#include "m_bytes.h"
#include "vornstat.h"

#include <algorithm>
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

byte *G_WriteOptions(byte *p)
{
    ByteWriter w;
    w.u8((uint8_t)monsters_remember);
    w.u8((uint8_t)variable_friction);
    w.u8((uint8_t)weapon_recoil);
    w.u8((uint8_t)allow_pushers);
    w.u8(0);
    w.u8((uint8_t)player_bobbing);
    w.u8((uint8_t)respawnparm);
    w.u8((uint8_t)fastparm);
    w.u8((uint8_t)nomonsters);
    w.u8((uint8_t)demo_insurance);
    w.u32be((uint32_t)rngseed);
    w.zeros(GAME_OPTION_SIZE - w.size());
    std::copy(w.data(), w.data() + GAME_OPTION_SIZE, p);
    return p + GAME_OPTION_SIZE;
}

const byte *G_ReadOptions(const byte *p)
{
    ByteReader r(p, GAME_OPTION_SIZE, "options block");
    monsters_remember = r.u8();
    variable_friction = r.u8();
    weapon_recoil = r.u8();
    allow_pushers = r.u8();
    r.skip(1);
    player_bobbing = r.u8();
    respawnparm = r.u8();
    fastparm = r.u8();
    nomonsters = r.u8();
    demo_insurance = r.u8();
    rngseed = r.u32be();
    return p + GAME_OPTION_SIZE;
}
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
