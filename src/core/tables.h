// Binary angles and the fine trigonometric tables.
#pragma once

#include "m_fixed.h"

typedef uint32_t angle_t;

constexpr angle_t ANGLE_45 = 0x20000000u;
constexpr angle_t ANGLE_90 = 0x40000000u;
constexpr angle_t ANGLE_180 = 0x80000000u;
constexpr angle_t ANGLE_270 = 0xC0000000u;
constexpr angle_t ANGLE_MAX = 0xFFFFFFFFu;
constexpr angle_t ANGLE_1 = ANGLE_45 / 45;
constexpr angle_t ANGLE_60 = ANGLE_180 / 3;

constexpr int FINE_ANGLES = 8192;
constexpr int FINE_MASK = FINE_ANGLES - 1;
constexpr int ANGLE_TO_FINE_SHIFT = 19;

constexpr int SLOPE_RANGE = 2048;
constexpr int SLOPE_BITS = 11;
constexpr int DBITS = FIXED_SHIFT - SLOPE_BITS;

// 10240 entries: five quarter circles, so finecosine can share the storage.
extern const fixed_t *const finesine;
// finesine viewed a quarter circle later; valid indexes 0..8191.
extern const fixed_t *const finecosine;
// 4096 entries covering -90..+90 degrees.
extern const fixed_t *const finetangent;
// 2049 entries, index 0..SLOPE_RANGE.
extern const angle_t *const tantoangle;

// The tantoangle index of the slope num / den (den >= num), at most
// SLOPE_RANGE. Inline: the angle queries of the renderer and the play code
// call it for every vertex and box corner.
inline unsigned SlopeDiv(unsigned num, unsigned den)
{
    if (den < 512)
        return SLOPE_RANGE;
    unsigned ans = (num << 3) / (den >> 8);
    return ans <= (unsigned)SLOPE_RANGE ? ans : SLOPE_RANGE;
}

// Checksums of the three tables, for start-up self tests.
uint32_t Tables_Checksum(int which);
