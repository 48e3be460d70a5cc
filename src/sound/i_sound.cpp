// The audio device on SDL2_mixer.
//
// Sound lumps (format 3: rate, sample count, unsigned 8-bit mono samples)
// are converted into 44100 Hz signed 16-bit stereo chunks, re-pitched when
// asked, and played on 32 mixer channels panned by volume and separation.
// Music is handed to the library as it is, except MUS scores, which are
// converted to MIDI first; MIDI needs a General MIDI soundfont.
#include "i_sound.h"

#include "g_game.h"
#include "i_system.h"
#include "m_bytes.h"
#include "m_misc.h"
#include "mmus2mid.h"
#include "s_sound.h"
#include "sounds.h"
#include "vornstat.h"
#include "w_wad.h"
#include "z_zone.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Turns sound lumps into stereo chunks for the mixer's channels and feeds one music slot.
// I_StartSound takes a free entry of channelinfo, addsfx fills it from the buffer cached in the
// sound or by a fresh conversion, and stopchan releases it again; I_UpdateSound does the same for
// sounds that have run out. I_SetChannels fills the step table that altered pitches need, while
// pitch 128 works without it. I_RegisterSong loads the music, and the memory it is read from has
// to stay in place until I_UnRegisterSong.
char *snd_soundfont;

namespace
{

constexpr int snd_samplerate = 44100;
constexpr Uint16 SND_FORMAT = AUDIO_S16LSB; // 0x8010
constexpr int MUS_DIVISION = 89;
// No sound effect needs more than about six minutes of frames.
constexpr uint64_t MAX_SFX_FRAMES = 1u << 24;

// Frames per device buffer; I_InitSound replaces it with the size it asked for, 2048.
int SAMPLECOUNT = 512;

// The id decides who owns the buffer: with an id it belongs to the sound and outlives the channel,
// without one stopchan frees it.
struct channel_info_t
{
    sfxinfo_t *id;       // sound whose cached buffer this plays; null for a private buffer
    unsigned char *data; // buffer being played; null when the channel is free
    // The mixer is given the address of this chunk, so the record must stay put while it plays.
    Mix_Chunk chunk;
    // Serial number of the start. It lets a caller notice that its handle now belongs to another
    // sound.
    int idnum;
};

channel_info_t channelinfo[NUM_MIXER_CHANNELS];
// Rate factor for each pitch in 16.16 fixed point; 65536 at pitch 128. A zero there means the
// table is not filled yet.
int steptable[256];
int soundcounter;

bool snd_init; // device open
bool mus_init; // music available
bool midi_ok;  // a soundfont was found

Mix_Music *music;
// Reader over the song's memory. It is kept for as long as the music is, since the library may
// read from it during playback.
SDL_RWops *rw;
// The MIDI file made from a score; null when the caller's data is played directly.
byte *music_block;
// Volume to put back on resume, meaningful only while midi_paused is set.
int paused_midi_volume;
bool midi_paused;

// ---------------------------------------------------------------------------
// Sample conversion

struct sfxlump_t
{
    unsigned rate;
    size_t count;
    const byte *samples;
};

// Reads a sound lump's header; false for a lump that cannot be played.
bool ParseSfx(const byte *lump, size_t size, sfxlump_t &out)
{
    // Eight bytes of header and at least one sample. The test also keeps size - 8 from wrapping
    // below.
    if (size <= 8)
        return false;
    ByteReader r(lump, size, "sound lump");
    unsigned format = r.u16le();
    unsigned rate = r.u16le();
    uint32_t count = r.u32le();
    if (format != 3 || rate == 0 || count == 0 || count > size - 8)
        return false;
    out.rate = rate;
    out.count = count;
    // Points into the lump itself, so the result is usable only while the lump stays in memory.
    out.samples = lump + 8;
    return true;
}

// Output frames for `count` samples at `rate`; 0 when out of bounds.
size_t SfxFrames(size_t count, uint64_t rate)
{
    if (rate == 0)
        return 0;
    // 1000 samples at 11025 Hz give 1000 * 44100 / 11025 = 4000 frames. The product is taken in 64
    // bits, where a 32-bit count cannot overflow it.
    uint64_t frames = (uint64_t)count * snd_samplerate / rate;
    return frames > MAX_SFX_FRAMES ? 0 : (size_t)frames;
}

// Linear interpolation from `rate` to the device rate. A sound of a single
// sample has nothing to interpolate and plays as silence.
void Resample(const sfxlump_t &s, uint64_t rate, int16_t *out, size_t frames)
{
    // Input samples to advance per output frame, in 16.16: 11025 Hz gives 16384, a quarter of a
    // sample. j is the whole position and f the fraction.
    uint64_t step = (rate << 16) / snd_samplerate;
    uint64_t j = 0, f = 0;
    int16_t last = 0;
    size_t i = 0;
    // Each frame reads samples j and j + 1, so the loop ends one sample before the last. Samples
    // 128 and 136 at a quarter step give 128, 130, 132, 134, written as 0, 512, 1024, 1536.
    for (; i < frames && j + 1 < s.count; i++)
    {
        int64_t v = ((int64_t)s.samples[j] * (int64_t)(65536 - f) + (int64_t)s.samples[j + 1] * (int64_t)f) >> 16;
        if (v < 0)
            v = 0;
        else if (v > 255)
            v = 255;
        last = (int16_t)((v - 128) * 256);
        out[2 * i] = out[2 * i + 1] = last;
        f += step;
        // Carries whole samples from the fraction into the position.
        j += f >> 16;
        f &= 0xFFFF;
    }
    // The remaining frames hold the last value, which avoids a jump to zero at the end.
    for (; i < frames; i++)
        out[2 * i] = out[2 * i + 1] = last;
}

uint64_t PitchedRate(unsigned rate, int pitch)
{
    if (pitch < 0)
        pitch = 0;
    else if (pitch > 255)
        pitch = 255;
    // Pitch 128 gives the exact rate without the table. Pitch 192 has the factor 131072, so 11025
    // Hz becomes 22050 and the sound is half as long.
    return pitch == 128 ? rate : ((uint64_t)rate * (uint64_t)steptable[pitch]) >> 16;
}

void FillSteptable()
{
    // 64 steps make an octave: pitch 0 gives 16384, a quarter of the rate, and pitch 192 gives
    // 131072, double.
    for (int i = 0; i < 256; i++)
        steptable[i] = (int)(std::pow(2.0, (i - 128) / 64.0) * 65536.0);
}

// ---------------------------------------------------------------------------
// Mixer channels

void stopchan(int i)
{
    if (i < 0 || i >= NUM_MIXER_CHANNELS)
        return;
    channel_info_t &c = channelinfo[i];
    if (c.data)
    {
        // The mixer must let go of the buffer before it is freed or made purgeable.
        if (snd_init)
            Mix_HaltChannel(i);
        if (!c.id)
            Z_Free(c.data);
        c.data = nullptr;
        if (c.id)
        {
            // Several channels may play the same cached buffer, so it becomes purgeable only when
            // the last of them stops. Precached buffers come from malloc and must never reach
            // Z_ChangeTag.
            bool shared = false;
            for (int k = 0; k < NUM_MIXER_CHANNELS; k++)
                if (k != i && channelinfo[k].data && channelinfo[k].id == c.id)
                    shared = true;
            if (!shared && !precache_sounds && c.id->data)
                Z_ChangeTag(c.id->data, PU_CACHE);
        }
    }
    c.id = nullptr;
}

void updateSoundParams(int handle, int vol, int sep)
{
    if (!snd_init)
        return;
    if (handle < 0 || handle >= NUM_MIXER_CHANNELS)
        I_Error("I_UpdateSoundParams: handle out of range");
    int left, right;
    I_SfxPanning(vol, sep, &left, &right);
    Mix_SetPanning(handle, (Uint8)left, (Uint8)right);
}

// Prepares mixer channel `channel` to play sfx at `pitch`.
bool addsfx(sfxinfo_t *sfx, int channel, int pitch)
{
    if (channel < 0 || channel >= NUM_MIXER_CHANNELS)
        I_Error("addsfx: channel out of range!\n");
    if (!snd_init || !sfx)
        return false;
    // Releases whatever the channel held before its fields are overwritten, or a private buffer
    // would be lost.
    stopchan(channel);

    int lump = I_GetSfxLumpNum(sfx);
    // A sound without a lump of its own plays the pistol instead.
    if (lump == -1)
        lump = W_CheckNumForName("DSPISTOL");
    if (lump == -1)
        return false; // a data set without sounds plays none
    int size = W_LumpLength(lump);
    if (size <= 8)
        return false;

    channel_info_t &c = channelinfo[channel];
    // The cached buffer holds the unaltered pitch, so any other pitch is converted anew from the
    // lump.
    if (sfx->data && pitch == 128)
    {
        // Pins the buffer, which the zone could otherwise purge while it plays.
        if (!precache_sounds)
            Z_ChangeTag(sfx->data, PU_STATIC);
        c.data = static_cast<unsigned char *>(sfx->data);
        c.id = sfx;
        c.chunk.abuf = c.data;
        c.chunk.alen = sfx->alen;
    }
    else
    {
        // Held static because the allocation below may purge cached blocks, and the samples are
        // still read from this one.
        const byte *raw = static_cast<const byte *>(W_CacheLumpNum(lump, PU_STATIC));
        sfxlump_t s;
        size_t frames = 0;
        uint64_t rate = 0;
        if (raw && ParseSfx(raw, (size_t)size, s))
        {
            rate = PitchedRate(s.rate, pitch);
            frames = SfxFrames(s.count, rate);
        }
        if (!frames)
        {
            if (raw)
                Z_ChangeTag((void *)raw, PU_CACHE);
            return false;
        }
        // Two 16-bit samples per frame. The limit of 1 << 24 frames makes this at most 64 MB,
        // which fits the 32-bit chunk length.
        size_t bytes = frames * 4;
        int16_t *buf;
        if (pitch == 128)
        {
            if (precache_sounds)
                buf = static_cast<int16_t *>(malloc(bytes));
            else
                buf = static_cast<int16_t *>(Z_Malloc(bytes, PU_STATIC, &sfx->data));
            if (!buf)
            {
                Z_ChangeTag((void *)raw, PU_CACHE);
                return false;
            }
            sfx->data = buf;
            sfx->alen = (unsigned)bytes;
            c.id = sfx;
        }
        else
        {
            // A pitched buffer serves this one start; the null id tells stopchan to free it.
            buf = static_cast<int16_t *>(Z_Malloc(bytes, PU_STATIC, (void **)&c.data));
            c.id = nullptr;
        }
        Resample(s, rate, buf, frames);
        Z_ChangeTag((void *)raw, PU_CACHE);
        c.data = reinterpret_cast<unsigned char *>(buf);
        c.chunk.abuf = c.data;
        c.chunk.alen = (Uint32)bytes;
    }
    c.chunk.allocated = 1;
    // Loudness is left to the panning, which sets both sides for each channel.
    c.chunk.volume = MIX_MAX_VOLUME;
    return true;
}

// Calls back for every configured soundfont; counts the readable ones.
int SDLCALL CheckSoundFont(const char *path, void *)
{
    FILE *f = fopen(path, "rb");
    if (!f)
        return 0;
    fclose(f);
    return 1;
}

bool IsMus(const void *data, int size)
{
    return size >= 4 && !memcmp(data, "MUS\x1a", 4);
}

bool IsMidi(const void *data, int size)
{
    return size >= 4 && !memcmp(data, "MThd", 4);
}

bool LoadMusicFrom(const void *data, int size)
{
    // Reads the data in place, so the caller must keep it until the song is unregistered.
    rw = SDL_RWFromConstMem(data, size);
    if (!rw)
        return false;
    // The 0 leaves the reader with us; I_UnRegisterSong frees it after the music.
    music = Mix_LoadMUS_RW(rw, 0);
    if (!music)
    {
        SDL_FreeRW(rw);
        rw = nullptr;
        return false;
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Sound effects

void I_InitSound()
{
    printf("I_InitSound: ");
    // 512 * 44100 / 11025 = 2048 frames, as long in time as 512 frames at 11025 Hz.
    int samplecount = 512 * snd_samplerate / 11025;

    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0)
    {
        puts("Couldn't initialize SDL audio.");
        // With both cards at 0 the sound and music code stops asking for anything.
        snd_card = mus_card = 0;
        return;
    }
    if (Mix_OpenAudio(snd_samplerate, SND_FORMAT, 2, samplecount) < 0)
    {
        puts("Couldn't open audio with desired format.");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        snd_card = mus_card = 0;
        return;
    }
    SAMPLECOUNT = samplecount;
    Mix_AllocateChannels(NUM_MIXER_CHANNELS);
    printf("Configured audio device with %d samples/slice.\n", SAMPLECOUNT);
    I_AtExit(I_ShutdownSound, "I_ShutdownSound");
    // Must be set before precaching, as addsfx refuses to work without it.
    snd_init = true;

    if (precache_sounds && !nosfxparm && snd_card)
    {
        printf("Precaching all sound effects...");
        // Every sound passes through channel 0. The next addsfx stops the one before, but the
        // converted buffer stays with its sound.
        for (int i = 1; i < NUMSFX; i++)
            addsfx(&S_sfx[i], 0, 128);
        stopchan(0);
        puts("done.");
    }

    if (!nomusicparm)
        I_InitMusic();
}

void I_ShutdownSound()
{
    if (snd_init)
    {
        // Channels are stopped while snd_init is still true, so that stopchan halts them before
        // their buffers go.
        for (int i = 0; i < NUM_MIXER_CHANNELS; i++)
            stopchan(i);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    snd_init = false;
}

void I_SetChannels()
{
    // Forgets the channels without halting or freeing anything, so it belongs before the first
    // sound.
    for (auto &c : channelinfo)
        c = channel_info_t{};
    FillSteptable();
}

int I_GetSfxLumpNum(sfxinfo_t *sfx)
{
    char name[16];
    snprintf(name, sizeof name, "DS%.8s", sfx->name ? sfx->name : "");
    return W_CheckNumForName(name);
}

int I_StartSound(sfxinfo_t *sfx, int cnum, int vol, int sep, int pitch, int priority)
{
    if (!snd_init)
        return -1;
    // The first free entry is taken and cnum plays no part. A finished sound keeps its entry until
    // I_UpdateSound clears it.
    int handle = 0;
    while (handle < NUM_MIXER_CHANNELS && channelinfo[handle].data)
        handle++;
    if (handle == NUM_MIXER_CHANNELS)
        return -1;
    if (!addsfx(sfx, handle, pitch))
        return -1;
    channelinfo[handle].idnum = soundcounter++;
    // No repeats and no time limit.
    if (Mix_PlayChannelTimed(handle, &channelinfo[handle].chunk, 0, -1) < 0)
    {
        stopchan(handle);
        return -1;
    }
    updateSoundParams(handle, vol, sep);
    return handle;
}

void I_StopSound(int handle)
{
    if (!snd_init)
        return;
    if (handle < 0 || handle >= NUM_MIXER_CHANNELS)
        I_Error("I_StopSound: handle out of range");
    stopchan(handle);
}

int I_SoundIsPlaying(int handle)
{
    if (!snd_init)
        return 0;
    if (handle < 0 || handle >= NUM_MIXER_CHANNELS)
        I_Error("I_SoundIsPlaying: handle out of range");
    return Mix_Playing(handle);
}

int I_SoundID(int handle)
{
    if (!snd_init)
        return 0;
    if (handle < 0 || handle >= NUM_MIXER_CHANNELS)
        I_Error("I_SoundID: handle out of range\n");
    // stopchan leaves the number in place, so a free channel still reports its last sound.
    return channelinfo[handle].idnum;
}

void I_UpdateSoundParams(int handle, int vol, int sep, int pitch)
{
    // The pitch is built into the converted samples and cannot change during play.
    updateSoundParams(handle, vol, sep);
}

void I_UpdateSound()
{
    if (!snd_init)
        return;
    // Returns finished channels to I_StartSound and releases their buffers.
    for (int i = 0; i < NUM_MIXER_CHANNELS; i++)
        if (channelinfo[i].data && !Mix_Playing(i))
            stopchan(i);
}

void I_SubmitSound() {}

void I_SetSfxVolume(int volume)
{
    snd_SfxVolume = volume;
}

void I_SfxPanning(int vol, int sep, int *left, int *right)
{
    if (forceFlipPan)
        sep = 254 - sep;
    // At volume 127, separation 128 gives 126 left and 128 right, and separation 32 gives 222 and
    // 32.
    int l = (254 - sep) * vol / 127;
    int r = sep * vol / 127;
    *left = l < 0 ? 0 : l > 255 ? 255 : l;
    *right = r < 0 ? 0 : r > 255 ? 255 : r;
}

sfxbuffer_t I_ConvertSfx(const unsigned char *lump, size_t size, int pitch)
{
    // Fills the table on demand, so conversion works without I_SetChannels or an open device.
    if (!steptable[128])
        FillSteptable();
    sfxbuffer_t b{nullptr, 0};
    sfxlump_t s;
    if (!ParseSfx(lump, size, s))
        return b;
    uint64_t rate = PitchedRate(s.rate, pitch);
    size_t frames = SfxFrames(s.count, rate);
    if (!frames)
        return b;
    b.frames = static_cast<short *>(malloc(frames * 4));
    if (!b.frames)
        return b;
    b.count = frames;
    Resample(s, rate, b.frames, frames);
    return b;
}

// ---------------------------------------------------------------------------
// Music

void I_InitMusic()
{
    if (mus_card == -1)
    {
        puts("I_InitMusic: Using SDL_mixer.");
        mus_init = true;
        // The configuration first, then the environment: the library's
        // own default would otherwise win over SDL_SOUNDFONTS once the
        // device is open.
        const char *fonts = snd_soundfont && *snd_soundfont ? snd_soundfont : getenv("SDL_SOUNDFONTS");
        if (fonts && *fonts)
            Mix_SetSoundFonts(fonts);
        // Without a soundfont mus_init stays set: formats other than MUS and MIDI can still play.
        midi_ok = Mix_EachSoundFont(CheckSoundFont, nullptr) != 0;
        if (!midi_ok)
            puts("I_InitMusic: no General MIDI soundfont found (set snd_soundfont in the configuration "
                 "or SDL_SOUNDFONTS); playing without music.");
    }
    else
        puts("I_InitMusic: Music is disabled.");
    I_AtExit(I_ShutdownMusic, "I_ShutdownMusic");
}

void I_ShutdownMusic()
{
    I_UnRegisterSong(1);
    mus_init = false;
}

int I_RegisterSong(const void *data, int size)
{
    // There is one slot, so the old song goes first, even if the new one then fails to load.
    I_UnRegisterSong(1);
    if (!mus_init || !snd_init || !data || size <= 0)
        return 0;

    bool mus = IsMus(data, size);
    if ((mus || IsMidi(data, size)) && !midi_ok)
        return 0; // told once at start-up

    if (!mus && LoadMusicFrom(data, size))
        return 1;

    // Must start zeroed, because mmus2mid frees any track buffer it finds in the record.
    MIDI mididata{};
    int err = mmus2mid(static_cast<const byte *>(data), (size_t)size, &mididata, MUS_DIVISION, 0);
    if (err)
    {
        FreeTracks(&mididata);
        vorn_printf("Error loading music: %d", err);
        return 0;
    }
    if (mididata.truncated)
        puts("I_RegisterSong: the music score is cut short; playing what it holds.");
    int midlen = 0;
    err = MIDIToMidi(&mididata, &music_block, &midlen);
    // The file in music_block is a copy, so the tracks are no longer needed, whether or not it
    // succeeded.
    FreeTracks(&mididata);
    if (err)
    {
        music_block = nullptr;
        vorn_printf("Error loading music: %d", err);
        return 0;
    }
    if (!LoadMusicFrom(music_block, midlen))
    {
        printf("I_RegisterSong: %s\n", Mix_GetError());
        Z_Free(music_block);
        music_block = nullptr;
        return 0;
    }
    return 1;
}

void I_UnRegisterSong(int handle)
{
    // Restores the volume that the pause set to zero, or the next song would start silent.
    if (midi_paused)
    {
        midi_paused = false;
        if (snd_init)
            Mix_VolumeMusic(paused_midi_volume);
    }
    // The music goes before its reader, and the reader before the memory it reads.
    if (music)
    {
        Mix_HaltMusic();
        Mix_FreeMusic(music);
        music = nullptr;
    }
    if (rw)
    {
        SDL_FreeRW(rw);
        rw = nullptr;
    }
    if (music_block)
    {
        Z_Free(music_block);
        music_block = nullptr;
    }
}

void I_PlaySong(int handle, int looping)
{
    if (!mus_init || !snd_init)
        return;
    // Handle 0 comes from a failed registration and starts nothing.
    if (handle && music && Mix_PlayMusic(music, looping ? -1 : 0) < 0)
        vorn_printf("I_PlaySong: Mix_PlayMusic failed");
    I_SetMusicVolume(snd_MusicVolume);
}

void I_SetMusicVolume(int volume)
{
    if (!snd_init)
        return;
    // Scales 0..15 to the mixer's 0..128: volume 8 gives 68.
    int v = volume * MIX_MAX_VOLUME / 15;
    if (midi_paused)
        paused_midi_volume = v; // stays silent until resumed
    else
        Mix_VolumeMusic(v);
}

void I_PauseSong(int handle)
{
    if (!music || midi_paused)
        return;
    // MIDI is muted instead of paused, so the score runs on silently in the meantime.
    if (Mix_GetMusicType(music) == MUS_MID)
    {
        // An argument of -1 only asks for the current volume.
        paused_midi_volume = Mix_VolumeMusic(-1);
        Mix_VolumeMusic(0);
        midi_paused = true;
    }
    else
        Mix_PauseMusic();
}

void I_ResumeSong(int handle)
{
    if (!music)
        return;
    if (midi_paused)
    {
        midi_paused = false;
        Mix_VolumeMusic(paused_midi_volume);
    }
    else
        Mix_ResumeMusic();
}

void I_StopSong(int handle)
{
    if (music)
        Mix_HaltMusic();
}

int I_QrySongPlaying(int handle)
{
    // Tells whether a song is loaded; a paused or stopped one still counts.
    return handle && music;
}
