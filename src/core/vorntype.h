// Basic types shared by every module.
#pragma once

#include <cstddef>
#include <cstdint>

typedef uint8_t byte;

// Limits of the signed 32-bit types the engine's arithmetic is defined on.
constexpr int32_t MAXINT = INT32_MAX;
constexpr int32_t MININT = INT32_MIN;
constexpr int16_t MAXSHORT = INT16_MAX;
constexpr int16_t MINSHORT = INT16_MIN;

#if defined(__GNUC__)
#define PRINTF_ATTR(fmt, args) __attribute__((format(printf, fmt, args)))
#define NORETURN_ATTR __attribute__((noreturn))
#else
#define PRINTF_ATTR(fmt, args)
#define NORETURN_ATTR
#endif
