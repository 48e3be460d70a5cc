/*
 * Holds the shared sky settings; the init call sets only the texture mid.
 */
#include "r_sky.h"

int skyflatnum = -1;
int skytexture;
int skytexturemid;

void R_InitSkyMap()
{
    skytexturemid = 100 * FIXED_ONE;
}
