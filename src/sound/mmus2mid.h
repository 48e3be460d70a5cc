// MUS music scores to standard MIDI files.
#pragma once

#include "vorntype.h"

enum
{
    MUSDATACOR, // 0: also success
    TOOMCHAN,   // more than 15 primary channels
    MEMALLOC,   // a buffer could not be allocated
    MUSDATAMT,  // no score data
    BADMUSCTL,  // event type 5 or 7
    BADSYSEVT,  // system event outside 10..14
    BADCTLCHG,  // controller above 9
    TRACKOVF,   // (never returned)
    BADMIDHDR   // (never returned)
};

constexpr int MIDI_TRACKS = 32;

struct MIDI
{
    int divisions; // ticks per quarter note
    struct
    {
        byte *data; // zone buffer
        int len;    // bytes used
    } track[MIDI_TRACKS];
    // Set when the score ran out before its score-end event: the tracks
    // were closed at the last whole event and hold what the score had.
    bool truncated;
};

// Converts the MUS lump `mus` of `muslen` bytes into mididata's tracks
// (start from a zeroed record; buffers left by an earlier conversion are
// freed first).
// Returns 0 on success (check mididata->truncated for a cut-short score)
// or one of the error codes. nocomp non-zero writes every status byte
// (no running status). Division 0 means 70.
int mmus2mid(const byte *mus, size_t muslen, MIDI *mididata, int division, int nocomp);
// Writes the tracks as a format 1 MIDI file: *mid (zone, PU_STATIC, owned
// by the caller), *midlen bytes. Returns 0 or MEMALLOC.
int MIDIToMidi(MIDI *mididata, byte **mid, int *midlen);
// Frees every track buffer of the record.
void FreeTracks(MIDI *mididata);
