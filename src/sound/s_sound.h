// Sound channels and music control.
#pragma once

struct mobj_t;
struct sfxinfo_t;
struct musicinfo_t;

extern int snd_card, mus_card;
extern int snd_SfxVolume, snd_MusicVolume; // "sfx_volume", "music_volume" (defined in m_misc.cpp)
extern int zqmusnum;                       // music chosen by the music cheat, -1 none

// A logical sound channel.
struct channel_t
{
    sfxinfo_t *sfxinfo;   // the requested sound (before its link); null when free
    const mobj_t *origin; // source object, null for a sound without position
    int volume;           // 0..127 before distance attenuation
    int pitch;
    int handle;           // device handle
    int o_priority;       // the sound's own priority
    int priority;         // adjusted for audibility
    int singularity;
    int idnum;            // device id of the playing sound
};

extern channel_t *channels;
extern int numChannels;
extern musicinfo_t *mus_playing;
extern bool mus_paused;

// The device calls the channels make: the SDL2_mixer layer, or a
// recording double in tests.
struct sfxdevice_t
{
    int (*StartSound)(sfxinfo_t *sfx, int cnum, int vol, int sep, int pitch, int priority);
    void (*StopSound)(int handle);
    int (*SoundIsPlaying)(int handle);
    int (*SoundID)(int handle);
    void (*UpdateSoundParams)(int handle, int vol, int sep, int pitch);
};
extern sfxdevice_t S_device;

void S_Init(int sfxVolume, int musicVolume);
void S_StartSound(const mobj_t *origin, int sfx_id);
void S_StopSound(const mobj_t *origin);
void S_StartMusic(int music_id);
void S_ChangeMusic(int music_id, int looping);
void S_StopMusic();
void S_PauseSound();
void S_ResumeSound();
void S_UpdateSounds(const mobj_t *listener);
void S_Start();
void S_SetSfxVolume(int volume);
void S_SetMusicVolume(int volume);

// Volume, separation and priority of a sound from source heard by
// listener; false when it is out of hearing.
bool S_AdjustSoundParams(const mobj_t *listener, const mobj_t *source, int chanvol, int *vol, int *sep,
                         int *pitch, int *pri);
// The music number S_Start plays for a map, or -1 when the built-in table
// has none for it.
int S_LevelMusic(int episode, int map);
