// -shotat writes whatever screen is composed at that tic, not only level
// frames: on the title loop the title page itself.
#include "wadkit/picture.h"
#include "wadkit/wad.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
const std::string game_path = std::string(TAVLIN_BINARY_DIR) + "/data/tavlin.wad";

std::string RunProgram(const std::string &dir, const std::string &args)
{
    std::string cmd = "cd " + dir + " && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 " TAVLIN_BINARY_DIR
                      "/tavlin -iwad " + game_path + " -config " + dir + "/tavlin.cfg " + args + " 2>&1";
    std::string out;
    FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        out.append(buf.data(), n);
    pclose(p);
    return out;
}

// The palette indexes of an 8-bit 320 x 200 BMP, top row first.
bool ReadBmp(const std::string &path, std::vector<uint8_t> &pix)
{
    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (b.size() < 54 + 1024 + 320 * 200 || b[0] != 'B' || b[1] != 'M')
        return false;
    uint32_t ofs = b[10] | b[11] << 8 | b[12] << 16 | (uint32_t)b[13] << 24;
    if (ofs + 320 * 200 > b.size())
        return false;
    pix.resize(320 * 200);
    for (int y = 0; y < 200; y++)
        std::copy_n(b.begin() + ofs + (199 - y) * 320, 320, pix.begin() + y * 320);
    return true;
}
} // namespace

TEST(ShotAt, TitleLoopScreenIsWritten)
{
    char tmpl[] = "/tmp/tavlin_shotatXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string dir = tmpl;
    std::string out = RunProgram(dir, "-shotat 5 " + dir + "/title.bmp");
    // Written at the first frame composed at tic 5 or later (several tics
    // may run before a frame when start-up is slow).
    const std::string wrote = "R_CheckShotAt: wrote " + dir + "/title.bmp at tic ";
    size_t at = out.find(wrote);
    ASSERT_NE(at, std::string::npos) << out;
    int tic = atoi(out.c_str() + at + wrote.size());
    EXPECT_GE(tic, 5);
    EXPECT_LT(tic, 5 + 35) << out;

    std::vector<uint8_t> shot;
    ASSERT_TRUE(ReadBmp(dir + "/title.bmp", shot));
    wadkit::Wad wad = wadkit::Wad::load(game_path);
    const wadkit::Lump *title = wad.find("TITLEPIC");
    ASSERT_NE(title, nullptr);
    wadkit::Image img = wadkit::decode_picture(title->data);
    ASSERT_EQ(img.width, 320);
    ASSERT_EQ(img.height, 200);
    int diffs = 0;
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++)
            diffs += img.opaque(x, y) && img.at(x, y) != shot[y * 320 + x];
    EXPECT_EQ(diffs, 0);
    std::filesystem::remove_all(dir);
}
