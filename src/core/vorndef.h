// Game constants and enumerations shared across subsystems.
#pragma once

#include "vorntype.h"

// Dimensions in pixels. At one byte per pixel a full picture takes 64000 bytes, the size
// M_ScreenShot allocates.
constexpr int SCREENWIDTH = 320;
constexpr int SCREENHEIGHT = 200;
constexpr int MAXPLAYERS = 4;
// Tics per second; the power durations below multiply seconds by it.
constexpr int TICRATE = 35;
constexpr int BACKUPTICS = 12;

enum GameMode_t
{
    shareware,
    registered,
    commercial,
    retail,
    indetermined
};

enum GameMission_t
{
    vorn,
    vorn2,
    pack_ziv,
    pack_skav,
    none
};

enum Language_t
{
    english,
    french,
    german,
    unknown
};

// The fixed underlying type lets a variable hold -1 although no enumerator has that value.
enum gamestate_t : int // -1 is "no state" (forces a screen wipe)
{
    GS_LEVEL,
    GS_INTERMISSION,
    GS_FINALE,
    GS_DEMOSCREEN
};

enum gameaction_t
{
    ga_nothing,
    ga_loadlevel,
    ga_newgame,
    ga_loadgame,
    ga_savegame,
    ga_playdemo,
    ga_completed,
    ga_victory,
    ga_worlddone,
    ga_screenshot
};

enum skill_t
{
    // Kept below zero so that "no skill" stays distinct from sk_baby, which is 0.
    sk_none = -1,
    sk_baby = 0,
    sk_easy,
    sk_medium,
    sk_hard,
    sk_nightmare
};

// Keys held by a player.
enum card_t
{
    it_bluecard,
    it_yellowcard,
    it_redcard,
    // Skulls follow the cards in the same colour order, so each skull is its card's value plus 3.
    it_blueskull,
    it_yellowskull,
    it_redskull,
    NUMCARDS
};

// The numbering is what weapon-change buttons and saved games carry.
enum weapontype_t
{
    wp_fist,
    wp_pistol,
    wp_shotgun,
    wp_chaingun,
    wp_missile,
    wp_plasma,
    wp_bfg,
    wp_chainsaw,
    wp_supershotgun,
    // The count follows the last real weapon, so valid indexes are 0..8; wp_nochange is 10 and
    // must not be used as an index.
    NUMWEAPONS,
    wp_nochange
};

enum ammotype_t
{
    am_clip,
    am_shell,
    am_cell,
    am_misl,
    // As with weapons, the count is 4 and am_noammo lies outside the range of real ammunition
    // types.
    NUMAMMO,
    am_noammo
};

enum powertype_t
{
    pw_invulnerability,
    pw_strength,
    pw_invisibility,
    pw_ironfeet,
    pw_allmap,
    pw_infrared,
    NUMPOWERS
};

// Power durations in tics.
enum powerduration_t
{
    // At 35 tics a second, 30 seconds make 1050 tics.
    INVULNTICS = 30 * TICRATE,
    INVISTICS = 60 * TICRATE,
    INFRATICS = 120 * TICRATE,
    IRONTICS = 60 * TICRATE
};

// Key codes carried by input events (printable characters are themselves,
// letters in lower case).
enum
{
    KEYD_TAB = 9,
    KEYD_ENTER = 13,
    KEYD_ESCAPE = 27,
    KEYD_SPACEBAR = 32,
    KEYD_MINUS = 45,
    KEYD_EQUALS = 61,
    KEYD_BACKSPACE = 127,
    KEYD_RCTRL = 157,
    KEYD_LEFTARROW = 172,
    KEYD_UPARROW = 173,
    KEYD_RIGHTARROW = 174,
    KEYD_DOWNARROW = 175,
    KEYD_RSHIFT = 182,
    KEYD_RALT = 184,
    // Both Alt keys share one code, so a switch cannot have a case for each.
    KEYD_LALT = KEYD_RALT,
    KEYD_CAPSLOCK = 186,
    // F1 to F10 run without a gap from 187 to 196, just below KEYD_NUMLOCK; F11 and F12 lie apart,
    // so arithmetic from F1 does not reach them.
    KEYD_F1 = 187,
    KEYD_F2,
    KEYD_F3,
    KEYD_F4,
    KEYD_F5,
    KEYD_F6,
    KEYD_F7,
    KEYD_F8,
    KEYD_F9,
    KEYD_F10,
    KEYD_NUMLOCK = 197,
    KEYD_SCROLLLOCK = 198,
    KEYD_HOME = 199,
    KEYD_DEL = 200,
    KEYD_PAGEUP = 201,
    KEYD_END = 207,
    KEYD_PAGEDOWN = 209,
    KEYD_INSERT = 210,
    KEYD_F11 = 215,
    KEYD_F12 = 216,
    KEYD_PRINTSCREEN = 254,
    KEYD_PAUSE = 255
};
