// The screen wipe between game states: the melt (old screen sliding down in
// uneven two-pixel strips) and a palette-index fade.
#pragma once

enum
{
    wipe_ColorXForm,
    wipe_Melt,
    wipe_NUMWIPES
};

// Captures screen 0 as the start image (into screen 2).
int wipe_StartScreen(int x, int y, int width, int height);
// Captures screen 0 as the end image (into screen 3) and puts the start image
// back on screen 0.
int wipe_EndScreen(int x, int y, int width, int height);
// Advances the wipe by ticks; returns true once the wipe has ended (the call
// after the last movement). The next call after that starts a new wipe.
int wipe_ScreenWipe(int wipeno, int x, int y, int width, int height, int ticks);
