// One network node of the real game for the lock-step tests: the engine's
// start-up as far as a game needs it (no display, no sound), the tic
// exchange over UDP, G_InitNew and G_Ticker with the play simulation, and
// scripted input for every player (a fixed function of the player and the
// network tic, fed through the hook that builds the local command).
//
// Engine options as in the game: -iwad, -config, -net, -port, -dup,
// -extratic, -debugfile, -skill, -warp, -deathmatch, -checksum N (prints
// "checksum MAP01 <leveltime> <hash>" every N level tics), plus:
//   --tics N         run N game tics, print "checksum final ..." for the
//                    world after tic N and the statistics below, then stay
//                    until the other nodes have run tic N too
//   --players N      no network: N players on this one machine, the other
//                    players' commands made here by the same script
//   --seed S         random seed of the game (sent by the key player)
//   --desync-at T    from network tic T on, run this node's own player with
//                    a different command than the one it sends
//   --speed P        clock at P percent of 35 Hz, counted in milliseconds
//                    (default 1000; the engine's -speed clock steps in
//                    whole real tics, too coarse for a fast test)
//   --timeout S      give up (killed by SIGALRM) after S seconds
//
// Statistics printed at the end (about the world up to tic N):
//   touches P        tics with two players' boxes touching
//   range P X0 X1 Y0 Y1  the box player P's centre stayed in (map units)
//   items P K        items player P picked up
#include "d_iwad.h"
#include "d_main.h"
#include "d_net.h"
#include "d_player.h"
#include "g_check.h"
#include "g_game.h"
#include "i_net.h"
#include "i_system.h"
#include "m_argv.h"
#include "node_wait.h"
#include "m_fixed.h"
#include "m_misc.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "r_main.h"
#include "vornstat.h"
#include "w_wad.h"
#include "z_zone.h"

#include <SDL.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace
{
int tics = 2000;
int localplayers = 0; // --players: all players on this machine
int desyncat = -1;
int speed = 1000;
unsigned clockbase;

int FastClock()
{
    return (int)((uint64_t)(SDL_GetTicks() - clockbase) * 35 * (uint64_t)speed / 100000);
}

struct Range
{
    int x0 = INT_MAX, x1 = INT_MIN, y0 = INT_MAX, y1 = INT_MIN;
};
Range ranges[MAXPLAYERS];
int touches;
char finalline[96];
bool finalrecorded;
int endcount[MAXPLAYERS];
bool endingame[MAXPLAYERS];

uint32_t Mix(uint32_t h)
{
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

// The script: the network tics are cut into stretches (of 12 to 43 tics,
// offset per player); in each stretch the player walks or runs forward or
// back, maybe strafes, turns at a steady rate, and sometimes uses or fires.
// Now and then a stretch starts with an about-turn.
void ScriptCommand(int player, int tic, ticcmd_t *cmd)
{
    static const int8_t forwards[8] = {50, 50, 25, 0, -25, 50, 35, -50};
    static const int16_t turns[8] = {0, 0, 0, 320, -320, 640, -640, 1280};
    // Stretch boundaries: a stretch of length 12 + (h % 32) ends where the
    // next begins; found by walking from tic 0 in whole stretches.
    int start = 0, index = 0;
    uint32_t h = 0;
    for (;;)
    {
        h = Mix((uint32_t)index * 0x9e3779b1u + (uint32_t)player * 0x85ebca77u + 0x165667b1u);
        int length = 12 + (int)(h % 32) + (index == 0 ? player * 5 : 0);
        if (tic < start + length)
            break;
        start += length;
        index++;
    }
    uint32_t g = Mix(h ^ 0x27d4eb2fu);
    cmd->forwardmove = forwards[(g >> 0) & 7];
    cmd->sidemove = (int8_t)(((g >> 3) & 3) == 0 ? ((g >> 5) & 1 ? 24 : -40) : 0);
    cmd->angleturn = turns[(g >> 6) & 7];
    if (tic == start && ((g >> 9) & 7) == 0)
        cmd->angleturn = (int16_t)0x8000;
    cmd->buttons = 0;
    if (((g >> 12) & 7) == 0)
        cmd->buttons |= BT_ATTACK;
    if (tic == start + 3 && ((g >> 14) & 1))
        cmd->buttons |= BT_USE;
}

// The hook that builds the local command: the engine's builder (it stamps
// the consistency value; no keys are held), then the script's movement.
void BuildTiccmd(ticcmd_t *cmd)
{
    G_BuildTiccmd(cmd);
    ScriptCommand(consoleplayer, maketic, cmd);
}

// No other machines: nothing to receive (the transport of a game of one
// node).
void NoSend()
{
}

void NoPacket()
{
    vorncom->remotenode = -1;
}

void CheckMessage()
{
    if (players[consoleplayer].message)
    {
        printf("message %d %s\n", gametic, players[consoleplayer].message);
        players[consoleplayer].message = nullptr;
    }
}

void Observe()
{
    if (gametic >= tics)
        return;
    for (int p = 0; p < MAXPLAYERS; p++)
    {
        const mobj_t *mo = players[p].mo;
        if (!playeringame[p] || !mo)
            continue;
        Range &r = ranges[p];
        int x = mo->x >> FIXED_SHIFT, y = mo->y >> FIXED_SHIFT;
        r.x0 = x < r.x0 ? x : r.x0;
        r.x1 = x > r.x1 ? x : r.x1;
        r.y0 = y < r.y0 ? y : r.y0;
        r.y1 = y > r.y1 ? y : r.y1;
        for (int q = p + 1; q < MAXPLAYERS; q++)
        {
            const mobj_t *o = players[q].mo;
            if (!playeringame[q] || !o)
                continue;
            int64_t reach = (int64_t)mo->radius + o->radius + FIXED_ONE;
            if (llabs((int64_t)mo->x - o->x) <= reach && llabs((int64_t)mo->y - o->y) <= reach)
                touches++;
        }
    }
    if (gametic == tics - 1)
    {
        G_ChecksumLine(finalline, sizeof finalline, "final");
        for (int p = 0; p < MAXPLAYERS; p++)
        {
            endingame[p] = playeringame[p];
            endcount[p] = players[p].itemcount;
        }
        finalrecorded = true;
    }
}

// The hook that runs one game tic.
void Ticker()
{
    CheckMessage();
    int buf = (gametic / ticdup) % BACKUPTICS;
    if (gametic % ticdup == 0)
    {
        int nettic = gametic / ticdup;
        // The other players of a one-machine game: their command as their
        // own machine would have sent it.
        if (localplayers)
            for (int p = 0; p < localplayers; p++)
            {
                if (p == consoleplayer)
                    continue;
                ticcmd_t *cmd = &netcmds[p][buf];
                *cmd = ticcmd_t{};
                cmd->consistancy = consistancy[p][buf];
                ScriptCommand(p, nettic, cmd);
            }
        // A deliberate fault: this machine's own player does something
        // else than the command everybody else got.
        if (desyncat >= 0 && nettic >= desyncat)
        {
            ticcmd_t *cmd = &netcmds[consoleplayer][buf];
            cmd->forwardmove = (int8_t)(cmd->forwardmove ? -cmd->forwardmove : 40);
            cmd->sidemove = (int8_t)-cmd->sidemove;
            cmd->angleturn = (int16_t)(cmd->angleturn ^ 0x4000);
        }
    }
    G_Ticker();
    Observe();
}

void PrintError()
{
    if (I_ErrorMessage()[0])
        printf("error at tic %d: %s\n", gametic, I_ErrorMessage());
}

const char *Value(const char *name)
{
    int p = M_CheckParm(name);
    return p && p < myargc - 1 ? myargv[p + 1] : nullptr;
}
} // namespace

int main(int argc, char **argv)
{
    myargc = argc;
    myargv = argv;
    setvbuf(stdout, nullptr, _IONBF, 0);

    if (const char *v = Value("--tics"))
        tics = atoi(v);
    if (const char *v = Value("--players"))
        localplayers = atoi(v);
    if (localplayers < 0 || localplayers > MAXPLAYERS)
        localplayers = 0;
    if (const char *v = Value("--desync-at"))
        desyncat = atoi(v);
    if (const char *v = Value("--speed"))
        speed = atoi(v);
    const char *seed = Value("--seed");
    alarm((unsigned)(Value("--timeout") ? atoi(Value("--timeout")) : 60));

    I_AtExit(PrintError, "PrintError");
    Z_Init();

    // The start-up of the game, without the display, the sound, the menu
    // and the heads-up display.
    IdentifyVersion();
    D_ReadRuleOptions();
    D_ReadTurboOption();
    D_ReadSkillEpisodeOptions();
    D_ReadWarpOption();
    nomusicparm = nosfxparm = true;
    nodrawers = true;
    M_LoadDefaults();
    bodyquesize = default_bodyquesize;
    G_ReloadDefaults();
    if (seed)
        rngseed = strtoull(seed, nullptr, 0);
    W_InitMultipleFiles(wadfiles, wadfilesource);
    R_Init();
    P_Init();
    I_Init();
    clockbase = SDL_GetTicks();
    I_GetTime = FastClock;
    D_CheckNetGame();

    if (localplayers)
    {
        if (netgame)
            I_Error("--players is for a game without -net");
        // A game of several players on one node.
        netgame = true;
        netsend = NoSend;
        netget = NoPacket;
        for (int p = 0; p < localplayers; p++)
            playeringame[p] = true;
    }
    printf("settings skill %d map %d deathmatch %d dup %d extratics %d seed %llu\n", (int)startskill, startmap,
           deathmatch, ticdup, vorncom->extratics, (unsigned long long)rngseed);

    net_buildticcmd = BuildTiccmd;
    net_ticker = Ticker;
    G_InitNew(startskill, startepisode, startmap);

    if (M_CheckParm("-debugfile"))
    {
        char name[20];
        snprintf(name, sizeof name, "debug%i.txt", consoleplayer);
        debugfile = fopen(name, "w");
    }
    I_AtExit(D_QuitNetGame, "D_QuitNetGame");

    while (gametic < tics)
    {
        TryRunTics();
        D_Display();
    }

    WaitForOtherNodes(tics);

    puts(finalrecorded ? finalline : "checksum final none");
    printf("touches %d\n", touches);
    for (int p = 0; p < MAXPLAYERS; p++)
        if (endingame[p])
        {
            const Range &r = ranges[p];
            printf("range %d %d %d %d %d\n", p, r.x0, r.x1, r.y0, r.y1);
            printf("items %d %d\n", p, endcount[p]);
        }
    return 0;
}
