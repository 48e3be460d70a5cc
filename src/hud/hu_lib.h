// Text widgets of the heads-up display: a text line, scrolling messages, the
// message review list with its framed background, and the chat input line.
#pragma once

#include "vorntype.h"

// A picture loaded from a lump (kept permanently): its bytes, length and
// header. data is null when there is no picture; every drawing through it
// goes through the bounds-checked picture drawers.
struct hu_patch_t
{
    const byte *data;
    int len;
    int width, height, leftoffset, topoffset;
};

// Loads a picture by lump number (PU_STATIC); a lump that is not a valid
// picture leaves an empty record (drawn as nothing).
void HUlib_loadPatch(hu_patch_t *p, int lump);
// The same by name; a missing lump leaves an empty record.
void HUlib_loadPatchName(hu_patch_t *p, const char *name);

// Every font has this many pictures, for the codes startchar onward.
constexpr int HU_FONTSIZE = 95;
constexpr int TEXT_LINE_LIMIT = 80; // characters between line breaks
constexpr int HU_MAXLINELENGTH = 2000;
constexpr int HU_MAXLINES = 4;     // scrolling message lines
constexpr int HU_MAXMESSAGES = 16; // review list lines
constexpr int HU_REFRESHSPACING = 8;

struct hu_textline_t
{
    int x, y;
    const hu_patch_t *f; // HU_FONTSIZE pictures
    int sc;              // code of the first picture
    const byte *cr;      // colour translation (null: untranslated)
    int linelen;
    char l[HU_MAXLINELENGTH + 1];
    int len;
    int needsupdate;
};

struct hu_stext_t
{
    hu_textline_t l[HU_MAXLINES];
    int h;
    int cl;
    bool *on;
    bool laston;
};

struct hu_mtext_t
{
    hu_textline_t l[HU_MAXMESSAGES];
    int nl;
    int nr;
    int cl;
    int x, y, w, h;
    const hu_patch_t *bg; // nine pictures
    bool *on;
    bool laston;
};

struct hu_itext_t
{
    hu_textline_t l;
    int lm;
    bool *on;
    bool laston;
};

void HUlib_init();

void HUlib_initTextLine(hu_textline_t *t, int x, int y, const hu_patch_t *f, int sc, const byte *cr);
void HUlib_clearTextLine(hu_textline_t *t);
bool HUlib_addCharToTextLine(hu_textline_t *t, char ch);
bool HUlib_delCharFromTextLine(hu_textline_t *t);
void HUlib_drawTextLine(hu_textline_t *t, bool drawcursor);
void HUlib_eraseTextLine(hu_textline_t *t);

void HUlib_initSText(hu_stext_t *s, int x, int y, int h, const hu_patch_t *font, int startchar, const byte *cr,
                     bool *on);
void HUlib_addLineToSText(hu_stext_t *s);
void HUlib_addMessageToSText(hu_stext_t *s, const char *prefix, const char *msg);
void HUlib_drawSText(hu_stext_t *s);
void HUlib_eraseSText(hu_stext_t *s);

void HUlib_initMText(hu_mtext_t *m, int x, int y, int w, int h, const hu_patch_t *font, int startchar,
                     const byte *cr, const hu_patch_t *bgfont, bool *on);
void HUlib_addLineToMText(hu_mtext_t *m);
void HUlib_addMessageToMText(hu_mtext_t *m, const char *prefix, const char *msg);
void HUlib_drawMBg(int x, int y, int w, int h, const hu_patch_t *bg);
void HUlib_drawMText(hu_mtext_t *m);
void HUlib_eraseMBg(hu_mtext_t *m);
void HUlib_eraseMText(hu_mtext_t *m);

void HUlib_initIText(hu_itext_t *it, int x, int y, const hu_patch_t *font, int startchar, const byte *cr, bool *on);
void HUlib_delCharFromIText(hu_itext_t *it);
void HUlib_eraseLineFromIText(hu_itext_t *it);
void HUlib_resetIText(hu_itext_t *it);
void HUlib_addPrefixToIText(hu_itext_t *it, const char *str);
bool HUlib_keyInIText(hu_itext_t *it, int ch);
void HUlib_drawIText(hu_itext_t *it);
void HUlib_eraseIText(hu_itext_t *it);
