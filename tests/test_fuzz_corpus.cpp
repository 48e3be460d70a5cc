// The kept fuzz corpus (fuzz/corpus/<target>/: inputs that once broke a
// target, and a few small inputs that reach deep into each format) replayed
// once through the fuzz entry points: each input either loads or is refused
// with a fatal error, never crashes (the sanitizer build checks the memory
// accesses too).
#include "fz_targets.h"
#include "i_system.h"
#include "test_deh_util.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
std::vector<uint8_t> ReadAll(const fs::path &p)
{
    std::ifstream f(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

class FuzzCorpus : public testing::TestWithParam<int>
{
};
} // namespace

TEST_P(FuzzCorpus, EveryKeptInputIsLoadedOrRefused)
{
    const fuzztarget_t &t = fuzztargets[GetParam()];
    fs::path dir = fs::path(TAVLIN_TEST_DIR) / ".." / "fuzz" / "corpus" / t.name;
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    std::vector<fs::path> files;
    for (const fs::directory_entry &e : fs::directory_iterator(dir))
        if (e.is_regular_file())
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << "no kept inputs for " << t.name;
    testing::internal::CaptureStdout();
    for (const fs::path &f : files)
    {
        std::vector<uint8_t> data = ReadAll(f);
        SCOPED_TRACE(f.filename().string());
        EXPECT_EQ(t.run(data.data(), data.size()), 0);
    }
    testing::internal::GetCapturedStdout();
    I_SetErrorUnwinds(false);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, testing::Range(0, numfuzztargets),
                         [](const testing::TestParamInfo<int> &i) { return std::string(fuzztargets[i.param].name); });

namespace
{
using TableBytes = std::map<std::string, std::vector<uint8_t>>;

template <class T> void Take(TableBytes &out, const std::string &name, const T *p, size_t count)
{
    std::vector<uint8_t> &v = out[name];
    const uint8_t *b = reinterpret_cast<const uint8_t *>(p);
    v.insert(v.end(), b, b + count * sizeof(T));
}

// The bytes of every table and text a patch can change, by kind.
TableBytes PatchedTables()
{
    TableBytes t;
    Take(t, "states", states, NUMSTATES);
    Take(t, "things", mobjinfo, NUMMOBJTYPES);
    Take(t, "sprite names", sprnames, NUMSPRITES + 1);
    Take(t, "sounds", S_sfx, NUMSFX);
    for (const musicinfo_t &m : S_music)
        Take(t, "music names", &m.name, 1);
    Take(t, "weapons", weaponinfo, NUMWEAPONS);
    Take(t, "ammo", maxammo, NUMAMMO);
    Take(t, "ammo", clipammo, NUMAMMO);
    for (int *v : {&initial_health, &initial_bullets, &maxhealth, &max_armor, &green_armor_class, &blue_armor_class,
                   &max_soul, &soul_health, &mega_health, &god_health, &zqfa_armor, &zqfa_armor_class, &zqkfa_armor,
                   &zqkfa_armor_class, &bfgcells})
        Take(t, "misc", v, 1);
    Take(t, "pars", &pars[0][0], 40);
    Take(t, "pars", cpars, 32);
    Take(t, "pars", &deh_pars, 1);
    for (int i = 0; i < deh_numstrlookup; i++)
        Take(t, "texts", deh_strlookup[i].ppstr, 1);
    for (int i = 0; cheat[i].cheat; i++)
    {
        Take(t, "cheats", &cheat[i].cheat, 1);
        Take(t, "cheats", &cheat[i].deh_modified, 1);
    }
    return t;
}

std::vector<std::string> Differing(const TableBytes &a, const TableBytes &b)
{
    std::vector<std::string> out;
    for (const auto &[name, bytes] : a)
        if (b.at(name) != bytes)
            out.push_back(name);
    return out;
}
} // namespace

// A patch that changes every kind of table, then the reset: the tables are
// byte for byte what they were, and a patch applied afterwards starts from
// the built-in values again.
TEST(PatchReset, EveryPatchedTableGoesBackToItsBuiltInBytes)
{
    wadtest::TempDir dir;
    const TableBytes before = PatchedTables();
    const std::string patch = "Patch File for DeHackEd v3.0\nVorn version = 21\nPatch format = 6\n\n"
                              "Thing 1\nHit points = 77\n\n"
                              "Frame 10\nDuration = 99\n\n"
                              "Sound 1\nValue = 5\n\n"
                              "Ammo 0\nMax ammo = 9\nPer ammo = 3\n\n"
                              "Weapon 1\nAmmo type = 2\n\n"
                              "Misc\nInitial Health = 42\nBFG Cells/Shot = 3\n\n"
                              "Cheat 0\nGod mode = zqx\n\n"
                              "Text 4 4\nTROOXXXX\nText 4 4\ne1m1e1m9\n"
                              "[STRINGS]\nHUSTR_1 = changed\n\n"
                              "[PARS]\npar 1 1 45\npar 7 120\n\n"
                              "[CODEPTR]\nFRAME 12 = Explode\n";
    dehtest::Apply(dir, patch, "p.deh", "/dev/null");
    const TableBytes patched = PatchedTables();
    std::vector<std::string> all;
    for (const auto &kv : before)
        all.push_back(kv.first);
    EXPECT_EQ(Differing(before, patched), all);

    D_ResetDeh();
    EXPECT_EQ(Differing(before, PatchedTables()), std::vector<std::string>{});
    EXPECT_FALSE(deh_pars);

    // The same patch again gives the same tables (its texts are new copies:
    // compare those by value).
    dehtest::Apply(dir, patch, "p.deh", "/dev/null");
    EXPECT_EQ(states[10].tics, 99);
    EXPECT_STREQ(sprnames[0], "XXXX");
    EXPECT_STREQ(s_HUSTR_1, "changed");
    EXPECT_EQ(Differing(patched, PatchedTables()), (std::vector<std::string>{"cheats", "music names", "sprite names", "texts"}));
    D_ResetDeh();
    EXPECT_EQ(Differing(before, PatchedTables()), std::vector<std::string>{});
}
