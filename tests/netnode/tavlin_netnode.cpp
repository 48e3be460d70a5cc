// One network node for the multi-machine tests: the engine's tic exchange
// and UDP transport with the test world (net_world.h) in place of the game.
//
// Engine options as in the game (-net, -port, -dup, -extratic, -debugfile,
// -skill, -warp, -deathmatch, ...), plus:
//   --tics N          run N game tics, print the world hash and the players
//                     in the game at tic N, stay until the others are there too
//   --speed P         clock at P percent of 35 Hz (default 1000)
//   --timeout S       give up (killed by SIGALRM) after S seconds
//   --leave-at T      quit the game (sending the exit message) at tic T
//   --hashmask M      players (bits) that the world moves and hashes
//   --escape-on-signal  SIGUSR1 presses Escape
//   --stop-after-start  exit right after the start-up arbitration
//   --options A,B,..  game options before start-up: monsters_remember,
//                     variable_friction, weapon_recoil, allow_pushers,
//                     player_bobbing, demo_insurance, rngseed
#include "d_event.h"
#include "d_main.h"
#include "d_net.h"
#include "d_player.h"
#include "i_system.h"
#include "m_argv.h"
#include "net_world.h"
#include "node_wait.h"
#include "vornstat.h"
#include "z_zone.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace
{
int tics = 2000;
int speed = 1000;
int leaveat = -1;
unsigned hashmask = 0xf;
volatile sig_atomic_t escape_pressed;
bool escape_posted;

NetWorld world;
NetWorld recorded;
bool recorded_ingame[MAXPLAYERS];
bool have_recorded;
unsigned clockbase;

int FastClock()
{
    return (int)((uint64_t)(SDL_GetTicks() - clockbase) * 35 * (uint64_t)speed / 100000);
}

void OnSignal(int)
{
    escape_pressed = 1;
}

void StartTic()
{
    if (escape_pressed && !escape_posted)
    {
        event_t ev = {ev_keydown, 27, 0, 0};
        D_PostEvent(&ev);
        escape_posted = true;
    }
}

void BuildTiccmd(ticcmd_t *cmd)
{
    *cmd = NetWorldCommand(consoleplayer, maketic);
    cmd->consistancy = consistancy[consoleplayer][maketic % BACKUPTICS];
}

// Messages to this player, with the tic they came at.
void CheckMessage()
{
    if (players[consoleplayer].message)
    {
        printf("message %d %s\n", gametic, players[consoleplayer].message);
        players[consoleplayer].message = nullptr;
    }
}

// Quits the game once `leaveat` tics have run. Checked before each tic, as
// one call of TryRunTics may run several tics after a stall.
void LeaveAt()
{
    if (leaveat >= 0 && gametic >= leaveat)
    {
        printf("left at %d\n", gametic);
        exit(0);
    }
}

// What G_Ticker does with the commands, on the test world.
void Ticker()
{
    LeaveAt();
    CheckMessage();
    int buf = (gametic / ticdup) % BACKUPTICS;
    ticcmd_t cmds[MAXPLAYERS] = {};
    for (int p = 0; p < MAXPLAYERS; p++)
    {
        if (!playeringame[p])
            continue;
        cmds[p] = netcmds[p][buf];
        if (netgame && gametic % ticdup == 0)
        {
            if (gametic > BACKUPTICS && cmds[p].consistancy != consistancy[p][buf])
                I_Error("consistency failure (%i should be %i)", cmds[p].consistancy, consistancy[p][buf]);
            consistancy[p][buf] = NetWorldConsistancy(world, p);
        }
    }
    NetWorldTic(world, gametic, cmds, playeringame, hashmask);
    if (gametic == tics - 1)
    {
        recorded = world;
        memcpy(recorded_ingame, playeringame, sizeof recorded_ingame);
        have_recorded = true;
    }
}

void PrintError()
{
    if (I_ErrorMessage()[0])
        printf("error: %s\n", I_ErrorMessage());
}

void PrintDrops()
{
    printf("drops");
    for (int i = 0; i < NUMNETDROPS; i++)
        printf(" %d", netdropped[i]);
    printf("\n");
}

const char *Value(const char *name)
{
    int p = M_CheckParm(name);
    return p && p < myargc - 1 ? myargv[p + 1] : nullptr;
}

void ReadOptions(const char *s)
{
    int *targets[] = {&monsters_remember, &variable_friction, &weapon_recoil, &allow_pushers,
                      &player_bobbing,    &demo_insurance};
    char *end;
    for (int *t : targets)
    {
        *t = (int)strtol(s, &end, 0);
        if (*end != ',')
            return;
        s = end + 1;
    }
    rngseed = strtoull(s, &end, 0);
}
} // namespace

int main(int argc, char **argv)
{
    myargc = argc;
    myargv = argv;
    setvbuf(stdout, nullptr, _IONBF, 0);

    if (const char *v = Value("--tics"))
        tics = atoi(v);
    if (const char *v = Value("--speed"))
        speed = atoi(v);
    if (const char *v = Value("--timeout"))
        alarm((unsigned)atoi(v));
    else
        alarm(60);
    if (const char *v = Value("--leave-at"))
        leaveat = atoi(v);
    if (const char *v = Value("--hashmask"))
        hashmask = (unsigned)strtoul(v, nullptr, 0);
    if (const char *v = Value("--options"))
        ReadOptions(v);
    if (M_CheckParm("--escape-on-signal"))
        signal(SIGUSR1, OnSignal);

    I_AtExit(PrintError, "PrintError");
    Z_Init();
    clockbase = SDL_GetTicks();
    I_GetTime = FastClock;
    net_starttic = StartTic;
    net_buildticcmd = BuildTiccmd;
    net_ticker = Ticker;

    D_ReadRuleOptions();
    D_ReadSkillEpisodeOptions();
    D_ReadWarpOption();
    if (startskill == sk_none)
        startskill = sk_medium;

    D_CheckNetGame();
    printf("settings skill %d deathmatch %d map %d episode %d nomonsters %d respawn %d options %d %d %d %d %d %d "
           "%llu dup %d extratics %d\n",
           (int)startskill, deathmatch, startmap, startepisode, nomonsters, respawnparm, monsters_remember,
           variable_friction, weapon_recoil, allow_pushers, player_bobbing, demo_insurance,
           (unsigned long long)rngseed, ticdup, vorncom->extratics);
    if (M_CheckParm("--stop-after-start"))
        return 0;

    if (M_CheckParm("-debugfile"))
    {
        char name[20];
        snprintf(name, sizeof name, "debug%i.txt", consoleplayer);
        debugfile = fopen(name, "w");
    }
    usergame = true;
    I_AtExit(PrintDrops, "PrintDrops");
    I_AtExit(D_QuitNetGame, "D_QuitNetGame");

    while (gametic < tics)
    {
        LeaveAt();
        TryRunTics();
    }

    WaitForOtherNodes(tics);

    printf("hash %016llx chats %d specials %d recorded %d\n", (unsigned long long)recorded.hash, recorded.chats,
           recorded.specials, have_recorded ? 1 : 0);
    for (int p = 0; p < MAXPLAYERS; p++)
        printf("ingame %d %d\n", p, recorded_ingame[p] ? 1 : 0);
    return 0;
}
