#include "w_wad.h"

#include "i_system.h"

lumpinfo_t *lumpinfo;
int numlumps;
void **lumpcache;

// stub: the lump directory (WAD files, built-in lumps, hash, cache).
void W_InitMultipleFiles(const char *const *, const int *) {}
void W_AddFile(const char *, int) {}
int W_CheckNumForName(const char *, int) { return -1; }
int W_GetNumForName(const char *name) { I_Error("W_GetNumForName: %.8s not found!", name); }
int W_LumpLength(int lump) { I_Error("W_LumpLength: %i >= numlumps", lump); }
void W_ReadLump(int lump, void *) { I_Error("W_ReadLump: %i >= numlumps", lump); }
void *W_CacheLumpNum(int lump, int) { I_Error("W_CacheLumpNum: %i >= numlumps", lump); }
void *W_CacheLumpName(const char *name, int tag) { return W_CacheLumpNum(W_GetNumForName(name), tag); }
unsigned W_LumpNameHash(const char *) { return 0; }
void WritePredefinedLumpWad(const char *) {}
void ExtractFileBase(const char *, char *dest) { dest[0] = 0; }
char *AddDefaultExtension(char *path, const char *) { return path; }
char *NormalizeSlashes(char *path) { return path; }
