// A level in motion for the play tests: a toolkit-compiled map loaded into
// the map records, its things spawned, player 0 in the game with the
// starting equipment, and tics driven through P_Ticker with scripted tic
// commands.
#pragma once

#include "d_items.h"
#include "d_player.h"
#include "info.h"
#include "m_random.h"
#include "p_inter.h"
#include "p_map.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "p_tick.h"
#include "p_user.h"
#include "r_main.h"
#include "vornstat.h"
#include "z_zone.h"

#include "wadkit/fixtures.h"
#include "wadkit/mapcompile.h"

#include <cstring>
#include <string>
#include <vector>

namespace world
{

constexpr fixed_t U = FIXED_ONE; // one map unit

// The map's bytes; REJECT is used in place, so this outlives the level.
struct Level
{
    wadkit::MapData data;
    wadkit::MapLumps lumps;
};

// Game options of a new single-player game, and player 0 as a new player.
inline void NewGame(skill_t skill = sk_medium)
{
    Z_Init();
    demo_version = 203;
    compatibility = 0;
    variable_friction = 1;
    player_bobbing = 1;
    demo_insurance = 1;
    rngseed = 1993;
    M_ClearRandom();
    gameskill = skill;
    gamemode = commercial;
    gamemap = 1;
    deathmatch = 0;
    netgame = false;
    nomonsters = 0;
    respawnmonsters = false;
    paused = 0;
    menuactive = false;
    consoleplayer = 0;

    for (int i = 0; i < MAXPLAYERS; i++)
        playeringame[i] = false;
    playeringame[0] = true;

    player_t &p = players[0];
    p = player_t{};
    p.playerstate = PST_LIVE;
    p.health = initial_health;
    p.readyweapon = p.pendingweapon = wp_pistol;
    p.weaponowned[wp_fist] = p.weaponowned[wp_pistol] = true;
    p.ammo[am_clip] = initial_bullets;
    for (int i = 0; i < NUMAMMO; i++)
        p.maxammo[i] = maxammo[i];
}

// Loads the map and spawns its things (player 1 start included).
inline void Load(Level &lv, const wadkit::MapBuilder &b)
{
    lv.data = wadkit::compile_map(b.desc());
    lv.lumps = wadkit::encode_map(lv.data);
    const wadkit::Bytes *in[ML_COUNT] = {nullptr,           &lv.lumps.things, &lv.lumps.linedefs, &lv.lumps.sidedefs,
                                         &lv.lumps.vertexes, &lv.lumps.segs,   &lv.lumps.ssectors, &lv.lumps.nodes,
                                         &lv.lumps.sectors,  &lv.lumps.reject, &lv.lumps.blockmap};
    maplumps_t m;
    for (int i = ML_THINGS; i < ML_COUNT; i++)
        m.lump[i] = std::span<const byte>(in[i]->data(), in[i]->size());

    totalkills = totalitems = totalsecret = 0;
    players[consoleplayer].viewz = 1;
    Z_FreeTags(PU_LEVEL, PU_LEVSPEC);
    headsecnode = nullptr;
    sector_list = nullptr;
    P_InitThinkers();
    leveltime = 0;
    iquehead = iquetail = 0;
    P_LoadLevelData(lv.data.name.c_str(), m);
    deathmatch_p = deathmatchstarts;
    P_LoadThings(lv.data.name.c_str(), m.lump[ML_THINGS]);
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

// Runs tics with the same command for player 0 each tic.
inline void Tics(int tics, const ticcmd_t &cmd = {})
{
    for (int i = 0; i < tics; i++)
    {
        players[0].cmd = cmd;
        P_Ticker();
    }
}

inline int SectorOf(const wadkit::MapBuilder &b, const char *name)
{
    return b.sector_index(name);
}

inline bool IsRemoved(const mobj_t *mo)
{
    return mo->thinker.function == P_RemoveThinkerDelayed;
}

// Every live map object, in thinker order.
inline std::vector<mobj_t *> Things()
{
    std::vector<mobj_t *> v;
    for (thinker_t *th = thinkercap.next; th != &thinkercap; th = th->next)
        if (th->function == P_MobjThinker)
            v.push_back((mobj_t *)th);
    return v;
}

inline std::vector<mobj_t *> ThingsOfType(mobjtype_t type)
{
    std::vector<mobj_t *> v;
    for (mobj_t *mo : Things())
        if (mo->type == type)
            v.push_back(mo);
    return v;
}

// Whether the object is linked into any block list.
inline bool InBlockmap(const mobj_t *mo)
{
    for (int i = 0; i < bmapwidth * bmapheight; i++)
        for (const mobj_t *m = blocklinks[i]; m; m = m->bnext)
            if (m == mo)
                return true;
    return false;
}

inline bool InSectorList(const mobj_t *mo)
{
    for (int i = 0; i < numsectors; i++)
        for (const mobj_t *m = sectors[i].thinglist; m; m = m->snext)
            if (m == mo)
                return true;
    return false;
}

// The thing type whose spawn state shows this sprite and that can be picked
// up.
inline mobjtype_t ItemOfSprite(spritenum_t sprite)
{
    for (int i = 0; i < NUMMOBJTYPES; i++)
        if ((mobjinfo[i].flags & MF_SPECIAL) && states[mobjinfo[i].spawnstate].sprite == sprite)
            return (mobjtype_t)i;
    return NUMMOBJTYPES;
}

// FNV-1a over the simulated state of every object and of player 0.
struct Hash
{
    uint32_t h = 2166136261u;
    void Add(int64_t v)
    {
        for (int i = 0; i < 8; i++)
        {
            h ^= (uint8_t)(v >> (8 * i));
            h *= 16777619u;
        }
    }
};

inline uint32_t WorldHash()
{
    Hash h;
    for (mobj_t *mo : Things())
    {
        for (int64_t v : {(int64_t)mo->type, (int64_t)mo->x, (int64_t)mo->y, (int64_t)mo->z, (int64_t)mo->momx,
                          (int64_t)mo->momy, (int64_t)mo->momz, (int64_t)mo->angle, (int64_t)mo->health,
                          (int64_t)mo->flags, (int64_t)mo->tics, (int64_t)(mo->state ? mo->state - states : -1),
                          (int64_t)mo->floorz, (int64_t)mo->ceilingz})
            h.Add(v);
    }
    const player_t &p = players[0];
    for (int64_t v : {(int64_t)p.viewz, (int64_t)p.viewheight, (int64_t)p.deltaviewheight, (int64_t)p.bob,
                      (int64_t)p.momx, (int64_t)p.momy, (int64_t)p.health, (int64_t)p.armorpoints,
                      (int64_t)p.ammo[0], (int64_t)p.ammo[1], (int64_t)p.itemcount, (int64_t)p.bonuscount})
        h.Add(v);
    h.Add(rng.rndindex);
    h.Add((int64_t)rng.seed[pr_all_in_one]);
    return h.h;
}

} // namespace world
