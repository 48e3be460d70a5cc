// MUS music from a simple note list.
//
// MUS lump: "MUS" 0x1A, score length, score start, primary channel count,
// secondary channel count (0), instrument count (uint16 each), the
// instrument numbers (uint16), then the score: events of a descriptor byte
// (bits 0-3 channel, 4-6 type, bit 7 "a delay follows"), data bytes, and
// after a descriptor with bit 7 a delay in ticks (7 bits a byte, most
// significant first, bit 7 set on all but the last byte). Types used: 0
// release note, 1 play note (note | 0x80, then volume), 4 controller (0
// instrument, 3 volume), 6 score end. Channel 15 is percussion.
//
// encode_mus writes, at time 0, an instrument change and full volume for
// every channel 0..14 that plays notes, then the notes in time order
// (releases before new notes at the same tick), then the score end.
// Time is in MUS ticks: 140 per second.
#pragma once

#include "wadkit/bytes.h"

#include <array>
#include <cstdint>
#include <vector>

namespace wadkit
{

struct MusNote
{
    int channel = 0;      // 0..15 (15 = percussion)
    int note = 60;        // 0..127 (middle C = 60)
    int volume = 100;     // 0..127
    uint32_t start = 0;   // tick of the key press
    uint32_t length = 70; // ticks held, at least 1
};

struct MusSong
{
    std::vector<MusNote> notes;
    // Instrument (general MIDI program 0..127) of channels 0..14.
    std::array<int, 15> instruments{};
};

// Error on a value out of range.
Bytes encode_mus(const MusSong &song);

} // namespace wadkit
