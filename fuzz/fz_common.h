// What every fuzz entry point shares: a clean engine for each input, fatal
// errors that unwind back to the entry point, and the input handed to the
// engine as a file where the engine reads files.
#pragma once

#include "i_system.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz
{
// Returns every subsystem the entry points touch to its start-up state and
// makes I_Error throw.
void Begin();

// Prints the fatal message on standard error when TAVLIN_FUZZ_VERBOSE is
// set (for looking at what a corpus reaches).
void Refused();

// Runs body on a clean engine; a fatal error raised by the input ends the
// run (that is the engine refusing the input, not a fault).
template <class F> int Run(F body)
{
    Begin();
    try
    {
        body();
    }
    catch (const I_ErrorUnwind &)
    {
        Refused();
    }
    return 0;
}

// Writes the bytes to a file of this name in the process's scratch folder
// and returns its path.
std::string WriteTemp(const char *name, const uint8_t *data, size_t size);

// Loads the files as the lump directory (in that order).
void LoadWads(const std::vector<std::string> &files);

// The sample game's IWAD (TAVLIN_FUZZ_IWAD overrides the built one).
const char *SampleIwad();

// Reads what the input holds as a series of chunks: a little-endian
// 16-bit length, then that many bytes (cut short at the end of the input).
std::vector<std::vector<uint8_t>> Chunks(const uint8_t *data, size_t size);
} // namespace fuzz
