// Sound effects made by synthesis: one DS lump for every entry of the
// engine's sound table (guns, explosions, doors and lifts, pickups, and a
// voice of its own for each creature), 8-bit mono at 11025 Hz.
#pragma once

#include "sg_assets.h"

namespace samplegame
{

void add_sounds(Assets &assets);

} // namespace samplegame
