#include "txt_sdl.h"

#include "i_system.h"

// stub: the end text screen; only the quit work is done.
void I_EndVorn(const byte *, int)
{
    I_Quit();
}
