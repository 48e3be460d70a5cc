// The tic command: one player's input for one tic. The same 8-byte layout is
// used in memory, in demos and on the network (always written field by field).
#pragma once

#include "vorntype.h"

struct ticcmd_t
{
    int8_t forwardmove; // forward (+) / backward (-)
    int8_t sidemove;    // right (+) / left (-)
    int16_t angleturn;  // upper 16 bits of an angle, positive = left
    int16_t consistancy;
    uint8_t chatchar;
    uint8_t buttons;
};

enum buttoncode_t
{
    BT_ATTACK = 1,
    BT_USE = 2,
    BT_SPECIAL = 128,
    BT_SPECIALMASK = 3,
    BT_CHANGE = 4,
    BT_WEAPONMASK = 0x78,
    BT_WEAPONSHIFT = 3,

    BTS_PAUSE = 1,
    BTS_SAVEGAME = 2,
    BTS_SAVEMASK = 0x1C,
    BTS_SAVESHIFT = 2
};
