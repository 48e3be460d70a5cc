// The program's desktop icon.
#pragma once

#include "sg_canvas.h"

namespace samplegame
{

// A 64x64 picture in the game's palette, every pixel opaque.
Image icon();

} // namespace samplegame
