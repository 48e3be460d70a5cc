// The audio device: SDL2_mixer chunks for sound effects, SDL2_mixer music.
#pragma once

#include <cstddef>

struct sfxinfo_t;

constexpr int NUM_MIXER_CHANNELS = 32;

// Sound effects.
void I_InitSound();
void I_ShutdownSound();
void I_SetChannels();
int I_StartSound(sfxinfo_t *sfx, int cnum, int vol, int sep, int pitch, int priority);
void I_StopSound(int handle);
int I_SoundIsPlaying(int handle);
int I_SoundID(int handle);
void I_UpdateSoundParams(int handle, int vol, int sep, int pitch);
void I_UpdateSound();
void I_SubmitSound();
void I_SetSfxVolume(int volume);
int I_GetSfxLumpNum(sfxinfo_t *sfx);

// Music: a single slot; any non-zero handle refers to it.
void I_InitMusic();
void I_ShutdownMusic();
int I_RegisterSong(const void *data, int size);
void I_UnRegisterSong(int handle);
void I_PlaySong(int handle, int looping);
void I_PauseSong(int handle);
void I_ResumeSong(int handle);
void I_StopSong(int handle);
void I_SetMusicVolume(int volume);
int I_QrySongPlaying(int handle);

// Left and right mixer volumes (0..255) for a volume and a separation
// (low separation: louder left), swapped with "force_flip_pan".
void I_SfxPanning(int vol, int sep, int *left, int *right);

// The converted samples of a sound lump, for tests of the conversion:
// frames of two identical signed 16-bit samples at 44100 Hz, or empty when
// the lump is refused.
struct sfxbuffer_t
{
    short *frames; // malloc'd, left and right interleaved; null when refused
    size_t count;  // frames
};
sfxbuffer_t I_ConvertSfx(const unsigned char *lump, size_t size, int pitch);
