// Fixtures for the intermission and finale tests: plain block pictures for
// every lump the intermission loads (all game modes), and a start of the
// engine's lump directory, renderer and screens on the sample game with an
// optional extra WAD.
#pragma once

#include "wadkit/picture.h"
#include "wadkit/wad.h"

#include <cstdio>
#include <string>

namespace screentest
{
// A width x height picture of one colour placed by its offsets.
inline wadkit::Bytes Block(int w, int h, uint8_t color, int left = 0, int top = 0)
{
    wadkit::Image img(w, h, color);
    return wadkit::encode_picture(img, left, top);
}

// Every picture the intermission of any game mode loads (WIMINUS is one of
// the engine's built-in lumps).
inline void AddIntermissionPictures(wadkit::Wad &w)
{
    char name[32];
    w.add("INTERPIC", Block(320, 200, 4));
    for (int e = 0; e < 3; e++)
    {
        snprintf(name, sizeof name, "WIMAP%d", e);
        w.add(name, Block(320, 200, uint8_t(8 + e)));
        for (int m = 0; m < 9; m++)
        {
            snprintf(name, sizeof name, "WILV%d%d", e, m);
            w.add(name, Block(96, 12, uint8_t(40 + m)));
        }
    }
    // Background animations: frames per animation of episodes 1 to 3 (the
    // second episode's last animation borrows a frame).
    const int frames[3][10] = {{3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, {1, 1, 1, 1, 1, 1, 1, 3, 0, 0}, {3, 3, 3, 3, 3, 3, 0, 0, 0, 0}};
    for (int e = 0; e < 3; e++)
        for (int a = 0; a < 10; a++)
            for (int f = 0; f < frames[e][a]; f++)
            {
                snprintf(name, sizeof name, "WIA%d%.2d%.2d", e, a, f);
                w.add(name, Block(16, 16, uint8_t(64 + f)));
            }
    for (int m = 0; m < 32; m++)
    {
        snprintf(name, sizeof name, "CWILV%.2d", m);
        w.add(name, Block(120, 12, uint8_t(80 + m % 16)));
    }
    w.add("WIURH0", Block(12, 14, 176, 6, 14));
    w.add("WIURH1", Block(12, 14, 177, 6, 0));
    w.add("WISPLAT", Block(12, 10, 178, 6, 5));
    for (int d = 0; d < 10; d++)
    {
        snprintf(name, sizeof name, "WINUM%d", d);
        w.add(name, Block(11, 14, uint8_t(160 + d)));
    }
    const char *const words[] = {"WIPCNT", "WIF",     "WIENTER", "WIOSTK", "WIOSTI", "WIOSTS", "WISCRT2",
                                 "WIFRGS", "WITIME",  "WIPAR",   "WISUCKS", "WIKILRS", "WIVCTMS", "WIMSTT"};
    for (const char *n : words)
        w.add(n, Block(40, 14, 200));
    w.add("WICOLON", Block(4, 14, 201));
    w.add("STFST01", Block(24, 29, 202));
    w.add("STFDEAD0", Block(24, 29, 203));
    for (int p = 0; p < 4; p++)
    {
        snprintf(name, sizeof name, "STPB%d", p);
        w.add(name, Block(24, 24, uint8_t(112 + p * 4)));
        snprintf(name, sizeof name, "WIBP%d", p + 1);
        w.add(name, Block(12, 12, uint8_t(112 + p * 4)));
    }
}
} // namespace screentest
