// Wall textures (patches composed by TEXTURE1 and PNAMES) and flats: the
// building materials of the maps, doors, switches with their on and off
// pictures, lift and exit markings, skies, and every texture and flat the
// engine's built-in animation and switch tables name.
#pragma once

#include "sg_assets.h"

namespace samplegame
{

void add_textures(Assets &assets);

// The sky picture (256 x 128) of sky texture `kind` (0..2).
Image sky_picture(int kind);

// Names of the textures of the sky for maps 1-11, 12-20 and 21-32.
inline const char *const sky_textures[3] = {"SKY1", "SKY2", "SKY3"};

} // namespace samplegame
