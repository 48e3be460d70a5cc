// Explicit little- and big-endian access to byte buffers. Every on-disk and
// on-wire field goes through these (or the byte reader built on them), never
// through a cast of a structure over raw bytes.
#pragma once

#include "vorntype.h"

inline uint16_t RdU16LE(const byte *p) { return (uint16_t)(p[0] | (p[1] << 8)); }
inline int16_t RdS16LE(const byte *p) { return (int16_t)RdU16LE(p); }
inline uint32_t RdU32LE(const byte *p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}
inline int32_t RdS32LE(const byte *p) { return (int32_t)RdU32LE(p); }
inline uint16_t RdU16BE(const byte *p) { return (uint16_t)((p[0] << 8) | p[1]); }
inline int16_t RdS16BE(const byte *p) { return (int16_t)RdU16BE(p); }
inline uint32_t RdU32BE(const byte *p)
{
    return ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | (uint32_t)p[3];
}
inline int32_t RdS32BE(const byte *p) { return (int32_t)RdU32BE(p); }

inline void WrU16LE(byte *p, uint16_t v)
{
    p[0] = (byte)v;
    p[1] = (byte)(v >> 8);
}
inline void WrU32LE(byte *p, uint32_t v)
{
    p[0] = (byte)v;
    p[1] = (byte)(v >> 8);
    p[2] = (byte)(v >> 16);
    p[3] = (byte)(v >> 24);
}
inline void WrU16BE(byte *p, uint16_t v)
{
    p[0] = (byte)(v >> 8);
    p[1] = (byte)v;
}
inline void WrU32BE(byte *p, uint32_t v)
{
    p[0] = (byte)(v >> 24);
    p[1] = (byte)(v >> 16);
    p[2] = (byte)(v >> 8);
    p[3] = (byte)v;
}
