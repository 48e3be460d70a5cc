// The 2-D pictures: the HUD font, the status bar's numbers, keys, weapon
// panel and faces, the menu titles and controls, the intermission's words,
// numbers and level names, the automap marks, and the full-screen pictures
// (title, credits, help, intermission and cast call backgrounds).
#pragma once

#include "sg_assets.h"

#include <string>
#include <vector>

namespace samplegame
{

// The names of the 32 maps, in order (shown by the intermission and, through
// the game's text patch, by the automap).
const std::vector<std::string> &map_titles();

void add_screens(Assets &assets);

} // namespace samplegame
