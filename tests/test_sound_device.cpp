// The audio device: sample conversion, the mixer channels and music on
// SDL's dummy driver, and the whole program writing what a player would
// hear through SDL's disk driver.
#include "i_sound.h"
#include "m_misc.h"
#include "s_sound.h"
#include "sounds.h"
#include "test_game_util.h"
#include "test_wad_util.h"
#include "vornstat.h"
#include "w_wad.h"

#include "wadkit/fixtures.h"
#include "wadkit/mus.h"
#include "wadkit/sound.h"
#include "wadkit/wad.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<byte>;

// Builds the 8-byte header, low bytes first (16-bit format, 16-bit rate, 32-bit count), and
// appends the samples. A rate of 11025 is stored as 0x11, 0x2B. The count is not tied to
// samples.size(), so cases can claim more or fewer samples than they hold.
Bytes SoundLump(int format, int rate, uint32_t count, const Bytes &samples)
{
    Bytes b = {(byte)format, (byte)(format >> 8), (byte)rate, (byte)(rate >> 8),
               (byte)count, (byte)(count >> 8), (byte)(count >> 16), (byte)(count >> 24)};
    for (byte x : samples)
        b.push_back(x);
    return b;
}

// A sawtooth that wraps at 256: sample 36 is 252 and sample 37 is 3.
Bytes Ramp(size_t n)
{
    Bytes s(n);
    for (size_t i = 0; i < n; i++)
        s[i] = (byte)(i * 7);
    return s;
}

// played tells whether the converter returned a buffer at all.
struct Conversion
{
    bool played;
    std::vector<short> left; // left samples (right checked equal)
};

// Converts one lump and copies out the left channel, checking on the way that left and right agree
// in each frame.
Conversion Convert(const Bytes &lump, int pitch = 128)
{
    Bytes exact(lump); // exactly the lump's bytes, so the sanitizer sees a read past them
    exact.shrink_to_fit();
    sfxbuffer_t b = I_ConvertSfx(exact.data(), exact.size(), pitch);
    Conversion c{b.frames != nullptr, {}};
    // The loop trusts count alone, so a refused lump has to come back with count 0 beside its null
    // frames.
    for (size_t i = 0; i < b.count; i++)
    {
        c.left.push_back(b.frames[2 * i]);
        EXPECT_EQ(b.frames[2 * i], b.frames[2 * i + 1]) << "frame " << i;
    }
    // The caller owns the buffer and releases it with free, which accepts the null of a refused
    // lump.
    free(b.frames);
    return c;
}

// The expected length is count * 44100 / rate, halved or doubled by pitch: 1000 samples at 11025
// Hz give 4000 frames. Moving pitch by 64 is one octave, so 192 gives 2000 and 64 gives 8000.
TEST(SoundConversion, LumpsBecomeFramesAtTheDeviceRate)
{
    struct Case
    {
        const char *what;
        Bytes lump;
        int pitch;
        bool played;
        size_t frames;
    };
    // Several rows sit on limits. A count of 0xFFFFFFFF plus the 8 header bytes would wrap to 7 in
    // 32 bits, one sample at 65535 Hz lasts only about 0.67 of a frame, and 1000 samples at 1 Hz
    // would need 44.1 million frames.
    const Case cases[] = {
        {"11025 Hz, 1000 samples", SoundLump(3, 11025, 1000, Ramp(1000)), 128, true, 4000},
        {"pitch 192 plays twice as fast", SoundLump(3, 11025, 1000, Ramp(1000)), 192, true, 2000},
        {"pitch 64 plays at half speed", SoundLump(3, 11025, 1000, Ramp(1000)), 64, true, 8000},
        {"22050 Hz", SoundLump(3, 22050, 441, Ramp(441)), 128, true, 882},
        {"bytes past the samples are ignored", SoundLump(3, 11025, 10, Ramp(40)), 128, true, 40},
        {"rate 0", SoundLump(3, 0, 1000, Ramp(1000)), 128, false, 0},
        {"more samples than the lump holds", SoundLump(3, 11025, 1001, Ramp(1000)), 128, false, 0},
        {"sample count near 4G", SoundLump(3, 11025, 0xFFFFFFFF, Ramp(16)), 128, false, 0},
        {"no samples", SoundLump(3, 11025, 0, {}), 128, false, 0},
        {"only the header", SoundLump(3, 11025, 0, {}), 128, false, 0},
        {"shorter than a header", Bytes{3, 0, 0x11, 0x2B, 1, 0, 0}, 128, false, 0},
        {"format 2", SoundLump(2, 11025, 100, Ramp(100)), 128, false, 0},
        {"format 3 with a high byte", SoundLump(0x103, 11025, 100, Ramp(100)), 128, false, 0},
        {"1 Hz would need too many frames", SoundLump(3, 1, 1000, Ramp(1000)), 128, false, 0},
        {"too fast to give a single frame", SoundLump(3, 65535, 1, {200}), 128, false, 0},
        {"lowest pitch of a 1 Hz sound", SoundLump(3, 1, 4, Ramp(4)), 0, false, 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        Conversion r = Convert(c.lump, c.pitch);
        EXPECT_EQ(r.played, c.played);
        EXPECT_EQ(r.left.size(), c.frames);
    }
}

// The blend is expected in sample bytes before scaling: 0 and 255 average to 127 rounded down, and
// (127 - 128) * 256 is -256. Averaging the scaled values would give -128.
TEST(SoundConversion, LinearInterpolationAndSilenceForASingleSample)
{
    // 0 then 255 at half the device rate: the first frame is the first
    // sample, the second half way; then the last value repeats.
    EXPECT_EQ(Convert(SoundLump(3, 22050, 2, {0, 255})).left, (std::vector<short>{-32768, -256, -256, -256}));
    // 128 is silence; a single sample has nothing to interpolate.
    EXPECT_EQ(Convert(SoundLump(3, 11025, 1, {255})).left, (std::vector<short>{0, 0, 0, 0}));
    // At the device rate each step lands on a sample, and 255 becomes (255 - 128) * 256 = 32512.
    // The last frame has no following sample to blend with, so it repeats the frame before it and
    // the final 0 is not heard.
    Conversion c = Convert(SoundLump(3, 44100, 3, {128, 255, 0}));
    EXPECT_EQ(c.left, (std::vector<short>{0, 127 * 256, 127 * 256}));
}

TEST(SoundConversion, RandomLumpsAreRefusedOrConvertedCleanly)
{
    // A fixed seed makes the same 3000 lumps on each run, so a failure can be repeated.
    uint32_t seed = 99;
    // The low bits of such a generator repeat after short periods, so they are shifted out before
    // use.
    auto rnd = [&] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
    for (int i = 0; i < 3000; i++)
    {
        Bytes b(rnd() % 48);
        for (byte &x : b)
            x = (byte)rnd();
        // Random bytes would rarely have format 3 and a count that fits. Every other lump with
        // room for a header is given both a real format and a count of 0 to 47, against at most 39
        // samples present, so acceptance and refusal both get exercised.
        if (b.size() >= 8 && i % 2)
        {
            b[0] = 3, b[1] = 0;                            // a real format
            b[4] = (byte)(rnd() % 48), b[5] = b[6] = b[7] = 0; // a small count
        }
        Conversion c = Convert(b, (int)(rnd() % 256));
        // Checked in one direction only: whatever was converted must have had a proper header. A
        // refused lump is not questioned, since a well-formed one can still be refused for its
        // length in frames.
        if (c.played)
        {
            // Only a format 3 lump with a rate and samples it really holds.
            ASSERT_GT(b.size(), 8u);
            EXPECT_EQ(b[0] | b[1] << 8, 3);
            EXPECT_NE(b[2] | b[3] << 8, 0);
            uint32_t count = (uint32_t)(b[4] | b[5] << 8 | b[6] << 16 | b[7] << 24);
            EXPECT_GE(count, 1u);
            EXPECT_LE(count, b.size() - 8);
            EXPECT_FALSE(c.left.empty());
        }
    }
}

// The pairs follow left = (254 - sep) * vol / 127 and right = sep * vol / 127, rounded down.
// Volume 64 at 128 gives 63 and 64. A separation of 300 would give -46 and 300, which are held to
// 0 and 255, and flip swaps the two sides.
TEST(SoundConversion, PanningFromVolumeAndSeparation)
{
    struct Case
    {
        int vol, sep, flip, left, right;
    };
    const Case cases[] = {
        {127, 128, 0, 126, 128}, {127, 32, 0, 222, 32}, {127, 32, 1, 32, 222}, {127, 224, 0, 30, 224},
        {127, 0, 0, 254, 0},     {0, 128, 0, 0, 0},     {64, 128, 0, 63, 64},  {127, 300, 0, 0, 255},
    };
    for (const Case &c : cases)
    {
        forceFlipPan = c.flip;
        // Neither side can be -1 in a result, so a value left unwritten would fail the check.
        int l = -1, r = -1;
        I_SfxPanning(c.vol, c.sep, &l, &r);
        EXPECT_EQ(l, c.left) << c.vol << " " << c.sep << " " << c.flip;
        EXPECT_EQ(r, c.right) << c.vol << " " << c.sep << " " << c.flip;
    }
    // A global, so it is put back for the tests that follow.
    forceFlipPan = 0;
}

// ---------------------------------------------------------------------------
// The device on SDL's dummy driver, with the sample game's sounds and songs.

const std::string game_path = std::string(TAVLIN_BINARY_DIR) + "/data/tavlin.wad";

// Opens the real device code on a driver that needs no hardware. The WAD is loaded first because
// the sounds are read from its lumps, and S_Init comes last so that the channel layer finds an
// open device.
struct SoundDevice : ::testing::Test
{
    void SetUp() override
    {
        // The final 0 keeps a driver that is already set in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0); // as ctest sets it
        static const char *names[] = {game_path.c_str(), nullptr};
        static const int sources[] = {source_iwad, 0};
        W_InitMultipleFiles(names, sources);
        nosfxparm = nomusicparm = false;
        snd_card = mus_card = -1;
        I_InitSound();
        // snd_card went in as -1 and has to come out unchanged; any other value is taken as a
        // failed start, and the tests would then run without sound.
        ASSERT_EQ(snd_card, -1) << "the dummy audio device did not open";
        S_Init(8, 8);
    }
};

TEST_F(SoundDevice, PrecachedSoundsPlayOnThirtyTwoMixerChannels)
{
    // No sound has been started yet, so the data must have been loaded during SetUp.
    for (int i = 1; i < NUMSFX; i++)
        EXPECT_NE(S_sfx[i].data, nullptr) << S_sfx[i].name;
    int handles[32];
    for (int i = 0; i < 32; i++)
    {
        handles[i] = I_StartSound(&S_sfx[sfx_pistol], i, 127, 128, 128, 64);
        ASSERT_EQ(handles[i], i);
        EXPECT_TRUE(I_SoundIsPlaying(i));
    }
    // Ids count up by one per start. Only the difference is checked, so the first id may be any
    // number.
    EXPECT_EQ(I_SoundID(31) - I_SoundID(0), 31);
    EXPECT_EQ(I_StartSound(&S_sfx[sfx_shotgn], 32, 127, 128, 128, 64), -1) << "all 32 are busy";
    I_StopSound(5);
    EXPECT_FALSE(I_SoundIsPlaying(5));
    // Handle 5 is the only free one, so the device must find it although the caller passes channel
    // number 0. Pitch 160 also differs from the neutral 128.
    EXPECT_EQ(I_StartSound(&S_sfx[sfx_shotgn], 0, 127, 128, 160, 64), 5) << "re-pitched into the freed channel";
    // Stopping or replacing a pistol must not release the samples, which the other channels are
    // still playing.
    EXPECT_NE(S_sfx[sfx_pistol].data, nullptr) << "the cache outlives the channels";
}

TEST_F(SoundDevice, ChannelLayerStartsRealSounds)
{
    S_StartSound(nullptr, sfx_swtchn);
    ASSERT_NE(channels[0].sfxinfo, nullptr);
    EXPECT_TRUE(I_SoundIsPlaying(channels[0].handle));
    // Without an origin this sound replaces the switch sound, so a single channel is busy at the
    // end.
    S_StartSound(nullptr, sfx_chgun); // the pistol's samples at pitch 150
    S_UpdateSounds(nullptr);
    I_UpdateSound();
    int busy = 0;
    for (int i = 0; i < numChannels; i++)
        busy += channels[i].sfxinfo != nullptr;
    EXPECT_EQ(busy, 1) << "position-less sounds share their channel";
}

TEST_F(SoundDevice, MidiPauseIsSilenceThatVolumeChangesKeep)
{
    int lump = W_CheckNumForName("D_RUNNIN");
    ASSERT_GE(lump, 0);
    const void *data = W_CacheLumpNum(lump, PU_STATIC);
    // A handle of 0 means that the song was refused, which here is put down to a missing soundfont
    // and skips the test.
    int handle = I_RegisterSong(data, W_LumpLength(lump));
    if (!handle)
        GTEST_SKIP() << "no General MIDI soundfont on this machine";
    I_PlaySong(handle, 1);
    ASSERT_TRUE(I_QrySongPlaying(handle));
    EXPECT_EQ(Mix_GetMusicType(nullptr), MUS_MID);
    // Passing -1 asks for the volume without changing it. SetUp chose 8 on the 0..15 scale, and
    // the mixer's scale ends at 128, so 68 is expected.
    EXPECT_EQ(Mix_VolumeMusic(-1), 8 * 128 / 15);

    I_PauseSong(handle);
    // Pausing shows as volume 0 in the mixer, so the wanted volume has to be remembered elsewhere.
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    S_SetMusicVolume(15);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0) << "a volume change keeps paused music silent";
    I_ResumeSong(handle);
    // Resuming applies the 15 set during the pause, not the 8 from before it.
    EXPECT_EQ(Mix_VolumeMusic(-1), 128);

    I_UnRegisterSong(handle);
    EXPECT_FALSE(I_QrySongPlaying(handle));

    // The title song loads too (each load reads the soundfont, so not all).
    int title = W_CheckNumForName("D_VN2TTL");
    ASSERT_GE(title, 0);
    // The earlier song was unregistered, so its handle is free and 1 is given out again.
    EXPECT_EQ(I_RegisterSong(W_CacheLumpNum(title, PU_STATIC), W_LumpLength(title)), 1);
    I_UnRegisterSong(1);
}

TEST_F(SoundDevice, BrokenMusicIsRefused)
{
    // Begins with the MUS signature, so the refusal has to come from what follows it. The text
    // below has no such signature at all.
    Bytes junk = {'M', 'U', 'S', 0x1A, 3, 0, 14, 0, 1, 0, 0, 0, 0, 0, 0x50, 0, 0x60};
    EXPECT_EQ(I_RegisterSong(junk.data(), (int)junk.size()), 0);
    EXPECT_FALSE(I_QrySongPlaying(1));
    Bytes text(40, 'x');
    EXPECT_EQ(I_RegisterSong(text.data(), (int)text.size()), 0);
}

// ---------------------------------------------------------------------------
// The whole program on SDL's disk audio driver: a demo walks the player to a
// wall and presses use on it (the "no way" sound) while the level music
// plays; what the mixer wrote to the file is what a player would hear.

struct DiskRun : ::testing::Test
{
    wadtest::TempDir dir;
    std::string iwad, demo, out;

    // Builds a small game in the temporary directory: one room, two sounds, one song and a demo,
    // so the output depends on nothing installed but the soundfont.
    void SetUp() override
    {
        wadkit::Wad w = wadkit::fixture::make_wad(wadkit::fixture::room(256, 256));
        w.kind = wadkit::WadKind::iwad;
        int fend = w.index_of("F_END");
        const wadkit::Lump *floor = w.find("FLOOR");
        // Inserted in front of F_END, so the new lump lies inside the flat markers. floor->data is
        // copied into the new lump before the insertion can move the list's elements.
        if (fend >= 0 && floor)
            w.lumps.insert(w.lumps.begin() + fend, wadkit::Lump{"GRNROCK", floor->data});
        for (int m = 2; m <= 30; m++)
        {
            char n[9];
            snprintf(n, sizeof n, "MAP%02d", m);
            w.marker(n);
        }
        w.add("DSNOWAY", wadkit::encode_sound(wadkit::synth_tone(440, 0.4, 11025, 0.8)));
        w.add("DSPISTOL", wadkit::encode_sound(wadkit::synth_noise(0.2, 7, 11025, 0.8)));
        wadkit::MusSong song;
        for (int i = 0; i < 16; i++)
            song.notes.push_back({0, 60 + (i % 8), 120, (uint32_t)(i * 35), 30});
        song.instruments[0] = 0;
        w.add("D_RUNNIN", wadkit::encode_mus(song));
        iwad = dir / "disk.wad";
        w.save(iwad);

        gametest::DemoImage d;
        d.Header(203, 2, 1, 1, {0});
        // The player walks for the first 16 tics, and use is pressed on tics 12, 16 and so on up
        // to 48. The tics between release the button, because a held use key acts only once.
        for (int t = 0; t < 52; t++)
            d.Tic(t < 16 ? 25 : 0, 0, 0, t >= 12 && t % 4 == 0 ? BT_USE : 0);
        d.End();
        // Kept without the extension, since this is the form handed to -playdemo; only the file
        // itself is named .lmp.
        demo = dir / "wall";
        wadtest::WriteBytes(demo + ".lmp", d.Bytes());
        out = dir / "audio.raw";
    }

    // Runs the program; returns the exit status and keeps its output.
    int Run(const std::string &options, std::string &log)
    {
        // Changing into the temporary directory first keeps files written to the current directory
        // there. Standard error joins standard output, so that the log holds both.
        std::string cmd = "cd " + dir.str() + " && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" +
                          out + " " TAVLIN_BINARY_DIR "/tavlin -iwad " + iwad + " -config " + (dir / "t.cfg") +
                          " -unattended -playdemo " + demo + " " + options + " 2>&1";
        FILE *p = popen(cmd.c_str(), "r");
        if (!p)
            return -1;
        std::array<char, 4096> buf;
        size_t n;
        // The output is read to its end before pclose, or the program could block on a full pipe
        // or be cut off while writing.
        while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
            log.append(buf.data(), n);
        int st = pclose(p);
        // A program ended by a signal has no exit status and counts as -1, which fails the
        // comparison with 0.
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }

    // Loudest sample in the file (signed 16-bit), -1 when there is no file.
    int Peak()
    {
        std::ifstream f(out, std::ios::binary);
        if (!f)
            return -1;
        std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        int peak = 0;
        // Stepping by two with i + 1 in range ignores an odd last byte.
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        {
            // The bytes go through uint8_t so that a high low byte does not spread its sign, and
            // the cast to int16_t then restores the sample's sign: 0x00, 0x80 becomes -32768. abs
            // works on int, where 32768 fits.
            int v = (int16_t)((uint8_t)bytes[i] | (uint8_t)bytes[i + 1] << 8);
            peak = std::max(peak, std::abs(v));
        }
        return peak;
    }
};

TEST_F(DiskRun, MusicAndSoundComeOut)
{
    std::string log;
    ASSERT_EQ(Run("", log), 0) << log;
    EXPECT_NE(log.find("Configured audio device with 2048 samples/slice."), std::string::npos) << log;
    // 2000 is about 6 percent of full scale, well above silence without depending on the exact
    // mix.
    EXPECT_GT(Peak(), 2000) << log;
}

TEST_F(DiskRun, SoundEffectsAloneComeOut)
{
    std::string log;
    // Without music, the level of the output can only come from sounds started during the demo.
    ASSERT_EQ(Run("-nomusic", log), 0) << log;
    EXPECT_GT(Peak(), 2000) << log;
}

TEST_F(DiskRun, MusicAloneComesOut)
{
    std::string log;
    ASSERT_EQ(Run("-nosfx", log), 0) << log;
    if (log.find("no General MIDI soundfont found") != std::string::npos)
        GTEST_SKIP() << "no General MIDI soundfont on this machine";
    EXPECT_GT(Peak(), 2000) << log;
}

// Loudest sample (signed 16-bit) in the file from byte `from` on; moves
// `from` past the whole samples read.
int PeakFrom(const std::string &path, std::streamoff &from)
{
    std::ifstream f(path, std::ios::binary);
    // A file that does not exist yet gives -1 and leaves from as it was, so the caller can simply
    // ask again.
    if (!f)
        return -1;
    f.seekg(from);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    int peak = 0;
    size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2)
    {
        int v = (int16_t)((uint8_t)bytes[i] | (uint8_t)bytes[i + 1] << 8);
        peak = std::max(peak, std::abs(v));
    }
    // An odd byte at the end is not counted: after 5 bytes, from moves by 4, and the next call
    // begins with the sample that was only half written.
    from += (std::streamoff)i;
    return peak;
}

// The sample game's title loop, stopped (SDL turns the signal into a quit
// event) once the disk driver has written audible sound, or after twenty
// seconds when it never does: the title song comes out.
TEST_F(DiskRun, TheSampleGamesTitleMusicComesOut)
{
    std::string exe = TAVLIN_BINARY_DIR "/tavlin", cfg = dir / "t.cfg", logname = dir / "log.txt";
    // Built before the fork; the child's argv points into these strings, so they have to stay
    // alive until execv.
    std::vector<std::string> args = {exe, "-iwad", game_path, "-config", cfg, "-unattended", "-nosfx"};
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
    {
        int fd = open(logname.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The child leaves through _exit, so the test program's exit handlers do not run a second
        // time in the copy.
        if (fd < 0 || chdir(dir.str().c_str()) != 0)
            _exit(120);
        dup2(fd, 1);
        dup2(fd, 2);
        // Here the final 1 replaces what is already set, because the test run's own environment
        // may name the dummy audio driver.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
        std::vector<char *> argv;
        for (std::string &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        // Reached only when execv fails, as a successful call does not return.
        _exit(122);
    }

    // The disk driver writes in real time: how soon the music is heard
    // depends on how fast the machine loads the game, not on the test.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::streamoff read = 0;
    int status = 0;
    bool exited = false;
    // Each round reads just the audio added since the last one. The -1 for a missing file is also
    // at or below 2000, so waiting covers the time before the driver creates it.
    while (std::chrono::steady_clock::now() < deadline && PeakFrom(out, read) <= 2000)
    {
        // An early exit ends the wait at once. The child is then already reaped, and exited keeps
        // signals from being sent to a process id that is no longer ours.
        if (waitpid(pid, &status, WNOHANG) == pid)
        {
            exited = true;
            break;
        }
        usleep(50000);
    }
    if (!exited)
    {
        kill(pid, SIGTERM);
        // Allows up to 200 * 50 ms = 10 seconds for an orderly quit, and stops as soon as the
        // child is reaped.
        for (int i = 0; i < 200 && waitpid(pid, &status, WNOHANG) != pid; i++)
            usleep(50000);
        // 0 means the child is still running. If the loop reaped it, waitpid gives -1 instead and
        // nothing is killed.
        if (waitpid(pid, &status, WNOHANG) == 0)
        {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
    }

    // Read after the child has ended, so the log is complete. The soundfont check comes before the
    // sound check, since its absence explains the silence.
    std::ifstream f(logname);
    std::string log((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (log.find("no General MIDI soundfont found") != std::string::npos)
        GTEST_SKIP() << "no General MIDI soundfont on this machine";
    ASSERT_NE(log.find("I_InitMusic: Using SDL_mixer."), std::string::npos) << log;
    EXPECT_GT(Peak(), 2000) << log;
}

TEST_F(DiskRun, NothingComesOutWithBothOff)
{
    std::string log;
    ASSERT_EQ(Run("-nosfx -nomusic", log), 0) << log;
    // Accepts a silent file, peak 0, as well as no file at all, -1.
    EXPECT_LE(Peak(), 0) << log;
}

} // namespace
