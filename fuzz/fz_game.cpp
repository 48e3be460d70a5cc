// Entry points for what the game session reads: demos and network packets.
#include "fz_common.h"
#include "fz_targets.h"

#include "d_iwad.h"
#include "d_main.h"
#include "d_net.h"
#include "d_player.h"
#include "g_game.h"
#include "i_net.h"
#include "i_system.h"
#include "m_misc.h"
#include "p_spec.h"
#include "p_switch.h"
#include "r_data.h"
#include "vornstat.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// Starts the engine on the sample game as far as a game without display
// and sound needs it.
void StartOnSampleGame(const std::vector<std::string> &extra)
{
    std::vector<std::string> files = {fuzz::SampleIwad()};
    files.insert(files.end(), extra.begin(), extra.end());
    fuzz::LoadWads(files);
    CheckIWAD(fuzz::SampleIwad(), &gamemode, &gamemission, &hastroxlevels);
    nodrawers = true;
    nomusicparm = nosfxparm = true;
    advancedemo = false;
}

int clock_tic;
int FuzzClock()
{
    return clock_tic;
}

std::vector<std::vector<uint8_t>> datagrams;
size_t next_datagram;

void NoSend() {}
void NoEvents() {}

// The transport's receive: the next datagram of the input, from node 1 or
// 2 as its first byte says, decoded the way the transport decodes it.
void InputGet()
{
    vorncom->remotenode = -1;
    if (next_datagram >= datagrams.size())
        return;
    const std::vector<uint8_t> &d = datagrams[next_datagram++];
    if (d.empty())
        return;
    int node = 1 + d[0] % 2;
    netdrop_t why;
    if (!I_NetDecodePacket(d.data() + 1, d.size() - 1, &vorncom->data, &why))
    {
        D_NetDrop(why, node);
        return;
    }
    vorncom->remotenode = (int16_t)node;
    vorncom->datalength = (int16_t)(d.size() - 1);
}
} // namespace

// A demo: the input is a demo lump played on the sample game for at most
// ten seconds of game time.
int FZ_Demo(const uint8_t *data, size_t size)
{
    return fuzz::Run([&] {
        StartOnSampleGame({fuzz::WriteTemp("fuzzdemo.lmp", data, size)});
        G_DeferedPlayDemo("fuzzdemo");
        for (int tic = 0; tic < 350; tic++)
        {
            G_Ticker();
            gametic++;
            if (!demoplayback || advancedemo)
                break;
        }
    });
}

// Network packets: a three-player game on the sample game's first map is in
// progress on this machine (player 1); the input is a series of datagrams
// (chunks whose first byte picks node 1 or 2), each read through the tic
// exchange's receive path, followed by one game tic.
int FZ_Net(const uint8_t *data, size_t size)
{
    return fuzz::Run([&] {
        StartOnSampleGame({});
        datagrams = fuzz::Chunks(data, size);
        next_datagram = 0;
        clock_tic = 0;
        I_GetTime = FuzzClock;
        D_CheckNetGame();
        netsend = NoSend;
        netget = InputGet;
        net_starttic = NoEvents;
        netgame = true;
        vorncom->numnodes = vorncom->numplayers = 3;
        for (int i = 0; i < 3; i++)
            playeringame[i] = nodeingame[i] = true;
        G_InitNew(sk_medium, 1, 1);
        gamestate = GS_LEVEL;
        while (next_datagram < datagrams.size())
        {
            GetPackets();
            clock_tic++;
            NetUpdate();
            G_Ticker();
            gametic++;
        }
    });
}

// A saved game: the input is a save file loaded on the sample game (the
// questions about a different version or other WADs answered yes), then a
// second of play from it.
int FZ_Save(const uint8_t *data, size_t size)
{
    return fuzz::Run([&] {
        StartOnSampleGame({});
        // The file's flats and textures are checked against the renderer's.
        translucency = 0;
        R_InitData();
        static std::string path;
        path = fuzz::WriteTemp("fuzz.dsg", data, size);
        G_LoadGame(path.c_str(), 0, false);
        G_ForcedLoadGame();
        for (int tic = 0; tic < 35; tic++)
        {
            G_Ticker();
            gametic++;
        }
    });
}

// ANIMATED and SWITCHES: a PWAD over the sample game whose lumps replace the
// game's tables; the renderer's data, the animation and switch lists, then
// a second of the first map with its specials running.
int FZ_Animated(const uint8_t *data, size_t size)
{
    return fuzz::Run([&] {
        StartOnSampleGame({fuzz::WriteTemp("input.wad", data, size)});
        translucency = 0;
        R_InitData();
        P_InitPicAnims();
        P_InitSwitchList();
        G_InitNew(sk_medium, 1, 1);
        for (int tic = 0; tic < 35; tic++)
        {
            G_Ticker();
            gametic++;
        }
    });
}
