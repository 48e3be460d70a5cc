/*
 * Turns one captured picture into another over a run of calls, working in screens[0]. The two
 * captures come first, since they set the source pointers, and the end capture puts the start
 * picture back so that the change begins from it. wipe_ScreenWipe then picks a row of the wipes
 * table and calls its init, step and exit functions in that order, with go remembering between
 * calls whether a wipe is running. A step that finds nothing left to move reports the end.
 */
#include "f_wipe.h"

#include "i_video.h"
#include "m_random.h"
#include "v_video.h"
#include "vorntype.h"
#include "z_zone.h"

#include <cstring>

namespace
{
bool go;
byte *wipe_scr_start;
byte *wipe_scr_end;
byte *wipe_scr;
// A negative entry is a delay in ticks before its strip moves; from 0 to height it counts the rows
// of the end image already showing.
int *ycols; // per-column start offsets of the melt

// Screens are handled as 16-bit units (pairs of pixels).
inline void GetUnit(const byte *base, int index, byte out[2])
{
    memcpy(out, base + 2 * (size_t)index, 2);
}
inline void PutUnit(byte *base, int index, const byte in[2])
{
    memcpy(base + 2 * (size_t)index, in, 2);
}

// Rearranges a width x height array of units from row-major to column-major.
void ColumnMajor(byte *array, int width, int height)
{
    size_t bytes = (size_t)width * height * 2;
    byte *dest = (byte *)Z_Malloc(bytes, PU_STATIC, nullptr);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
        {
            byte u[2];
            // With 160 units by 200 rows, the unit at x 2, y 3 moves from index 482 to index 403,
            // so a strip becomes one unbroken run.
            GetUnit(array, y * width + x, u);
            PutUnit(dest, x * height + y, u);
        }
    memcpy(array, dest, bytes);
    Z_Free(dest);
}

int wipe_initColorXForm(int width, int height, int)
{
    memcpy(wipe_scr, wipe_scr_start, (size_t)width * height);
    return 0;
}

int wipe_doColorXForm(int width, int height, int ticks)
{
    bool changed = false;
    byte *w = wipe_scr;
    const byte *e = wipe_scr_end;
    for (int n = width * height; n > 0; n--, w++, e++)
    {
        // Values step by ticks and stop at the target: 10 going to 13 by 2 gives 12, then 13. The
        // step that lands still counts as a change, so the end is reported one call later.
        if (*w == *e)
            continue;
        int v = *w;
        if (v > *e)
            v = v - ticks < *e ? *e : v - ticks;
        else
            v = v + ticks > *e ? *e : v + ticks;
        *w = (byte)v;
        changed = true;
    }
    return !changed;
}

int wipe_exitColorXForm(int, int, int)
{
    return 0;
}

int wipe_initMelt(int width, int height, int)
{
    // Copied before the rearranging below, which leaves both captured images in column order and
    // no longer fit to show.
    memcpy(wipe_scr, wipe_scr_start, (size_t)width * height);
    ColumnMajor(wipe_scr_start, width / 2, height);
    ColumnMajor(wipe_scr_end, width / 2, height);

    ycols = (int *)Z_Malloc((size_t)width * sizeof(int), PU_STATIC, nullptr);
    ycols[0] = -(P_Random(pr_misc) % 16);
    for (int i = 1; i < width; i++)
    {
        int r = (P_Random(pr_misc) % 3) - 1;
        // Neighbours differ by at most one, so the edge is uneven without big jumps and the test
        // for exactly -16 is enough to hold the lower limit.
        ycols[i] = ycols[i - 1] + r;
        if (ycols[i] > 0)
            ycols[i] = 0;
        else if (ycols[i] == -16)
            ycols[i] = -15;
    }
    return 0;
}

int wipe_doMelt(int width, int height, int ticks)
{
    bool done = true;
    width /= 2;
    while (ticks-- > 0)
    {
        for (int i = 0; i < width; i++)
        {
            if (ycols[i] < 0)
            {
                ycols[i]++;
                done = false;
            }
            else if (ycols[i] < height)
            {
                // Speeds up from rest: 0, 1, 3, 7, 15, 31, then 8 rows a tick. The cut below stops
                // it at height, so 199 of 200 moves by 1.
                int dy = ycols[i] < 16 ? ycols[i] + 1 : 8;
                if (ycols[i] + dy >= height)
                    dy = height - ycols[i];
                byte u[2];
                // The end image's next rows appear at the top of the strip...
                int s = i * height + ycols[i];
                int d = ycols[i] * width + i;
                for (int j = 0; j < dy; j++, s++, d += width)
                {
                    GetUnit(wipe_scr_end, s, u);
                    PutUnit(wipe_scr, d, u);
                }
                ycols[i] += dy;
                // ...and the start image slides down below them.
                s = i * height;
                d = ycols[i] * width + i;
                for (int j = height - ycols[i]; j > 0; j--, s++, d += width)
                {
                    GetUnit(wipe_scr_start, s, u);
                    PutUnit(wipe_scr, d, u);
                }
                done = false;
            }
        }
    }
    return done;
}

int wipe_exitMelt(int, int, int)
{
    Z_Free(ycols);
    ycols = nullptr;
    return 0;
}

int (*const wipes[wipe_NUMWIPES][3])(int, int, int) = {
    {wipe_initColorXForm, wipe_doColorXForm, wipe_exitColorXForm},
    {wipe_initMelt, wipe_doMelt, wipe_exitMelt},
};
} // namespace

int wipe_StartScreen(int, int, int, int)
{
    wipe_scr_start = screens[2];
    I_ReadScreen(wipe_scr_start);
    return 0;
}

int wipe_EndScreen(int x, int y, int width, int height)
{
    if (!wipe_scr_start)
        wipe_scr_start = screens[2];
    wipe_scr_end = screens[3];
    I_ReadScreen(wipe_scr_end);
    V_DrawBlock(x, y, 0, width, height, wipe_scr_start);
    return 0;
}

int wipe_ScreenWipe(int wipeno, int, int, int width, int height, int ticks)
{
    // An unknown wipe number counts as already finished and leaves go alone.
    if ((unsigned)wipeno >= wipe_NUMWIPES)
        return 1;
    if (!go)
    {
        go = true;
        wipe_scr = screens[0];
        wipes[wipeno][0](width, height, ticks);
    }
    if (wipes[wipeno][1](width, height, ticks))
    {
        go = false;
        wipes[wipeno][2](width, height, ticks);
    }
    return !go;
}
