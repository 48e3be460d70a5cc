/*
 * Provides the single storage for the global game state and the values it holds before start-up
 * code changes it. Variables without an initializer begin as zero, false or null, as the language
 * guarantees for static storage. Access is direct, with no locking or change notice.
 */
#include "vornstat.h"

GameMode_t gamemode = indetermined;
GameMission_t gamemission = none;
Language_t language = english;
bool hastroxlevels;
bool modifiedgame;

int devparm;
int nomonsters, respawnparm, fastparm;
int clnomonsters, clrespawnparm, clfastparm;
int deathmatch;
// Zero would mean sk_baby, so the unset state needs an explicit value.
skill_t startskill = sk_none;
int startepisode = 1, startmap = 1;
bool autostart;
bool nomusicparm, nosfxparm;
bool nodrawers, noblit;
bool singletics;
bool timingdemo, fastdemo, singledemo;

gamestate_t gamestate = GS_LEVEL;
gameaction_t gameaction = ga_nothing;
skill_t gameskill;
int gameepisode = 1, gamemap = 1;
bool respawnmonsters;
bool usergame;
bool viewactive;
int paused;
bool netgame;
bool playeringame[MAXPLAYERS];
int consoleplayer;
int displayplayer;
int gametic;
int levelstarttic;
int basetic;
int totalkills, totalitems, totalsecret;
bool secretexit;

bool demoplayback, demorecording;
bool netdemo;
int demo_version = 203;
int compatibility;

int monsters_remember = 1;
int variable_friction = 1;
int allow_pushers = 1;
int weapon_recoil = 1;
int player_bobbing = 1;
int demo_insurance;
uint64_t rngseed = 1993;
bool menuactive;
bool inhelpscreens;
bool automapactive;

#include "d_player.h"

// An array of objects needs the complete player_t, hence the include just above.
player_t players[MAXPLAYERS];
