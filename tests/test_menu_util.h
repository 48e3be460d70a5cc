// Fixture of the menu tests: the sample game's data as the lump directory,
// the built-in configuration, the framebuffer and the menus started; keys,
// mouse motion and joystick presses handed to the menu as events.
#pragma once

#include "test_game_util.h"
#include "test_wad_util.h"

#include "d_iwad.h"
#include "i_system.h"
#include "m_argv.h"
#include "m_menu.h"
#include "m_misc.h"
#include "v_video.h"
#include "vornstat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace menutest
{
inline int fake_time;

struct MenuTest : ::testing::Test
{
    wadtest::TempDir dir;
    std::string cfg;
    std::string argcfg;
    char *argv[4] = {};

    void SetUp() override
    {
        Z_Init();
        gametest::ResetGame(commercial);
        cfg = dir / "menu.cfg";
        static char arg0[] = "tavlin", argc[] = "-config";
        static std::string cfgarg;
        cfgarg = cfg;
        argv[0] = arg0;
        argv[1] = argc;
        argv[2] = cfgarg.data();
        myargc = 3;
        myargv = argv;
        M_LoadDefaults();
        static std::string path = std::string(TAVLIN_BINARY_DIR) + "/data/tavlin.wad";
        static const char *names[] = {path.c_str(), nullptr};
        static int sources[] = {source_iwad, 0};
        W_InitMultipleFiles(names, sources);
        V_Init();
        V_InitColorTranslation();
        fake_time += 100000; // past every repeat time of an earlier case
        I_GetTime = [] { return fake_time; };
        snprintf(basesavegame, sizeof basesavegame, "%s", dir.path.c_str());
        M_Init();
        // The menus remember their last items across the cases of one run.
        for (menu_t *m : {&MainDef, &OptionsDef, &SoundDef, &MouseDef, &SetupDef, &LoadDef, &SaveDef})
            m->lastOn = 0;
        NewDef.lastOn = 2;
        traditional_menu = 0;
        M_ResetMenu();
        quickSaveSlot = -1;
    }

    static bool Key(int key)
    {
        event_t ev{ev_keydown, key, 0, 0};
        bool used = M_Responder(&ev);
        event_t up{ev_keyup, key, 0, 0};
        M_Responder(&up);
        return used;
    }
    static void Keys(const char *s)
    {
        for (; *s; s++)
            Key((unsigned char)*s);
    }
    static bool Mouse(int buttons, int dx, int dy)
    {
        event_t ev{ev_mouse, buttons, dx, dy};
        return M_Responder(&ev);
    }
    static bool Joy(int buttons, int x, int y)
    {
        event_t ev{ev_joystick, buttons, x, y};
        return M_Responder(&ev);
    }
    static const char *ItemName() { return currentMenu->menuitems[itemOn].name; }
};
} // namespace menutest
