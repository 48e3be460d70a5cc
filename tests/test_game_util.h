// Fixtures for the game session tests: a WAD made with the toolkit and
// loaded as the lump directory, demo images built byte by byte, and a clean
// game state.
#pragma once

#include "d_main.h"
#include "d_player.h"
#include "g_game.h"
#include "i_system.h"
#include "m_argv.h"
#include "m_bytes.h"
#include "vornstat.h"
#include "w_wad.h"
#include "z_zone.h"

#include "wadkit/fixtures.h"

#include <unistd.h>

#include <algorithm>

#include <cstdio>
#include <string>
#include <vector>

namespace gametest
{
// Loads a toolkit WAD as the only file of the lump directory.
inline void LoadWad(const wadkit::Wad &wad, const std::string &name)
{
    static std::string path;
    path = wadkit::fixture::write_temp(wad, name);
    static const char *names[2];
    static int sources[2] = {source_pwad, 0};
    names[0] = path.c_str();
    names[1] = nullptr;
    W_InitMultipleFiles(names, sources);
}

// A single-player game state as after start-up.
inline void ResetGame(GameMode_t mode = commercial)
{
    static char arg0[] = "tavlin";
    static char *argv[] = {arg0, nullptr};
    myargc = 1;
    myargv = argv;
    gamemode = mode;
    gameaction = ga_nothing;
    gamestate = GS_DEMOSCREEN;
    gameepisode = gamemap = 1;
    netgame = false;
    deathmatch = 0;
    consoleplayer = displayplayer = 0;
    for (int i = 0; i < MAXPLAYERS; i++)
    {
        playeringame[i] = i == 0;
        players[i] = player_t{};
    }
    demoplayback = demorecording = false;
    singledemo = timingdemo = false;
    paused = 0;
    menuactive = false;
    precache = false;
    gametic = 0;
    G_ReloadDefaults();
}

// Demo bytes: a header of the current format and tic records.
struct DemoImage
{
    ByteWriter w;
    // The first ten bytes of the options block (remember, friction, recoil,
    // pushers, -, bobbing, respawn, fast, nomonsters, insurance) and the seed.
    std::vector<int> options = {1, 1, 1, 1, 0, 1, 0, 0, 0, 0};
    uint32_t seed = 0x01020304;
    // Version 200+ header.
    void Header(int version, int skill, int episode, int map, std::vector<int> players, int console = 0,
                int compat = 0, int dm = 0)
    {
        w.u8((uint8_t)version);
        const uint8_t sig[6] = {0x1D, 'Q', 'u', 'a', 'b', 0xE6};
        w.bytes(sig, 6);
        w.u8((uint8_t)compat);
        w.u8((uint8_t)skill);
        w.u8((uint8_t)episode);
        w.u8((uint8_t)map);
        w.u8((uint8_t)dm);
        w.u8((uint8_t)console);
        size_t start = w.size();
        for (int b : options)
            w.u8((uint8_t)b);
        w.u32be(seed);
        w.zeros((version == 200 ? 256 : 64) - (w.size() - start));
        for (int i = 0; i < MAXPLAYERS; i++)
            w.u8(std::find(players.begin(), players.end(), i) != players.end());
        w.zeros(28);
    }
    // Version 100..199 header.
    void ClassicHeader(int version, int skill, int episode, int map, std::vector<int> players, int console = 0,
                       int respawn = 0, int fast = 0, int nomonsters = 0)
    {
        for (int b : {version, skill, episode, map, 0, respawn, fast, nomonsters, console})
            w.u8((uint8_t)b);
        for (int i = 0; i < MAXPLAYERS; i++)
            w.u8(std::find(players.begin(), players.end(), i) != players.end());
    }
    // The earliest header: skill first.
    void OldestHeader(int skill, int episode, int map, std::vector<int> players)
    {
        for (int b : {skill, episode, map})
            w.u8((uint8_t)b);
        for (int i = 0; i < MAXPLAYERS; i++)
            w.u8(std::find(players.begin(), players.end(), i) != players.end());
    }
    void Tic(int forward, int side, int turnbyte, int buttons)
    {
        w.s8((int8_t)forward);
        w.s8((int8_t)side);
        w.u8((uint8_t)turnbyte);
        w.u8((uint8_t)buttons);
    }
    void End() { w.u8(0x80); }
    wadkit::Bytes Bytes() const { return wadkit::Bytes(w.data(), w.data() + w.size()); }
};

// Runs one tic the way the main loop does (no input).
inline void RunTic()
{
    if (advancedemo)
        D_DoAdvanceDemo();
    G_Ticker();
    gametic++;
}

// Makes standard output go to standard error, so a death test can match
// what the program prints.
inline void StdoutToStderr()
{
    fflush(stdout);
    dup2(2, 1);
}
} // namespace gametest
