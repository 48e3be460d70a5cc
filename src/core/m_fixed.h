// 16.16 fixed-point arithmetic. Every result is bit-exact: the simulation
// depends on it for demo and network sync.
#pragma once

#include "vorntype.h"

typedef int32_t fixed_t;

constexpr int FIXED_SHIFT = 16;
constexpr fixed_t FIXED_ONE = 1 << FIXED_SHIFT;

// 64-bit product, arithmetic shift (rounds toward negative infinity), cut to
// 32 bits (wraps silently).
inline fixed_t FixedMul(fixed_t a, fixed_t b)
{
    return (fixed_t)(uint32_t)(((int64_t)a * (int64_t)b) >> FIXED_SHIFT);
}

// Saturates when the quotient would not fit (the guard compares magnitudes as
// unsigned 32-bit values, so 0x80000000 counts as 2^31).
inline fixed_t FixedDiv(fixed_t a, fixed_t b)
{
    uint32_t ua = a < 0 ? 0u - (uint32_t)a : (uint32_t)a;
    uint32_t ub = b < 0 ? 0u - (uint32_t)b : (uint32_t)b;
    if ((ua >> 14) >= ub)
        return ((a ^ b) < 0) ? MININT : MAXINT;
    return (fixed_t)(((int64_t)a * FIXED_ONE) / b);
}
