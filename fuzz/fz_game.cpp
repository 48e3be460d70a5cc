// Entry points for what the game session reads: demos and network packets.
#include "fz_common.h"
#include "fz_targets.h"

#include "d_deh.h"
#include "d_iwad.h"
#include "d_main.h"
#include "d_net.h"
#include "d_player.h"
#include "g_game.h"
#include "i_net.h"
#include "i_system.h"
#include "i_sound.h"
#include "info.h"
#include "m_cheat.h"
#include "m_misc.h"
#include "p_tick.h"
#include "p_setup.h"
#include "p_spec.h"
#include "p_switch.h"
#include "r_data.h"
#include "sounds.h"
#include "vornstat.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

// The only files a patch's INCLUDE lines may open in the harness: the two
// copies of the input in the scratch folder, named bare. Everything else
// (any path, any other name) is refused, so an input reads nothing else.
std::string patch_paths[2];
std::string PatchInclude(const char *name)
{
    if (!strcmp(name, "fuzz.deh"))
        return patch_paths[0];
    if (!strcmp(name, "inc.deh"))
        return patch_paths[1];
    return "";
}

// Leaves the loader's INCLUDE as the engine has it, however the run ends.
struct IncludeHook
{
    IncludeHook() { deh_includepath = PatchInclude; }
    ~IncludeHook() { deh_includepath = nullptr; }
};

volatile size_t text_sink;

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

// A patch: the input is a patch file applied as the "-deh" option applies
// one (its INCLUDE lines may name "fuzz.deh", the input itself, or
// "inc.deh", a second copy of it, and nothing else), over the sample game.
// Then what the patch can change is used: every text, sprite, sound and
// music name looked up, the renderer's sprites made from the patched names,
// and two seconds of the first map with its monsters, the player holding
// every weapon, changing and firing them, and typing every patchable cheat.
int FZ_Patch(const uint8_t *data, size_t size)
{
    return fuzz::Run([&] {
        StartOnSampleGame({});
        patch_paths[0] = fuzz::WriteTemp("fuzz.deh", data, size);
        patch_paths[1] = fuzz::WriteTemp("inc.deh", data, size);
        {
            IncludeHook hook;
            ProcessDehFile(patch_paths[0].c_str(), nullptr, 0);
        }

        size_t n = 0;
        for (int i = 0; i < deh_numstrlookup; i++)
            n += strlen(*deh_strlookup[i].ppstr);
        for (int i = 0; i < NUMSPRITES; i++)
            n += strlen(sprnames[i]);
        for (int i = 1; i < NUMSFX; i++)
        {
            n += (size_t)(I_GetSfxLumpNum(&S_sfx[i]) + 1);
            if (S_sfx[i].link)
                n += (size_t)S_sfx[i].link->pitch;
        }
        for (int i = 1; i < NUMMUSIC; i++)
            n += S_music[i].name ? strlen(S_music[i].name) : 0;
        text_sink = text_sink + n;

        translucency = 0;
        R_InitData();
        P_Init(); // the sprites by their patched names
        G_InitNew(sk_medium, 1, 1);
        gamestate = GS_LEVEL;
        player_t &p = players[0];
        for (int w = 0; w < NUMWEAPONS; w++)
            p.weaponowned[w] = true;
        for (int a = 0; a < NUMAMMO; a++)
            p.ammo[a] = p.maxammo[a] = 400;
        std::string keys;
        for (int i = 0; cheat[i].cheat; i++)
            if (cheat[i].deh_cheat)
                keys += std::string(cheat[i].cheat) + "01";
        size_t key = 0;
        for (int tic = 0; tic < 70; tic++)
        {
            ticcmd_t &c = p.cmd;
            c = ticcmd_t{};
            c.forwardmove = (int8_t)(tic & 16 ? 40 : -20);
            c.angleturn = (int16_t)(tic * 131);
            c.buttons = BT_ATTACK;
            if (tic % 8 == 0)
                c.buttons |= (uint8_t)(BT_CHANGE | ((tic / 8) % NUMWEAPONS) << BT_WEAPONSHIFT);
            for (int k = 0; k < 4 && key < keys.size(); k++)
                M_FindCheats((unsigned char)keys[key++]);
            P_Ticker();
            gametic++;
            if (gamestate != GS_LEVEL)
                break;
        }
    });
}
