// Fixtures for the status bar, HUD and automap tests: the engine started on
// the sample game (its pictures and fonts) with a small toolkit map as MAP01
// on top, a level started on it, and the screen composed without the 3-D
// view (a plain background instead), so images depend only on the front end.
#pragma once

#include "am_map.h"
#include "d_iwad.h"
#include "d_main.h"
#include "d_player.h"
#include "g_game.h"
#include "hu_stuff.h"
#include "i_system.h"
#include "m_argv.h"
#include "m_misc.h"
#include "m_random.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "r_main.h"
#include "st_stuff.h"
#include "v_video.h"
#include "vornstat.h"
#include "w_wad.h"
#include "z_zone.h"

#include "test_util.h"
#include "wadkit/fixtures.h"
#include "wadkit/mapdesc.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace hudtest
{
inline const std::string &GamePath()
{
    static const std::string p = std::string(TAVLIN_BINARY_DIR) + "/data/tavlin.wad";
    return p;
}

// A hall with a locked blue door (closed) to a second room, a teleporter
// line in the hall whose destination is in that room, a sunken secret
// corner, two monsters, a stimpack, a blue card and the player start.
inline wadkit::MapBuilder FixtureMap()
{
    wadkit::MapBuilder m("MAP01");
    int hall = m.sector({.name = "hall", .floor = 0, .ceiling = 128});
    m.rect(hall, 0, 0, 384, 384);
    int door = m.sector({.name = "door", .floor = 0, .ceiling = 0});
    m.rect(door, 384, 160, 400, 224);
    m.edge_at(door, {384, 160}, {384, 224}).special = 26;
    int east = m.sector({.name = "east", .floor = 0, .ceiling = 128, .tag = 5});
    m.rect(east, 400, 0, 512, 384);
    int secret = m.sector({.name = "secret", .floor = -8, .ceiling = 128, .special = 9});
    m.rect(secret, 16, 300, 80, 368);
    wadkit::EdgeProps &tele = m.line({100, 60}, {160, 60});
    tele.special = 97;
    tele.tag = 5;
    m.thing(1, 192, 192, 90);
    m.thing(2, 300, 192, 90);
    m.thing(14, 456, 300, 0);
    m.thing(3004, 300, 300, 180);
    m.thing(3004, 460, 80, 90);
    m.thing(2011, 250, 100);
    m.thing(5, 120, 250);
    return m;
}

// The bare engine on the sample game and the fixture map: WADs, colour
// translations, renderer data, play tables, HUD and status bar.
// Extra lumps (replacing the sample game's) go into the fixture PWAD.
using ExtraLumps = std::vector<std::pair<std::string, wadkit::Bytes>>;
inline void StartEngine(bool pwad = true, const wadkit::MapBuilder &map = FixtureMap(), const ExtraLumps &extra = {})
{
    static std::string pwadpath;
    static char arg0[] = "tavlin";
    static char *args[] = {arg0, nullptr};
    myargc = 1;
    myargv = args;
    PrintFatalAtExit();
    Z_Init();
    gamemode = commercial;
    gamemission = vorn2;
    nomusicparm = nosfxparm = true;
    nodrawers = true;
    M_LoadDefaults();
    G_ReloadDefaults();
    V_Init();
    static const char *names[3];
    static int sources[3];
    names[0] = GamePath().c_str();
    sources[0] = source_iwad;
    int n = 1;
    if (pwad)
    {
        wadkit::Wad w = wadkit::fixture::make_wad(map);
        for (const auto &[name, data] : extra)
            w.add(name, data);
        pwadpath = wadkit::fixture::write_temp(w, "hud_fixture");
        names[n] = pwadpath.c_str();
        sources[n++] = source_pwad;
    }
    names[n] = nullptr;
    W_InitMultipleFiles(names, sources);
    V_InitColorTranslation();
    R_Init();
    P_Init();
    HU_Init();
    ST_Init();
}

// A single-player level on MAP01 (medium skill), status bar shown.
inline void StartLevel(int blocks = 10)
{
    consoleplayer = displayplayer = 0;
    for (int i = 0; i < MAXPLAYERS; i++)
        playeringame[i] = i == 0;
    netgame = false;
    deathmatch = 0;
    R_SetViewSize(blocks);
    R_ExecuteSetViewSize();
    G_InitNew(sk_medium, 1, 1);
    // The status bar draws its idle faces from the random numbers: start
    // them from a fixed seed.
    rngseed = 1234;
    M_ClearRandom();
    gamestate = GS_LEVEL;
    gametic = 2;
}

// Screen 0 and the view border background filled with one colour, then the
// frame composed in the frame composer's order: automap, status bar, the
// view window (filled with the background colour instead of the 3-D view),
// HUD.
inline void Compose(bool refresh = true, byte background = 0)
{
    memset(screens[0], background, SCREENWIDTH * SCREENHEIGHT);
    memset(screens[1], background, SCREENWIDTH * SCREENHEIGHT);
    if (automapactive)
        AM_Drawer();
    ST_Drawer(viewheight == SCREENHEIGHT, refresh);
    // The 3-D view comes next and covers its window.
    if (!automapactive)
        for (int y = viewwindowy; y < viewwindowy + viewheight; y++)
            memset(screens[0] + y * SCREENWIDTH + viewwindowx, background, scaledviewwidth);
    HU_Drawer();
}

inline std::vector<byte> Rows(int y0, int h)
{
    return std::vector<byte>(screens[0] + y0 * SCREENWIDTH, screens[0] + (y0 + h) * SCREENWIDTH);
}

inline std::string GoldenPath(const std::string &name)
{
    return std::string(TAVLIN_TEST_DIR) + "/golden/" + name + ".pgm";
}

inline void WritePGM(const std::string &path, const std::vector<byte> &pix, int w, int h)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << "P5\n" << w << " " << h << "\n255\n";
    f.write((const char *)pix.data(), (std::streamsize)pix.size());
}

inline bool ReadPGM(const std::string &path, std::vector<byte> &pix, int &w, int &h)
{
    std::ifstream f(path, std::ios::binary);
    std::string magic;
    int maxval;
    if (!(f >> magic >> w >> h >> maxval) || magic != "P5" || maxval != 255)
        return false;
    f.get();
    pix.resize((size_t)w * h);
    return (bool)f.read((char *)pix.data(), (std::streamsize)pix.size());
}

// Compares rows y0 .. y0 + h - 1 of screen 0 with a stored image (palette
// indexes). TAVLIN_UPDATE_GOLDEN=1 stores the image instead.
inline void ExpectGoldenRows(const std::string &name, int y0 = 0, int h = SCREENHEIGHT)
{
    std::vector<byte> frame = Rows(y0, h);
    const std::string path = GoldenPath(name);
    if (getenv("TAVLIN_UPDATE_GOLDEN"))
    {
        WritePGM(path, frame, SCREENWIDTH, h);
        printf("stored %s\n", path.c_str());
        return;
    }
    std::vector<byte> want;
    int w = 0, hh = 0;
    ASSERT_TRUE(ReadPGM(path, want, w, hh)) << "missing golden image " << path;
    ASSERT_EQ(w, SCREENWIDTH);
    ASSERT_EQ(hh, h);
    int diffs = 0, first = -1;
    for (size_t i = 0; i < want.size(); i++)
        if (want[i] != frame[i])
        {
            if (first < 0)
                first = (int)i;
            diffs++;
        }
    if (diffs)
    {
        std::string got = std::string(TAVLIN_BINARY_DIR) + "/" + name + ".got.pgm";
        WritePGM(got, frame, SCREENWIDTH, h);
        ADD_FAILURE() << name << ": " << diffs << " pixels differ, first at (" << first % SCREENWIDTH << ", "
                      << y0 + first / SCREENWIDTH << "); frame written to " << got;
    }
}

inline event_t Key(int type, int code)
{
    event_t ev{};
    ev.type = type;
    ev.data1 = code;
    return ev;
}
inline bool Press(int code)
{
    event_t ev = Key(ev_keydown, code);
    return G_Responder(&ev);
}
inline bool Release(int code)
{
    event_t ev = Key(ev_keyup, code);
    return G_Responder(&ev);
}
} // namespace hudtest
