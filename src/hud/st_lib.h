// Status bar widgets: numbers, percentages, multiple-choice and on/off icons.
// They draw into screen 0 over the bar and erase themselves from its
// background in screen 4.
#pragma once

#include "hu_lib.h"

#include <vector>

constexpr int ST_Y = 168; // first row of the status bar
constexpr int ST_HEIGHT = 32;

// What a widget's last drawing was made from and the pixels it left: the
// rectangle it wrote, as it then stood on screen 0 and in the background
// (screen 4). A drawing writes only values fixed by what it is drawn from, so
// drawing it again over those very pixels changes nothing and is skipped.
struct st_drawn_t
{
    bool valid = false;
    int value = 0;           // the number, or 0
    const byte *outr = nullptr;
    const byte *screen0 = nullptr, *screen4 = nullptr;
    unsigned gen = 0;        // v_drawgen
    int x = 0, y = 0, width = 0;
    const hu_patch_t *p = nullptr;
    hu_patch_t pics[11] = {}; // the pictures as they were: ten digits and the minus, or one
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::vector<byte> pixels; // the rectangle on screen 0, then in screen 4
};

struct st_number_t
{
    int x, y;  // right edge and top
    int width; // digits
    int oldnum;
    int *num;
    bool *on;
    const hu_patch_t *p; // ten digits
    int data;
    st_drawn_t drawn;
};

struct st_percent_t
{
    st_number_t n;
    const hu_patch_t *p;
    st_drawn_t drawn; // the percent sign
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
