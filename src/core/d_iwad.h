// Response files, the executable's name and directory, the IWAD search and
// identification, and the lists of WAD and patch files to load.
#pragma once

#include "vorndef.h"

constexpr int MAXWADFILES = 256;

extern const char *wadfiles[MAXWADFILES + 1];
extern int wadfilesource[MAXWADFILES + 1];
extern int numwadfiles;
extern char basesavegame[4097];
extern bool pistolstart;

void FindResponseFile();
const char *D_VornExeDir();
const char *D_VornExeName();
void IdentifyVersion();
void D_AddFile(const char *file, int source);
void D_ProcessDehCommandLine();
void D_ProcessDehInWad(int lump);
const char *D_dehout();
