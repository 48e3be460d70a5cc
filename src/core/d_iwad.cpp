#include "d_iwad.h"

#include "i_system.h"

const char *wadfiles[MAXWADFILES + 1];
int wadfilesource[MAXWADFILES + 1];
int numwadfiles;
char basesavegame[4097] = ".";
bool pistolstart;

// stub: response files, the IWAD search and identification.
void FindResponseFile() {}
const char *D_VornExeDir() { return "."; }
const char *D_VornExeName() { return "tavlin"; }
void IdentifyVersion() { I_Error("IWAD not found\n"); }
void D_AddFile(const char *file, int source)
{
    if (numwadfiles >= MAXWADFILES)
        I_Error("Error: Number of WAD files exceeds limit of %d", MAXWADFILES);
    wadfilesource[numwadfiles] = source;
    wadfiles[numwadfiles++] = file;
}
void D_ProcessDehCommandLine() {}
void D_ProcessDehInWad(int) {}
const char *D_dehout() { return ""; }
