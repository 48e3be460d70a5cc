// Sound channels and music control.
#pragma once

struct mobj_t;

extern int snd_card, mus_card;
extern int snd_SfxVolume, snd_MusicVolume; // "sfx_volume", "music_volume" (defined in m_misc.cpp)
extern int zqmusnum;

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
