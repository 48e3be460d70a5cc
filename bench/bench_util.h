// Helpers shared by the benchmarks.
#pragma once

#include "v_video.h"

#include <cstdint>

// FNV-1a over one 320 x 200 frame, continuing from `h`: equal digests of a
// sequence of frames mean identical pictures (to compare two builds).
inline uint32_t FrameDigest(uint32_t h, const byte *frame)
{
    for (int i = 0; i < SCREENWIDTH * SCREENHEIGHT; i++)
        h = (h ^ frame[i]) * 16777619u;
    return h;
}
