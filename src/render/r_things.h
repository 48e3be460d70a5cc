// Sprite definitions, vissprites and masked drawing.
#pragma once

#include "info.h"
#include "r_defs.h"
#include "r_draw.h"
#include "r_main.h"

struct pspdef_t;

constexpr fixed_t MIN_SPRITE_DEPTH = 4 * FIXED_ONE;
constexpr int MAX_SPRITE_FRAMES = 29;

struct spriteframe_t
{
    int rotate; // -1 absent (while building), 0 one picture, 1 eight directions
    int lump[8]; // sprite lump relative to firstspritelump, per rotation
    byte flip[8];
};

struct spritedef_t
{
    int numframes;
    spriteframe_t *spriteframes;
};

struct vissprite_t
{
    int x1, x2;
    fixed_t gx, gy;
    fixed_t gz, gzt;
    fixed_t startfrac;
    fixed_t scale;
    fixed_t xiscale;
    fixed_t iscale; // texels per screen row: FixedDiv(FIXED_ONE, scale)
    fixed_t texturemid;
    int patch;
    int mobjflags;
    lighttable_t *colormap; // null: the shadow effect
    int heightsec;
};

extern int numsprites;
extern spritedef_t *sprites;

// Vissprites of this frame (a growable array).
extern vissprite_t *vissprites;
extern int num_vissprite;

// Clip inputs of the masked column drawer.
extern const int16_t *mfloorclip;
extern const int16_t *mceilingclip;
extern fixed_t spryscale;
extern fixed_t sprtopscreen;

extern int16_t negonearray[MAX_SCREEN_WIDTH];
extern int16_t screenheightarray[MAX_SCREEN_WIDTH];

void R_InitSprites(const char *const *namelist);
void R_ClearSprites();
// Forgets the sprite pools and clip lists (their zone blocks are left to Z_Reset).
void R_ResetThings();
// Notes the things of a sector the view's walk reached (once per frame).
void R_AddSprites(sector_t *sec);
// Projects the things noted, in the order their sectors were reached; called
// when the walk is done, before anything else can move them.
void R_ProjectSprites();
void R_DrawMasked();
void R_DrawMaskedColumn(const byte *column);
