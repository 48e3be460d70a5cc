// Picture drawing, rectangles and the gamma curves.

#include <gtest/gtest.h>

#include "m_bytes.h"
#include "test_util.h"
#include "v_video.h"
#include "vorndef.h"
#include "wadkit/picture.h"
#include "z_zone.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace
{

struct Post
{
    int topdelta;
    std::vector<byte> pixels;
};

// Builds a picture lump: columns of posts, little-endian header.
std::vector<byte> MakePatch(int width, int height, int left, int top, const std::vector<std::vector<Post>> &columns)
{
    ByteWriter w;
    w.s16le((int16_t)width);
    w.s16le((int16_t)height);
    w.s16le((int16_t)left);
    w.s16le((int16_t)top);
    size_t table = w.size();
    w.zeros(4 * columns.size());
    for (size_t c = 0; c < columns.size(); c++)
    {
        w.put_u32le_at(table + 4 * c, (uint32_t)w.size());
        for (const Post &p : columns[c])
        {
            w.u8((uint8_t)p.topdelta);
            w.u8((uint8_t)p.pixels.size());
            w.u8(0);
            w.bytes(p.pixels.data(), p.pixels.size());
            w.u8(0);
        }
        w.u8(0xff);
    }
    return w.buffer();
}

// A 3-wide, 4-high picture: column 0 has two posts with a hole, column 1 one
// full post, column 2 is empty.
std::vector<byte> SmallPatch(int left = 0, int top = 0)
{
    return MakePatch(3, 4, left, top, {{{0, {1}}, {2, {2, 3}}}, {{0, {4, 5, 6, 7}}}, {}});
}

constexpr byte BG = 0xee;

// Exact-size screens owned by the test, so that the sanitizers see any stray
// write.
struct Screens
{
    std::vector<byte> s[5];
    Screens()
    {
        for (int i = 0; i < 5; i++)
        {
            s[i].assign((size_t)SCREENWIDTH * V_ScreenHeight(i), BG);
            screens[i] = s[i].data();
        }
    }
    ~Screens()
    {
        for (auto &p : screens)
            p = nullptr;
    }
    byte at(int scrn, int x, int y) const { return s[scrn][(size_t)y * SCREENWIDTH + x]; }
    // Number of pixels that differ from the background.
    int changed(int scrn) const
    {
        int n = 0;
        for (byte b : s[scrn])
            n += b != BG;
        return n;
    }
};

// The pixels SmallPatch leaves with its origin at (x, y), as (x, y, value).
void ExpectSmallPatchAt(const Screens &sc, int scrn, int x, int y, bool flipped = false)
{
    auto col = [&](int c) { return flipped ? x + 2 - c : x + c; };
    EXPECT_EQ(sc.at(scrn, col(0), y + 0), 1);
    EXPECT_EQ(sc.at(scrn, col(0), y + 1), BG); // the hole between posts
    EXPECT_EQ(sc.at(scrn, col(0), y + 2), 2);
    EXPECT_EQ(sc.at(scrn, col(0), y + 3), 3);
    for (int r = 0; r < 4; r++)
        EXPECT_EQ(sc.at(scrn, col(1), y + r), 4 + r);
    for (int r = 0; r < 4; r++)
        EXPECT_EQ(sc.at(scrn, col(2), y + r), BG);
    EXPECT_EQ(sc.changed(scrn), 7);
}

TEST(PatchDraw, PostsLandAtHandComputedPixels)
{
    Screens sc;
    auto p = SmallPatch();
    V_DrawPatch(10, 20, 1, p.data(), (int)p.size());
    ExpectSmallPatchAt(sc, 1, 10, 20);
}

TEST(PatchDraw, OffsetsAreSubtractedFromThePosition)
{
    Screens sc;
    auto p = SmallPatch(2, -3);
    V_DrawPatch(12, 17, 0, p.data(), (int)p.size());
    ExpectSmallPatchAt(sc, 0, 10, 20);
}

TEST(PatchDraw, DrawnWholeOrNotAtAllAtEveryEdge)
{
    struct Case
    {
        int x, y, scrn;
        bool drawn;
    };
    // SmallPatch is 3 x 4.
    const Case cases[] = {
        {0, 0, 0, true},     {-1, 0, 0, false},  // left edge
        {317, 0, 0, true},   {318, 0, 0, false}, // right edge
        {0, -1, 0, false},                       // top edge
        {0, 196, 0, true},   {0, 197, 0, false}, // bottom edge of a full screen
        {0, 28, 4, true},    {0, 29, 4, false},  // bottom edge of the 32-row status bar screen
        {0, 0, 5, false},    {0, 0, -1, false},  // bad screen numbers
    };
    for (const Case &c : cases)
    {
        Screens sc;
        auto p = SmallPatch();
        V_DrawPatch(c.x, c.y, c.scrn, p.data(), (int)p.size());
        int scrn = (unsigned)c.scrn <= 4 ? c.scrn : 0;
        if (c.drawn)
            ExpectSmallPatchAt(sc, scrn, c.x, c.y);
        else
            for (int i = 0; i < 5; i++)
                EXPECT_EQ(sc.changed(i), 0) << c.x << "," << c.y << " scrn " << c.scrn;
    }
}

TEST(PatchDraw, OneColumnOffTheLeftEdgeIsNotDrawn)
{
    Screens sc;
    auto p = SmallPatch(1, 0);
    V_DrawPatch(0, 50, 0, p.data(), (int)p.size());
    EXPECT_EQ(sc.changed(0), 0);
}

TEST(PatchDraw, FullScreenPictureFillsTheBuffer)
{
    Screens sc;
    std::vector<std::vector<Post>> cols(SCREENWIDTH);
    for (int c = 0; c < SCREENWIDTH; c++)
    {
        // 200 rows as posts of 128 + 72 (a post holds at most 255 pixels).
        std::vector<byte> a(128), b(72);
        for (int r = 0; r < 128; r++)
            a[r] = (byte)(c + r);
        for (int r = 0; r < 72; r++)
            b[r] = (byte)(c + 128 + r);
        cols[c] = {{0, a}, {128, b}};
    }
    auto p = MakePatch(SCREENWIDTH, SCREENHEIGHT, 0, 0, cols);
    V_DrawPatch(0, 0, 2, p.data(), (int)p.size());
    for (int y = 0; y < SCREENHEIGHT; y++)
        for (int x = 0; x < SCREENWIDTH; x++)
            ASSERT_EQ(sc.at(2, x, y), (byte)(x + y)) << x << "," << y;
}

TEST(PatchDraw, FlippedMirrorsAboutItsOwnExtent)
{
    {
        Screens sc;
        auto p = SmallPatch();
        V_DrawPatchFlipped(10, 20, 0, p.data(), (int)p.size());
        ExpectSmallPatchAt(sc, 0, 10, 20, true);
    }
    {
        // A 10-wide picture, each column one pixel of its own number: flipped
        // at x it covers x..x+9 with its last column at x.
        Screens sc;
        std::vector<std::vector<Post>> cols;
        for (int c = 0; c < 10; c++)
            cols.push_back({{0, {(byte)(c + 1)}}});
        auto p = MakePatch(10, 1, 0, 0, cols);
        V_DrawPatchFlipped(100, 5, 0, p.data(), (int)p.size());
        for (int i = 0; i < 10; i++)
            EXPECT_EQ(sc.at(0, 100 + i, 5), 10 - i);
        EXPECT_EQ(sc.changed(0), 10);
    }
    {
        // The offsets are applied unmirrored.
        Screens sc;
        auto p = SmallPatch(2, 0);
        V_DrawPatchFlipped(12, 20, 0, p.data(), (int)p.size());
        ExpectSmallPatchAt(sc, 0, 10, 20, true);
    }
}

TEST(PatchDraw, TranslatedReplacesEveryPixelAndRedIsUntranslated)
{
    byte shift[256], reverse[256];
    for (int i = 0; i < 256; i++)
    {
        shift[i] = (byte)(i + 100);
        reverse[i] = (byte)(255 - i);
    }
    auto p = SmallPatch();

    Screens sc;
    V_DrawPatchTranslated(10, 20, 0, p.data(), (int)p.size(), shift);
    EXPECT_EQ(sc.at(0, 10, 20), 101);
    EXPECT_EQ(sc.at(0, 10, 21), BG);
    EXPECT_EQ(sc.at(0, 10, 23), 103);
    for (int r = 0; r < 4; r++)
        EXPECT_EQ(sc.at(0, 11, 20 + r), 104 + r);
    EXPECT_EQ(sc.changed(0), 7);

    // The red range is the font's own colours: drawn exactly as untranslated,
    // whatever its table holds.
    const byte *saved = cr_red;
    cr_red = reverse;
    Screens plain;
    V_DrawPatch(30, 40, 1, p.data(), (int)p.size());
    V_DrawPatchTranslated(30, 40, 2, p.data(), (int)p.size(), cr_red);
    EXPECT_EQ(plain.s[1], plain.s[2]);
    cr_red = saved;

    // Translated drawing obeys the same whole-or-nothing rule.
    Screens edge;
    V_DrawPatchTranslated(318, 0, 0, p.data(), (int)p.size(), shift);
    EXPECT_EQ(edge.changed(0), 0);
}

TEST(PatchDraw, HeaderInfoAndRefusedHeaders)
{
    auto p = SmallPatch(-5, 7);
    patchinfo_t info;
    ASSERT_TRUE(V_PatchInfo(p.data(), (int)p.size(), &info));
    EXPECT_EQ(info.width, 3);
    EXPECT_EQ(info.height, 4);
    EXPECT_EQ(info.leftoffset, -5);
    EXPECT_EQ(info.topoffset, 7);

    // Too short for the header, or for the column table.
    EXPECT_FALSE(V_PatchInfo(p.data(), 7, &info));
    EXPECT_FALSE(V_PatchInfo(p.data(), 8 + 4 * 3 - 1, &info));
    EXPECT_TRUE(V_PatchInfo(p.data(), 8 + 4 * 3, &info));
    EXPECT_FALSE(V_PatchInfo(nullptr, 100, &info));
    auto neg = MakePatch(-2, 4, 0, 0, {});
    EXPECT_FALSE(V_PatchInfo(neg.data(), (int)neg.size(), &info));
    auto negh = MakePatch(1, -4, 0, 0, {{{0, {1}}}});
    EXPECT_FALSE(V_PatchInfo(negh.data(), (int)negh.size(), &info));
}

// Draws a lump held in an exact-size heap block, so that any read past its
// end is caught by the address sanitizer; returns whether anything was drawn
// outside the picture's columns.
bool DrawsOutsideItsColumns(const std::vector<byte> &lump, int x, int y, int scrn, bool flipped)
{
    Screens sc;
    byte *exact = new byte[lump.size() ? lump.size() : 1];
    if (!lump.empty())
        memcpy(exact, lump.data(), lump.size());
    V_DrawPatchGeneral(x, y, scrn, exact, (int)lump.size(), flipped);
    V_DrawPatchTranslated(x, y, scrn, exact, (int)lump.size(), sc.s[3].data());
    delete[] exact;

    int w = 0, left = 0;
    patchinfo_t info;
    if (V_PatchInfo(lump.data(), (int)lump.size(), &info))
        w = info.width, left = info.leftoffset;
    int h = V_ScreenHeight(scrn);
    for (int yy = 0; yy < h; yy++)
        for (int xx = 0; xx < SCREENWIDTH; xx++)
            if (sc.at(scrn, xx, yy) != BG && (xx < x - left || xx >= x - left + w))
                return true;
    for (int i = 0; i < 5; i++)
        if (i != scrn && sc.changed(i))
            return true;
    return false;
}

TEST(PatchDraw, HostilePicturesAreClippedOrRefused)
{
    auto good = MakePatch(4, 8, 0, 0,
                          {{{0, {1, 2, 3}}, {5, {4, 5, 6}}}, {{1, {7, 8, 9, 10, 11, 12, 13}}}, {{0, {14}}}, {}});

    // Every truncation of a good picture.
    for (size_t n = 0; n <= good.size(); n++)
    {
        std::vector<byte> cut(good.begin(), good.begin() + (long)n);
        EXPECT_FALSE(DrawsOutsideItsColumns(cut, 100, 100, 0, false)) << n;
        EXPECT_FALSE(DrawsOutsideItsColumns(cut, 100, 20, 4, true)) << n;
    }

    // Column offsets outside the lump, negative, or at its very end.
    for (int32_t ofs : {-1, -100000, 0x7fffffff, (int32_t)good.size(), (int32_t)good.size() - 1,
                        (int32_t)good.size() - 2, 0, 3})
    {
        auto bad = good;
        for (int c = 0; c < 4; c++)
            memcpy(&bad[8 + 4 * c], &ofs, 4); // the test machine is little-endian, as the format
        EXPECT_FALSE(DrawsOutsideItsColumns(bad, 50, 50, 0, false)) << ofs;
    }

    // A post whose length runs past the end of the lump.
    {
        auto bad = MakePatch(1, 8, 0, 0, {{{0, {1, 2, 3}}}});
        bad[8 + 4 + 1] = 200; // the post's length byte
        Screens sc;
        V_DrawPatch(10, 10, 0, bad.data(), (int)bad.size());
        EXPECT_EQ(sc.changed(0), 0);
    }

    // Posts below the declared height are clipped at the buffer's bottom, on
    // a full screen and on the 32-row one.
    {
        auto tall = MakePatch(1, 2, 0, 0, {{{250, {9, 9, 9, 9}}, {1, std::vector<byte>(200, 8)}}});
        Screens sc;
        V_DrawPatch(5, 190, 0, tall.data(), (int)tall.size());
        for (int y = 191; y < 200; y++)
            EXPECT_EQ(sc.at(0, 5, y), 8);
        V_DrawPatch(7, 28, 4, tall.data(), (int)tall.size());
        for (int y = 29; y < 32; y++)
            EXPECT_EQ(sc.at(4, 7, y), 8);
        EXPECT_FALSE(DrawsOutsideItsColumns(tall, 0, 30, 4, false));
    }

    // A width far larger than the lump's column table.
    {
        auto bad = good;
        bad[0] = 0x00, bad[1] = 0x01; // width 256
        Screens sc;
        V_DrawPatch(0, 0, 0, bad.data(), (int)bad.size());
        EXPECT_EQ(sc.changed(0), 0);
    }

    // Random corruption of every byte, at several places and screens.
    std::mt19937 rng(12345);
    for (int iter = 0; iter < 3000; iter++)
    {
        auto bad = good;
        int flips = 1 + (int)(rng() % 6);
        for (int f = 0; f < flips; f++)
            bad[rng() % bad.size()] = (byte)rng();
        if (rng() % 4 == 0)
            bad.resize(rng() % bad.size());
        int scrn = (int)(rng() % 5);
        int x = (int)(rng() % 330) - 5, y = (int)(rng() % 210) - 5;
        ASSERT_FALSE(DrawsOutsideItsColumns(bad, x, y, scrn, rng() & 1)) << iter;
    }
}

TEST(Rectangles, CopyDrawAndGetBlockRoundTrip)
{
    Screens sc;
    for (size_t i = 0; i < sc.s[1].size(); i++)
        sc.s[1][i] = (byte)(i * 7);
    V_CopyRect(300, 190, 1, 20, 10, 0, 0, 2);
    for (int y = 0; y < 10; y++)
        for (int x = 0; x < 20; x++)
            ASSERT_EQ(sc.at(2, x, y), sc.at(1, 300 + x, 190 + y));
    EXPECT_EQ(sc.at(2, 20, 0), BG);
    EXPECT_EQ(sc.at(2, 0, 10), BG);

    std::vector<byte> block(6 * 4);
    V_GetBlock(314, 28, 4, 6, 4, block.data()); // bottom-right corner of screen 4
    for (byte b : block)
        EXPECT_EQ(b, BG);
    for (size_t i = 0; i < block.size(); i++)
        block[i] = (byte)i;
    V_DrawBlock(314, 28, 4, 6, 4, block.data());
    EXPECT_EQ(sc.at(4, 314, 28), 0);
    EXPECT_EQ(sc.at(4, 319, 31), 23);
    std::vector<byte> back(block.size());
    V_GetBlock(314, 28, 4, 6, 4, back.data());
    EXPECT_EQ(back, block);
}

TEST(Rectangles, OverlappingCopyOnOneScreen)
{
    Screens sc;
    for (int y = 0; y < 10; y++)
        for (int x = 0; x < 10; x++)
            sc.s[0][y * SCREENWIDTH + x] = (byte)(y * 10 + x);
    V_CopyRect(0, 0, 0, 10, 10, 2, 3, 0); // down and right, overlapping
    for (int y = 0; y < 10; y++)
        for (int x = 0; x < 10; x++)
            ASSERT_EQ(sc.at(0, 2 + x, 3 + y), y * 10 + x);
}

TEST(RectanglesDeathTest, OutsideTheScreenIsFatal)
{
    struct Case
    {
        int x, y, scrn, w, h;
    };
    const Case bad[] = {
        {-1, 0, 0, 10, 10}, {311, 0, 0, 10, 10}, {0, -1, 0, 10, 10}, {0, 191, 0, 10, 10},
        {0, 23, 4, 10, 10}, // screen 4 has 32 rows
        {0, 0, 5, 1, 1},    {0, 0, -1, 1, 1},   {0, 0, 0, -1, 1}, {0, 0, 0, 1, -1},
    };
    std::vector<byte> buf(64000);
    for (const Case &c : bad)
    {
        EXPECT_EXIT(
            {
                PrintFatalAtExit();
                Screens sc;
                V_DrawBlock(c.x, c.y, c.scrn, c.w, c.h, buf.data());
            },
            ::testing::ExitedWithCode(255), "Bad V_DrawBlock");
        EXPECT_EXIT(
            {
                PrintFatalAtExit();
                Screens sc;
                V_GetBlock(c.x, c.y, c.scrn, c.w, c.h, buf.data());
            },
            ::testing::ExitedWithCode(255), "Bad V_DrawBlock");
        EXPECT_EXIT(
            {
                PrintFatalAtExit();
                Screens sc;
                V_CopyRect(c.x, c.y, c.scrn, c.w, c.h, 0, 0, 1);
            },
            ::testing::ExitedWithCode(255), "Bad V_CopyRect");
        EXPECT_EXIT(
            {
                PrintFatalAtExit();
                Screens sc;
                V_CopyRect(0, 0, 1, c.w, c.h, c.x, c.y, c.scrn);
            },
            ::testing::ExitedWithCode(255), "Bad V_CopyRect");
    }
}

TEST(Screens, InitAllocatesAndReallocatesTheWorkScreens)
{
    for (auto &p : screens)
        p = nullptr;
    V_Init();
    for (int i = 0; i < 5; i++)
        ASSERT_NE(screens[i], nullptr) << i;
    // Screens 1..3 are one zero-filled block.
    EXPECT_EQ(screens[2], screens[1] + SCREENWIDTH * SCREENHEIGHT);
    EXPECT_EQ(screens[3], screens[2] + SCREENWIDTH * SCREENHEIGHT);
    for (int i = 0; i < 3 * SCREENWIDTH * SCREENHEIGHT; i++)
        ASSERT_EQ(screens[1][i], 0);
    EXPECT_GE(Z_BlockSize(screens[4]), (size_t)SCREENWIDTH * 32);
    byte *s0 = screens[0], *s4 = screens[4];
    screens[1][5] = 9;
    V_Init(); // again: screens 1..3 are fresh, 0 and 4 are kept
    EXPECT_EQ(screens[0], s0);
    EXPECT_EQ(screens[4], s4);
    EXPECT_EQ(screens[1][5], 0);
}

TEST(Gamma, CurvesMatchTheirFormulaAndTellingEntries)
{
    for (int k = 0; k < 5; k++)
    {
        double e = 1.0 - k / 8.0;
        for (int i = 0; i < 256; i++)
            ASSERT_EQ(gammatable[k][i], (int)std::floor(255.0 * std::pow((i + 1) / 256.0, e) + 0.5))
                << "curve " << k << " input " << i;
        for (int i = 1; i < 256; i++)
            EXPECT_GE(gammatable[k][i], gammatable[k][i - 1]);
        EXPECT_EQ(gammatable[k][255], 255);
    }
    const int inputs[11] = {0, 1, 16, 32, 64, 96, 128, 160, 192, 224, 255};
    const int telling[5][11] = {
        {1, 2, 17, 33, 65, 97, 128, 160, 192, 224, 255},
        {2, 4, 24, 42, 77, 109, 140, 170, 199, 228, 255},
        {4, 7, 33, 55, 91, 123, 153, 180, 206, 231, 255},
        {8, 12, 47, 71, 108, 139, 166, 191, 214, 235, 255},
        {16, 23, 66, 92, 128, 157, 181, 202, 221, 239, 255},
    };
    for (int k = 0; k < 5; k++)
        for (int j = 0; j < 11; j++)
            EXPECT_EQ(gammatable[k][inputs[j]], telling[k][j]) << "curve " << k << " input " << inputs[j];
    // Curve 0: index + 1 up to 127 (127.5 rounds up to 128), then the index.
    for (int i = 0; i < 128; i++)
        EXPECT_EQ(gammatable[0][i], i + 1);
    for (int i = 128; i < 256; i++)
        EXPECT_EQ(gammatable[0][i], i);
}

} // namespace

namespace
{

TEST(PatchDraw, ToolkitEncodedPicturesDrawAsTheirImage)
{
    // A full-screen image with a transparent hole and ragged transparent
    // runs, encoded by the WAD toolkit, drawn plain and flipped.
    wadkit::Image img(SCREENWIDTH, SCREENHEIGHT);
    for (int y = 0; y < SCREENHEIGHT; y++)
        for (int x = 0; x < SCREENWIDTH; x++)
        {
            img.at(x, y) = (uint8_t)(x * 7 + y * 3);
            if ((x > 100 && x < 140 && y > 50 && y < 90) || (x + y) % 17 == 0)
                img.clear(x, y);
        }
    auto lump = wadkit::encode_picture(img, 5, -7);
    for (bool flipped : {false, true})
    {
        Screens sc;
        V_DrawPatchGeneral(5, -7, 1, lump.data(), (int)lump.size(), flipped);
        for (int y = 0; y < SCREENHEIGHT; y++)
            for (int x = 0; x < SCREENWIDTH; x++)
            {
                int sx = flipped ? SCREENWIDTH - 1 - x : x;
                byte want = img.opaque(sx, y) ? img.at(sx, y) : BG;
                ASSERT_EQ(sc.at(1, x, y), want) << x << "," << y << (flipped ? " flipped" : "");
            }
    }
}

} // namespace
