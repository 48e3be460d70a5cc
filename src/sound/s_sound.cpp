// Sound channels and music control.
//
// Game code asks for sounds and music by number. A sound takes one of the
// logical channels (one sound per origin and replacement class; when all
// are busy the least important one gives way), is attenuated with distance
// and panned by direction from the listener, and is handed to the device.
// Each frame the moving sources are heard again from the listener's place.
#include "s_sound.h"

#include "d_player.h"
#include "i_sound.h"
#include "i_system.h"
#include "m_misc.h"
#include "m_random.h"
#include "p_mobj.h"
#include "r_main.h"
#include "sounds.h"
#include "tables.h"
#include "vornstat.h"
#include "w_wad.h"
#include "z_zone.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Decides which sounds are heard, how loud and from which side, and which song plays. S_StartSound
// works out volume and separation with S_AdjustSoundParams, claims an entry of channels through
// S_getChannel and starts the sound through S_device; S_UpdateSounds later repeats the calculation
// for sounds with an origin. Each entry remembers the device handle together with its serial
// number, since the device may give the handle to another sound. S_Init has to run first, because
// SfxOn and MusicOn hold back the rest until then. S_Start picks the level's song and
// S_ChangeMusic swaps it in.
int snd_card = -1, mus_card = -1;
// Music number that S_Start uses instead of the level's own; -1 for none.
int zqmusnum = -1;

// Allocated by S_Init. An entry is free when its sfxinfo is null.
channel_t *channels;
int numChannels;
musicinfo_t *mus_playing;
bool mus_paused;

// Starting, stopping, querying and updating sounds all go through this table, so its entries can
// be replaced without touching the channel logic.
sfxdevice_t S_device = {I_StartSound, I_StopSound, I_SoundIsPlaying, I_SoundID, I_UpdateSoundParams};

namespace
{

// Distances are in whole map units: full volume below 200, then a linear fall to nothing at 1200.
constexpr int S_CLIPPING_DIST = 1200;
constexpr int S_CLOSE_DIST = 200;
constexpr int S_ATTENUATOR = S_CLIPPING_DIST - S_CLOSE_DIST;
// Separation moves by up to this much around 128, so it stays within about 32 to 224.
constexpr int S_STEREO_SWING = 96;
constexpr int NORM_SEP = 128;
constexpr int NORM_PITCH = 128;

bool sound_started; // S_Init has run

bool SfxOn()
{
    return sound_started && !nosfxparm && snd_card && channels && numChannels > 0;
}

bool MusicOn()
{
    return sound_started && !nomusicparm && mus_card;
}

const mobj_t *Listener()
{
    // Null also when the player has no object; callers then play sounds centred.
    return displayplayer >= 0 && displayplayer < MAXPLAYERS ? players[displayplayer].mo : nullptr;
}

void S_StopChannel(int cnum)
{
    if (cnum < 0 || cnum >= numChannels)
        I_Error("S_StopChannel: handle %d out of range\n", cnum);
    channel_t *c = &channels[cnum];
    if (c->sfxinfo)
    {
        // Only while the device still plays this channel's sound: a handle
        // the device has given to another sound is left alone.
        if (S_device.SoundID(c->handle) == c->idnum && S_device.SoundIsPlaying(c->handle))
            S_device.StopSound(c->handle);
        *c = channel_t{};
    }
}

int S_getChannel(const mobj_t *origin, sfxinfo_t *sfxinfo, int priority, int singularity)
{
    // A new sound replaces the one of the same class from the same origin. Null origins match each
    // other too, so position-less sounds of one class also replace one another.
    for (int cnum = 0; cnum < numChannels; cnum++)
        if (channels[cnum].sfxinfo && channels[cnum].singularity == singularity && channels[cnum].origin == origin)
        {
            S_StopChannel(cnum);
            return cnum;
        }

    int lowest = -1; // busy channel of the largest priority number so far
    int cnum = 0;
    for (; cnum < numChannels; cnum++)
    {
        if (!channels[cnum].sfxinfo)
            break;
        // A larger number means less important. The strict comparison keeps the first of equals.
        if (lowest == -1 || channels[cnum].priority > channels[lowest].priority)
            lowest = cnum;
    }
    if (cnum == numChannels)
    {
        // Equal importance is enough to take over: against a busy channel of 100, a new sound of
        // 100 gets it and one of 101 is refused.
        if (lowest == -1 || priority > channels[lowest].priority)
            return -1;
        S_StopChannel(lowest);
        cnum = lowest;
    }
    return cnum;
}

} // namespace

// Returns false when the source cannot be heard. Without a listener it returns true and leaves the
// outputs as the caller set them.
bool S_AdjustSoundParams(const mobj_t *listener, const mobj_t *source, int chanvol, int *vol, int *sep,
                         int *pitch, int *pri)
{
    if (!listener)
        return true;
    if (!source)
        I_Error("S_AdjustSoundParams: NULL source\n");

    // Reduced to whole units first, which keeps the difference of far apart coordinates from
    // overflowing.
    fixed_t adx = abs((listener->x >> FIXED_SHIFT) - (source->x >> FIXED_SHIFT));
    fixed_t ady = abs((listener->y >> FIXED_SHIFT) - (source->y >> FIXED_SHIFT));
    // Puts the longer side in adx, so the slope is at most 1 and stays inside the tantoangle
    // table.
    if (ady > adx)
    {
        fixed_t t = adx;
        adx = ady;
        ady = t;
    }
    // Longer side divided by the cosine of the angle; adding ANGLE_90 turns the sine table into
    // cosines. Sides 400 and 300 have slope 0.75 and cosine 0.8, so the distance is 500. With adx
    // zero both sides are zero, and the division is skipped.
    fixed_t dist = adx ? FixedDiv(adx, finesine[(tantoangle[FixedDiv(ady, adx) >> DBITS] + ANGLE_90) >> ANGLE_TO_FINE_SHIFT]) : 0;

    int basevolume = chanvol * snd_SfxVolume / 15;
    if (!dist)
    {
        *sep = NORM_SEP;
        *vol = basevolume;
        return *vol > 0;
    }
    if (dist > S_CLIPPING_DIST)
        return false;

    angle_t angle = R_PointToAngle2(listener->x, listener->y, source->x, source->y);
    if (angle <= listener->angle)
        angle--; // classic off-by-one, kept
    // Unsigned angles wrap, so the difference holds across zero. A source 90 degrees to the left
    // has a sine near 1, which brings the separation down to about 32.
    angle -= listener->angle;
    *sep = NORM_SEP - FixedMul(S_STEREO_SWING, finesine[angle >> ANGLE_TO_FINE_SHIFT]);

    *vol = dist < S_CLOSE_DIST ? basevolume : (S_CLIPPING_DIST - dist) * basevolume / S_ATTENUATOR;

    *pri += 127 - *vol;
    // Quieter sounds give way sooner. At 700 units a base volume of 127 becomes 500 * 127 / 1000 =
    // 63, which adds 64 to the number.
    if (*pri > 255)
        *pri = 255;
    // Rounding can bring the volume to zero just inside the clipping distance.
    return *vol > 0;
}

void S_Init(int sfxVolume, int musicVolume)
{
    sound_started = true;
    if (!nosfxparm && snd_card)
    {
        printf("S_Init: default sfx volume %d\n", sfxVolume);
        I_SetChannels();
        S_SetSfxVolume(sfxVolume);
        // At least one channel and at most 128, whatever the configuration says.
        numChannels = default_numChannels < 1 ? 1 : default_numChannels > 128 ? 128 : default_numChannels;
        channels = static_cast<channel_t *>(Z_Calloc((size_t)numChannels, sizeof(channel_t), PU_STATIC, nullptr));
    }
    S_SetMusicVolume(musicVolume);
    mus_paused = false;
}

void S_StartSound(const mobj_t *origin, int sfx_id)
{
    if (!SfxOn())
        return;
    if (sfx_id < 1 || sfx_id > NUMSFX - 1)
        I_Error("Bad sfx #: %d", sfx_id);

    sfxinfo_t *sfx = &S_sfx[sfx_id];
    int pitch = NORM_PITCH, volume = 127;
    // A linked entry borrows another sound's samples with a pitch and a volume offset of its own.
    if (sfx->link)
    {
        pitch = sfx->pitch;
        volume += sfx->volume;
    }
    if (volume < 0)
        volume = 0;
    else if (volume > 127)
        volume = 127;
    int priority = sfx->priority;

    const mobj_t *listener = Listener();
    int sep = NORM_SEP;
    int vol;
    // Without a listener there is no position to hear from: such sounds
    // play centred at full volume, as position-less ones do.
    if (!origin || origin == listener || !listener)
    {
        vol = volume * snd_SfxVolume / 15;
        // Too quiet to hear, so no channel is taken for it.
        if (vol < 1)
            return;
        if (vol > 127)
            vol = 127;
    }
    else
    {
        vol = volume * snd_SfxVolume / 15;
        if (!S_AdjustSoundParams(listener, origin, volume, &vol, &sep, &pitch, &priority))
            return;
        if (origin->x == listener->x && origin->y == listener->y)
            sep = NORM_SEP;
    }

    if (pitched_sounds)
    {
        // The saw varies by -7 to 8 steps, other sounds by -15 to 16; the item pickup and sfx_tink
        // keep their pitch.
        if (sfx_id >= sfx_sawup && sfx_id <= sfx_sawhit)
            pitch += 8 - (P_Random(pr_misc) & 15);
        else if (sfx_id != sfx_itemup && sfx_id != sfx_tink)
            pitch += 16 - (P_Random(pr_misc) & 31);
        pitch = pitch < 0 ? 0 : pitch > 255 ? 255 : pitch;
    }

    // Done only once the sound is known to be audible, since this may stop another one.
    int cnum = S_getChannel(origin, sfx, priority, sfx->singularity);
    if (cnum < 0)
        return;

    channel_t *c = &channels[cnum];
    c->sfxinfo = sfx;
    c->origin = origin;
    sfxinfo_t *play = sfx;
    // Follows the links to the entry that has the samples; the depth limit ends a chain that
    // loops.
    for (int depth = 0; play->link && depth < NUMSFX; depth++)
        play = play->link;
    int handle = S_device.StartSound(play, cnum, vol, sep, pitch, priority);
    if (handle < 0)
    {
        *c = channel_t{};
        return;
    }
    c->handle = handle;
    // The volume before distance and the user's setting, both of which S_UpdateSounds applies
    // afresh.
    c->volume = volume;
    c->pitch = pitch;
    // The unadjusted priority. Updates start from it, so the distance penalty does not add up from
    // frame to frame.
    c->o_priority = sfx->priority;
    c->priority = priority;
    c->singularity = sfx->singularity;
    c->idnum = S_device.SoundID(handle);
}

void S_StopSound(const mobj_t *origin)
{
    if (!SfxOn())
        return;
    // Every channel of the origin: none may keep a pointer to an object
    // that is being removed.
    for (int cnum = 0; cnum < numChannels; cnum++)
        if (channels[cnum].sfxinfo && channels[cnum].origin == origin)
            S_StopChannel(cnum);
}

void S_UpdateSounds(const mobj_t *listener)
{
    if (!SfxOn())
        return;
    for (int cnum = 0; cnum < numChannels; cnum++)
    {
        channel_t *c = &channels[cnum];
        if (!c->sfxinfo)
            continue;
        // Checked before asking whether it plays, as the answer would otherwise concern another
        // sound.
        if (c->idnum != S_device.SoundID(c->handle))
        {
            *c = channel_t{}; // the device has reused the handle
            continue;
        }
        if (!S_device.SoundIsPlaying(c->handle))
        {
            S_StopChannel(cnum); // finished
            continue;
        }
        // Sounds without a position, or the listener's own, have nothing to recalculate.
        if (!c->origin || c->origin == listener || !listener)
            continue;
        int volume = snd_SfxVolume, sep = NORM_SEP, pri = c->o_priority;
        // A sound that moves out of earshot is stopped for good and does not return when its
        // source comes back.
        if (S_AdjustSoundParams(listener, c->origin, c->volume, &volume, &sep, &c->pitch, &pri))
        {
            S_device.UpdateSoundParams(c->handle, volume, sep, c->pitch);
            c->priority = pri;
        }
        else
            S_StopChannel(cnum);
    }
}

void S_SetSfxVolume(int volume)
{
    if (volume < 0 || volume > 127)
        I_Error("Attempt to set sfx volume at %d", volume);
    snd_SfxVolume = volume;
}

void S_SetMusicVolume(int volume)
{
    if (volume < 0 || volume > 16)
        I_Error("Attempt to set music volume at %d\n", volume);
    I_SetMusicVolume(volume);
    snd_MusicVolume = volume;
}

// ---------------------------------------------------------------------------
// Music

void S_StopMusic()
{
    if (!MusicOn() || !mus_playing)
        return;
    // Lifts the pause first, so that a muted MIDI song gets its volume back before it is unloaded.
    if (mus_paused)
    {
        I_ResumeSong(mus_playing->handle);
        mus_paused = false;
    }
    I_StopSong(mus_playing->handle);
    // The device may be playing straight from the lump, so it must let go before the lump becomes
    // purgeable.
    I_UnRegisterSong(mus_playing->handle);
    if (mus_playing->data)
        Z_ChangeTag(mus_playing->data, PU_CACHE);
    mus_playing->data = nullptr;
    mus_playing = nullptr;
}

void S_ChangeMusic(int musicnum, int looping)
{
    if (!MusicOn())
        return;
    if (musicnum <= mus_None || musicnum >= NUMMUSIC)
        I_Error("Bad music number %d", musicnum);
    musicinfo_t *music = &S_music[musicnum];
    // Asking for the current song lets it run on, with its looping unchanged.
    if (mus_playing == music)
        return;
    // Comes before the lookup, so a missing lump leaves silence and not the old song.
    S_StopMusic();

    // Zero means not looked up yet. A failed lookup is not stored and is tried again next time.
    if (!music->lumpnum)
    {
        char namebuf[16];
        snprintf(namebuf, sizeof namebuf, "d_%.8s", music->name ? music->name : "");
        int lump = W_CheckNumForName(namebuf);
        if (lump < 0)
        {
            printf("S_ChangeMusic: no music lump %.8s\n", namebuf);
            return;
        }
        music->lumpnum = lump;
    }
    // Static, because the song may be read in place for as long as it plays.
    music->data = W_CacheLumpNum(music->lumpnum, PU_STATIC);
    music->handle = I_RegisterSong(music->data, W_LumpLength(music->lumpnum));
    I_PlaySong(music->handle, looping);
    // Set even when registering failed with handle 0, so the same song is not loaded again on
    // every request.
    mus_playing = music;
}

void S_StartMusic(int music_id)
{
    S_ChangeMusic(music_id, false);
}

void S_PauseSound()
{
    if (!MusicOn())
        return;
    if (mus_playing && !mus_paused)
    {
        I_PauseSong(mus_playing->handle);
        mus_paused = true;
    }
}

void S_ResumeSound()
{
    if (!MusicOn())
        return;
    if (mus_playing && mus_paused)
    {
        I_ResumeSong(mus_playing->handle);
        mus_paused = false;
    }
}

int S_LevelMusic(int episode, int map)
{
    // The 32 maps have consecutive songs: map 1 gives mus_runnin itself. Anything outside gives
    // -1, which S_Start reports.
    if (gamemode == commercial)
        return map >= 1 && map <= 32 ? mus_runnin + map - 1 : -1;
    if (map < 1 || map > 9 || episode < 1)
        return -1;
    // Later episodes reuse songs of the first three.
    if (episode > 3)
    {
        static const int spmus[9] = {mus_e3m4, mus_e3m2, mus_e3m3, mus_e1m5, mus_e2m7,
                                     mus_e2m4, mus_e2m6, mus_e2m5, mus_e1m9};
        return spmus[map - 1];
    }
    // Nine songs per episode in order: episode 2 map 3 is mus_e1m1 + 9 + 2.
    return mus_e1m1 + (episode - 1) * 9 + map - 1;
}

void S_Start()
{
    // Sounds of the old level go first, so no channel keeps an origin from it.
    if (SfxOn())
        for (int cnum = 0; cnum < numChannels; cnum++)
            if (channels[cnum].sfxinfo)
                S_StopChannel(cnum);

    if (!MusicOn())
        return;
    // A level started while the music was paused starts it unpaused.
    S_ResumeSound();
    mus_paused = false;

    int mnum = zqmusnum != -1 ? zqmusnum : S_LevelMusic(gameepisode, gamemap);
    if (mnum <= mus_None || mnum >= NUMMUSIC)
    {
        printf("S_Start: no music for episode %d map %d\n", gameepisode, gamemap);
        S_StopMusic();
        return;
    }
    // If the new level has the same song, S_ChangeMusic returns early and it plays on without a
    // break.
    S_ChangeMusic(mnum, true);
}
