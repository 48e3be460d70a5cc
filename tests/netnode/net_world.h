// A small deterministic "world" for the network tests: every player's tic
// command is a fixed function of the player and the network tic, the world
// moves each player by its commands and hashes everything it consumed. Nodes
// in lock-step reach the same hash as NetWorldExpected, which plays the same
// commands without any network.
#pragma once

#include "d_ticcmd.h"
#include "vorndef.h"

#include <cstdint>

struct NetWorld
{
    uint64_t hash = 1469598103934665603ull;
    int32_t x[MAXPLAYERS] = {};
    uint32_t angle[MAXPLAYERS] = {};
    int chats = 0;    // commands seen with a chat character
    int specials = 0; // commands seen with a special button
};

inline uint32_t NetWorldMix(uint32_t h)
{
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

// The command player p sends for network tic `tic` (consistancy left 0: the
// builder fills it from the world).
inline ticcmd_t NetWorldCommand(int player, int tic)
{
    uint32_t h = NetWorldMix((uint32_t)player * 0x9e3779b1u + (uint32_t)tic * 0x85ebca77u + 12345u);
    ticcmd_t c = {};
    c.forwardmove = (int8_t)((int)(h & 0xff) % 101 - 50);
    c.sidemove = (int8_t)((int)((h >> 8) & 0xff) % 81 - 40);
    c.angleturn = (int16_t)(h >> 16);
    c.buttons = (uint8_t)((h >> 5) & (BT_ATTACK | BT_USE));
    if (tic % 7 == 3)
        c.chatchar = (uint8_t)('a' + tic % 26);
    if (tic % 11 == 5)
        c.buttons = BT_SPECIAL | BTS_SAVEGAME | (uint8_t)((tic % 8) << BTS_SAVESHIFT);
    return c;
}

inline void NetWorldHash(NetWorld &w, uint32_t v)
{
    for (int i = 0; i < 4; i++)
    {
        w.hash ^= (v >> (8 * i)) & 0xff;
        w.hash *= 1099511628211ull;
    }
}

// One game tic. Players outside `hashmask` (bit per player) are neither
// moved nor hashed.
inline void NetWorldTic(NetWorld &w, int gametic, const ticcmd_t *cmds, const bool *ingame, unsigned hashmask = 0xf)
{
    NetWorldHash(w, (uint32_t)gametic);
    for (int p = 0; p < MAXPLAYERS; p++)
    {
        if (!ingame[p] || !(hashmask & (1u << p)))
            continue;
        const ticcmd_t &c = cmds[p];
        w.x[p] += c.forwardmove * 2048 + c.sidemove * 97 + (c.buttons & BT_ATTACK ? 13 : 0);
        w.angle[p] += (uint32_t)(uint16_t)c.angleturn << 16;
        if (c.chatchar)
            w.chats++;
        if (c.buttons & BT_SPECIAL)
            w.specials++;
        NetWorldHash(w, (uint32_t)p);
        NetWorldHash(w, (uint32_t)(uint8_t)c.forwardmove | (uint32_t)(uint8_t)c.sidemove << 8 |
                            (uint32_t)(uint16_t)c.angleturn << 16);
        NetWorldHash(w, (uint32_t)(uint16_t)c.consistancy | (uint32_t)c.chatchar << 16 | (uint32_t)c.buttons << 24);
        NetWorldHash(w, (uint32_t)w.x[p]);
    }
}

// The consistency value a player's world state gives (the engine uses the
// low 16 bits of the player's x coordinate).
inline int16_t NetWorldConsistancy(const NetWorld &w, int p)
{
    return (int16_t)(w.x[p] & 0xffff);
}

// The world after `tics` game tics of `numplayers` players with `dup` game
// tics per network tic, as every node must see it.
inline NetWorld NetWorldExpected(int numplayers, int tics, int dup, unsigned hashmask = 0xf)
{
    NetWorld w;
    bool ingame[MAXPLAYERS] = {};
    for (int p = 0; p < numplayers; p++)
        ingame[p] = true;
    int16_t ring[MAXPLAYERS][BACKUPTICS] = {};
    for (int m = 0; m * dup < tics; m++)
    {
        int buf = m % BACKUPTICS;
        ticcmd_t c[MAXPLAYERS] = {};
        for (int p = 0; p < numplayers; p++)
        {
            c[p] = NetWorldCommand(p, m);
            c[p].consistancy = ring[p][buf];
        }
        for (int j = 0; j < dup && m * dup + j < tics; j++)
        {
            if (j == 0)
                for (int p = 0; p < numplayers; p++)
                    ring[p][buf] = NetWorldConsistancy(w, p);
            NetWorldTic(w, m * dup + j, c, ingame, hashmask);
            for (int p = 0; p < numplayers; p++)
            {
                c[p].chatchar = 0;
                if (c[p].buttons & BT_SPECIAL)
                    c[p].buttons = 0;
            }
        }
    }
    return w;
}
