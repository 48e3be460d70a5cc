// The game's own texts, as a text patch lump ("DEHACKED") the engine
// applies at start-up: the level names the automap shows (matching the
// intermission's name pictures), the six story screens, the cast call's
// names and the par times of the maps.
#pragma once

#include "sg_assets.h"

#include <vector>

namespace samplegame
{

// pars: par time in seconds of MAP01..MAP32.
void add_texts(Assets &assets, const std::vector<int> &pars);

} // namespace samplegame
