// The renderer's data: wall textures composed of patches, flats, sprite
// lumps, colour maps and the translucency table.
#pragma once

#include "m_fixed.h"
#include "r_main.h"
#include "w_wad.h"

struct texpatch_t
{
    int originx, originy;
    int patch; // lump number, -1 when missing
};

struct texture_t
{
    char name[8];
    int next;  // next texture in the same name-hash chain, -1 ends
    int index; // head of the chain for the hash equal to this number
    int16_t width, height;
    int16_t patchcount;
    texpatch_t *patches;
};

// Textures.
extern int numtextures;
extern texture_t **textures;
extern int *texturewidthmask;
extern fixed_t *textureheight; // height << 16
extern int *texturetranslation; // numtextures + 1 entries, animated textures change it

// Flats.
extern int firstflat, lastflat, numflats;
extern int *flattranslation; // numflats + 1 entries

// Sprite lumps.
extern int firstspritelump, lastspritelump, numspritelumps;
extern fixed_t *spritewidth, *spriteoffset, *spritetopoffset;

// Colour maps: entry 0 is "COLORMAP", entries 1.. the extra colour maps.
// Each holds at least NUMCOLORMAPS + 2 light tables of 256 bytes.
extern int firstcolormaplump, lastcolormaplump, numcolormaps;
extern lighttable_t **colormaps;

// Translucency.
extern const byte *main_tranmap;

void R_InitData();
// Forgets every texture, flat, sprite lump and colour map (the zone blocks
// are left to Z_Reset).
void R_ResetData();
void R_InitTranMap(int progress);
// Colour maps: "COLORMAP" and those between C_START and C_END.
void R_InitColormaps();
void R_PrecacheLevel();

// Where each texture column lives: a patch lump (its pixel data at ofs in
// the lump) or, with lump -1, the texture's composite block.
struct texcolumn_t
{
    int lump;
    uint32_t ofs;
};
extern texcolumn_t **texturecolumns;
extern byte **texturecomposite; // null until built, and again when purged

// R_GetColumn's path for a column whose lump or composite block is not
// in memory: loads or builds it.
const byte *R_GetColumnSlow(int tex, int col);

// The pixel data of column (col AND widthmask) of texture tex; three bytes
// before it the column's post list begins. At least the texture's height
// in bytes may be read from it. The patches were checked when the texture
// table was built; a resident lump or block is used where it is (its cache
// pointer is cleared whenever the zone purges it).
inline const byte *R_GetColumn(int tex, int col)
{
    col &= texturewidthmask[tex];
    const texcolumn_t c = texturecolumns[tex][col];
    const byte *base = c.lump >= 0 ? (const byte *)lumpcache[c.lump] : texturecomposite[tex];
    return base ? base + c.ofs : R_GetColumnSlow(tex, col);
}

int R_CheckTextureNumForName(const char *name);
int R_TextureNumForName(const char *name);
int R_FlatNumForName(const char *name);
int R_ColormapNumForName(const char *name);

// The lump of flat number picnum after animation.
int R_FlatLumpNum(int picnum);
// The 4096 bytes of flat number flatnum (a lump shorter than 4096 bytes is
// read through a zero-padded copy). The tag is the cache tag for the lump.
const byte *R_FlatData(int flatnum, int tag);
// Marks the flat's lump purgeable again after drawing.
void R_ReleaseFlat(int flatnum);

// Checks the structure of a picture lump (header, column offsets, posts):
// true when every column's post list lies inside the lump.
bool R_ValidPicture(const byte *data, int length);
