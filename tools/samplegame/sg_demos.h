// The title loop's demos (DEMO1 to DEMO3), recorded with the engine itself
// on the sample maps: the real game session and play simulation with demo
// recording on (no display, no sound), driven by a scripted player who walks
// a route of waypoints through a map. The script reads only the world the
// engine simulates, so the same engine and data always record the same
// bytes.
#pragma once

#include "wadkit/bytes.h"

#include <string>
#include <vector>

namespace samplegame
{

struct RecordedDemo
{
    std::string lump;                   // "DEMO1"
    wadkit::Bytes data;                 // the demo, end marker included
    int tics = 0;                       // tic records in it
    std::vector<std::string> checksums; // the world checksum lines of the run
};

// Every how many level tics the checksum lines are taken: the lines are the
// ones `-checksum 35` prints while the demo plays back (plus the final
// "checksum end ..." line).
constexpr int DEMO_CHECKSUM_INTERVAL = 35;

// Loads the IWAD at `iwad_path` into the engine (once per process) and
// records the three demos. A failure of the engine ends the process with
// its error, as the engine does.
std::vector<RecordedDemo> record_demos(const std::string &iwad_path);

// The expected-checksum file: for each demo a line "demo DEMO1 <tics>"
// followed by its checksum lines.
std::string demo_checksum_text(const std::vector<RecordedDemo> &demos);

} // namespace samplegame
