// Encoders for the sound and music lumps.
//
// Sound lump: format (uint16, 3), sample rate (uint16), sample count
// (uint32), then that many unsigned 8-bit mono samples (128 is silence).
//
// MUS lump: "MUS" 0x1A, score length, score start, primary channel count,
// secondary channel count (0), instrument count, the instrument numbers
// (uint16 each), then the score: events of a descriptor byte (bits 0-3
// channel, 4-6 type, bit 7 "a delay follows"), data bytes, and after a
// descriptor with bit 7 a delay in ticks (7 bits a byte, most significant
// first, bit 7 set on all but the last byte). Types written: 0 release note,
// 1 play note (note | 0x80, volume), 4 controller (0 instrument, 3 volume),
// 6 score end. Channel 15 is percussion. 140 ticks a second.
#pragma once

#include "wadkit/bytes.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace samplegame
{

wadkit::Bytes encode_sound(std::span<const uint8_t> samples, int rate = 11025);

struct MusNote
{
    int channel = 0;      // 0..15 (15 = percussion)
    int note = 60;        // 0..127
    int volume = 100;     // 0..127
    uint32_t start = 0;   // tick of the key press
    uint32_t length = 70; // ticks held (at least 1)
};

struct MusSong
{
    std::vector<MusNote> notes;
    std::array<int, 15> instruments{}; // general MIDI program of channels 0..14
    std::array<int, 15> volumes{};     // channel volume (0: 110)
};

wadkit::Bytes encode_mus(const MusSong &song);

} // namespace samplegame
