// Putting the sample game together: every part drawn, composed and built,
// then laid out as the IWAD (and the benchmark PWAD) in a fixed order.
#pragma once

#include "wadkit/wad.h"

#include <string>

namespace samplegame
{

struct SampleWads
{
    wadkit::Wad game{wadkit::WadKind::iwad};
    wadkit::Wad bench{wadkit::WadKind::pwad};
};

// Builds both archives. When preview_dir is not empty, PNG previews are
// written there too.
SampleWads build_sample(const std::string &preview_dir = "");

} // namespace samplegame
