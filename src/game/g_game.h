// The game session: game actions, level start and exit, the next-map rules,
// respawning, input events to tic commands, the game options block, demo
// recording and playback.
#pragma once

#include "d_event.h"
#include "d_ticcmd.h"
#include "vorndef.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class ByteReader;
class ByteWriter;
struct mapthing_t;
struct player_t;

// ---------------------------------------------------------------------------
// Level start and exit (the game state machine).

extern int bodyquesize; // corpses kept per level (<0 unlimited, 0 none)
extern int bodyqueslot; // corpses queued in this level (reset by the level set-up)
extern bool precache;   // the level set-up preloads the level's graphics

// The intermission hand-off record (d_player.h) of the level just left.
struct wbstartstruct_t;
extern wbstartstruct_t wminfo;

// Pending new game (G_DeferedInitNew).
extern skill_t d_skill;
extern int d_episode, d_map;

// Par times in seconds: pars[episode][map] for episodes 1-3, maps 1-9 (row
// and column 0 unused); cpars[map - 1] for MAP01..MAP32.
extern int pars[4][10];
extern int cpars[32];

bool G_Responder(event_t *ev);
void G_Ticker();
void G_InitNew(skill_t skill, int episode, int map);
void G_DeferedInitNew(skill_t skill, int episode, int map);
void G_DoNewGame();
void G_DoLoadLevel();
void G_DoCompleted();
void G_DoWorldDone();
void G_DoReborn(int playernum);
void G_ExitLevel();
void G_SecretExitLevel();
void G_WorldDone();
void G_PlayerReborn(int player);
void G_PlayerFinishLevel(int player);
void G_SetFastParms(bool fast_pending);
bool G_CheckSpot(int playernum, mapthing_t *mthing);
void G_DeathMatchSpawnPlayer(int playernum);
void G_ScreenShot();
// Formats a message (at most 1023 characters) into the console player's
// message line.
void vorn_printf(const char *format, ...) PRINTF_ATTR(1, 2);

// -statcopy: appends the text record of a finished level to the file dest
// ("-" for standard output). A failure is reported, never fatal.
void G_WriteStatCopy(const char *dest, const wbstartstruct_t *stats, bool episode_ends);
// -statcopy: appends the record of a demo that ends in the middle of a level
// (the map, the level time, and each player's state) to dest.
void G_WriteDemoEndStats(const char *dest);

// The 0-based index of the map that follows leaving map (1-based) of episode
// in mode; secret: left through the secret exit; prevnext: the index the
// previous level left in the intermission record (a commercial secret exit
// from a map without a secret level keeps it).
int G_NextMap(GameMode_t mode, int episode, int map, bool secret, int prevnext);
// Whether the commercial text finale follows leaving map.
bool G_FinaleAfter(int map, bool secret);
// Par time of a level in seconds; 0 for maps beyond the tables (add-on maps
// above MAP32). Episode 4 reads the commercial table at index map, as the
// classic tables did (never displayed).
int G_ParTime(GameMode_t mode, int episode, int map);
// The map's lump name ("MAP07", "E2M3") for any numbers.
void G_MapName(char *dest, size_t size, int episode, int map);

// ---------------------------------------------------------------------------
// Input events to tic commands.

// Speed tables (index 0 walk, 1 run); -turbo scales them.
extern int forwardmove[2];
extern int sidemove[2];
extern int angleturn[3];

constexpr int NUMKEYS = 256;
extern bool gamekeydown[NUMKEYS];
extern bool *mousebuttons; // [-1] is always false (binding switched off)
extern bool *joybuttons;
extern int mousex, mousey, joyxmove, joyymove;
extern int turnheld;
extern int dclicktime, dclickstate, dclicks;
extern int dclicktime2, dclickstate2, dclicks2;
extern bool sendpause, sendsave;
extern int savegameslot;
extern char savedescription[32];

void G_BuildTiccmd(ticcmd_t *cmd);
// Forgets every held key, button, motion and pending pause or save request.
void G_ClearInput();

// ---------------------------------------------------------------------------
// Game options, demos.

constexpr int GAME_OPTION_SIZE = 64;
constexpr int DEMOMARKER = 0x80;
constexpr int DEMOVERSION = 203; // the version this program records
constexpr int DEMO_MINBUFFER = 131072;

extern bool timingdemo_started; // the first level of a timing demo was loaded
extern unsigned starttime; // real-time tics at a timing demo's first level

void G_ReloadDefaults();
// The session as after start-up: single player, no game, no demo, no
// pending action (the zone blocks it held are left to Z_Reset).
void G_ResetGame();
// Writes / reads the 64-byte options block. Reading needs all 64 bytes: a
// short block fails the reader and changes nothing.
void G_WriteOptions(ByteWriter &w);
void G_ReadOptions(ByteReader &r);
// The same for a buffer of at least GAME_OPTION_SIZE bytes; returns p + 64.
byte *G_WriteOptions(byte *p);
const byte *G_ReadOptions(const byte *p);

// What a demo header says, in every format.
struct demoheader_t
{
    int version; // the first byte (for the earliest format: the skill)
    int compatibility;
    skill_t skill;
    int episode, map;
    int deathmatch;
    int respawnparm, fastparm, nomonsters; // format 100..199 only
    int consoleplayer;
    bool playeringame[MAXPLAYERS];
    size_t options_at; // offset of the options block (versions 200+), else 0
    size_t tics_at;    // offset of the first tic record
};

// Parses a demo header. Returns null when it is sound, else the reason it is
// refused (the data ends inside the header, or its player numbers do not
// name a player who is in the game).
const char *G_ParseDemoHeader(const byte *data, size_t length, demoheader_t *h);
// Writes the header of a recording from the current game (version 203).
void G_WriteDemoHeader(ByteWriter &w);

void G_RecordDemo(const char *name);
void G_BeginRecording();
void G_WriteDemoTiccmd(ticcmd_t *cmd);
void G_ReadDemoTiccmd(ticcmd_t *cmd);
void G_DeferedPlayDemo(const char *name);
void G_DoPlayDemo();
bool G_CheckDemoStatus();
// The timing line printed at the end of a timing demo.
void G_TimingLine(char *dest, size_t size, unsigned gametics, unsigned realtics);

// The recording's bytes so far (header and tic records, no end marker).
const byte *G_DemoBuffer(size_t *length);

// ---------------------------------------------------------------------------
// Saved games (their real work belongs to the saved-game module).

void G_SaveGameName(char *name, size_t size, int slot);
void G_SaveGame(int slot, const char *description);
void G_LoadGame(const char *name, int slot, bool command);
void G_DoSaveGame();
void G_DoLoadGame();
// Loads the remembered file again, without the version and data checks
// (the menu calls it when the user answers yes to the question).
void G_ForcedLoadGame();
// Asks msg through the menu; a load from the command line goes back to the
// title cycle meanwhile.
void G_LoadGameErr(const char *msg);
// The bytes of a saved game of the current state (what G_DoSaveGame
// writes).
std::vector<byte> G_SaveGameBytes();
// The fingerprint of the current map's data lumps.
uint64_t G_Signature();
