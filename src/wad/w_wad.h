// The merged lump directory of all WAD files.
#pragma once

#include "vorntype.h"

enum li_namespace_e
{
    ns_global = 0,
    ns_sprites,
    ns_flats,
    ns_colormaps
};

enum wad_source_t
{
    source_iwad = 0,
    source_pwad,
    source_lmp,
    source_pre
};

struct lumpinfo_t
{
    char name[8];
    int size;
    const void *data; // built-in lumps only
    int index, next;  // hash chains
    int li_namespace;
    int handle;
    int position;
    int source;
};

extern lumpinfo_t *lumpinfo;
extern int numlumps;
extern void **lumpcache;

void W_InitMultipleFiles(const char *const *filenames, const int *sources);
void W_AddFile(const char *filename, int source);
int W_CheckNumForName(const char *name, int li_namespace = ns_global);
int W_GetNumForName(const char *name);
int W_LumpLength(int lump);
void W_ReadLump(int lump, void *dest);
void *W_CacheLumpNum(int lump, int tag);
void *W_CacheLumpName(const char *name, int tag);
unsigned W_LumpNameHash(const char *name);
void WritePredefinedLumpWad(const char *filename);

void ExtractFileBase(const char *path, char *dest);
char *AddDefaultExtension(char *path, const char *ext);
char *NormalizeSlashes(char *path);
