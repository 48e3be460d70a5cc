// Program entry.

#include "d_main.h"
#include "i_system.h"
#include "m_argv.h"

#include <SDL.h>

#include <cstdio>

int main(int argc, char **argv)
{
    myargc = argc;
    myargv = argv;

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0)
    {
        printf("Failed to initialize SDL library.\n");
        return -1;
    }

    // Registered first, so it runs last.
    I_AtExit(D_Envorn, "D_Envorn");

    D_VornMain();
}
