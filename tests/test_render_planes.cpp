// Visplanes taken again from the pool: rows left in them by earlier frames
// must never show, and a plane splits only where a column is covered.
#include "test_render_util.h"

#include "r_plane.h"
#include "test_util.h"

using namespace rtest;

namespace
{
struct PlanePool : ::testing::Test
{
    Renderer r;
    void SetUp() override
    {
        PrintFatalAtExit();
        r.Start(StandardLumps());
        GridMap m;
        m.rows = {"##########", "#aabbccaa#", "#adddeeaa#", "#affggaaa#", "#aaaaaaaa#", "##########"};
        m.sectors = {{'a', 0, 128}, {'b', 16, 96}, {'c', -24, 160}, {'d', 32, 64},
                     {'e', 8, 200},  {'f', -8, 128}, {'g', 24, 144}};
        m.sectors[1].ceilingpic = "F_SKY1";
        m.sectors[4].ceilingpic = "F_SKY1";
        m.sectors[2].floorpic = "CEIL1";
        m.sectors[3].light = 96;
        m.sectors[5].light = 224;
        m.sectors[6].floor_xoffs = 8 << FIXED_SHIFT;
        BuildGrid(m);
    }

    // Fills every plane of the pool with covered rows over the whole width.
    static void DirtyPool()
    {
        R_ClearPlanes();
        for (int i = 0; i < 400; i++)
        {
            visplane_t *pl = R_CheckPlane(R_FindPlane(i << FIXED_SHIFT, 0, 0, 0, 0), 0, viewwidth - 1);
            for (int x = -1; x <= viewwidth; x++)
            {
                pl->top[x] = (uint16_t)((x * 7 + i) % 40);
                pl->bottom[x] = (uint16_t)(pl->top[x] + 30);
            }
        }
        R_ClearPlanes();
    }
};

TEST_F(PlanePool, FramesDoNotDependOnRowsLeftInThePool)
{
    struct View
    {
        int x, y, angle, eye;
    } views[] = {{100, 100, 0, 41}, {100, 100, 45, 41}, {560, 260, 180, 41}, {300, 120, 90, 41},
                 {200, 220, 300, 20}, {500, 80, 135, 20}, {96, 260, 330, 41}};
    for (const View &v : views)
    {
        std::vector<byte> clean = r.Render(v.x, v.y, v.angle, v.eye);
        int planes = R_CountPlanes();
        EXPECT_GT(planes, 3) << "view " << v.x << "," << v.y << " shows too few planes to tell";
        DirtyPool();
        EXPECT_EQ(r.Render(v.x, v.y, v.angle, v.eye), clean) << "view " << v.x << "," << v.y << " at " << v.angle;
        EXPECT_EQ(R_CountPlanes(), planes);
    }
}

TEST_F(PlanePool, SplitsOnlyWhereAColumnIsCovered)
{
    r.Render(100, 100, 0);
    DirtyPool();
    int floor1 = R_FlatNumForName("FLOOR1");

    // A plane with covered columns 12..18 and 47, spanning 10..60 (the
    // columns between its pieces were never covered).
    visplane_t *a = R_FindPlane(0, floor1, 160, 0, 0);
    ASSERT_EQ(R_CheckPlane(a, 10, 20), a);
    for (int x = 12; x <= 18; x++)
        a->top[x] = 5, a->bottom[x] = 9;
    ASSERT_EQ(R_CheckPlane(a, 45, 50), a);
    a->top[47] = 5, a->bottom[47] = 9;
    ASSERT_EQ(R_CheckPlane(a, 58, 60), a);
    for (int x = 10; x <= 60; x++)
    {
        if ((x < 12 || x > 18) && x != 47)
        {
            EXPECT_EQ(a->top[x], 0xffff) << "column " << x;
        }
    }

    struct Case
    {
        int start, stop;
        bool split;
    } cases[] = {
        {21, 44, false}, {19, 20, false}, {10, 11, false}, {48, 57, false}, {51, 60, false}, {25, 28, false},
        {18, 18, true},  {20, 47, true},  {40, 47, true},  {47, 52, true},  {0, 12, true},   {5, 70, true},
        {44, 47, true},  {11, 13, true},  {16, 30, true},  {47, 47, true},
    };
    for (const Case &c : cases)
    {
        visplane_t *pl = R_CheckPlane(a, c.start, c.stop);
        EXPECT_EQ(pl != a, c.split) << c.start << ".." << c.stop;
        EXPECT_EQ(a->minx, 10);
        EXPECT_EQ(a->maxx, 60);
        if (pl != a)
        {
            EXPECT_EQ(pl->minx, c.start);
            EXPECT_EQ(pl->maxx, c.stop);
            for (int x = c.start - 1; x <= c.stop + 1; x++)
                EXPECT_EQ(pl->top[x], 0xffff) << "new plane, column " << x;
        }
    }
    // The columns just outside the range stay uncovered.
    EXPECT_EQ(a->top[9], 0xffff);
    EXPECT_EQ(a->top[61], 0xffff);

    // Growing to both sides takes on uncovered columns only.
    ASSERT_EQ(R_CheckPlane(a, 2, 9), a);
    ASSERT_EQ(R_CheckPlane(a, 61, 75), a);
    EXPECT_EQ(a->minx, 2);
    EXPECT_EQ(a->maxx, 75);
    for (int x = 1; x <= 76; x++)
        EXPECT_EQ(a->top[x] != 0xffff, (x >= 12 && x <= 18) || x == 47) << "column " << x;

    // A plane that covers nothing yet, taking columns at the view's edges.
    visplane_t *b = R_FindPlane(8 << FIXED_SHIFT, floor1, 160, 0, 0);
    ASSERT_EQ(R_CheckPlane(b, 0, 3), b);
    ASSERT_EQ(R_CheckPlane(b, viewwidth - 9, viewwidth - 1), b);
    for (int x = -1; x <= viewwidth; x++)
        EXPECT_EQ(b->top[x], 0xffff) << "column " << x;
}

// Where the processor has them, the flats' columns are scanned 32 at a time
// with AVX2 or AVX-512 and the columns' view angles looked up eight at a
// time with AVX2: every path must make the same spans.
TEST_F(PlanePool, EveryScanPathDrawsTheSameFrames)
{
    const bool native_avx2 = drawers_avx2, native_avx512 = drawers_avx512;
    struct View
    {
        int x, y, angle, eye;
    } views[] = {{100, 100, 0, 41},   {100, 100, 45, 41}, {560, 260, 180, 41}, {300, 120, 90, 41},
                 {200, 220, 300, 20}, {500, 80, 135, 20}, {96, 260, 330, 41},  {320, 200, 270, 60}};
    for (const View &v : views)
    {
        drawers_avx2 = drawers_avx512 = false;
        const std::vector<byte> sse2 = r.Render(v.x, v.y, v.angle, v.eye);
        for (int path = 1; path <= 2; path++)
        {
            if ((path == 1 && !native_avx2) || (path == 2 && !native_avx512))
                continue;
            drawers_avx2 = true;
            drawers_avx512 = path == 2;
            EXPECT_EQ(r.Render(v.x, v.y, v.angle, v.eye), sse2)
                << (path == 2 ? "AVX-512" : "AVX2") << ", view " << v.x << "," << v.y << " at " << v.angle;
        }
    }
    drawers_avx2 = native_avx2;
    drawers_avx512 = native_avx512;
    if (!native_avx2 || !native_avx512)
        std::printf("This processor lacks AVX2 or AVX-512: not every scan path was compared here.\n");
}
} // namespace

namespace
{
// Skies seen above and below a low passage: a column shows rows of two sky
// planes with a wall and a flat between them. The sky rows of a frame must
// be exactly the rows of its sky planes, each pixel the sky texture's texel
// for its column and row, and nothing else may change with the sky.
struct SkyRows : ::testing::Test
{
    Renderer r;
    int sky1 = -1, sky2 = -1;
    void SetUp() override
    {
        PrintFatalAtExit();
        // A second sky of one colour (a ramp no wall or flat uses) shows
        // where the sky is drawn.
        std::vector<Lump> lumps = StandardLumps();
        std::vector<std::string> pnames = {"WALL1", "WALL72", "WIDE96", "STEPP", "GRATEP",
                                           "GLASSP", "MPATA", "MPATB", "SKYP", "SKY2P"};
        for (Lump &l : lumps)
            if (l.name == "PNAMES")
                l.data = Pnames(pnames);
            else if (l.name == "TEXTURE2")
                l.data = TextureLump({{"SKY1", 256, 128, {{"SKYP", 0, 0}}}, {"SKY2", 256, 128, {{"SKY2P", 0, 0}}}},
                                     pnames);
        lumps.push_back({"SKY2P", Picture(256, 128, 0, 0, [](int, int) { return Col(7, 9); })});
        r.Start(lumps);
        sky1 = R_TextureNumForName("SKY1");
        sky2 = R_TextureNumForName("SKY2");
        GridMap m;
        m.rows = {"########", "#bbbbbb#", "#bbbbbb#", "#bbbbbb#", "#bbbbbb#", "#bbbbbb#",
                  "#bbbbbb#", "#bbbbbb#", "#bbbbbb#", "#oooooo#", "#aaaaaa#", "#aaaaaa#",
                  "#aaaaaa#", "#aaaaaa#", "########"};
        m.sectors = {{'a', 0, 128}, {'o', 0, 80}, {'b', 0, 100}};
        m.sectors[0].ceilingpic = "F_SKY1";
        m.sectors[2].ceilingpic = "F_SKY1";
        m.sectors[1].light = 128;
        BuildGrid(m);
    }
    void TearDown() override { skytexture = sky1; }

    // The rows of the sky planes of the last frame, per view pixel.
    static std::vector<bool> SkyPlaneRows()
    {
        std::vector<bool> rows((size_t)viewwidth * viewheight);
        R_ForEachPlane(
            [](const visplane_t *pl, void *ctx) {
                if (pl->picnum != skyflatnum)
                    return;
                std::vector<bool> &rows = *(std::vector<bool> *)ctx;
                for (int x = pl->minx; x <= pl->maxx; x++)
                    if (pl->top[x] != 0xffff)
                        for (int y = pl->top[x]; y <= pl->bottom[x]; y++)
                            rows[(size_t)y * viewwidth + x] = true;
            },
            &rows);
        return rows;
    }
};

TEST_F(SkyRows, AreTheSkyPlanesRowsDrawnFromTheSkyTexture)
{
    struct View
    {
        int x, y, angle, eye;
    } views[] = {{224, 80, 90, 41}, {120, 70, 70, 30}, {400, 100, 115, 20}, {300, 150, 95, 41}};
    int split = 0; // columns with two separate sky runs
    for (const View &v : views)
    {
        SCOPED_TRACE("view " + std::to_string(v.x) + "," + std::to_string(v.y) + " at " + std::to_string(v.angle));
        skytexture = sky1;
        std::vector<byte> a = r.Render(v.x, v.y, v.angle, v.eye);
        std::vector<bool> sky = SkyPlaneRows();
        std::vector<byte> cleared = r.Render(v.x, v.y, v.angle, v.eye, 0, 0, 255); // shows undrawn pixels
        skytexture = sky2;
        std::vector<byte> b = r.Render(v.x, v.y, v.angle, v.eye);
        skytexture = sky1;

        int wrong = 0;
        for (int x = 0; x < viewwidth; x++)
        {
            const byte *texels = R_GetColumn(sky1, (int)((viewangle + xtoviewangle[x]) >> 22));
            int runs = 0;
            for (int y = 0; y < viewheight; y++)
            {
                size_t at = (size_t)(ylookup[y] + columnofs[x] - screens[0]);
                bool s = sky[(size_t)y * viewwidth + x];
                runs += s && (y == 0 || !sky[(size_t)(y - 1) * viewwidth + x]);
                uint32_t frac = (uint32_t)skytexturemid + (uint32_t)(y - centery) * (uint32_t)pspriteiscale;
                if (cleared[at] != a[at] ||
                    (s ? (b[at] >> 4 != 7 || a[at] != fullcolormap[texels[(frac >> FIXED_SHIFT) & 127]])
                       : (b[at] != a[at])))
                    if (wrong++ < 5)
                        ADD_FAILURE() << "column " << x << " row " << y << (s ? " (sky)" : "");
            }
            split += runs >= 2;
        }
        EXPECT_EQ(wrong, 0);
    }
    EXPECT_GT(split, 200) << "the views show too few columns with two sky runs to tell";
}
} // namespace
