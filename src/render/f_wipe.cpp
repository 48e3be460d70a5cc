#include "f_wipe.h"

// stub: the melt wipe; completes at once.
int wipe_StartScreen(int, int, int, int) { return 0; }
int wipe_EndScreen(int, int, int, int) { return 0; }
int wipe_ScreenWipe(int, int, int, int, int, int) { return 1; }
