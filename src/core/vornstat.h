// Global game state read across subsystems. Each variable is owned by the
// subsystem named beside it; it is declared here so that every reader sees
// one definition.
#pragma once

#include "vorndef.h"

// Game identification.
extern GameMode_t gamemode;
extern GameMission_t gamemission;
extern Language_t language;
extern bool hastroxlevels; // the commercial IWAD has MAP31 and MAP32
extern bool modifiedgame;  // -file was given

// Start-up flags (command line).
extern int devparm;
extern int nomonsters, respawnparm, fastparm;
extern int clnomonsters, clrespawnparm, clfastparm;
extern int deathmatch; // 0 cooperative, 1 deathmatch, 2 altdeath
extern skill_t startskill;
extern int startepisode, startmap;
extern bool autostart;
extern bool nomusicparm, nosfxparm;
extern bool nodrawers, noblit;
extern bool singletics;
extern bool timingdemo, fastdemo, singledemo;

// The game session.
extern gamestate_t gamestate;
extern gameaction_t gameaction;
extern skill_t gameskill;
extern int gameepisode, gamemap;
extern bool respawnmonsters;
extern bool usergame;
extern bool viewactive;
extern int paused; // bit 0: by tic command; bit 1: locally (demos, title)
extern bool netgame;
extern bool playeringame[MAXPLAYERS];
extern int consoleplayer;
extern int displayplayer;
extern int gametic;
extern int levelstarttic;
extern int basetic;
extern int totalkills, totalitems, totalsecret;
extern bool secretexit;

// Demos and compatibility.
extern bool demoplayback, demorecording;
extern bool netdemo;
extern int demo_version;
extern int compatibility;

// Game options (stored in the 64-byte options block).
extern int monsters_remember;
extern int variable_friction;
extern int allow_pushers;
extern int weapon_recoil;
extern int player_bobbing;
extern int demo_insurance;
extern uint64_t rngseed;

// Front-end state read by the frame composer and the game.
extern bool menuactive;
extern bool inhelpscreens;
extern bool automapactive;
