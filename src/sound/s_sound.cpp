#include "s_sound.h"

int snd_card = -1, mus_card = -1;
int zqmusnum = -1;

// stub: sound channels and music.
void S_Init(int sfxVolume, int musicVolume)
{
    snd_SfxVolume = sfxVolume;
    snd_MusicVolume = musicVolume;
}
void S_StartSound(const mobj_t *, int) {}
void S_StopSound(const mobj_t *) {}
void S_StartMusic(int) {}
void S_ChangeMusic(int, int) {}
void S_StopMusic() {}
void S_PauseSound() {}
void S_ResumeSound() {}
void S_UpdateSounds(const mobj_t *) {}
void S_Start() {}
