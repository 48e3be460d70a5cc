// Program start-up, the main loop, frame composition, the event queue and the
// title (attract) cycle.
#pragma once

#include "d_event.h"
#include "vornstat.h"

#include <cstdio>

extern char title[128];
extern char savegamename[16];
extern const char *statcopy; // -statcopy value when registered, else null
extern bool advancedemo;
extern int demosequence;
extern int pagetic;
extern const char *pagename;
extern gamestate_t wipegamestate;
extern const char version_date[];
extern FILE *debugfile;

constexpr int MAXEVENTS = 64;
extern event_t events[MAXEVENTS];
extern int eventhead, eventtail;

[[noreturn]] void D_VornMain();
[[noreturn]] void D_VornLoop();
void D_PostEvent(const event_t *ev);
void D_ProcessEvents();
void D_Display();
void D_PageTicker();
void D_PageDrawer();
void D_AdvanceDemo();
void D_DoAdvanceDemo();
void D_StartTitle();
void D_Envorn();

// The start-up banner for the identified edition.
void D_FormatTitle(char *dest, size_t size);
// Start-up option groups, in the order the start-up reads them.
void D_ReadRuleOptions();        // -nomonsters -respawn -fast -devparm -altdeath -deathmatch
void D_ReadTurboOption();        // -turbo
void D_ReadSkillEpisodeOptions(); // -skill -episode
void D_ReadWarpOption();         // -warp / -wart (after the game mode is known)
