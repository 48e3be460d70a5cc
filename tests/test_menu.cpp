// The picture menus on the sample game: the main-menu order, hot keys,
// event translation of the mouse and joystick, prompts, the save and load
// slots (descriptions read from files), the quick-save prompt's format, the
// function keys of play, and golden images of the main, skill and options
// menus, a setup screen and a prompt.
#include "test_menu_util.h"
#include "test_render_util.h"

#include "d_deh.h"
#include "d_main.h"
#include "g_game.h"
#include "w_predef.h"

#include <fstream>

using namespace menutest;

namespace
{
std::vector<byte> Frame()
{
    std::fill(screens[0], screens[0] + SCREENWIDTH * SCREENHEIGHT, 0);
    M_Drawer();
    return std::vector<byte>(screens[0], screens[0] + SCREENWIDTH * SCREENHEIGHT);
}
} // namespace

TEST_F(MenuTest, MainMenuOrderFollowsTraditionalMenu)
{
    // The sample game is commercial: no read-this item, five items.
    M_StartControlPanel();
    ASSERT_EQ(currentMenu, &MainDef);
    ASSERT_EQ(MainDef.numitems, 5);
    auto names = [] {
        std::string s;
        for (int i = 0; i < MainDef.numitems; i++)
            s += std::string(MainDef.menuitems[i].name) + " ";
        return s;
    };
    EXPECT_EQ(names(), "M_NGAME M_LOADG M_SAVEG M_OPTION M_QUITG ");
    traditional_menu = 1;
    M_ResetMenu();
    EXPECT_EQ(names(), "M_NGAME M_OPTION M_LOADG M_SAVEG M_QUITG ");
    // 'o' selects options, now the second item, and Enter opens it.
    EXPECT_TRUE(Key('o'));
    EXPECT_EQ(itemOn, 1);
    EXPECT_TRUE(Key(KEYD_ENTER));
    EXPECT_EQ(currentMenu, &OptionsDef);
    traditional_menu = 0;
    M_ResetMenu();
    EXPECT_EQ(names(), "M_NGAME M_LOADG M_SAVEG M_OPTION M_QUITG ");
}

TEST_F(MenuTest, HotKeysSearchAfterTheCurrentItemAndNavigationWraps)
{
    M_StartControlPanel();
    Key(KEYD_ENTER); // new game: the commercial game goes straight to the skills
    ASSERT_EQ(currentMenu, &NewDef);
    EXPECT_EQ(itemOn, default_skill - 1);
    itemOn = 0;
    Key('h');
    EXPECT_STREQ(ItemName(), "M_ROUGH");
    Key('h');
    EXPECT_STREQ(ItemName(), "M_HURT");
    Key('h');
    EXPECT_STREQ(ItemName(), "M_ROUGH");
    EXPECT_FALSE(Key('z')) << "a key no item answers to is left to the game";
    itemOn = 4;
    Key(key_menu_down);
    EXPECT_EQ(itemOn, 0);
    Key(key_menu_up);
    EXPECT_EQ(itemOn, 4);
    // Backspace goes back to the main menu (there is no episode menu).
    Key(key_menu_backspace);
    EXPECT_EQ(currentMenu, &MainDef);
    // The options menu skips its empty line.
    M_SetupNextMenu(&OptionsDef);
    itemOn = 3;
    Key(key_menu_down);
    EXPECT_EQ(itemOn, 5);
    Key(key_menu_up);
    EXPECT_EQ(itemOn, 3);
    Key(key_menu_escape);
    EXPECT_FALSE(menuactive);
}

TEST_F(MenuTest, ChoosingASkillStartsTheGameAndRemembersIt)
{
    M_StartControlPanel();
    Key('n');
    Key(KEYD_ENTER);
    ASSERT_EQ(currentMenu, &NewDef);
    Key('u');
    Key(KEYD_ENTER);
    EXPECT_FALSE(menuactive);
    EXPECT_EQ(gameaction, ga_newgame);
    EXPECT_EQ(d_skill, sk_hard);
    EXPECT_EQ(d_episode, 1);
    EXPECT_EQ(d_map, 1);
    EXPECT_EQ(default_skill, 4);

    // Nightmare asks first; only "y" starts it.
    gameaction = ga_nothing;
    M_StartControlPanel();
    EXPECT_EQ(NewDef.lastOn, 3);
    M_SetupNextMenu(&NewDef);
    itemOn = 4;
    Key(KEYD_ENTER);
    ASSERT_TRUE(messageToPrint);
    EXPECT_FALSE(Key('x')) << "a question takes only space, n, y and Escape";
    EXPECT_TRUE(messageToPrint);
    EXPECT_TRUE(Key('n'));
    EXPECT_FALSE(messageToPrint);
    EXPECT_FALSE(menuactive) << "answering closes every menu";
    EXPECT_EQ(gameaction, ga_nothing);
    M_StartControlPanel();
    M_SetupNextMenu(&NewDef);
    itemOn = 4;
    Key(KEYD_ENTER);
    Key('y');
    EXPECT_EQ(gameaction, ga_newgame);
    EXPECT_EQ(d_skill, sk_nightmare);
    EXPECT_EQ(default_skill, 5);
}

TEST_F(MenuTest, RefusalsShowTheirMessages)
{
    struct Case
    {
        bool net, recording, user;
        void (*open)();
        const char *text;
    } cases[] = {
        {true, false, true, [] { Key('n'), Key(KEYD_ENTER); }, "you can't start a new game\nwhile in a network game."},
        {false, true, true, [] { Key('n'), Key(KEYD_ENTER); }, "you can't start a new game\nwhile recording a demo!"},
        {true, false, true, [] { Key('l'), Key(KEYD_ENTER); }, "you can't do load while in a net game!"},
        {false, true, true, [] { Key('l'), Key(KEYD_ENTER); }, "you can't load a game\nwhile recording a demo!"},
        {false, false, false, [] { Key('s'), Key(KEYD_ENTER); }, "you can't save if you aren't playing!"},
    };
    for (const Case &c : cases)
    {
        netgame = c.net;
        demorecording = c.recording;
        usergame = c.user;
        M_ClearMenus();
        M_StartControlPanel();
        c.open();
        ASSERT_TRUE(messageToPrint) << c.text;
        EXPECT_EQ(std::string(messageString).find(c.text), 0u) << messageString;
        EXPECT_TRUE(Key('q')) << "any key ends a message without a question";
        EXPECT_FALSE(messageToPrint);
    }
}

TEST_F(MenuTest, MouseStepsEveryThirtyUnitsAndJoystickRepeats)
{
    M_StartControlPanel();
    itemOn = 0;
    EXPECT_FALSE(Mouse(0, 0, -29));
    EXPECT_TRUE(Mouse(0, 0, -2)) << "31 units down make one step";
    EXPECT_EQ(itemOn, 1);
    fake_time += 6;
    EXPECT_FALSE(Mouse(0, 0, -29)) << "the reference moved by 30";
    EXPECT_TRUE(Mouse(0, 0, -2));
    EXPECT_EQ(itemOn, 2);
    EXPECT_FALSE(Mouse(0, 0, -40)) << "too soon after a step";
    fake_time += 6;
    EXPECT_TRUE(Mouse(0, 0, 100));
    EXPECT_EQ(itemOn, 1) << "one step up however far it moved";

    // Holding the joystick: right again after 2 tics, down after 5.
    M_SetupNextMenu(&SoundDef);
    itemOn = 0;
    int vol = snd_SfxVolume = 5;
    fake_time += 20;
    EXPECT_TRUE(Joy(0, 1, 0));
    EXPECT_FALSE(Joy(0, 1, 0));
    fake_time += 1;
    EXPECT_FALSE(Joy(0, 1, 0));
    fake_time += 2;
    EXPECT_TRUE(Joy(0, 1, 0));
    EXPECT_EQ(snd_SfxVolume, vol + 2);
    fake_time += 3;
    EXPECT_TRUE(Joy(0, 0, 1));
    EXPECT_EQ(itemOn, 2);
    fake_time += 3;
    EXPECT_FALSE(Joy(0, 0, 1));
    fake_time += 3;
    EXPECT_TRUE(Joy(2, 0, 0)) << "button 2 is backspace";
    EXPECT_EQ(currentMenu, &OptionsDef);
}

TEST_F(MenuTest, SlotDescriptionsAreReadBoundedAndTerminated)
{
    snprintf(savegamename, sizeof savegamename, "menusav");
    char name[512];
    // Slot 0: a long description without a terminator; slot 2: three bytes.
    G_SaveGameName(name, sizeof name, 0);
    {
        std::ofstream f(name, std::ios::binary);
        f << std::string(40, 'A');
    }
    G_SaveGameName(name, sizeof name, 2);
    {
        std::ofstream f(name, std::ios::binary);
        f << "ab\0";
    }
    M_StartControlPanel();
    Key('l');
    Key(KEYD_ENTER);
    ASSERT_EQ(currentMenu, &LoadDef);
    EXPECT_EQ(std::string(savegamestrings[0]), std::string(24, 'A'));
    EXPECT_STREQ(savegamestrings[1], "empty slot");
    EXPECT_EQ(LoadDef.menuitems[1].status, 0) << "an empty slot cannot be loaded";
    EXPECT_STREQ(savegamestrings[2], "ab");
    EXPECT_EQ(LoadDef.menuitems[2].status, 1);
    Frame(); // draws all eight slots

    // Loading slot 2.
    itemOn = 2;
    Key(KEYD_ENTER);
    EXPECT_EQ(gameaction, ga_loadgame);
    EXPECT_EQ(savegameslot, 2);
    EXPECT_FALSE(menuactive);
}

TEST_F(MenuTest, SaveDescriptionEntryAndQuickSave)
{
    snprintf(savegamename, sizeof savegamename, "menusav");
    usergame = true;
    gamestate = GS_LEVEL;
    M_StartControlPanel();
    Key('s');
    Key(KEYD_ENTER);
    ASSERT_EQ(currentMenu, &SaveDef);
    itemOn = 3;
    Key(KEYD_ENTER);
    ASSERT_TRUE(saveStringEnter);
    EXPECT_STREQ(savegamestrings[3], "") << "the empty-slot text is cleared";
    Keys("my base");
    Key(key_menu_backspace);
    Keys("e");
    EXPECT_STREQ(savegamestrings[3], "MY BASE");
    // Escape restores the old text; the second try keeps going to 23
    // characters at most.
    Key(key_menu_escape);
    EXPECT_FALSE(saveStringEnter);
    EXPECT_STREQ(savegamestrings[3], "empty slot");
    Key(KEYD_ENTER);
    Keys("iiiiiiiiiiiiiiiiiiiiiiiiiiiiiii");
    ASSERT_LT(M_StringWidth("IIIIIIIIIIIIIIIIIIIIII"), 176) << "the test wants a narrow letter";
    EXPECT_EQ(strlen(savegamestrings[3]), 23u);
    while (savegamestrings[3][0])
        Key(key_menu_backspace);
    Keys("keep");
    Key(KEYD_ENTER);
    EXPECT_FALSE(menuactive);
    EXPECT_TRUE(sendsave);
    EXPECT_EQ(savegameslot, 3);
    EXPECT_STREQ(savedescription, "KEEP");

    // Quick save without a slot opens the save menu; the slot chosen there
    // becomes the quick-save slot, and the next quick save asks about it.
    sendsave = false;
    EXPECT_TRUE(Key(key_quicksave));
    ASSERT_TRUE(menuactive);
    EXPECT_EQ(currentMenu, &SaveDef);
    EXPECT_EQ(quickSaveSlot, -2);
    itemOn = 5;
    Key(KEYD_ENTER);
    Keys("quick");
    Key(KEYD_ENTER);
    EXPECT_EQ(quickSaveSlot, 5);
    sendsave = false;
    Key(key_quicksave);
    ASSERT_TRUE(messageToPrint);
    EXPECT_STREQ(messageString, "quicksave over your game named\n\n'QUICK'?\n\npress y or n.");
    Key('y');
    EXPECT_TRUE(sendsave);
    EXPECT_EQ(savegameslot, 5);
}

TEST_F(MenuTest, PatchedPromptTextsAreNeverAFreeFormat)
{
    quickSaveSlot = 1;
    snprintf(savegamestrings[1], sizeof savegamestrings[1], "slot one");
    usergame = true;
    gamestate = GS_LEVEL;
    const char *saved = s_QSPROMPT;
    struct Case
    {
        const char *text;
        const char *shown;
    } cases[] = {
        {"save '%s' now? 100%%", "save 'slot one' now? 100%"},
        {"%s%s%s%s", nullptr},
        {"%n%s", nullptr},
        {"%d", nullptr},
        {"no conversion", nullptr},
    };
    for (const Case &c : cases)
    {
        s_QSPROMPT = c.text;
        M_ClearMenus();
        messageToPrint = 0;
        Key(key_quicksave);
        ASSERT_TRUE(messageToPrint) << c.text;
        EXPECT_STREQ(messageString,
                     c.shown ? c.shown : "quicksave over your game named\n\n'slot one'?\n\npress y or n.")
            << c.text;
    }
    s_QSPROMPT = saved;
}

TEST_F(MenuTest, FunctionKeysOfPlay)
{
    // F1 opens the single help page of the commercial game.
    EXPECT_TRUE(Key(key_help));
    EXPECT_TRUE(menuactive);
    EXPECT_EQ(currentMenu, &ReadDef1);
    Frame();
    EXPECT_TRUE(inhelpscreens);
    Key(KEYD_ENTER);
    EXPECT_EQ(currentMenu, &MainDef);
    M_ClearMenus();

    // Gamma steps and wraps with its message.
    usegamma = 3;
    Key(key_gamma);
    EXPECT_EQ(usegamma, 4);
    EXPECT_STREQ(players[0].message, "Gamma correction level 4");
    Key(key_gamma);
    EXPECT_EQ(usegamma, 0);
    EXPECT_STREQ(players[0].message, "Gamma correction OFF");

    // Messages.
    show_messages = 1;
    Key(key_messages);
    EXPECT_EQ(show_messages, 0);
    EXPECT_STREQ(players[0].message, "Messages OFF");

    // The HUD key on a full view cycles the HUD, toggling the layout each
    // time it wraps; on a smaller view it first enlarges it.
    screenblocks = 8;
    M_Init();
    hud_displayed = 0;
    Key(key_hud);
    EXPECT_EQ(screenblocks, 11);
    EXPECT_EQ(hud_displayed, 1);
    hud_active = 1;
    hud_distributed = 0;
    Key(key_hud);
    EXPECT_EQ(hud_active, 2);
    Key(key_hud);
    EXPECT_EQ(hud_active, 0);
    EXPECT_EQ(hud_distributed, 1);
    automapactive = true;
    EXPECT_FALSE(Key(key_hud)) << "on the automap the key is the game's";
    automapactive = false;

    // The end-game question starts the title cycle on "y".
    Key(key_endgame);
    ASSERT_TRUE(messageToPrint);
    EXPECT_STREQ(messageString, "are you sure you want to end the game?\n\npress y or n.");
    Key('y');
    EXPECT_FALSE(menuactive);
    EXPECT_TRUE(advancedemo);

    // The quit question: one of the fourteen texts, then the fixed line.
    gametic = 14 * 5;
    Key(key_quit);
    ASSERT_TRUE(messageToPrint);
    EXPECT_EQ(std::string(messageString), std::string(s_QUITMSG) + "\n\n(press y to quit)");
    Key('n');
    EXPECT_FALSE(menuactive);
}

TEST_F(MenuTest, BackgroundSkipsAShortFlat)
{
    // A flat shorter than 64 x 64 leaves the screen alone.
    wadkit::Wad wad = wadkit::fixture::base_resources();
    int fend = wad.index_of("F_END");
    ASSERT_GE(fend, 0);
    wad.lumps.insert(wad.lumps.begin() + fend, wadkit::Lump{"SHORTF", wadkit::Bytes(100, 7)});
    wad.lumps.insert(wad.lumps.begin() + fend, wadkit::Lump{"FULLF", wadkit::Bytes(4096, 9)});
    gametest::LoadWad(wad, "menu_flats");
    std::fill(screens[0], screens[0] + SCREENWIDTH * SCREENHEIGHT, 1);
    M_DrawBackground("SHORTF");
    EXPECT_EQ(std::count(screens[0], screens[0] + SCREENWIDTH * SCREENHEIGHT, 1), SCREENWIDTH * SCREENHEIGHT);
    M_DrawBackground("NOSUCHF");
    EXPECT_EQ(std::count(screens[0], screens[0] + SCREENWIDTH * SCREENHEIGHT, 1), SCREENWIDTH * SCREENHEIGHT);
    M_DrawBackground("FULLF");
    EXPECT_EQ(std::count(screens[0], screens[0] + SCREENWIDTH * SCREENHEIGHT, 9), SCREENWIDTH * SCREENHEIGHT);
}

TEST_F(MenuTest, TextWriterAdvancesAndMeasures)
{
    int a = M_StringWidth("A");
    ASSERT_GT(a, 0);
    EXPECT_EQ(M_StringWidth("a a"), 2 * a + 4) << "upper-cased; a space advances 4";
    EXPECT_EQ(M_StringHeight("one\ntwo\nthree"), 3 * M_StringHeight("x"));
    // Drawing stops before a glyph passes the right edge, never outside.
    std::fill(screens[0], screens[0] + SCREENWIDTH * SCREENHEIGHT, 0);
    M_WriteText(300, 10, "WWWWWWWW\nW");
    M_WriteText(-5, 195, "clipped");
    int inked = (int)std::count_if(screens[0], screens[0] + SCREENWIDTH * SCREENHEIGHT, [](byte b) { return b; });
    EXPECT_GT(inked, 0);
}

TEST_F(MenuTest, GoldenMainSkillOptionsAndPrompt)
{
    M_StartControlPanel();
    rtest::ExpectGolden("menu_main", Frame());
    Key(KEYD_ENTER);
    ASSERT_EQ(currentMenu, &NewDef);
    rtest::ExpectGolden("menu_skill", Frame());
    Key(key_menu_backspace);
    Key('o');
    Key(KEYD_ENTER);
    ASSERT_EQ(currentMenu, &OptionsDef);
    rtest::ExpectGolden("menu_options", Frame());
    M_ClearMenus();
    Key(key_endgame);
    rtest::ExpectGolden("menu_prompt", Frame());
}

TEST_F(MenuTest, SampleGameHasEveryMenuPictureAndEachFitsWhereItIsDrawn)
{
    // Name and the place the menus draw it (items at their menu's x and
    // the row of their index; titles where their menu puts them).
    struct Pic
    {
        const char *name;
        int x, y;
    } pics[] = {
        {"M_VORN", 94, 2},     {"M_NGAME", 97, 72},   {"M_LOADG", 97, 88},    {"M_SAVEG", 97, 104},
        {"M_OPTION", 97, 120}, {"M_QUITG", 97, 136},  {"M_RDTHIS", 97, 136},  {"M_NEWG", 96, 14},
        {"M_SKILL", 54, 38},   {"M_JKILL", 48, 63},   {"M_ROUGH", 48, 79},    {"M_HURT", 48, 95},
        {"M_ULTRA", 48, 111},  {"M_NMARE", 48, 127},  {"M_EPISOD", 54, 38},   {"M_EPI1", 48, 63},
        {"M_EPI2", 48, 79},    {"M_EPI3", 48, 95},    {"M_EPI4", 48, 111},    {"M_OPTTTL", 108, 15},
        {"M_SETUP", 60, 37},   {"M_ENDGAM", 60, 53},  {"M_MESSG", 60, 69},    {"M_MSGON", 180, 69},
        {"M_MSGOFF", 180, 69}, {"M_SCRNSZ", 60, 85},  {"M_MSENS", 60, 117},   {"M_SVOL", 60, 133},
        {"M_SFXVOL", 80, 64},  {"M_MUSVOL", 80, 96},  {"M_HORSEN", 60, 64},   {"M_VERSEN", 60, 96},
        {"M_KEYBND", 59, 37},  {"M_WEAP", 59, 53},    {"M_STAT", 59, 69},     {"M_AUTO", 59, 85},
        {"M_ENEM", 59, 101},   {"M_MESS", 59, 117},   {"M_CHAT", 59, 133},    {"M_KEYBND", 84, 2},
        {"M_WEAP", 109, 2},    {"M_STAT", 59, 2},     {"M_AUTO", 109, 2},     {"M_ENEM", 114, 2},
        {"M_MESS", 103, 2},    {"M_CHAT", 83, 2},     {"M_SKULL1", 65, 67},   {"M_SKULL2", 2, 0},
        {"M_THERML", 60, 101}, {"M_THERMM", 68, 101}, {"M_THERMR", 268, 96},  {"M_THERMO", 260, 96},
        {"M_LSLEFT", 72, 41},  {"M_LSCNTR", 80, 41},  {"M_LSRGHT", 272, 153}, {"M_BUTT1", 301, 3},
        {"M_BUTT2", 301, 3},   {"M_COLORS", 91, 31},  {"M_PALNO", 251, 31},   {"M_SKULL1", 298, 160},
        {"HELP2", 0, 0},       {"CREDIT", 0, 0},
    };
    for (const Pic &p : pics)
    {
        int lump = W_CheckNumForName(p.name);
        ASSERT_GE(lump, 0) << p.name;
        EXPECT_GE(lump, NUMPREDEFLUMPS) << p.name << " is only the engine's built-in picture";
        patchinfo_t info;
        ASSERT_TRUE(V_PatchInfoNum(lump, &info)) << p.name;
        int x0 = p.x - info.leftoffset, y0 = p.y - info.topoffset;
        EXPECT_TRUE(x0 >= 0 && y0 >= 0 && x0 + info.width <= SCREENWIDTH && y0 + info.height <= SCREENHEIGHT)
            << p.name << " at " << p.x << "," << p.y << " is " << info.width << "x" << info.height;
    }
    // The colour grid marks colour y * 16 + x in the cell the chooser's
    // cursor frames: its inside starts at (96 + 8x, 36 + 8y) on the screen.
    std::fill(screens[0], screens[0] + SCREENWIDTH * SCREENHEIGHT, 0);
    V_DrawPatchName(91, 31, 0, "M_COLORS");
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++)
            EXPECT_EQ(screens[0][(36 + 8 * y + 3) * SCREENWIDTH + 96 + 8 * x + 3], y * 16 + x) << x << "," << y;
}
