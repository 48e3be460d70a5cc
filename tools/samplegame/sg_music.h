// Music made by rule: one MUS song for every entry of the engine's music
// table. Each song is built from its own seed: tempo, key and mode, a chord
// progression, a bass line, drums on the percussion channel, a lead melody
// that states and varies a motif, and pads; the title tune is a short
// fanfare and the text-screen and intermission tunes are calm.
#pragma once

#include "sg_assets.h"

namespace samplegame
{

void add_music(Assets &assets);

} // namespace samplegame
