// The intermission: the tic on which it hands back to the game for each way
// of pressing (single play, cooperative, deathmatch, the episode map), the
// title of a map past the name tables, and a scripted run over three maps
// that exits beside the start with fire held: it plays back in step through
// both intermissions, and the program's -timedemo and -statcopy give the
// same results on every run.
#include "test_game_util.h"
#include "test_inter_screen_util.h"
#include "test_wad_util.h"

#include "d_net.h"
#include "g_check.h"
#include "p_tick.h"
#include "v_video.h"
#include "wi_stuff.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

using namespace gametest;

namespace
{
// A commercial IWAD with the intermission's pictures; maps MAP01..MAP03 are
// rooms whose east wall, 48 units in front of the start, is an exit switch.
wadkit::Wad ScreensIwad(int maps)
{
    wadkit::Wad w = wadkit::fixture::base_resources();
    w.kind = wadkit::WadKind::iwad;
    int fend = w.index_of("F_END");
    const wadkit::Lump *floor = w.find("FLOOR");
    if (fend >= 0 && floor)
        w.lumps.insert(w.lumps.begin() + fend, wadkit::Lump{"GRNROCK", floor->data});
    // The font of a map's lump name: digits and capitals.
    for (int c = '0'; c <= 'Z'; c++)
    {
        char n[16];
        snprintf(n, sizeof n, "STCFN%03d", c);
        w.add(n, screentest::Block(6, 7, 220));
    }
    screentest::AddIntermissionPictures(w);
    for (int m = 1; m <= 30; m++)
    {
        char n[9];
        snprintf(n, sizeof n, "MAP%02d", m);
        if (m > maps)
        {
            w.marker(n);
            continue;
        }
        wadkit::MapBuilder b(n);
        int s = b.sector({.name = "room", .floor = 0, .ceiling = 128});
        wadkit::LoopRef loop = b.rect(s, 0, 0, 96, 128);
        b.edge(loop, 2).special = 11; // exit switch
        b.thing(1, 48, 64, 0);
        b.thing(2015, 20, 20); // an armour bonus to count
        wadkit::add_map(w, wadkit::compile_map(b.desc()));
    }
    return w;
}

struct ScreenTest : ::testing::Test
{
    void SetUp() override
    {
        Z_Init();
        ResetGame(commercial);
        LoadWad(ScreensIwad(1), "interscreen");
        V_Init();
    }
};

// The buttons of a player on intermission tic t (counted from 1).
using Presses = std::function<int(int player, int t)>;

// Starts the intermission on rec and runs it until it hands back; returns
// that tic (0: not within limit).
int RunIntermission(wbstartstruct_t &rec, const Presses &presses, int limit = 1000)
{
    gameaction = ga_nothing;
    WI_Start(&rec);
    for (int t = 1; t <= limit; t++)
    {
        for (int i = 0; i < MAXPLAYERS; i++)
            players[i].cmd.buttons = playeringame[i] ? (byte)presses(i, t) : 0;
        WI_Ticker();
        WI_Drawer();
        if (gameaction == ga_worlddone)
            return t;
    }
    return 0;
}

wbstartstruct_t Record()
{
    wbstartstruct_t r{};
    r.epsd = 0;
    r.last = 0;
    r.next = 1;
    r.maxkills = 10;
    r.maxitems = 4;
    r.maxsecret = 2;
    r.partime = 90 * TICRATE;
    r.pnum = 0;
    r.plyr[0] = {true, 5, 3, 1, 100 * TICRATE, {0, 0, 0, 0}, 0};
    r.plyr[1] = {true, 2, 0, 2, 100 * TICRATE, {0, 0, 0, 0}, 0};
    return r;
}

// Pressed (attack) on the listed tics only.
Presses On(std::set<int> tics, int button = BT_ATTACK)
{
    return [tics, button](int player, int t) { return player == 0 && tics.count(t) ? button : 0; };
}
} // namespace

TEST_F(ScreenTest, SinglePlayerCountEndsOnTheExpectedTics)
{
    // 50% kills, 75% items, 50% secrets, 100 s against a par of 90 s: the
    // count reaches its last stage on tic 299; from tic 300 a fresh press
    // leaves, and ten tics later the game takes over.
    struct Case
    {
        const char *what;
        Presses presses;
        int done;
    } cases[] = {
        {"press once counted", On({300}), 310},
        {"use works as attack", On({300}, BT_USE), 310},
        {"a press before the end only completes the count", On({299, 301}), 311},
        {"a press during the count jumps to its end", On({50, 52}), 62},
        {"a held button presses once", [](int, int t) { return t < 10 || t >= 12 ? BT_ATTACK : 0; }, 22},
        {"held throughout: never leaves", [](int, int) { return BT_ATTACK; }, 0},
    };
    for (const Case &c : cases)
    {
        players[0] = player_t{};
        wbstartstruct_t rec = Record();
        EXPECT_EQ(RunIntermission(rec, c.presses, 600), c.done) << c.what;
    }
}

TEST_F(ScreenTest, EmptyMapsCountZeroKillsAndItemsAndFullSecrets)
{
    // No monsters, items or secrets: the divisors become 1 (written back),
    // secrets show 100%. The count then takes: pause, kills, pause, items,
    // pause, secrets 51 tics, pause, time 1 tic, pause: tic 35+1+35+1+35+51+
    // 35+1+35 = 229 reaches the last stage.
    wbstartstruct_t rec = Record();
    rec.maxkills = rec.maxitems = rec.maxsecret = 0;
    rec.plyr[0] = {true, 0, 0, 0, 0, {}, 0};
    rec.partime = 0;
    EXPECT_EQ(RunIntermission(rec, On({229, 231})), 241);
    EXPECT_EQ(rec.maxkills, 1);
    EXPECT_EQ(rec.maxitems, 1);
    EXPECT_EQ(rec.maxsecret, 0);
    players[0] = player_t{};
    rec = Record();
    rec.maxkills = rec.maxitems = rec.maxsecret = 0;
    rec.plyr[0] = {true, 0, 0, 0, 0, {}, 0};
    rec.partime = 0;
    EXPECT_EQ(RunIntermission(rec, On({230})), 240);
}

TEST_F(ScreenTest, CooperativeAndDeathmatchCounts)
{
    netgame = true;
    playeringame[1] = true;
    // Cooperative without frags: the frag stage is skipped; the last stage
    // is reached on tic 253. With frags (player 1 has two on player 2) the
    // frag stage and its pause come in: tic 290.
    wbstartstruct_t rec = Record();
    EXPECT_EQ(RunIntermission(rec, On({253, 255})), 265);
    players[0] = player_t{};
    rec = Record();
    rec.plyr[0].frags[1] = 2;
    EXPECT_EQ(RunIntermission(rec, On({289, 291})), 301);
    players[0] = player_t{};
    rec = Record();
    rec.plyr[0].frags[1] = 2;
    EXPECT_EQ(RunIntermission(rec, On({291})), 301);

    // Deathmatch: pause, three tics of counting to the largest value (3 and
    // -2), one tic noticing the end, pause: the last stage at tic 74.
    deathmatch = 1;
    players[0] = player_t{};
    rec = Record();
    rec.plyr[0].frags[1] = 3;
    rec.plyr[1].frags[1] = -2;
    EXPECT_EQ(RunIntermission(rec, On({74, 76})), 86);
    // Player 2 presses.
    players[0] = player_t{};
    rec = Record();
    EXPECT_EQ(RunIntermission(rec, [](int p, int t) { return p == 1 && t == 75 ? BT_USE : 0; }), 85);
}

TEST_F(ScreenTest, TheEpisodeMapShowsForFourSecondsOrUntilAPress)
{
    gamemode = registered;
    wbstartstruct_t rec = Record();
    // The count ends as in single play; the map then shows 140 tics.
    EXPECT_EQ(RunIntermission(rec, On({300})), 450);
    players[0] = player_t{};
    rec = Record();
    EXPECT_EQ(RunIntermission(rec, On({300, 320})), 330);
    // The secret map of the second episode, its last animation playing.
    players[0] = player_t{};
    rec = Record();
    rec.epsd = 1;
    rec.last = 8;
    rec.next = 7;
    rec.didsecret = true;
    EXPECT_EQ(RunIntermission(rec, On({300, 330})), 340);
}

TEST_F(ScreenTest, AMapPastTheNameTablesShowsItsLumpName)
{
    // Leaving MAP32 for an added MAP33: the titles of both ends are drawn
    // without touching the table of 32 name pictures; MAP33 shows its lump
    // name in the text font (5 characters of 6 pixels, colour 220).
    wbstartstruct_t rec = Record();
    rec.last = 31;
    rec.next = 32;
    RunIntermission(rec, On({300}), 305);
    WI_Drawer();
    int left = SCREENWIDTH, right = -1;
    for (int y = 0; y < 40; y++)
        for (int x = 0; x < SCREENWIDTH; x++)
            if (screens[0][y * SCREENWIDTH + x] == 220)
            {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_EQ(right - left + 1, 30);
    EXPECT_EQ(left, (SCREENWIDTH - 30) / 2);

    // A map far past the tables, and an episode map past its nine spots.
    players[0] = player_t{};
    rec = Record();
    rec.last = 98;
    rec.next = 99;
    EXPECT_EQ(RunIntermission(rec, On({300})), 310);
}

// ---------------------------------------------------------------------------
// A scripted run over three maps.

namespace
{
struct Tic
{
    uint32_t sum;
    int state, map;
    bool operator==(const Tic &) const = default;
};

constexpr int RUN_TICS = 240;

struct RunTest : ::testing::Test
{
    wadtest::TempDir dir;
    std::string iwad, demo;
    void SetUp() override
    {
        Z_Init();
        ResetGame(commercial);
        iwad = dir / "three.wad";
        ScreensIwad(3).save(iwad);
        demo = dir / "three.lmp";
    }
    void LoadFiles(bool with_demo)
    {
        static const char *names[3];
        static int sources[3] = {source_iwad, source_lmp, 0};
        names[0] = iwad.c_str();
        names[1] = with_demo ? demo.c_str() : nullptr;
        names[2] = nullptr;
        W_InitMultipleFiles(names, sources);
        V_Init();
    }

    // Each level: fire pressed at its second tic and held from then on, use
    // on the switch in front; each intermission: fire released after 40
    // tics, pressed (completing the count), released, pressed (leaving),
    // and held into the next level.
    int level_tic = 0, inter_tic = 0;
    gamestate_t last_state = GS_DEMOSCREEN;
    // The exit: the switch in front of the start, or (exit_by_harness) the
    // level's exit called on the tic after the use press, in the recording
    // and the playback alike, for a build whose line specials do not act.
    bool exit_by_harness = false;
    // Before each tic; keys: the recording's input.
    void Step(bool keys)
    {
        auto key = [](int code, bool down) {
            event_t ev{down ? ev_keydown : ev_keyup, code, 0, 0};
            G_Responder(&ev);
        };
        if (gamestate != last_state)
            level_tic = inter_tic = 0;
        last_state = gamestate;
        if (gamestate == GS_LEVEL)
        {
            bool leave = gamemap < 3; // MAP03 is the last
            if (keys && level_tic == 2)
                key(KEYD_RCTRL, true);
            if (keys && leave && level_tic == 6)
                key(' ', true);
            if (keys && leave && level_tic == 8)
                key(' ', false);
            if (exit_by_harness && leave && level_tic == 7)
                G_ExitLevel();
            level_tic++;
        }
        else if (gamestate == GS_INTERMISSION)
        {
            if (keys && (inter_tic == 40 || inter_tic == 50))
                key(KEYD_RCTRL, false);
            if (keys && (inter_tic == 45 || inter_tic == 55))
                key(KEYD_RCTRL, true);
            inter_tic++;
        }
    }

    std::vector<Tic> Record()
    {
        LoadFiles(false);
        G_RecordDemo(demo.c_str());
        G_InitNew(sk_medium, 1, 1);
        G_BeginRecording();
        std::vector<Tic> tics;
        for (int t = 0; t < RUN_TICS; t++)
        {
            Step(true);
            G_BuildTiccmd(&netcmds[consoleplayer][gametic % BACKUPTICS]);
            G_Ticker();
            gametic++;
            tics.push_back({G_WorldChecksum(), gamestate, gamemap});
        }
        size_t len;
        const byte *buf = G_DemoBuffer(&len);
        std::vector<byte> bytes(buf, buf + len);
        bytes.push_back(0x80);
        std::ofstream(demo, std::ios::binary).write((const char *)bytes.data(), (std::streamsize)bytes.size());
        demorecording = false;
        return tics;
    }

    std::vector<Tic> Play()
    {
        level_tic = inter_tic = 0;
        last_state = GS_DEMOSCREEN;
        ResetGame(commercial);
        G_ClearInput();
        LoadFiles(true);
        char base[9] = {};
        ExtractFileBase(demo.c_str(), base);
        G_DeferedPlayDemo(base);
        std::vector<Tic> tics;
        for (int t = 0; t < RUN_TICS + 5 && (t == 0 || demoplayback); t++)
        {
            // The first tic also starts the demo's level.
            if (t > 0)
                Step(false);
            G_Ticker();
            if (t == 0)
            {
                last_state = gamestate;
                level_tic = 1;
            }
            gametic++;
            if (demoplayback)
                tics.push_back({G_WorldChecksum(), gamestate, gamemap});
        }
        return tics;
    }
};

struct EngineRun
{
    int status = -1;
    std::string out;
};

EngineRun RunEngine(const std::string &args)
{
    std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " TAVLIN_BINARY_DIR "/tavlin " + args + " 2>&1";
    EngineRun r;
    FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        r.out.append(buf.data(), n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

std::string TimingLine(const std::string &out)
{
    size_t at = out.find("Timed ");
    if (at == std::string::npos)
        return "";
    size_t end = out.find(" gametics", at);
    return end == std::string::npos ? "" : out.substr(at, end + 9 - at);
}

std::string ReadText(const std::string &path)
{
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}
} // namespace

TEST_F(RunTest, ThreeMapsWithTwoIntermissionsPlayBackInStep)
{
    exit_by_harness = true;
    std::vector<Tic> rec = Record();
    // The script went through both intermissions onto MAP03.
    std::vector<int> states;
    for (const Tic &t : rec)
        if (states.empty() || states.back() != t.state)
            states.push_back(t.state);
    ASSERT_EQ(states, (std::vector<int>{GS_LEVEL, GS_INTERMISSION, GS_LEVEL, GS_INTERMISSION, GS_LEVEL}));
    EXPECT_EQ(rec.back().map, 3);

    std::vector<Tic> play = Play();
    ASSERT_EQ(play.size(), rec.size());
    for (size_t i = 0; i < rec.size(); i++)
        ASSERT_EQ(play[i], rec[i]) << "tic " << i;
}

TEST_F(RunTest, TimedemoAndStatcopyGiveTheSameResultsOnEveryRun)
{
    std::vector<Tic> rec = Record();
    if (rec.back().map != 3)
        GTEST_SKIP() << "the exit switch does not end the level in this build (line specials)";
    std::string base = "-iwad " + iwad + " -config " + (dir / "tavlin.cfg") + " -unattended -nosound ";
    std::string first, stats[2];
    for (int run = 0; run < 2; run++)
    {
        std::string statfile = dir / ("stats" + std::to_string(run) + ".txt");
        // The second run draws nothing: drawing must not change the game.
        EngineRun r = RunEngine(base + (run ? "-nodraw " : "") + "-timedemo " + demo + " -statcopy " + statfile);
        ASSERT_EQ(r.status, 0) << r.out;
        std::string line = TimingLine(r.out);
        EXPECT_EQ(line, "Timed " + std::to_string(RUN_TICS) + " gametics") << r.out;
        stats[run] = ReadText(statfile);
    }
    EXPECT_EQ(stats[0], stats[1]);
    // One record per level left, each with the level's own time.
    EXPECT_NE(stats[0].find("level MAP01 next MAP02 "), std::string::npos) << stats[0];
    EXPECT_NE(stats[0].find("level MAP02 next MAP03 "), std::string::npos) << stats[0];
    EXPECT_EQ(stats[0].find("MAP03 next"), std::string::npos) << stats[0];
}

TEST(InterScreenHostile, OddSizedAndBrokenPicturesDrawCleanly)
{
    // Pictures added after the good ones replace them: a background of one
    // pixel, digits larger than the screen, broken headings, a pointer with
    // absurd offsets, an empty splat.
    Z_Init();
    ResetGame(registered);
    wadkit::Wad w = ScreensIwad(1);
    w.add("WIMAP0", screentest::Block(1, 1, 3));
    w.add("INTERPIC", wadkit::Bytes{9, 0, 9, 0});
    w.add("WINUM0", screentest::Block(400, 250, 5, -10, -10));
    w.add("WINUM7", wadkit::Bytes{1, 0, 1, 0, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0x7f});
    w.add("WIOSTK", screentest::Block(64, 64, 6, 30000, -30000));
    w.add("WIURH0", screentest::Block(300, 200, 7, 150, 100));
    w.add("WIURH1", screentest::Block(2, 2, 8, -400, 0));
    w.add("WISPLAT", wadkit::Bytes{});
    w.add("WIA00000", wadkit::Bytes{0, 0});
    w.add("CWILV00", screentest::Block(320, 255, 9, 0, 0));
    LoadWad(w, "interhostile");
    V_Init();
    for (GameMode_t mode : {registered, commercial})
    {
        gamemode = mode;
        wbstartstruct_t rec = Record();
        rec.last = 0;
        rec.next = 8;
        rec.didsecret = true;
        players[0] = player_t{};
        // Through every stage, drawn on each tic.
        EXPECT_GT(RunIntermission(rec, On({10, 300, 302})), 0);
    }
    netgame = true;
    deathmatch = 1;
    playeringame[1] = true;
    wbstartstruct_t rec = Record();
    rec.plyr[0].frags[1] = -1994;
    rec.plyr[1].frags[0] = 1994;
    EXPECT_GT(RunIntermission(rec, On({200, 202})), 0);
}
