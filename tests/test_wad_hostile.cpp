// Malformed WAD files end in a clear fatal error naming the file, never in an
// out-of-bounds read or a huge allocation (run under the sanitizer build too).

#include "test_util.h"
#include "test_wad_util.h"

#include "d_iwad.h"
#include "w_wad.h"

using namespace wadtest;

namespace
{
std::vector<byte> Header(const char *id, int32_t count, int32_t ofs)
{
    ByteWriter w;
    w.bytes(id, 4);
    w.s32le(count);
    w.s32le(ofs);
    return w.buffer();
}

// A WAD with one directory entry (filepos, size) right after the header and
// `pad` bytes of data after it.
std::vector<byte> OneEntry(int32_t filepos, int32_t size, size_t pad = 0, const char *name = "LUMP")
{
    ByteWriter w;
    w.bytes("PWAD", 4);
    w.s32le(1);
    w.s32le(12);
    w.s32le(filepos);
    w.s32le(size);
    w.name(name, 8);
    w.zeros(pad);
    return w.buffer();
}

void Open(const std::string &path)
{
    const char *files[] = {path.c_str(), nullptr};
    const int sources[] = {source_pwad, 0};
    W_InitMultipleFiles(files, sources);
}
} // namespace

TEST(HostileWadDeath, Corpus)
{
    TempDir dir;
    std::vector<byte> truncated_dir = Header("PWAD", 2, 12);
    truncated_dir.resize(12 + 20); // one and a quarter entries
    const struct
    {
        const char *file;
        std::vector<byte> image;
        const char *message;
    } cases[] = {
        {"empty.wad", {}, "too short to hold a WAD header"},
        {"short.wad", {'P', 'W', 'A', 'D', 1, 0, 0, 0}, "too short to hold a WAD header"},
        {"negcount.wad", Header("PWAD", -1, 12), "bad directory: -1 entries"},
        {"hugecount.wad", Header("PWAD", INT32_MAX, 12), "bad directory: 2147483647 entries"},
        {"negofs.wad", Header("IWAD", 1, -16), "bad directory: 1 entries at offset -16"},
        {"dirpast.wad", Header("PWAD", 1, 1000), "bad directory: 1 entries at offset 1000"},
        {"dirwrap.wad", Header("PWAD", 0x10000000, 0x7FFFFFF0), "bad directory"},
        {"dircut.wad", truncated_dir, "bad directory: 2 entries at offset 12"},
        {"lumppast.wad", OneEntry(28, 1000, 10), "lump 0 \\(LUMP\\) of 1000 bytes at offset 28 lies outside"},
        {"lumpneg.wad", OneEntry(28, -5, 10), "lump 0 \\(LUMP\\) of -5 bytes"},
        {"lumpnegpos.wad", OneEntry(-100, 4, 10), "of 4 bytes at offset -100 lies outside"},
        {"lumpwrap.wad", OneEntry(INT32_MAX, INT32_MAX, 10), "lies outside the file"},
        {"lumpname.wad", OneEntry(28, 100, 10, "\x01\x02\xff"), "lump 0 \\(\\?\\?\\?\\)"},
    };
    for (const auto &c : cases)
    {
        std::string path = dir / c.file;
        WriteBytes(path, c.image);
        EXPECT_EXIT(
            {
                PrintFatalAtExit();
                Open(path);
            },
            testing::ExitedWithCode(255), std::string("Wad file .*") + c.file + ".*" + c.message)
            << c.file;
    }
}

TEST(HostileWad, EdgesThatAreAccepted)
{
    TempDir dir;
    // An empty directory, a zero-length lump at a meaningless offset (as
    // markers often have) and a lump that ends exactly at the end of file.
    WriteBytes(dir / "nolumps.wad", Header("PWAD", 0, 12));
    ByteWriter w;
    w.bytes("PWAD", 4);
    w.s32le(2);
    w.s32le(12);
    w.s32le(-7);
    w.s32le(0);
    w.name("MARKER", 8);
    w.s32le(44);
    w.s32le(4);
    w.name("LAST", 8);
    w.bytes("abcd", 4);
    WriteBytes(dir / "edges.wad", w.buffer());

    const char *files[] = {nullptr, nullptr, nullptr};
    std::string a = dir / "nolumps.wad", b = dir / "edges.wad";
    files[0] = a.c_str();
    files[1] = b.c_str();
    const int sources[] = {source_pwad, source_pwad, 0};
    W_InitMultipleFiles(files, sources);
    EXPECT_EQ(W_LumpLength(W_GetNumForName("MARKER")), 0);
    int last = W_GetNumForName("LAST");
    char buf[4];
    W_ReadLump(last, buf);
    EXPECT_EQ(std::string(buf, 4), "abcd");
}

// Identification reads the directory entry by entry and stops where the
// file ends, whatever the header claims; the file is then refused when it is
// opened as a WAD.
TEST(HostileWad, IdentificationOfABrokenDirectory)
{
    TempDir dir;
    const struct
    {
        const char *file;
        std::vector<byte> image;
    } cases[] = {
        {"huge.wad", Header("IWAD", INT32_MAX, 12)},
        {"neg.wad", Header("IWAD", -5, 12)},
        {"negofs.wad", Header("IWAD", 3, INT32_MIN)},
        {"past.wad", Header("IWAD", 3, 100000)},
    };
    for (const auto &c : cases)
    {
        std::string path = dir / c.file;
        WriteBytes(path, c.image);
        GameMode_t mode = shareware;
        GameMission_t mission = none;
        bool sec = true;
        CheckIWAD(path.c_str(), &mode, &mission, &sec);
        EXPECT_EQ(mode, indetermined) << c.file;
        EXPECT_EQ(mission, vorn) << c.file;
        EXPECT_FALSE(sec);
    }
}
