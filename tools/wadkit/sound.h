// Sound-effect lumps from PCM samples, and small synthesisers for making
// the project's own sounds.
//
// Lump format: format (uint16, 3), sample rate (uint16, Hz), sample count
// (uint32), then that many unsigned 8-bit mono samples (128 is silence).
#pragma once

#include "wadkit/bytes.h"

#include <cstdint>
#include <span>
#include <vector>

namespace wadkit
{

// From unsigned 8-bit samples. Rate 1..65535; Error otherwise.
Bytes encode_sound(std::span<const uint8_t> samples, int rate = 11025);
// From signed 16-bit samples (converted to 8 bits by taking the high byte,
// rounded, offset by 128).
Bytes encode_sound_s16(std::span<const int16_t> samples, int rate = 11025);

struct SoundData
{
    int rate = 0;
    std::vector<uint8_t> samples;
};
// Reads a sound lump; Error when it is not format 3 or is shorter than its
// sample count says.
SoundData decode_sound(std::span<const uint8_t> lump);

// A sine tone (frequency in Hz) of `seconds`, amplitude 0..1, with an
// exponential decay rate per second (0 for none).
std::vector<uint8_t> synth_tone(double freq, double seconds, int rate = 11025, double volume = 0.5,
                                double decay = 0);
// White noise from a seed, same amplitude and decay parameters.
std::vector<uint8_t> synth_noise(double seconds, uint32_t seed, int rate = 11025, double volume = 0.5,
                                 double decay = 0);

} // namespace wadkit
