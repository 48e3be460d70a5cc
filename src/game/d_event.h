// Input events, as posted by the platform layer and read by the responders.
#pragma once

#include "vorntype.h"

enum evtype_t
{
    ev_keydown,
    ev_keyup,
    ev_mouse,
    ev_joystick
};

struct event_t
{
    int32_t type;  // evtype_t
    int32_t data1; // key code, or mouse / joystick button bits
    int32_t data2; // mouse / joystick horizontal
    int32_t data3; // mouse / joystick vertical
};
