// The merged lump directory of all WAD files: the built-in lumps first, then
// every file's lumps in load order; namespaces for sprites, flats and colour
// maps; lookup by name through a hash; lump contents cached in the zone.
#pragma once

#include "vorntype.h"

#include <string>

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
    char name[8]; // NUL-padded, not terminated when 8 characters long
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

// Builds the directory from a null-terminated list of file names and the
// parallel list of their sources.
void W_InitMultipleFiles(const char *const *filenames, const int *sources);
void W_AddFile(const char *filename, int source);
// Forgets the directory and closes every file it opened (the zone blocks
// are left to Z_Reset).
void W_Reset();
int W_CheckNumForName(const char *name, int li_namespace = ns_global);
int W_GetNumForName(const char *name);
int W_LumpLength(int lump);
void W_ReadLump(int lump, void *dest);
void *W_CacheLumpNum(int lump, int tag);
void *W_CacheLumpName(const char *name, int tag);
unsigned W_LumpNameHash(const char *name);
// -dumplumps: writes the built-in lumps as a WAD file, then ends the program.
void WritePredefinedLumpWad(const char *filename);

// Upper-cased base name (no directory, no extension) into 8 NUL-padded bytes
// of dest; a base longer than 8 characters is fatal.
void ExtractFileBase(const char *path, char *dest);
// Appends ext (with a '.' if it lacks one) when path has no extension. The
// buffer must have room for it; the string form has no such limit.
char *AddDefaultExtension(char *path, const char *ext);
[[nodiscard]] std::string AddDefaultExtension(const std::string &path, const char *ext);
// Removes one trailing slash and turns backslashes into slashes, in place.
char *NormalizeSlashes(char *path);
bool HasFileExtension(const char *path);
