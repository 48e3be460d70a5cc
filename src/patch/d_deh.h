// Text patches applied to the tables and texts at start-up.
#pragma once

// Start-up texts a patch may set (empty by default).
extern const char *startup1, *startup2, *startup3, *startup4, *startup5;

void ProcessDehFile(const char *filename, const char *outfilename, int lump);
