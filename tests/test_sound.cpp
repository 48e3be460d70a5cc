// Sound channels against a recording device: what is started, stopped and
// updated, with which volume, separation, pitch and priority; and the level
// music the channel layer picks.
#include "d_player.h"
#include "i_sound.h"
#include "m_misc.h"
#include "m_random.h"
#include "p_mobj.h"
#include "s_sound.h"
#include "sounds.h"
#include "test_util.h"
#include "vornstat.h"
#include "w_wad.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// The device double: 32 handles, a serial id per start, every call kept.
struct Recorder
{
    // One RecStart call exactly as it came in. A refused start is kept too, with handle -1.
    struct Start
    {
        sfxinfo_t *sfx;
        int cnum, vol, sep, pitch, priority, handle;
    };
    // One RecUpdate call, naming the device handle and not the channel number.
    struct Update
    {
        int handle, vol, sep, pitch;
    };
    // These three lists only grow during a test, so checks compare sizes before and after a call
    // or index from the front.
    std::vector<Start> starts;
    std::vector<int> stops;
    std::vector<Update> updates;
    // Indexed by handle. A test clears an entry itself to imitate a sound that ran to its end.
    bool playing[32] = {};
    // Serial id of the latest sound on each handle. RecStop leaves it in place, so an id changes
    // only with a new start or when a test alters it to imitate a reused handle.
    int ids[32] = {};
    int next_id = 100;
    // How many handles RecStart may give out, at most the 32 the arrays hold. Setting it to 0
    // makes the device refuse each start.
    int handles = 32;
};
// The device callbacks are plain functions without a context argument, so they reach the current
// fixture's recorder through this pointer. It must be set before S_device is used.
Recorder *rec;

// Takes the lowest free handle, or answers -1 when all are playing. Freed handles are therefore
// reused first, but with a fresh id.
int RecStart(sfxinfo_t *sfx, int cnum, int vol, int sep, int pitch, int priority)
{
    int h = 0;
    while (h < rec->handles && rec->playing[h])
        h++;
    if (h == rec->handles)
        h = -1;
    else
    {
        rec->playing[h] = true;
        rec->ids[h] = rec->next_id++;
    }
    // Recorded after the handle is chosen and also on refusal, so a test can tell "asked and
    // refused" from "never asked".
    rec->starts.push_back({sfx, cnum, vol, sep, pitch, priority, h});
    return h;
}
void RecStop(int h)
{
    rec->stops.push_back(h);
    rec->playing[h] = false;
}
int RecPlaying(int h)
{
    return rec->playing[h];
}
int RecID(int h)
{
    return rec->ids[h];
}
void RecUpdate(int h, int vol, int sep, int pitch)
{
    rec->updates.push_back({h, vol, sep, pitch});
}

// Map units to fixed point. Multiplying, rather than shifting the argument, handles negative
// offsets such as -700 like any other.
fixed_t U(int units)
{
    return units * (1 << FIXED_SHIFT);
}

struct SoundChannels : ::testing::Test
{
    Recorder r;
    mobj_t listener{};
    mobj_t things[8]{};

    // Installs the recording device and puts the sound globals in a known state. The channel count
    // and the flags are set before S_Init so that it starts from them. A test may call this again
    // after SetUp to get another number of channels.
    void Init(int nchannels)
    {
        rec = &r;
        S_device = {RecStart, RecStop, RecPlaying, RecID, RecUpdate};
        nosfxparm = false;
        nomusicparm = true;
        snd_card = -1;
        pitched_sounds = 0;
        default_numChannels = nchannels;
        S_Init(15, 8); // sfx volume 15: the base volume is the channel volume
        displayplayer = 0;
        // Sounds are heard from the display player's mobj; with a null one they lose their
        // position, as the listener-less test shows.
        players[0].mo = &listener;
    }
    void SetUp() override { Init(8); }
    // The globals must not keep pointing into the fixture, which dies after the test, so the
    // listener and recorder are unhooked and the real device functions put back.
    void TearDown() override
    {
        players[0].mo = nullptr;
        S_device = {I_StartSound, I_StopSound, I_SoundIsPlaying, I_SoundID, I_UpdateSoundParams};
        rec = nullptr;
    }

    // Needs at least one recorded start, since back() on an empty vector is undefined.
    const Recorder::Start &Last() { return r.starts.back(); }
    // Counts channels in use as the channel layer sees them, which may differ from the recorder's
    // playing flags until S_UpdateSounds has run.
    int Busy()
    {
        int n = 0;
        for (int i = 0; i < numChannels; i++)
            n += channels[i].sfxinfo != nullptr;
        return n;
    }
};

TEST_F(SoundChannels, DistanceAndDirectionGiveVolumeAndSeparation)
{
    // Up to 200 units the volume is full; beyond that the expected value is (1200 - distance) *
    // 127 / 1000, rounded down. So 700 gives 500 * 127 / 1000 = 63, 500 gives 88, and the 600, 800
    // diagonal gives 25 at distance 1000.
    struct Case
    {
        const char *what;
        int dx, dy;
        angle_t facing;
        bool started;
        int vol, sep; // sep -1: straight ahead or behind (128 give or take the table's rounding)
    };
    // The sine table's quarter-circle entry is 65535/65536, so the swing of
    // 96 rounds to 95 on the left (33) and to -96 on the right (224).
    const Case cases[] = {
        {"same spot", 0, 0, 0, true, 127, 128},
        {"close, ahead", 100, 0, 0, true, 127, -1},
        {"close distance is full volume", 199, 0, 0, true, 127, -1},
        {"half way out", 700, 0, 0, true, 63, -1},
        {"behind", -700, 0, 0, true, 63, -1},
        {"to the left", 0, 500, 0, true, 88, 33},
        {"to the right", 0, -500, 0, true, 88, 224},
        {"facing north, east is right", 500, 0, ANGLE_90, true, 88, 224},
        {"facing north, west is left", -500, 0, ANGLE_90, true, 88, 33},
        {"facing south, east is left", 500, 0, ANGLE_270, true, 88, 33},
        {"diagonal", 600, 800, 0, true, 25, -2}, // distance 1000
        {"at the clipping distance the volume is 0", 1200, 0, 0, false, 0, 0},
        {"past the clipping distance", 1201, 0, 0, false, 0, 0},
        {"far on the diagonal", 900, 900, 0, false, 0, 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        // Starts pile up over the cases, so each case looks for growth by one or by none.
        size_t before = r.starts.size();
        listener.angle = c.facing;
        things[0].x = U(c.dx);
        things[0].y = U(c.dy);
        S_StartSound(&things[0], sfx_posit1);
        ASSERT_EQ(r.starts.size(), before + (c.started ? 1 : 0));
        if (!c.started)
            continue;
        EXPECT_EQ(Last().vol, c.vol);
        // Negative values choose looser checks: -1 accepts 127 to 129, and -2 asks only for a
        // value below 88, clearly left of centre.
        if (c.sep >= 0)
            EXPECT_EQ(Last().sep, c.sep);
        else if (c.sep == -1)
            EXPECT_NEAR(Last().sep, 128, 1);
        else
            EXPECT_TRUE(Last().sep < 128 - 40) << Last().sep; // ahead and to the left
        // With pitched_sounds off, the pitch stays at its neutral 128.
        EXPECT_EQ(Last().pitch, 128);
        // Frees the channel, so that the next case starts with nothing playing.
        S_StopSound(&things[0]);
    }
}

TEST_F(SoundChannels, WithoutAListenerSoundsPlayCentredAtFullVolume)
{
    players[0].mo = nullptr;
    // With a listener at the origin this would be far past the clipping distance of 1200, so the
    // start proves that the position is ignored.
    things[0].x = U(5000);
    S_StartSound(&things[0], sfx_posit1);
    ASSERT_EQ(r.starts.size(), 1u);
    EXPECT_EQ(Last().vol, 127);
    EXPECT_EQ(Last().sep, 128);
    S_UpdateSounds(nullptr); // nothing to hear from: the sound goes on
    EXPECT_TRUE(r.stops.empty());
    EXPECT_TRUE(r.updates.empty());
    EXPECT_EQ(Busy(), 1);

    // The sound volume scales the position-less volume.
    snd_SfxVolume = 8;
    S_StartSound(nullptr, sfx_swtchn);
    // 127 * 8 / 15 is 67 in whole numbers.
    EXPECT_EQ(Last().vol, 127 * 8 / 15);
    snd_SfxVolume = 0;
    size_t n = r.starts.size();
    S_StartSound(nullptr, sfx_swtchn);
    EXPECT_EQ(r.starts.size(), n) << "volume 0 starts nothing";
}

TEST_F(SoundChannels, PriorityDecidesWhoGivesWayWhenAllAreBusy)
{
    // Four channels in place of SetUp's eight, so the four pistols below fill them all. Each
    // pistol has its own origin, as a shared one would make them cut each other.
    Init(4);
    for (int i = 0; i < 4; i++)
        S_StartSound(&things[i], sfx_pistol); // priority 64 at the listener's spot
    ASSERT_EQ(Busy(), 4);

    S_StartSound(&things[4], sfx_sawidl); // priority 118: less important, dropped
    EXPECT_EQ(r.starts.size(), 4u);
    EXPECT_TRUE(r.stops.empty());

    S_StartSound(&things[5], sfx_telept); // priority 32: takes the first of the equals
    ASSERT_EQ(r.starts.size(), 5u);
    ASSERT_EQ(r.stops.size(), 1u);
    EXPECT_EQ(r.stops[0], r.starts[0].handle);
    EXPECT_EQ(Last().cnum, 0);
    EXPECT_EQ(channels[0].origin, &things[5]);

    // Channel 0 now holds the more important 32, so the first channel that gives way to a 64 is
    // number 1.
    S_StartSound(&things[6], sfx_pistol); // equal priority also replaces
    EXPECT_EQ(r.starts.size(), 6u);
    EXPECT_EQ(Last().cnum, 1);
}

TEST_F(SoundChannels, AQuietSoundIsLessImportant)
{
    Init(4);
    for (int i = 0; i < 4; i++)
        things[i].x = i == 2 ? U(1100) : 0;
    for (int i = 0; i < 4; i++)
        S_StartSound(&things[i], sfx_pistol);
    ASSERT_EQ(Busy(), 4);
    // At 1100 units: volume 100 * 127 / 1000 = 12, priority 64 + 127 - 12.
    EXPECT_EQ(r.starts[2].vol, 12);
    EXPECT_EQ(r.starts[2].priority, 179);
    EXPECT_EQ(channels[2].priority, 179);
    // The loudness lost to distance is added to priority only; o_priority keeps the sound's own
    // 64.
    EXPECT_EQ(channels[2].o_priority, 64);

    // 100 gives way to the three near pistols at 64 but wins against 179, so channel 2 is taken
    // although it is not the first.
    S_StartSound(&things[4], sfx_doropn); // priority 100 beats the faint one only
    ASSERT_EQ(r.stops.size(), 1u);
    EXPECT_EQ(r.stops[0], r.starts[2].handle);
    EXPECT_EQ(Last().cnum, 2);
}

// The steps build on each other: nothing is stopped between them, so a row's outcome depends on
// the rows above it. The eight rows that cut nothing fill exactly the eight channels from SetUp,
// and another such row would have no free channel left.
TEST_F(SoundChannels, OneSoundPerOriginAndReplacementClass)
{
    struct Step
    {
        int origin; // index into things, -1 the listener, -2 none
        int sfx;
        bool cuts_previous;
    };
    const Step steps[] = {
        {-1, sfx_itemup, false},
        {-1, sfx_itemup, true},  // a second pickup cuts the first
        {-1, sfx_wpnup, false},  // another class plays beside it
        {-1, sfx_oof, false},
        {-1, sfx_noway, true},   // same class as oof
        {-1, sfx_pistol, false}, // the player's own sounds (no class)
        {0, sfx_posit1, false},
        {0, sfx_posact, true}, // a monster's new sound cuts its old one
        {1, sfx_posact, false}, // another monster's does not
        {-2, sfx_swtchn, false},
        {-2, sfx_pstop, true}, // position-less sounds share one channel per class
        {-2, sfx_itemup, false},
    };
    for (const Step &s : steps)
    {
        SCOPED_TRACE(S_sfx[s.sfx].name);
        const mobj_t *o = s.origin == -1 ? &listener : s.origin == -2 ? nullptr : &things[s.origin];
        size_t stops = r.stops.size();
        int busy = Busy();
        S_StartSound(o, s.sfx);
        // A cut shows as one more stop with the busy count unchanged; a sound that plays beside
        // the others shows as one more busy channel and no stop.
        EXPECT_EQ(r.stops.size(), stops + (s.cuts_previous ? 1 : 0));
        EXPECT_EQ(Busy(), busy + (s.cuts_previous ? 0 : 1));
    }
}

TEST_F(SoundChannels, StopSoundStopsEveryChannelOfTheOrigin)
{
    things[0].x = U(300);
    S_StartSound(&things[0], sfx_posit1);
    // The three sounds differ in class, so they occupy three channels although they share an
    // origin.
    S_StartSound(&things[0], sfx_oof);
    S_StartSound(&things[0], sfx_itemup);
    S_StartSound(&things[1], sfx_posit1);
    ASSERT_EQ(Busy(), 4);
    S_StopSound(&things[0]);
    EXPECT_EQ(r.stops.size(), 3u);
    EXPECT_EQ(Busy(), 1);
    for (int i = 0; i < numChannels; i++)
        EXPECT_NE(channels[i].origin, &things[0]) << "channel " << i;
}

TEST_F(SoundChannels, UpdatesFollowTheSourceAndNoticeTheDevice)
{
    things[0].x = U(500);
    S_StartSound(&things[0], sfx_posit1);
    ASSERT_EQ(r.starts.size(), 1u);
    int h = Last().handle;

    // Moved after the start, so only the update can bring the new distance of 900 to the device.
    things[0].x = U(900);
    S_UpdateSounds(&listener);
    ASSERT_EQ(r.updates.size(), 1u);
    EXPECT_EQ(r.updates[0].handle, h);
    EXPECT_EQ(r.updates[0].vol, 300 * 127 / 1000);
    EXPECT_NEAR(r.updates[0].sep, 128, 1);
    // The priority is worked out again from the sound's own 98 and the new volume 38, giving 187.
    EXPECT_EQ(channels[0].priority, 98 + 127 - 38);

    things[0].y = U(0);
    things[0].x = 0;
    // The source is back at the origin and the listener 1300 away, past the clipping distance, so
    // the update stops the sound instead of adjusting it.
    listener.x = U(-1300); // the listener walks away
    S_UpdateSounds(&listener);
    EXPECT_EQ(r.stops.size(), 1u);
    EXPECT_EQ(Busy(), 0);
    listener.x = 0;

    // A sound that has finished is cleared without stopping anything.
    S_StartSound(&things[1], sfx_posit1);
    // Imitates a sound that ended by itself: the device reports it silent while the channel is
    // still taken.
    r.playing[Last().handle] = false;
    S_UpdateSounds(&listener);
    EXPECT_EQ(Busy(), 0);
    EXPECT_EQ(r.stops.size(), 1u);

    // A handle the device gave to another sound is not stopped.
    S_StartSound(&things[2], sfx_posit1);
    h = Last().handle;
    // The handle still plays but under another id, as if the device had passed it on. Stopping it
    // now would silence a sound this channel does not own.
    r.ids[h] += 1000;
    S_StartSound(&things[2], sfx_posact); // replaces the channel of things[2]
    EXPECT_EQ(r.stops.size(), 1u) << "the other sound on handle " << h << " plays on";
}

TEST_F(SoundChannels, ALinkedSoundPlaysItsTargetsSamples)
{
    S_StartSound(&listener, sfx_chgun);
    ASSERT_EQ(r.starts.size(), 1u);
    // The device gets the linked sound's entry, while the channel keeps the requested one, as the
    // check on channels[0].sfxinfo shows.
    EXPECT_EQ(Last().sfx, &S_sfx[sfx_pistol]);
    EXPECT_EQ(Last().pitch, 150);
    EXPECT_EQ(Last().vol, 127);
    EXPECT_EQ(channels[0].sfxinfo, &S_sfx[sfx_chgun]);
    EXPECT_EQ(channels[0].pitch, 150);
}

TEST_F(SoundChannels, PitchVariesWithoutTouchingTheGamesRandomNumbers)
{
    pitched_sounds = 1;
    // A copy of the whole generator state, to tell afterwards which of its indexes moved.
    rng_t before = rng;
    std::vector<int> pistol, saw, item;
    for (int i = 0; i < 64; i++)
    {
        S_StartSound(nullptr, sfx_pistol);
        pistol.push_back(Last().pitch);
        S_StartSound(nullptr, sfx_sawidl);
        saw.push_back(Last().pitch);
        S_StartSound(nullptr, sfx_itemup);
        item.push_back(Last().pitch);
    }
    EXPECT_EQ(rng.rndindex, before.rndindex);
    // This index has to move, or the test would pass without a random number having been drawn.
    EXPECT_NE(rng.prndindex, before.prndindex);
    // Checks that all pitches lie within lo..hi and returns the width of the range actually seen,
    // so the caller can also demand real variation.
    auto spread = [](const std::vector<int> &v, int lo, int hi) {
        int mn = 999, mx = -1;
        for (int p : v)
            mn = std::min(mn, p), mx = std::max(mx, p);
        EXPECT_GE(mn, lo);
        EXPECT_LE(mx, hi);
        return mx - mn;
    };
    // 64 draws must spread over more than 8 steps inside 113..144; the saw gets the narrower
    // 121..136, and the item pickup stays at 128.
    EXPECT_GT(spread(pistol, 128 - 15, 128 + 16), 8);
    EXPECT_GT(spread(saw, 128 - 7, 128 + 8), 4);
    EXPECT_EQ(spread(item, 128, 128), 0);
}

TEST_F(SoundChannels, DeviceRefusalFreesTheChannel)
{
    // With no handles RecStart answers -1 at once. The request is still recorded, but the channel
    // chosen for it must not stay occupied.
    r.handles = 0;
    S_StartSound(&listener, sfx_pistol);
    EXPECT_EQ(r.starts.size(), 1u);
    EXPECT_EQ(Busy(), 0);
}

TEST(SoundDeath, BadNumbersStopTheProgram)
{
    nosfxparm = false;
    snd_card = -1;
    // The statement runs in a child process, so neither the exit nor the settings changed inside
    // it reach the later tests.
    EXPECT_EXIT(
        {
            PrintFatalAtExit();
            S_Init(8, 8);
            S_StartSound(nullptr, 109);
        },
        ::testing::ExitedWithCode(255), "Bad sfx #: 109");
    EXPECT_EXIT(
        {
            PrintFatalAtExit();
            nomusicparm = false;
            mus_card = -1;
            S_Init(8, 8);
            S_ChangeMusic(68, 1);
        },
        ::testing::ExitedWithCode(255), "Bad music number 68");
}

TEST(SoundMusic, LevelMusicTable)
{
    struct Case
    {
        GameMode_t mode;
        // A music of -1 means that no song belongs to the map, as for map 33 or 0 in commercial
        // mode and map 10 of an episode. Episode 4 has expected songs taken from the other
        // episodes.
        int episode, map, music;
    };
    const Case cases[] = {
        {commercial, 1, 1, mus_runnin},   {commercial, 1, 32, mus_ultima}, {commercial, 1, 33, -1},
        {commercial, 1, 0, -1},           {retail, 1, 1, mus_e1m1},        {retail, 2, 3, mus_e2m3},
        {retail, 3, 9, mus_e3m9},         {retail, 4, 1, mus_e3m4},        {retail, 4, 9, mus_e1m9},
        {retail, 4, 10, -1},              {retail, 1, 10, -1},             {shareware, 3, 0, -1},
    };
    for (const Case &c : cases)
    {
        gamemode = c.mode;
        EXPECT_EQ(S_LevelMusic(c.episode, c.map), c.music) << c.episode << " " << c.map;
    }
}

TEST(SoundMusic, LevelStartPlaysTheMapsSongAndNoneBeyondTheTable)
{
    // Static, because names holds a pointer into this string and must not outlive it.
    static const std::string path = std::string(TAVLIN_BINARY_DIR) + "/data/tavlin.wad";
    static const char *names[] = {path.c_str(), nullptr};
    static const int sources[] = {source_iwad, 0};
    W_InitMultipleFiles(names, sources);
    nosfxparm = nomusicparm = false;
    snd_card = mus_card = -1;
    S_Init(8, 8); // no device: songs are registered but not heard
    gamemode = commercial;
    // -1 leaves the choice to gamemap; a song number here overrides it, as the last part of the
    // test shows.
    zqmusnum = -1;

    gamemap = 1;
    S_Start();
    ASSERT_EQ(mus_playing, &S_music[mus_runnin]);
    EXPECT_EQ(S_music[mus_runnin].lumpnum, W_CheckNumForName("D_RUNNIN"));

    gamemap = 40; // past the table: silence, not a crash
    S_Start();
    EXPECT_EQ(mus_playing, nullptr);

    // gamemap is still 40, which has no song, so a playing song can only come from zqmusnum.
    zqmusnum = mus_evil; // the music cheat's choice wins
    S_Start();
    EXPECT_EQ(mus_playing, &S_music[mus_evil]);

    S_PauseSound();
    EXPECT_TRUE(mus_paused);
    S_Start(); // a level starting while paused starts unpaused
    EXPECT_FALSE(mus_paused);
    S_StopMusic();
    EXPECT_EQ(mus_playing, nullptr);
}

} // namespace
