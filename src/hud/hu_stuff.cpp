/*
 * Runs the player's heads-up display: messages and their review list, network chat, the automap
 * title and coordinates, and the status lines of the full-screen view. HU_Init loads fonts and
 * texts, then HU_Start sets up the widgets for a level; until it sets headsupactive the ticker,
 * drawer and eraser do nothing. HU_Ticker moves a pending message into the widgets and collects
 * chat characters from other players. HU_Responder turns keys into chat text and queues it, to be
 * taken out through HU_dequeueChatChar. HU_Drawer refreshes the changing texts and draws them, and
 * HU_Reset clears flags, counters and the queue.
 */
#include "hu_stuff.h"

#include "d_deh.h"

#include "d_items.h"
#include "d_player.h"
#include "m_misc.h"
#include "p_mobj.h"
#include "r_main.h"
#include "s_sound.h"
#include "sounds.h"
#include "g_game.h"
#include "v_video.h"
#include "vornstat.h"
#include "w_wad.h"

#include <cstdio>
#include <cstring>

namespace
{
// The tables hold addresses of the text pointers, so a level name replaced at run time is found at
// the next look-up. There are nine entries per episode: E2M3 is at (2 - 1) * 9 + 3 - 1 = 11.
const char *const *const mapnames[36] = {
    &s_HUSTR_E1M1, &s_HUSTR_E1M2, &s_HUSTR_E1M3, &s_HUSTR_E1M4, &s_HUSTR_E1M5, &s_HUSTR_E1M6, &s_HUSTR_E1M7, &s_HUSTR_E1M8, &s_HUSTR_E1M9, &s_HUSTR_E2M1, &s_HUSTR_E2M2, &s_HUSTR_E2M3, &s_HUSTR_E2M4, &s_HUSTR_E2M5, &s_HUSTR_E2M6, &s_HUSTR_E2M7, &s_HUSTR_E2M8, &s_HUSTR_E2M9, &s_HUSTR_E3M1, &s_HUSTR_E3M2, &s_HUSTR_E3M3, &s_HUSTR_E3M4, &s_HUSTR_E3M5, &s_HUSTR_E3M6, &s_HUSTR_E3M7, &s_HUSTR_E3M8, &s_HUSTR_E3M9, &s_HUSTR_E4M1, &s_HUSTR_E4M2, &s_HUSTR_E4M3, &s_HUSTR_E4M4, &s_HUSTR_E4M5, &s_HUSTR_E4M6, &s_HUSTR_E4M7, &s_HUSTR_E4M8, &s_HUSTR_E4M9};
const char *const *const mapnames2[32] = {
    &s_HUSTR_1, &s_HUSTR_2, &s_HUSTR_3, &s_HUSTR_4, &s_HUSTR_5, &s_HUSTR_6, &s_HUSTR_7, &s_HUSTR_8, &s_HUSTR_9, &s_HUSTR_10, &s_HUSTR_11, &s_HUSTR_12, &s_HUSTR_13, &s_HUSTR_14, &s_HUSTR_15, &s_HUSTR_16, &s_HUSTR_17, &s_HUSTR_18, &s_HUSTR_19, &s_HUSTR_20, &s_HUSTR_21, &s_HUSTR_22, &s_HUSTR_23, &s_HUSTR_24, &s_HUSTR_25, &s_HUSTR_26, &s_HUSTR_27, &s_HUSTR_28, &s_HUSTR_29, &s_HUSTR_30, &s_HUSTR_31, &s_HUSTR_32};
const char *const *const mapnamess[32] = {
    &s_SHUSTR_1, &s_SHUSTR_2, &s_SHUSTR_3, &s_SHUSTR_4, &s_SHUSTR_5, &s_SHUSTR_6, &s_SHUSTR_7, &s_SHUSTR_8, &s_SHUSTR_9, &s_SHUSTR_10, &s_SHUSTR_11, &s_SHUSTR_12, &s_SHUSTR_13, &s_SHUSTR_14, &s_SHUSTR_15, &s_SHUSTR_16, &s_SHUSTR_17, &s_SHUSTR_18, &s_SHUSTR_19, &s_SHUSTR_20, &s_SHUSTR_21, &s_SHUSTR_22, &s_SHUSTR_23, &s_SHUSTR_24, &s_SHUSTR_25, &s_SHUSTR_26, &s_SHUSTR_27, &s_SHUSTR_28, &s_SHUSTR_29, &s_SHUSTR_30, &s_SHUSTR_31, &s_SHUSTR_32};
const char *const *const mapnamesz[32] = {
    &s_ZHUSTR_1, &s_ZHUSTR_2, &s_ZHUSTR_3, &s_ZHUSTR_4, &s_ZHUSTR_5, &s_ZHUSTR_6, &s_ZHUSTR_7, &s_ZHUSTR_8, &s_ZHUSTR_9, &s_ZHUSTR_10, &s_ZHUSTR_11, &s_ZHUSTR_12, &s_ZHUSTR_13, &s_ZHUSTR_14, &s_ZHUSTR_15, &s_ZHUSTR_16, &s_ZHUSTR_17, &s_ZHUSTR_18, &s_ZHUSTR_19, &s_ZHUSTR_20, &s_ZHUSTR_21, &s_ZHUSTR_22, &s_ZHUSTR_23, &s_ZHUSTR_24, &s_ZHUSTR_25, &s_ZHUSTR_26, &s_ZHUSTR_27, &s_ZHUSTR_28, &s_ZHUSTR_29, &s_ZHUSTR_30, &s_ZHUSTR_31, &s_ZHUSTR_32};
} // namespace

// ---------------------------------------------------------------------------

hu_patch_t hu_font[HU_FONTSIZE];
hu_patch_t hu_font2[HU_FONTSIZE];
hu_patch_t hu_fontk[HU_FONTSIZE];
hu_patch_t hu_msgbg[9];
char shiftxform[128];

bool message_on;
bool message_list;
// While set, HU_Ticker leaves a player's pending message waiting until message_counter runs out. A
// forced message still gets through.
bool message_pinned;
// Lets the next message through even with show_messages off or another one pinned. HU_Ticker uses
// the flag up and pins that message.
bool message_forced;
int message_counter;
bool chat_on;
bool headsupactive;

const char *player_names[MAXPLAYERS] = {"Green: ", "Indigo: ", "Brown: ", "Red: "};

namespace
{
// The frag ranking writes each value as one digit after an escape, so they must stay within 0 to
// 9.
const int plyrcoltran[MAXPLAYERS] = {CR_GREEN, CR_GRAY, CR_BROWN, CR_RED};

player_t *plr;

hu_textline_t w_title;
hu_stext_t w_message;
hu_mtext_t w_rtext;
hu_itext_t w_chat;
// One per sender, collecting chat characters until Enter arrives. They have no font and are not
// drawn.
hu_itext_t w_inputbuffer[MAXPLAYERS];
hu_textline_t w_coordx, w_coordy, w_coordz;
hu_textline_t w_ammo, w_health, w_armor, w_weapon, w_keys, w_gkeys, w_monsec;

bool always_off = false;
char chat_dest[MAXPLAYERS];
char chatchars[QUEUESIZE];
// head is the next slot to write and tail the next to read; equal means empty. They wrap with
// QUEUESIZE - 1 as a mask, so QUEUESIZE must be a power of two.
int head, tail;
// plr->message is made to point here, so the text needs storage that outlives the call to
// HU_Responder.
char lastmessage[HU_MAXLINELENGTH + 1];
bool shiftdown, altdown;
int num_nobrainers;
int hud_distributed_done = -1; // the placement HU_MoveHud last made
char titlebuf[64];             // a level's lump name as its title

const char *const *const talktoself[5] = {&s_HUSTR_TALKTOSELF1, &s_HUSTR_TALKTOSELF2, &s_HUSTR_TALKTOSELF3,
                                          &s_HUSTR_TALKTOSELF4, &s_HUSTR_TALKTOSELF5};
const char *const *const plrnames[MAXPLAYERS] = {&s_HUSTR_PLRGREEN, &s_HUSTR_PLRINDIGO, &s_HUSTR_PLRBROWN,
                                                 &s_HUSTR_PLRRED};

const char shifted[128] = {
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  16,  17,  18,  19,  20,  21,
    22,  23,  24,  25,  26,  27,  28,  29,  30,  31,  ' ', '!', '"', '#', '$', '%', '&',
    '"', // shift-'
    '(', ')', '*', '+',
    '<', // shift-,
    '_', // shift--
    '>', // shift-.
    '?', // shift-/
    ')', // shift-0
    '!', '@', '#', '$', '%', '^', '&', '*', '(', // shift-1 .. shift-9
    ':',
    ':', // shift-;
    '<',
    '+', // shift-=
    '>', '?', '@', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R',
    'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', '[',
    '!', // shift-backslash
    ']',
    '"', // shift-^
    '_',
    '\'', // shift-`
    'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U',
    'V', 'W', 'X', 'Y', 'Z', '{', '|', '}', '~', 127};

int SmallWidth(char c)
{
    return hu_font2[c - HU_FONTSTART].width;
}
int LargeHeight(char c)
{
    return hu_font[c - HU_FONTSTART].height;
}

void SetText(hu_textline_t *t, const char *s)
{
    // Setting the same text again does not cost a new drawing: HUlib_drawTextLine compares the
    // characters themselves, so its kept pixels still match.
    HUlib_clearTextLine(t);
    while (*s)
        HUlib_addCharToTextLine(t, *s++);
}

// The level's title: its name from the level-name texts up to the first line
// break, or its lump name for maps past the tables.
const char *LevelTitle()
{
    const char *const *name = nullptr;
    if (gamemode == commercial)
    {
        if (gamemap >= 1 && gamemap <= 32)
            name = gamemission == pack_ziv    ? mapnamesz[gamemap - 1]
                   : gamemission == pack_skav ? mapnamess[gamemap - 1]
                                              : mapnames2[gamemap - 1];
    }
    else if (gameepisode >= 1 && gameepisode <= 4 && gamemap >= 1 && gamemap <= 9)
        name = mapnames[(gameepisode - 1) * 9 + gamemap - 1];
    // name stays null for a map outside the tables, and a null text is treated likewise; both fall
    // through to the lump name. The cut at the line break is made by HU_Start, not here.
    if (name && *name)
        return *name;
    G_MapName(titlebuf, sizeof titlebuf, gameepisode, gamemap);
    return titlebuf;
}

// Percentage of an ammunition count; a maximum of 0 counts as full.
int AmmoPercent(int count, int maximum)
{
    // 100LL makes the product 64 bits wide, so large counts cannot overflow it. The result is
    // rounded down: 50 of 200 gives 25, 1 of 300 gives 0.
    return maximum ? (int)(100LL * count / maximum) : 100;
}

// A 7-cell bar of units (4 per full cell), capped at its cells.
void AppendBar(char *s, size_t size, int units)
{
    if (units < 0)
        units = 0;
    if (units > 28)
        units = 28;
    char bar[8];
    int n = 0;
    // Code 123 is a full cell, 126 down to 124 stand for one to three units, and 127 is empty. 13
    // units give three of 123, one 127 - 1 = 126, and three of 127.
    for (int i = 0; i < units / 4; i++)
        bar[n++] = 123;
    if (units % 4 && n < 7)
        bar[n++] = (char)(127 - units % 4);
    while (n < 7)
        bar[n++] = 127;
    bar[7] = 0;
    strncat(s, bar, size - strlen(s) - 1);
}

void PlaceHudLines(bool distributed)
{
    // Starts the key pictures after the label "KEY ", which w_keys draws from x = 2 on the same
    // row.
    int gx = 4 * SmallWidth('A') + 2;
    if (distributed)
    {
        w_health.x = 224, w_health.y = 2;
        w_armor.x = 224, w_armor.y = 10;
        w_ammo.x = 200, w_ammo.y = 191;
        w_weapon.x = 200, w_weapon.y = 183;
        w_keys.x = 2, w_keys.y = 191;
        w_gkeys.x = gx, w_gkeys.y = 191;
        w_monsec.x = 2, w_monsec.y = 183;
    }
    else
    {
        w_health.x = 2, w_health.y = 183;
        w_armor.x = 2, w_armor.y = 191;
        w_ammo.x = 2, w_ammo.y = 175;
        w_weapon.x = 2, w_weapon.y = 167;
        w_keys.x = 2, w_keys.y = 159;
        w_gkeys.x = gx, w_gkeys.y = 159;
        w_monsec.x = 2, w_monsec.y = 151;
    }
}

const byte *ThresholdColour(int value, int red, int yellow, int green)
{
    // The tests run from low to high, and a value equal to a limit misses that test: with limits
    // 25, 50 and 100, a value of 25 is gold, 50 and 100 are green, and 101 is blue.
    if (value < red)
        return colrngs[CR_RED];
    if (value < yellow)
        return colrngs[CR_GOLD];
    if (value > green)
        return colrngs[CR_BLUE];
    return colrngs[CR_GREEN];
}

// The last statistics text made, with what it was made from (the line is
// rebuilt every frame while shown, its numbers seldom change).
struct
{
    // Compared by address, since the two callers pass different literals. Null means that no text
    // is kept yet.
    const char *format = nullptr;
    int values[6];
    char s[128];
} laststats;

void BuildStats(hu_textline_t *t, const char *format)
{
    // The order is fixed by the format strings: count and total for kills, items and secrets. A
    // format passed in must take exactly six ints.
    const int values[6] = {plr->killcount, totalkills, plr->itemcount, totalitems, plr->secretcount, totalsecret};
    if (laststats.format != format || memcmp(laststats.values, values, sizeof values) != 0)
    {
        snprintf(laststats.s, sizeof laststats.s, format, values[0], values[1], values[2], values[3], values[4],
                 values[5]);
        laststats.format = format;
        memcpy(laststats.values, values, sizeof values);
    }
    SetText(t, laststats.s);
}

// Texts of the full-screen HUD lines.
void BuildHud()
{
    char s[128];

    // Ammunition of the ready weapon.
    int rw = plr->readyweapon;
    int type = (unsigned)rw < NUMWEAPONS ? weaponinfo[rw].ammo : am_noammo;
    snprintf(s, sizeof s, "AMM ");
    // The unsigned cast sends negative types here as well. Weapons without ammunition show an
    // empty bar and N/A.
    if ((unsigned)type >= NUMAMMO)
    {
        AppendBar(s, sizeof s, 0);
        strncat(s, " N/A", sizeof s - strlen(s) - 1);
        w_ammo.cr = colrngs[CR_GRAY];
    }
    else
    {
        int ammo = plr->ammo[type], full = plr->maxammo[type];
        // Four percent make one unit, so 50% is 12 units or three full cells, and 100% is 25
        // units, six full cells and a quarter.
        int pct = AmmoPercent(ammo, full);
        AppendBar(s, sizeof s, pct / 4);
        snprintf(s + strlen(s), sizeof s - strlen(s), " %d/%d", ammo, full);
        w_ammo.cr = pct < ammo_red ? colrngs[CR_RED] : pct < ammo_yellow ? colrngs[CR_GOLD] : colrngs[CR_GREEN];
    }
    SetText(&w_ammo, s);

    // Health and armour.
    snprintf(s, sizeof s, "HEL ");
    // The bar stops growing at 100 while the number beside it goes on. A negative value is raised
    // to 0 in AppendBar.
    AppendBar(s, sizeof s, plr->health > 100 ? 25 : plr->health / 4);
    snprintf(s + strlen(s), sizeof s - strlen(s), " %3d", plr->health);
    w_health.cr = ThresholdColour(plr->health, health_red, health_yellow, health_green);
    SetText(&w_health, s);

    snprintf(s, sizeof s, "ARM ");
    AppendBar(s, sizeof s, plr->armorpoints > 100 ? 25 : plr->armorpoints / 4);
    snprintf(s + strlen(s), sizeof s - strlen(s), " %3d", plr->armorpoints);
    w_armor.cr = ThresholdColour(plr->armorpoints, armor_red, armor_yellow, armor_green);
    SetText(&w_armor, s);

    // Owned weapons, coloured by their ammunition.
    snprintf(s, sizeof s, "WEA ");
    for (int w = 0; w < NUMWEAPONS; w++)
    {
        bool exists = gamemode == shareware ? (w <= wp_missile || w == wp_chainsaw)
                      : gamemode == commercial ? true
                                               : w <= wp_chainsaw;
        if (!exists || !plr->weaponowned[w])
            continue;
        int wtype = weaponinfo[w].ammo;
        char colour;
        if ((unsigned)wtype >= NUMAMMO)
            colour = plr->powers[pw_strength] ? '3' : '2';
        else
        {
            int pct = AmmoPercent(plr->ammo[wtype], plr->maxammo[wtype]);
            colour = pct < ammo_red ? '6' : pct < ammo_yellow ? '5' : '3';
        }
        size_t n = strlen(s);
        // Each weapon takes four characters and a new closing zero, so index n + 4 must lie inside
        // s; otherwise the weapon is left out.
        if (n + 4 < sizeof s)
        {
            s[n] = 27;
            s[n + 1] = colour;
            s[n + 2] = (char)('1' + w);
            s[n + 3] = ' ';
            s[n + 4] = 0;
        }
    }
    SetText(&w_weapon, s);

    // Frag ranking or keys.
    if (deathmatch)
    {
        int top[MAXPLAYERS], score[MAXPLAYERS], n = 0;
        for (int i = 0; i < MAXPLAYERS; i++)
        {
            if (!playeringame[i])
                continue;
            int sc = 0;
            // Frags a player scored on itself count against it: 1, 3, 2, 0 for player 0 give -1 +
            // 3 + 2 + 0 = 4.
            for (int k = 0; k < MAXPLAYERS; k++)
                sc += k == i ? -players[i].frags[k] : players[i].frags[k];
            // Insert after every entry with a score at least as high.
            int pos = n;
            // Equal scores keep player order: 3, 5, 5 for players 0, 1, 2 rank them as 1, 2, 0.
            while (pos > 0 && score[pos - 1] < sc)
                pos--;
            for (int k = n; k > pos; k--)
                top[k] = top[k - 1], score[k] = score[k - 1];
            top[pos] = i;
            score[pos] = sc;
            n++;
        }
        snprintf(s, sizeof s, "FRG ");
        for (int k = 0; k < n; k++)
        {
            size_t len = strlen(s);
            snprintf(s + len, sizeof s - len, "\x1b%c%5d", '0' + plyrcoltran[top[k]], score[k]);
        }
        SetText(&w_keys, s);
        SetText(&w_gkeys, "");
    }
    else
    {
        SetText(&w_keys, "KEY ");
        char k[32];
        int n = 0;
        for (int i = 0; i < NUMCARDS; i++)
            if (plr->cards[i])
            {
                // The code '!' + i selects picture i of hu_fontk, and the two spaces add 8 pixels.
                // At three bytes a card plus the closing zero, k has room for 10 cards.
                k[n++] = (char)('!' + i);
                k[n++] = ' ';
                k[n++] = ' ';
            }
        k[n] = 0;
        SetText(&w_gkeys, k);
    }

    // The literals are split after \x1b because a hex escape takes in all the hex digits that
    // follow: joined, \x1b6 would be read as one character code.
    BuildStats(&w_monsec, "STS \x1b"
                          "6K \x1b"
                          "3%d/%d \x1b"
                          "7I \x1b"
                          "3%d/%d \x1b"
                          "5S \x1b"
                          "3%d/%d");
}
} // namespace

void HU_Init()
{
    char name[16];
    for (int i = 0; i < HU_FONTSIZE; i++)
    {
        // hu_font[0] must be loaded before the letters that copy it, and hu_font[i] before
        // hu_font2[i] borrows it; the rising loop and the order of its steps see to both.
        int c = HU_FONTSTART + i;
        // The large font: lower-case letters share the "!" picture, the last
        // codes are the bar graph cells.
        if (c >= 'a' && c <= 'z')
            hu_font[i] = hu_font[0];
        else
        {
            if (c >= 123)
                snprintf(name, sizeof name, "STBR%.3d", c);
            else
                snprintf(name, sizeof name, "STCFN%.3d", c);
            HUlib_loadPatchName(&hu_font[i], name);
        }

        // The small font: digits, capitals and a few signs of its own.
        name[0] = 0;
        if (c >= '0' && c <= '9')
            snprintf(name, sizeof name, "DIG%c", c);
        else if (c >= 'A' && c <= 'Z')
            snprintf(name, sizeof name, "DIG%c", c);
        else if (c == '-' || c == '/' || c == ':' || c == '[' || c == ']')
            snprintf(name, sizeof name, "DIG%d", c);
        else if (c >= 123)
            snprintf(name, sizeof name, "STBR%.3d", c);
        // An empty name means the small font has no picture of its own: codes up to 96 borrow the
        // large one, the others stay empty and are drawn as a 4-pixel gap. Signs are named by
        // their code, so '-' is DIG45.
        if (name[0])
            HUlib_loadPatchName(&hu_font2[i], name);
        else if (c <= 96)
            hu_font2[i] = hu_font[i];
        else
            hu_font2[i] = hu_patch_t{};

        hu_fontk[i] = hu_patch_t{};
        if (i < 6)
        {
            snprintf(name, sizeof name, "STKEYS%d", i);
            HUlib_loadPatchName(&hu_fontk[i], name);
        }
    }

    // In the order HUlib_drawMBg expects: upper, middle and lower row, each from left to right.
    static const char *const bgnames[9] = {"BOXUL", "BOXUC", "BOXUR", "BOXCL", "BOXCC",
                                           "BOXCR", "BOXLL", "BOXLC", "BOXLR"};
    for (int i = 0; i < 9; i++)
        HUlib_loadPatchName(&hu_msgbg[i], bgnames[i]);

    memcpy(shiftxform, shifted, sizeof shiftxform);
    for (int i = 0; i < MAXPLAYERS; i++)
        player_names[i] = *plrnames[i];
}

void HU_Stop()
{
    headsupactive = false;
}

void HU_MoveHud()
{
    // The setting can change during play. Comparing it with the placement last made spares moving
    // the lines at every rebuild.
    if (hud_distributed_done == hud_distributed)
        return;
    PlaceHudLines(hud_distributed != 0);
    hud_distributed_done = hud_distributed;
}

void HU_Start()
{
    if (headsupactive)
        HU_Stop();

    plr = &players[displayplayer];
    // message_list is not among these flags, so an open review list stays open when the next level
    // starts; HU_Reset closes it.
    message_on = false;
    message_pinned = false;
    message_forced = false;
    chat_on = false;
    if (hud_msg_lines > HU_MAXMESSAGES)
        hud_msg_lines = HU_MAXMESSAGES;
    for (int i = 0; i < MAXPLAYERS; i++)
        player_names[i] = *plrnames[i];

    const int fh = hu_font[0].height;
    // The remainder brings a colour setting of CR_LIMIT or more back into colrngs. With a height
    // of one line, each new message replaces the one before.
    HUlib_initSText(&w_message, 0, 0, 1, hu_font, HU_FONTSTART, colrngs[hudcolor_mesg % CR_LIMIT], &message_on);
    HUlib_initTextLine(&w_title, 0, 167 - fh, hu_font, HU_FONTSTART, colrngs[hudcolor_titl % CR_LIMIT]);

    int xyx = SCREENWIDTH - 13 * SmallWidth('A');
    int ah = LargeHeight('A');
    const byte *xyco = colrngs[hudcolor_xyco % CR_LIMIT];
    HUlib_initTextLine(&w_coordx, xyx, 1, hu_font, HU_FONTSTART, xyco);
    HUlib_initTextLine(&w_coordy, xyx, ah + 2, hu_font, HU_FONTSTART, xyco);
    HUlib_initTextLine(&w_coordz, xyx, 2 * ah + 3, hu_font, HU_FONTSTART, xyco);

    // The zero positions are placeholders for PlaceHudLines, which has to run after these calls
    // because they set x and y themselves.
    HUlib_initTextLine(&w_ammo, 0, 0, hu_font2, HU_FONTSTART, colrngs[CR_GOLD]);
    HUlib_initTextLine(&w_health, 0, 0, hu_font2, HU_FONTSTART, colrngs[CR_GREEN]);
    HUlib_initTextLine(&w_armor, 0, 0, hu_font2, HU_FONTSTART, colrngs[CR_GREEN]);
    HUlib_initTextLine(&w_weapon, 0, 0, hu_font2, HU_FONTSTART, colrngs[CR_GRAY]);
    HUlib_initTextLine(&w_keys, 0, 0, hu_font2, HU_FONTSTART, colrngs[CR_GRAY]);
    HUlib_initTextLine(&w_gkeys, 0, 0, hu_fontk, HU_FONTSTART, colrngs[CR_RED]);
    HUlib_initTextLine(&w_monsec, 0, 0, hu_font2, HU_FONTSTART, colrngs[CR_GRAY]);
    PlaceHudLines(hud_distributed != 0);
    hud_distributed_done = hud_distributed;

    HUlib_clearTextLine(&w_title);
    if (gamestate == GS_LEVEL && gamemap > 0)
    {
        const char *s = LevelTitle();
        while (*s && *s != '\n')
            HUlib_addCharToTextLine(&w_title, *s++);
    }

    char s[32];
    snprintf(s, sizeof s, "X: %-5d", 0);
    SetText(&w_coordx, s);
    snprintf(s, sizeof s, "Y: %-5d", 0);
    SetText(&w_coordy, s);
    snprintf(s, sizeof s, "Z: %-5d", 0);
    SetText(&w_coordz, s);
    SetText(&w_ammo, "AMM ");
    SetText(&w_health, "HEL ");
    SetText(&w_armor, "ARM ");
    SetText(&w_weapon, "WEA ");
    SetText(&w_keys, deathmatch ? "FRG " : "KEY ");
    SetText(&w_gkeys, " ");
    SetText(&w_monsec, "STS ");

    HUlib_initIText(&w_chat, 0, fh + 1, hu_font, HU_FONTSTART, colrngs[hudcolor_chat % CR_LIMIT], &chat_on);
    for (int i = 0; i < MAXPLAYERS; i++)
        HUlib_initIText(&w_inputbuffer[i], 0, 0, nullptr, 0, nullptr, &always_off);

    // The review list: a framed box across the top of the screen holding
    // hud_msg_lines lines and a line of margin above and below them.
    HUlib_initMText(&w_rtext, 0, 0, SCREENWIDTH, (hud_msg_lines + 3) * HU_REFRESHSPACING, hu_font, HU_FONTSTART,
                    colrngs[hudcolor_list % CR_LIMIT], hu_msgbg, &message_list);

    // Set last, so that the ticker, drawer and eraser start only once the widgets are complete.
    headsupactive = true;
}

void HU_Erase()
{
    if (!headsupactive)
        return;
    if (!message_list)
        HUlib_eraseSText(&w_message);
    else
        HUlib_eraseMText(&w_rtext);
    HUlib_eraseIText(&w_chat);
    HUlib_eraseTextLine(&w_title);
}

void HU_Drawer()
{
    if (!headsupactive)
        return;
    plr = &players[displayplayer];

    // The title and statistics while the status bar is shown.
    if (!hud_nosecrets && quab_hud_stats_always_on && viewheight < SCREENHEIGHT)
    {
        HUlib_drawTextLine(&w_title, false);
        if (hud_active > 1)
        {
            BuildStats(&w_monsec, "STS: \x1b"
                                  "6K: \x1b"
                                  "3%d/%d \x1b"
                                  "7I: \x1b"
                                  "3%d/%d \x1b"
                                  "5S: \x1b"
                                  "3%d/%d");
            HUlib_drawTextLine(&w_monsec, false);
        }
    }

    if (automapactive)
    {
        HUlib_drawTextLine(&w_title, false);
        char s[32];
        // Without a map object the last coordinates stay. The shift drops the fraction of the
        // fixed-point position.
        if (plr->mo)
        {
            snprintf(s, sizeof s, "X: %-5d", plr->mo->x >> FIXED_SHIFT);
            SetText(&w_coordx, s);
            snprintf(s, sizeof s, "Y: %-5d", plr->mo->y >> FIXED_SHIFT);
            SetText(&w_coordy, s);
            snprintf(s, sizeof s, "Z: %-5d", plr->mo->z >> FIXED_SHIFT);
            SetText(&w_coordz, s);
        }
        HUlib_drawTextLine(&w_coordx, false);
        HUlib_drawTextLine(&w_coordy, false);
        HUlib_drawTextLine(&w_coordz, false);
    }

    if (hud_active > 0 && hud_displayed && viewheight == SCREENHEIGHT && !automapactive &&
        !quab_hud_stats_always_on)
    {
        // Texts are made on even tics only, yet drawn on every call, which lets HUlib_drawTextLine
        // reuse its kept drawings in between.
        if (!(gametic & 1))
        {
            HU_MoveHud();
            BuildHud();
        }
        HUlib_drawTextLine(&w_ammo, false);
        HUlib_drawTextLine(&w_health, false);
        HUlib_drawTextLine(&w_armor, false);
        HUlib_drawTextLine(&w_weapon, false);
        if (hud_active > 1)
        {
            HUlib_drawTextLine(&w_keys, false);
            if (!deathmatch)
                HUlib_drawTextLine(&w_gkeys, false);
            if (!hud_nosecrets)
                HUlib_drawTextLine(&w_monsec, false);
        }
    }

    // Erasing has to come before the messages are drawn, since the restored background rows would
    // otherwise wipe out the fresh text.
    HU_Erase();
    if (hud_msg_lines <= 1)
        message_list = false;
    if (!message_list)
        HUlib_drawSText(&w_message);
    else if (hud_msg_lines > 1)
        HUlib_drawMText(&w_rtext);
    HUlib_drawIText(&w_chat);
}

void HU_Ticker()
{
    if (!headsupactive)
        return;
    plr = &players[displayplayer];

    // The first test keeps an idle counter at 0 instead of letting it go negative.
    if (message_counter && !--message_counter)
    {
        message_on = false;
        message_pinned = false;
    }

    if (show_messages || message_forced)
    {
        if (plr->message && (!message_pinned || message_forced))
        {
            HUlib_addMessageToSText(&w_message, nullptr, plr->message);
            HUlib_addMessageToMText(&w_rtext, nullptr, plr->message);
            // Cleared once taken, or the same message would be added again on the next tic.
            plr->message = nullptr;
            message_on = true;
            message_counter = HU_MSGTIMEOUT;
            // The pin must copy message_forced before the flag is used up by the next step.
            message_pinned = message_forced;
            message_forced = false;
        }
    }

    if (!netgame)
        return;
    for (int i = 0; i < MAXPLAYERS; i++)
    {
        // The local player's text is shown through HU_Responder when it is sent, so it is skipped
        // here.
        if (!playeringame[i] || i == consoleplayer)
            continue;
        int c = players[i].cmd.chatchar;
        if (!c)
            continue;
        // Low codes are destinations sent ahead of the text, not characters of it.
        if (c <= HU_BROADCAST)
            chat_dest[i] = (char)c;
        else
        {
            if (c >= 'a' && c <= 'z')
                c = shiftxform[c];
            bool rc = HUlib_keyInIText(&w_inputbuffer[i], c);
            if (rc && c == KEYD_ENTER)
            {
                // A destination is a player number plus 1: with consoleplayer 1, text sent to 2 or
                // to HU_BROADCAST is shown, and other text is dropped by the reset below.
                if (w_inputbuffer[i].l.len && (chat_dest[i] == consoleplayer + 1 || chat_dest[i] == HU_BROADCAST))
                {
                    HUlib_addMessageToSText(&w_message, player_names[i], w_inputbuffer[i].l.l);
                    message_pinned = true;
                    message_on = true;
                    message_counter = HU_MSGTIMEOUT;
                    S_StartSound(nullptr, gamemode == commercial ? sfx_radio : sfx_tink);
                }
                HUlib_resetIText(&w_inputbuffer[i]);
            }
        }
        players[i].cmd.chatchar = 0;
    }
}

void HU_queueChatChar(char c)
{
    // One slot stays free, since a completely full ring would look empty: QUEUESIZE - 1 characters
    // fit. Beyond that the character is dropped and a message is set instead.
    if (((head + 1) & (QUEUESIZE - 1)) == tail)
        plr->message = s_HUSTR_MSGU;
    else
    {
        chatchars[head] = c;
        head = (head + 1) & (QUEUESIZE - 1);
    }
}

char HU_dequeueChatChar()
{
    if (head == tail)
        return 0;
    char c = chatchars[tail];
    tail = (tail + 1) & (QUEUESIZE - 1);
    return c;
}

bool HU_Responder(event_t *ev)
{
    if (ev->data1 == key_speed)
    {
        if (ev->type == ev_keydown || ev->type == ev_keyup)
            shiftdown = ev->type == ev_keydown;
        return false;
    }
    if (ev->data1 == key_strafe)
    {
        if (ev->type == ev_keydown || ev->type == ev_keyup)
            altdown = ev->type == ev_keydown;
        return false;
    }
    if (ev->type != ev_keydown)
        return false;
    plr = &players[consoleplayer];

    int numplayers = 0;
    for (int i = 0; i < MAXPLAYERS; i++)
        numplayers += playeringame[i];

    bool eatkey = false;
    if (!chat_on)
    {
        if (ev->data1 == key_enter)
        {
            if (hud_msg_lines > 1)
            {
                // Erased while message_list is still true, as HU_Erase would otherwise restore the
                // message line's rows and not those of the list.
                if (message_list)
                    HU_Erase();
                message_list = !message_list;
            }
            if (!message_list)
            {
                message_on = true;
                message_counter = HU_MSGTIMEOUT;
            }
            eatkey = true;
        }
        else if (netgame && !message_list)
        {
            if (ev->data1 == key_chat)
            {
                eatkey = chat_on = true;
                HUlib_resetIText(&w_chat);
                // The destination code goes out before the text, so receivers have it in chat_dest
                // when Enter arrives.
                HU_queueChatChar(HU_BROADCAST);
            }
            else if (numplayers > 2)
            {
                // Private chat keys count only with more than two players; with two, a broadcast
                // already reaches the one other player.
                const int destination_keys[MAXPLAYERS] = {key_chatplayer1, key_chatplayer2, key_chatplayer3,
                                                          key_chatplayer4};
                for (int i = 0; i < MAXPLAYERS; i++)
                {
                    if (ev->data1 != destination_keys[i])
                        continue;
                    if (playeringame[i] && i != consoleplayer)
                    {
                        eatkey = chat_on = true;
                        HUlib_resetIText(&w_chat);
                        HU_queueChatChar((char)(i + 1));
                        break;
                    }
                    if (i == consoleplayer)
                    {
                        num_nobrainers++;
                        // The reply changes with the number of presses: 1 to 2, 3 to 5, 6 to 8, 9
                        // to 31, and 32 onward.
                        int k = num_nobrainers < 3 ? 0 : num_nobrainers < 6 ? 1 : num_nobrainers < 9 ? 2
                                : num_nobrainers < 32                        ? 3
                                                                             : 4;
                        plr->message = *talktoself[k];
                    }
                }
            }
        }
    }
    else if (!message_list)
    {
        int c = ev->data1;
        if (altdown)
        {
            // Codes below '0' wrap to large unsigned values, so one comparison rejects both sides.
            unsigned d = (unsigned)(c - '0');
            if (d > 9)
                return false;
            const char *macro = chat_macros[d] ? chat_macros[d] : "";
            // The first Enter ends text already typed at the receivers, so the macro does not run
            // on from it; the second one completes the macro.
            HU_queueChatChar((char)key_enter);
            for (const char *m = macro; *m; m++)
                HU_queueChatChar(*m);
            HU_queueChatChar((char)key_enter);
            chat_on = false;
            snprintf(lastmessage, sizeof lastmessage, "%s", macro);
            plr->message = lastmessage;
            eatkey = true;
        }
        else
        {
            // The range test guards the look-up, because shift can be held with key codes outside
            // the 128 entries. Codes below 32 map to themselves, so shift leaves control codes
            // unchanged.
            if ((shiftdown || (c >= 'a' && c <= 'z')) && c >= 0 && c < 128)
                c = shiftxform[c];
            eatkey = HUlib_keyInIText(&w_chat, c);
            // Only keys the local line took are queued, so the receivers' buffers go through the
            // same edits.
            if (eatkey)
                HU_queueChatChar((char)c);
            if (c == key_enter)
            {
                chat_on = false;
                if (w_chat.l.len)
                {
                    snprintf(lastmessage, sizeof lastmessage, "%s", w_chat.l.l);
                    plr->message = lastmessage;
                }
            }
            else if (c == KEYD_ESCAPE)
                chat_on = false;
        }
    }
    return eatkey;
}

void HU_Reset()
{
    message_on = message_list = message_pinned = message_forced = false;
    message_counter = 0;
    chat_on = false;
    headsupactive = false;
    head = tail = 0;
    shiftdown = altdown = false;
    num_nobrainers = 0;
    // Marks the lines as not yet placed, so that the next HU_MoveHud places them.
    hud_distributed_done = -1;
    memset(chat_dest, 0, sizeof chat_dest);
    lastmessage[0] = 0;
    laststats.format = nullptr;
}
