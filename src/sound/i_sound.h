// The audio device.
#pragma once

void I_InitSound();
void I_UpdateSound();
void I_SubmitSound();
void I_ShutdownSound();
void I_ShutdownMusic();
