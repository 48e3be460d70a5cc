// The column and span drawers against simple reference implementations, and
// masked post drawing with clip arrays.
#include "r_draw.h"
#include "r_main.h"
#include "r_things.h"
#include "test_util.h"
#include "v_video.h"
#include "vorndef.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// Gives each test its own frame and light tables and points the drawers' globals at them, since
// the drawers take their input from globals and not from arguments. The frame must keep its size
// and storage during a test: screens[0] holds its bare address, and ylookup holds row addresses
// inside it.
struct DrawFixture : ::testing::Test
{
    std::vector<byte> frame = std::vector<byte>(SCREENWIDTH * SCREENHEIGHT);
    std::vector<byte> colormap = std::vector<byte>(34 * 256);

    // screens[0] must be set before SetView, because R_InitBuffer works out the row addresses from
    // it. The factor 7 is odd, so within one map of 256 entries each texel gets a different colour
    // and a wrong texel cannot pass as the right one.
    void SetUp() override
    {
        screens[0] = frame.data();
        SetView(SCREENWIDTH, 168);
        for (size_t i = 0; i < colormap.size(); i++)
            colormap[i] = (byte)((i * 7 + 3) & 255);
        fullcolormap = colormap.data();
        dc_colormap = colormap.data();
        Fill();
    }

    // Sets the view size and the centre that follows from it, then lets R_InitBuffer place the
    // window. With the default height of 168, centery is 84, the row at which a column shows
    // exactly dc_texturemid.
    void SetView(int w, int h)
    {
        viewwidth = scaledviewwidth = w;
        viewheight = h;
        centerx = w / 2;
        centery = h / 2;
        centerxfrac = centerx << 16;
        centeryfrac = centery << 16;
        R_InitBuffer(w, h);
    }

    // A background pattern so that every write is visible.
    void Fill()
    {
        for (size_t i = 0; i < frame.size(); i++)
            frame[i] = (byte)(i * 13 + 5);
    }

    // Takes view coordinates and adds the window's corner, so it stays right for windows smaller
    // than the screen.
    byte &At(int x, int y) { return frame[(size_t)(y + viewwindowy) * SCREENWIDTH + viewwindowx + x]; }
};

// Rounds towards minus infinity, where C++ division rounds towards zero. For -1 / 65536 the
// quotient is 0 with a remainder of -1, and the differing signs turn it into -1: the row above row
// 0.
int64_t FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Result in 0..b-1 for a positive b: -1 modulo 72 gives 71, the last row of the texture.
int64_t FloorMod(int64_t a, int64_t b)
{
    int64_t m = a % b;
    return m < 0 ? m + b : m;
}

// Texture row shown at view row y: (texturemid + (y - centery) * iscale) in
// whole rows, wrapped by the texture height (0: not wrapped).
int64_t RefRow(fixed_t mid, fixed_t iscale, int y, int yl, int texheight)
{
    // Worked in 64 bits so that large mids and steps cannot overflow. For height 72, mid -5000 and
    // step 1.5, view row 10 lies 74 rows above the centre: -5000 - 111 = -5111, which wraps to
    // texture row 1.
    int64_t f = (int64_t)mid + (int64_t)(yl - centery) * iscale + (int64_t)(y - yl) * iscale;
    int64_t row = FloorDiv(f, 65536);
    return texheight ? FloorMod(row, texheight) : row;
}

struct ColumnCase
{
    int texheight;
    fixed_t texturemid;
    fixed_t iscale;
    int yl, yh, x;
};

// In the last case the sum is still -85/65536 at row 0 and reaches 0 only at row 85, so rows 0 to
// 84 show texel 15 and the rest texel 0.
const ColumnCase column_cases[] = {
    {128, 100 << 16, 1 << 16, 0, 167, 0},              // one texel per row
    {128, -5000 << 16, 1 << 16, 0, 167, 319},         // far negative mid wraps through the mask
    {72, 100 << 16, 1 << 16, 0, 167, 5},              // non-power-of-two height
    {72, -5000 << 16, 3 << 15, 10, 150, 7},           // negative mid, 1.5 rows per row
    {72, 37 << 16 | 1234, 0x2aaa, 3, 160, 11},        // magnified
    {72, 0, 100 << 16, 0, 167, 12},                   // a step larger than the height
    {200, 99 << 16, 3 * 65536 + 123, 20, 100, 100},   // tall, odd step
    {3, 1 << 15, 0x10000, 0, 167, 200},               // tiny height
    {1, 0, 0x12345, 0, 167, 201},                     // one row
    {64, 1 << 30, 1 << 16, 50, 50, 300},              // a single pixel, huge mid
    {256, 12345678, 0xffff, 1, 2, 31},                // two pixels (the unrolled loop's odd case)
    {16, -1, 1, 0, 167, 40},                          // crawling step
};

TEST_F(DrawFixture, ColumnDrawersMatchReference)
{
    for (const ColumnCase &c : column_cases)
    {
        SCOPED_TRACE(::testing::Message() << "height " << c.texheight << " mid " << c.texturemid << " iscale "
                                          << c.iscale << " rows " << c.yl << ".." << c.yh);
        // Exactly texheight bytes, so that a read past the column shows
        // under the address sanitizer.
        std::vector<byte> source(c.texheight);
        // 31 is odd, so no two rows of a column of up to 256 texels share a value.
        for (int i = 0; i < c.texheight; i++)
            source[i] = (byte)(i * 31 + 17);

        // Drawer 0 is the opaque one, drawer 1 the translucent one. The background is filled
        // afresh for each, as the translucent result depends on the pixel already there.
        for (int drawer = 0; drawer < 2; drawer++)
        {
            Fill();
            std::vector<byte> before = frame;
            std::vector<byte> tl(65536);
            // The table must tell its two indexes apart: background 5 with colour 2 gives 5 ^ 6 =
            // 3, while the swapped pair gives 2 ^ 15 = 13.
            for (int i = 0; i < 65536; i++)
                tl[i] = (byte)((i >> 8) ^ (i * 3));
            tranmap = tl.data();

            dc_source = source.data();
            dc_texheight = c.texheight;
            dc_texturemid = c.texturemid;
            dc_iscale = c.iscale;
            dc_yl = c.yl;
            dc_yh = c.yh;
            dc_x = c.x;
            if (drawer == 0)
                R_DrawColumn();
            else
                R_DrawTLColumn();

            // Walks the whole screen, including the rows below the view, so a stray write anywhere
            // in the frame is caught.
            for (int y = 0; y < SCREENHEIGHT; y++)
                for (int x = 0; x < SCREENWIDTH; x++)
                {
                    size_t i = (size_t)y * SCREENWIDTH + x;
                    int vy = y - viewwindowy, vx = x - viewwindowx;
                    if (vx == c.x && vy >= c.yl && vy <= c.yh)
                    {
                        byte lit = colormap[source[RefRow(c.texturemid, c.iscale, vy, c.yl, c.texheight)]];
                        // The background picks the row of 256 and the lit colour the entry in it.
                        // The background comes from the copy taken before drawing, as the frame
                        // has been overwritten by now.
                        byte want = drawer == 0 ? lit : tl[before[i] * 256 + lit];
                        ASSERT_EQ(frame[i], want) << "drawer " << drawer << " at row " << vy;
                    }
                    else
                        ASSERT_EQ(frame[i], before[i]) << "drawer " << drawer << " wrote outside at " << x << "," << y;
                }
        }
    }
}

TEST_F(DrawFixture, UnwrappedAndTranslatedColumns)
{
    // Height 0 reads the source straight, with no wrapping.
    std::vector<byte> source(400);
    for (int i = 0; i < 400; i++)
        source[i] = (byte)(i ^ 0x5a);
    std::vector<byte> translation(256);
    for (int i = 0; i < 256; i++)
        translation[i] = (byte)(255 - i);

    for (fixed_t iscale : {1 << 16, 0x18000, 0x9000})
    {
        for (int translated = 0; translated < 2; translated++)
        {
            Fill();
            dc_source = source.data();
            dc_texheight = 0;
            // Cancels the centre term, so view row y shows texel 7 + y * iscale. At the largest
            // step, 1.5, row 150 reads texel 232, well inside the 400 bytes; with no wrapping,
            // nothing else would keep the reads in range.
            dc_texturemid = (int)(centery * (int64_t)iscale) + (7 << 16);
            dc_iscale = iscale;
            dc_translation = translation.data();
            dc_yl = 2;
            dc_yh = 150;
            dc_x = 9;
            translated ? R_DrawTranslatedColumn() : R_DrawColumn();
            for (int y = dc_yl; y <= dc_yh; y++)
            {
                byte texel = source[RefRow(dc_texturemid, iscale, y, dc_yl, 0)];
                // Translation comes before lighting: the texel is recoloured first and the result
                // looked up in the colormap.
                ASSERT_EQ(At(9, y), colormap[translated ? translation[texel] : texel]) << "row " << y;
            }
        }
    }
}

// A yh below yl means no pixels. Both one below (a count of zero) and two below (a negative count)
// are tried.
TEST_F(DrawFixture, EmptyColumnsDrawNothing)
{
    std::vector<byte> source(128, 1);
    std::vector<byte> before = frame;
    dc_source = source.data();
    dc_texheight = 128;
    dc_x = 5;
    dc_yl = 10;
    dc_yh = 9;
    R_DrawColumn();
    R_DrawTLColumn();
    R_DrawTranslatedColumn();
    dc_yh = 8;
    R_DrawFuzzColumn();
    EXPECT_EQ(frame, before);
}

// Each EXPECT_EXIT runs its call in a child process, so the fatal exit leaves this process and its
// globals as they were. The expected messages contain the view's size, 320 by 168, and change with
// it.
TEST_F(DrawFixture, ColumnOutsideTheViewIsFatal)
{
    PrintFatalAtExit();
    std::vector<byte> source(128, 1);
    dc_source = source.data();
    dc_texheight = 128;
    dc_x = 3;
    dc_yl = 0;
    dc_yh = viewheight; // one row past the view
    EXPECT_EXIT(R_DrawColumn(), ::testing::ExitedWithCode(255), "R_DrawColumn: 0 to 168 at 3");
    dc_yh = 10;
    dc_x = viewwidth;
    EXPECT_EXIT(R_DrawColumn(), ::testing::ExitedWithCode(255), "R_DrawColumn: 0 to 10 at 320");
    // dc_yl is still 0, but the message says 1: the fuzz drawer moves the top row inside the view
    // before it checks the range.
    dc_x = -1;
    EXPECT_EXIT(R_DrawFuzzColumn(), ::testing::ExitedWithCode(255), "R_DrawFuzzColumn: 1 to 10 at -1");
}

TEST_F(DrawFixture, FuzzDarkensNeighboursAndCarriesItsPosition)
{
    // Rows 0 and the last view row are never written: the neighbours read
    // stay inside the view.
    std::vector<byte> ref = frame;
    // Works in place on ref, so a row may read a neighbour that was darkened just before, as in
    // the frame itself. The position is passed by reference because it runs on from one column to
    // the next.
    auto ref_fuzz = [&](int x, int yl, int yh, int &pos) {
        if (yl == 0)
            yl = 1;
        if (yh == viewheight - 1)
            yh = viewheight - 2;
        for (int y = yl; y <= yh; y++)
        {
            size_t i = (size_t)(y + viewwindowy) * SCREENWIDTH + viewwindowx + x;
            ref[i] = colormap[6 * 256 + ref[i + fuzzoffset[pos]]];
            pos = (pos + 1) % FUZZTABLE;
        }
    };

    SetView(256, 128); // a smaller, centred window
    Fill();
    ref = frame;
    fuzzpos = 47;
    int pos = 47;
    // Covers clipping at both ends: rows 0 to 127 become 1 to 126. The column with only row 0
    // becomes empty and must leave fuzzpos alone, and 126 to 127 leaves one row.
    const int cols[][3] = {{0, 0, 127}, {1, 5, 20}, {255, 100, 127}, {2, 0, 0}, {3, 126, 127}};
    for (const auto &c : cols)
    {
        dc_x = c[0];
        dc_yl = c[1];
        dc_yh = c[2];
        R_DrawFuzzColumn();
        ref_fuzz(c[0], c[1], c[2], pos);
        EXPECT_EQ(fuzzpos, pos);
    }
    EXPECT_EQ(frame, ref);
    // Neither the row above nor the row below the window was changed.
    for (int x = 0; x < 256; x++)
    {
        EXPECT_EQ(frame[(size_t)(viewwindowy - 1) * SCREENWIDTH + viewwindowx + x],
                  (byte)(((viewwindowy - 1) * SCREENWIDTH + viewwindowx + x) * 13 + 5));
    }
}

TEST_F(DrawFixture, SpansMatchPackedReference)
{
    std::vector<byte> flat(4096);
    // A step in x changes the value by 5 and a step in y by 65 (modulo 256), so swapped
    // coordinates show up.
    for (int i = 0; i < 4096; i++)
        flat[i] = (byte)(i * 5 + (i >> 6));
    ds_source = flat.data();
    ds_colormap = colormap.data() + 256 * 3;

    struct SpanCase
    {
        fixed_t xfrac, yfrac, xstep, ystep;
        // The second case starts at x -200 and y 77, which wrap to texel 56, 13. In the fifth,
        // both steps are a whole flat and pack to 0, so all seven pixels show texel 63, 63.
        int x1, x2, y;
    } cases[] = {
        {0, 0, 1 << 16, 0, 0, 319, 0},
        {-(200 << 16), 77 << 16, 3 << 14, -(1 << 13), 5, 300, 100},
        {123456789, -987654321, -0x12345, 0x23456, 17, 17, 167},
        {1 << 20, 1 << 20, 0x400, 0x400, 10, 12, 50},
        {-1, -1, -(64 << 16), 64 << 16, 0, 6, 1},
        {0x7fffffff, 0x7fffffff, 0x10001, -0x10001, 100, 107, 2},
    };
    for (const SpanCase &c : cases)
    {
        Fill();
        std::vector<byte> before = frame;
        ds_xfrac = c.xfrac;
        ds_yfrac = c.yfrac;
        ds_xstep = c.xstep;
        ds_ystep = c.ystep;
        ds_x1 = c.x1;
        ds_x2 = c.x2;
        ds_y = c.y;
        R_DrawSpan();

        // x and y in 6.10 fixed point share one 32-bit register, x in the
        // high half; both wrap at 64.
        uint32_t p0 = (((uint32_t)c.xfrac << 10) & 0xffff0000u) | (((uint32_t)(c.yfrac >> 6)) & 0xffffu);
        uint32_t s = (((uint32_t)c.xstep << 10) & 0xffff0000u) | (((uint32_t)(c.ystep >> 6)) & 0xffffu);
        for (int x = 0; x < SCREENWIDTH; x++)
            for (int y = 0; y < SCREENHEIGHT; y++)
            {
                size_t i = (size_t)y * SCREENWIDTH + x;
                int vx = x - viewwindowx, vy = y - viewwindowy;
                if (vy == c.y && vx >= c.x1 && vx <= c.x2)
                {
                    // The halves are added as one number, so a y that overflows its 16 bits
                    // carries into the lowest fraction bit of x, 1/1024 texel. Stepping x and y
                    // separately would lose that carry and could differ from the drawer.
                    uint32_t p = p0 + (uint32_t)(vx - c.x1) * s;
                    // The top six bits of each half are the whole texel, 0 to 63; the ten below
                    // are the fraction.
                    int tx = p >> 26, ty = (p >> 10) & 63;
                    ASSERT_EQ(frame[i], ds_colormap[flat[ty * 64 + tx]]) << "column " << vx;
                }
                else
                    ASSERT_EQ(frame[i], before[i]);
            }
    }
}

// The three tables lie one after another, 256 entries each. Colour 120 becomes 104, 72 and 40 in
// turn, keeping its place in the ramp; colours outside 112 to 127 map to themselves.
TEST_F(DrawFixture, TranslationTablesRecolourTheGreenRamp)
{
    R_InitTranslationTables();
    for (int i = 0; i < 256; i++)
    {
        bool green = i >= 112 && i <= 127;
        EXPECT_EQ(translationtables[i], green ? 96 + (i & 15) : i);
        EXPECT_EQ(translationtables[256 + i], green ? 64 + (i & 15) : i);
        EXPECT_EQ(translationtables[512 + i], green ? 32 + (i & 15) : i);
    }
}

// Smaller windows are centred in the 168 rows above the status bar, not in all 200: a height of
// 144 gives (168 - 144) / 2 = 12. A full-width window starts at the top.
TEST_F(DrawFixture, ViewWindowPlacement)
{
    struct
    {
        int w, h, x, y;
    } cases[] = {{320, 168, 0, 0}, {320, 200, 0, 0}, {288, 144, 16, 12}, {96, 48, 112, 60}};
    for (auto &c : cases)
    {
        R_InitBuffer(c.w, c.h);
        EXPECT_EQ(viewwindowx, c.x);
        EXPECT_EQ(viewwindowy, c.y);
        EXPECT_EQ(columnofs[c.w - 1], c.x + c.w - 1);
        EXPECT_EQ(ylookup[c.h - 1], screens[0] + (c.y + c.h - 1) * SCREENWIDTH);
    }
}

// Masked posts: clipped by the floor and ceiling clip arrays, gaps left
// transparent, nothing read outside the posts.
TEST_F(DrawFixture, MaskedColumnPostsAndClips)
{
    // Two posts: rows 2..5 and rows 10..11.
    std::vector<byte> column = {2, 4, 0, 11, 12, 13, 14, 0, 10, 2, 0, 21, 22, 0, 0xff};
    // These values clip nothing: both limits are exclusive, so drawing may run from row 0 to
    // viewheight - 1.
    std::vector<int16_t> floorc(MAX_SCREEN_WIDTH, (int16_t)viewheight), ceilc(MAX_SCREEN_WIDTH, -1);
    // The second post covers rows 60 to 67; the limit 64 leaves 60 to 63, its first texel. The
    // first post covers rows 28 to 43; the limit 28 leaves 29 to 43.
    floorc[4] = 20 + 10 * 4 + 4; // cuts the second post's lower half
    ceilc[4] = 20 + 2 * 4;       // cuts the first post's top rows
    mfloorclip = floorc.data();
    mceilingclip = ceilc.data();
    colfunc = R_DrawColumn;

    spryscale = 4 << 16; // four screen rows per texel
    sprtopscreen = 20 << 16;
    // Must be the inverse of spryscale: four rows per texel is a quarter texel per row.
    dc_iscale = 1 << 14;
    dc_texturemid = (centery - 20) << 14; // texel 0 at screen row 20
    std::vector<byte> before = frame;
    dc_x = 4;
    R_DrawMaskedColumn(column.data());
    EXPECT_EQ(dc_texturemid, (centery - 20) << 14); // restored

    for (int y = 0; y < viewheight; y++)
    {
        int texel = (y - 20) >> 2;
        byte want = frame[0];
        bool drawn = false;
        // The texels of a post follow its start row, its length and one pad byte, so the first
        // post's begin at index 3 and the second's at 11.
        if (y >= 20 && texel >= 2 && texel <= 5 && y > ceilc[4])
            want = colormap[column[3 + texel - 2]], drawn = true;
        if (y >= 20 && texel >= 10 && texel <= 11 && y < floorc[4])
            want = colormap[column[11 + texel - 10]], drawn = true;
        size_t i = (size_t)(y + viewwindowy) * SCREENWIDTH + viewwindowx + 4;
        EXPECT_EQ(frame[i], drawn ? want : before[i]) << "row " << y;
    }
}
} // namespace
