// The text end screen shown when the program quits.
#pragma once

#include "vorntype.h"

// Performs the ordinary quit work, then shows the 80x25 text screen (null:
// no screen) until a key is pressed.
void I_EndVorn(const byte *endoom, int length);
