// The fine trigonometric tables, generated once before any other code runs.
// Each entry follows a fixed rule (a slightly inexact pi, the angle rounded to
// single precision, truncation toward zero); the double-precision results lie
// far enough from every rounding boundary that any accurate libm gives the
// same bits. The test suite pins every table by checksum.

#include "tables.h"

#include <cmath>

namespace
{
constexpr double P = 3.141592657;

fixed_t sine_table[10240];
fixed_t tangent_table[4096];
angle_t tantoangle_table[SLOPE_RANGE + 1];

struct TableBuilder
{
    TableBuilder()
    {
        for (int i = 0; i < 10240; i++)
        {
            float a = (float)((i + 0.5) * 2 * P / 8192);
            sine_table[i] = (fixed_t)(65536.0 * std::sin((double)a));
        }
        for (int i = 0; i < 4096; i++)
        {
            float a = (float)((i - 2048 + 0.5) * 2 * P / 8192);
            float t = (float)(65536.0 * std::tan((double)a));
            tangent_table[i] = (fixed_t)t;
        }
        for (int i = 0; i <= SLOPE_RANGE; i++)
        {
            float a = (float)(std::atan(i / 2048.0) / (2 * P) * 4294967296.0);
            tantoangle_table[i] = (angle_t)a;
        }
    }
};

__attribute__((init_priority(101))) TableBuilder builder;

uint32_t checksum(const void *data, size_t bytes)
{
    // FNV-1a over the little-endian bytes of each entry.
    const uint32_t *words = static_cast<const uint32_t *>(data);
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < bytes / 4; i++)
    {
        uint32_t w = words[i];
        for (int b = 0; b < 4; b++)
        {
            h ^= (w >> (8 * b)) & 0xff;
            h *= 16777619u;
        }
    }
    return h;
}
} // namespace

const fixed_t *const finesine = sine_table;
const fixed_t *const finecosine = sine_table + FINE_ANGLES / 4;
const fixed_t *const finetangent = tangent_table;
const angle_t *const tantoangle = tantoangle_table;

uint32_t Tables_Checksum(int which)
{
    switch (which)
    {
    case 0:
        return checksum(sine_table, sizeof sine_table);
    case 1:
        return checksum(tangent_table, sizeof tangent_table);
    default:
        return checksum(tantoangle_table, sizeof tantoangle_table);
    }
}
