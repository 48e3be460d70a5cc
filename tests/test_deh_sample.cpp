// The sample game's own "dehacked" lump, applied as start-up applies it:
// its level names, story texts, cast names and par times end up in the
// engine's tables, and the log shows nothing refused.

#include "test_deh_util.h"

#include "d_iwad.h"
#include "w_wad.h"

#include <sys/wait.h>

#include <array>
#include <map>

using namespace dehtest;

namespace
{

const std::string game_path = std::string(TAVLIN_BINARY_DIR) + "/data/tavlin.wad";

// Reads through ppstr at the time of the call, so it gives the text now in force, patched or not.
// The result is the engine's own pointer, not a copy, and is null for an unknown mnemonic.
const char *Text(const std::string &mnemonic)
{
    for (int i = 0; i < deh_numstrlookup; i++)
        if (mnemonic == deh_strlookup[i].lookup)
            return *deh_strlookup[i].ppstr;
    return nullptr;
}

// The lump is applied by the engine and also parsed here by a small separate reader; the two
// results are then compared entry by entry, so the expected texts need not be repeated in the
// test.
TEST(DehSample, TheGamesOwnPatchTakesEffect)
{
    Z_Init();
    wadtest::TempDir dir;
    std::string log = dir / "deh.txt";
    wadtest::Args args{"-dehout", log};
    const char *files[] = {game_path.c_str(), nullptr};
    const int sources[] = {source_iwad, 0};
    W_InitMultipleFiles(files, sources);
    int lump = W_CheckNumForName("DEHACKED");
    ASSERT_GE(lump, 0);
    // Copied with its length because a lump has no terminating zero, and because a PU_CACHE block
    // may be purged by later zone allocations.
    std::string text((const char *)W_CacheLumpNum(lump, PU_CACHE), (size_t)W_LumpLength(lump));

    testing::internal::CaptureStdout();
    // Passes the head of the hash chain for the name, not the lump number found above.
    D_ProcessDehInWad(lumpinfo[W_LumpNameHash("dehacked") % (unsigned)numlumps].index);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Loading DEH file (WAD)"), std::string::npos) << out;

    // What the lump says, read here line by line: "KEY = value" in
    // [STRINGS] and "par <map> <seconds>" in [PARS].
    std::map<std::string, std::string> strings;
    std::map<int, int> partimes;
    std::string block;
    size_t pos = 0;
    while (pos < text.size())
    {
        size_t end = text.find('\n', pos);
        // The last line may lack a newline; then end is npos, the rest of the text is taken and
        // pos moves to the end to stop the loop.
        std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? text.size() : end + 1;
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[')
            block = line;
        else if (block == "[STRINGS]")
        {
            // Splits at the first " = ", so a value may itself contain one; the 3 added below
            // skips these three characters.
            size_t eq = line.find(" = ");
            ASSERT_NE(eq, std::string::npos) << line;
            std::string v = line.substr(eq + 3);
            // Turns the two characters backslash and n into one newline. Each pass removes one
            // pair, so the loop ends.
            for (size_t at; (at = v.find("\\n")) != std::string::npos;)
                v.replace(at, 2, "\n");
            strings[line.substr(0, eq)] = v;
        }
        else if (block == "[PARS]")
        {
            int m, t;
            ASSERT_EQ(sscanf(line.c_str(), "par %d %d", &m, &t), 2) << line;
            partimes[m] = t;
        }
    }
    // Keeps the comparisons below from passing on empty or partly read maps: at least 55 different
    // keys and exactly 32 maps are needed.
    ASSERT_GE(strings.size(), 32u + 6u + 17u);
    ASSERT_EQ(partimes.size(), 32u);
    for (const auto &[key, value] : strings)
    {
        const char *now = Text(key);
        // Must stop the test here, as building a std::string from a null pointer is undefined.
        ASSERT_NE(now, nullptr) << key;
        EXPECT_EQ(std::string(now), value) << key;
    }
    // rfind with position 0 tries only the start of the text, so 0 means that it begins with the
    // prefix.
    EXPECT_EQ(std::string(s_HUSTR_1).rfind("LEVEL 1: ", 0), 0u) << s_HUSTR_1;
    EXPECT_STREQ(s_CC_ZOMBIE, "RIFLEMAN");
    // Maps count from 1 and cpars from 0, so MAP01 is cpars[0].
    for (const auto &[map, seconds] : partimes)
        EXPECT_EQ(cpars[map - 1], seconds) << map;
    EXPECT_TRUE(deh_pars);

    std::string logtext = ReadText(log);
    EXPECT_NE(logtext.find("Assigned key C1TEXT => "), std::string::npos);
    EXPECT_NE(logtext.find("Changed par time for MAP01 from 30 to "), std::string::npos);
    for (const char *bad : {"Invalid", "Could not find", "Unmatched", "Bad ", "refused"})
        EXPECT_EQ(logtext.find(bad), std::string::npos) << bad;
}

// The program itself: a patch file from the command line, then the game's
// lump, both in one log; a banner text is printed as it stands.
TEST(DehSample, TheProgramAppliesFileAndLumpAndWritesTheLog)
{
    wadtest::TempDir dir;
    std::string patch = dir / "banner.deh", log = dir / "deh.txt";
    // The doubled backslash writes the two characters \n into the patch, and the loader has to
    // turn them into a newline; the final \n merely ends the line.
    WriteText(patch, "[STRINGS]\nSTARTUP1 = BANNER %s %n LINE\\n\n");
    std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " TAVLIN_BINARY_DIR "/tavlin -iwad " + game_path +
                      " -config " + (dir / "tavlin.cfg") + " -unattended -nodraw -deh " + patch + " -dehout " + log +
                      " -timedemo DEMO1 2>&1";
    FILE *p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    std::array<char, 4096> buf;
    // Reads until the program closes its output, so it cannot block on a full pipe while pclose
    // waits for it.
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;)
        out.append(buf.data(), n);
    int st = pclose(p);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << out;
    size_t file = out.find("Loading DEH file " + patch), wad = out.find("Loading DEH file (WAD)");
    ASSERT_NE(file, std::string::npos) << out;
    // Has to come before the order check: npos is the largest size_t, so a missing lump message
    // would pass as coming later.
    ASSERT_NE(wad, std::string::npos) << out;
    EXPECT_LT(file, wad) << "command-line patches come first";
    EXPECT_NE(out.find("\nBANNER %s %n LINE\n"), std::string::npos) << out;
    std::string logtext = ReadText(log);
    EXPECT_NE(logtext.find("Loading DEH file " + patch), std::string::npos);
    EXPECT_NE(logtext.find("Loading DEH file (WAD)"), std::string::npos);
    // The patch file sets only STARTUP1, so this line can come only from the lump.
    EXPECT_NE(logtext.find("Assigned key HUSTR_32 => "), std::string::npos);
}

} // namespace
