// The configuration: the table of defaults that binds every configuration key
// to its variable, the configuration file "tavlin.cfg" (read at start-up,
// rewritten at exit keeping the user's comment lines), "OPTIONS" lumps, the
// whole-file read and write helpers and the per-user file locations.
//
// Every variable bound to a configuration key is defined in m_misc.cpp and
// declared here; other modules include this header to read them.
#pragma once

#include "vorntype.h"

// ---------------------------------------------------------------------------
// Configuration-backed variables, in the order of the defaults table.

// General.
extern int config_help;             // "config_help": write help lines into the file
extern int orig_vorn_compatibility; // "orig_vorn_compatibility": stored only
extern int default_skill;           // "default_skill": 1..5, start skill + 1
extern int default_snd_card;        // "sound_card": copied to snd_card at start-up
extern int page_flip;               // "page_flip"
extern int use_vsync;               // "use_vsync"
extern int default_mus_card;        // "music_card": copied to mus_card at start-up
extern int detect_voices;           // "detect_voices": stored only
extern int realtic_clock_rate;      // "realtic_clock_rate": game speed in percent
extern int disk_icon;               // "disk_icon": stored only
extern int pitched_sounds;          // "pitched_sounds"
extern char *snd_soundfont;          // "snd_soundfont": soundfont file(s), empty for the system's
extern int translucency;            // "translucency"
extern int tran_filter_pct;         // "tran_filter_pct"
extern int default_bodyquesize;     // "max_player_corpse": copied to bodyquesize
extern int default_demo_insurance;  // "demo_insurance": 0, 1, or 2 (only while recording)

// Game options: the configured value; the game option of the same name
// without "default_" (vornstat.h) is the current one.
extern int default_weapon_recoil;     // "weapon_recoil"
extern int default_player_bobbing;    // "player_bobbing"
extern int default_monsters_remember; // "monsters_remember"

// Status bar.
extern int sts_always_red;       // "sts_always_red"
extern int sts_pct_always_gray;  // "sts_pct_always_gray"
extern int sts_traditional_keys; // "sts_traditional_keys"

extern int traditional_menu; // "traditional_menu"
extern int leds_always_off;  // "leds_always_off": stored only

// Input and sound volumes.
extern int mouse_sensitivity_horiz; // "mouse_sensitivity_horiz"
extern int mouse_sensitivity_vert;  // "mouse_sensitivity_vert"
extern int snd_SfxVolume;           // "sfx_volume" 0..15
extern int snd_MusicVolume;         // "music_volume" 0..15
extern int show_messages;           // "show_messages"
extern int autorun;                 // "autorun"
extern int screenblocks;            // "screenblocks" 3..11
extern int usegamma;                // "usegamma" 0..4

// Key bindings (key codes 0..255).
extern int key_right, key_left, key_up, key_down;
extern int key_menu_right, key_menu_left, key_menu_up, key_menu_down;
extern int key_menu_backspace, key_menu_escape, key_menu_enter;
extern int key_strafeleft, key_straferight;
extern int key_fire, key_use, key_strafe, key_speed;
extern int key_savegame, key_loadgame, key_soundvolume, key_hud, key_quicksave;
extern int key_endgame, key_messages, key_quickload, key_quit, key_gamma;
extern int key_spy, key_pause, key_autorun;
extern int key_chat, key_backspace, key_enter;
extern int key_map, key_map_right, key_map_left, key_map_up, key_map_down;
extern int key_map_zoomin, key_map_zoomout, key_map_gobig, key_map_follow;
extern int key_map_mark, key_map_clear, key_map_grid;
extern int key_reverse, key_zoomin, key_zoomout;
extern int key_chatplayer1, key_chatplayer2, key_chatplayer3, key_chatplayer4;
extern int key_weapontoggle;
extern int key_weapon1, key_weapon2, key_weapon3, key_weapon4, key_weapon5;
extern int key_weapon6, key_weapon7, key_weapon8, key_weapon9;
extern int key_screenshot;
extern int key_setup; // stored only

extern int screenshot_pcx; // "screenshot_pcx": 1 PCX, 0 BMP

// Mouse and joystick.
extern int use_mouse;                                // "use_mouse"
extern int mouseb_fire, mouseb_strafe, mouseb_forward; // -1 = none
extern int use_joystick;                             // "use_joystick"
extern int joyb_fire, joyb_strafe, joyb_speed, joyb_use;

extern int default_numChannels; // "snd_channels"

// Chat macros "chatmacro0" .. "chatmacro9". Texts are zone blocks
// (PU_STATIC) owned by the table: to change one, Z_Free the old text and store
// a Z_Strdup copy.
extern char *chat_macros[10];

// Automap colours (palette indexes).
extern int mapcolor_back, mapcolor_grid, mapcolor_wall, mapcolor_fchg;
extern int mapcolor_cchg, mapcolor_clsd, mapcolor_rkey, mapcolor_bkey;
extern int mapcolor_ykey, mapcolor_rdor, mapcolor_bdor, mapcolor_ydor;
extern int mapcolor_tele, mapcolor_secr, mapcolor_exit, mapcolor_unsn;
extern int mapcolor_flat, mapcolor_sprt, mapcolor_hair, mapcolor_sngl;
extern int mapcolor_plyr[4]; // "mapcolor_ply1" .. "mapcolor_ply4"
extern int map_secret_after;

// HUD and message colours (text colour ranges 0..9) and HUD settings.
extern int hudcolor_titl, hudcolor_xyco, hudcolor_mesg, hudcolor_chat, hudcolor_list;
extern int hud_msg_lines, hud_list_bgon, hud_distributed;
extern int health_red, health_yellow, health_green;
extern int armor_red, armor_yellow, armor_green;
extern int ammo_red, ammo_yellow;
extern int hud_active, hud_displayed, hud_nosecrets;
extern int quab_hud_stats_always_on;

// Weapon preference order: row 0 for current games (its first nine entries
// are "weapon_choice_1" .. "weapon_choice_9"), row 1 for old demos.
extern int weapon_preferences[2][10];

extern int i_SDLJoystickNum; // "joystick_num": -1 = none
extern int joystickSens_x, joystickSens_y;
extern int wait_at_exit; // stored only
extern int forceFlipPan; // "force_flip_pan"
extern int grabmouse;
extern int video_scale;
extern int correct_aspect_ratio;
extern int precache_sounds;

// ---------------------------------------------------------------------------
// The defaults table.

struct setup_menu_t; // a setup-screen item (menus)

enum ss_types
{
    ss_none = 0,
    ss_keys,
    ss_weap,
    ss_stat,
    ss_auto,
    ss_enem,
    ss_mess,
    ss_chat,
    ss_max
};

// A limit side of this value means "no limit" on that side.
constexpr int UL = -123456789;

struct default_t
{
    const char *name; // the configuration key; null ends the table
    struct
    {
        int *i;
        char **s;
    } location; // the variable (one of the two is set)
    struct
    {
        int *i;
        char **s;
    } current; // also receives WAD values (game options only), or null
    struct
    {
        int i;
        const char *s;
    } defaultvalue;
    struct
    {
        int min, max;
    } limit;
    bool isstr;
    ss_types setupscreen; // the setup screen that edits it
    bool wad_allowed;     // an "OPTIONS" lump may set it
    const char *help;
    default_t *first, *next; // hash chains, built on the first lookup
    bool modified;           // changed by an "OPTIONS" lump
    struct
    {
        int i;
        char *s;
    } orig_default;          // the value before the lump changed it
    setup_menu_t *setup_menu; // filled by the setup screens
};

constexpr int NUMDEFAULTS = 180;
extern default_t defaults[NUMDEFAULTS + 1]; // plus the end row

extern char *defaultfile; // the configuration file in use (null until loaded)
extern bool defaults_loaded;

// Apply the built-in defaults, then read the configuration file: the value
// of -config, else "tavlin.cfg" in the executable's directory when that is
// writable, else in the per-user configuration directory.
void M_LoadDefaults();
// The settings as before M_LoadDefaults: built-in values, no strings, no
// comments, no file (the zone blocks are left to Z_Reset).
void M_ResetDefaults();
// Rewrite the configuration file (at exit). Writes a temporary file beside it
// and renames it over the old one, so a failure leaves the old file intact;
// a failure is reported on stderr and gives false.
bool M_SaveDefaults();
// The row of a configuration key (ignoring case), or null.
default_t *M_LookupDefault(const char *name);
// Applies one "key value" line: 0 when it was a setting, 1 otherwise. With
// wad set, only WAD-settable rows are accepted and their old values are kept
// for saving.
int M_ParseOption(const char *line, bool wad);
// Applies the "OPTIONS" lump, if any, then resets the menus' view.
void M_LoadOptions();
// Applies the text of an "OPTIONS" lump (lines end at a newline or a NUL
// byte). Exposed for tests.
void M_ApplyOptionsLump(const void *data, size_t length);

// The configuration file path chosen when -config is not given, for an
// executable directory exedir. Exposed for tests.
const char *M_DefaultConfigPath(const char *exedir);

// ---------------------------------------------------------------------------
// Files.

// Writes the whole file: the data go to a temporary file beside it which then
// replaces the old file, so a failed write never loses the old contents.
// True on success; on failure errno tells why.
bool M_WriteFile(const char *name, const void *source, int length);
// Reads the whole file into a PU_STATIC zone block and returns its length;
// any failure is fatal ("Couldn't read file %s: %s").
int M_ReadFile(const char *name, byte **buffer);

// Per-user directories, created on demand (never null; when the directory
// cannot be created the path is still returned and writes there fail):
// configuration: $XDG_CONFIG_HOME/tavlin or ~/.config/tavlin;
// data (saved games, screenshots, caches): $XDG_DATA_HOME/tavlin or
// ~/.local/share/tavlin.
const char *M_UserConfigDir();
const char *M_UserDataDir();
// True when dir is an existing directory this process may create files in.
bool M_DirIsWritable(const char *dir);
// True when the program's own files (configuration, caches) go beside the
// program in exedir: it can be written and is not an installed program's
// bin directory (one with the installed data in ../share/tavlin), whose
// files go to the per-user directories instead.
bool M_UseProgramDir(const char *exedir);
