// The menus: the picture menus drawn over the game, the function keys of
// play, the yes/no prompts, the save-description editor, the text writer in
// the HUD font, and the table-driven setup screens that edit the
// configuration in place.
#pragma once

#include "d_event.h"

struct default_t;

// The fixed keys: Escape opens the menu, F1 the help pages.
extern int key_escape;
extern int key_help;

// ---------------------------------------------------------------------------
// Picture menus.

struct menuitem_t
{
    short status;          // -1 empty line, 0 disabled, 1 item, 2 slider (left/right)
    char name[10];         // the item's picture lump ("" = none)
    void (*routine)(int);  // called with the item number, or 0 / 1 on a slider
    char alphaKey;         // the letter that jumps to the item
};

struct menu_t
{
    short numitems;
    menu_t *prevMenu;      // where backspace goes
    menuitem_t *menuitems;
    void (*routine)();     // draws the menu before its items
    short x, y;            // the first item; items are 16 pixels apart
    short lastOn;          // the item last selected
};

void M_Init();
bool M_Responder(event_t *ev);
void M_Ticker();
void M_Drawer();
// Puts the main menu in the order traditional_menu asks for.
void M_ResetMenu();
// Opens the main menu (nothing when a menu is open).
void M_StartControlPanel();
void M_StartMessage(const char *string, void (*routine)(int), bool input);
void M_StopMessage();
void M_ClearMenus();
void M_SetupNextMenu(menu_t *menudef);
// The question of a saved game whose files differ: "y" loads it anyway.
void M_ForcedLoadGame(const char *msg);

// Text in the HUD font (upper-cased; '\n' starts a new line 12 pixels down).
void M_WriteText(int x, int y, const char *string);
int M_StringWidth(const char *string);
int M_StringHeight(const char *string);
void M_DrawThermo(int x, int y, int thermWidth, int thermDot);
void M_DrawSaveLoadBorder(int x, int y);

// State read by the frame composer and the tests.
extern menu_t *currentMenu;
extern short itemOn;
extern int messageToPrint;
extern const char *messageString;
extern int quickSaveSlot;
constexpr int SAVESTRINGSIZE = 24;
extern char savegamestrings[8][SAVESTRINGSIZE + 1];
extern bool saveStringEnter;
extern menu_t MainDef, EpiDef, NewDef, ReadDef1, ReadDef2, LoadDef, SaveDef, OptionsDef, SoundDef,
    MouseDef, SetupDef;

// ---------------------------------------------------------------------------
// Setup screens.

enum
{
    SM_CURSOR = 0x1,
    SM_EDITING = 0x2,
    SM_HEADING = 0x4,
    SM_TOGGLE = 0x8,
    SM_TEXTCOLOR = 0x10,
    SM_PALCOLOR = 0x20,
    SM_CHATTEXT = 0x40,
    SM_RESETBUTTON = 0x80,
    SM_PREVPAGE = 0x100,
    SM_NEXTPAGE = 0x200,
    SM_BINDING = 0x400,
    SM_WEAPONRANK = 0x800,
    SM_NUMBER = 0x1000,
    SM_NOCURSOR = 0x2000,
    SM_FIXEDKEY = 0x4000,
    SM_END = 0x8000,
};

enum setup_group
{
    m_null,
    m_scrn, // keys used in play
    m_map,  // automap keys
    m_menu, // menu keys
};

struct setup_menu_t
{
    const char *m_text; // label; may hold several lines
    int m_flags;
    setup_group m_group;
    short m_x, m_y;
    union
    {
        int *m_key;         // a binding's key variable
        const char *name;   // a value item's configuration key, until start-up
        default_t *def;     // ... then its defaults row
        setup_menu_t *menu; // the page a link leads to
    } var;
    int *m_mouse; // mouse button that also triggers a binding, or null
    int *m_joy;   // joystick button, or null
    void (*action)();
};

// The setup screens' state (for the tests).
extern bool setup_active;
extern bool setup_select;
extern bool default_verify;
extern bool colorbox_active;
extern setup_menu_t *current_setup_menu;
extern int set_menu_itemon;
extern int print_warning_about_changes;
extern setup_menu_t keys_settings1[], keys_settings2[], keys_settings3[], keys_settings4[];
extern setup_menu_t weap_settings1[], stat_settings1[], auto_settings1[], auto_settings2[];
extern setup_menu_t enem_settings1[], mess_settings1[], chat_settings1[];

// Binds the setup screens' value items to their defaults rows (first step of
// M_Init; an unknown key stops start-up).
void M_InitDefaults();
// Fills the whole screen with rows of a 64 x 64 flat (a missing or short
// flat leaves the screen as it is).
void M_DrawBackground(const char *flatname);
