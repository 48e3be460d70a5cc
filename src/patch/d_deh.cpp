#include "d_deh.h"

#include <cstdio>

const char *startup1 = "", *startup2 = "", *startup3 = "", *startup4 = "", *startup5 = "";

// stub: the patch loader; logs what it was given.
void ProcessDehFile(const char *filename, const char *outfilename, int lump)
{
    if (filename)
        printf("Patch file %s not applied: patches are not supported yet\n", filename);
    else
        printf("Patch lump %d not applied: patches are not supported yet\n", lump);
}
