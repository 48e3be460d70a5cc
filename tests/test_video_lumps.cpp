// Video functions that read lumps: the colour translations, pictures by name
// and number, the first palette of the window and the screenshot action.

#include <gtest/gtest.h>

#include "i_video.h"
#include "m_misc.h"
#include "m_shot.h"
#include "test_util.h"
#include "test_wad_util.h"
#include "v_video.h"
#include "vorndef.h"
#include "w_wad.h"
#include "z_zone.h"

#include <SDL.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace
{
using namespace wadtest;

// W_InitMultipleFiles takes two parallel arrays, file names and their sources, closed by a null
// name. An empty list therefore passes just the terminator.
void InitWads(const std::vector<std::string> &files)
{
    // The pointers in names point into the strings of keep, so keep is assigned first and names is
    // rebuilt from it. Being static, all three outlive the call, and the loader may go on reading
    // the arrays; each new call invalidates the pointers of the one before.
    static std::vector<std::string> keep;
    static std::vector<const char *> names;
    static std::vector<int> src;
    keep = files;
    names.clear();
    src.clear();
    for (const std::string &f : keep)
    {
        names.push_back(f.c_str());
        src.push_back(source_pwad);
    }
    names.push_back(nullptr);
    src.push_back(0);
    W_InitMultipleFiles(names.data(), src.data());
}

// A 2 x 3 picture: column 0 is 1, 2, 3 from the top, column 1 has one pixel
// at its second row.
std::vector<byte> TinyPicture(int left, int top)
{
    // The header is width, height, left and top offset, then one 32-bit file offset per column.
    // That is 8 + 2 * 4 = 16 bytes, so column 0 starts at 16 and, being 8 bytes long, puts column
    // 1 at 24. Changing the length of col0 means changing the second offset.
    ByteWriter w;
    w.s16le(2);
    w.s16le(3);
    w.s16le((int16_t)left);
    w.s16le((int16_t)top);
    w.u32le(16);
    w.u32le(24);
    // A run of pixels is its top row, its length, a padding byte, the pixels and another padding
    // byte; 0xff in place of a top row ends the column.
    const byte col0[] = {0, 3, 0, 1, 2, 3, 0, 0xff};
    const byte col1[] = {1, 1, 0, 9, 0, 0xff};
    w.bytes(col0, sizeof col0);
    w.bytes(col1, sizeof col1);
    return w.buffer();
}

std::vector<byte> Palette()
{
    // The values wrap at 256 and neighbouring bytes differ, so a swapped or shifted colour
    // component shows up in a comparison.
    std::vector<byte> pal(768);
    for (int i = 0; i < 768; i++)
        pal[i] = (byte)(i * 5 + 1);
    return pal;
}

TEST(ColourTranslation, TablesComeFromTheirLumps)
{
    InitWads({}); // the built-in lumps only
    V_InitColorTranslation();
    struct Row
    {
        const char *name;
        const byte *table;
        // Position in colrngs, or -1 for a table that is not looked up there.
        int index;
    };
    const Row rows[] = {
        {"CRBRICK", cr_brick, CR_BRICK},   {"CRTAN", cr_tan, CR_TAN},          {"CRGRAY", cr_gray, CR_GRAY},
        {"CRGREEN", cr_green, CR_GREEN},   {"CRBROWN", cr_brown, CR_BROWN},    {"CRGOLD", cr_gold, CR_GOLD},
        {"CRRED", cr_red, CR_RED},         {"CRBLUE", cr_blue, CR_BLUE},       {"CRORANGE", cr_orange, CR_ORANGE},
        {"CRYELLOW", cr_yellow, CR_YELLOW}, {"CRBLUE2", cr_blue_status, -1},
    };
    for (const Row &r : rows)
    {
        int lump = W_CheckNumForName(r.name);
        ASSERT_GE(lump, 0) << r.name;
        ASSERT_NE(r.table, nullptr) << r.name;
        EXPECT_EQ(memcmp(r.table, W_CacheLumpNum(lump, PU_CACHE), 256), 0) << r.name;
        if (r.index >= 0)
        {
            EXPECT_EQ(colrngs[r.index], r.table) << r.name;
        }
    }
    // The red range is the font's own colours, gold is every index twice.
    for (int i = 176; i < 192; i++)
    {
        // Index 176 and 177 both give 160 in the gold table, and 190 and 191 both give 167.
        EXPECT_EQ(cr_red[i], i);
        EXPECT_EQ(cr_gold[i], 160 + (i - 176) / 2);
    }
}

TEST(ColourTranslationDeathTest, ShortReplacementIsFatal)
{
    TempDir dir;
    WriteWad(dir / "short.wad", {{"CRTAN", std::vector<byte>(100, 7)}});
    std::string wad = dir / "short.wad";
    // The statement runs in a child process, so neither the fatal exit nor the lump directory
    // loaded there reaches the other tests.
    EXPECT_EXIT(
        {
            PrintFatalAtExit();
            InitWads({wad});
            V_InitColorTranslation();
        },
        ::testing::ExitedWithCode(255), "CRTAN is 100 bytes long");
}

TEST(PatchLumps, DrawByNameAndNumber)
{
    TempDir dir;
    WriteWad(dir / "pic.wad", {{"TINYPIC", TinyPicture(1, 1)}});
    InitWads({dir / "pic.wad"});
    // The fill value 0xee occurs nowhere in the picture, so a pixel that was not drawn can be told
    // from a drawn one.
    std::vector<byte> s0(SCREENWIDTH * SCREENHEIGHT, 0xee);
    // Screen 0 is pointed at a local vector for the drawing; the old pointer has to go back before
    // that vector is destroyed.
    byte *saved = screens[0];
    screens[0] = s0.data();

    int lump = W_CheckNumForName("TINYPIC");
    ASSERT_GE(lump, 0);
    patchinfo_t info;
    ASSERT_TRUE(V_PatchInfoNum(lump, &info));
    EXPECT_EQ(info.width, 2);
    EXPECT_EQ(info.height, 3);

    // The picture's offsets of 1 and 1 are subtracted from the position, so (11, 21) puts the top
    // left pixel at column 10, row 20.
    V_DrawPatchName(11, 21, 0, "TINYPIC");
    EXPECT_EQ(s0[20 * SCREENWIDTH + 10], 1);
    EXPECT_EQ(s0[21 * SCREENWIDTH + 10], 2);
    EXPECT_EQ(s0[22 * SCREENWIDTH + 10], 3);
    EXPECT_EQ(s0[21 * SCREENWIDTH + 11], 9);
    // Column 1 has no pixel in its first row, so the background must show through.
    EXPECT_EQ(s0[20 * SCREENWIDTH + 11], 0xee);

    // The left edge is 101 - 1 = 100. Mirrored, column 0 lands on 101 and column 1 on 100, with
    // its single pixel one row down at 51.
    V_DrawPatchNum(101, 51, 0, lump, true); // flipped: column 0 on the right
    EXPECT_EQ(s0[50 * SCREENWIDTH + 101], 1);
    EXPECT_EQ(s0[51 * SCREENWIDTH + 100], 9);

    // Translation replaces each pixel by its table entry: 1 is drawn as 2 and 9 as 10.
    byte plus1[256];
    for (int i = 0; i < 256; i++)
        plus1[i] = (byte)(i + 1);
    V_DrawPatchTranslatedName(201, 101, 0, "TINYPIC", plus1);
    EXPECT_EQ(s0[100 * SCREENWIDTH + 200], 2);
    EXPECT_EQ(s0[101 * SCREENWIDTH + 201], 10);
    screens[0] = saved;
}

TEST(PatchLumpsDeathTest, MissingNameIsFatal)
{
    EXPECT_EXIT(
        {
            PrintFatalAtExit();
            InitWads({});
            V_DrawPatchName(0, 0, 0, "NOSUCHPC");
        },
        ::testing::ExitedWithCode(255), "NOSUCHPC not found");
}

TEST(VideoPaletteDeathTest, ShortPlaypalIsRefusedAtWindowSetUp)
{
    TempDir dir;
    // A palette needs 256 * 3 = 768 bytes, so 700 is too short.
    WriteWad(dir / "pal.wad", {{"PLAYPAL", std::vector<byte>(700, 1)}});
    std::string wad = dir / "pal.wad";
    EXPECT_EXIT(
        {
            PrintFatalAtExit();
            InitWads({wad});
            SDL_Init(SDL_INIT_VIDEO);
            I_InitGraphicsMode();
        },
        ::testing::ExitedWithCode(255), "PLAYPAL is 700 bytes long");
}

// Returns a string because the file is compared with the image strings that M_PCXImage and
// M_BMPImage build.
std::string ReadAll(const std::string &name)
{
    auto v = ReadBytes(name);
    return std::string(v.begin(), v.end());
}

TEST(ScreenshotAction, NextFreeNameWithTheGammaCorrectedPalette)
{
    TempDir wads, shots;
    auto pal = Palette();
    WriteWad(wads / "pal.wad", {{"PLAYPAL", pal}});
    InitWads({wads / "pal.wad"});
    // Screenshots are written to the current directory, so the test moves into its own empty one.
    ASSERT_EQ(chdir(shots.str().c_str()), 0);

    for (auto &p : screens)
        p = nullptr;
    V_Init();
    for (int i = 0; i < SCREENWIDTH * SCREENHEIGHT; i++)
        screens[0][i] = (byte)(i * 13);
    usegamma = 3;
    // The file must hold the colours as displayed, so the expected palette is the lump's bytes
    // passed through gamma level 3.
    std::vector<byte> shown(768);
    for (int i = 0; i < 768; i++)
        shown[i] = gammatable[3][pal[i]];

    // vorn00.pcx is taken: the first screenshot is vorn01.pcx.
    WriteBytes(shots / "vorn00.pcx", {1, 2, 3});
    screenshot_pcx = 1;
    M_ScreenShot();
    EXPECT_EQ(ReadAll(shots / "vorn01.pcx"), M_PCXImage(screens[0], SCREENWIDTH, SCREENHEIGHT, shown.data()));
    EXPECT_EQ(ReadBytes(shots / "vorn00.pcx"), (std::vector<byte>{1, 2, 3}));
    M_ScreenShot();
    struct stat st;
    EXPECT_EQ(stat((shots / "vorn02.pcx").c_str(), &st), 0);

    // BMP when the setting says so.
    screenshot_pcx = 0;
    // The number is expected to carry on from the last screenshot instead of returning to 00,
    // although vorn00.bmp is free. The existing vorn02.pcx does not block vorn02.bmp, because the
    // extension differs.
    M_ScreenShot();
    EXPECT_EQ(ReadAll(shots / "vorn02.bmp"), M_BMPImage(screens[0], SCREENWIDTH, SCREENHEIGHT, shown.data()));
    // Leaves the temporary directory before its TempDir object goes out of scope.
    ASSERT_EQ(chdir("/"), 0);
}

TEST(ScreenshotAction, NothingWrittenWithoutAPalette)
{
    TempDir shots;
    InitWads({}); // no PLAYPAL among the built-in lumps
    ASSERT_EQ(chdir(shots.str().c_str()), 0);
    for (auto &p : screens)
        p = nullptr;
    V_Init();
    screenshot_pcx = 1;
    M_ScreenShot();
    struct stat st;
    EXPECT_NE(stat((shots / "vorn00.pcx").c_str(), &st), 0);
    ASSERT_EQ(chdir("/"), 0);
}

} // namespace
