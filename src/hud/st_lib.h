// Status bar widgets: numbers, percentages, multiple-choice and on/off icons.
// They draw into screen 0 over the bar and erase themselves from its
// background in screen 4.
#pragma once

#include "hu_lib.h"

constexpr int ST_Y = 168; // first row of the status bar
constexpr int ST_HEIGHT = 32;

struct st_number_t
{
    int x, y;  // right edge and top
    int width; // digits
    int oldnum;
    int *num;
    bool *on;
    const hu_patch_t *p; // ten digits
    int data;
};

struct st_percent_t
{
    st_number_t n;
    const hu_patch_t *p;
};

struct st_multicon_t
{
    int x, y;
    int oldinum; // -1: nothing drawn yet
    int *inum;   // -1: none
    bool *on;
    const hu_patch_t *p;
    int np; // pictures in p
    int data;
};

struct st_binicon_t
{
    int x, y;
    int oldval;
    bool *val;
    bool *on;
    const hu_patch_t *p;
    int data;
};

// The minus sign drawn before negative numbers (loaded by STlib_init).
extern hu_patch_t sttminus;

// Draws a picture into screen scrn, clipped to the rows top .. bottom - 1 and
// to the screen's width; through outr unless it is null.
void STlib_drawPatch(int x, int y, int scrn, const hu_patch_t *p, const byte *outr, int top, int bottom);
// Copies a rectangle of the bar's background (screen 4) to the same place of
// the bar on screen 0, clipped to the bar.
void STlib_eraseRect(int x, int y, int w, int h);

void STlib_init();
void STlib_initNum(st_number_t *n, int x, int y, const hu_patch_t *pl, int *num, bool *on, int width);
void STlib_initPercent(st_percent_t *p, int x, int y, const hu_patch_t *pl, int *num, bool *on,
                       const hu_patch_t *percent);
void STlib_initMultIcon(st_multicon_t *mi, int x, int y, const hu_patch_t *il, int np, int *inum, bool *on);
void STlib_initBinIcon(st_binicon_t *b, int x, int y, const hu_patch_t *i, bool *val, bool *on);
void STlib_updateNum(st_number_t *n, const byte *outr, bool refresh);
void STlib_updatePercent(st_percent_t *per, const byte *outr, bool refresh);
void STlib_updateMultIcon(st_multicon_t *mi, bool refresh);
void STlib_updateBinIcon(st_binicon_t *bi, bool refresh);
