// The REJECT lump: a sectors x sectors bit matrix, row-major; the bit for
// (s1, s2) is bit (n % 8) of byte (n / 8) with n = s1 * numsectors + s2, and
// a set bit means nothing in s1 can ever see anything in s2.
//
// RejectMode::all_visible writes all zeros. RejectMode::sight sets a bit
// only when no straight line can run from a point of s1 to a point of s2
// through two-sided lines alone (heights are ignored: doors and lifts move).
// The search follows chains of two-sided lines, narrowing the window that a
// straight line could still pass through; a chain it gives up on (a work
// limit per sector) counts as visible, so the matrix never hides a sector
// that can be seen. The result is symmetric.
#pragma once

#include "wadkit/mapdata.h"
#include "wadkit/mapdesc.h"

namespace wadkit
{

Bytes build_reject(const MapData &map, RejectMode mode);

// Reads the bit for (s1, s2) from a REJECT lump (0 when the lump is short).
bool reject_bit(const Bytes &reject, int numsectors, int s1, int s2);

} // namespace wadkit
