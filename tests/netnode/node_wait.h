// Shared by the network node programs.
#pragma once

#include "d_net.h"

#include <SDL.h>

// Stays until every other node in the game has run tic `tics` too (its
// commands reach five tics beyond the tic it runs), answering its resend
// requests meanwhile.
inline void WaitForOtherNodes(int tics)
{
    int needed = tics / ticdup + BACKUPTICS / 2 - 1;
    for (;;)
    {
        NetUpdate();
        int i;
        for (i = 1; i < vorncom->numnodes; i++)
            if (nodeingame[i] && nettics[i] < needed)
                break;
        if (i >= vorncom->numnodes)
            return;
        SDL_Delay(1);
    }
}
