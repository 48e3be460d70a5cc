// Heads-up messages, the message review list, chat, the level title, the
// statistics line and the full-screen HUD.
#pragma once

#include "d_event.h"
#include "hu_lib.h"
#include "vorndef.h"

// Fonts, HU_FONTSIZE pictures each for the codes HU_FONTSTART ("!") onward:
// the large font, the small font of the full-screen HUD and the key pictures.
constexpr int HU_FONTSTART = '!';
extern hu_patch_t hu_font[HU_FONTSIZE];
extern hu_patch_t hu_font2[HU_FONTSIZE];
extern hu_patch_t hu_fontk[HU_FONTSIZE];
extern hu_patch_t hu_msgbg[9];
extern char shiftxform[128];

constexpr int HU_MSGTIMEOUT = 4 * TICRATE; // tics a message is shown
constexpr int HU_BROADCAST = 5;            // chat destination: everybody
constexpr int QUEUESIZE = 128;             // outgoing chat characters

// Message state. message_forced shows the next message even with messages
// switched off and lets it replace a pinned one; a forced message is pinned
// until it times out.
extern bool message_on;
extern bool message_list;
extern bool message_pinned;
extern bool message_forced;
extern int message_counter;
extern bool chat_on;
extern bool headsupactive;

// The players' chat prefixes ("Green: " ...), taken from the patchable texts
// at HU_Init and each HU_Start.
extern const char *player_names[MAXPLAYERS];

void HU_Init();
void HU_Start();
void HU_Stop();
void HU_MoveHud();
void HU_Ticker();
void HU_Drawer();
void HU_Erase();
bool HU_Responder(event_t *ev);

void HU_queueChatChar(char c);
char HU_dequeueChatChar();

// Returns the HUD's state to its start-up values (tests, restarts).
void HU_Reset();
