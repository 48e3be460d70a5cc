// The menus: the tree of picture menus, the function keys of play, the yes/no
// prompts, the save-description editor and the text writer; then the setup
// screens, tables of items that edit the configuration rows in place.
#include "m_menu.h"

#include "d_deh.h"
#include "d_main.h"
#include "d_player.h"
#include "g_game.h"
#include "hu_stuff.h"
#include "i_system.h"
#include "i_video.h"
#include "m_misc.h"
#include "r_main.h"
#include "s_sound.h"
#include "sounds.h"
#include "v_video.h"
#include "vornstat.h"
#include "w_wad.h"
#include "z_zone.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The key screens refer to this variable and key_help through Fixed entries. FindBinding can find
// them as conflicts, but the capture code refuses to swap a fixed key, so picking a key for
// another action leaves both as they are.
int key_escape = KEYD_ESCAPE;
int key_help = KEYD_F1;

// The menu that input and drawing work on. M_Init points it at MainDef, and M_Responder uses it
// without a null test, so M_Init has to run before any input is passed on.
menu_t *currentMenu;
// Row of the cursor in currentMenu. It is copied to the menu's lastOn when the player selects an
// item, goes back or closes the menu, and M_SetupNextMenu reads it back from there.
short itemOn;
// Nonzero while a prompt is up. M_Drawer then draws the prompt in place of the menu, and
// M_Responder gives it the keys ahead of the screenshot and menu handling.
int messageToPrint;
const char *messageString;
// 0 to 7 is the slot used by quicksave and quickload, -1 means none chosen yet, and -2 means the
// next slot saved by M_DoSave becomes the quicksave slot. Tests for "no slot" use < 0 so that they
// cover both negative values.
int quickSaveSlot;
// Descriptions of the eight slots, shared by the load and save screens, the description editor and
// the quicksave prompts. The extra byte holds the terminator after a full SAVESTRINGSIZE bytes
// read from a file.
char savegamestrings[8][SAVESTRINGSIZE + 1];
// True while a description is being typed. M_Responder tests it first, so letters that are also
// prompt answers or menu shortcuts go into the text.
bool saveStringEnter;

namespace
{

// ---------------------------------------------------------------------------
// State.

short whichSkull;
// Calls of M_Ticker left until the cursor skull changes picture. The same picture index also
// drives the blinking of the setup reset button and of the reset question.
short skullAnimCounter;
const char skullName[2][9] = {"M_SKULL1", "M_SKULL2"};

// The value of menuactive when the prompt was raised. It is put back before the prompt's routine
// runs, so the routine sees the state from before the prompt.
bool messageLastMenuActive;
// When set, just space, n, y and escape answer the prompt; otherwise the next key of whatever kind
// dismisses it.
bool messageNeedsInput;
// Called with the answering key, or null for a plain notice. The handlers in this file act on 'y'
// and treat other keys as a refusal.
void (*messageRoutine)(int);
// The prompt's own copy of its text. Callers build their text in shared buffers such as
// tempstring, which may be rewritten while the prompt is still shown.
char messageBuffer[1024];

int saveSlot;
// Length of the description being typed, and the index where the next character goes. Typing and
// backspace both work at the end of the text.
int saveCharIndex;
// Copy of the description from before the edit, put back when the edit is cancelled.
char saveOldString[SAVESTRINGSIZE + 1];

// Zero-based episode row picked in M_Episode. StartSkill adds one before passing it on, and it
// stays 0 when the episode menu is skipped.
int epi;
// View size as the slider shows it, 0 to 8. M_Init derives it from screenblocks minus 3, and
// M_SizeDisplay moves both together, so that difference must be kept.
int screenSize;
// State of the shift key, followed through key-down and key-up events. The chat string editor
// needs it because it gets plain key codes and works out the shifted character itself.
bool shiftdown;
bool set_keybnd_active_flag; // the key-binding screen is open

// Times before which joystick and mouse events are ignored. Each accepted movement or button moves
// the time forward, so a held stick or button repeats at a limited rate.
int joywait, mousewait;
// Accumulated mouse motion, with the anchor it is compared to for each axis. A step is reported
// once the sum is more than 30 away from its anchor.
int mousey_acc, lasty, mousex_acc, lastx;

char tempstring[160];

// The HUD font, codes 33..127: lump numbers (-1: no picture) and sizes.
constexpr int FONTSTART = 33, FONTSIZE = 95;
// Both tables are indexed by character code minus 33. A lump of -1 goes together with a width of
// 0, and Glyph reports such characters as having no picture.
int fontlump[FONTSIZE];
int fontwidth[FONTSIZE];
// Height of the first font picture, or 8 when LoadFont finds none. It is the line height in
// prompts and the lower clipping limit for text.
int fontheight = 8;

// Looks up the 95 font pictures and records their sizes, so that drawing and measuring use the
// same numbers without further lookups. A character whose picture is absent or has no width is
// marked -1 and later takes 4 pixels.
void LoadFont()
{
    for (int i = 0; i < FONTSIZE; i++)
    {
        int c = FONTSTART + i;
        char name[16];
        // The lowercase slots get the picture of code 33 as a filler. Glyph upper-cases its
        // argument before indexing, so these slots are not used when text is drawn.
        if (c >= 'a' && c <= 'z')
            snprintf(name, sizeof name, "STCFN%.3d", FONTSTART);
        else if (c >= 123)
            snprintf(name, sizeof name, "STBR%.3d", c);
        else
            snprintf(name, sizeof name, "STCFN%.3d", c);
        fontlump[i] = W_CheckNumForName(name);
        patchinfo_t info;
        if (fontlump[i] >= 0 && V_PatchInfoNum(fontlump[i], &info) && info.width > 0)
            fontwidth[i] = info.width;
        else
        {
            // Clearing the lump as well as the width matters: Glyph tests the lump alone, and a
            // picture of unknown size must not be drawn.
            fontlump[i] = -1;
            fontwidth[i] = 0;
        }
    }
    patchinfo_t info;
    if (fontlump[0] >= 0 && V_PatchInfoNum(fontlump[0], &info) && info.height > 0)
        fontheight = info.height;
}

// The font index of an upper-cased character, or -1 when it has no picture.
int Glyph(int c)
{
    // The mask keeps the argument of toupper within 0 to 255, as that function requires. For
    // example 'a' (97) becomes 'A' (65) and gives index 32, while a space (32) lies below
    // FONTSTART and gives -1.
    c = toupper(c & 0xff);
    if (c < FONTSTART || c >= FONTSTART + FONTSIZE)
        return -1;
    return fontlump[c - FONTSTART] >= 0 ? c - FONTSTART : -1;
}

// Draws a named picture if the lump exists and otherwise draws nothing, so a picture absent from
// the data leaves a gap rather than stopping the game.
void DrawPic(int x, int y, const char *name)
{
    int lump = W_CheckNumForName(name);
    if (lump >= 0)
        V_DrawPatchNum(x, y, 0, lump);
}

// Menu sounds are started with a null origin, that is, without a map object they come from.
void StartSound(int sfx) { S_StartSound(nullptr, sfx); }

// A patched text holding a conversion is used only when its conversions are
// those of its default (conv: one letter per conversion, in order).
const char *CheckedFormat(const char *text, const char *fallback, const char *conv)
{
    // Index of the next expected conversion in conv, which is also the number matched so far.
    size_t n = 0;
    for (const char *p = text; *p; p++)
    {
        if (*p != '%')
            continue;
        // A doubled percent sign prints one character and takes no argument. The second sign has
        // to be skipped, or it would be read as the start of a conversion.
        if (p[1] == '%')
        {
            p++;
            continue;
        }
        // Rejects a conversion too many, one of the wrong type, and forms with a width or flags.
        // With conv "s", "%s" passes, while "%d", "%5s" and a lone "%" at the end of the text all
        // give the fallback.
        if (!conv[n] || p[1] != conv[n])
            return fallback;
        n++;
        p++;
    }
    // Letters left in conv mean the text has too few conversions, which also selects the fallback.
    // A text without the slot name is therefore not used for the quicksave prompt.
    return conv[n] ? fallback : text;
}

// ---------------------------------------------------------------------------
// Menu routines (forward).

void M_NewGame(int);
void M_Episode(int);
void M_ChooseSkill(int);
void M_LoadGame(int);
void M_SaveGame(int);
void M_Options(int);
void M_ReadThis(int);
void M_ReadThis2(int);
void M_FinishReadThis(int);
void M_QuitVORN(int);
void M_LoadSelect(int);
void M_SaveSelect(int);
void M_Setup(int);
void M_EndGame(int);
void M_ChangeMessages(int);
void M_SizeDisplay(int);
void M_Mouse(int);
void M_Sound(int);
void M_SfxVol(int);
void M_MusicVol(int);
void M_MouseHoriz(int);
void M_MouseVert(int);
void M_KeyBindings(int);
void M_Weapons(int);
void M_StatusBar(int);
void M_Automap(int);
void M_Enemy(int);
void M_Messages(int);
void M_ChatStrings(int);
// Does nothing on purpose: it is the routine of the single placeholder row behind the setup
// screens, whose real items are handled by M_SetupResponder.
void M_GenericSetup(int) {}

void M_DrawMainMenu();
void M_DrawEpisode();
void M_DrawNewGame();
void M_DrawReadThis1();
void M_DrawReadThis2();
void M_DrawLoad();
void M_DrawSave();
void M_DrawOptions();
void M_DrawSound();
void M_DrawMouse();
void M_DrawSetup();
void M_DrawKeybnd();
void M_DrawWeapons();
void M_DrawStatusHUD();
void M_DrawAutoMap();
void M_DrawEnemy();
void M_DrawMessages();
void M_DrawChatStrings();
void M_DrawHelp();

bool M_SetupResponder(event_t *ev, int ch);
void M_EndSetup();

} // namespace

// ---------------------------------------------------------------------------
// The tree.

namespace
{
// Status 1 runs the routine with the row number, 2 marks a slider that gets 0 or 1 for down or up,
// 0 cannot be selected and -1 is skipped by the cursor. Rows 1 to 3 are rotated by M_ResetMenu,
// and row 4 is overwritten by M_Init in commercial mode, so row numbers here are not fixed.
menuitem_t MainMenu[] = {
    {1, "M_NGAME", M_NewGame, 'n'}, {1, "M_LOADG", M_LoadGame, 'l'}, {1, "M_SAVEG", M_SaveGame, 's'},
    {1, "M_OPTION", M_Options, 'o'}, {1, "M_RDTHIS", M_ReadThis, 'r'}, {1, "M_QUITG", M_QuitVORN, 'q'},
};
// The row number becomes the episode. M_Init hides the fourth row in registered and shareware
// modes by lowering EpiDef.numitems.
menuitem_t EpisodeMenu[] = {
    {1, "M_EPI1", M_Episode, 'k'},
    {1, "M_EPI2", M_Episode, 't'},
    {1, "M_EPI3", M_Episode, 'i'},
    {1, "M_EPI4", M_Episode, 't'},
};
// The row number is cast to skill_t, so the order of these rows must match that enumeration.
menuitem_t NewGameMenu[] = {
    {1, "M_JKILL", M_ChooseSkill, 'i'}, {1, "M_ROUGH", M_ChooseSkill, 'h'}, {1, "M_HURT", M_ChooseSkill, 'h'},
    {1, "M_ULTRA", M_ChooseSkill, 'u'}, {1, "M_NMARE", M_ChooseSkill, 'n'},
};
menuitem_t ReadMenu1[] = {{1, "", M_ReadThis2, 0}};
menuitem_t ReadMenu2[] = {{1, "", M_FinishReadThis, 0}};
// M_ReadSaveStrings changes the status of these rows: 0 for a slot whose file cannot be opened, so
// that the enter key ignores it, and 1 otherwise.
menuitem_t LoadMenu[] = {
    {1, "", M_LoadSelect, '1'}, {1, "", M_LoadSelect, '2'}, {1, "", M_LoadSelect, '3'},
    {1, "", M_LoadSelect, '4'}, {1, "", M_LoadSelect, '5'}, {1, "", M_LoadSelect, '6'},
    {1, "", M_LoadSelect, '7'}, {1, "", M_LoadSelect, '8'},
};
// The save rows keep status 1, since an empty slot is a valid place to save to.
menuitem_t SaveMenu[] = {
    {1, "", M_SaveSelect, '1'}, {1, "", M_SaveSelect, '2'}, {1, "", M_SaveSelect, '3'},
    {1, "", M_SaveSelect, '4'}, {1, "", M_SaveSelect, '5'}, {1, "", M_SaveSelect, '6'},
    {1, "", M_SaveSelect, '7'}, {1, "", M_SaveSelect, '8'},
};
// Row numbers of OptionsMenu, used to place the message switch and the slider beside their rows.
// They have to follow the order of that table, and opt_end gives its length.
enum
{
    opt_setup,
    opt_endgame,
    opt_messages,
    opt_scrnsize,
    opt_scrnsize_thermo,
    opt_mousesens,
    opt_sound,
    opt_end
};
// The -1 row leaves 16 pixels free for the slider that M_DrawOptions draws under the screen size
// item.
menuitem_t OptionsMenu[] = {
    {1, "M_SETUP", M_Setup, 's'},     {1, "M_ENDGAM", M_EndGame, 'e'},  {1, "M_MESSG", M_ChangeMessages, 'm'},
    {2, "M_SCRNSZ", M_SizeDisplay, 's'}, {-1, "", nullptr, 0},          {1, "M_MSENS", M_Mouse, 'm'},
    {1, "M_SVOL", M_Sound, 's'},
};
menuitem_t SoundMenu[] = {
    {2, "M_SFXVOL", M_SfxVol, 's'},
    {-1, "", nullptr, 0},
    {2, "M_MUSVOL", M_MusicVol, 'm'},
    {-1, "", nullptr, 0},
};
menuitem_t MouseMenu[] = {
    {2, "M_HORSEN", M_MouseHoriz, 'h'},
    {-1, "", nullptr, 0},
    {2, "M_VERSEN", M_MouseVert, 'v'},
    {-1, "", nullptr, 0},
};
menuitem_t SetupMenu[] = {
    {1, "M_KEYBND", M_KeyBindings, 'k'}, {1, "M_WEAP", M_Weapons, 'w'}, {1, "M_STAT", M_StatusBar, 's'},
    {1, "M_AUTO", M_Automap, 'a'},       {1, "M_ENEM", M_Enemy, 'e'},   {1, "M_MESS", M_Messages, 'm'},
    {1, "M_CHAT", M_ChatStrings, 'c'},
};
menuitem_t Generic_Setup[] = {{1, "", M_GenericSetup, 0}};

// With x 34 and y 5, M_Drawer puts the skull at 34 - 32 = 2 and 5 - 5 = 0, the top left corner,
// out of the way of the setup items. The other setup menus use the same position.
menu_t KeybndDef = {1, &SetupDef, Generic_Setup, M_DrawKeybnd, 34, 5, 0};
menu_t WeaponDef = {1, &SetupDef, Generic_Setup, M_DrawWeapons, 34, 5, 0};
menu_t StatusHUDDef = {1, &SetupDef, Generic_Setup, M_DrawStatusHUD, 34, 5, 0};
menu_t AutoMapDef = {1, &SetupDef, Generic_Setup, M_DrawAutoMap, 34, 5, 0};
menu_t EnemyDef = {1, &SetupDef, Generic_Setup, M_DrawEnemy, 34, 5, 0};
menu_t MessageDef = {1, &SetupDef, Generic_Setup, M_DrawMessages, 34, 5, 0};
menu_t ChatStrDef = {1, &SetupDef, Generic_Setup, M_DrawChatStrings, 34, 5, 0};
} // namespace

// The fields are the row count, the menu that backspace returns to, the rows, the routine drawn
// before the rows, the position and the remembered row. M_Init changes the row count and y in
// commercial mode.
menu_t MainDef = {6, nullptr, MainMenu, M_DrawMainMenu, 97, 64, 0};
menu_t EpiDef = {4, &MainDef, EpisodeMenu, M_DrawEpisode, 48, 63, 0};
// Its previous menu is the episode menu until M_Init points it at MainDef for commercial mode,
// where no episode is chosen. The remembered row is set from default_skill each time the control
// panel opens.
menu_t NewDef = {5, &EpiDef, NewGameMenu, M_DrawNewGame, 48, 63, 2};
// The x of 330 serves just to place the skull, at 330 - 32 = 298, near the right edge; the row has
// no picture of its own.
menu_t ReadDef1 = {1, &MainDef, ReadMenu1, M_DrawReadThis1, 330, 175, 0};
menu_t ReadDef2 = {1, &ReadDef1, ReadMenu2, M_DrawReadThis2, 330, 175, 0};
menu_t LoadDef = {8, &MainDef, LoadMenu, M_DrawLoad, 80, 34, 0};
menu_t SaveDef = {8, &MainDef, SaveMenu, M_DrawSave, 80, 34, 0};
menu_t OptionsDef = {opt_end, &MainDef, OptionsMenu, M_DrawOptions, 60, 37, 0};
menu_t SoundDef = {4, &OptionsDef, SoundMenu, M_DrawSound, 80, 64, 0};
menu_t MouseDef = {4, &OptionsDef, MouseMenu, M_DrawMouse, 60, 64, 0};
menu_t SetupDef = {7, &OptionsDef, SetupMenu, M_DrawSetup, 59, 37, 0};

// ---------------------------------------------------------------------------
// Text.

void M_WriteText(int x, int y, const char *string)
{
    int cx = x, cy = y;
    for (const char *ch = string; *ch; ch++)
    {
        int c = (unsigned char)*ch;
        if (c == '\n')
        {
            cx = x;
            cy += 12;
            continue;
        }
        int g = Glyph(c);
        if (g < 0)
        {
            cx += 4;
            continue;
        }
        int w = fontwidth[g];
        // Reaching the right edge ends the whole text, including lines that would follow a later
        // newline.
        if (cx + w > SCREENWIDTH)
            break;
        // A character above, below or left of the screen is left out, but its width still counts,
        // so the rest keeps its place.
        if (cx >= 0 && cy >= 0 && cy + fontheight <= SCREENHEIGHT)
            V_DrawPatchNum(cx, cy, 0, fontlump[g]);
        cx += w;
    }
}

// Adds up the advances that M_WriteText would make. A newline counts as 4 pixels and does not
// start a new sum, so M_Drawer measures a prompt one line at a time.
int M_StringWidth(const char *string)
{
    int w = 0;
    for (const char *ch = string; *ch; ch++)
    {
        int g = Glyph((unsigned char)*ch);
        w += g < 0 ? 4 : fontwidth[g];
    }
    return w;
}

// One font height, plus one more for every newline. This matches the line step of M_Drawer, while
// M_WriteText moves down 12 pixels for a newline.
int M_StringHeight(const char *string)
{
    int h = fontheight;
    for (const char *ch = string; *ch; ch++)
        if (*ch == '\n')
            h += fontheight;
    return h;
}

// Draws a slider from pieces 8 pixels apart: left end, thermWidth middle pieces, right end, then
// the knob on top. Valid positions run from 0 to thermWidth - 1 and are not clamped here; with x
// 60, position 3 puts the knob at 60 + 8 + 24 = 92.
void M_DrawThermo(int x, int y, int thermWidth, int thermDot)
{
    int xx = x;
    DrawPic(xx, y, "M_THERML");
    xx += 8;
    for (int i = 0; i < thermWidth; i++)
    {
        DrawPic(xx, y, "M_THERMM");
        xx += 8;
    }
    DrawPic(xx, y, "M_THERMR");
    DrawPic(x + 8 + thermDot * 8, y, "M_THERMO");
}

// Frames a description field: a left piece 8 pixels before x, 24 middle pieces of 8 pixels (192 in
// all) and a right piece. The 7 added to y sets the frame lower than the text drawn at the same y.
void M_DrawSaveLoadBorder(int x, int y)
{
    DrawPic(x - 8, y + 7, "M_LSLEFT");
    for (int i = 0; i < 24; i++)
    {
        DrawPic(x, y + 7, "M_LSCNTR");
        x += 8;
    }
    DrawPic(x, y + 7, "M_LSRGHT");
}

// ---------------------------------------------------------------------------
// Control.

void M_StartMessage(const char *string, void (*routine)(int), bool input)
{
    // Has to be read before menuactive is set below, or the earlier state would be lost.
    messageLastMenuActive = menuactive;
    messageToPrint = 1;
    snprintf(messageBuffer, sizeof messageBuffer, "%s", string ? string : "");
    messageString = messageBuffer;
    messageRoutine = routine;
    messageNeedsInput = input;
    // Setting this also keeps M_Responder out of its function key block if a key handler raised
    // the prompt from play.
    menuactive = true;
}

// Takes the prompt down without calling its routine, and restores the menu state from before it.
void M_StopMessage()
{
    menuactive = messageLastMenuActive;
    messageToPrint = 0;
}

void M_ClearMenus() { menuactive = false; }

// Switches menus and puts the cursor on the row last used there. It does not store the row of the
// menu being left; M_Responder does that before it runs an item's routine.
void M_SetupNextMenu(menu_t *menudef)
{
    currentMenu = menudef;
    itemOn = currentMenu->lastOn;
}

// Opens the main menu from play. It does nothing when menuactive is already set, so the current
// menu and its cursor survive a second call.
void M_StartControlPanel()
{
    if (menuactive)
        return;
    menuactive = true;
    currentMenu = &MainDef;
    itemOn = currentMenu->lastOn;
    M_EndSetup(); // a setup screen closed from elsewhere is not shown again
    // default_skill counts from 1 and the rows from 0, so a default of 4 selects row 3. A value
    // outside the menu falls back to row 2.
    NewDef.lastOn = (short)(default_skill - 1);
    if (NewDef.lastOn < 0 || NewDef.lastOn >= NewDef.numitems)
        NewDef.lastOn = 2;
}

namespace
{
void M_VerifyForcedLoadGame(int ch)
{
    if (ch == 'y')
        G_ForcedLoadGame();
}
} // namespace

void M_ForcedLoadGame(const char *msg) { M_StartMessage(msg, M_VerifyForcedLoadGame, true); }

// Rotates rows 1 to 3 of the main menu until the wanted item stands in row 3. The table starts as
// load, save, options, which is the non-traditional order; the traditional one takes two turns and
// gives options, load, save. Stopping after three turns bounds the loop, and a repeated call finds
// the order already right.
void M_ResetMenu()
{
    void (*wanted)(int) = traditional_menu ? M_SaveGame : M_Options;
    for (int i = 0; i < 3 && MainMenu[3].routine != wanted; i++)
    {
        menuitem_t t = MainMenu[1];
        MainMenu[1] = MainMenu[2];
        MainMenu[2] = MainMenu[3];
        MainMenu[3] = t;
    }
}

// ---------------------------------------------------------------------------
// Actions.

namespace
{

void M_DrawMainMenu() { DrawPic(94, 2, "M_VORN"); }

// Refuses in a network game, unless a demo is playing, and while recording a demo. Commercial mode
// goes straight to the skill menu, leaving epi at its current value.
void M_NewGame(int)
{
    if (netgame && !demoplayback)
    {
        M_StartMessage(s_NEWGAME, nullptr, false);
        return;
    }
    if (demorecording)
    {
        M_StartMessage("you can't start a new game\nwhile recording a demo!\n\npress a key.", nullptr, false);
        return;
    }
    M_SetupNextMenu(gamemode == commercial ? &NewDef : &EpiDef);
}

void M_DrawEpisode() { DrawPic(54, 38, "M_EPISOD"); }

void M_Episode(int choice)
{
    // Registered mode has three episodes, so a fourth row falls back to the first.
    if (gamemode == registered && choice > 2)
        choice = 0;
    epi = choice;
    M_SetupNextMenu(&NewDef);
}

void M_DrawNewGame()
{
    DrawPic(96, 14, "M_NEWG");
    DrawPic(54, 38, "M_SKILL");
}

// Common end of the plain and the confirmed skill choice. It stores the skill counted from 1,
// which M_StartControlPanel turns back into a row, and asks for the new game at map 1 of the
// chosen episode.
void StartSkill(int skill)
{
    default_skill = skill + 1;
    G_DeferedInitNew((skill_t)skill, epi + 1, 1);
    M_ClearMenus();
}

void M_VerifyNightmare(int ch)
{
    if (ch != 'y')
        return;
    StartSkill(sk_nightmare);
}

void M_ChooseSkill(int choice)
{
    // The hardest skill needs a yes first; M_VerifyNightmare then starts it through StartSkill
    // like the others.
    if (choice == sk_nightmare)
    {
        M_StartMessage(s_NIGHTMARE, M_VerifyNightmare, true);
        return;
    }
    StartSkill(choice);
}

// Refills the descriptions from the save files and marks which slots can be loaded. It overwrites
// text held in memory, so it runs when a load or save screen opens and not during an edit.
void M_ReadSaveStrings()
{
    for (int i = 0; i < 8; i++)
    {
        char name[256];
        G_SaveGameName(name, sizeof name, i);
        memset(savegamestrings[i], 0, sizeof savegamestrings[i]);
        FILE *f = fopen(name, "rb");
        if (!f)
        {
            // M_SaveSelect compares a slot with this same string to tell an empty slot from a
            // named one, so both places must use s_EMPTYSTRING.
            snprintf(savegamestrings[i], sizeof savegamestrings[i], "%s", s_EMPTYSTRING);
            LoadMenu[i].status = 0;
            continue;
        }
        // The description is the first bytes of the file; a short file
        // leaves the rest zero, and the text always ends in the array.
        size_t n = fread(savegamestrings[i], 1, SAVESTRINGSIZE, f);
        (void)n;
        savegamestrings[i][SAVESTRINGSIZE] = 0;
        fclose(f);
        LoadMenu[i].status = 1;
    }
}

void M_DrawLoad()
{
    DrawPic(72, 8, "M_LOADG");
    for (int i = 0; i < 8; i++)
    {
        M_DrawSaveLoadBorder(LoadDef.x, LoadDef.y + 16 * i);
        M_WriteText(LoadDef.x, LoadDef.y + 16 * i, savegamestrings[i]);
    }
}

// Loads the slot and closes the menus. Both the load menu and the quickload prompt end here, so
// the slot number is passed in and not taken from the cursor.
void M_LoadSelect(int choice)
{
    char name[256];
    G_SaveGameName(name, sizeof name, choice);
    G_LoadGame(name, choice, false);
    M_ClearMenus();
}

void M_LoadGame(int)
{
    if (netgame && !demoplayback)
    {
        M_StartMessage(s_LOADNET, nullptr, false);
        return;
    }
    if (demorecording)
    {
        M_StartMessage("you can't load a game\nwhile recording a demo!\n\npress a key.", nullptr, false);
        return;
    }
    // The menu is switched first and the files read after; both happen within one event, so the
    // screen is drawn with fresh descriptions.
    M_SetupNextMenu(&LoadDef);
    M_ReadSaveStrings();
}

void M_DrawSave()
{
    DrawPic(72, 8, "M_SAVEG");
    for (int i = 0; i < 8; i++)
    {
        // The positions come from LoadDef, although this is the save screen. SaveDef has the same
        // x and y, and the two must stay equal for the skull to line up with the fields.
        M_DrawSaveLoadBorder(LoadDef.x, LoadDef.y + 16 * i);
        M_WriteText(LoadDef.x, LoadDef.y + 16 * i, savegamestrings[i]);
    }
    // During an edit an underscore is drawn right after the text. Its offset is M_StringWidth of
    // the text, the same sum of widths that M_WriteText uses.
    if (saveStringEnter)
    {
        int i = M_StringWidth(savegamestrings[saveSlot]);
        M_WriteText(LoadDef.x + i, LoadDef.y + 16 * saveSlot, "_");
    }
}

// Saves under the description held in memory. If a quicksave was waiting for a slot (-2), this
// slot becomes the quicksave slot, whichever way the save menu was reached.
void M_DoSave(int slot)
{
    G_SaveGame(slot, savegamestrings[slot]);
    M_ClearMenus();
    if (quickSaveSlot == -2)
        quickSaveSlot = slot;
}

// Starts editing the description; the save itself follows when M_Responder sees the enter key. The
// old text is copied first, so that escape can bring it back.
void M_SaveSelect(int choice)
{
    saveStringEnter = true;
    saveSlot = choice;
    snprintf(saveOldString, sizeof saveOldString, "%s", savegamestrings[choice]);
    // An unused slot starts with an empty text, so the player does not have to delete the
    // placeholder.
    if (!strcmp(savegamestrings[choice], s_EMPTYSTRING))
        savegamestrings[choice][0] = 0;
    saveCharIndex = (int)strlen(savegamestrings[choice]);
}

// Saving needs a game the user is playing, or the playback of a demo outside a network game.
bool CanSave() { return usergame || (demoplayback && !netgame); }

void M_SaveGame(int)
{
    if (!CanSave())
    {
        M_StartMessage(s_SAVEDEAD, nullptr, false);
        return;
    }
    // Outside a level there is nothing to save, and the call returns without a message.
    if (gamestate != GS_LEVEL)
        return;
    M_SetupNextMenu(&SaveDef);
    M_ReadSaveStrings();
}

void M_QuickSaveResponse(int ch)
{
    if (ch == 'y')
    {
        M_DoSave(quickSaveSlot);
        StartSound(sfx_swtchx);
    }
}

// With a slot already chosen this asks before overwriting it. Without one it opens the save menu
// and sets -2, so that the slot picked there is remembered by M_DoSave.
void M_QuickSave()
{
    if (!CanSave())
    {
        StartSound(sfx_oof);
        return;
    }
    if (gamestate != GS_LEVEL)
        return;
    if (quickSaveSlot < 0)
    {
        M_StartControlPanel();
        // M_StartControlPanel has to come before the switch to SaveDef, because it sets
        // currentMenu to the main menu.
        M_ReadSaveStrings();
        M_SetupNextMenu(&SaveDef);
        quickSaveSlot = -2;
        return;
    }
    static const char def[] = "quicksave over your game named\n\n'%s'?\n\npress y or n.";
    // The prompt may be replaced by a patch, so its format is checked before the slot name is
    // passed to it. The result is cut to the 160 bytes of tempstring.
    snprintf(tempstring, sizeof tempstring, CheckedFormat(s_QSPROMPT, def, "s"), savegamestrings[quickSaveSlot]);
    M_StartMessage(tempstring, M_QuickSaveResponse, true);
}

void M_QuickLoadResponse(int ch)
{
    if (ch == 'y')
    {
        M_LoadSelect(quickSaveSlot);
        StartSound(sfx_swtchx);
    }
}

// Refuses in a network game, while recording a demo, and before a quicksave slot exists. The slot
// test covers -1 as well as -2, so the slot is a valid index from there on.
void M_QuickLoad()
{
    if (netgame)
    {
        M_StartMessage(s_QLOADNET, nullptr, false);
        return;
    }
    if (demorecording)
    {
        M_StartMessage("you can't quickload\nwhile recording a demo!\n\npress a key.", nullptr, false);
        return;
    }
    if (quickSaveSlot < 0)
    {
        M_StartMessage(s_QSAVESPOT, nullptr, false);
        return;
    }
    static const char def[] = "do you want to quickload the game named\n\n'%s'?\n\npress y or n.";
    snprintf(tempstring, sizeof tempstring, CheckedFormat(s_QLPROMPT, def, "s"), savegamestrings[quickSaveSlot]);
    M_StartMessage(tempstring, M_QuickLoadResponse, true);
}

// Draws a picture at the top left corner of the screen, or nothing if its lump is absent.
void DrawFullPicture(const char *name)
{
    int lump = W_CheckNumForName(name);
    if (lump >= 0)
        V_DrawPatchNum(0, 0, 0, lump);
}

// First information page. In commercial mode it is the generated key list, in the other modes a
// picture. It sets inhelpscreens, which M_Drawer cleared at the start of the same drawing pass.
void M_DrawReadThis1()
{
    inhelpscreens = true;
    switch (gamemode)
    {
    case commercial:
        M_DrawHelp();
        break;
    case retail:
        DrawFullPicture("CREDIT");
        break;
    default:
        DrawFullPicture("HELP2");
        break;
    }
}

// Second information page, with the roles exchanged: the credits in commercial mode and the
// generated key list in the others. The help key picks its page to match, so that it lands on the
// key list.
void M_DrawReadThis2()
{
    inhelpscreens = true;
    if (gamemode == commercial)
        DrawFullPicture("CREDIT");
    else
        M_DrawHelp();
}

void M_ReadThis(int) { M_SetupNextMenu(&ReadDef1); }
void M_ReadThis2(int) { M_SetupNextMenu(&ReadDef2); }
void M_FinishReadThis(int) { M_SetupNextMenu(&MainDef); }

void M_DrawOptions()
{
    DrawPic(108, 15, "M_OPTTTL");
    // The on/off picture goes on the message row: with y 37 and row 2 it is drawn at 37 + 32 = 69.
    DrawPic(OptionsDef.x + 120, OptionsDef.y + 16 * opt_messages, show_messages ? "M_MSGON" : "M_MSGOFF");
    M_DrawThermo(OptionsDef.x, OptionsDef.y + 16 * opt_scrnsize_thermo, 9, screenSize);
}

void M_Options(int) { M_SetupNextMenu(&OptionsDef); }
void M_Setup(int) { M_SetupNextMenu(&SetupDef); }
void M_DrawSetup() { DrawPic(124, 15, "M_SETUP"); }

// Flips the switch and then leaves a notice for the player. The text is chosen after the flip, so
// it names the new state.
void M_ChangeMessages(int)
{
    show_messages = !show_messages;
    players[consoleplayer].message = show_messages ? s_MSGON : s_MSGOFF;
}

void M_EndGameResponse(int ch)
{
    if (ch != 'y')
        return;
    // A demo that is being recorded, or played on its own, is ended through G_CheckDemoStatus
    // before the title is started.
    if (demorecording || singledemo)
        G_CheckDemoStatus();
    currentMenu->lastOn = itemOn;
    M_ClearMenus();
    D_StartTitle();
}

// In a network game this just shows a notice; otherwise the game ends after a yes.
void M_EndGame(int)
{
    if (netgame)
    {
        M_StartMessage(s_NETEND, nullptr, false);
        return;
    }
    M_StartMessage(s_ENDGAME, M_EndGameResponse, true);
}

// Takes 0 for smaller and 1 for larger. Both counters change in step within 0 to 8, and the new
// size is then passed to R_SetViewSize. Making the view smaller also turns the HUD off.
void M_SizeDisplay(int choice)
{
    switch (choice)
    {
    case 0:
        if (screenSize > 0)
        {
            screenblocks--;
            screenSize--;
            hud_displayed = 0;
        }
        break;
    case 1:
        // At the largest size a further step switches the HUD on or off instead, so this direction
        // keeps having an effect at the end of the slider. The hud key relies on that in its loop.
        if (screenSize < 8)
        {
            screenblocks++;
            screenSize++;
        }
        else
            hud_displayed = !hud_displayed;
        break;
    }
    R_SetViewSize(screenblocks);
}

void M_Sound(int) { M_SetupNextMenu(&SoundDef); }
void M_Mouse(int) { M_SetupNextMenu(&MouseDef); }

void M_DrawSound()
{
    DrawPic(60, 38, "M_SVOL");
    // The sliders go on the spacer rows 1 and 3, 16 and 48 pixels below the first row. Sixteen
    // pieces match the volume range of 0 to 15.
    M_DrawThermo(SoundDef.x, SoundDef.y + 16, 16, snd_SfxVolume);
    M_DrawThermo(SoundDef.x, SoundDef.y + 48, 16, snd_MusicVolume);
}

// Moves a value one step and stops at 0 and at hi. A value already above hi can be lowered but not
// raised.
void Step(int &v, int choice, int hi)
{
    if (choice == 0 && v > 0)
        v--;
    else if (choice == 1 && v < hi)
        v++;
}

void M_SfxVol(int choice)
{
    Step(snd_SfxVolume, choice, 15);
    S_SetSfxVolume(snd_SfxVolume);
}

void M_MusicVol(int choice)
{
    Step(snd_MusicVolume, choice, 15);
    S_SetMusicVolume(snd_MusicVolume);
}

void M_DrawMouse()
{
    DrawPic(60, 38, "M_MSENS");
    // The sensitivity rows can hold more than the slider can show, so the knob is held within 0 to
    // 23 here while the stored values stay unchanged.
    int h = mouse_sensitivity_horiz > 23 ? 23 : mouse_sensitivity_horiz;
    int v = mouse_sensitivity_vert > 23 ? 23 : mouse_sensitivity_vert;
    M_DrawThermo(MouseDef.x, MouseDef.y + 16, 24, h < 0 ? 0 : h);
    M_DrawThermo(MouseDef.x, MouseDef.y + 48, 24, v < 0 ? 0 : v);
}

void M_MouseHoriz(int choice) { Step(mouse_sensitivity_horiz, choice, 23); }
void M_MouseVert(int choice) { Step(mouse_sensitivity_vert, choice, 23); }

// The quit texts; the first is the changeable one.
const char *const quitmsg[13] = {
    "please don't leave, there's more\ndemons to toast!",
    "let's beat it -- this is turning\ninto a bloodbath!",
    "i wouldn't leave if i were you.\nthe desktop is much worse.",
    "you're trying to say you like the\ndesktop better than me, right?",
    "don't leave yet -- there's a\ndemon around that corner!",
    "ya know, next time you come in here\ni'm gonna toast ya.",
    "go ahead and leave. see if i care.",
    "you want to quit?\nthen, thou hast lost an eighth!",
    "don't go now, there's a \ndimensional shambler waiting\nat the prompt!",
    "get outta here and go back\nto your boring programs.",
    "if i were your boss, i'd \ndeathmatch ya in a minute!",
    "look, bud. you leave now\nand you forfeit your body count!",
    "just leave. when you come\nback, i'll be waiting with a bat.",
};

const int quitsounds[8] = {sfx_pldeth, sfx_dmpain, sfx_popain, sfx_slop,
                           sfx_telept, sfx_posit1, sfx_posit3, sfx_sgtatk};
const int quitsounds2[8] = {sfx_vilact, sfx_getpow, sfx_boscub, sfx_slop,
                            sfx_skeswg, sfx_kntdth, sfx_bspact, sfx_sgtatk};

// Indexed by (gametic >> 2) & 7 on exit, so the choice changes every four tics. At gametic 50, 50
// >> 2 is 12 and 12 & 7 is 4, which picks the fifth sound. The wait comes before exit, since the
// process ends there and the sound with it.
void M_QuitResponse(int ch)
{
    if (ch != 'y')
        return;
    if ((!netgame || demoplayback) && !nosfxparm)
    {
        StartSound(gamemode == commercial ? quitsounds2[(gametic >> 2) & 7] : quitsounds[(gametic >> 2) & 7]);
        I_WaitVBL(105);
    }
    exit(0);
}

// Builds the quit question in a static buffer and raises it as a prompt. French uses a fixed text,
// with the key instructions placed first.
void M_QuitVORN(int)
{
    static char endstring[512];
    if (language == french)
        snprintf(endstring, sizeof endstring, "%s\n\n%s", s_DOSY, "are you sure you want to\nquit this great game?");
    else
    {
        // Fourteen choices: 0 is s_QUITMSG and 1 to 13 are the entries 0 to 12 of quitmsg. At
        // gametic 30 the remainder is 2, which gives quitmsg[1]. Adding a text means changing the
        // 14 as well as the array.
        int i = gametic % 14;
        const char *text = i == 0 ? s_QUITMSG : quitmsg[i - 1];
        snprintf(endstring, sizeof endstring, "%s\n\n%s", text, s_DOSY);
    }
    M_StartMessage(endstring, M_QuitResponse, true);
}

// Steps the gamma level through 0 to 4 and back to 0, tells the player, and hands the palette over
// again after the level has changed. A PLAYPAL lump shorter than one palette of 768 bytes is not
// used.
void ChangeGamma()
{
    usegamma++;
    if (usegamma > 4)
        usegamma = 0;
    const char *const texts[5] = {s_GAMMALVL0, s_GAMMALVL1, s_GAMMALVL2, s_GAMMALVL3, s_GAMMALVL4};
    players[consoleplayer].message = texts[usegamma];
    int lump = W_CheckNumForName("PLAYPAL");
    if (lump >= 0 && W_LumpLength(lump) >= 768)
        I_SetPalette((const byte *)W_CacheLumpNum(lump, PU_CACHE));
}

// While the automap or chat is up, the zoom and hud keys are passed on instead of being used here.
bool ChatOrMap() { return automapactive || chat_on; }

} // namespace

// ---------------------------------------------------------------------------
// Input.

bool M_Responder(event_t *ev)
{
    // -1 means the event produced no key. 0 is different: it stands for a button that has no menu
    // key but still has to reach the key-binding screen.
    int ch = -1;

    // The tests below overwrite ch one after another, so a button wins over a direction, and left
    // or right over up or down, when one event holds several.
    if (ev->type == ev_joystick && joywait < I_GetTime())
    {
        if (ev->data3 == -1)
        {
            ch = key_menu_up;
            joywait = I_GetTime() + 5;
        }
        else if (ev->data3 == 1)
        {
            ch = key_menu_down;
            joywait = I_GetTime() + 5;
        }
        if (ev->data2 == -1)
        {
            ch = key_menu_left;
            // Sideways movement repeats after 2 tics instead of 5, which moves sliders faster than
            // the cursor.
            joywait = I_GetTime() + 2;
        }
        else if (ev->data2 == 1)
        {
            ch = key_menu_right;
            joywait = I_GetTime() + 2;
        }
        if (ev->data1 & 1)
        {
            ch = key_menu_enter;
            joywait = I_GetTime() + 5;
        }
        if (ev->data1 & 2)
        {
            ch = key_menu_backspace;
            joywait = I_GetTime() + 5;
        }
        // Buttons 3 and 4 matter just while a binding is being captured. The 0 carries the event
        // past the -1 test, and M_SetupResponder then reads the button from the event itself.
        if (setup_select && set_keybnd_active_flag && (ev->data1 & (4 | 8)))
        {
            ch = 0;
            joywait = I_GetTime() + 5;
        }
    }
    else if (ev->type == ev_mouse && mousewait < I_GetTime())
    {
        mousey_acc += ev->data3;
        // With the anchor at 0, motions of -20 and -15 add up to -35, which is past -30: one step
        // down is reported and both sum and anchor become -30. The next step down then needs a sum
        // below -60. Dropping the excess keeps one large movement from causing several steps.
        if (mousey_acc < lasty - 30)
        {
            ch = key_menu_down;
            mousewait = I_GetTime() + 5;
            mousey_acc = lasty -= 30;
        }
        else if (mousey_acc > lasty + 30)
        {
            ch = key_menu_up;
            mousewait = I_GetTime() + 5;
            mousey_acc = lasty += 30;
        }
        mousex_acc += ev->data2;
        if (mousex_acc < lastx - 30)
        {
            ch = key_menu_left;
            mousewait = I_GetTime() + 5;
            mousex_acc = lastx -= 30;
        }
        else if (mousex_acc > lastx + 30)
        {
            ch = key_menu_right;
            mousewait = I_GetTime() + 5;
            mousex_acc = lastx += 30;
        }
        if (ev->data1 & 1)
        {
            ch = key_menu_enter;
            mousewait = I_GetTime() + 15;
        }
        if (ev->data1 & 2)
        {
            ch = key_menu_backspace;
            mousewait = I_GetTime() + 15;
        }
        if (setup_select && set_keybnd_active_flag && (ev->data1 & 4))
        {
            ch = 0;
            mousewait = I_GetTime() + 15;
        }
    }
    else if (ev->type == ev_keydown)
    {
        ch = ev->data1;
        // Shift is noted and also goes on as a key, so it can still be bound to an action.
        if (ch == KEYD_RSHIFT)
            shiftdown = true;
    }
    else if (ev->type == ev_keyup)
    {
        // Key releases matter for shift alone; ch stays -1, so the event is not used up.
        if (ev->data1 == KEYD_RSHIFT)
            shiftdown = false;
    }

    if (ch == -1)
        return false;

    // 1. The save description.
    if (saveStringEnter)
    {
        char *s = savegamestrings[saveSlot];
        // The editing keys are tested before the character range, because a key such as backspace
        // may have a code that would also count as a character. In this stage the event is used up
        // whatever the key.
        if (ch == key_menu_backspace)
        {
            if (saveCharIndex > 0)
            {
                saveCharIndex--;
                s[saveCharIndex] = 0;
            }
        }
        else if (ch == key_menu_escape)
        {
            saveStringEnter = false;
            // The bound is the size of one description row, written out because s is a pointer
            // here and sizeof would not give the array size.
            snprintf(s, SAVESTRINGSIZE + 1, "%s", saveOldString);
        }
        else if (ch == key_menu_enter)
        {
            saveStringEnter = false;
            // An empty description ends the edit without saving.
            if (s[0])
                M_DoSave(saveSlot);
        }
        else
        {
            // Descriptions are stored in upper case. Codes outside 0 to 255 become 0, which the
            // range test below then drops, and toupper gets a valid argument.
            ch = ch >= 0 && ch < 256 ? toupper(ch) : 0;
            // Two limits apply: the index leaves room for the terminator, and the pixel width
            // keeps the text inside its frame. The width is tested before the character is added,
            // so the last one may go slightly past the limit.
            if (ch >= 32 && ch <= 127 && saveCharIndex < SAVESTRINGSIZE - 1 && M_StringWidth(s) < (SAVESTRINGSIZE - 2) * 8)
            {
                s[saveCharIndex++] = (char)ch;
                s[saveCharIndex] = 0;
            }
        }
        return true;
    }

    // 2. A prompt.
    if (messageToPrint)
    {
        // Other keys leave the prompt up and are reported as unused, so they can still act
        // elsewhere.
        if (messageNeedsInput && !(ch == ' ' || ch == 'n' || ch == 'y' || ch == KEYD_ESCAPE))
            return false;
        menuactive = messageLastMenuActive;
        // The prompt is taken down before the routine runs, because the routine may start a load,
        // save or new game. Afterwards menuactive is cleared, so answering a prompt also closes
        // the menu it came from.
        messageToPrint = 0;
        if (messageRoutine)
            messageRoutine(ch);
        menuactive = false;
        StartSound(sfx_swtchx);
        return true;
    }

    // 3. Screenshots.
    if (ch == key_screenshot || (devparm && ch == key_help))
    {
        G_ScreenShot();
        return true;
    }

    // 4. The function keys of play.
    if (!menuactive)
    {
        if (ch == key_autorun)
        {
            autorun = !autorun;
            return true;
        }
        if (ch == key_help)
        {
            M_StartControlPanel();
            // The first page holds the key list in commercial mode and the second holds it in the
            // others, so the help key opens the right one directly.
            currentMenu = gamemode == commercial ? &ReadDef1 : &ReadDef2;
            itemOn = 0;
            StartSound(sfx_swtchn);
            return true;
        }
        if (ch == key_savegame)
        {
            M_StartControlPanel();
            StartSound(sfx_swtchn);
            M_SaveGame(0);
            return true;
        }
        if (ch == key_loadgame)
        {
            M_StartControlPanel();
            StartSound(sfx_swtchn);
            M_LoadGame(0);
            return true;
        }
        if (ch == key_soundvolume)
        {
            M_StartControlPanel();
            // The sound menu is entered directly, but backspace still leads to the options menu,
            // since that is its prevMenu.
            currentMenu = &SoundDef;
            itemOn = 0;
            StartSound(sfx_swtchn);
            return true;
        }
        if (ch == key_quicksave)
        {
            StartSound(sfx_swtchn);
            M_QuickSave();
            return true;
        }
        if (ch == key_endgame)
        {
            StartSound(sfx_swtchn);
            M_EndGame(0);
            return true;
        }
        if (ch == key_messages)
        {
            M_ChangeMessages(0);
            StartSound(sfx_swtchn);
            return true;
        }
        if (ch == key_quickload)
        {
            StartSound(sfx_swtchn);
            M_QuickLoad();
            return true;
        }
        if (ch == key_quit)
        {
            StartSound(sfx_swtchn);
            M_QuitVORN(0);
            return true;
        }
        if (ch == key_gamma)
        {
            ChangeGamma();
            return true;
        }
        if (ch == key_zoomout)
        {
            if (ChatOrMap())
                return false;
            M_SizeDisplay(0);
            StartSound(sfx_stnmov);
            return true;
        }
        if (ch == key_zoomin)
        {
            if (ChatOrMap())
                return false;
            M_SizeDisplay(1);
            StartSound(sfx_stnmov);
            return true;
        }
        if (ch == key_hud)
        {
            if (ChatOrMap())
                return false;
            if (screenSize < 8)
            {
                // Goes to the largest view and turns the HUD on. From size 6 with the HUD off it
                // takes three calls: size 7, size 8, then the switch. The loop ends because
                // M_SizeDisplay(1) raises the size until 8 and flips hud_displayed after that.
                while (screenSize < 8 || !hud_displayed)
                    M_SizeDisplay(1);
            }
            else
            {
                hud_displayed = 1;
                // At full size the key cycles hud_active through 0, 1 and 2. On each return to 0
                // the layout is also switched between distributed and not, and HU_MoveHud is
                // called for it, so six presses go through both layouts.
                hud_active = (hud_active + 1) % 3;
                if (!hud_active)
                {
                    hud_distributed = !hud_distributed;
                    HU_MoveHud();
                }
            }
            return true;
        }
        if (ch == key_escape)
        {
            M_StartControlPanel();
            StartSound(sfx_swtchn);
            return true;
        }
        // With the menus closed, a key not handled above belongs to the rest of the game, and none
        // of the navigation below may see it.
        return false;
    }

    // 5. The setup screens.
    if (setup_active && M_SetupResponder(ev, ch))
        return true;

    // 6. Navigation.
    if (ch == key_menu_down)
    {
        // Moves at least one row, wraps past the end, and goes on while it lands on a spacer. In
        // the sound menu, down from row 2 passes row 3 and ends on row 0. The loop needs a menu
        // with at least one row whose status is not -1.
        do
        {
            if (itemOn + 1 > currentMenu->numitems - 1)
                itemOn = 0;
            else
                itemOn++;
            StartSound(sfx_pstop);
        } while (currentMenu->menuitems[itemOn].status == -1);
        return true;
    }
    if (ch == key_menu_up)
    {
        do
        {
            if (!itemOn)
                itemOn = currentMenu->numitems - 1;
            else
                itemOn--;
            StartSound(sfx_pstop);
        } while (currentMenu->menuitems[itemOn].status == -1);
        return true;
    }
    if (ch == key_menu_left)
    {
        menuitem_t &it = currentMenu->menuitems[itemOn];
        // Left and right change sliders alone, passing 0 for down and 1 for up. On other rows the
        // key is used up without effect.
        if (it.routine && it.status == 2)
        {
            StartSound(sfx_stnmov);
            it.routine(0);
        }
        return true;
    }
    if (ch == key_menu_right)
    {
        menuitem_t &it = currentMenu->menuitems[itemOn];
        if (it.routine && it.status == 2)
        {
            StartSound(sfx_stnmov);
            it.routine(1);
        }
        return true;
    }
    if (ch == key_menu_enter)
    {
        menuitem_t &it = currentMenu->menuitems[itemOn];
        // A null routine or a status of 0 makes enter do nothing, which is how empty load slots
        // are refused.
        if (it.routine && it.status)
        {
            // Stored before the routine runs, because the routine may change currentMenu and
            // itemOn.
            currentMenu->lastOn = itemOn;
            if (it.status == 2)
            {
                // Enter on a slider acts like the right key, since a slider routine expects a
                // direction and not a row number.
                it.routine(1);
                StartSound(sfx_stnmov);
            }
            else
            {
                it.routine(itemOn);
                StartSound(sfx_pistol);
            }
        }
        return true;
    }
    if (ch == key_menu_escape)
    {
        // The row is remembered, so the menu reopens on it when it is next entered.
        currentMenu->lastOn = itemOn;
        M_ClearMenus();
        StartSound(sfx_swtchx);
        return true;
    }
    if (ch == key_menu_backspace)
    {
        currentMenu->lastOn = itemOn;
        // The main menu has no previous menu, so backspace leaves it as it is.
        if (currentMenu->prevMenu)
        {
            currentMenu = currentMenu->prevMenu;
            itemOn = currentMenu->lastOn;
            StartSound(sfx_swtchn);
        }
        return true;
    }
    int lc = tolower(ch & 0xff);
    if (ch >= 0 && ch < 256)
    {
        // The search starts below the cursor and then wraps round to it, so pressing a letter
        // repeatedly visits all rows that share it. In the options menu, s goes from row 0 to 3,
        // then 6, then back to 0. A key of 0 marks a row without a letter.
        for (int i = itemOn + 1; i < currentMenu->numitems; i++)
            if (currentMenu->menuitems[i].alphaKey && currentMenu->menuitems[i].alphaKey == lc)
            {
                itemOn = (short)i;
                StartSound(sfx_pstop);
                return true;
            }
        for (int i = 0; i <= itemOn; i++)
            if (currentMenu->menuitems[i].alphaKey && currentMenu->menuitems[i].alphaKey == lc)
            {
                itemOn = (short)i;
                StartSound(sfx_pstop);
                return true;
            }
    }
    return false;
}

// Advances the cursor animation by one call: the skull picture changes every eight calls, after a
// first interval of ten set by M_Init.
void M_Ticker()
{
    if (--skullAnimCounter <= 0)
    {
        whichSkull ^= 1;
        skullAnimCounter = 8;
    }
}

// Draws the prompt if there is one, else the current menu, else nothing. The help flag is cleared
// first on each pass, and the help and setup drawing routines set it again if they run.
void M_Drawer()
{
    inhelpscreens = false;

    if (messageToPrint)
    {
        const char *msg = messageString ? messageString : "";
        int y = 100 - M_StringHeight(msg) / 2;
        char line[1024];
        const char *p = msg;
        for (;;)
        {
            size_t n = strcspn(p, "\n");
            // A line longer than the local buffer is cut for display, while p still moves on by
            // the full length, so the following lines are not disturbed.
            if (n >= sizeof line)
                n = sizeof line - 1;
            memcpy(line, p, n);
            line[n] = 0;
            M_WriteText(160 - M_StringWidth(line) / 2, y, line);
            y += fontheight;
            p += strcspn(p, "\n");
            if (!*p)
                break;
            p++;
        }
        return;
    }

    if (!menuactive || !currentMenu)
        return;

    // The menu's own routine draws first, so the rows and the skull appear on top of its titles
    // and backgrounds.
    if (currentMenu->routine)
        currentMenu->routine();

    int x = currentMenu->x, y = currentMenu->y;
    for (int i = 0; i < currentMenu->numitems; i++)
    {
        if (currentMenu->menuitems[i].name[0])
            DrawPic(x, y, currentMenu->menuitems[i].name);
        y += 16;
    }
    // The skull stands 32 pixels left of the rows and 5 above the row's top. In the main menu,
    // with y 64, row 2 gives 64 - 5 + 32 = 91.
    DrawPic(x - 32, currentMenu->y - 5 + itemOn * 16, skullName[whichSkull]);
}

// ---------------------------------------------------------------------------
// Setup screens.

bool setup_active;
// True while the item under the cursor is being changed. M_SetupResponder then treats keys as
// input for that item and not as navigation.
bool setup_select;
bool default_verify;
bool colorbox_active;
// The page being shown and, in set_menu_itemon, the index of its cursor item. The item also
// carries the SM_CURSOR flag, so a change of page or index has to clear the flag on the old item
// and set it on the new one.
setup_menu_t *current_setup_menu;
int set_menu_itemon;
// Number of M_SelectDone calls for which a warning stays visible. RaiseWarning sets 2: finishing
// the edit brings it to 1, and the next cursor move takes the warning away.
int print_warning_about_changes;

namespace
{

// One flag for each setup screen, with set_keybnd_active_flag as the seventh. OpenScreen sets
// exactly one, and the editing code uses them to decide which kinds of item it accepts.
bool set_weapon_active, set_status_active, set_auto_active, set_enemy_active, set_mess_active,
    set_chat_active;
int setup_screen;
// True while digits for a number item are collected; the number is then drawn from gather_buffer
// instead of the stored value.
bool setup_gather;
// Room for five typed characters and the terminator, matching the limit of 5 where the digits are
// collected.
char gather_buffer[6];
int gather_count;
// Cell of the 16 by 16 colour table under the cursor, each coordinate 0 to 15. Together they give
// the colour as y * 16 + x.
int color_palette_x, color_palette_y;
// The chat text under edit. The memory belongs to the configuration row that points to it; this is
// a second pointer, compared or cleared when the row's text is replaced.
char *chat_string_buffer;
int chat_index;
enum
{
    warn_none,
    warn_changes,
    warn_range
};
int warning_about_changes;
// Holds the longest text an item shows: a chat string (127 characters)
// or a key name with its mouse and joystick suffixes.
char menu_buffer[256];

// The item kinds that edit a configuration row. M_InitDefaults resolves names for just these, and
// M_ResetDefaults finds their rows again through var.def.
constexpr int VALUE_FLAGS = SM_TOGGLE | SM_TEXTCOLOR | SM_PALCOLOR | SM_CHATTEXT | SM_WEAPONRANK | SM_NUMBER;

// Base of the builders below. Value-initialising the item gives null pointers and zero for
// whatever a builder does not set, and the drawing and input code tests for those nulls.
setup_menu_t Item(const char *text, int flags, setup_group group, int x, int y)
{
    setup_menu_t m{};
    m.m_text = text;
    m.m_flags = flags;
    m.m_group = group;
    m.m_x = (short)x;
    m.m_y = (short)y;
    return m;
}
// Headings are text only: the cursor never lands on them.
setup_menu_t Head(const char *text, int x, int y) { return Item(text, SM_HEADING | SM_NOCURSOR, m_null, x, y); }
// A binding points at the live key variable and, where the action has them, at the variables for
// its mouse and joystick buttons. Null means that device cannot be bound to the action.
setup_menu_t Bind(const char *text, setup_group g, int x, int y, int *key, int *mouse = nullptr, int *joy = nullptr)
{
    setup_menu_t m = Item(text, SM_BINDING, g, x, y);
    m.var.m_key = key;
    m.m_mouse = mouse;
    m.m_joy = joy;
    return m;
}
// An entry for conflicts alone. Its flags are not among those M_DrawScreenItems draws, and the
// cursor skips it, but FindBinding sees it in the m_scrn group, which keeps other actions from
// taking this key.
setup_menu_t Fixed(const char *text, int x, int y, int *key)
{
    setup_menu_t m = Item(text, SM_NOCURSOR | SM_FIXEDKEY, m_scrn, x, y);
    m.var.m_key = key;
    return m;
}
// Holds the name of a configuration row at first. M_InitDefaults must have replaced it by the row
// itself before the item is drawn or edited.
setup_menu_t Value(const char *text, int flags, int x, int y, const char *name)
{
    setup_menu_t m = Item(text, flags, m_null, x, y);
    m.var.name = name;
    return m;
}
// A page link. The cursor skips it; the left and right keys look for it by its flag, so its place
// on the page must be after the selectable items.
setup_menu_t Link(const char *text, int flags, int x, int y, setup_menu_t *page)
{
    setup_menu_t m = Item(text, flags | SM_NOCURSOR, m_null, x, y);
    m.var.menu = page;
    return m;
}
setup_menu_t Reset(int x, int y) { return Item(nullptr, SM_RESETBUTTON, m_null, x, y); }
// Ends a page. Loops over items stop at SM_END, so each page needs one as its last entry;
// SM_NOCURSOR keeps the cursor off it.
setup_menu_t End() { return Item(nullptr, SM_END | SM_NOCURSOR, m_null, 0, 0); }
// A binding for the help page: drawn like the ones on the key screens, but not selectable, and in
// no conflict group.
setup_menu_t HelpBind(const char *text, int x, int y, int *key, int *mouse = nullptr, int *joy = nullptr)
{
    setup_menu_t m = Bind(text, m_null, x, y, key, mouse, joy);
    m.m_flags |= SM_NOCURSOR;
    return m;
}
setup_menu_t HelpHead(const char *text, int x, int y) { return Head(text, x, y); }

constexpr int KB_X = 160, KB_PREV = 57, KB_NEXT = 310, KB_Y = 31;
} // namespace

// The pages of the key screens are searched together for conflicts, but just within one group, so
// a menu key may equal a movement key. USE shares mouseb_forward with FORWARD: the same button
// moves when held and uses on a double click, as the drawn suffix shows.
setup_menu_t keys_settings1[] = {
    Head("MOVEMENT", KB_X, KB_Y),
    Bind("FORWARD", m_scrn, KB_X, KB_Y + 1 * 8, &key_up, &mouseb_forward),
    Bind("BACKWARD", m_scrn, KB_X, KB_Y + 2 * 8, &key_down),
    Bind("TURN LEFT", m_scrn, KB_X, KB_Y + 3 * 8, &key_left),
    Bind("TURN RIGHT", m_scrn, KB_X, KB_Y + 4 * 8, &key_right),
    Bind("RUN", m_scrn, KB_X, KB_Y + 5 * 8, &key_speed, nullptr, &joyb_speed),
    Bind("STRAFE LEFT", m_scrn, KB_X, KB_Y + 6 * 8, &key_strafeleft),
    Bind("STRAFE RIGHT", m_scrn, KB_X, KB_Y + 7 * 8, &key_straferight),
    Bind("STRAFE", m_scrn, KB_X, KB_Y + 8 * 8, &key_strafe, &mouseb_strafe, &joyb_strafe),
    Bind("AUTORUN", m_scrn, KB_X, KB_Y + 9 * 8, &key_autorun),
    Bind("180 TURN", m_scrn, KB_X, KB_Y + 10 * 8, &key_reverse),
    Bind("USE", m_scrn, KB_X, KB_Y + 11 * 8, &key_use, &mouseb_forward, &joyb_use),
    Head("MENUS", KB_X, 127),
    Bind("NEXT ITEM", m_menu, KB_X, 127 + 1 * 8, &key_menu_down),
    Bind("PREV ITEM", m_menu, KB_X, 127 + 2 * 8, &key_menu_up),
    Bind("LEFT", m_menu, KB_X, 127 + 3 * 8, &key_menu_left),
    Bind("RIGHT", m_menu, KB_X, 127 + 4 * 8, &key_menu_right),
    Bind("BACKSPACE", m_menu, KB_X, 127 + 5 * 8, &key_menu_backspace),
    Bind("SELECT ITEM", m_menu, KB_X, 127 + 6 * 8, &key_menu_enter),
    Bind("EXIT", m_menu, KB_X, 127 + 7 * 8, &key_menu_escape),
    Reset(301, 3),
    Link("NEXT ->", SM_NEXTPAGE, KB_NEXT, 191, keys_settings2),
    End(),
};

// HELP and MENU share the heading's position, which is harmless because fixed entries are not
// drawn.
setup_menu_t keys_settings2[] = {
    Head("SCREEN", KB_X, KB_Y),
    Fixed("HELP", KB_X, KB_Y, &key_help),
    Fixed("MENU", KB_X, KB_Y, &key_escape),
    Bind("PAUSE", m_scrn, KB_X, 47, &key_pause),
    Bind("AUTOMAP", m_scrn, KB_X, 47 + 1 * 8, &key_map),
    Bind("VOLUME", m_scrn, KB_X, 47 + 2 * 8, &key_soundvolume),
    Bind("HUD", m_scrn, KB_X, 47 + 3 * 8, &key_hud),
    Bind("MESSAGES", m_scrn, KB_X, 47 + 4 * 8, &key_messages),
    Bind("GAMMA FIX", m_scrn, KB_X, 47 + 5 * 8, &key_gamma),
    Bind("SPY", m_scrn, KB_X, 47 + 6 * 8, &key_spy),
    Bind("LARGER VIEW", m_scrn, KB_X, 47 + 7 * 8, &key_zoomin),
    Bind("SMALLER VIEW", m_scrn, KB_X, 47 + 8 * 8, &key_zoomout),
    Bind("SCREENSHOT", m_scrn, KB_X, 47 + 9 * 8, &key_screenshot),
    Head("GAME", KB_X, 127),
    Bind("SAVE", m_scrn, KB_X, 127 + 1 * 8, &key_savegame),
    Bind("LOAD", m_scrn, KB_X, 127 + 2 * 8, &key_loadgame),
    Bind("QUICKSAVE", m_scrn, KB_X, 127 + 3 * 8, &key_quicksave),
    Bind("QUICKLOAD", m_scrn, KB_X, 127 + 4 * 8, &key_quickload),
    Bind("END GAME", m_scrn, KB_X, 127 + 5 * 8, &key_endgame),
    Bind("QUIT", m_scrn, KB_X, 127 + 6 * 8, &key_quit),
    Link("<- PREV", SM_PREVPAGE, KB_PREV, 191, keys_settings1),
    Link("NEXT ->", SM_NEXTPAGE, KB_NEXT, 191, keys_settings3),
    End(),
};

setup_menu_t keys_settings3[] = {
    Head("WEAPONS", KB_X, KB_Y),
    Bind("FIST", m_scrn, KB_X, KB_Y + 1 * 8, &key_weapon1),
    Bind("PISTOL", m_scrn, KB_X, KB_Y + 2 * 8, &key_weapon2),
    Bind("SHOTGUN", m_scrn, KB_X, KB_Y + 3 * 8, &key_weapon3),
    Bind("CHAINGUN", m_scrn, KB_X, KB_Y + 4 * 8, &key_weapon4),
    Bind("ROCKET", m_scrn, KB_X, KB_Y + 5 * 8, &key_weapon5),
    Bind("PLASMA", m_scrn, KB_X, KB_Y + 6 * 8, &key_weapon6),
    Bind("BFG 9000", m_scrn, KB_X, KB_Y + 7 * 8, &key_weapon7),
    Bind("CHAINSAW", m_scrn, KB_X, KB_Y + 8 * 8, &key_weapon8),
    Bind("SSG", m_scrn, KB_X, KB_Y + 9 * 8, &key_weapon9),
    Bind("BEST", m_scrn, KB_X, KB_Y + 10 * 8, &key_weapontoggle),
    Bind("FIRE", m_scrn, KB_X, KB_Y + 11 * 8, &key_fire, &mouseb_fire, &joyb_fire),
    Link("<- PREV", SM_PREVPAGE, KB_PREV, 191, keys_settings2),
    Link("NEXT ->", SM_NEXTPAGE, KB_NEXT, 191, keys_settings4),
    End(),
};

setup_menu_t keys_settings4[] = {
    Head("AUTOMAP", KB_X, KB_Y),
    Bind("FOLLOW", m_map, KB_X, KB_Y + 1 * 8, &key_map_follow),
    Bind("ZOOM IN", m_map, KB_X, KB_Y + 2 * 8, &key_map_zoomin),
    Bind("ZOOM OUT", m_map, KB_X, KB_Y + 3 * 8, &key_map_zoomout),
    Bind("SHIFT UP", m_map, KB_X, KB_Y + 4 * 8, &key_map_up),
    Bind("SHIFT DOWN", m_map, KB_X, KB_Y + 5 * 8, &key_map_down),
    Bind("SHIFT LEFT", m_map, KB_X, KB_Y + 6 * 8, &key_map_left),
    Bind("SHIFT RIGHT", m_map, KB_X, KB_Y + 7 * 8, &key_map_right),
    Bind("MARK PLACE", m_map, KB_X, KB_Y + 8 * 8, &key_map_mark),
    Bind("CLEAR MARKS", m_map, KB_X, KB_Y + 9 * 8, &key_map_clear),
    Bind("FULL/ZOOM", m_map, KB_X, KB_Y + 10 * 8, &key_map_gobig),
    Bind("GRID", m_map, KB_X, KB_Y + 11 * 8, &key_map_grid),
    Head("CHATTING", KB_X, 127),
    Bind("BEGIN CHAT", m_scrn, KB_X, 127 + 1 * 8, &key_chat),
    Bind("PLAYER 1", m_scrn, KB_X, 127 + 2 * 8, &key_chatplayer1),
    Bind("PLAYER 2", m_scrn, KB_X, 127 + 3 * 8, &key_chatplayer2),
    Bind("PLAYER 3", m_scrn, KB_X, 127 + 4 * 8, &key_chatplayer3),
    Bind("PLAYER 4", m_scrn, KB_X, 127 + 5 * 8, &key_chatplayer4),
    Bind("BACKSPACE", m_scrn, KB_X, 127 + 6 * 8, &key_backspace),
    Bind("ENTER", m_scrn, KB_X, 127 + 7 * 8, &key_enter),
    Link("<- PREV", SM_PREVPAGE, KB_PREV, 191, keys_settings3),
    End(),
};

// The nine choices are meant to hold different weapon numbers. The editing code keeps it so by
// swapping two choices instead of letting a number appear twice.
setup_menu_t weap_settings1[] = {
    Value("ENABLE RECOIL", SM_TOGGLE, 203, 33, "weapon_recoil"),
    Value("ENABLE BOBBING", SM_TOGGLE, 203, 41, "player_bobbing"),
    Value("1ST CHOICE WEAPON", SM_WEAPONRANK, 203, 65, "weapon_choice_1"),
    Value("2nd CHOICE WEAPON", SM_WEAPONRANK, 203, 73, "weapon_choice_2"),
    Value("3rd CHOICE WEAPON", SM_WEAPONRANK, 203, 81, "weapon_choice_3"),
    Value("4th CHOICE WEAPON", SM_WEAPONRANK, 203, 89, "weapon_choice_4"),
    Value("5th CHOICE WEAPON", SM_WEAPONRANK, 203, 97, "weapon_choice_5"),
    Value("6th CHOICE WEAPON", SM_WEAPONRANK, 203, 105, "weapon_choice_6"),
    Value("7th CHOICE WEAPON", SM_WEAPONRANK, 203, 113, "weapon_choice_7"),
    Value("8th CHOICE WEAPON", SM_WEAPONRANK, 203, 121, "weapon_choice_8"),
    Value("9th CHOICE WEAPON", SM_WEAPONRANK, 203, 129, "weapon_choice_9"),
    Reset(301, 3),
    End(),
};

setup_menu_t stat_settings1[] = {
    Head("STATUS BAR", 203, 39),
    Value("USE RED NUMBERS", SM_TOGGLE, 203, 47, "sts_always_red"),
    Value("GRAY %", SM_TOGGLE, 203, 55, "sts_pct_always_gray"),
    Value("SINGLE KEY DISPLAY", SM_TOGGLE, 203, 63, "sts_traditional_keys"),
    Head("HEADS-UP DISPLAY", 203, 79),
    Value("HIDE SECRETS", SM_TOGGLE, 203, 87, "hud_nosecrets"),
    Value("HEALTH LOW/OK", SM_NUMBER, 203, 95, "health_red"),
    Value("HEALTH OK/GOOD", SM_NUMBER, 203, 103, "health_yellow"),
    Value("HEALTH GOOD/EXTRA", SM_NUMBER, 203, 111, "health_green"),
    Value("ARMOR LOW/OK", SM_NUMBER, 203, 119, "armor_red"),
    Value("ARMOR OK/GOOD", SM_NUMBER, 203, 127, "armor_yellow"),
    Value("ARMOR GOOD/EXTRA", SM_NUMBER, 203, 135, "armor_green"),
    Value("AMMO LOW/OK", SM_NUMBER, 203, 143, "ammo_red"),
    Value("AMMO OK/GOOD", SM_NUMBER, 203, 151, "ammo_yellow"),
    Value("ALWAYS SHOW STATS", SM_TOGGLE, 203, 159, "quab_hud_stats_always_on"),
    Reset(301, 3),
    End(),
};

setup_menu_t auto_settings1[] = {
    Value("background", SM_PALCOLOR, 250, 31 + 0 * 8, "mapcolor_back"),
    Value("grid lines", SM_PALCOLOR, 250, 31 + 1 * 8, "mapcolor_grid"),
    Value("normal 1s wall", SM_PALCOLOR, 250, 31 + 2 * 8, "mapcolor_wall"),
    Value("line at floor height change", SM_PALCOLOR, 250, 31 + 3 * 8, "mapcolor_fchg"),
    Value("line at ceiling height change", SM_PALCOLOR, 250, 31 + 4 * 8, "mapcolor_cchg"),
    Value("line at sector with floor = ceiling", SM_PALCOLOR, 250, 31 + 5 * 8, "mapcolor_clsd"),
    Value("red key", SM_PALCOLOR, 250, 31 + 6 * 8, "mapcolor_rkey"),
    Value("blue key", SM_PALCOLOR, 250, 31 + 7 * 8, "mapcolor_bkey"),
    Value("yellow key", SM_PALCOLOR, 250, 31 + 8 * 8, "mapcolor_ykey"),
    Value("red door", SM_PALCOLOR, 250, 31 + 9 * 8, "mapcolor_rdor"),
    Value("blue door", SM_PALCOLOR, 250, 31 + 10 * 8, "mapcolor_bdor"),
    Value("yellow door", SM_PALCOLOR, 250, 31 + 11 * 8, "mapcolor_ydor"),
    Reset(301, 3),
    Link("NEXT ->", SM_NEXTPAGE, KB_NEXT, 191, auto_settings2),
    End(),
};

// This page has no reset button of its own, but the one on the first page covers both, since
// M_ResetDefaults goes through all pages of the screen.
setup_menu_t auto_settings2[] = {
    Value("teleporter line", SM_PALCOLOR, 250, 31 + 0 * 8, "mapcolor_tele"),
    Value("secret sector boundary", SM_PALCOLOR, 250, 31 + 1 * 8, "mapcolor_secr"),
    Value("exit line", SM_PALCOLOR, 250, 31 + 2 * 8, "mapcolor_exit"),
    Value("computer map unseen line", SM_PALCOLOR, 250, 31 + 3 * 8, "mapcolor_unsn"),
    Value("line w/no floor/ceiling changes", SM_PALCOLOR, 250, 31 + 4 * 8, "mapcolor_flat"),
    Value("general sprite", SM_PALCOLOR, 250, 31 + 5 * 8, "mapcolor_sprt"),
    Value("crosshair", SM_PALCOLOR, 250, 31 + 6 * 8, "mapcolor_hair"),
    Value("single player arrow", SM_PALCOLOR, 250, 31 + 7 * 8, "mapcolor_sngl"),
    Value("player 1 arrow", SM_PALCOLOR, 250, 31 + 8 * 8, "mapcolor_ply1"),
    Value("player 2 arrow", SM_PALCOLOR, 250, 31 + 9 * 8, "mapcolor_ply2"),
    Value("player 3 arrow", SM_PALCOLOR, 250, 31 + 10 * 8, "mapcolor_ply3"),
    Value("player 4 arrow", SM_PALCOLOR, 250, 31 + 11 * 8, "mapcolor_ply4"),
    Value("AUTOMAP LEVEL TITLE COLOR", SM_TEXTCOLOR, 250, 135, "hudcolor_titl"),
    Value("AUTOMAP COORDINATES COLOR", SM_TEXTCOLOR, 250, 143, "hudcolor_xyco"),
    Value("Show Secrets only after entering", SM_TOGGLE, 250, 151, "map_secret_after"),
    Link("<- PREV", SM_PREVPAGE, KB_PREV, 191, auto_settings1),
    End(),
};

setup_menu_t enem_settings1[] = {
    Value("REMEMBER PREVIOUS TARGET", SM_TOGGLE, 250, 39, "monsters_remember"),
    Reset(301, 3),
    End(),
};

setup_menu_t mess_settings1[] = {
    Value("Message Color During Play", SM_TEXTCOLOR, 230, 39, "hudcolor_mesg"),
    Value("Chat Message Color", SM_TEXTCOLOR, 230, 55, "hudcolor_chat"),
    Value("Message Review Color", SM_TEXTCOLOR, 230, 71, "hudcolor_list"),
    Value("Number of Review Message Lines", SM_NUMBER, 230, 95, "hud_msg_lines"),
    Value("Message Background", SM_TOGGLE, 230, 111, "hud_list_bgon"),
    Reset(301, 3),
    End(),
};

// The chat texts sit close to the left edge because they may be up to 271 pixels wide.
setup_menu_t chat_settings1[] = {
    Value("1", SM_CHATTEXT, 20, 47, "chatmacro1"),
    Value("2", SM_CHATTEXT, 20, 55, "chatmacro2"),
    Value("3", SM_CHATTEXT, 20, 63, "chatmacro3"),
    Value("4", SM_CHATTEXT, 20, 71, "chatmacro4"),
    Value("5", SM_CHATTEXT, 20, 79, "chatmacro5"),
    Value("6", SM_CHATTEXT, 20, 87, "chatmacro6"),
    Value("7", SM_CHATTEXT, 20, 95, "chatmacro7"),
    Value("8", SM_CHATTEXT, 20, 103, "chatmacro8"),
    Value("9", SM_CHATTEXT, 20, 111, "chatmacro9"),
    Value("0", SM_CHATTEXT, 20, 119, "chatmacro0"),
    Reset(301, 3),
    End(),
};

namespace
{
// The page lists end with a null pointer, which the loops over pages rely on. A new page has to be
// added here as well as linked, or conflict checks and resets will not see it.
setup_menu_t *keys_settings[] = {keys_settings1, keys_settings2, keys_settings3, keys_settings4, nullptr};
setup_menu_t *weap_settings[] = {weap_settings1, nullptr};
setup_menu_t *stat_settings[] = {stat_settings1, nullptr};
setup_menu_t *auto_settings[] = {auto_settings1, auto_settings2, nullptr};
setup_menu_t *enem_settings[] = {enem_settings1, nullptr};
setup_menu_t *mess_settings[] = {mess_settings1, nullptr};
setup_menu_t *chat_settings[] = {chat_settings1, nullptr};

// By ss_types (ss_keys .. ss_chat).
setup_menu_t **setup_screens[] = {
    nullptr, keys_settings, weap_settings, stat_settings, auto_settings, enem_settings, mess_settings,
    chat_settings,
};

// The list drawn by M_DrawHelp, in three columns. It points at the same key variables as the key
// screens, so a changed binding shows up here without further work.
setup_menu_t helpstrings[] = {
    HelpHead("SCREEN", 283, 2),
    HelpBind("HELP", 283, 10, &key_help),
    HelpBind("MENU", 283, 18, &key_escape),
    HelpBind("PAUSE", 283, 34, &key_pause),
    HelpBind("AUTOMAP", 283, 42, &key_map),
    HelpBind("SOUND VOLUME", 283, 50, &key_soundvolume),
    HelpBind("HUD", 283, 58, &key_hud),
    HelpBind("MESSAGES", 283, 66, &key_messages),
    HelpBind("GAMMA FIX", 283, 74, &key_gamma),
    HelpBind("SPY", 283, 82, &key_spy),
    HelpBind("LARGER VIEW", 283, 90, &key_zoomin),
    HelpBind("SMALLER VIEW", 283, 98, &key_zoomout),
    HelpBind("SCREENSHOT", 283, 106, &key_screenshot),
    HelpHead("AUTOMAP", 283, 118),
    HelpBind("FOLLOW MODE", 283, 126, &key_map_follow),
    HelpBind("ZOOM IN", 283, 134, &key_map_zoomin),
    HelpBind("ZOOM OUT", 283, 142, &key_map_zoomout),
    HelpBind("MARK PLACE", 283, 150, &key_map_mark),
    HelpBind("CLEAR MARKS", 283, 158, &key_map_clear),
    HelpBind("FULL/ZOOM", 283, 166, &key_map_gobig),
    HelpBind("GRID", 283, 174, &key_map_grid),
    HelpHead("WEAPONS", 87, 2),
    HelpBind("FIST", 87, 10, &key_weapon1),
    HelpBind("PISTOL", 87, 18, &key_weapon2),
    HelpBind("SHOTGUN", 87, 26, &key_weapon3),
    HelpBind("CHAINGUN", 87, 34, &key_weapon4),
    HelpBind("ROCKET", 87, 42, &key_weapon5),
    HelpBind("PLASMA", 87, 50, &key_weapon6),
    HelpBind("BFG 9000", 87, 58, &key_weapon7),
    HelpBind("CHAINSAW", 87, 66, &key_weapon8),
    HelpBind("SSG", 87, 74, &key_weapon9),
    HelpBind("BEST", 87, 82, &key_weapontoggle),
    HelpBind("FIRE", 87, 90, &key_fire, &mouseb_fire, &joyb_fire),
    HelpHead("MOVEMENT", 87, 102),
    HelpBind("FORWARD", 87, 110, &key_up, &mouseb_forward),
    HelpBind("BACKWARD", 87, 118, &key_down),
    HelpBind("TURN LEFT", 87, 126, &key_left),
    HelpBind("TURN RIGHT", 87, 134, &key_right),
    HelpBind("RUN", 87, 142, &key_speed, nullptr, &joyb_speed),
    HelpBind("STRAFE LEFT", 87, 150, &key_strafeleft),
    HelpBind("STRAFE RIGHT", 87, 158, &key_straferight),
    HelpBind("STRAFE", 87, 166, &key_strafe, &mouseb_strafe, &joyb_strafe),
    HelpBind("AUTORUN", 87, 174, &key_autorun),
    HelpBind("180 TURN", 87, 182, &key_reverse),
    HelpBind("USE", 87, 190, &key_use, &mouseb_forward, &joyb_use),
    HelpHead("GAME", 172, 2),
    HelpBind("SAVE", 172, 10, &key_savegame),
    HelpBind("LOAD", 172, 18, &key_loadgame),
    HelpBind("QUICKSAVE", 172, 26, &key_quicksave),
    HelpBind("END GAME", 172, 34, &key_endgame),
    HelpBind("QUICKLOAD", 172, 42, &key_quickload),
    HelpBind("QUIT", 172, 50, &key_quit),
    End(),
};

// The US layout's shifted characters.
char shiftxform(int c)
{
    static const char from[] = "',-./0123456789;=[\\]`";
    static const char to[] = "\"<_>?)!@#$%^&*(:+{!}'";
    // Letters are handled by arithmetic, and other characters through two parallel strings: '2'
    // stands at index 7 of the first, and index 7 of the second is '@'. The strings must keep
    // equal length and order.
    if (c >= 'a' && c <= 'z')
        return (char)(c - 'a' + 'A');
    if (c == '^')
        return '"';
    // Code 0 is kept out because strchr would find it at the terminator. A character without a
    // pair is returned unchanged.
    if (const char *p = c > 0 && c < 128 ? strchr(from, c) : nullptr)
        return to[p - from];
    return (char)c;
}

// Whether a new setting may take effect in the running game. During a demo or a network game just
// the stored value changes, because the play must stay in step with the recording or the other
// players.
bool allow_changes() { return !(demoplayback || demorecording || netgame); }

// ---------------------------------------------------------------------------
// Setup text.

int M_GetPixelWidth(const char *ch)
{
    int len = 0;
    for (; *ch; ch++)
    {
        int g = Glyph((unsigned char)*ch);
        len += g < 0 ? 4 : fontwidth[g] - 1;
    }
    return len + 1;
}

// Draws the contents of menu_buffer, so callers fill that buffer first. A colour outside 0 to
// CR_LIMIT - 1 draws the pictures without translation.
void M_DrawMenuString(int cx, int cy, int color)
{
    const byte *tr = color >= 0 && color < CR_LIMIT ? colrngs[color] : nullptr;
    for (const char *ch = menu_buffer; *ch; ch++)
    {
        int g = Glyph((unsigned char)*ch);
        if (g < 0)
        {
            cx += 4;
            continue;
        }
        int w = fontwidth[g];
        if (cx + w > SCREENWIDTH)
            break;
        if (cx >= 0 && cy >= 0 && cy + fontheight <= SCREENHEIGHT)
            V_DrawPatchTranslatedNum(cx, cy, 0, fontlump[g], tr);
        cx += w - 1;
    }
}

// Appends a key's name to menu_buffer at offset; returns the new end.
int M_GetKeyString(int c, int offset)
{
    char name[8];
    const char *s = nullptr;
    if (c > 32 && c < 127)
    {
        // Shows the shifted sign for three keys: '=' as '+', ',' as '<' and '.' as '>'.
        name[0] = c == 61 ? '+' : c == 44 ? '<' : c == 46 ? '>' : (char)c;
        name[1] = 0;
        s = name;
    }
    else if (c >= 187 && c <= 195)
    {
        // Codes 187 to 195 are F1 to F9, so 190 gives F4. F10 to F12 do not follow on and are
        // listed in the switch.
        snprintf(name, sizeof name, "F%d", c - 186);
        s = name;
    }
    else
        switch (c)
        {
        case 0: s = "NONE"; break;
        case 9: s = "TAB"; break;
        case 13: s = "ENTR"; break;
        case 27: s = "ESC"; break;
        case 32: s = "SPAC"; break;
        case 127: s = "BACK"; break;
        case 157: s = "CTRL"; break;
        case 172: s = "LARR"; break;
        case 173: s = "UARR"; break;
        case 174: s = "RARR"; break;
        case 175: s = "DARR"; break;
        case 182: s = "SHFT"; break;
        case 184: s = "ALT"; break;
        case 186: s = "CAPS"; break;
        case 196: s = "F10"; break;
        case 198: s = "SCRL"; break;
        case 199: s = "HOME"; break;
        case 200: s = "DEL"; break;
        case 201: s = "PGUP"; break;
        case 207: s = "END"; break;
        case 209: s = "PGDN"; break;
        case 210: s = "INST"; break;
        case 215: s = "F11"; break;
        case 216: s = "F12"; break;
        case 235: s = "MWUP"; break;
        case 236: s = "MWDN"; break;
        case 254: s = "PRSC"; break;
        case 255: s = "PAUS"; break;
        // Codes without a name here are still valid bindings; they are just shown under this
        // common word.
        default: s = "JUNK"; break;
        }
    if (offset < 0 || offset >= (int)sizeof menu_buffer)
        return offset;
    int n = snprintf(menu_buffer + offset, sizeof menu_buffer - offset, "%s", s);
    int end = offset + n;
    // snprintf returns the length it wanted to write, so the end is held to the last byte of the
    // buffer. Callers use the result as an offset for appending.
    return end < (int)sizeof menu_buffer ? end : (int)sizeof menu_buffer - 1;
}

// Fills a rectangle directly in the screen buffer. Every pixel is tested against the screen edges,
// so a rectangle may lie partly or wholly outside.
void FillRect(int x, int y, int w, int h, int color)
{
    for (int yy = y; yy < y + h; yy++)
        for (int xx = x; xx < x + w; xx++)
            if (xx >= 0 && xx < SCREENWIDTH && yy >= 0 && yy < SCREENHEIGHT)
                screens[0][yy * SCREENWIDTH + xx] = (byte)color;
}

int CharWidth(char c)
{
    int g = Glyph((unsigned char)c);
    return g < 0 ? 4 : fontwidth[g];
}

// ---------------------------------------------------------------------------
// Setup drawing.

void M_DrawItem(const setup_menu_t *s)
{
    int x = s->m_x, y = s->m_y, flags = s->m_flags;
    if (flags & SM_RESETBUTTON)
    {
        // The button alternates between its two pictures in time with the menu skull while the
        // cursor is on it or the question is open.
        bool blink = (flags & (SM_CURSOR | SM_EDITING)) && whichSkull;
        DrawPic(x, y, blink ? "M_BUTT2" : "M_BUTT1");
        return;
    }
    int color = (flags & SM_EDITING)                         ? CR_GRAY
                : (flags & SM_CURSOR)                        ? CR_ORANGE
                : (flags & (SM_HEADING | SM_PREVPAGE | SM_NEXTPAGE)) ? CR_GOLD
                                                                     : CR_RED;
    const char *t = s->m_text ? s->m_text : "";
    for (;;)
    {
        size_t n = strcspn(t, "\n");
        if (n >= sizeof menu_buffer)
            n = sizeof menu_buffer - 1;
        memcpy(menu_buffer, t, n);
        menu_buffer[n] = 0;
        // Each line of a multi-line text is measured and aligned on its own, and the next one goes
        // 8 pixels lower.
        M_DrawMenuString(x - (M_GetPixelWidth(menu_buffer) + 4), y, color);
        t += strcspn(t, "\n");
        if (!*t)
            break;
        t++;
        y += 8;
    }
}

// Draws the value of an item at its x, reading the stored setting and not the one in force in the
// running game.
void M_DrawSetting(const setup_menu_t *s)
{
    int x = s->m_x, y = s->m_y, flags = s->m_flags;
    int color = (flags & SM_EDITING) ? CR_GRAY : (flags & SM_CURSOR) ? CR_ORANGE : CR_GREEN;

    if (flags & (SM_TOGGLE | SM_NUMBER | SM_WEAPONRANK | SM_TEXTCOLOR | SM_PALCOLOR))
    {
        const default_t *d = s->var.def;
        // A row not yet resolved, or without a location, is shown as 0.
        int v = d && d->location.i ? *d->location.i : 0;
        if (flags & SM_TOGGLE)
            snprintf(menu_buffer, sizeof menu_buffer, "%s", v ? "YES" : "NO");
        else if ((flags & SM_NUMBER) && setup_select && setup_gather && (flags & SM_EDITING))
            snprintf(menu_buffer, sizeof menu_buffer, "%s", gather_buffer);
        else if (flags & SM_PALCOLOR)
        {
            // A black 9 by 9 square with the colour inside it. Colour 0 gets its own picture,
            // since it would not stand out from the black frame.
            FillRect(x, y - 1, 9, 9, 0);
            if (v == 0)
                DrawPic(x + 1, y, "M_PALNO");
            else
                FillRect(x + 1, y, 7, 7, v & 0xff);
            return;
        }
        else
            snprintf(menu_buffer, sizeof menu_buffer, "%d", v);
        // The number is drawn in the very colour it selects, in place of the cursor colour.
        if (flags & SM_TEXTCOLOR)
            color = v;
        M_DrawMenuString(x, y, color);
        return;
    }

    if (flags & SM_BINDING)
    {
        int *key = s->var.m_key;
        int end = M_GetKeyString(key ? *key : 0, 0);
        char suffix[48] = "";
        // Buttons are appended for five actions, recognised by the address of their key variable.
        // Buttons count from 0 in the variables and from 1 on screen: space with mouse button 1
        // and joystick button 3 on USE gives "SPAC/DBL-CLK MB2/JSB4".
        if (key == &key_use)
        {
            if (s->m_mouse)
                snprintf(suffix, sizeof suffix, "/DBL-CLK MB%d", *s->m_mouse + 1);
        }
        else if (key == &key_up || key == &key_speed || key == &key_fire || key == &key_strafe)
        {
            if (s->m_mouse)
                snprintf(suffix, sizeof suffix, "/MB%d", *s->m_mouse + 1);
        }
        if ((key == &key_use || key == &key_up || key == &key_speed || key == &key_fire || key == &key_strafe) &&
            s->m_joy)
        {
            size_t l = strlen(suffix);
            snprintf(suffix + l, sizeof suffix - l, "/JSB%d", *s->m_joy + 1);
        }
        snprintf(menu_buffer + end, sizeof menu_buffer - end, "%s", suffix);
        M_DrawMenuString(x, y, color);
        return;
    }

    if (flags & SM_CHATTEXT)
    {
        const default_t *d = s->var.def;
        char *text = d && d->location.s ? *d->location.s : nullptr;
        if (!text)
            return;
        // The pointer comparison makes sure the code below, which shortens the text in place,
        // works on the block allocated for the edit and not on some other string.
        if ((flags & SM_EDITING) && (flags & SM_CURSOR) && text == chat_string_buffer)
        {
            // The text being edited is cut from its end until it fits.
            while (M_GetPixelWidth(text) >= 272)
            {
                size_t len = strlen(text);
                if (!len)
                    break;
                text[len - 1] = 0;
                if (chat_index > (int)len - 1)
                    chat_index = (int)len - 1;
            }
            snprintf(menu_buffer, sizeof menu_buffer, "%s", text);
            int i = chat_index < (int)sizeof menu_buffer ? chat_index : 0;
            // The buffer is cut at the cursor for a moment to measure the part before it, then
            // repaired. A one-pixel line is drawn under the character there, or a 7-pixel one at
            // the end of the text.
            char c = menu_buffer[i];
            menu_buffer[i] = 0;
            int w = M_GetPixelWidth(menu_buffer);
            menu_buffer[i] = c;
            int cw = c ? CharWidth(c) : 7;
            FillRect(x + w - 1, y + 7, cw, 1, 0);
        }
        else
            snprintf(menu_buffer, sizeof menu_buffer, "%s", text);
        M_DrawMenuString(x, y, color);
    }
}

// Draws a page up to its end mark, after the warning if one is due. It is used for the setup pages
// and, with its own list, for the help page.
void M_DrawScreenItems(setup_menu_t *src)
{
    if (print_warning_about_changes > 0)
    {
        if (warning_about_changes == warn_range)
        {
            snprintf(menu_buffer, sizeof menu_buffer, "%s", "Value out of Range");
            M_DrawMenuString(100, 176, CR_RED);
        }
        else
        {
            snprintf(menu_buffer, sizeof menu_buffer, "%s", "Warning: Changes are pending until next game");
            M_DrawMenuString(18, 184, CR_RED);
        }
    }
    for (; !(src->m_flags & SM_END); src++)
    {
        int f = src->m_flags;
        // Headings, links and the reset button have a description but no value, so they are drawn
        // by M_DrawItem alone.
        if (f & (SM_HEADING | VALUE_FLAGS | SM_BINDING | SM_PREVPAGE | SM_NEXTPAGE | SM_RESETBUTTON))
            M_DrawItem(src);
        if (f & (VALUE_FLAGS | SM_BINDING))
            M_DrawSetting(src);
    }
}

// Replaces the contents of menu_buffer, so a text built there earlier has to be drawn before this
// is called.
void DrawText(int x, int y, int color, const char *text)
{
    snprintf(menu_buffer, sizeof menu_buffer, "%s", text);
    M_DrawMenuString(x, y, color);
}

// Writes the help lines for the cursor item. For number and toggle items it also compares the
// stored setting with the one in force, and warns when they differ.
void M_DrawInstructions()
{
    setup_menu_t *s = current_setup_menu + set_menu_itemon;
    int flags = s->m_flags;

    if ((flags & (SM_NUMBER | SM_TOGGLE)) && s->var.def && s->var.def->current.i &&
        *s->var.def->current.i != *s->var.def->location.i)
    {
        // When changes are allowed there is a third line to show, so the first two move up by 8
        // pixels, to 176 and 184, leaving 192 free.
        int d = allow_changes() ? 8 : 0;
        if (!setup_gather && print_warning_about_changes <= 0 && !demoplayback)
        {
            DrawText(4, 184 - d, CR_RED, "Warning: Current actual setting differs from the");
            DrawText(4, 192 - d, CR_RED, "default setting, which is the one being edited here.");
            if (allow_changes())
                DrawText(4, 192, CR_RED, "However, changes made here will take effect now.");
        }
        // While such an item is being edited, drawing copies the stored value into the running
        // game, which ends the difference the warning speaks of.
        if (allow_changes() && (flags & SM_EDITING))
            *s->var.def->current.i = *s->var.def->location.i;
    }

    if (!setup_select)
    {
        if (flags & SM_RESETBUTTON)
            DrawText(43, 20, CR_ORANGE, "Press ENTER key to reset to defaults");
        else
            DrawText(91, 20, CR_ORANGE, "Press Enter to Change");
        return;
    }
    if (flags & SM_BINDING)
    {
        if (s->m_mouse || s->m_joy)
            DrawText(49, 20, CR_GRAY, "Press key or button for this action");
        else
            DrawText(84, 20, CR_GRAY, "Press key for this action");
    }
    else if (flags & SM_TOGGLE)
        DrawText(78, 20, CR_GRAY, "Press ENTER key to toggle");
    else if (flags & SM_WEAPONRANK)
        DrawText(97, 20, CR_GRAY, "Enter weapon number");
    else if (flags & SM_NUMBER)
        DrawText(37, 20, CR_GRAY, "Enter value. Press ENTER when finished.");
    else if (flags & SM_PALCOLOR)
        DrawText(70, 20, CR_GRAY, "Select color and press enter");
    else if (flags & SM_TEXTCOLOR)
        DrawText(125, 20, CR_GRAY, "Enter value");
    else if (flags & SM_CHATTEXT)
        DrawText(43, 20, CR_GRAY, "Type/edit chat string and Press ENTER");
}

void M_DrawDefVerify()
{
    FillRect(69, 91, 181, 17, 0);
    // Three nested one-pixel frames.
    FillRect(66, 88, 187, 1, 91);
    FillRect(66, 88, 1, 23, 91);
    FillRect(250, 90, 1, 19, 91);
    FillRect(68, 108, 183, 1, 91);
    FillRect(67, 89, 185, 1, 98);
    FillRect(251, 89, 1, 21, 98);
    FillRect(67, 109, 185, 1, 98);
    FillRect(67, 89, 1, 21, 98);
    FillRect(68, 90, 183, 1, 105);
    FillRect(68, 90, 1, 19, 105);
    FillRect(252, 88, 1, 23, 105);
    FillRect(66, 110, 187, 1, 105);
    if (whichSkull)
        DrawText(74, 96, CR_RED, "Reset to defaults? (Y or N)");
}

// Draws the colour table and a one-pixel frame round the chosen cell. The cells are 8 pixels apart
// and the frame is 9 wide, so it overlaps the neighbours' edges. Cell 7, 5 is framed at 95 + 56 =
// 151 and 35 + 40 = 75.
void M_DrawColPal()
{
    DrawPic(91, 31, "M_COLORS");
    int cx = 95 + 8 * color_palette_x, cy = 35 + 8 * color_palette_y;
    FillRect(cx, cy, 9, 1, 4);
    FillRect(cx, cy + 8, 9, 1, 4);
    FillRect(cx, cy, 1, 9, 4);
    FillRect(cx + 8, cy, 1, 9, 4);
}

// Shared drawing of the seven setup screens. The background covers the screen and must come first,
// and the colour table or the reset question comes last, because they lie over the items.
void DrawScreen(int title_x, const char *title)
{
    inhelpscreens = true;
    M_DrawBackground("FLOOR4_6");
    DrawPic(title_x, 2, title);
    M_DrawInstructions();
    M_DrawScreenItems(current_setup_menu);
    if (set_auto_active && colorbox_active)
        M_DrawColPal();
    else if (default_verify)
        M_DrawDefVerify();
}

void M_DrawKeybnd() { DrawScreen(84, "M_KEYBND"); }
void M_DrawWeapons() { DrawScreen(109, "M_WEAP"); }
void M_DrawStatusHUD() { DrawScreen(59, "M_STAT"); }
void M_DrawAutoMap() { DrawScreen(109, "M_AUTO"); }
void M_DrawEnemy() { DrawScreen(114, "M_ENEM"); }
void M_DrawMessages() { DrawScreen(103, "M_MESS"); }
void M_DrawChatStrings() { DrawScreen(83, "M_CHAT"); }

void M_DrawHelp()
{
    inhelpscreens = true;
    M_DrawBackground("FLOOR4_6");
    M_DrawScreenItems(helpstrings);
}

// ---------------------------------------------------------------------------
// Setup input.

int FirstCursorItem(setup_menu_t *page)
{
    int i = 0;
    while (!(page[i].m_flags & SM_END) && (page[i].m_flags & SM_NOCURSOR))
        i++;
    return i;
}

// Enters a setup screen on its first page. All editing state is cleared first, so nothing left
// from an earlier screen, such as a half-typed number, affects this one. M_Responder sends keys to
// the screen from here on, as setup_active is set.
void OpenScreen(menu_t *def, int ss, bool *flag)
{
    M_SetupNextMenu(def);
    setup_active = true;
    set_keybnd_active_flag = set_weapon_active = set_status_active = set_auto_active = set_enemy_active =
        set_mess_active = set_chat_active = false;
    *flag = true;
    setup_screen = ss;
    setup_select = false;
    default_verify = false;
    setup_gather = false;
    colorbox_active = false;
    print_warning_about_changes = 0;
    current_setup_menu = setup_screens[ss][0];
    set_menu_itemon = FirstCursorItem(current_setup_menu);
    current_setup_menu[set_menu_itemon].m_flags |= SM_CURSOR;
}

void M_KeyBindings(int) { OpenScreen(&KeybndDef, ss_keys, &set_keybnd_active_flag); }
void M_Weapons(int) { OpenScreen(&WeaponDef, ss_weap, &set_weapon_active); }
void M_StatusBar(int) { OpenScreen(&StatusHUDDef, ss_stat, &set_status_active); }
void M_Automap(int) { OpenScreen(&AutoMapDef, ss_auto, &set_auto_active); }
void M_Enemy(int) { OpenScreen(&EnemyDef, ss_enem, &set_enemy_active); }
void M_Messages(int) { OpenScreen(&MessageDef, ss_mess, &set_mess_active); }
void M_ChatStrings(int) { OpenScreen(&ChatStrDef, ss_chat, &set_chat_active); }

void RaiseWarning(int which)
{
    warning_about_changes = which;
    print_warning_about_changes = 2;
}

// Ends the editing of an item and leaves the cursor on it. The navigation code also calls it to
// mark the item it moved to, and so a warning ages with each edit or cursor move.
void M_SelectDone(setup_menu_t *ptr)
{
    ptr->m_flags &= ~SM_EDITING;
    ptr->m_flags |= SM_CURSOR;
    StartSound(sfx_itemup);
    setup_select = false;
    colorbox_active = false;
    if (print_warning_about_changes > 0)
        print_warning_about_changes--;
}

// Stores a setting and, when allowed, puts it into force at once. Otherwise the running game keeps
// its value, and the player is warned if the two now differ. Rows without a current value are just
// stored.
void ApplyValue(default_t *d, int value)
{
    *d->location.i = value;
    if (d->current.i)
    {
        if (allow_changes())
            *d->current.i = value;
        else if (*d->current.i != value)
            RaiseWarning(warn_changes);
    }
}

void RunAction(const setup_menu_t *s)
{
    if (s->action)
        s->action();
}

// Puts back the defaults of the settings on the current screen, on all of its pages. It walks the
// configuration rows and looks for the item that edits each one; rows no item shows are left
// alone.
void M_ResetDefaults()
{
    bool warn = false;
    setup_menu_t **pages = setup_screens[setup_screen];
    for (default_t *dp = defaults; dp->name; dp++)
    {
        if (dp->setupscreen != setup_screen)
            continue;
        setup_menu_t *found = nullptr;
        for (int p = 0; pages[p] && !found; p++)
            for (setup_menu_t *s = pages[p]; !(s->m_flags & SM_END); s++)
            {
                // Value items are matched by their row. Key items hold no row, just addresses, so
                // a row matches if its variable is the item's key, mouse or joystick variable.
                if (((s->m_flags & VALUE_FLAGS) && s->var.def == dp) ||
                    ((s->m_flags & SM_BINDING) && !dp->isstr &&
                     (s->var.m_key == dp->location.i || s->m_mouse == dp->location.i || s->m_joy == dp->location.i)))
                {
                    found = s;
                    break;
                }
            }
        if (!found)
            continue;
        if (dp->isstr)
        {
            // The old text is freed and replaced by a fresh copy, so that a later edit may free it
            // in turn without touching the default itself.
            if (*dp->location.s)
                Z_Free(*dp->location.s);
            *dp->location.s = Z_Strdup(dp->defaultvalue.s ? dp->defaultvalue.s : "", PU_STATIC, nullptr);
            // The edit pointer would otherwise refer to the memory just freed.
            if (chat_string_buffer && *dp->location.s != chat_string_buffer)
                chat_string_buffer = nullptr;
        }
        else
            *dp->location.i = dp->defaultvalue.i;
        if (dp->current.i)
        {
            if (allow_changes())
                *dp->current.i = *dp->location.i;
            else
                warn = true;
        }
        RunAction(found);
    }
    if (warn)
        RaiseWarning(warn_changes);
}

// Finds the first other binding (or fixed key) of the group on all key pages
// for which match() holds.
template <typename F>
setup_menu_t *FindBinding(const setup_menu_t *self, F match, bool fixed_too)
{
    for (int p = 0; keys_settings[p]; p++)
        for (setup_menu_t *s = keys_settings[p]; !(s->m_flags & SM_END); s++)
        {
            if (s == self || s->m_group != self->m_group)
                continue;
            if (!(s->m_flags & SM_BINDING) && !(fixed_too && (s->m_flags & SM_FIXEDKEY)))
                continue;
            if (match(s))
                return s;
        }
    return nullptr;
}

// Leaves the setup screens quietly, with no sound and no HUD restart, and clears the flags on the
// cursor item so it is not drawn highlighted later. The null test covers the time before the first
// screen was opened.
void M_EndSetup()
{
    if (current_setup_menu)
        current_setup_menu[set_menu_itemon].m_flags &= ~(SM_CURSOR | SM_EDITING);
    setup_active = false;
    set_keybnd_active_flag = set_weapon_active = set_status_active = set_auto_active = set_enemy_active =
        set_mess_active = set_chat_active = false;
    colorbox_active = false;
    default_verify = false;
    setup_select = false;
    setup_gather = false;
}

// Leaves the setup screens at the player's request. HU_Start is called after the edits are
// finished.
void StopEditing(setup_menu_t *ptr)
{
    ptr->m_flags &= ~(SM_CURSOR | SM_EDITING);
    setup_active = false;
    set_keybnd_active_flag = set_weapon_active = set_status_active = set_auto_active = set_enemy_active =
        set_mess_active = set_chat_active = false;
    colorbox_active = false;
    default_verify = false;
    setup_select = false;
    setup_gather = false;
    HU_Start();
    StartSound(sfx_swtchx);
}

// Handles input for the setup screens and returns true when it used the key. An open reset
// question comes first, then the item being changed, then navigation. The raw event is needed as
// well as the key code, because a binding must know which button was pressed.
bool M_SetupResponder(event_t *ev, int ch)
{
    setup_menu_t *ptr1 = current_setup_menu + set_menu_itemon;

    // 1. The reset question.
    if (default_verify)
    {
        if (ch == 'y' || ch == 'Y')
        {
            M_ResetDefaults();
            default_verify = false;
            // M_SelectDone is needed on both answers: opening the question set SM_EDITING on the
            // button and setup_select, and both must be cleared before navigation works again.
            M_SelectDone(ptr1);
        }
        else if (ch == 'n' || ch == 'N')
        {
            default_verify = false;
            M_SelectDone(ptr1);
        }
        return true;
    }

    // 2. An item is being changed.
    if (setup_select)
    {
        int flags = ptr1->m_flags;
        // Tested before the kinds of item, so the menu's escape key cancels each kind of edit, key
        // capture included, and is not itself bound. Chat text typed so far stays, because it is
        // edited in place.
        if (ch == key_menu_escape)
        {
            M_SelectDone(ptr1);
            setup_gather = false;
            return true;
        }
        if (flags & SM_TOGGLE)
        {
            // The first enter selects the item and the second flips it. Another key ends the edit
            // without a change.
            if (ch == key_menu_enter && ptr1->var.def)
            {
                ApplyValue(ptr1->var.def, !*ptr1->var.def->location.i);
                RunAction(ptr1);
            }
            M_SelectDone(ptr1);
            return true;
        }
        if (flags & SM_TEXTCOLOR)
        {
            // One digit picks the colour and ends the edit; enter keeps the old value. Other keys
            // are used up while the item waits.
            if ((ch >= '0' && ch <= '9') || ch == key_menu_enter)
            {
                if (ch != key_menu_enter && ptr1->var.def)
                    *ptr1->var.def->location.i = ch - '0';
                RunAction(ptr1);
                M_SelectDone(ptr1);
            }
            return true;
        }
        if (flags & SM_NUMBER)
        {
            if (!setup_gather)
                return true;
            if (ch == key_menu_enter)
            {
                // Enter with nothing typed keeps the old value, since the count is 0 and the
                // buffer is not converted.
                if (gather_count && ptr1->var.def)
                {
                    gather_buffer[gather_count] = 0;
                    int value = atoi(gather_buffer);
                    default_t *d = ptr1->var.def;
                    // UL marks a side without a limit. With limits 0 and 200, 250 is refused with
                    // a warning and the stored value stays.
                    if ((d->limit.min != UL && value < d->limit.min) || (d->limit.max != UL && value > d->limit.max))
                        RaiseWarning(warn_range);
                    else
                    {
                        ApplyValue(d, value);
                        RunAction(ptr1);
                    }
                }
                M_SelectDone(ptr1);
                setup_gather = false;
                return true;
            }
            if (ch == key_menu_backspace)
            {
                if (gather_count)
                    gather_buffer[--gather_count] = 0;
                return true;
            }
            // A minus sign is accepted at every position. atoi stops at the first character that
            // does not belong to the number, so "3-4" is read as 3.
            if (gather_count < 5 && ((ch >= '0' && ch <= '9') || ch == '-'))
            {
                gather_buffer[gather_count++] = (char)ch;
                gather_buffer[gather_count] = 0;
            }
            return true;
        }
        if ((flags & SM_BINDING) && set_keybnd_active_flag)
        {
            if (ev->type == ev_joystick)
            {
                // An action without a joystick variable ignores the device and goes on waiting for
                // a key.
                if (!ptr1->m_joy)
                    return true;
                int b = (ev->data1 & 1) ? 0 : (ev->data1 & 2) ? 1 : (ev->data1 & 4) ? 2 : (ev->data1 & 8) ? 3 : -1;
                // Stick movement also arrives as a joystick event but without a button, so it must
                // not end the capture. The mouse branch does the same for motion.
                if (b < 0)
                    return true;
                // If another action of the group has this button, it receives the old button of
                // this one. The exchange keeps two actions from ending up on the same button.
                if (setup_menu_t *o = FindBinding(ptr1, [&](setup_menu_t *s) { return s->m_joy && *s->m_joy == b; }, false))
                    *o->m_joy = *ptr1->m_joy;
                *ptr1->m_joy = b;
            }
            else if (ev->type == ev_mouse)
            {
                if (!ptr1->m_mouse)
                    return true;
                int b = (ev->data1 & 1) ? 0 : (ev->data1 & 2) ? 1 : (ev->data1 & 4) ? 2 : -1;
                if (b < 0)
                    return true;
                if (setup_menu_t *o =
                        FindBinding(ptr1, [&](setup_menu_t *s) { return s->m_mouse && *s->m_mouse == b; }, false))
                    *o->m_mouse = *ptr1->m_mouse;
                *ptr1->m_mouse = b;
            }
            else
            {
                // Keys are exchanged in the same way: with FORWARD on one key and BACKWARD on
                // another, giving FORWARD the second key moves BACKWARD to the first.
                setup_menu_t *o =
                    FindBinding(ptr1, [&](setup_menu_t *s) { return s->var.m_key && *s->var.m_key == ch; }, true);
                // A fixed key cannot be exchanged, so the press is ignored and the capture goes
                // on.
                if (o && (o->m_flags & SM_FIXEDKEY))
                    return true;
                if (o)
                    *o->var.m_key = *ptr1->var.m_key;
                *ptr1->var.m_key = ch;
            }
            M_SelectDone(ptr1);
            return true;
        }
        if ((flags & SM_WEAPONRANK) && set_weapon_active)
        {
            if (ch == key_menu_enter)
            {
                M_SelectDone(ptr1);
                return true;
            }
            if (ch >= '1' && ch <= '9' && ptr1->var.def)
            {
                int n = ch - '0';
                // If another choice holds the number, it takes this item's old one. With the first
                // choice 6 and the third 9, typing 9 on the first makes the third 6, so the nine
                // choices still hold the same set of numbers.
                for (setup_menu_t *s = weap_settings1; !(s->m_flags & SM_END); s++)
                    if ((s->m_flags & SM_WEAPONRANK) && s != ptr1 && s->var.def && *s->var.def->location.i == n)
                    {
                        *s->var.def->location.i = *ptr1->var.def->location.i;
                        break;
                    }
                *ptr1->var.def->location.i = n;
                M_SelectDone(ptr1);
            }
            return true;
        }
        if ((flags & SM_PALCOLOR) && set_auto_active)
        {
            if (ch == key_menu_down)
            {
                // The mask wraps at the edges of the 16 by 16 table: 15 + 1 gives 0. Adding 15
                // moves one step back without going negative, as 0 + 15 gives 15.
                color_palette_y = (color_palette_y + 1) & 15;
                StartSound(sfx_itemup);
                return true;
            }
            if (ch == key_menu_up)
            {
                color_palette_y = (color_palette_y + 15) & 15;
                StartSound(sfx_itemup);
                return true;
            }
            if (ch == key_menu_right)
            {
                color_palette_x = (color_palette_x + 1) & 15;
                StartSound(sfx_itemup);
                return true;
            }
            if (ch == key_menu_left)
            {
                color_palette_x = (color_palette_x + 15) & 15;
                StartSound(sfx_itemup);
                return true;
            }
            if (ch == key_menu_enter)
            {
                // The inverse of the split made when the item was opened: row 5, column 7 gives 5
                // * 16 + 7 = 87.
                if (ptr1->var.def)
                    *ptr1->var.def->location.i = color_palette_y * 16 + color_palette_x;
                M_SelectDone(ptr1);
                colorbox_active = false;
                return true;
            }
        }
        if (set_status_active || set_enemy_active || set_mess_active || set_chat_active)
        {
            // Reached by items the branches above did not take. Those that are not chat texts have
            // nothing more to edit, so the edit just ends.
            if (!(flags & SM_CHATTEXT))
            {
                M_SelectDone(ptr1);
                return true;
            }
            char *s = chat_string_buffer;
            if (!s)
            {
                M_SelectDone(ptr1);
                return true;
            }
            int len = (int)strlen(s);
            // Drawing may have shortened the text since the last key, so the cursor is brought
            // back inside before it is used as an index.
            if (chat_index > len)
                chat_index = len;
            if (ch == key_menu_backspace)
            {
                // Within the text this removes the character under the cursor: "ABC" with the
                // cursor at 1 becomes "AC". The length moved, len - chat_index, includes the
                // terminator. At the end of the text the last character goes instead.
                if (chat_index < len)
                    memmove(s + chat_index, s + chat_index + 1, len - chat_index);
                else if (len > 0)
                {
                    s[len - 1] = 0;
                    chat_index--;
                }
            }
            else if (ch == key_menu_left)
            {
                if (chat_index > 0)
                    chat_index--;
            }
            else if (ch == key_menu_right)
            {
                if (chat_index < len)
                    chat_index++;
            }
            else if (ch == key_menu_enter)
                M_SelectDone(ptr1);
            else if (ch >= 32 && ch <= 126 && chat_index <= 126)
            {
                char c = shiftdown ? shiftxform(ch) : (char)ch;
                // Typing replaces the character under the cursor and does not insert. At the end
                // of the text the old terminator is about to be overwritten, so a new one is
                // written behind it first.
                if (chat_index == len)
                    s[chat_index + 1] = 0;
                s[chat_index++] = c;
            }
            return true;
        }
    }

    // 3. Navigation.
    if (ch == key_menu_down)
    {
        // The flag on the old item is cleared while ptr1 still points at it; M_SelectDone sets it
        // on the new one.
        ptr1->m_flags &= ~SM_CURSOR;
        int guard = 0;
        // The end mark cannot take the cursor, so the loop passes over it and wraps to the start.
        // The guard stops the search after 256 steps on a page with no selectable item.
        do
        {
            if (current_setup_menu[set_menu_itemon].m_flags & SM_END)
                set_menu_itemon = 0;
            else
                set_menu_itemon++;
        } while ((current_setup_menu[set_menu_itemon].m_flags & SM_NOCURSOR) && ++guard < 256);
        M_SelectDone(current_setup_menu + set_menu_itemon);
        return true;
    }
    if (ch == key_menu_up)
    {
        ptr1->m_flags &= ~SM_CURSOR;
        int guard = 0;
        do
        {
            // From the first item the index runs forward to the end mark. That cannot take the
            // cursor, so the next turn steps back to the items before it.
            if (set_menu_itemon == 0)
                while (!(current_setup_menu[set_menu_itemon].m_flags & SM_END))
                    set_menu_itemon++;
            else
                set_menu_itemon--;
        } while ((current_setup_menu[set_menu_itemon].m_flags & SM_NOCURSOR) && ++guard < 256);
        M_SelectDone(current_setup_menu + set_menu_itemon);
        return true;
    }
    if (ch == key_menu_enter)
    {
        int flags = ptr1->m_flags;
        // The cursor stands on the end mark just when the page has no selectable item, and there
        // is then nothing to open.
        if (flags & SM_END)
            return true;
        if (flags & SM_NUMBER)
        {
            // Number entry starts empty, so typing replaces the old value. The warning is cleared
            // so that it does not carry over into the new edit.
            setup_gather = true;
            print_warning_about_changes = 0;
            gather_count = 0;
            gather_buffer[0] = 0;
        }
        else if ((flags & SM_PALCOLOR) && ptr1->var.def)
        {
            // Splits the stored colour into table coordinates: 87 is column 7, row 5. The mask
            // keeps both within 0 to 15 whatever the row holds.
            int v = *ptr1->var.def->location.i & 0xff;
            color_palette_x = v & 15;
            color_palette_y = v >> 4;
            colorbox_active = true;
        }
        else if ((flags & SM_CHATTEXT) && ptr1->var.def)
        {
            char **loc = ptr1->var.def->location.s;
            // The text moves into a block of 128 bytes so that it can grow while it is edited. It
            // is copied before the old block is freed, and the row then owns the new one, which is
            // also why a cancelled edit needs no clean-up.
            char *block = (char *)Z_Malloc(128, PU_STATIC, nullptr);
            snprintf(block, 128, "%s", *loc ? *loc : "");
            if (*loc)
                Z_Free(*loc);
            *loc = block;
            chat_string_buffer = block;
            chat_index = 0;
        }
        else if (flags & SM_RESETBUTTON)
            default_verify = true;
        // Set for each kind of item, so the reset button too counts as being edited until its
        // question is answered.
        ptr1->m_flags |= SM_EDITING;
        setup_select = true;
        StartSound(sfx_itemup);
        return true;
    }
    if (ch == key_menu_escape || ch == key_menu_backspace)
    {
        // Escape closes the menus altogether, while backspace returns to the setup menu. Both then
        // leave editing through StopEditing.
        if (ch == key_menu_escape)
            M_ClearMenus();
        else
        {
            M_SetupNextMenu(&SetupDef);
            StartSound(sfx_swtchn);
        }
        StopEditing(ptr1);
        return true;
    }
    if (ch == key_menu_left || ch == key_menu_right)
    {
        int want = ch == key_menu_left ? SM_PREVPAGE : SM_NEXTPAGE;
        // Looks for the page link from the cursor item onward, which works because links stand
        // behind the selectable items. Without a link the search ends at the end mark, and the key
        // is reported as unused here.
        for (setup_menu_t *s = ptr1;; s++)
        {
            if (s->m_flags & want)
            {
                // The cursor flag is cleared on the old page before current_setup_menu changes, or
                // that item would still be highlighted on return.
                ptr1->m_flags &= ~SM_CURSOR;
                current_setup_menu = s->var.menu;
                set_menu_itemon = FirstCursorItem(current_setup_menu);
                current_setup_menu[set_menu_itemon].m_flags |= SM_CURSOR;
                print_warning_about_changes = 0;
                StartSound(sfx_pstop);
                return true;
            }
            if (s->m_flags & SM_END)
                break;
        }
    }
    return false;
}

bool initdefaults_done;

} // namespace

// Covers the screen with a 64 by 64 floor texture. A lump that is absent or shorter than 64 * 64 =
// 4096 bytes is not drawn, and the screen stays as it was.
void M_DrawBackground(const char *flatname)
{
    int lump = W_CheckNumForName(flatname, ns_flats);
    if (lump < 0 || W_LumpLength(lump) < 64 * 64)
        return;
    const byte *src = (const byte *)W_CacheLumpNum(lump, PU_CACHE);
    byte *dest = screens[0];
    for (int y = 0; y < SCREENHEIGHT; y++)
        for (int x = 0; x < SCREENWIDTH; x += 64)
        {
            int n = SCREENWIDTH - x < 64 ? SCREENWIDTH - x : 64;
            memcpy(dest + y * SCREENWIDTH + x, src + (y & 63) * 64, n);
        }
}

// Connects the value items with their configuration rows, in both directions. The work is done on
// the first call alone, so it may be called both early and from M_Init.
void M_InitDefaults()
{
    if (initdefaults_done)
        return;
    initdefaults_done = true;
    for (int ss = ss_keys; ss <= ss_chat; ss++)
        for (setup_menu_t **page = setup_screens[ss]; *page; page++)
            for (setup_menu_t *s = *page; !(s->m_flags & SM_END); s++)
            {
                if (!(s->m_flags & VALUE_FLAGS))
                    continue;
                default_t *d = M_LookupDefault(s->var.name);
                // An unknown name is a mistake in the tables above. It is reported at start, since
                // the item would otherwise be used without a row later.
                if (!d)
                    I_Error("Could not find config variable \"%s\"", s->var.name);
                s->var.def = d;
                d->setup_menu = s;
            }
}

// Prepares the menus for use, and may be called again. State such as the cursor, prompt and
// quicksave slot is reset each time, while the changes to the tables for the game mode are made
// once.
void M_Init()
{
    static bool adjusted;
    M_InitDefaults();
    LoadFont();
    currentMenu = &MainDef;
    menuactive = false;
    itemOn = currentMenu->lastOn;
    whichSkull = 0;
    skullAnimCounter = 10;
    // View sizes 3 to 11 of screenblocks map to slider positions 0 to 8, and values outside are
    // held at the ends.
    screenSize = screenblocks - 3;
    if (screenSize < 0)
        screenSize = 0;
    if (screenSize > 8)
        screenSize = 8;
    messageToPrint = 0;
    messageString = nullptr;
    messageLastMenuActive = menuactive;
    quickSaveSlot = -1;

    // After the first call the switch gets a value that matches no case. Without this, each
    // further call would move the main menu down another 8 pixels.
    switch (adjusted ? indetermined : gamemode)
    {
    case commercial:
        // No read-this item: the quit item takes its place.
        MainMenu[4] = MainMenu[5];
        MainDef.numitems = 5;
        MainDef.y += 8;
        NewDef.prevMenu = &MainDef;
        ReadDef1.routine = M_DrawReadThis1;
        ReadDef1.x = 330;
        ReadDef1.y = 165;
        // Commercial mode has a single information page, so confirming it returns to the main menu
        // instead of opening the second.
        ReadMenu1[0].routine = M_FinishReadThis;
        break;
    case registered:
        EpiDef.numitems = 3;
        ReadDef2.y = 15;
        break;
    case shareware:
        EpiDef.numitems = 3;
        break;
    default:
        break;
    }
    adjusted = true;
    // Runs last and touches rows 1 to 3, so it does not disturb the quit item moved into row 4
    // above.
    M_ResetMenu();
}
