// The melt wipe between game states.
#pragma once

enum
{
    wipe_ColorXForm,
    wipe_Melt,
    wipe_NUMWIPES
};

int wipe_StartScreen(int x, int y, int width, int height);
int wipe_EndScreen(int x, int y, int width, int height);
// Advances the wipe by ticks; returns true when it is complete.
int wipe_ScreenWipe(int wipeno, int x, int y, int width, int height, int ticks);
