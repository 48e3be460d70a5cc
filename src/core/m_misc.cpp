/*
 * Drives all settings from one table, whose rows define the variables, fill defaults[] and fix the
 * order and help text of the saved file. M_LoadDefaults resets the variables, then passes each
 * line of the file to M_ParseOption and remembers the lines it refuses as comments. An OPTIONS
 * lump goes through the same parser, which sets the user's value aside so that M_SaveDefaults
 * writes that one and not the WAD's. The remaining functions read and write whole files, replacing
 * a target through a temporary file, and choose the directories for them.
 */
#include "m_misc.h"

#include "d_iwad.h"
#include "i_system.h"
#include "m_argv.h"
#include "m_bytes.h"
#include "m_menu.h"
#include "vornstat.h"
#include "w_wad.h"
#include "z_zone.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

// ---------------------------------------------------------------------------
// The defaults table, one row per configuration key, in the order the file is
// written. Row kinds:
//   INT(key, variable, default, min, max, setup screen, WAD-settable, help)
//   CUR(key, variable, current game option, default, min, max, screen, WAD, help)
//   KEY(key, default code, help)                 variable = key, 0..255
//   STR(key, text variable, default, help)       chat macros
//   MAP(key, variable, default, help)            automap colours 0..255
//   PLY(key, player index, default, help)        mapcolor_plyr[index]
//   WPN(key, rank index, default, help)          weapon_preferences[0][index]

#define DEFAULTS_TABLE(INT, CUR, KEY, STR, MAP, PLY, WPN) \
    INT(config_help, config_help, 1, 0, 1, ss_none, 0, "1 to write a help line above each setting") \
    INT(orig_vorn_compatibility, orig_vorn_compatibility, 0, 1, 5, ss_none, 0, "kept for older files, unused") \
    INT(default_skill, default_skill, 3, 1, 5, ss_none, 0, "skill a new game starts with (1 easiest .. 5 hardest)") \
    INT(sound_card, default_snd_card, -1, -1, 0, ss_none, 0, "sound effects device (-1 on, 0 off)") \
    INT(page_flip, page_flip, 1, 0, 1, ss_none, 0, "1 for the accelerated renderer, 0 for the software one") \
    INT(use_vsync, use_vsync, 1, 0, 1, ss_none, 0, "1 to wait for the display refresh") \
    INT(music_card, default_mus_card, -1, -1, 0, ss_none, 0, "music device (-1 on, 0 off)") \
    INT(detect_voices, detect_voices, 1, 0, 1, ss_none, 0, "kept for older files, unused") \
    INT(realtic_clock_rate, realtic_clock_rate, 100, 10, 1000, ss_none, 0, "game speed in percent of normal") \
    INT(disk_icon, disk_icon, 1, 0, 1, ss_none, 0, "kept for older files, unused") \
    INT(pitched_sounds, pitched_sounds, 0, 0, 1, ss_none, 1, "1 to vary the pitch of sound effects") \
    INT(translucency, translucency, 1, 0, 1, ss_none, 1, "1 to draw some things translucent") \
    INT(tran_filter_pct, tran_filter_pct, 66, 0, 100, ss_none, 1, "opacity of translucent things in percent") \
    INT(max_player_corpse, default_bodyquesize, 32, UL, UL, ss_none, 0, "player corpses kept (0 none, negative no limit)") \
    INT(demo_insurance, default_demo_insurance, 2, 0, 2, ss_none, 0, "demo sync safety: 0 off, 1 always, 2 only while recording") \
    CUR(weapon_recoil, default_weapon_recoil, weapon_recoil, 1, 0, 1, ss_weap, 1, "1 for weapon recoil") \
    CUR(player_bobbing, default_player_bobbing, player_bobbing, 1, 0, 1, ss_weap, 0, "1 for the view to bob while walking") \
    CUR(monsters_remember, default_monsters_remember, monsters_remember, 1, 0, 1, ss_enem, 1, "1 for monsters to return to their former target") \
    INT(sts_always_red, sts_always_red, 0, 0, 1, ss_stat, 1, "1 for status bar numbers always red") \
    INT(sts_pct_always_gray, sts_pct_always_gray, 1, 0, 1, ss_stat, 1, "1 for status bar percent signs always grey") \
    INT(sts_traditional_keys, sts_traditional_keys, 0, 0, 1, ss_stat, 1, "1 to show only the skull when a card and skull key are both held") \
    INT(traditional_menu, traditional_menu, 0, 0, 1, ss_none, 1, "1 for the classic main menu order") \
    INT(leds_always_off, leds_always_off, 0, 0, 1, ss_none, 0, "kept for older files, unused") \
    INT(mouse_sensitivity_horiz, mouse_sensitivity_horiz, 5, 0, UL, ss_none, 0, "horizontal mouse sensitivity") \
    INT(mouse_sensitivity_vert, mouse_sensitivity_vert, 5, 0, UL, ss_none, 0, "vertical mouse sensitivity") \
    INT(sfx_volume, snd_SfxVolume, 8, 0, 15, ss_none, 0, "sound effects volume") \
    INT(music_volume, snd_MusicVolume, 8, 0, 15, ss_none, 0, "music volume") \
    INT(show_messages, show_messages, 1, 0, 1, ss_none, 0, "1 to show messages") \
    INT(autorun, autorun, 0, 0, 1, ss_none, 0, "1 to run without holding the run key") \
    INT(screenblocks, screenblocks, 10, 3, 11, ss_none, 0, "view size (3 smallest .. 11 full screen)") \
    INT(usegamma, usegamma, 2, 0, 4, ss_none, 0, "brightness (0 darkest .. 4 brightest)") \
    KEY(key_right, 174, "turn right") \
    KEY(key_left, 172, "turn left") \
    KEY(key_up, 173, "move forward") \
    KEY(key_down, 175, "move backward") \
    KEY(key_menu_right, 174, "menu: next choice") \
    KEY(key_menu_left, 172, "menu: previous choice") \
    KEY(key_menu_up, 173, "menu: move up") \
    KEY(key_menu_down, 175, "menu: move down") \
    KEY(key_menu_backspace, 127, "menu: back / erase") \
    KEY(key_menu_escape, 27, "menu: leave") \
    KEY(key_menu_enter, 13, "menu: select") \
    KEY(key_strafeleft, 44, "step left") \
    KEY(key_straferight, 46, "step right") \
    KEY(key_fire, 157, "fire") \
    KEY(key_use, 32, "open doors, press switches") \
    KEY(key_strafe, 184, "hold to turn keys into steps") \
    KEY(key_speed, 182, "hold to run") \
    KEY(key_savegame, 188, "save game menu") \
    KEY(key_loadgame, 189, "load game menu") \
    KEY(key_soundvolume, 190, "sound volume menu") \
    KEY(key_hud, 191, "change the HUD") \
    KEY(key_quicksave, 192, "quick save") \
    KEY(key_endgame, 193, "end the game") \
    KEY(key_messages, 194, "messages on / off") \
    KEY(key_quickload, 195, "quick load") \
    KEY(key_quit, 196, "quit") \
    KEY(key_gamma, 215, "change brightness") \
    KEY(key_spy, 216, "view through another player's eyes") \
    KEY(key_pause, 255, "pause") \
    KEY(key_autorun, 186, "autorun on / off") \
    KEY(key_chat, 116, "chat to everyone") \
    KEY(key_backspace, 127, "chat: erase") \
    KEY(key_enter, 13, "chat: send") \
    KEY(key_map, 9, "automap on / off") \
    KEY(key_map_right, 174, "automap: pan right") \
    KEY(key_map_left, 172, "automap: pan left") \
    KEY(key_map_up, 173, "automap: pan up") \
    KEY(key_map_down, 175, "automap: pan down") \
    KEY(key_map_zoomin, 61, "automap: zoom in") \
    KEY(key_map_zoomout, 45, "automap: zoom out") \
    KEY(key_map_gobig, 48, "automap: whole map") \
    KEY(key_map_follow, 102, "automap: follow the player") \
    KEY(key_map_mark, 109, "automap: place a mark") \
    KEY(key_map_clear, 99, "automap: clear the marks") \
    KEY(key_map_grid, 103, "automap: grid on / off") \
    KEY(key_reverse, 47, "turn around") \
    KEY(key_zoomin, 61, "enlarge the view") \
    KEY(key_zoomout, 45, "reduce the view") \
    KEY(key_chatplayer1, 103, "chat to player 1") \
    KEY(key_chatplayer2, 105, "chat to player 2") \
    KEY(key_chatplayer3, 98, "chat to player 3") \
    KEY(key_chatplayer4, 114, "chat to player 4") \
    KEY(key_weapontoggle, 48, "next preferred weapon") \
    KEY(key_weapon1, 49, "fist / chainsaw") \
    KEY(key_weapon2, 50, "pistol") \
    KEY(key_weapon3, 51, "shotgun / super shotgun") \
    KEY(key_weapon4, 52, "chaingun") \
    KEY(key_weapon5, 53, "rocket launcher") \
    KEY(key_weapon6, 54, "plasma rifle") \
    KEY(key_weapon7, 55, "BFG") \
    KEY(key_weapon8, 56, "chainsaw") \
    KEY(key_weapon9, 57, "super shotgun") \
    KEY(key_screenshot, 42, "take a screenshot") \
    KEY(key_setup, 199, "kept for older files, unused") \
    INT(screenshot_pcx, screenshot_pcx, 1, 0, 1, ss_none, 0, "screenshot format: 1 PCX, 0 BMP") \
    INT(use_mouse, use_mouse, 1, 0, 1, ss_none, 0, "1 to use the mouse") \
    INT(mouseb_fire, mouseb_fire, 0, -1, 2, ss_keys, 0, "mouse button to fire (-1 none)") \
    INT(mouseb_strafe, mouseb_strafe, 1, -1, 2, ss_keys, 0, "mouse button to strafe (-1 none)") \
    INT(mouseb_forward, mouseb_forward, 2, -1, 2, ss_keys, 0, "mouse button to move forward (-1 none)") \
    INT(use_joystick, use_joystick, 0, 0, 1, ss_none, 0, "1 to use the joystick") \
    INT(joyb_fire, joyb_fire, 0, 0, UL, ss_keys, 0, "joystick button to fire") \
    INT(joyb_strafe, joyb_strafe, 1, 0, UL, ss_keys, 0, "joystick button to strafe") \
    INT(joyb_speed, joyb_speed, 2, 0, UL, ss_keys, 0, "joystick button to run") \
    INT(joyb_use, joyb_use, 3, 0, UL, ss_keys, 0, "joystick button to use") \
    INT(snd_channels, default_numChannels, 32, 1, 128, ss_none, 0, "sound effects playing at once") \
    STR(chatmacro0, chat_macros[0], "No", "chat macro 0") \
    STR(chatmacro1, chat_macros[1], "I'm ready to kick butt!", "chat macro 1") \
    STR(chatmacro2, chat_macros[2], "I'm OK.", "chat macro 2") \
    STR(chatmacro3, chat_macros[3], "I'm not looking too good!", "chat macro 3") \
    STR(chatmacro4, chat_macros[4], "Help!", "chat macro 4") \
    STR(chatmacro5, chat_macros[5], "You suck!", "chat macro 5") \
    STR(chatmacro6, chat_macros[6], "Next time, scumbag...", "chat macro 6") \
    STR(chatmacro7, chat_macros[7], "Come here!", "chat macro 7") \
    STR(chatmacro8, chat_macros[8], "I'll take care of it.", "chat macro 8") \
    STR(chatmacro9, chat_macros[9], "Yes", "chat macro 9") \
    MAP(mapcolor_back, mapcolor_back, 247, "automap background") \
    MAP(mapcolor_grid, mapcolor_grid, 104, "automap grid") \
    MAP(mapcolor_wall, mapcolor_wall, 23, "automap one-sided walls") \
    MAP(mapcolor_fchg, mapcolor_fchg, 55, "automap floor height changes") \
    MAP(mapcolor_cchg, mapcolor_cchg, 215, "automap ceiling height changes") \
    MAP(mapcolor_clsd, mapcolor_clsd, 208, "automap closed doors") \
    MAP(mapcolor_rkey, mapcolor_rkey, 175, "automap red key") \
    MAP(mapcolor_bkey, mapcolor_bkey, 204, "automap blue key") \
    MAP(mapcolor_ykey, mapcolor_ykey, 231, "automap yellow key") \
    MAP(mapcolor_rdor, mapcolor_rdor, 175, "automap red doors") \
    MAP(mapcolor_bdor, mapcolor_bdor, 204, "automap blue doors") \
    MAP(mapcolor_ydor, mapcolor_ydor, 231, "automap yellow doors") \
    MAP(mapcolor_tele, mapcolor_tele, 119, "automap teleporter lines") \
    MAP(mapcolor_secr, mapcolor_secr, 252, "automap secret sector boundaries") \
    MAP(mapcolor_exit, mapcolor_exit, 0, "automap exit lines") \
    MAP(mapcolor_unsn, mapcolor_unsn, 104, "automap lines not yet seen (computer map)") \
    MAP(mapcolor_flat, mapcolor_flat, 88, "automap lines without height change") \
    MAP(mapcolor_sprt, mapcolor_sprt, 112, "automap things (cheat)") \
    MAP(mapcolor_hair, mapcolor_hair, 208, "automap cross-hair") \
    MAP(mapcolor_sngl, mapcolor_sngl, 208, "automap player arrow (single player)") \
    PLY(mapcolor_ply1, 0, 112, "automap player 1 arrow") \
    PLY(mapcolor_ply2, 1, 88, "automap player 2 arrow") \
    PLY(mapcolor_ply3, 2, 64, "automap player 3 arrow") \
    PLY(mapcolor_ply4, 3, 176, "automap player 4 arrow") \
    INT(map_secret_after, map_secret_after, 0, 0, 1, ss_auto, 1, "1 to show secret areas on the automap only once found") \
    INT(hudcolor_titl, hudcolor_titl, 5, 0, 9, ss_auto, 1, "text colour of the automap level title") \
    INT(hudcolor_xyco, hudcolor_xyco, 3, 0, 9, ss_auto, 1, "text colour of the automap coordinates") \
    INT(hudcolor_mesg, hudcolor_mesg, 6, 0, 9, ss_mess, 1, "text colour of messages") \
    INT(hudcolor_chat, hudcolor_chat, 5, 0, 9, ss_mess, 1, "text colour of chat messages") \
    INT(hudcolor_list, hudcolor_list, 5, 0, 9, ss_mess, 1, "text colour of the message list") \
    INT(hud_msg_lines, hud_msg_lines, 1, 1, 16, ss_mess, 1, "lines in the message list") \
    INT(hud_list_bgon, hud_list_bgon, 0, 0, 1, ss_mess, 1, "1 for a background behind the message list") \
    INT(hud_distributed, hud_distributed, 0, 0, 1, ss_none, 1, "1 to spread the full-screen HUD over the corners") \
    INT(health_red, health_red, 25, 0, 200, ss_stat, 1, "health shown red below this") \
    INT(health_yellow, health_yellow, 50, 0, 200, ss_stat, 1, "health shown yellow below this") \
    INT(health_green, health_green, 100, 0, 200, ss_stat, 1, "health shown green up to this") \
    INT(armor_red, armor_red, 25, 0, 200, ss_stat, 1, "armour shown red below this") \
    INT(armor_yellow, armor_yellow, 50, 0, 200, ss_stat, 1, "armour shown yellow below this") \
    INT(armor_green, armor_green, 100, 0, 200, ss_stat, 1, "armour shown green up to this") \
    INT(ammo_red, ammo_red, 25, 0, 100, ss_stat, 1, "ammunition shown red below this percent") \
    INT(ammo_yellow, ammo_yellow, 50, 0, 100, ss_stat, 1, "ammunition shown yellow below this percent") \
    INT(hud_active, hud_active, 2, 0, 2, ss_none, 1, "full-screen HUD: 0 off, 1 small, 2 full") \
    INT(hud_displayed, hud_displayed, 0, 0, 1, ss_none, 1, "1 to show the full-screen HUD") \
    INT(hud_nosecrets, hud_nosecrets, 0, 0, 1, ss_stat, 1, "1 to leave secrets out of the HUD statistics") \
    INT(quab_hud_stats_always_on, quab_hud_stats_always_on, 1, 0, 1, ss_stat, 1, "1 to show level statistics above the status bar") \
    WPN(weapon_choice_1, 0, 6, "first choice weapon") \
    WPN(weapon_choice_2, 1, 9, "second choice weapon") \
    WPN(weapon_choice_3, 2, 4, "third choice weapon") \
    WPN(weapon_choice_4, 3, 3, "fourth choice weapon") \
    WPN(weapon_choice_5, 4, 2, "fifth choice weapon") \
    WPN(weapon_choice_6, 5, 8, "sixth choice weapon") \
    WPN(weapon_choice_7, 6, 5, "seventh choice weapon") \
    WPN(weapon_choice_8, 7, 7, "eighth choice weapon") \
    WPN(weapon_choice_9, 8, 1, "ninth choice weapon") \
    INT(joystick_num, i_SDLJoystickNum, -1, -1, UL, ss_none, 0, "joystick number (-1 none)") \
    INT(joystickSens_x, joystickSens_x, 0, -32768, 32767, ss_none, 0, "joystick dead zone, x axis") \
    INT(joystickSens_y, joystickSens_y, 0, -32768, 32767, ss_none, 0, "joystick dead zone, y axis") \
    INT(wait_at_exit, wait_at_exit, 0, 0, 1, ss_none, 0, "kept for older files, unused") \
    INT(force_flip_pan, forceFlipPan, 0, 0, 1, ss_none, 0, "1 to swap left and right sound") \
    INT(grabmouse, grabmouse, 1, 0, 1, ss_none, 0, "1 to keep the mouse inside the window") \
    INT(video_scale, video_scale, 1, 1, 5, ss_none, 0, "window scale (unused: the window is always full-screen)") \
    INT(correct_aspect_ratio, correct_aspect_ratio, 1, 0, 1, ss_none, 0, "1 to show the picture at 4:3") \
    INT(precache_sounds, precache_sounds, 1, 0, 1, ss_none, 0, "1 to prepare all sounds at start-up") \
    STR(snd_soundfont, snd_soundfont, "", "General MIDI soundfont file(s) for music, ':' between several; empty for the system's")

// The variables (those not in arrays), initialised to their defaults so that
// modules see sensible values even before the configuration is loaded.
#define DEFINE_INT(key, var, def, lo, hi, ss, wad, help) int var = def;
// Defines only the default variable. The current game option cur must be defined elsewhere; the
// table row merely points to it.
#define DEFINE_CUR(key, var, cur, def, lo, hi, ss, wad, help) int var = def;
// The setting's name and its variable are the same word, so renaming a key variable also renames
// the setting in the file.
#define DEFINE_KEY(key, def, help) int key = def;
#define DEFINE_MAP(key, var, def, help) int var = def;
// Expands to nothing, for rows whose storage the table does not define: the array elements below
// and the text pointers.
#define DEFINE_NONE(...)
DEFAULTS_TABLE(DEFINE_INT, DEFINE_CUR, DEFINE_KEY, DEFINE_NONE, DEFINE_MAP, DEFINE_NONE, DEFINE_NONE)

char *chat_macros[10];
// Repeats the defaults of the PLY rows, which apply once the configuration is loaded. Change both
// together, or the colours differ before and after loading.
int mapcolor_plyr[4] = {112, 88, 64, 176};
// The first nine entries of the first list repeat the WPN defaults. The tenth entry and the whole
// second list have no setting.
int weapon_preferences[2][10] = {{6, 9, 4, 3, 2, 8, 5, 7, 1, 0}, {6, 9, 4, 3, 2, 8, 5, 7, 1, 0}};

namespace
{
// Builds a row for a whole-number setting. loc is the variable that is loaded and saved; cur, null
// for most settings, is a separate running value that only a WAD change writes through this table.
constexpr default_t IntRow(const char *name, int *loc, int *cur, int def, int lo, int hi, ss_types ss,
                           bool wad, const char *help)
{
    // Clears the fields not set below, such as the hash links, the modified mark and the menu
    // item.
    default_t d{};
    d.name = name;
    d.location.i = loc;
    d.current.i = cur;
    d.defaultvalue.i = def;
    d.limit.min = lo;
    d.limit.max = hi;
    d.isstr = false;
    d.setupscreen = ss;
    d.wad_allowed = wad;
    d.help = help;
    return d;
}

// Builds a text row. Limits, setup screen and WAD permission are fixed here, so a STR row in the
// table cannot choose its own.
constexpr default_t StrRow(const char *name, char **loc, const char *def, const char *help)
{
    default_t d{};
    d.name = name;
    d.location.s = loc;
    d.defaultvalue.s = def;
    d.limit.min = UL;
    d.limit.max = UL;
    d.isstr = true;
    d.setupscreen = ss_chat;
    d.wad_allowed = true;
    d.help = help;
    return d;
}
} // namespace

// #key turns the row's first word into the name used in the file, and the comma at the end lets
// the rows follow one another in the initialiser.
#define ROW_INT(key, var, def, lo, hi, ss, wad, help) IntRow(#key, &var, nullptr, def, lo, hi, ss, wad, help),
#define ROW_CUR(key, var, cur, def, lo, hi, ss, wad, help) IntRow(#key, &var, &cur, def, lo, hi, ss, wad, help),
// Keys are never settable from a WAD, so an add-on cannot change the player's controls.
#define ROW_KEY(key, def, help) IntRow(#key, &key, nullptr, def, 0, 255, ss_keys, false, help),
#define ROW_STR(key, var, def, help) StrRow(#key, &var, def, help),
#define ROW_MAP(key, var, def, help) IntRow(#key, &var, nullptr, def, 0, 255, ss_auto, true, help),
#define ROW_PLY(key, idx, def, help) IntRow(#key, &mapcolor_plyr[idx], nullptr, def, 0, 255, ss_auto, true, help),
#define ROW_WPN(key, idx, def, help) \
    IntRow(#key, &weapon_preferences[0][idx], nullptr, def, 1, 9, ss_weap, true, help),

// The extra empty row has a null name, which is where the loops that walk the table by name stop.
// constinit makes the compiler build the table, so it is ready before any start-up code runs.
constinit default_t defaults[NUMDEFAULTS + 1] = {
    DEFAULTS_TABLE(ROW_INT, ROW_CUR, ROW_KEY, ROW_STR, ROW_MAP, ROW_PLY, ROW_WPN){}};

#define COUNT_ROW(...) +1
// Each row expands to +1, so the sum is the number of rows. Adding or removing a setting without
// changing NUMDEFAULTS stops the build; otherwise a missing row would leave a null name inside the
// part that is walked by count.
static_assert(0 DEFAULTS_TABLE(COUNT_ROW, COUNT_ROW, COUNT_ROW, COUNT_ROW, COUNT_ROW, COUNT_ROW, COUNT_ROW) ==
              NUMDEFAULTS);

char *defaultfile;
// Guards M_SaveDefaults: a program that quits before loading its settings must not overwrite the
// user's file with built-in values.
bool defaults_loaded;

namespace
{
// The file that was read already begins with the format header.
bool config_help_header;

// A comment line of the file that was read, with the number of settings read
// before it (so it is written back in front of the same setting).
struct comment_t
{
    char *text; // without the line end; "" for a blank line
    int line;
};
comment_t *comments;
int comment_count, comment_alloc;

// The index is built by the first lookup and kept, since the names in the table do not change.
bool hash_built;

// Letters are folded to upper case because lookups ignore case, so both spellings must land in the
// same chain. For "ab" the sum is 65, then 2 * 65 + 66 = 196, reduced to a row number at the end.
unsigned HashName(const char *name)
{
    unsigned h = 0;
    for (const unsigned char *p = (const unsigned char *)name; *p; p++)
        h = 2 * h + (unsigned)toupper(*p);
    return h % NUMDEFAULTS;
}

// The chain heads are stored in the rows themselves: defaults[n].first starts the chain for hash n
// and has nothing to do with the setting in row n. next links a row to others with its own hash.
void BuildHash()
{
    // All heads are cleared before any row is linked, because a row may hang itself on a head that
    // lies further down the table.
    for (int i = 0; i < NUMDEFAULTS; i++)
        defaults[i].first = nullptr;
    for (int i = 0; i < NUMDEFAULTS; i++)
    {
        default_t *dp = &defaults[i];
        default_t *&head = defaults[HashName(dp->name)].first;
        dp->next = head;
        head = dp;
    }
    hash_built = true;
}

void AddComment(const char *text, int line)
{
    if (comment_count == comment_alloc)
    {
        // Room grows 10, 20, 40 and so on, so long files do not reallocate for each line.
        comment_alloc = comment_alloc ? comment_alloc * 2 : 10;
        comments = (comment_t *)Z_Realloc(comments, comment_alloc * sizeof *comments, PU_STATIC, nullptr);
    }
    // A copy is needed because the caller reuses its line buffer for the next line.
    comments[comment_count].text = Z_Strdup(text, PU_STATIC, nullptr);
    comments[comment_count].line = line;
    comment_count++;
}

void FreeComments()
{
    for (int i = 0; i < comment_count; i++)
        Z_Free(comments[i].text);
    Z_Free(comments);
    // Pointer and counts are reset together, so that the next AddComment starts a new array
    // instead of writing to the freed one.
    comments = nullptr;
    comment_count = comment_alloc = 0;
}

// A setting that an "OPTIONS" lump changed stays shown on its setup screen,
// but the cursor passes over it for the rest of the run.
void MarkSetupItemWadSet(default_t *dp)
{
    // A setting without an item on a setup screen has nothing to mark.
    if (dp->setup_menu)
        dp->setup_menu->m_flags |= SM_NOCURSOR;
}

bool IsBlank(const std::string &s)
{
    // An empty string counts as blank. The cast matters because isspace is undefined for negative
    // char values, which bytes above 127 can be.
    for (char c : s)
        if (!isspace((unsigned char)c))
            return false;
    return true;
}

// One line of a file: up to a newline or a NUL byte, or the end of the file.
// False at the end of the file.
bool ReadLine(FILE *f, std::string &line)
{
    line.clear();
    // Tells an empty line from the end of the file: a lone newline returns true with an empty
    // line. A last line without a newline is returned as well.
    bool any = false;
    int c;
    while ((c = getc(f)) != EOF)
    {
        any = true;
        if (c == '\n' || c == '\0')
            break;
        line += (char)c;
    }
    // Drops one carriage return, so files with CR LF line ends read like those with plain LF.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return any;
}

void Appendf(std::string &out, const char *fmt, ...) PRINTF_ATTR(2, 3);
void Appendf(std::string &out, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    char small[256];
    va_list ap2;
    // vsnprintf uses up its argument list, so the second pass for long text needs a copy made
    // beforehand.
    va_copy(ap2, ap);
    // The result is the length the full text needs, without its NUL. 255 characters fit in the
    // small buffer; 256 do not and are formatted again at full size. A negative result appends
    // nothing.
    int n = vsnprintf(small, sizeof small, fmt, ap);
    va_end(ap);
    if (n >= 0 && (size_t)n < sizeof small)
        out.append(small, n);
    else if (n >= 0)
    {
        size_t at = out.size();
        // One byte more than the text, for the NUL that vsnprintf writes; the second resize cuts
        // it off again.
        out.resize(at + n + 1);
        vsnprintf(&out[at], n + 1, fmt, ap2);
        out.resize(at + n);
    }
    va_end(ap2);
}

const char *ErrText(int err)
{
    // Zero means that no call gave a reason, which can happen when a file turns out shorter than
    // its reported size.
    return err ? strerror(err) : "(Unknown Error)";
}

// The file a write replaces: the name itself, or the file a symbolic link
// points to (so the link survives). direct is set when the name exists but is
// not a regular file (a device or a pipe): that is written in place.
std::string WriteTarget(const char *name, bool &direct)
{
    struct stat st;
    // stat follows links, so a link to a device counts as direct too. A name that does not exist
    // is not direct and is later created by the rename.
    direct = stat(name, &st) == 0 && !S_ISREG(st.st_mode);
    // lstat looks at the link itself. If realpath cannot resolve it, as with a link to a missing
    // file, the name is returned unchanged.
    if (!direct && lstat(name, &st) == 0 && S_ISLNK(st.st_mode))
        if (char *real = realpath(name, nullptr))
        {
            std::string s = real;
            free(real);
            return s;
        }
    return name;
}

bool WriteDirect(const char *name, const void *data, size_t length)
{
    FILE *f = fopen(name, "wb");
    if (!f)
        return false;
    bool ok = fwrite(data, 1, length, f) == length;
    // Kept because fclose may change errno, and the caller reports the reason for the failed
    // write.
    int err = errno;
    // Buffered bytes may reach the file only now, so a failing close after a good fwrite is still
    // a failed write; its own errno is then left for the caller.
    if (fclose(f) != 0 && ok)
        return false;
    errno = err;
    return ok;
}

enum write_result_t
{
    write_ok,
    write_failed, // the temporary file could not be written (it is removed)
    rename_failed // written, but it could not replace the target
};

// Writes the data to a new temporary file beside the target, then renames it
// over target. The temporary name is made unique for every write (tmpl holds
// "XXXXXX" followed by suffixlen bytes of suffix, and is filled in): several
// instances writing the same file never clash, the last rename wins and the
// target is always one complete file. The old target is never touched unless
// the new contents are complete on disk. errno tells why a write failed.
write_result_t WriteReplacing(const char *target, std::string &tmpl, int suffixlen, const void *data, size_t length)
{
    // Keeps an old error from being reported as the reason for this one.
    errno = 0;
    int fd = mkstemps(tmpl.data(), suffixlen);
    if (fd < 0)
        return write_failed;
    // mkstemps makes the file private; give it the mode the target has, or
    // that of a newly created file.
    struct stat st;
    mode_t mode;
    // An existing target passes its permissions on to its replacement, so a save does not alter
    // who may read the file.
    if (stat(target, &st) == 0)
        mode = st.st_mode & 07777;
    else
    {
        // The mask can only be read by setting it, so the second call puts it back at once. With a
        // mask of 022 the new file gets 0666 & ~022 = 0644.
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    fchmod(fd, mode);
    const char *tmp = tmpl.c_str();
    // From here the stream owns the descriptor and fclose closes both; only when fdopen fails must
    // it be closed by hand.
    FILE *f = fdopen(fd, "wb");
    if (!f)
    {
        int err = errno;
        close(fd);
        remove(tmp);
        errno = err;
        return write_failed;
    }
    // The order matters: fflush hands the bytes to the system and fsync waits for the disk.
    // Renaming before that could leave an incomplete file under the target's name after a crash.
    bool ok = fwrite(data, 1, length, f) == length && fflush(f) == 0 && fsync(fileno(f)) == 0;
    int err = errno;
    // The stream is closed in any case, but its error counts only if nothing failed earlier, so
    // errno names the first cause.
    if (fclose(f) != 0 && ok)
    {
        ok = false;
        err = errno;
    }
    if (!ok)
    {
        // The clean-up may change errno, so the saved reason is put back after it.
        remove(tmp);
        errno = err;
        return write_failed;
    }
    // The rename swaps the files in one step, which works only within one file system; callers
    // therefore place the temporary file in the target's directory.
    if (rename(tmp, target) != 0)
    {
        err = errno;
        remove(tmp);
        errno = err;
        return rename_failed;
    }
    return write_ok;
}

// The directory part of a path, with its final slash ("" for a bare name).
std::string DirPart(const std::string &path)
{
    // "/a/b.cfg" gives "/a/" and "b.cfg" gives an empty string, so the caller can put a file name
    // straight behind the result.
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// mkdir -p; true when the directory exists afterwards.
bool MakeDirs(const std::string &path)
{
    // Starting at 1 keeps the leading slash of an absolute path from producing an empty name.
    // "/a/b" creates "/a" and then "/a/b".
    for (size_t i = 1; i <= path.size(); i++)
        if (i == path.size() || path[i] == '/')
        {
            std::string part = path.substr(0, i);
            // A part that already exists is fine. As it may also be a plain file, the directory
            // test at the end decides the result. New directories are open to their owner only.
            if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
                return false;
        }
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// $<xdgvar> when it is an absolute path, else $HOME/<fallback>, + "/tavlin".
std::string UserDir(const char *xdgvar, const char *fallback)
{
    // A relative value is ignored. Without a usable HOME the path starts at the current directory.
    const char *xdg = getenv(xdgvar);
    std::string base;
    if (xdg && xdg[0] == '/')
        base = xdg;
    else
    {
        const char *home = getenv("HOME");
        base = std::string(home && *home ? home : ".") + "/" + fallback;
    }
    // Removes final slashes, so "/cfg//" becomes "/cfg/tavlin"; a lone "/" is kept.
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base + "/tavlin";
}

// Returned paths live in these buffers (long enough for any path).
char user_config_dir[PATH_MAX + 16], user_data_dir[PATH_MAX + 16], default_config_path[PATH_MAX + 32];
} // namespace

// ---------------------------------------------------------------------------
// Lookup and parsing.

default_t *M_LookupDefault(const char *name)
{
    if (!name)
        return nullptr;
    if (!hash_built)
        BuildHash();
    // Different names can share a chain, so the full name is compared and not just the hash.
    for (default_t *dp = defaults[HashName(name)].first; dp; dp = dp->next)
        if (!strcasecmp(name, dp->name))
            return dp;
    return nullptr;
}

// Returns 0 when the line was taken as a setting and 1 when it was not; M_LoadDefaults keeps the
// lines with 1 as comments. With wad set, the user's value is put aside before the first change,
// and settings closed to WADs are refused.
int M_ParseOption(const char *line, bool wad)
{
    if (!line)
        return 1;
    const char *p = line;
    while (*p && isspace((unsigned char)*p))
        p++;
    const char *key = p;
    while (*p && !isspace((unsigned char)*p))
        p++;
    size_t keylen = p - key;
    // 79 characters and a NUL just fill keybuf. Asking for a letter or digit first turns away
    // lines starting with ';' or '[', which are comments and help lines.
    if (keylen == 0 || keylen > 79 || !isalnum((unsigned char)key[0]))
        return 1;
    // Stops at a newline, so the value has to stand on the same line as its name.
    while (*p && *p != '\n' && isspace((unsigned char)*p))
        p++;
    size_t restlen = 0;
    // At most 99 bytes of the value are looked at; the rest of a longer one is dropped.
    while (p[restlen] && p[restlen] != '\n' && restlen < 99)
        restlen++;
    if (restlen == 0)
        return 1;

    char keybuf[80];
    memcpy(keybuf, key, keylen);
    keybuf[keylen] = 0;
    default_t *dp = M_LookupDefault(keybuf);
    // A value in quotes fits only a text setting and one without quotes only a number, so a
    // mismatch makes the line a comment.
    if (!dp || (wad && !dp->wad_allowed) || dp->isstr != (p[0] == '"'))
        return 1;

    if (dp->isstr)
    {
        // Trailing space goes first, then the closing quote. For "No" with two spaces behind it,
        // end goes from 6 to 4 to 3, and the 2 bytes after the opening quote are the text. The
        // tests against 1 protect the opening quote, so a lone quote gives an empty text.
        size_t end = restlen;
        while (end > 1 && isspace((unsigned char)p[end - 1]))
            end--;
        if (end > 1 && p[end - 1] == '"')
            end--;
        std::string text(p + 1, end - 1);
        char *copy = Z_Strdup(text.c_str(), PU_STATIC, nullptr);
        // The first WAD change keeps the user's string alive in orig_default for saving. In the
        // other cases the string being replaced is no longer needed and is freed.
        if (wad && !dp->modified)
        {
            dp->orig_default.s = *dp->location.s;
            dp->modified = true;
        }
        else
            Z_Free(*dp->location.s);
        *dp->location.s = copy;
        if (dp->current.s)
            *dp->current.s = copy;
    }
    else
    {
        std::string number(p, restlen);
        char *end;
        // strtoll sets errno on overflow but does not clear it on success, so an older error would
        // look like a number out of range.
        errno = 0;
        // Base 0 accepts other notations: 0x10 is 16 and 010 is 8.
        long long v = strtoll(number.c_str(), &end, 0);
        if (end == number.c_str())
            return 1;
        // UL as a limit means that side is open. screenblocks 12 fails its limits of 3 to 11: the
        // variable keeps its value, yet the line is used up and does not come back as a comment on
        // saving.
        bool inrange = errno != ERANGE && v >= INT_MIN && v <= INT_MAX &&
                       (dp->limit.min == UL || v >= dp->limit.min) && (dp->limit.max == UL || v <= dp->limit.max);
        if (!inrange)
            return 0; // ignored, but still a setting
        if (wad)
        {
            // Only the first WAD change records the old value. A second line for the same setting
            // would otherwise replace the user's value with the WAD's earlier one, and that would
            // be saved.
            if (!dp->modified)
            {
                dp->orig_default.i = *dp->location.i;
                dp->modified = true;
            }
            if (dp->current.i)
                *dp->current.i = (int)v;
        }
        *dp->location.i = (int)v;
    }
    if (wad)
        MarkSetupItemWadSet(dp);
    return 0;
}

// ---------------------------------------------------------------------------
// Loading.

const char *M_DefaultConfigPath(const char *exedir)
{
    // The returned path lies in a static buffer that the next call overwrites.
    const char *dir = M_UseProgramDir(exedir) ? exedir : M_UserConfigDir();
    snprintf(default_config_path, sizeof default_config_path, "%s/tavlin.cfg", dir);
    return default_config_path;
}

// Forgets the strings and comments without freeing them, unlike M_LoadDefaults. Numbers return to
// their defaults at once, while text settings stay null until the configuration is loaded again.
void M_ResetDefaults()
{
    for (default_t *dp = defaults; dp->name; dp++)
    {
        if (dp->isstr)
            *dp->location.s = nullptr;
        else
            *dp->location.i = dp->defaultvalue.i;
        dp->modified = false;
        dp->orig_default.i = 0;
        dp->orig_default.s = nullptr;
    }
    comments = nullptr;
    comment_count = comment_alloc = 0;
    config_help_header = false;
    defaultfile = nullptr;
    defaults_loaded = false;
}

void M_LoadDefaults()
{
    // 1. The built-in defaults (and no WAD changes or comments any more).
    for (default_t *dp = defaults; dp->name; dp++)
    {
        if (dp->isstr)
        {
            // A string changed by a WAD exists twice: the user's copy in orig_default and the
            // WAD's in the variable. Both must go.
            if (dp->modified)
                Z_Free(dp->orig_default.s);
            Z_Free(*dp->location.s);
            *dp->location.s = Z_Strdup(dp->defaultvalue.s, PU_STATIC, nullptr);
        }
        else
            *dp->location.i = dp->defaultvalue.i;
        // Must follow the frees above, which rely on this mark to know about the second string.
        dp->modified = false;
        dp->orig_default.i = 0;
        dp->orig_default.s = nullptr;
    }
    FreeComments();
    config_help_header = false;

    // 2. The file.
    int p = M_CheckParm("-config");
    // The option counts only when another argument follows it; without one the usual path is used.
    const char *name = p && p < myargc - 1 ? myargv[p + 1] : M_DefaultConfigPath(D_VornExeDir());
    Z_Free(defaultfile);
    defaultfile = Z_Strdup(name, PU_STATIC, nullptr);
    printf("default file: %s\n", defaultfile);

    FILE *f = fopen(defaultfile, "r");
    struct stat st;
    // Only a regular file is read. A directory or a pipe is treated as unreadable, which leaves
    // the built-in defaults.
    if (f && (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)))
    {
        fclose(f);
        f = nullptr;
    }
    if (!f)
        printf("Warning: Cannot read %s -- using built-in defaults\n", defaultfile);
    else
    {
        // 4. Settings and comment lines.
        int settings = 0;
        bool seen = false;     // a non-blank line came before
        bool lastblank = false; // the last remembered line was blank
        std::string line;
        while (ReadLine(f, line))
        {
            // A line out of range also counts here. The count is matched to table rows on saving:
            // a comment read after three settings returns in front of row 3, the fourth setting,
            // so it keeps its place when the file follows the table's order.
            if (!M_ParseOption(line.c_str(), false))
            {
                settings++;
                seen = true;
                lastblank = false;
            }
            else if (IsBlank(line))
            {
                // Blank lines at the top are dropped and a run of them shrinks to one, so repeated
                // saving does not pile them up.
                if (seen && !lastblank)
                    AddComment("", settings);
                lastblank = true;
            }
            else
            {
                if (strstr(line.c_str(), ".cfg format:"))
                    config_help_header = true;
                AddComment(line.c_str(), settings);
                seen = true;
                lastblank = false;
            }
        }
        fclose(f);
    }
    // Set even when no file could be read, so the save on quitting creates one.
    defaults_loaded = true;
}

// Splits the lump at newlines and NULs, as ReadLine does with a file. A carriage return stays on
// the line but does no harm: number reading stops at it and text values lose trailing white space.
void M_ApplyOptionsLump(const void *data, size_t length)
{
    ByteReader r(data, length, "OPTIONS");
    std::string line;
    while (r.remaining())
    {
        char c = (char)r.u8();
        if (c == '\n' || c == '\0')
        {
            M_ParseOption(line.c_str(), true);
            line.clear();
        }
        else
            line += c;
    }
    // The last line may end with the lump instead of a newline.
    if (!line.empty())
        M_ParseOption(line.c_str(), true);
}

void M_LoadOptions()
{
    int lump = W_CheckNumForName("OPTIONS");
    if (lump >= 0)
    {
        int length = W_LumpLength(lump);
        // PU_STATIC keeps the lump in memory while it is parsed; afterwards PU_CACHE lets the zone
        // discard it when space is needed.
        if (void *data = W_CacheLumpNum(lump, PU_STATIC))
        {
            M_ApplyOptionsLump(data, length > 0 ? (size_t)length : 0);
            Z_ChangeTag(data, PU_CACHE);
        }
    }
    M_ResetMenu();
}

// ---------------------------------------------------------------------------
// Saving.

namespace
{
// Writes a line such as "[3-11(10)] view size", with '?' for an open limit and a final star for
// settings a WAD may change. The leading bracket is what FormatDefaults recognises as a help line
// next time.
void AppendHelp(std::string &out, const default_t *dp)
{
    if (dp->isstr)
        Appendf(out, "[(\"%s\")]", dp->defaultvalue.s);
    else if (dp->limit.min == UL)
    {
        if (dp->limit.max == UL)
            Appendf(out, "[?-?(%d)]", dp->defaultvalue.i);
        else
            Appendf(out, "[?-%d(%d)]", dp->limit.max, dp->defaultvalue.i);
    }
    else if (dp->limit.max == UL)
        Appendf(out, "[%d-?(%d)]", dp->limit.min, dp->defaultvalue.i);
    else
        Appendf(out, "[%d-%d(%d)]", dp->limit.min, dp->limit.max, dp->defaultvalue.i);
    Appendf(out, " %s %s\n", dp->help, dp->wad_allowed ? "*" : "");
}

// The whole text of the configuration file.
std::string FormatDefaults()
{
    std::string out;
    // The header is added only when help is wanted and the file read had none; an existing one
    // comes back among the comments.
    if (config_help && !config_help_header)
        Appendf(out,
                ";%s.cfg format:\n;[min-max(default)] description of variable\n"
                ";* at end indicates variable is settable in wads\n;variable   value\n\n",
                D_VornExeName());

    int ci = 0;
    // Goes one step past the last setting so that comments at the end of the file are written too.
    for (int row = 0; row <= NUMDEFAULTS; row++)
    {
        // The comment lines that stood before this setting. A blank line
        // separates a setting from the one before it (and goes before its
        // help line) unless the comments already hold one.
        bool blank = row == 0;
        bool oldhelp = false;
        // ci only moves forward, so each comment is dealt with once. The final step takes whatever
        // is left, including comments counted beyond the number of rows.
        for (; ci < comment_count && (row == NUMDEFAULTS || comments[ci].line <= row); ci++)
        {
            const char *text = comments[ci].text;
            if (text[0] == '[')
            {
                // An old help line: kept only with config_help; it stands in
                // for the new one.
                if (!config_help)
                    continue;
                // The separating blank line goes in front of the help line, so that the help stays
                // attached to its setting.
                if (!blank && row < NUMDEFAULTS)
                    out += '\n';
                blank = true;
                oldhelp = true;
            }
            else if (!text[0])
                blank = true;
            out += text;
            out += '\n';
        }
        if (row == NUMDEFAULTS)
            break;
        if (!blank)
            out += '\n';

        const default_t *dp = &defaults[row];
        if (config_help && !oldhelp)
            AppendHelp(out, dp);
        if (dp->isstr)
        {
            // A value changed by a WAD is not saved; the user's own is written in its place.
            const char *v = dp->modified ? dp->orig_default.s : *dp->location.s;
            Appendf(out, "%-25s \"%s\"\n", dp->name, v ? v : "");
        }
        else
            Appendf(out, "%-25s %5i\n", dp->name, dp->modified ? dp->orig_default.i : *dp->location.i);
    }
    return out;
}
} // namespace

bool M_SaveDefaults()
{
    // Having nothing to save is not a failure.
    if (!defaults_loaded || !defaultfile || !*defaultfile)
        return true;

    // The text is complete in memory before a file is opened.
    std::string out = FormatDefaults();
    bool direct;
    std::string target = WriteTarget(defaultfile, direct);
    if (direct)
    {
        if (WriteDirect(target.c_str(), out.data(), out.size()))
            return true;
        fprintf(stderr, "Could not write defaults to %s: %s\n", defaultfile, ErrText(errno));
        return false;
    }

    char base[24];
    // At most five characters of the program name are used, so the longest result is 18 characters
    // and fits. The four characters of ".cfg" are the suffix length passed to WriteReplacing.
    snprintf(base, sizeof base, "tmp%.5sXXXXXX.cfg", D_VornExeName());
    std::string tmp = DirPart(target) + base;
    switch (WriteReplacing(target.c_str(), tmp, 4, out.data(), out.size()))
    {
    case write_ok:
        return true;
    case write_failed:
        // tmp now holds the name with its X characters filled in, so the message names the file
        // that was really tried.
        fprintf(stderr, "Could not write defaults to %s: %s\n%s left unchanged\n", tmp.c_str(), ErrText(errno),
                defaultfile);
        return false;
    case rename_failed:
        fprintf(stderr, "Could not write defaults to %s: %s\n", defaultfile, ErrText(errno));
        return false;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Files.

bool M_WriteFile(const char *name, const void *source, int length)
{
    // A null source is accepted for an empty file. errno is set so that callers can report the
    // reason as they would for a failed write.
    if (!name || !*name || length < 0 || (!source && length > 0))
    {
        errno = EINVAL;
        return false;
    }
    bool direct;
    std::string target = WriteTarget(name, direct);
    if (direct)
        return WriteDirect(target.c_str(), source, length);
    std::string tmp = target + ".XXXXXX.tmp";
    return WriteReplacing(target.c_str(), tmp, 4, source, length) == write_ok;
}

// On success the caller owns the zone block in *buffer. On failure the function does not return:
// I_Error ends it and *buffer is left unset.
int M_ReadFile(const char *name, byte **buffer)
{
    errno = 0;
    FILE *fp = fopen(name, "rb");
    if (fp)
    {
        struct stat st;
        if (fstat(fileno(fp), &st) == 0)
        {
            // Each unsuitable kind of file gets an errno that makes the final message say what is
            // wrong. The size limit follows from the int result.
            if (S_ISDIR(st.st_mode))
                errno = EISDIR;
            else if (!S_ISREG(st.st_mode))
                errno = EINVAL;
            else if (st.st_size > INT_MAX)
                errno = EFBIG;
            else
            {
                size_t length = (size_t)st.st_size;
                // An empty file still gets a block of one byte, so the caller receives a block to
                // free along with the length 0.
                byte *buf = (byte *)Z_Malloc(length ? length : 1, PU_STATIC, nullptr);
                if (fread(buf, 1, length, fp) == length)
                {
                    fclose(fp);
                    *buffer = buf;
                    return (int)length;
                }
                Z_Free(buf);
            }
        }
        // Closing may change errno, which the message below still needs.
        int err = errno;
        fclose(fp);
        errno = err;
    }
    I_Error("Couldn't read file %s: %s", name, ErrText(errno));
}

const char *M_UserConfigDir()
{
    snprintf(user_config_dir, sizeof user_config_dir, "%s", UserDir("XDG_CONFIG_HOME", ".config").c_str());
    // Creates the directory when needed. A failure is not reported here and shows when a file in
    // it is opened.
    MakeDirs(user_config_dir);
    return user_config_dir;
}

const char *M_UserDataDir()
{
    snprintf(user_data_dir, sizeof user_data_dir, "%s", UserDir("XDG_DATA_HOME", ".local/share").c_str());
    MakeDirs(user_data_dir);
    return user_data_dir;
}

// Creating a file in a directory takes both write and search permission, hence the two flags.
bool M_DirIsWritable(const char *dir)
{
    struct stat st;
    return dir && *dir && stat(dir, &st) == 0 && S_ISDIR(st.st_mode) && access(dir, W_OK | X_OK) == 0;
}

// Chooses between keeping files beside the program and in the user's directories. A program in
// /usr/games looks for /usr/games/../share/tavlin/tavlin.wad; finding it means an installed copy,
// and the answer is false even if the directory is writable.
bool M_UseProgramDir(const char *exedir)
{
    if (!exedir || !M_DirIsWritable(exedir))
        return false;
    struct stat st;
    std::string installed = std::string(exedir) + "/../share/tavlin/tavlin.wad";
    return stat(installed.c_str(), &st) != 0;
}
