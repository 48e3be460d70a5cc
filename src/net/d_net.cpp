#include "d_net.h"

#include "d_main.h"
#include "g_game.h"
#include "i_system.h"
#include "i_video.h"
#include "m_menu.h"
#include "vornstat.h"

int maketic;
int ticdup = 1;
ticcmd_t netcmds[MAXPLAYERS][BACKUPTICS];

// stub: network game set-up; a single node.
void D_CheckNetGame()
{
    playeringame[0] = true;
    consoleplayer = displayplayer = 0;
}

// stub: command exchange; builds this node's commands only.
void NetUpdate() {}

// stub: the tic exchange; runs the due tics of a single node.
void TryRunTics()
{
    static int lasttime = -1;
    int now = I_GetTime();
    if (lasttime < 0)
        lasttime = now;
    int due = now - lasttime;
    if (due <= 0)
        return;
    lasttime = now;
    if (due > 12)
        due = 12;
    while (due-- > 0)
    {
        I_StartTic();
        D_ProcessEvents();
        G_BuildTiccmd(&netcmds[consoleplayer][maketic % BACKUPTICS]);
        maketic++;
        if (advancedemo)
            D_DoAdvanceDemo();
        M_Ticker();
        G_Ticker();
        gametic++;
    }
}

void D_QuitNetGame() {}
