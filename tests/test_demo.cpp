// The game options block and demo headers of every version, byte for byte;
// recording (end marker, rounding, buffer growth, write failures).
#include "test_game_util.h"
#include "test_util.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace gametest;

namespace
{
// A file that cannot be opened gives an empty vector rather than an error, so a recording that was
// never written shows up in the callers as a wrong size.
std::vector<byte> ReadFile(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    return std::vector<byte>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The process id keeps test programs running side by side off each other's files. Within one
// process the same name gives the same path again, so whoever writes there must also delete it.
std::string TempName(const char *name)
{
    return (std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(getpid()))).string();
}

// These values and expected_options describe the same block and have to be changed together.
void SetOptions()
{
    monsters_remember = 0;
    variable_friction = 1;
    weapon_recoil = 0;
    allow_pushers = 1;
    player_bobbing = 0;
    respawnparm = 7; // an argument index: stored as its low byte
    fastparm = 0;
    nomonsters = 1;
    demo_insurance = 1;
    // Wider than its field on purpose: only the low 32 bits, 0x55667788, fit in the block, so they
    // appear there as 0x55 0x66 0x77 0x88.
    rngseed = 0x1122334455667788ull;
}

// Bytes 0 to 3 are the first four settings in SetOptions order, byte 4 is filler, then come
// bobbing, respawn (7), fast, nomonsters, insurance and the big-endian seed. The rest of the block
// is zero.
const std::vector<byte> expected_options = [] {
    std::vector<byte> v = {0, 1, 0, 1, 0, 0, 7, 0, 1, 1, 0x55, 0x66, 0x77, 0x88};
    v.resize(GAME_OPTION_SIZE, 0);
    return v;
}();
} // namespace

TEST(DemoOptions, BlockIsWrittenAndReadByteExact)
{
    SetOptions();
    ByteWriter w;
    G_WriteOptions(w);
    EXPECT_EQ(w.buffer(), expected_options);

    // The extra bytes past the block are a guard: if the raw-pointer writer ran over its size, the
    // first of them would no longer be 0xEE.
    byte raw[GAME_OPTION_SIZE + 4];
    memset(raw, 0xEE, sizeof raw);
    EXPECT_EQ(G_WriteOptions(raw), raw + GAME_OPTION_SIZE);
    EXPECT_EQ(std::vector<byte>(raw, raw + GAME_OPTION_SIZE), expected_options);
    EXPECT_EQ(raw[GAME_OPTION_SIZE], 0xEE);

    // Reading: the filler bytes are ignored; the seed is 32-bit big-endian.
    std::vector<byte> in = {1, 0, 1, 0, 9, 1, 0, 3, 0, 0, 0xDE, 0xAD, 0xBE, 0xEF};
    // A nonzero tail, like the 9 in byte 4, shows that junk in unused bytes does not upset the
    // reader.
    in.resize(GAME_OPTION_SIZE, 0x5A);
    ByteReader r(in.data(), in.size(), "test");
    G_ReadOptions(r);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.pos(), (size_t)GAME_OPTION_SIZE);
    EXPECT_EQ(monsters_remember, 1);
    EXPECT_EQ(variable_friction, 0);
    EXPECT_EQ(weapon_recoil, 1);
    EXPECT_EQ(allow_pushers, 0);
    EXPECT_EQ(player_bobbing, 1);
    EXPECT_EQ(respawnparm, 0);
    EXPECT_EQ(fastparm, 3);
    EXPECT_EQ(nomonsters, 0);
    EXPECT_EQ(demo_insurance, 0);
    EXPECT_EQ(rngseed, 0xDEADBEEFull);

    // Putting the old values back first means the seed check below can pass only if the pointer
    // overload really reads the block.
    SetOptions();
    EXPECT_EQ(G_ReadOptions(in.data()), in.data() + GAME_OPTION_SIZE);
    EXPECT_EQ(rngseed, 0xDEADBEEFull);

    // A short block fails the reader and changes nothing.
    SetOptions();
    // Only the last filler byte is cut off, and every setting is still present. A reader that
    // assigned fields as it went would already have changed them, so the length must be checked
    // before the first assignment.
    ByteReader shortr(in.data(), GAME_OPTION_SIZE - 1, "short");
    G_ReadOptions(shortr);
    EXPECT_FALSE(shortr.ok());
    EXPECT_EQ(rngseed, 0x1122334455667788ull);
    EXPECT_EQ(monsters_remember, 0);
}

TEST(DemoHeader, EveryVersionIsRead)
{
    // Each case sets just the fields that differ from zero; the braces around its name zero the
    // plain fields left out. A classic header thus expects options_at 0, meaning it has no options
    // block.
    struct Case
    {
        const char *what;
        DemoImage image;
        int version, compat, skill, episode, map, dm, console, respawn, fast, nomonsters;
        std::vector<bool> players;
        size_t options_at, tics_at;
    };
    std::vector<Case> cases;
    {
        Case c{"203"};
        c.image.Header(203, 3, 2, 7, {0, 1}, 1, 1, 2);
        c.version = 203, c.compat = 1, c.skill = 3, c.episode = 2, c.map = 7, c.dm = 2, c.console = 1;
        c.players = {true, true, false, false};
        // The fixed header takes 13 bytes and 96 more follow before the first tic. Version 200 has
        // 288 there because its options block is longer, so reading it with the newer size would
        // start the tics too early.
        c.options_at = 13, c.tics_at = 109;
        cases.push_back(c);
    }
    {
        Case c{"200 with its long options block"};
        c.image.Header(200, 1, 1, 1, {0});
        c.version = 200, c.skill = 1, c.episode = 1, c.map = 1;
        c.players = {true, false, false, false};
        c.options_at = 13, c.tics_at = 13 + 256 + 32;
        cases.push_back(c);
    }
    {
        Case c{"202"};
        c.image.Header(202, 4, 1, 30, {2, 3}, 3);
        c.version = 202, c.skill = 4, c.episode = 1, c.map = 30, c.console = 3;
        c.players = {false, false, true, true};
        c.options_at = 13, c.tics_at = 109;
        cases.push_back(c);
    }
    {
        Case c{"109"};
        c.image.ClassicHeader(109, 2, 3, 4, {0, 2}, 2, 1, 1, 0);
        c.version = 109, c.compat = 1, c.skill = 2, c.episode = 3, c.map = 4, c.console = 2;
        // The classic header carries these switches itself. In the newer formats they sit in the
        // options block, so those cases expect zeros here. Compatibility is expected to be 1
        // although it is not passed to ClassicHeader.
        c.respawn = 1, c.fast = 1;
        c.players = {true, false, true, false};
        c.tics_at = 13;
        cases.push_back(c);
    }
    {
        Case c{"earliest"};
        c.image.OldestHeader(2, 1, 5, {0});
        // One argument, 2, is expected back as both version and skill: this format opens with the
        // skill and has no version byte. Its 7 bytes are skill, episode, map and four player
        // flags.
        c.version = 2, c.compat = 1, c.skill = 2, c.episode = 1, c.map = 5;
        c.players = {true, false, false, false};
        c.tics_at = 7;
        cases.push_back(c);
    }
    {
        Case c{"skill above nightmare"};
        c.image.Header(203, 9, 1, 1, {0});
        // Skill 9 is lowered to 4 and the demo is still accepted; it is not treated as malformed.
        c.version = 203, c.skill = 4, c.episode = 1, c.map = 1;
        c.players = {true, false, false, false};
        c.options_at = 13, c.tics_at = 109;
        cases.push_back(c);
    }

    for (Case &c : cases)
    {
        // With a tic and the end marker appended, tics_at has to point into the data and cannot
        // pass merely by being its length.
        c.image.Tic(25, 0, 0, 0);
        c.image.End();
        demoheader_t h;
        const char *err = G_ParseDemoHeader(c.image.w.data(), c.image.w.size(), &h);
        ASSERT_EQ(err, nullptr) << c.what << ": " << err;
        EXPECT_EQ(h.version, c.version) << c.what;
        EXPECT_EQ(h.compatibility, c.compat) << c.what;
        EXPECT_EQ(h.skill, c.skill) << c.what;
        EXPECT_EQ(h.episode, c.episode) << c.what;
        EXPECT_EQ(h.map, c.map) << c.what;
        EXPECT_EQ(h.deathmatch, c.dm) << c.what;
        EXPECT_EQ(h.consoleplayer, c.console) << c.what;
        EXPECT_EQ(h.respawnparm, c.respawn) << c.what;
        EXPECT_EQ(h.fastparm, c.fast) << c.what;
        EXPECT_EQ(h.nomonsters, c.nomonsters) << c.what;
        for (int i = 0; i < MAXPLAYERS; i++)
            EXPECT_EQ(h.playeringame[i], c.players[i]) << c.what << " player " << i;
        EXPECT_EQ(h.options_at, c.options_at) << c.what;
        EXPECT_EQ(h.tics_at, c.tics_at) << c.what;
    }
}

TEST(DemoHeader, MalformedHeadersAreRefused)
{
    // Every cut inside each header format.
    std::vector<DemoImage> full(3);
    full[0].Header(203, 2, 1, 1, {0});
    full[1].Header(200, 2, 1, 1, {0});
    full[2].ClassicHeader(109, 2, 1, 1, {0});
    for (DemoImage &d : full)
    {
        // The loop stops one byte short of the full header, which is valid on its own and is
        // parsed separately below, even with no tics after it.
        for (size_t n = 0; n < d.w.size(); n++)
        {
            // Copying the prefix into its own vector means a read past the cut leaves the
            // allocation, instead of quietly finding the rest of the header.
            std::vector<byte> cut(d.w.data(), d.w.data() + n);
            demoheader_t h;
            const char *err = G_ParseDemoHeader(cut.empty() ? nullptr : cut.data(), n, &h);
            ASSERT_NE(err, nullptr) << "version " << (int)d.w.data()[0] << " cut at " << n;
            EXPECT_STREQ(err, n == 0 ? "the demo is empty" : "the header ends early");
        }
        demoheader_t h;
        EXPECT_EQ(G_ParseDemoHeader(d.w.data(), d.w.size(), &h), nullptr);
    }

    struct Case
    {
        DemoImage d;
        const char *err;
    } cases[4];
    // Player indexes run from 0 to 3, so 4 is the first bad value; 255 below is the largest a byte
    // can hold.
    cases[0].d.Header(203, 2, 1, 1, {0}, 4);
    cases[0].err = "the recording player is out of range";
    cases[1].d.Header(203, 2, 1, 1, {0}, 255);
    cases[1].err = "the recording player is out of range";
    // Index 1 is in range, but only player 0 is flagged as playing, so this reaches the second
    // check.
    cases[2].d.ClassicHeader(109, 2, 1, 1, {0}, 1);
    cases[2].err = "the recording player is not in the game";
    cases[3].d.OldestHeader(2, 1, 1, {}); // nobody in the game
    cases[3].err = "the recording player is not in the game";
    for (Case &c : cases)
    {
        demoheader_t h;
        EXPECT_STREQ(G_ParseDemoHeader(c.d.w.data(), c.d.w.size(), &h), c.err);
    }
}

TEST(DemoHeader, RecordingHeaderIsByteExact)
{
    ResetGame();
    SetOptions();
    compatibility = 1;
    // An old version is set beforehand so that the check for 203 below proves that writing the
    // header switches demo_version.
    demo_version = 109;
    gameskill = sk_hard;
    gameepisode = 1;
    gamemap = 12;
    deathmatch = 1;
    consoleplayer = 2;
    playeringame[0] = playeringame[2] = true;

    ByteWriter w;
    G_WriteDemoHeader(w);
    // Version, six signature bytes, then compatibility, skill (sk_hard is 3), episode, map,
    // deathmatch and recording player: 13 bytes, after which the options begin.
    std::vector<byte> expect = {203, 0x1D, 'Q', 'u', 'a', 'b', 0xE6, 1, 3, 1, 12, 1, 2};
    expect.insert(expect.end(), expected_options.begin(), expected_options.end());
    for (int b : {1, 0, 1, 0})
        expect.push_back((byte)b);
    // The four player flags are followed by zeros up to offset 109, where the first tic record
    // goes.
    expect.resize(109, 0);
    EXPECT_EQ(w.buffer(), expect);
    EXPECT_EQ(demo_version, 203);

    // And it reads back as what was written.
    demoheader_t h;
    ASSERT_EQ(G_ParseDemoHeader(w.data(), w.size(), &h), nullptr);
    EXPECT_EQ(h.version, 203);
    EXPECT_EQ(h.skill, sk_hard);
    EXPECT_EQ(h.map, 12);
    EXPECT_EQ(h.consoleplayer, 2);
    EXPECT_EQ(h.tics_at, 109u);
}

namespace
{
// The path is kept without its extension because the recorder adds ".lmp"; TearDown must add it
// too in order to delete the right file.
struct RecordTest : ::testing::Test
{
    std::string path;
    void SetUp() override
    {
        Z_Init();
        ResetGame();
        gameskill = sk_medium;
        gameepisode = 1;
        gamemap = 1;
        path = TempName("tavlin_rec");
    }
    void TearDown() override
    {
        std::remove((path + ".lmp").c_str());
    }
};
} // namespace

TEST_F(RecordTest, RecordsRoundedCommandsAndEndsWithTheMarker)
{
    G_RecordDemo(path.c_str());
    EXPECT_TRUE(demorecording);
    EXPECT_FALSE(usergame);
    G_BeginRecording();

    // The turn is rounded to the nearest multiple of 256 and stored as one byte: 640 is 2.5 steps
    // and becomes 3 (768), -320 is -1.25 and becomes -1 (0xFF), 127 becomes 0 and 128 becomes 1. A
    // forward move of -128 would be the byte 0x80, so it is stored as -127; 0x80 in the turn byte
    // is kept as it is.
    struct Case
    {
        ticcmd_t in;
        std::vector<byte> bytes;
        int16_t turn_after;
        int8_t forward_after;
    } cases[] = {
        {{25, -24, 640, 0, 0, BT_ATTACK}, {25, 0xE8, 3, 1}, 768, 25},
        {{-128, 0, 0, 0, 0, 0}, {0x81, 0, 0, 0}, 0, -127}, // never the end marker
        {{0, 0, -320, 0, 0, 0}, {0, 0, 0xFF, 0}, -256, 0},
        {{0, 0, 127, 0, 0, 0}, {0, 0, 0, 0}, 0, 0},
        {{0, 0, 128, 0, 0, 0x81}, {0, 0, 1, 0x81}, 256, 0},
        {{50, 40, (int16_t)0x8000, 0, 0, 0}, {50, 40, 0x80, 0}, (int16_t)0x8000, 50},
    };
    for (Case &c : cases)
    {
        ticcmd_t cmd = c.in;
        // The command itself is changed as well as recorded, so the game being recorded runs on
        // the same rounded values that playback will read.
        G_WriteDemoTiccmd(&cmd);
        EXPECT_EQ(cmd.angleturn, c.turn_after);
        EXPECT_EQ(cmd.forwardmove, c.forward_after);
    }

    // The call runs in a child process. The file it writes is on disk for the checks below, while
    // this process keeps its own recording state.
    EXPECT_EXIT(G_CheckDemoStatus(), ::testing::ExitedWithCode(0), "");
    std::vector<byte> file = ReadFile(path + ".lmp");
    // Six records give 109 + 24 + 1 = 134 bytes, the last being the end marker.
    ASSERT_EQ(file.size(), 109 + 4 * std::size(cases) + 1);
    std::vector<byte> head(file.begin(), file.begin() + 7);
    EXPECT_EQ(head, (std::vector<byte>{203, 0x1D, 'Q', 'u', 'a', 'b', 0xE6}));
    for (size_t i = 0; i < std::size(cases); i++)
        EXPECT_EQ(std::vector<byte>(file.begin() + 109 + 4 * i, file.begin() + 113 + 4 * i), cases[i].bytes)
            << "record " << i;
    EXPECT_EQ(file.back(), 0x80);

    // The file plays back as recorded.
    demoheader_t h;
    ASSERT_EQ(G_ParseDemoHeader(file.data(), file.size(), &h), nullptr);
    EXPECT_EQ(h.skill, sk_medium);
}

TEST_F(RecordTest, SuccessIsReportedWithExitStatusZero)
{
    G_RecordDemo(path.c_str());
    G_BeginRecording();
    EXPECT_EXIT(
        {
            StdoutToStderr();
            G_CheckDemoStatus();
        },
        ::testing::ExitedWithCode(0), "Demo .*tavlin_rec[0-9]+\\.lmp recorded");
}

TEST_F(RecordTest, BufferGrowsPastTheInitialSizeKeepingEveryRecord)
{
    // Static storage, because myargv still points at these strings after the test returns.
    static char arg0[] = "tavlin", a1[] = "-maxdemo", a2[] = "10";
    static char *argv[] = {arg0, a1, a2, nullptr};
    myargc = 3;
    myargv = argv;
    G_RecordDemo(path.c_str());
    G_BeginRecording();
    const int n = 3 * DEMO_MINBUFFER / 4 / 2; // one and a half initial buffers
    for (int i = 0; i < n; i++)
    {
        // Different cycle lengths make a lost or shifted record show up. The forward move stays
        // within 0 to 99, clear of the end marker, and the turn is a whole multiple of 256, so
        // rounding leaves it alone.
        ticcmd_t cmd{(int8_t)(i % 100), (int8_t)(i % 7), (int16_t)((i % 50) << 8), 0, 0, (uint8_t)(i & 0x7F)};
        G_WriteDemoTiccmd(&cmd);
    }
    size_t len;
    const byte *buf = G_DemoBuffer(&len);
    ASSERT_EQ(len, 109u + 4u * n);
    for (int i = 0; i < n; i++)
    {
        const byte *p = buf + 109 + 4 * i;
        ASSERT_EQ(p[0], i % 100);
        ASSERT_EQ(p[1], i % 7);
        ASSERT_EQ(p[2], i % 50);
        ASSERT_EQ(p[3], i & 0x7F);
    }
    EXPECT_EXIT(G_CheckDemoStatus(), ::testing::ExitedWithCode(0), "");
    // The marker is not in the buffer yet when len is taken; it is added on finishing, hence the
    // one extra byte.
    EXPECT_EQ(ReadFile(path + ".lmp").size(), len + 1);
}

TEST_F(RecordTest, AWriteFailureIsFatal)
{
    // Starting a recording to an unwritable path succeeds; the error appears only when the demo is
    // finished. The name is given without ".lmp" here and with it in the next test, and both
    // messages show it exactly once.
    G_RecordDemo("/nonexistent-dir/sub/demo");
    G_BeginRecording();
    EXPECT_EXIT(
        {
            PrintFatalAtExit();
            G_CheckDemoStatus();
        },
        ::testing::ExitedWithCode(255), "Error recording demo /nonexistent-dir/sub/demo.lmp: No such file");
}

TEST_F(RecordTest, AWriteFailureWhileQuittingIsStillReported)
{
    G_RecordDemo("/nonexistent-dir/sub/demo.lmp");
    G_BeginRecording();
    // With this set, G_CheckDemoStatus returns instead of ending the process, so it can be called
    // here directly and its output captured.
    has_exited = true; // inside the quit sequence
    testing::internal::CaptureStdout();
    EXPECT_FALSE(G_CheckDemoStatus());
    std::string out = testing::internal::GetCapturedStdout();
    has_exited = false;
    EXPECT_NE(out.find("Error recording demo /nonexistent-dir/sub/demo.lmp: No such file"), std::string::npos)
        << out;
    EXPECT_FALSE(demorecording);
}

TEST_F(RecordTest, QuittingWritesTheDemoWithoutASecondExit)
{
    G_RecordDemo(path.c_str());
    G_BeginRecording();
    ticcmd_t cmd{10, 0, 0, 0, 0, 0};
    G_WriteDemoTiccmd(&cmd);
    has_exited = true;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(G_CheckDemoStatus());
    std::string out = testing::internal::GetCapturedStdout();
    // The flag is global, so it is cleared before any check.
    has_exited = false;
    EXPECT_NE(out.find("recorded"), std::string::npos);
    EXPECT_EQ(ReadFile(path + ".lmp").size(), 109u + 4 + 1);
    // Nothing more happens on a second call.
    EXPECT_FALSE(G_CheckDemoStatus());
}

TEST(DemoTiming, TimingLine)
{
    char line[128];
    // At 35 tics a second, 1000 * 35 / 2000 = 17.5. Zero realtics count as one, which avoids a
    // division by zero: 35 * 35 / 1 = 1225.
    G_TimingLine(line, sizeof line, 1000, 2000);
    EXPECT_STREQ(line, "Timed 1000 gametics in 2000 realtics = 17.5 frames per second");
    G_TimingLine(line, sizeof line, 35, 0);
    EXPECT_STREQ(line, "Timed 35 gametics in 0 realtics = 1225.0 frames per second");
}
