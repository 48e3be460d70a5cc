// The kept fuzz corpus (fuzz/corpus/<target>/: inputs that once broke a
// target, and a few small inputs that reach deep into each format) replayed
// once through the fuzz entry points: each input either loads or is refused
// with a fatal error, never crashes (the sanitizer build checks the memory
// accesses too).
#include "fz_targets.h"
#include "i_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
