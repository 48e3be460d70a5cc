// The renderer's innermost loops: column and span drawers, the player-colour
// translation tables, the view window placement and its border.
#pragma once

#include "m_fixed.h"

// Arrays indexed by view column or row are sized for the largest screen.
constexpr int MAX_SCREEN_WIDTH = 640;
constexpr int MAX_SCREEN_HEIGHT = 400;

// Column drawer inputs.
extern int dc_x, dc_yl, dc_yh;
extern const byte *dc_source;
extern fixed_t dc_texturemid;
extern fixed_t dc_iscale;
extern int dc_texheight; // whole rows for wrapping; 0 = no wrapping
extern const byte *dc_colormap;
extern const byte *dc_translation;
extern const byte *tranmap; // the 65536-byte translucency table in use

// Whether the opaque column and span drawers take their AVX2 paths: set at
// start-up where the processor has AVX2; cleared, they draw the same pixels
// with SSE2 alone.
extern bool drawers_avx2;
// Whether the opaque and translucent column drawers and the span drawer take
// their AVX-512 paths (the byte permutes of AVX512-VBMI look up whole
// texture columns and colormaps in registers): set at start-up where the
// processor has them; cleared, the AVX2 or SSE2 paths draw the same pixels.
extern bool drawers_avx512;

// The current column drawer.
extern void (*colfunc)();

// Span drawer inputs.
extern int ds_y, ds_x1, ds_x2;
extern fixed_t ds_xfrac, ds_yfrac, ds_xstep, ds_ystep;
extern const byte *ds_colormap;
extern const byte *ds_source; // a 4096-byte flat

// View window.
extern int viewwindowx, viewwindowy;
extern int columnofs[MAX_SCREEN_WIDTH];
extern byte *ylookup[MAX_SCREEN_HEIGHT];

// Fuzz position, carried over between columns and frames.
extern int fuzzpos;
constexpr int FUZZTABLE = 50;
extern const int fuzzoffset[FUZZTABLE];

// Three player-colour tables of 256 entries.
extern byte *translationtables;

void R_DrawColumn();
void R_DrawTLColumn();
void R_DrawFuzzColumn();
void R_DrawTranslatedColumn();
void R_DrawSpan();

void R_InitTranslationTables();
void R_InitBuffer(int width, int height);
void R_FillBackScreen();
void R_VideoErase(unsigned ofs, int count);
void R_DrawViewBorder();
