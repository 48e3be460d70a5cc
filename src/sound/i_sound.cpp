#include "i_sound.h"

// stub: the SDL2_mixer device layer.
void I_InitSound() {}
void I_UpdateSound() {}
void I_SubmitSound() {}
void I_ShutdownSound() {}
void I_ShutdownMusic() {}
