// Screenshot files: PCX and BMP laid out byte for byte, and where they go.

#include <gtest/gtest.h>

#include "m_shot.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

// Little-endian field helpers for the expected images.
void U8(std::string &s, int v)
{
    s += (char)(unsigned char)v;
}
void U16(std::string &s, unsigned v)
{
    U8(s, v & 0xff);
    U8(s, (v >> 8) & 0xff);
}
void U32(std::string &s, unsigned v)
{
    U16(s, v & 0xffff);
    U16(s, v >> 16);
}

std::vector<byte> TestPalette()
{
    std::vector<byte> pal(768);
    for (int i = 0; i < 256; i++)
    {
        pal[i * 3] = (byte)i;
        pal[i * 3 + 1] = (byte)(255 - i);
        pal[i * 3 + 2] = (byte)(i ^ 0x55);
    }
    return pal;
}

// A 3 x 2 picture: the width is not a multiple of 4, and values on both
// sides of the PCX run marker threshold.
const byte kPixels[6] = {0, 191, 192, 255, 7, 193};

std::string ReadFile(const std::string &name)
{
    std::ifstream f(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

std::string TempDir()
{
    char tmpl[] = "/tmp/tavlin_shot_XXXXXX";
    const char *d = mkdtemp(tmpl);
    EXPECT_NE(d, nullptr);
    return d ? d : "/tmp";
}

TEST(ScreenshotPCX, HeaderPixelsAndPaletteByteExact)
{
    auto pal = TestPalette();
    std::string want;
    U8(want, 10); // manufacturer
    U8(want, 5);  // version
    U8(want, 1);  // encoding
    U8(want, 8);  // bits per pixel
    U16(want, 0); // xmin
    U16(want, 0); // ymin
    U16(want, 2); // xmax
    U16(want, 1); // ymax
    U16(want, 3); // hres
    U16(want, 2); // vres
    want.append(48, '\0');
    U8(want, 0);  // reserved
    U8(want, 1);  // colour planes
    U16(want, 3); // bytes per line
    U16(want, 2); // palette type
    want.append(58, '\0');
    ASSERT_EQ(want.size(), 128u);
    // Every pixel alone; values of 192 and up are preceded by a run of one.
    for (int v : {0, 191, 193, 192, 193, 255, 7, 193, 193})
        U8(want, v);
    U8(want, 12);
    want.append((const char *)pal.data(), 768);

    EXPECT_EQ(M_PCXImage(kPixels, 3, 2, pal.data()), want);

    std::string dir = TempDir();
    std::string name = dir + "/shot.pcx";
    ASSERT_TRUE(WritePCXfile(name.c_str(), kPixels, 3, 2, pal.data()));
    EXPECT_EQ(ReadFile(name), want);
    remove(name.c_str());
    rmdir(dir.c_str());
}

TEST(ScreenshotBMP, HeadersPaletteAndBottomUpPaddedRowsByteExact)
{
    auto pal = TestPalette();
    std::string want = "BM";
    U32(want, 4 * 2 + 1078); // file size: padded rows + headers + palette
    U16(want, 0);
    U16(want, 0);
    U32(want, 1078); // data offset
    U32(want, 40);   // information header size
    U32(want, 3);    // width
    U32(want, 2);    // height
    U16(want, 1);    // planes
    U16(want, 8);    // bits per pixel
    U32(want, 0);    // no compression
    U32(want, 8);    // image size: row size 4 x 2 rows
    U32(want, 0);
    U32(want, 0);
    U32(want, 256);
    U32(want, 256);
    ASSERT_EQ(want.size(), 54u);
    for (int i = 0; i < 256; i++)
    {
        U8(want, pal[i * 3 + 2]);
        U8(want, pal[i * 3 + 1]);
        U8(want, pal[i * 3]);
        U8(want, 0);
    }
    ASSERT_EQ(want.size(), 1078u);
    for (int v : {255, 7, 193, 0}) // bottom row first, padded to 4
        U8(want, v);
    for (int v : {0, 191, 192, 0})
        U8(want, v);

    EXPECT_EQ(M_BMPImage(kPixels, 3, 2, pal.data()), want);

    std::string dir = TempDir();
    std::string name = dir + "/shot.bmp";
    ASSERT_TRUE(WriteBMPfile(name.c_str(), kPixels, 3, 2, pal.data()));
    EXPECT_EQ(ReadFile(name), want);
    remove(name.c_str());
    rmdir(dir.c_str());
}

TEST(ScreenshotBMP, FullScreenSizeFields)
{
    std::vector<byte> pix(320 * 200, 3);
    auto pal = TestPalette();
    std::string img = M_BMPImage(pix.data(), 320, 200, pal.data());
    ASSERT_EQ(img.size(), 320u * 200 + 1078);
    auto u32 = [&](size_t at) {
        return (unsigned)(byte)img[at] | (unsigned)(byte)img[at + 1] << 8 | (unsigned)(byte)img[at + 2] << 16 |
               (unsigned)(byte)img[at + 3] << 24;
    };
    EXPECT_EQ(u32(2), 320u * 200 + 1078);
    EXPECT_EQ(u32(34), 320u * 200);
}

TEST(ScreenshotFiles, UncreatableFileFailsAndLeavesNothing)
{
    auto pal = TestPalette();
    const char *name = "/nonexistent-dir-for-tavlin/x.pcx";
    EXPECT_FALSE(WritePCXfile(name, kPixels, 3, 2, pal.data()));
    EXPECT_FALSE(WriteBMPfile(name, kPixels, 3, 2, pal.data()));
    struct stat st;
    EXPECT_NE(stat(name, &st), 0);
}

TEST(ScreenshotDir, CurrentDirectoryWhenWritableElseTheUserDataFolder)
{
    std::string base = TempDir();
    ASSERT_EQ(chdir(base.c_str()), 0);
    EXPECT_EQ(M_ScreenShotDir(), ".");

    // A directory no one may write to (even the superuser may not write
    // /proc/self).
    ASSERT_EQ(chdir("/proc/self"), 0);
    std::string xdg = base + "/xdg";
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    EXPECT_EQ(M_ScreenShotDir(), xdg + "/tavlin");
    struct stat st;
    EXPECT_EQ(stat((xdg + "/tavlin").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));

    // Without XDG_DATA_HOME: under the home folder.
    unsetenv("XDG_DATA_HOME");
    std::string home = base + "/home";
    ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
    setenv("HOME", home.c_str(), 1);
    EXPECT_EQ(M_ScreenShotDir(), home + "/.local/share/tavlin");
    EXPECT_EQ(stat((home + "/.local/share/tavlin").c_str(), &st), 0);

    // Neither: no folder at all.
    unsetenv("HOME");
    EXPECT_EQ(M_ScreenShotDir(), "");
    ASSERT_EQ(chdir(base.c_str()), 0);
    std::string cmd = "rm -rf '" + base + "'";
    EXPECT_EQ(system(cmd.c_str()), 0);
}

} // namespace
