// Game data discovery: IWAD identification, the search order, response
// files, the WAD file list and patch collection.

#include "test_util.h"
#include "test_wad_util.h"

#include "d_iwad.h"
#include "i_system.h"
#include "vornstat.h"
#include "w_wad.h"
#include "z_zone.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

using namespace wadtest;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace
{
// Counts from from to to inclusive and pads the number with leading zeros up to width, so
// Seq("MAP", 1, 32, 2) gives MAP01 to MAP32. The default width of 0 adds no zeros: Seq("CAV", 1,
// 4) gives CAV1 to CAV4. The length of the names matters to the identification tests, which is why
// the width is chosen per case.
std::vector<std::string> Seq(const std::string &fmt_prefix, int from, int to, int width = 0)
{
    std::vector<std::string> v;
    for (int i = from; i <= to; i++)
    {
        std::string n = std::to_string(i);
        while ((int)n.size() < width)
            n = "0" + n;
        v.push_back(fmt_prefix + n);
    }
    return v;
}

// Builds the ExMy names for both end episodes inclusive. Passing maps as 8 leaves every episode
// one map short of nine, which the identification cases use to make an incomplete episode.
std::vector<std::string> Episodes(int first, int last, int maps = 9)
{
    std::vector<std::string> v;
    for (int e = first; e <= last; e++)
        for (int m = 1; m <= maps; m++)
            v.push_back("E" + std::to_string(e) + "M" + std::to_string(m));
    return v;
}

// Takes the left list by value, so a sum can be chained and the shared lists such as maps32 stay
// unchanged. Order is kept and duplicates are not removed.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One byte is enough for the search tests: they expect such a file to be found, so the search goes
// by name and place and not by contents. Tests that identify an edition need MakeIwad instead.
void Touch(const std::string &path)
{
    WriteBytes(path, {'x'});
}

// The tag has to be IWAD, since CheckIWAD ends the program on a file tagged PWAD. The names alone
// drive the identification.
void MakeIwad(const std::string &path, const std::vector<std::string> &names)
{
    WriteWad(path, Names(names), "IWAD");
}

// Filled by RecordPatch and shared by the patch tests, so each of them clears it before the call
// it wants to observe.
std::vector<std::string> applied;
// Installed as D_ApplyPatch to note what would be applied, and in which order, without patching
// anything. A patch from a file is noted by its name; one from a WAD has a null filename and is
// noted as "lump N", a form the lump test parses again.
void RecordPatch(const char *filename, const char *, int lump)
{
    applied.push_back(filename ? std::string(filename) : "lump " + std::to_string(lump));
}

// Leaves out the program name at index 0, so the result compares directly with the expected
// arguments.
std::vector<std::string> CommandLine()
{
    std::vector<std::string> v;
    for (int i = 1; i < myargc; i++)
        v.push_back(myargv[i]);
    return v;
}
} // namespace

// ---------------------------------------------------------------------------
// Identification

TEST(IdentifyIwad, EditionsFromTheDirectory)
{
    // The counted names are the whole input here. 30 maps make a commercial game and 29 do not;
    // MAP32 without MAP31 does not count as having the secret levels. For the episodes the highest
    // one present decides, so E4 alone is already retail, while E1 with only eight maps stays
    // undetermined.
    const std::vector<std::string> maps32 = Seq("MAP", 1, 32, 2);
    const std::vector<std::string> maps30 = Seq("MAP", 1, 30, 2);
    // The add-on cases sit on both sides of their thresholds: four CAV names or eight MC names
    // switch the mission, three or seven do not, and CAV wins when both are reached. Length counts
    // too: CAVERNS1 has 8 characters and MC10 has 4, and neither is counted. E1M10 and E1M1X would
    // lift eight maps past nine if a mere prefix match were enough.
    const struct
    {
        const char *what;
        std::vector<std::string> names;
        GameMode_t mode;
        GameMission_t mission;
        bool secret;
    } cases[] = {
        {"32 maps", maps32, commercial, vorn2, true},
        {"no MAP31", maps30 + std::vector<std::string>{"MAP32"}, commercial, vorn2, false},
        {"30 maps", maps30, commercial, vorn2, false},
        {"29 maps", Seq("MAP", 1, 29, 2), indetermined, vorn, false},
        {"4 CAV lumps", maps32 + Seq("CAV", 1, 4), commercial, pack_ziv, true},
        {"3 CAV lumps", maps32 + Seq("CAV", 1, 3), commercial, vorn2, true},
        {"8 MC lumps", maps32 + Seq("MC", 1, 8), commercial, pack_skav, true},
        {"7 MC lumps", maps32 + Seq("MC", 1, 7), commercial, vorn2, true},
        {"both counters", maps32 + Seq("CAV", 1, 4) + Seq("MC", 1, 8), commercial, pack_ziv, true},
        {"CAV name of 8 characters", maps32 + Seq("CAVERNS", 1, 4), commercial, vorn2, true},
        {"MC name of 4 characters", maps32 + Seq("MC", 10, 17), commercial, vorn2, true},
        {"E1", Episodes(1, 1), shareware, vorn, false},
        {"8 E1 maps", Episodes(1, 1, 8), indetermined, vorn, false},
        {"E1 to E3", Episodes(1, 3), registered, vorn, false},
        {"E1 to E4", Episodes(1, 4), retail, vorn, false},
        {"E4 alone", Episodes(4, 4), retail, vorn, false},
        {"E2 and E3 alone", Episodes(2, 3), registered, vorn, false},
        {"long names do not count", Episodes(1, 1, 8) + std::vector<std::string>{"E1M10", "E1M1X"}, indetermined, vorn,
         false},
        {"lower case does not count",
         std::vector<std::string>{"e1m1", "e1m2", "e1m3", "e1m4", "e1m5", "e1m6", "e1m7", "e1m8", "e1m9"}, indetermined,
         vorn, false},
        {"map names of 6 characters", Seq("MAP", 1, 32, 3), indetermined, vorn, false},
        {"empty", {}, indetermined, vorn, false},
    };
    TempDir dir;
    for (const auto &c : cases)
    {
        // A name that is none of the standard ones, so that the mission comes from counting lumps
        // and not from the file name.
        std::string path = dir / "test.wad";
        MakeIwad(path, c.names);
        // The results start out as values no case expects, and secret as the opposite of the
        // expected one. A result that CheckIWAD failed to write would therefore show up as a
        // mismatch.
        GameMode_t mode = (GameMode_t)-1;
        GameMission_t mission = (GameMission_t)-1;
        bool secret = !c.secret;
        CheckIWAD(path.c_str(), &mode, &mission, &secret);
        EXPECT_EQ(mode, c.mode) << c.what;
        EXPECT_EQ(mission, c.mission) << c.what;
        EXPECT_EQ(secret, c.secret) << c.what;
    }
}

// A free commercial IWAD holds textures under the add-on editions' names;
// the standard file names decide the mission, any other name is counted.
TEST(IdentifyIwad, StandardNamesDecideTheCommercialMission)
{
    // CAVERN1 to CAVERN7 have seven characters and do count, so by counting alone this directory
    // is pack_ziv, as the mygame.wad case shows. Where a case expects vorn2 or pack_skav, the file
    // name must have overridden the count.
    const std::vector<std::string> addon_textures = Seq("MAP", 1, 32, 2) + Seq("CAVERN", 1, 7) + Seq("MC", 1, 8);
    // Episode maps together with CAV names: the directory makes this a registered game, and then
    // neither the file name ziv.wad nor the CAV count may turn the mission into an add-on.
    const std::vector<std::string> episodes = Episodes(1, 3) + Seq("CAVERN", 1, 7);
    const struct
    {
        const char *file;
        // A reference to one of the two lists above, which must therefore be declared before the
        // table and outlive it.
        const std::vector<std::string> &names;
        GameMode_t mode;
        GameMission_t mission;
    } cases[] = {
        {"freevorn2.wad", addon_textures, commercial, vorn2},
        {"vorn2.wad", addon_textures, commercial, vorn2},
        {"VORN2F.WAD", addon_textures, commercial, vorn2},
        {"ziv.wad", addon_textures, commercial, pack_ziv},
        {"Skavrana.wad", addon_textures, commercial, pack_skav},
        {"mygame.wad", addon_textures, commercial, pack_ziv},
        {"vorn2.wad", episodes, registered, vorn},
        {"ziv.wad", episodes, registered, vorn},
    };
    TempDir dir;
    for (const auto &c : cases)
    {
        std::string path = dir / c.file;
        MakeIwad(path, c.names);
        GameMode_t mode = (GameMode_t)-1;
        GameMission_t mission = (GameMission_t)-1;
        bool secret = false;
        CheckIWAD(path.c_str(), &mode, &mission, &secret);
        EXPECT_EQ(mode, c.mode) << c.file;
        EXPECT_EQ(mission, c.mission) << c.file;
        std::remove(path.c_str());
    }
}

// EXPECT_EXIT runs its statement in a child process and matches the message, a regular expression,
// against the child's standard error. The .* takes up the temporary directory in the path.
TEST(IdentifyIwadDeath, RefusedFiles)
{
    TempDir dir;
    WriteWad(dir / "p.wad", Names(Episodes(1, 1)), "PWAD");
    // Five bytes that begin with the right tag but are shorter than the 12-byte WAD header. The
    // refusal is the same as for a wrong tag, not a separate message.
    WriteBytes(dir / "tiny.wad", {'I', 'W', 'A', 'D', 0});
    const struct
    {
        std::string file, message;
    } cases[] = {
        {dir / "p.wad", "IWAD tag not present: .*p.wad"},
        {dir / "tiny.wad", "IWAD tag not present: .*tiny.wad"},
        {dir / "none.wad", "Can't open IWAD: .*none.wad"},
    };
    for (const auto &c : cases)
        EXPECT_EXIT(
            {
                PrintFatalAtExit();
                GameMode_t m;
                GameMission_t mi;
                bool s;
                CheckIWAD(c.file.c_str(), &m, &mi, &s);
            },
            testing::ExitedWithCode(255), c.message);
}

// Runs the whole path from -iwad through identification to the WAD list. The printed edition line
// depends on more than the mode: 30 maps without the secret levels give the german line, and the
// file name vorn2f.wad, in either case, sets the language to french.
TEST(IdentifyVersion, EditionLinesAndTheFirstWadFile)
{
    TempDir dir;
    const std::vector<std::string> maps32 = Seq("MAP", 1, 32, 2);
    const struct
    {
        const char *file;
        std::vector<std::string> names;
        GameMode_t mode;
        GameMission_t mission;
        Language_t lang;
        const char *line;
    } cases[] = {
        {"a.wad", Episodes(1, 1), shareware, vorn, english, "VORN Shareware version\n"},
        {"b.wad", Episodes(1, 3), registered, vorn, english, "VORN Registered version\n"},
        {"c.wad", Episodes(1, 4), retail, vorn, english, "VORN four-episode edition\n"},
        {"d.wad", maps32, commercial, vorn2, english, "VORN II version\n"},
        {"e.wad", Seq("MAP", 1, 30, 2), commercial, vorn2, english,
         "VORN II version, german edition, no trox levels\n"},
        {"vorn2f.wad", maps32, commercial, vorn2, french, "VORN II version, French language\n"},
        {"VORN2F.WAD", maps32, commercial, vorn2, french, "VORN II version, French language\n"},
        {"f.wad", maps32 + Seq("CAV", 1, 4), commercial, pack_ziv, english, "VORN II add-on edition: The Ziv Pack\n"},
        {"g.wad", maps32 + Seq("MC", 1, 8), commercial, pack_skav, english,
         "VORN II add-on edition: The Skavrana Pack\n"},
        {"h.wad", {"PLAYPAL"}, indetermined, vorn, english, "Unknown Game Version, may not work\n"},
    };
    InDir in(dir.str());
    for (const auto &c : cases)
    {
        std::string path = dir / c.file;
        MakeIwad(path, c.names);
        Args a{"-iwad", path};
        // IdentifyVersion appends to the global list, so it must be emptied for each case;
        // otherwise the IWAD would not land in slot 0 and the count would not be 1.
        numwadfiles = 0;
        // The language is global as well. Without this reset the french set by the vorn2f.wad
        // cases would still be there for f.wad, which expects english.
        language = english;
        CaptureStdout();
        IdentifyVersion();
        std::string out = GetCapturedStdout();
        EXPECT_EQ(gamemode, c.mode) << c.file;
        EXPECT_EQ(gamemission, c.mission) << c.file;
        EXPECT_EQ(language, c.lang) << c.file;
        // Both parts are searched as one string, so the edition line must follow directly after
        // the line naming the IWAD.
        EXPECT_NE(out.find("IWAD found: " + path + "\n" + c.line), std::string::npos) << out;
        ASSERT_EQ(numwadfiles, 1);
        EXPECT_EQ(std::string(wadfiles[0]), path);
        EXPECT_EQ(wadfilesource[0], source_iwad);
        // The list ends in a null pointer, the form that W_InitMultipleFiles is given in the lump
        // test below.
        EXPECT_EQ(wadfiles[1], nullptr);
        std::remove(path.c_str());
    }
}

TEST(IdentifyVersion, SaveDirectory)
{
    TempDir dir;
    // Lies in the working directory, so that IdentifyVersion finds an IWAD without an -iwad
    // argument and gets as far as the save path.
    MakeIwad(dir / "vorn.wad", Episodes(1, 1));
    mkdir((dir / "saves").c_str(), 0700);
    InDir in(dir.str());
    {
        // The trailing slash is given on purpose: basesavegame must come out without it. A
        // directory that does not exist is not fatal, as the second block shows; it prints an
        // error and falls back to the current directory.
        Args a{"-save", dir / "saves/"};
        IdentifyVersion();
        EXPECT_STREQ(basesavegame, (dir / "saves").c_str());
    }
    {
        Args a{"-save", dir / "nothere"};
        CaptureStdout();
        IdentifyVersion();
        std::string out = GetCapturedStdout();
        EXPECT_STREQ(basesavegame, ".");
        EXPECT_NE(out.find("Error: -save path does not exist, using current dir"), std::string::npos);
    }
}

TEST(IdentifyVersionDeath, NoIwadAnywhere)
{
    TempDir dir;
    InDir in(dir.str());
    Env e1("VORNWADDIR", nullptr), e2("HOME", dir.str().c_str());
    Args a{};
    EXPECT_EXIT(
        {
            PrintFatalAtExit();
            IdentifyVersion();
        },
        testing::ExitedWithCode(255), "IWAD not found");
}

// ---------------------------------------------------------------------------
// Search order

TEST(FindIwad, SearchOrder)
{
    // Each case lays out files below root, sets the two variables and the arguments, and names the
    // file that must win. A bare -iwad name is looked up in all the places before any standard
    // name counts, and if it is nowhere the result is empty even with vorn.wad at hand. An -iwad
    // directory holding no IWAD does fall back to the standard search.
    TempDir root;
    const std::string cwd = root / "cwd", wdir = root / "wdir", home = root / "home", other = root / "other";
    struct Case
    {
        const char *what;
        std::vector<std::string> args;
        std::vector<std::string> files; // created relative to root
        const char *vornwaddir;         // relative to root, or null
        const char *homedir;            // relative to root, or null
        // A found file in the current directory keeps the form the search gives it: "./vorn.wad"
        // for a standard name, "myiwad.wad" for a bare -iwad name. Those are compared unchanged;
        // others get root put in front.
        std::string want;               // relative to root ("" = not found); "./x" or a bare name as is
    } cases[] = {
        {"-iwad file",
         {"-iwad", other + "/mine.wad"},
         {"other/mine.wad", "cwd/vorn.wad"},
         nullptr,
         nullptr,
         "other/mine.wad"},
        {"-iwad file, .wad added", {"-iwad", other + "/mine"}, {"other/mine.wad"}, nullptr, nullptr, "other/mine.wad"},
        {"-iwad file with backslashes",
         {"-iwad", root.str() + "\\other\\mine.wad"},
         {"other/mine.wad"},
         nullptr,
         nullptr,
         "other/mine.wad"},
        {"-iwad directory: commercial names first",
         {"-iwad", other + "/"},
         {"other/vorn.wad", "other/vorn2.wad"},
         nullptr,
         nullptr,
         "other/vorn2.wad"},
        {"-iwad directory, name in another case",
         {"-iwad", other},
         {"other/ZIV.WAD"},
         nullptr,
         nullptr,
         "other/ZIV.WAD"},
        {"-iwad directory without one falls back",
         {"-iwad", other},
         {"other/readme.txt", "cwd/vorn.wad"},
         nullptr,
         nullptr,
         "./vorn.wad"},
        {"bare -iwad name in the current directory",
         {"-iwad", "myiwad"},
         {"cwd/myiwad.wad", "cwd/vorn.wad"},
         nullptr,
         nullptr,
         "myiwad.wad"},
        {"bare -iwad name in VORNWADDIR",
         {"-iwad", "myiwad"},
         {"wdir/myiwad.wad", "cwd/vorn.wad"},
         "wdir",
         nullptr,
         "wdir/myiwad.wad"},
        {"bare -iwad name in HOME",
         {"-iwad", "myiwad"},
         {"home/myiwad.wad", "wdir/vorn.wad"},
         "wdir",
         "home",
         "home/myiwad.wad"},
        {"bare -iwad name beside the VORNWADDIR file",
         {"-iwad", "myiwad.iwd"},
         {"wdir/myiwad.iwd", "wdir/some.wad"},
         "wdir/some.wad",
         nullptr,
         "wdir/myiwad.iwd"},
        {"bare -iwad name not found anywhere",
         {"-iwad", "myiwad"},
         {"cwd/vorn.wad", "home/vorn.wad"},
         nullptr,
         "home",
         ""},
        {"current directory, standard order",
         {},
         {"cwd/vorn.wad", "cwd/freevorn1.wad", "cwd/skavrana.wad"},
         nullptr,
         nullptr,
         "./skavrana.wad"},
        {"current directory before VORNWADDIR",
         {},
         {"cwd/vorn1.wad", "wdir/vorn2.wad"},
         "wdir",
         nullptr,
         "./vorn1.wad"},
        {"VORNWADDIR directory", {}, {"wdir/ziv.wad", "home/vorn.wad"}, "wdir", "home", "wdir/ziv.wad"},
        {"VORNWADDIR names a file", {}, {"wdir/anything.dat"}, "wdir/anything.dat", nullptr, "wdir/anything.dat"},
        {"HOME when VORNWADDIR has none",
         {},
         {"wdir/readme.txt", "home/freevorn2.wad"},
         "wdir",
         "home",
         "home/freevorn2.wad"},
        {"HOME when VORNWADDIR does not exist", {}, {"home/vorn.wad"}, "nothere", "home", "home/vorn.wad"},
        {"nothing", {}, {"cwd/readme.txt"}, "wdir", "home", ""},
        {"a directory named like an IWAD is not one",
         {},
         {"cwd/vorn2.wad/x", "cwd/vorn.wad"},
         nullptr,
         nullptr,
         "./vorn.wad"},
    };
    for (const Case &c : cases)
    {
        std::error_code ec;
        // The four directories are emptied and made again for each case, so a file left by an
        // earlier case cannot win the search.
        for (const std::string &d : {cwd, wdir, home, other})
        {
            fs::remove_all(d, ec);
            fs::create_directories(d);
        }
        for (const std::string &f : c.files)
        {
            // Creating the parents also makes the case with "cwd/vorn2.wad/x" work: vorn2.wad
            // becomes a directory, which the search must pass over in favour of vorn.wad.
            fs::create_directories(fs::path(root / f).parent_path());
            Touch(root / f);
        }
        InDir in(cwd);
        // Without a homedir, HOME points at a directory that is never created, which keeps the
        // real home of whoever runs the tests out of the search. VORNWADDIR is unset instead.
        std::string wd = c.vornwaddir ? root / c.vornwaddir : "", hd = c.homedir ? root / c.homedir : root / "nohome";
        Env e1("VORNWADDIR", c.vornwaddir ? wd.c_str() : nullptr);
        Env e2("HOME", hd.c_str());
        Args a(c.args);
        CaptureStdout();
        std::string got = FindIWADFile();
        GetCapturedStdout();
        // For example "wdir/ziv.wad" becomes a path below root, while "", "./vorn1.wad" and
        // "myiwad.wad" stay as they are.
        std::string want = c.want.empty() || c.want.rfind("./", 0) == 0 || c.want.find('/') == std::string::npos
                               ? c.want
                               : root / c.want;
        EXPECT_EQ(got, want) << c.what;
    }
}

// Only when the classic places hold nothing: the desktop's data directories,
// the per-user one first.
TEST(FindIwad, DesktopDataDirectoriesLast)
{
    TempDir root;
    fs::create_directories(root / "cwd");
    fs::create_directories(root / "user/tavlin");
    fs::create_directories(root / "sys1/tavlin");
    fs::create_directories(root / "sys2/tavlin");
    InDir in(root / "cwd");
    Env e1("VORNWADDIR", nullptr), e2("HOME", (root / "nohome").c_str());
    Env e3("XDG_DATA_HOME", (root / "user").c_str());
    // The first entry is a relative path with nothing behind it; the search has to get past it to
    // the two absolute ones.
    std::string sysdirs = "relative:" + (root / "sys1") + ":" + (root / "sys2");
    Env e4("XDG_DATA_DIRS", sysdirs.c_str());
    Args a{};
    // The files are added from the lowest priority to the highest and none is removed, so each new
    // call must prefer the newest file over all the earlier ones. The capture only keeps the
    // search messages out of the test output.
    auto find = [] {
        CaptureStdout();
        std::string got = FindIWADFile();
        GetCapturedStdout();
        return got;
    };
    EXPECT_EQ(find(), "");
    Touch(root / "sys2/tavlin/vorn.wad");
    EXPECT_EQ(find(), root / "sys2/tavlin/vorn.wad");
    Touch(root / "sys1/tavlin/freevorn2.wad");
    EXPECT_EQ(find(), root / "sys1/tavlin/freevorn2.wad");
    Touch(root / "user/tavlin/ziv.wad");
    EXPECT_EQ(find(), root / "user/tavlin/ziv.wad");
    Touch(root / "cwd/vorn1.wad");
    EXPECT_EQ(find(), "./vorn1.wad");
}

TEST(FindIwad, MessagesAndBaseIwad)
{
    TempDir root;
    fs::create_directories(root / "w");
    Touch(root / "w/vorn.wad");
    InDir in(root.str());
    Env e1("VORNWADDIR", (root / "w").c_str()), e2("HOME", nullptr);
    // A Windows path that does not exist here. It is still kept in baseiwad, with forward slashes
    // and without the trailing one, and the search then goes on to VORNWADDIR.
    Args a{"-iwad", "c:\\games\\vorn\\"};
    CaptureStdout();
    std::string got = FindIWADFile();
    std::string out = GetCapturedStdout();
    EXPECT_EQ(got, root / "w/vorn.wad");
    EXPECT_STREQ(baseiwad, "c:/games/vorn");
    EXPECT_NE(out.find("Looking in .\n"), std::string::npos) << out;
    // The / binds tighter than the +, so root / "w" is joined to a path first and the text is put
    // around it.
    EXPECT_NE(out.find("Looking in " + root / "w" + "\n"), std::string::npos) << out;
}

TEST(FindIwad, ExecutableDirectory)
{
    TempDir root;
    fs::create_directories(root / "bin");
    fs::create_directories(root / "cwd");
    Touch(root / "bin/vorn.wad");
    InDir in(root / "cwd");
    Env e1("VORNWADDIR", nullptr), e2("HOME", nullptr);
    // The second argument becomes the program name myargv[0], from which D_VornExeDir takes the
    // directory. With both variables unset and cwd empty, the IWAD beside the program is the one
    // to be found.
    Args a({}, root / "bin/tavlin.exe");
    EXPECT_EQ(std::string(D_VornExeDir()), root / "bin");
    CaptureStdout();
    std::string got = FindIWADFile();
    GetCapturedStdout();
    EXPECT_EQ(got, root / "bin/vorn.wad");
}

TEST(ExeName, WindowsPath)
{
    // Backslashes separate directories on any platform. The name loses its extension, while the
    // directory keeps its backslashes as written.
    Args a({}, "C:\\Games\\Tavlin\\tavlin.exe");
    EXPECT_STREQ(D_VornExeName(), "tavlin");
    EXPECT_STREQ(D_VornExeDir(), "C:\\Games\\Tavlin");
}

TEST(ExeName, DotsAndColon)
{
    // The colon ends the drive part like a slash would, and the name stops at the first dot, not
    // the last: "tav", not "tav.lin".
    Args a({}, "d:tav.lin.x");
    EXPECT_STREQ(D_VornExeName(), "tav");
}

TEST(ExeName, BareNameUsesTheProgramFilesDirectory)
{
    // Started through the search path: the directory is the one that really
    // holds the running program, not the program's name.
    Args a({}, "tavlin");
    std::string dir = D_VornExeDir();
    // readlink writes no terminating null, so one byte is held back for it and set by hand. The
    // check that n is positive must come first, since a failure returns -1 and would index before
    // the buffer.
    char exe[4097];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    exe[n] = 0;
    EXPECT_NE(dir, "tavlin");
    EXPECT_EQ(fs::path(exe).parent_path().string(), dir);
}

TEST(ExeName, ShortDirectoryUsesTheWorkingDirectory)
{
    TempDir root;
    InDir in(root.str());
    Args a({}, "./tavlin");
    // Both sides are made canonical because the directory may come back as a relative path, and
    // the temporary directory may be reached through a symbolic link.
    EXPECT_EQ(fs::canonical(D_VornExeDir()), fs::canonical(root.path));
}

TEST(WadFileStatus, Cases)
{
    // The name is both input and output: when it does not exist as given, .wad is tried, and only
    // a regular file found that way changes it. So "file" becomes "file.wad", but "dirwad" fails
    // and stays as it was, because dirwad.wad is a directory. The match is exact in case.
    TempDir root;
    Touch(root / "file.wad");
    Touch(root / "plain");
    fs::create_directories(root / "dir");
    fs::create_directories(root / "dirwad.wad");
    const struct
    {
        std::string in;
        bool ok, isdir;
        std::string out;
    } cases[] = {
        {root / "file.wad", true, false, root / "file.wad"},  {root / "file", true, false, root / "file.wad"},
        {root / "plain", true, false, root / "plain"},        {root / "dir", true, true, root / "dir"},
        {root / "FILE.WAD", false, false, root / "FILE.WAD"}, {root / "dirwad", false, false, root / "dirwad"},
        {root / "none", false, false, root / "none"},         {"", false, false, ""},
    };
    for (const auto &c : cases)
    {
        std::string name = c.in;
        // Starts as the wrong answer so that a success has to set it. After a failure its value is
        // not checked.
        bool isdir = !c.isdir;
        EXPECT_EQ(WadFileStatus(name, &isdir), c.ok) << c.in;
        if (c.ok)
        {
            EXPECT_EQ(isdir, c.isdir) << c.in;
        }
        EXPECT_EQ(name, c.out) << c.in;
    }
}

// ---------------------------------------------------------------------------
// Response files

TEST(ResponseFile, Tokens)
{
    TempDir root;
    InDir in(root.str());
    const struct
    {
        const char *what;
        // Characters from ! to z form tokens and everything else separates them, so braces,
        // control characters and bytes above 127 all split. In the long case the literal is broken
        // after \x80 because the following f is a hex digit and would join the escape.
        std::string contents;
        std::vector<std::string> args;
        std::vector<std::string> want;
    } cases[] = {
        {"words and the arguments after",
         "-file a.wad\r\n-nomonsters\n",
         {"@args", "-warp", "1"},
         {"-file", "a.wad", "-nomonsters", "-warp", "1"}},
        {"arguments before are kept", "-fast", {"-nosound", "@args"}, {"-nosound", "-fast"}},
        {"before, the file's tokens, after",
         "-deathmatch",
         {"-skill", "5", "@args", "-warp", "2"},
         {"-skill", "5", "-deathmatch", "-warp", "2"}},
        {"a leading separator gives an empty first argument", "  -fast", {"@args"}, {"", "-fast"}},
        {"separators outside ! to z",
         "a{b|c}d~e\x80"
         "f\tg\x01h\xffi",
         {"@args"},
         {"a", "b", "c", "d", "e", "f", "g", "h", "i"}},
        {"the edges of the token range", "!z !!zz", {"@args"}, {"!z", "!!zz"}},
        {"no quoting", "\"a b\" 'c'", {"@args"}, {"\"a", "b\"", "'c'"}},
        {"empty file", "", {"@args", "-x"}, {"-x"}},
        {"only the first response file is expanded", "-a @other", {"@args", "@more"}, {"-a", "@other", "@more"}},
    };
    for (const auto &c : cases)
    {
        // The argument is "@args" and the file args.rsp: the extension is added when none is
        // given. The file is rewritten for each case.
        WriteBytes(root / "args.rsp", std::vector<byte>(c.contents.begin(), c.contents.end()));
        Args a(c.args);
        CaptureStdout();
        FindResponseFile();
        std::string out = GetCapturedStdout();
        EXPECT_EQ(CommandLine(), c.want) << c.what;
        EXPECT_STREQ(myargv[0], "tavlin");
        // The rebuilt argument list must stay null-terminated, like the one a program is started
        // with.
        EXPECT_EQ(myargv[myargc], nullptr);
        // The printed count leaves out the program name. The first case has five arguments after
        // expansion and prints 5.
        EXPECT_NE(out.find("Found response file args.rsp!\n" + std::to_string(c.want.size()) + " command-line args:\n"),
                  std::string::npos)
            << out;
    }
}

TEST(ResponseFile, ExtensionAndLimit)
{
    TempDir root;
    InDir in(root.str());
    // A name with an extension of its own is opened as it is, with no .rsp added.
    WriteBytes("cmd.txt", {'-', 'x'});
    {
        Args a{"@cmd.txt"};
        CaptureStdout();
        FindResponseFile();
        GetCapturedStdout();
        EXPECT_EQ(CommandLine(), std::vector<std::string>{"-x"});
    }
    {
        std::string many;
        // More tokens than fit. The program name takes index 0 and t0 index 1, so the last one
        // kept, t998, sits at index 999 and the limit is 1000 arguments. The rest of the file and
        // the trailing -after are dropped without an error, and the null still follows the last
        // entry.
        for (int i = 0; i < 1500; i++)
            many += "t" + std::to_string(i) + " ";
        WriteBytes("many.rsp", std::vector<byte>(many.begin(), many.end()));
        Args a{"@many", "-after"};
        CaptureStdout();
        FindResponseFile();
        GetCapturedStdout();
        EXPECT_EQ(myargc, MAXRESPONSEARGS);
        EXPECT_STREQ(myargv[1], "t0");
        EXPECT_STREQ(myargv[MAXRESPONSEARGS - 1], "t998");
        EXPECT_EQ(myargv[myargc], nullptr);
    }
    {
        Args a{"-warp", "1"};
        FindResponseFile();
        EXPECT_EQ(CommandLine(), (std::vector<std::string>{"-warp", "1"})) << "no @ argument: unchanged";
    }
}

TEST(ResponseFileDeath, MissingOrNotAFile)
{
    TempDir root;
    InDir in(root.str());
    {
        Args a{"@nothere"};
        EXPECT_EXIT(
            {
                PrintFatalAtExit();
                FindResponseFile();
            },
            testing::ExitedWithCode(255), "No such response file!");
    }
    // A directory with the right name: it exists, so the failure is reported as unreadable and not
    // as missing.
    fs::create_directories("folder.rsp");
    Args a{"@folder"};
    EXPECT_EXIT(
        {
            PrintFatalAtExit();
            FindResponseFile();
        },
        testing::ExitedWithCode(255), "Cannot read response file folder.rsp");
}

// ---------------------------------------------------------------------------
// The WAD file list and patches

TEST(WadFileList, ExtensionsAndTheLimit)
{
    numwadfiles = 0;
    D_AddFile("foo", source_pwad);
    // The dot in the directory name must not be taken for an extension, so .wad is still added.
    // Names with an extension, such as demo.lmp and x.deh, are stored unchanged.
    D_AddFile("dir.d/bar", source_pwad);
    D_AddFile("demo.lmp", source_lmp);
    D_AddFile("x.deh", source_pwad);
    EXPECT_STREQ(wadfiles[0], "foo.wad");
    EXPECT_STREQ(wadfiles[1], "dir.d/bar.wad");
    EXPECT_STREQ(wadfiles[2], "demo.lmp");
    EXPECT_STREQ(wadfiles[3], "x.deh");
    EXPECT_EQ(wadfilesource[2], source_lmp);
    EXPECT_EQ(wadfiles[4], nullptr);
    // Four files are already listed, so starting at 4 fills the list exactly to its limit. That is
    // still allowed; only the next file ends the program.
    for (int i = 4; i < MAXWADFILES; i++)
        D_AddFile("f", source_pwad);
    EXPECT_EQ(numwadfiles, 256);
    EXPECT_EXIT(
        {
            PrintFatalAtExit();
            D_AddFile("one-too-many", source_pwad);
        },
        testing::ExitedWithCode(255), "Error: Number of WAD files exceeds limit of 256");
}

TEST(DehFiles, CommandLineCollection)
{
    TempDir root;
    InDir in(root.str());
    // Both p.zvx and p.deh exist, to show which one "-zvx p" picks: the .zvx. For b there is only
    // a .deh, which is then taken even after -zvx.
    for (const char *f : {"a.deh", "b.deh", "c.deh", "d.zvx", "p.zvx", "p.deh", "x.txt"})
        Touch(f);
    // Names are collected after -deh or -zvx until another option appears. In the first case -file
    // ends the collection and b is ignored; in the second c is skipped after -nomonsters, and -zvx
    // takes it up again for d.zvx and b.deh.
    const struct
    {
        std::vector<std::string> args;
        std::vector<std::string> applied;
    } cases[] = {
        {{"-deh", "a", "-file", "x.wad", "b"}, {"a.deh"}},
        {{"-deh", "a", "-nomonsters", "c", "-zvx", "d", "b.deh"}, {"a.deh", "d.zvx", "b.deh"}},
        {{"-zvx", "p"}, {"p.zvx"}},
        // Collection starts at the first -deh even when a -zvx comes before.
        {{"-ZVX", "x.txt", "-DEH", "c"}, {"c.deh"}},
        {{"-zvx", "x.txt", "b"}, {"x.txt", "b.deh"}},
        {{"-file", "a"}, {}},
    };
    D_ApplyPatch = RecordPatch;
    for (const auto &c : cases)
    {
        Args a(c.args);
        applied.clear();
        D_ProcessDehCommandLine();
        EXPECT_EQ(applied, c.applied);
    }
    // No file q exists under either extension. Unlike a name outside the collection, which is
    // ignored, a collected name that cannot be found is fatal.
    Args a{"-deh", "a", "q"};
    EXPECT_EXIT(
        {
            PrintFatalAtExit();
            D_ProcessDehCommandLine();
        },
        testing::ExitedWithCode(255), "Cannot find .deh or .zvx file named q");
}

TEST(DehFiles, LumpsOldestFirstInTheGlobalNamespace)
{
    TempDir root;
    // The second DEHACKED lies between the flat markers and so belongs to another namespace; it
    // shares the name but must not be applied as a patch.
    WriteWad(root / "one.wad", {L("DEHACKED", "1"), L("OTHER"), L("F_START"), L("DEHACKED", "flat"), L("F_END")},
             "IWAD");
    // The lower-case name must be found as well, and both lumps of the one file count: a later
    // DEHACKED adds to an earlier one instead of replacing it.
    WriteWad(root / "two.wad", {L("dehacked", "2"), L("DEHACKED", "3")});
    std::string f1 = root / "one.wad", f2 = root / "two.wad";
    const char *files[] = {f1.c_str(), f2.c_str(), nullptr};
    const int sources[] = {source_iwad, source_pwad, 0};
    W_InitMultipleFiles(files, sources);

    // The patches in load order: the IWAD's, then both of the add-on's.
    std::vector<std::string> contents;
    D_ApplyPatch = RecordPatch;
    applied.clear();
    // Passes the head of the hash chain for the name, taken from the bucket given by hash modulo
    // lump count, so the WADs must be loaded first. The chain can hold other lumps too, and the
    // call must pick out the patches and apply them in load order.
    D_ProcessDehInWad(lumpinfo[W_LumpNameHash("dehacked") % (unsigned)numlumps].index);
    int prev = -1;
    for (const std::string &a : applied)
    {
        // Skips the five characters of "lump " that RecordPatch put before the number. The numbers
        // must rise, because lumps are numbered in the order the files were loaded.
        int lump = std::stoi(a.substr(5));
        EXPECT_GT(lump, prev);
        prev = lump;
        // Lump data has no terminating null, so exactly one byte is copied, enough to tell the
        // patches apart. The copy is made at once because a PU_CACHE block may be purged by a
        // later allocation.
        contents.push_back(std::string((const char *)W_CacheLumpNum(lump, PU_CACHE), 1));
    }
    EXPECT_EQ(contents, (std::vector<std::string>{"1", "2", "3"})) << "the flat is not a patch";
    applied.clear();
    // -1 marks an empty chain, where there is nothing to apply.
    D_ProcessDehInWad(-1);
    EXPECT_TRUE(applied.empty());
}

TEST(DehFiles, LogFileOption)
{
    // Given both options, -dehout wins although -zvxout stands first on the command line.
    Args a{"-zvxout", "z.txt", "-dehout", "d.txt"};
    EXPECT_STREQ(D_dehout(), "d.txt");
}
