// The world checksum: one 32-bit value for the whole play state, for
// regression tests and for checking that two runs (a recording and its
// playback, or the machines of a network game) stay in step.
//
// -checksum [N] prints "checksum <map> <leveltime> <hash>" (hash as eight
// hex digits) at the end of every demo, and with N > 0 also after every
// level tic whose leveltime is a multiple of N. A game saved or loaded
// prints "checksum saved ..." / "checksum loaded ..." for the state in the
// file.
#pragma once

#include "vorntype.h"

// Hashes, in list order, every map object (type, position, momentum, angle,
// state number, tics, health, flags and movement counters), every sector
// (floor and ceiling heights, light level, special), every player in the
// game (state, health, armour, weapons, ammunition, keys, powers, counters,
// view height), the level time and map, and the play's random number index
// and seeds (not those of pr_misc, which code outside the play draws from).
// Only integers go in, little-endian, so every build gives the same value
// for the same state, whether the run draws the screen or not.
uint32_t G_WorldChecksum();

// The -checksum interval: -1 off, 0 at the end of demos only, N > 0 also
// every N level tics. Read from the command line on first use.
int G_ChecksumInterval();
// Forgets the interval read, so the next use reads the command line again.
void G_ResetChecksumOption();

// After a level tic: prints the checksum when the interval says so.
void G_ChecksumTicker();
// At the end of a demo (recording or playback): prints the final checksum.
void G_ChecksumDemoEnd();
// After a game was saved (false) or loaded (true): prints its checksum.
void G_ChecksumSaveLoad(bool loaded);
// The line printed for the current state (no newline).
void G_ChecksumLine(char *dest, size_t size, const char *when);
