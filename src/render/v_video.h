// The five screens, picture (patch) drawing, rectangle copies, the text
// colour translations and the gamma curves.
//
// Pictures come from WAD files and are untrusted: every drawing function takes
// the picture's bytes together with their length (or a lump number / name and
// reads the length itself). A picture whose header or column table does not
// fit its lump is refused; a column offset outside the lump or a post running
// past the lump's end ends that column; rows outside the destination buffer
// are clipped. Nothing is ever read or written outside the two buffers.
#pragma once

#include "vorntype.h"

// Screen 0 is shown on the display (the video layer builds its surface on
// it), 1 is the saved background, 2 and 3 the wipe's start and end images,
// 4 the status bar background (320 x 32 only).
extern byte *screens[5];
constexpr int V_STATUSBAR_HEIGHT = 32;
// Rows available in screen scrn (200, or 32 for screen 4; 0 for a bad number).
int V_ScreenHeight(int scrn);

// Text colour ranges.
enum
{
    CR_BRICK,
    CR_TAN,
    CR_GRAY,
    CR_GREEN,
    CR_BROWN,
    CR_GOLD,
    CR_RED,
    CR_BLUE,
    CR_ORANGE,
    CR_YELLOW,
    CR_LIMIT
};
extern const byte *colrngs[CR_LIMIT];
extern const byte *cr_brick, *cr_tan, *cr_gray, *cr_green, *cr_brown, *cr_gold, *cr_red, *cr_blue,
    *cr_orange, *cr_yellow, *cr_blue_status;

// Gamma curves applied to palette components on the way to the display and to
// screenshots; the setting usegamma (m_misc.h) selects the curve (0..4).
extern const byte gammatable[5][256];

// Allocates screens 1..3 as one zero-filled permanent block (releasing the
// previous one when called again); screen 0 (320 x 200) and screen 4
// (320 x 32) are allocated once if they do not exist yet.
void V_Init();
// Forgets the screens (the zone blocks are left to Z_Reset).
void V_Reset();
// Loads the CR* translation lumps (fatal when one is missing or shorter than
// 256 bytes).
void V_InitColorTranslation();

// The header of a picture lump.
struct patchinfo_t
{
    int width, height, leftoffset, topoffset;
};
// False when the lump is too short for its header and column table, or its
// width or height is negative.
bool V_PatchInfo(const byte *patch, int patchlen, patchinfo_t *info);
bool V_PatchInfoNum(int lump, patchinfo_t *info);

// Draws a picture with its origin at x, y; drawn whole or not at all (it must
// lie inside the screen once its offsets are applied). Flipped pictures are
// mirrored about their own extent.
void V_DrawPatchGeneral(int x, int y, int scrn, const byte *patch, int patchlen, bool flipped);
// Draws a picture through a 256-byte translation (cr_red or null: untranslated).
void V_DrawPatchTranslated(int x, int y, int scrn, const byte *patch, int patchlen, const byte *outr);
inline void V_DrawPatch(int x, int y, int scrn, const byte *patch, int patchlen)
{
    V_DrawPatchGeneral(x, y, scrn, patch, patchlen, false);
}
inline void V_DrawPatchFlipped(int x, int y, int scrn, const byte *patch, int patchlen)
{
    V_DrawPatchGeneral(x, y, scrn, patch, patchlen, true);
}
// Draws a picture as V_DrawPatchTranslated does, but into a buffer of one's
// own (SCREENWIDTH wide, bufh rows), setting mask to 0xff under every pixel
// written. On success box holds the columns x0, x1 and rows y0, y1 (end
// exclusive) that can have been written; false when nothing was drawn.
bool V_DrawPatchTranslatedMasked(int x, int y, byte *buf, byte *mask, int bufh, const byte *patch, int patchlen,
                                 const byte *outr, int box[4]);
// Drawings kept for reuse (status bar numbers, text lines) hold the value of
// this counter; it changes whenever the pictures or colour translations they
// were drawn from may have been loaded anew.
extern unsigned v_drawgen;
// The same by lump number (cached PU_CACHE) or by name (fatal when missing).
void V_DrawPatchNum(int x, int y, int scrn, int lump, bool flipped = false);
void V_DrawPatchTranslatedNum(int x, int y, int scrn, int lump, const byte *outr);
void V_DrawPatchName(int x, int y, int scrn, const char *name, bool flipped = false);
void V_DrawPatchTranslatedName(int x, int y, int scrn, const char *name, const byte *outr);

// Rectangles. A rectangle leaving its buffer, a negative size or a bad screen
// number is fatal: "Bad V_CopyRect" / "Bad V_DrawBlock".
void V_CopyRect(int srcx, int srcy, int srcscrn, int width, int height, int destx, int desty, int destscrn);
void V_DrawBlock(int x, int y, int scrn, int width, int height, const byte *src);
void V_GetBlock(int x, int y, int scrn, int width, int height, byte *dest);
