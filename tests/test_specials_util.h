// A level for the map-special tests: a WAD made with the toolkit (the base
// resources and the test's map, optionally with its own lumps), loaded as
// the lump directory with the textures, flats, switch list and animations,
// then a new game on MAP01; tics run through P_Ticker with scripted tic
// commands for player 0.
#pragma once

#include "d_player.h"
#include "g_check.h"
#include "g_game.h"
#include "info.h"
#include "m_random.h"
#include "p_ceilng.h"
#include "p_doors.h"
#include "p_floor.h"
#include "p_lights.h"
#include "p_map.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_plats.h"
#include "p_setup.h"
#include "p_spec.h"
#include "p_switch.h"
#include "p_telept.h"
#include "p_tick.h"
#include "r_data.h"
#include "r_main.h"
#include "vornstat.h"
#include "z_zone.h"

#include "test_game_util.h"

#include "wadkit/fixtures.h"
#include "wadkit/mapdesc.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace spectest
{

constexpr fixed_t U = FIXED_ONE;

struct ExtraLump
{
    std::string name;
    wadkit::Bytes data;
};

// Loads the map (text form) into a new game. demo_version and
// compatibility are set before the level starts, so the level's set-up
// follows them too.
inline wadkit::MapBuilder StartLevel(const std::string &maptext, int version = 203, int compat = 0,
                                     const std::vector<ExtraLump> &extra = {})
{
    Z_Init();
    gametest::ResetGame(commercial);
    demo_version = version;
    compatibility = compat;
    demo_insurance = 1;
    rngseed = 1993;

    wadkit::MapBuilder b;
    b.desc() = wadkit::parse_map_text(maptext);
    wadkit::Wad wad = wadkit::fixture::make_wad(b);
    for (const ExtraLump &l : extra)
        wad.add(l.name, l.data);
    gametest::LoadWad(wad, "specials");
    R_InitData();
    P_InitSwitchList();
    P_InitPicAnims();
    G_InitNew(sk_medium, 1, 1);
    return b;
}

inline sector_t &Sector(const wadkit::MapBuilder &b, const char *name)
{
    int i = b.sector_index(name);
    EXPECT_GE(i, 0) << name;
    return sectors[i < 0 ? 0 : i];
}

inline fixed_t Floor(const wadkit::MapBuilder &b, const char *name)
{
    return Sector(b, name).floorheight;
}

inline fixed_t Ceiling(const wadkit::MapBuilder &b, const char *name)
{
    return Sector(b, name).ceilingheight;
}

// The first line with this special.
inline line_t *LineWith(int special)
{
    for (int i = 0; i < numlines; i++)
        if (lines[i].special == special)
            return &lines[i];
    ADD_FAILURE() << "no line with special " << special;
    return &lines[0];
}

inline ticcmd_t Cmd(int forward = 0, int side = 0, int turn = 0, int buttons = 0)
{
    ticcmd_t c{};
    c.forwardmove = (int8_t)forward;
    c.sidemove = (int8_t)side;
    c.angleturn = (int16_t)turn;
    c.buttons = (uint8_t)buttons;
    return c;
}

inline void Tics(int tics, const ticcmd_t &cmd = {})
{
    for (int i = 0; i < tics; i++)
    {
        players[0].cmd = cmd;
        P_Ticker();
    }
}

// Puts player 0 at (x, y) facing `deg` degrees, standing still.
inline void Place(int x, int y, int deg = 0)
{
    mobj_t *mo = players[0].mo;
    ASSERT_TRUE(P_TeleportMove(mo, x * U, y * U));
    mo->z = mo->floorz;
    mo->angle = (angle_t)(((uint64_t)deg << 32) / 360);
    mo->momx = mo->momy = mo->momz = 0;
    players[0].viewz = mo->z + VIEWHEIGHT;
}

// Player 0 presses use once (then lets go). A new player holds use from
// the start, so the press counts only after a release.
inline void Use()
{
    players[0].usedown = false;
    Tics(1, Cmd(0, 0, 0, BT_USE));
    Tics(1);
}

inline int CountThinkers(think_t function)
{
    int n = 0;
    for (thinker_t *th = thinkercap.next; th != &thinkercap; th = th->next)
        if (th->function == function)
            n++;
    return n;
}

inline std::vector<mobj_t *> ThingsOfType(mobjtype_t type)
{
    std::vector<mobj_t *> v;
    for (thinker_t *th = thinkercap.next; th != &thinkercap; th = th->next)
        if (th->function == P_MobjThinker && ((mobj_t *)th)->type == type)
            v.push_back((mobj_t *)th);
    return v;
}

} // namespace spectest
