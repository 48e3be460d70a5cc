// The setup screens on the sample game: key, mouse and joystick bindings
// with their swaps and refusals, numbers and their ranges, weapon ranks,
// the palette grid, chat strings, the pending-change warning, reset to
// defaults, rows an OPTIONS lump set, the configuration file written after
// the edits, and golden images of the key-binding screen and the key-help
// page.
#include "test_menu_util.h"
#include "test_render_util.h"

#include "d_deh.h"

#include <fstream>
#include <map>
#include <sstream>

using namespace menutest;

namespace
{
// Opens setup screen number n (0 keys .. 6 chat) through the menus.
void OpenSetup(int n)
{
    M_ClearMenus();
    M_StartControlPanel();
    MenuTest::Key('o');
    MenuTest::Key(KEYD_ENTER);
    ASSERT_EQ(currentMenu, &OptionsDef);
    itemOn = 0;
    MenuTest::Key(KEYD_ENTER);
    ASSERT_EQ(currentMenu, &SetupDef);
    itemOn = (short)n;
    MenuTest::Key(KEYD_ENTER);
    ASSERT_TRUE(setup_active);
}

// Moves the cursor down to the item labelled text on the page shown.
void CursorTo(const char *text)
{
    for (int guard = 0; guard < 64; guard++)
    {
        const setup_menu_t &s = current_setup_menu[set_menu_itemon];
        if (s.m_text && !strcmp(s.m_text, text))
            return;
        MenuTest::Key(key_menu_down);
    }
    FAIL() << "no item " << text;
}

std::vector<byte> Frame()
{
    std::fill(screens[0], screens[0] + SCREENWIDTH * SCREENHEIGHT, 0);
    M_Drawer();
    return std::vector<byte>(screens[0], screens[0] + SCREENWIDTH * SCREENHEIGHT);
}

std::string FileText(const std::string &path)
{
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}
} // namespace

TEST_F(MenuTest, KeyBindingsSwapWithinTheirGroupAndFixedKeysRefuse)
{
    OpenSetup(0);
    ASSERT_EQ(current_setup_menu, keys_settings1);
    EXPECT_STREQ(current_setup_menu[set_menu_itemon].m_text, "FORWARD") << "the heading is skipped";
    int up = key_up, down = key_down;

    // FORWARD takes BACKWARD's key; BACKWARD gets FORWARD's old one.
    Key(KEYD_ENTER);
    EXPECT_TRUE(setup_select);
    Key(down);
    EXPECT_FALSE(setup_select);
    EXPECT_EQ(key_up, down);
    EXPECT_EQ(key_down, up);

    // A key a menu binding uses (another group) leaves both bound.
    CursorTo("TURN LEFT");
    Key(KEYD_ENTER);
    Key(key_menu_enter);
    EXPECT_EQ(key_left, key_menu_enter);
    EXPECT_EQ(key_menu_enter, KEYD_ENTER);

    // The fixed help key is refused: the item keeps waiting; the menu's
    // Escape binding cancels.
    CursorTo("TURN RIGHT");
    int right = key_right;
    Key(KEYD_ENTER);
    Key(key_help);
    EXPECT_TRUE(setup_select);
    EXPECT_EQ(key_right, right);
    Key(key_menu_escape);
    EXPECT_FALSE(setup_select);
    EXPECT_EQ(key_right, right);
    EXPECT_TRUE(setup_active) << "Escape while changing only cancels the change";

    // Joystick button 2 on STRAFE: the binding that held it gives it up for
    // STRAFE's old button.
    CursorTo("STRAFE");
    joyb_strafe = 1;
    joyb_speed = 2;
    joyb_use = 3;
    joyb_fire = 0;
    Key(KEYD_ENTER);
    Joy(4, 0, 0); // button 3 (bit 4)
    EXPECT_EQ(joyb_strafe, 2);
    EXPECT_EQ(joyb_speed, 1);
    // A joystick press on a binding without a joystick button waits on.
    CursorTo("AUTORUN");
    Key(KEYD_ENTER);
    fake_time += 10;
    Joy(1, 0, 0);
    EXPECT_TRUE(setup_select);
    Key(key_menu_escape);

    // Pages: right goes to the next page, left back.
    Key(key_menu_right);
    EXPECT_EQ(current_setup_menu, keys_settings2);
    EXPECT_STREQ(current_setup_menu[set_menu_itemon].m_text, "PAUSE") << "hidden fixed keys never get the cursor";
    Key(key_menu_left);
    EXPECT_EQ(current_setup_menu, keys_settings1);

    // Backspace leaves the screen for the setup menu.
    Key(key_menu_backspace);
    EXPECT_FALSE(setup_active);
    EXPECT_EQ(currentMenu, &SetupDef);
}

TEST_F(MenuTest, ResetOnTheKeyScreenRestoresEveryPageAndTheButtons)
{
    OpenSetup(0);
    key_up = 'w';
    key_map_grid = 'x';
    key_quit = 'q';
    mouseb_fire = 2;
    joyb_use = 0;
    key_setup = 42;
    CursorTo("FORWARD");
    while (!(current_setup_menu[set_menu_itemon].m_flags & SM_RESETBUTTON))
        Key(key_menu_down);
    Key(KEYD_ENTER);
    EXPECT_TRUE(default_verify);
    EXPECT_TRUE(Key('x')) << "the question takes only y and n";
    EXPECT_TRUE(default_verify);
    Key('y');
    EXPECT_FALSE(default_verify);
    EXPECT_EQ(key_up, 173);
    EXPECT_EQ(key_map_grid, 103);
    EXPECT_EQ(key_quit, 196);
    EXPECT_EQ(mouseb_fire, 0);
    EXPECT_EQ(joyb_use, 3);
    EXPECT_EQ(key_setup, 42) << "no item edits key_setup";
}

TEST_F(MenuTest, NumbersKeepTheirRange)
{
    OpenSetup(2);
    CursorTo("HEALTH LOW/OK");
    int before = health_red;
    // "-5" is out of 0..200: refused with the warning.
    Key(KEYD_ENTER);
    Keys("-5");
    Key(KEYD_ENTER);
    EXPECT_EQ(health_red, before);
    EXPECT_GT(print_warning_about_changes, 0);
    Frame(); // the warning line is drawn
    // Enter with nothing typed keeps the value.
    Key(KEYD_ENTER);
    Key(KEYD_ENTER);
    EXPECT_EQ(health_red, before);
    // Five characters at most; backspace removes one.
    Key(KEYD_ENTER);
    Keys("150");
    Key(KEYD_ENTER);
    EXPECT_EQ(health_red, 150);
    Key(KEYD_ENTER);
    Keys("123456");
    Key(key_menu_backspace);
    Keys("9");
    Key(KEYD_ENTER);
    EXPECT_EQ(health_red, 150) << "12349 is out of range";
    EXPECT_GT(print_warning_about_changes, 0);
    Key(key_menu_down);
    EXPECT_EQ(print_warning_about_changes, 0) << "moving the cursor clears the warning";
}

TEST_F(MenuTest, WeaponRanksSwapAndTogglesWaitForTheNextGame)
{
    OpenSetup(1);
    for (int i = 0; i < 9; i++)
        weapon_preferences[0][i] = i + 1;
    CursorTo("1ST CHOICE WEAPON");
    Key(KEYD_ENTER);
    Key('4');
    EXPECT_EQ(weapon_preferences[0][0], 4);
    EXPECT_EQ(weapon_preferences[0][3], 1);

    // During demo playback a toggle changes the saved default only.
    demoplayback = true;
    default_weapon_recoil = 0;
    weapon_recoil = 0;
    CursorTo("ENABLE RECOIL");
    Key(KEYD_ENTER);
    Key(KEYD_ENTER);
    EXPECT_EQ(default_weapon_recoil, 1);
    EXPECT_EQ(weapon_recoil, 0);
    EXPECT_GT(print_warning_about_changes, 0);
    // In a single-player game it changes the running game too.
    demoplayback = false;
    Key(KEYD_ENTER);
    Key(KEYD_ENTER);
    EXPECT_EQ(default_weapon_recoil, 0);
    EXPECT_EQ(weapon_recoil, 0);
    Key(KEYD_ENTER);
    Key(KEYD_ENTER);
    EXPECT_EQ(default_weapon_recoil, 1);
    EXPECT_EQ(weapon_recoil, 1);
}

TEST_F(MenuTest, PaletteGridWrapsAndWadSetColoursAreSkipped)
{
    // An OPTIONS lump sets the background colour: its item is drawn but
    // the cursor passes over it.
    const char lump[] = "mapcolor_back 5\n";
    M_ApplyOptionsLump(lump, sizeof lump - 1);
    EXPECT_EQ(mapcolor_back, 5);
    OpenSetup(3);
    EXPECT_STREQ(current_setup_menu[set_menu_itemon].m_text, "grid lines");
    Key(key_menu_up);
    Key(key_menu_down);
    EXPECT_STREQ(current_setup_menu[set_menu_itemon].m_text, "grid lines");

    mapcolor_grid = 16 * 15 + 0; // row 15, column 0
    Key(KEYD_ENTER);
    Key(key_menu_left); // column 0 -> 15
    Key(key_menu_down); // row 15 -> 0
    Frame();            // the grid with its cursor
    Key(KEYD_ENTER);
    EXPECT_EQ(mapcolor_grid, 15);
    EXPECT_FALSE(setup_select);
}

TEST_F(MenuTest, ChatStringsAreEditedInPlaceWithinTheirBlock)
{
    OpenSetup(6);
    CursorTo("1");
    ASSERT_STREQ(chat_macros[1], "I'm ready to kick butt!");
    Key(KEYD_ENTER);
    // Typing overwrites from the first character; Shift gives capitals.
    Keys("we");
    event_t shift{ev_keydown, KEYD_RSHIFT, 0, 0};
    M_Responder(&shift);
    Keys("1");
    event_t unshift{ev_keyup, KEYD_RSHIFT, 0, 0};
    M_Responder(&unshift);
    EXPECT_STREQ(chat_macros[1], "we! ready to kick butt!");
    Key(key_menu_backspace); // deletes the character at the edit position
    EXPECT_STREQ(chat_macros[1], "we!ready to kick butt!");
    Key(KEYD_ENTER);
    EXPECT_FALSE(setup_select);

    // A long macro stops at 127 characters; drawing it while editing cuts
    // its end until it fits the screen.
    CursorTo("2");
    Key(KEYD_ENTER);
    for (int i = 0; i < 200; i++)
        Key('a' + i % 26);
    EXPECT_EQ(strlen(chat_macros[2]), 127u);
    Frame();
    EXPECT_LT(strlen(chat_macros[2]), 127u);
    Key(KEYD_ENTER);
    Frame();
}

TEST_F(MenuTest, EditsAreWrittenToTheConfigurationFile)
{
    OpenSetup(0);
    int down = key_down;
    Key(KEYD_ENTER);
    Key(down);
    Key(key_menu_escape);
    EXPECT_FALSE(menuactive);
    OpenSetup(2);
    CursorTo("HEALTH LOW/OK");
    Key(KEYD_ENTER);
    Keys("40");
    Key(KEYD_ENTER);
    Key(key_menu_escape);
    OpenSetup(6);
    CursorTo("3");
    Key(KEYD_ENTER);
    Keys("Go");
    Key(KEYD_ENTER);
    Key(key_menu_escape);
    ASSERT_TRUE(M_SaveDefaults());
    // The file's settings, as name and value.
    std::map<std::string, std::string> set;
    std::istringstream in(FileText(cfg));
    for (std::string line; std::getline(in, line);)
    {
        size_t sp = line.find_first_of(" \t");
        if (line.empty() || line[0] == '#' || line[0] == ';' || sp == std::string::npos)
            continue;
        set[line.substr(0, sp)] = line.substr(line.find_first_not_of(" \t", sp));
    }
    EXPECT_EQ(set["key_up"], "175");
    EXPECT_EQ(set["key_down"], "173");
    EXPECT_EQ(set["health_red"], "40");
    EXPECT_EQ(set["chatmacro3"], "\"Gom not looking too good!\"");
}

TEST_F(MenuTest, GoldenKeyBindingsAndKeyHelp)
{
    OpenSetup(0);
    rtest::ExpectGolden("menu_setup_keys", Frame());
    M_ClearMenus();
    Key(key_help);
    rtest::ExpectGolden("menu_keyhelp", Frame());
}
