// Response files, the executable's name and directory, the IWAD search and
// identification, and the lists of WAD and patch files to load.
#pragma once

#include "vorndef.h"

#include <string>

constexpr int MAXWADFILES = 256;
constexpr int MAXRESPONSEARGS = 1000; // argument vector capacity, entry 0 included

extern const char *wadfiles[MAXWADFILES + 1];
extern int wadfilesource[MAXWADFILES + 1];
extern int numwadfiles;
extern char baseiwad[4097];
extern char basesavegame[4097];
extern bool pistolstart;

// Expands the first "@file" argument into the command line.
void FindResponseFile();
const char *D_VornExeDir();
const char *D_VornExeName();
// Whether filename exists (isdir tells whether it is a directory); when it
// does not and has no ".wad" suffix, tries again with ".wad" appended and
// keeps the suffix on success.
bool WadFileStatus(std::string &filename, bool *isdir);
// The IWAD path, or "" when none was found.
std::string FindIWADFile();
void CheckIWAD(const char *iwadname, GameMode_t *gmode, GameMission_t *gmission, bool *hassec);
void IdentifyVersion();
void D_AddFile(const char *file, int source);
void D_ProcessDehCommandLine();
// Applies every "dehacked" lump of the global namespace in the hash chain
// that starts at lump, oldest first.
void D_ProcessDehInWad(int lump);
const char *D_dehout();

// Applies one patch file or lump; ProcessDehFile unless a test replaces it.
extern void (*D_ApplyPatch)(const char *filename, const char *outfilename, int lump);
