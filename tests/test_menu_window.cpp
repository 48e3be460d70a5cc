// The real program driven through its menus on a virtual X display: keys
// typed into its window (xdotool) start a new game from the title loop, and
// edits on the setup screens end up in the -config file when the quit
// question is answered. CTest runs this suite under xvfb-run on a 320x240
// screen (TAVLIN_XVFB=1); in the ordinary dummy-driver run it is skipped.
#include "test_wad_util.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
const std::string sample = std::string(TAVLIN_BINARY_DIR) + "/data/tavlin.wad";

struct ProgramRun
{
    int status = -1;
    std::string log;
};

std::string FileText(const std::string &path)
{
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Starts the program, waits for its window, types the key groups (each an
// xdotool key list, or a whole xdotool command; "pause" waits a second) and
// waits for it to end.
ProgramRun Drive(const std::vector<std::string> &args, const std::vector<std::string> &keys, const std::string &logpath)
{
    ProgramRun r;
    pid_t pid = fork();
    if (pid == 0)
    {
        int fd = open(logpath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        dup2(fd, 2);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string exe = std::string(TAVLIN_BINARY_DIR) + "/tavlin";
        std::vector<char *> argv;
        argv.push_back(exe.data());
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    bool window = false;
    for (int i = 0; i < 100 && !window; i++)
    {
        window = system("xdotool search --name '^Tavlin' >/dev/null 2>&1") == 0;
        if (!window)
            Pause(100);
    }
    EXPECT_TRUE(window) << "no window";
    Pause(500);
    for (const std::string &k : keys)
    {
        if (k == "pause")
            Pause(1000);
        else if (k.rfind("xdotool ", 0) == 0) // a whole command, e.g. keydown / keyup
            EXPECT_EQ(system(k.c_str()), 0) << k;
        else
            EXPECT_EQ(system(("xdotool key --delay 60 " + k).c_str()), 0) << k;
        Pause(150);
    }
    int st = 0;
    for (int i = 0; i < 300; i++)
    {
        if (waitpid(pid, &st, WNOHANG) == pid)
        {
            r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
            r.log = FileText(logpath);
            return r;
        }
        Pause(100);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &st, 0);
    r.log = FileText(logpath);
    ADD_FAILURE() << "the program did not end:\n" << r.log;
    return r;
}

// The settings of a configuration file, as name and value.
std::map<std::string, std::string> Settings(const std::string &path)
{
    std::map<std::string, std::string> set;
    std::istringstream in(FileText(path));
    for (std::string line; std::getline(in, line);)
    {
        size_t sp = line.find_first_of(" \t");
        if (line.empty() || line[0] == '#' || line[0] == ';' || sp == std::string::npos)
            continue;
        set[line.substr(0, sp)] = line.substr(line.find_first_not_of(" \t", sp));
    }
    return set;
}

struct MenuX : ::testing::Test
{
    wadtest::TempDir dir;
    void SetUp() override
    {
        if (!getenv("TAVLIN_XVFB"))
            GTEST_SKIP() << "needs the virtual X display (ctest runs it under xvfb-run)";
    }
};
} // namespace

TEST_F(MenuX, NewGameFromTheTitleLoopAtTheChosenSkill)
{
    std::string cfg = dir / "t.cfg", shot = dir / "shot.bmp";
    // Escape opens the main menu over the title loop; Enter takes New Game,
    // which in the commercial game goes straight to the skills; "u" picks
    // the fourth skill and Enter starts it.
    ProgramRun r = Drive({"-iwad", sample, "-config", cfg, "-unattended", "-checksum", "35", "-shotat", "175", shot},
                  {"Escape", "Return", "u", "Return"}, dir / "log.txt");
    ASSERT_EQ(r.status, 0) << r.log;
    EXPECT_NE(r.log.find("R_CheckShotAt: wrote " + shot), std::string::npos) << r.log;

    // The level ran: checksums of MAP01 every 35 tics, none of them those of
    // the title loop's first demo on the same map.
    std::string demos = FileText(std::string(TAVLIN_BINARY_DIR) + "/data/demos.checksums");
    int lines = 0;
    std::istringstream in(r.log);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("checksum MAP01 ", 0) == 0)
        {
            lines++;
            EXPECT_EQ(demos.find(line + "\n"), std::string::npos) << line << " is a demo's";
        }
    EXPECT_GE(lines, 2) << r.log;

    // The frame is a view of the level: many colours, and no menu over it.
    std::vector<byte> bmp = wadtest::ReadBytes(shot);
    ASSERT_GE(bmp.size(), 1078u + 320 * 200);
    std::set<int> colours(bmp.begin() + 1078, bmp.end());
    EXPECT_GE(colours.size(), 40u);

    // The skill chosen is remembered in the configuration.
    EXPECT_EQ(Settings(cfg)["default_skill"], "4");
}

TEST_F(MenuX, SetupScreenEditsAreSavedWhenQuitting)
{
    std::string cfg = dir / "t.cfg";
    std::vector<std::string> keys = {
        // Options, setup, key bindings: FORWARD takes BACKWARD's key (the
        // down arrow), which gets the up arrow.
        "Escape o Return", "Return", "k Return", "Return Down", "Escape",
        // Status bar: 500 is out of range for HEALTH LOW/OK; HEALTH OK/GOOD
        // takes 30.
        "Escape o Return", "Return", "s Return", "Down Down Down Down", "Return 5 0 0 Return",
        "Down Return 3 0 Return", "Escape",
        // Chat strings: the first macro overwritten with "hello", the rest of
        // the old text deleted.
        "Escape o Return", "Return", "c Return", "Return h e l l o",
        "BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace",
        "BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace", "Return",
        "Escape",
        // Quit: F10 and "y".
        "F10", "y"};
    ProgramRun r = Drive({"-iwad", sample, "-config", cfg, "-unattended", "-nosound"}, keys, dir / "log.txt");
    ASSERT_EQ(r.status, 0) << r.log;
    std::map<std::string, std::string> set = Settings(cfg);
    EXPECT_EQ(set["key_up"], "175");
    EXPECT_EQ(set["key_down"], "173");
    EXPECT_EQ(set["health_red"], "25") << "the refused value left the default";
    EXPECT_EQ(set["health_yellow"], "30");
    EXPECT_EQ(set["chatmacro1"], "\"hello\"");
}

namespace
{
// The checksum lines of a run for MAP01 with the given word after
// "checksum" ("" for the lines printed every N level tics, "saved",
// "loaded"): level time to checksum.
std::map<int, std::string> LevelChecksums(const std::string &log, const std::string &when = "")
{
    std::map<int, std::string> sums;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
    {
        std::istringstream l(line);
        std::string word, map, sum;
        int time = -1;
        if (!(l >> word) || word != "checksum")
            continue;
        if (!when.empty() && !(l >> map && map == when))
            continue;
        if (l >> map >> time >> sum && map == "MAP01")
            sums[time] = sum;
    }
    return sums;
}
} // namespace

// A game saved from the menu under a typed name comes back whole when the
// program starts again with -loadgame: the world loaded is the world saved
// (same level time and world checksum), and it runs on from there.
//
// The two runs are not compared tic for tic after the load: the file keeps
// the map objects and the specials (lights, doors, lifts) in two sections,
// so after a load every map object thinks before every special, and an
// object spawned after the level began (a fireball, a dropped clip) can
// draw its random number before a flickering light instead of after it.
TEST_F(MenuX, SaveWithATypedNameThenLoadFromTheCommandLine)
{
    std::string cfg = dir / "t.cfg", saves = dir.str(), shot = dir / "shot.bmp";
    // No mouse: the pointer grab when a window opens must not turn the
    // player in one run and not the other.
    std::ofstream(cfg) << "use_mouse 0\n";
    // New game at the fourth skill; the player walks forward for a second
    // (so a level started afresh would not look like the saved one), then F2
    // opens the save menu, Enter takes the first (empty) slot, the name is
    // typed and Enter saves; the game runs on for a few seconds without
    // input, then F10 and "y" quit.
    ProgramRun first = Drive({"-iwad", sample, "-config", cfg, "-unattended", "-nosound", "-save", saves,
                              "-checksum", "35"},
                             {"Escape", "Return", "u", "Return", "pause", "xdotool keydown Up", "pause",
                              "xdotool keyup Up", "F2", "Return", "h e r e", "Return", "pause", "pause", "pause", "pause",
                              "pause", "F10", "y"},
                             dir / "first.txt");
    ASSERT_EQ(first.status, 0) << first.log;
    std::vector<byte> file = wadtest::ReadBytes(dir / "tavlin_sav0.dsg");
    ASSERT_GE(file.size(), 24u) << "no saved game";
    std::string description(file.begin(), file.begin() + 24);
    EXPECT_EQ(description.substr(0, 5), std::string("HERE\0", 5)) << "the typed name is the description";

    ProgramRun second = Drive({"-iwad", sample, "-config", cfg, "-unattended", "-nosound", "-save", saves,
                               "-loadgame", "0", "-checksum", "35", "-shotat", "70", shot},
                              {}, dir / "second.txt");
    ASSERT_EQ(second.status, 0) << second.log;

    std::map<int, std::string> saved = LevelChecksums(first.log, "saved"),
                               loaded = LevelChecksums(second.log, "loaded"), after = LevelChecksums(second.log);
    ASSERT_EQ(saved.size(), 1u) << first.log;
    ASSERT_EQ(loaded.size(), 1u) << second.log;
    const int time = saved.begin()->first;
    // Saved after the second of walking (a level started afresh would be
    // at level time 0).
    EXPECT_GE(time, 35) << first.log;
    EXPECT_EQ(loaded.begin()->first, time) << first.log << "\n" << second.log;
    EXPECT_EQ(loaded.begin()->second, saved.begin()->second) << first.log << "\n" << second.log;
    // The loaded game ran on for a while.
    ASSERT_FALSE(after.empty()) << second.log;
    EXPECT_GT(after.rbegin()->first, time + 35) << second.log;
}
