// The renderer's data from untrusted lumps (texture directories, patch
// names, pictures, sprite frames, short flats and colour maps), name
// lookups, the translucency table and its cache file, visplanes, the view
// size and fatal checks of the frame.
#include "test_render_util.h"

#include "p_pspr.h"
#include "vornstat.h"
#include "r_bsp.h"
#include "r_plane.h"
#include "r_segs.h"
#include "test_util.h"

using namespace rtest;

namespace
{
std::vector<Lump> Replace(std::vector<Lump> lumps, const std::string &name, std::vector<byte> data)
{
    for (Lump &l : lumps)
        if (l.name == name)
            l.data = std::move(data);
    return lumps;
}

std::vector<Lump> Insert(std::vector<Lump> lumps, const std::string &before, Lump lump)
{
    for (size_t i = 0; i < lumps.size(); i++)
        if (lumps[i].name == before)
        {
            lumps.insert(lumps.begin() + i, std::move(lump));
            return lumps;
        }
    lumps.push_back(std::move(lump));
    return lumps;
}

std::vector<byte> Bytes(std::initializer_list<int> v)
{
    std::vector<byte> b;
    for (int x : v)
        b.push_back((byte)x);
    return b;
}

std::vector<byte> LE32(std::vector<byte> b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        b[at + i] = (byte)(v >> (8 * i));
    return b;
}

const std::vector<std::string> kPnames = {"WALL1", "WALL72", "WIDE96", "STEPP", "GRATEP",
                                          "GLASSP", "MPATA", "MPATB", "SKYP"};

struct FatalCase
{
    const char *what;
    std::function<std::vector<Lump>()> lumps;
    const char *message;
};

struct DataTest : ::testing::Test
{
    Renderer r;
    void SetUp() override { PrintFatalAtExit(); }
};

TEST_F(DataTest, HostileLumpsStopWithAClearError)
{
    const std::vector<Lump> base = StandardLumps();
    const FatalCase cases[] = {
        {"PNAMES count past the lump", [&] { return Replace(base, "PNAMES", LE32(Pnames(kPnames), 0, 1000)); },
         "R_InitTextures: bad PNAMES lump"},
        {"negative PNAMES count", [&] { return Replace(base, "PNAMES", LE32(Pnames(kPnames), 0, 0xffffffffu)); },
         "R_InitTextures: bad PNAMES lump"},
        {"texture count past the directory",
         [&] {
             std::vector<byte> t = TextureLump({{"A", 64, 64, {{"WALL1", 0, 0}}}}, kPnames);
             return Replace(base, "TEXTURE2", LE32(t, 0, 0x40000000));
         },
         "R_InitTextures: bad texture directory"},
        {"texture offset past the lump",
         [&] {
             std::vector<byte> t = TextureLump({{"A", 64, 64, {{"WALL1", 0, 0}}}}, kPnames);
             return Replace(base, "TEXTURE2", LE32(t, 4, 5000));
         },
         "R_InitTextures: bad texture directory"},
        {"texture record cut short",
         [&] {
             std::vector<byte> t = TextureLump({{"A", 64, 64, {{"WALL1", 0, 0}, {"WALL1", 8, 0}}}}, kPnames);
             t.resize(t.size() - 6);
             return Replace(base, "TEXTURE2", t);
         },
         "R_InitTextures: bad texture directory"},
        {"patch index out of range",
         [&] {
             std::vector<byte> t = TextureLump({{"BADIDX", 64, 64, {{"WALL1", 0, 0}}}}, kPnames);
             t[8 + 22 + 4] = 99;
             return Replace(base, "TEXTURE2", t);
         },
         "R_InitTextures: bad patch index 99 in texture BADIDX"},
        {"patch name without a lump",
         [&] {
             std::vector<std::string> names = kPnames;
             names.push_back("NOSUCH");
             std::vector<Lump> l = Replace(base, "PNAMES", Pnames(names));
             return Replace(l, "TEXTURE2", TextureLump({{"SKY1", 256, 128, {{"NOSUCH", 0, 0}}}}, names));
         },
         "1 errors\\."}, // after printing "Missing patch 9 in texture SKY1"
        {"zero-width texture",
         [&] { return Replace(base, "TEXTURE2", TextureLump({{"FLAT0", 0, 64, {{"WALL1", 0, 0}}}}, kPnames)); },
         "R_InitTextures: bad size 0x64 of texture FLAT0"},
        {"column without a patch",
         [&] { return Replace(base, "TEXTURE2", TextureLump({{"GAPPY", 128, 64, {{"WALL1", 0, 0}}}}, kPnames)); },
         "1 errors\\."}, // after printing "Column without a patch in texture GAPPY"
        {"patch column offset past the lump",
         [&] {
             std::vector<byte> p = Picture(64, 16, 0, 0, [](int, int) { return 7; });
             return Replace(base, "STEPP", LE32(p, 8 + 4 * 63, 100000));
         },
         "R_GenerateLookup: bad picture STEPP in texture STEP"},
        {"patch post running past the lump",
         [&] {
             std::vector<byte> p = Picture(64, 16, 0, 0, [](int, int) { return 7; });
             p[p.size() - 20] = 200; // the last column's post length
             return Replace(base, "STEPP", p);
         },
         "R_GenerateLookup: bad picture STEPP in texture STEP"},
        {"patch without its end marker",
         [&] {
             std::vector<byte> p = Picture(64, 16, 0, 0, [](int, int) { return 7; });
             p.pop_back();
             return Replace(base, "STEPP", p);
         },
         "R_GenerateLookup: bad picture STEPP in texture STEP"},
        {"patch header only",
         [&] { return Replace(base, "STEPP", Bytes({64, 0, 16, 0, 0, 0, 0, 0})); },
         "R_GenerateLookup: bad picture STEPP in texture STEP"},
        {"sprite picture with a bad column",
         [&] {
             std::vector<byte> p = Picture(24, 40, 12, 40, [](int, int) { return 3; });
             return Replace(base, "BRITA0", LE32(p, 8, 0x7fffffff));
         },
         "R_InitSpriteLumps: bad sprite picture BRITA0"},
        {"empty sprite picture", [&] { return Replace(base, "BRITB0", {}); },
         "R_InitSpriteLumps: bad sprite picture BRITB0"},
        {"frame letter beyond the last",
         [&] { return Insert(base, "S_END", {"ROTA^0", Picture(8, 8, 0, 0, [](int, int) { return 1; })}); },
         "R_InstallSpriteLump: Bad frame characters in lump"},
        {"rotation digit beyond 8",
         [&] { return Insert(base, "S_END", {"ROTAB9", Picture(8, 8, 0, 0, [](int, int) { return 1; })}); },
         "R_InstallSpriteLump: Bad frame characters in lump"},
        {"directional frame missing rotations",
         [&] { return Insert(base, "S_END", {"ROTAB1", Picture(8, 8, 0, 0, [](int, int) { return 1; })}); },
         "R_InitSprites: Sprite ROTA frame B is missing rotations"},
        {"frame without pictures",
         [&] { return Insert(base, "S_END", {"ROTAC0", Picture(8, 8, 0, 0, [](int, int) { return 1; })}); },
         "R_InitSprites: No patches found for ROTA frame B"},
        {"short palette for the translucency table",
         [&] {
             std::vector<Lump> l = Replace(base, "PLAYPAL", std::vector<byte>(700));
             return Replace(l, "TRANMAP", {});
         },
         "R_InitTranMap: PLAYPAL is too short"},
    };
    for (const FatalCase &c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<Lump> lumps = c.lumps();
        EXPECT_EXIT(r.Start(lumps), ::testing::ExitedWithCode(255), c.message);
    }
}

TEST_F(DataTest, NameLookupsAndTextureGeometry)
{
    std::vector<Lump> lumps = StandardLumps();
    // A second WALL72 in TEXTURE2: the first definition wins.
    lumps = Replace(lumps, "TEXTURE2",
                    TextureLump({{"SKY1", 256, 128, {{"SKYP", 0, 0}}}, {"WALL72", 64, 64, {{"WALL1", 0, 0}}}},
                                kPnames));
    r.Start(lumps);
    EXPECT_EQ(R_CheckTextureNumForName("-"), 0);
    EXPECT_EQ(R_CheckTextureNumForName("-ANYTHING"), 0);
    EXPECT_EQ(R_CheckTextureNumForName("NOSUCH"), -1);
    int wall72 = R_CheckTextureNumForName("wall72");
    EXPECT_EQ(wall72, 2);
    EXPECT_EQ(R_CheckTextureNumForName("WALL72"), wall72);
    EXPECT_EQ(textureheight[wall72], 72 << FIXED_SHIFT);
    EXPECT_EQ(R_CheckTextureNumForName("SKY1"), numtextures - 2);
    int wide = R_TextureNumForName("WIDE96");
    EXPECT_EQ(texturewidthmask[wide], 63);
    // Column 64 of the 96-wide texture is column 0 again.
    EXPECT_EQ(R_GetColumn(wide, 64), R_GetColumn(wide, 0));
    EXPECT_EQ(R_GetColumn(wide, -1), R_GetColumn(wide, 63));
    EXPECT_EXIT(R_TextureNumForName("NOPE"), ::testing::ExitedWithCode(255), "R_TextureNumForName: NOPE not found");

    EXPECT_EQ(R_FlatNumForName("FLOOR2"), R_FlatNumForName("FLOOR1") + 1);
    EXPECT_EXIT(R_FlatNumForName("WALL1"), ::testing::ExitedWithCode(255), "R_FlatNumForName: WALL1 not found");
    EXPECT_EQ(R_ColormapNumForName("colormap"), 0);
    EXPECT_EQ(R_ColormapNumForName("NOSUCH"), -1);
    EXPECT_GT(R_ColormapNumForName("WATERMAP"), 0);
}

// A multi-patch texture's gaps stay transparent in its post lists; a patch
// shorter than its texture is built into the composite, so the wall drawer
// never reads past the patch lump; a tall multi-patch texture's post lists
// stay inside their room.
TEST_F(DataTest, CompositeColumnsAndShortPatches)
{
    std::vector<Lump> lumps = StandardLumps();
    lumps = Replace(lumps, "TEXTURE2",
                    TextureLump({{"SKY1", 256, 128, {{"SKYP", 0, 0}}},
                                 {"STRETCH", 64, 128, {{"STEPP", 0, 0}}},
                                 {"TALLMULT", 64, 300, {{"MPATA", 0, 0}, {"MPATB", 0, 250}, {"GRATEP", 0, 120}}}},
                                kPnames));
    r.Start(lumps);

    // Posts of every column of every texture stay inside the column's data
    // and the solid drawer may read the texture's height from it.
    for (int t = 0; t < numtextures; t++)
    {
        const int height = textureheight[t] >> FIXED_SHIFT;
        for (int c = 0; c < textures[t]->width; c++)
        {
            const byte *col = R_GetColumn(t, c) - 3;
            int rows = 0;
            while (col[0] != 0xff)
            {
                ASSERT_LT(col[0], height) << textures[t]->name << " column " << c;
                rows += col[1];
                col += col[1] + 4;
                ASSERT_LT(rows, 4096);
            }
            volatile byte last = R_GetColumn(t, c)[height - 1]; // inside its lump or block
            (void)last;
        }
    }

    // MULTI: columns 48..63 are covered only by patch A's top and bottom
    // rows and patch B's right part, so rows 16..47 there are a gap.
    int multi = R_TextureNumForName("MULTI");
    const byte *col = R_GetColumn(multi, 20) - 3; // patch A only: two posts
    EXPECT_EQ(col[0], 0);
    EXPECT_EQ(col[1], 16);
    EXPECT_EQ(col[16 + 4], 48);
    const byte *mixed = R_GetColumn(multi, 40) - 3; // A's posts and B's column 8 fill it
    EXPECT_EQ(mixed[0], 0);
    EXPECT_EQ(mixed[1], 64);
    const byte *gap = R_GetColumn(multi, 50) - 3; // A's posts only (B's column 18 is empty)
    EXPECT_EQ(gap[0], 0);
    EXPECT_EQ(gap[1], 16);
    EXPECT_EQ(gap[20], 48);
    EXPECT_EQ(gap[20 + 1], 16);
    EXPECT_EQ(gap[20 + 20], 0xff);
}

// The zone may purge any patch lump or composite block between two frames:
// a column asked for afterwards comes from the re-read lump or the rebuilt
// block, with the same posts and pixels, never from the freed memory.
TEST_F(DataTest, ColumnsAreFoundAgainAfterTheZonePurgesTheirData)
{
    std::vector<Lump> lumps = StandardLumps();
    lumps = Replace(lumps, "TEXTURE2",
                    TextureLump({{"SKY1", 256, 128, {{"SKYP", 0, 0}}},
                                 {"TALLMULT", 64, 300, {{"MPATA", 0, 0}, {"MPATB", 0, 250}, {"GRATEP", 0, 120}}}},
                                kPnames));
    r.Start(lumps);

    // Each column's post list and its height in pixel rows.
    auto column_bytes = [](int t, int c) {
        const int height = textureheight[t] >> FIXED_SHIFT;
        const byte *col = R_GetColumn(t, c) - 3;
        const byte *p = col;
        while (p[0] != 0xff)
            p += p[1] + 4;
        const byte *end = p + 1 > col + 3 + height ? p + 1 : col + 3 + height;
        return std::vector<byte>(col, end);
    };
    std::vector<std::vector<byte>> before;
    for (int t = 0; t < numtextures; t++)
        for (int c = 0; c < textures[t]->width; c++)
            before.push_back(column_bytes(t, c));

    for (int round = 0; round < 2; round++)
    {
        Z_FreeTags(PU_CACHE, PU_CACHE);
        size_t k = 0;
        for (int t = 0; t < numtextures; t++)
            for (int c = 0; c < textures[t]->width; c++)
                ASSERT_EQ(column_bytes(t, c), before[k++]) << textures[t]->name << " column " << c;
    }
}

TEST_F(DataTest, ShortFlatsColormapsAndTranmapAreUsedSafely)
{
    std::vector<Lump> lumps = StandardLumps();
    lumps = Replace(lumps, "FLOOR2", std::vector<byte>(1000, 0x44));
    lumps = Replace(lumps, "COLORMAP", std::vector<byte>(256 * 10, 0x21));
    lumps = Replace(lumps, "TRANMAP", std::vector<byte>(1000, 0x12));
    r.Start(lumps);

    const byte *flat = R_FlatData(R_FlatNumForName("FLOOR2"), PU_CACHE);
    EXPECT_EQ(flat[999], 0x44);
    EXPECT_EQ(flat[1000], 0);
    EXPECT_EQ(flat[4095], 0);
    EXPECT_EQ(colormaps[0][9 * 256 + 255], 0x21);
    EXPECT_EQ(colormaps[0][33 * 256 + 5], 5); // the missing tables are the identity
    // The short TRANMAP lump was not taken: a table was computed.
    ASSERT_NE(main_tranmap, nullptr);
    EXPECT_NE(main_tranmap[5], 0x12);

    // Render a view over the short flat in the standard map; the address
    // sanitizer checks the reads.
    GridMap m;
    m.rows = {"#####", "#aaa#", "#aaa#", "#####"};
    m.sectors = {{'a', 0, 128}};
    m.sectors[0].floorpic = "FLOOR2";
    m.sectors[0].light = 0;
    BuildGrid(m);
    const std::vector<byte> &f = r.Render(96, 96, 30, 41, 33);
    // The middle of the bottom row is floor: the flat's bytes or its zero
    // padding, through the identity table.
    for (int x = 140; x < 180; x++)
        ASSERT_TRUE(f[(viewheight - 1) * SCREENWIDTH + x] == 0x44 || f[(viewheight - 1) * SCREENWIDTH + x] == 0) << x;
}

TEST_F(DataTest, TranslucencyTableIsComputedCachedAndInvalidated)
{
    std::vector<Lump> lumps = Replace(StandardLumps(), "TRANMAP", {});
    tran_filter_pct = 66;
    r.Start(lumps);
    ASSERT_NE(main_tranmap, nullptr);

    // The nearest palette colour to the weighted mix (ties to the higher
    // number), by squared distance.
    const std::vector<byte> pal = Palette();
    auto nearest = [&](int b, int f, int pct) {
        int64_t w1 = pct * 4096 / 100, w2 = 4096 - w1;
        int best = 255;
        int64_t bestd = INT64_MAX;
        for (int c = 255; c >= 0; c--)
        {
            int64_t d = 0;
            for (int k = 0; k < 3; k++)
            {
                int64_t diff = 4096 * (int64_t)pal[c * 3 + k] - (w1 * pal[f * 3 + k] + w2 * pal[b * 3 + k]);
                d += diff * diff;
            }
            if (d < bestd)
                bestd = d, best = c;
        }
        return best;
    };
    for (int b = 0; b < 256; b += 7)
        for (int f = 0; f < 256; f += 5)
            ASSERT_EQ(main_tranmap[b * 256 + f], nearest(b, f, 66)) << b << " " << f;

    const std::string cache = r.dir / "tranmap.dat";
    std::vector<byte> file;
    {
        std::ifstream in(cache, std::ios::binary);
        file.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_EQ(file.size(), 1u + 768 + 65536);
    EXPECT_EQ(file[0], 66);
    EXPECT_TRUE(std::equal(pal.begin(), pal.begin() + 768, file.begin() + 1));
    EXPECT_TRUE(std::equal(main_tranmap, main_tranmap + 65536, file.begin() + 769));

    // The same settings read the cache (eight dots instead of the progress);
    // a planted table shows that the file, not a computation, was used.
    std::vector<byte> planted = file;
    planted[769 + 1234] ^= 0xff;
    WriteFile(cache, planted);
    ::testing::internal::CaptureStdout();
    R_InitTranMap(1);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "........");
    EXPECT_EQ(main_tranmap[1234], planted[769 + 1234]);

    // Another percentage recomputes and rewrites the file.
    tran_filter_pct = 30;
    ::testing::internal::CaptureStdout();
    R_InitTranMap(1);
    out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "........"); // one dot per 32 background colours
    EXPECT_EQ(main_tranmap[200 * 256 + 17], nearest(200, 17, 30));
    {
        std::ifstream in(cache, std::ios::binary);
        file.assign(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_EQ(file[0], 30);
    EXPECT_TRUE(std::equal(main_tranmap, main_tranmap + 65536, file.begin() + 769));
    tran_filter_pct = 66;
}

TEST_F(DataTest, TranmapLumpIsUsedAsIsAndDisabledTranslucencyMakesNoTable)
{
    r.Start(StandardLumps());
    std::vector<byte> want = SimpleTranmap();
    ASSERT_NE(main_tranmap, nullptr);
    EXPECT_TRUE(std::equal(want.begin(), want.end(), main_tranmap));
    EXPECT_FALSE(fs::exists(r.dir / "tranmap.dat"));
}

TEST_F(DataTest, NoTableWhileTranslucencyIsOff)
{
    // Start() turns translucency on; start the renderer by hand here.
    std::vector<Lump> lumps = Replace(StandardLumps(), "TRANMAP", {});
    r.argv0 = r.dir / "tavlin";
    r.args = {r.argv0.data(), nullptr};
    myargc = 1;
    myargv = r.args.data();
    std::string wad = r.dir / "render.wad";
    WriteFile(wad, WadBytes(lumps));
    const char *files[] = {wad.c_str(), nullptr};
    const int sources[] = {source_pwad, 0};
    W_InitMultipleFiles(files, sources);
    translucency = 0;
    R_Init();
    EXPECT_EQ(main_tranmap, nullptr);
    EXPECT_FALSE(fs::exists(r.dir / "tranmap.dat"));
    R_InitTranMap(0); // the cheat turning translucency on
    EXPECT_NE(main_tranmap, nullptr);
    EXPECT_TRUE(fs::exists(r.dir / "tranmap.dat"));
}

TEST_F(DataTest, ViewSizes)
{
    r.Start(StandardLumps());
    struct
    {
        int blocks, width, height, x, y;
    } cases[] = {{10, 320, 168, 0, 0}, {11, 320, 200, 0, 0}, {9, 288, 144, 16, 12}, {3, 96, 48, 112, 60},
                 {7, 224, 112, 48, 28}};
    for (auto &c : cases)
    {
        R_SetViewSize(c.blocks);
        EXPECT_TRUE(setsizeneeded);
        R_ExecuteSetViewSize();
        EXPECT_FALSE(setsizeneeded);
        EXPECT_EQ(scaledviewwidth, c.width);
        EXPECT_EQ(viewheight, c.height);
        EXPECT_EQ(viewwindowx, c.x);
        EXPECT_EQ(viewwindowy, c.y);
        EXPECT_EQ(centerxfrac, (c.width / 2) << FIXED_SHIFT);
        EXPECT_EQ(pspritescale, FIXED_ONE * c.width / 320);
        // The field of view spans the window: the edge columns look 45
        // degrees to each side (within one fine angle).
        EXPECT_EQ(viewangletox[(ANGLE_90 + clipangle) >> ANGLE_TO_FINE_SHIFT], 0);
        EXPECT_GT(clipangle, ANGLE_45 - (1u << ANGLE_TO_FINE_SHIFT));
        EXPECT_LE(clipangle, ANGLE_45 + (1u << ANGLE_TO_FINE_SHIFT));
        EXPECT_EQ(screenheightarray[c.width - 1], c.height);
    }
}

TEST_F(DataTest, VisplanesShareSkiesAndSplitOnOverlap)
{
    r.Start(StandardLumps());
    GridMap m;
    m.rows = {"###", "#a#", "###"};
    m.sectors = {{'a', 0, 128}};
    BuildGrid(m);
    r.Render(96, 96, 0);
    R_ClearPlanes();
    int floor1 = R_FlatNumForName("FLOOR1");

    // All skies map together, whatever their height and light.
    visplane_t *sky = R_FindPlane(256 << FIXED_SHIFT, skyflatnum, 200, 0, 0);
    EXPECT_EQ(R_FindPlane(-40 << FIXED_SHIFT, skyflatnum, 16, 0, 0), sky);
    EXPECT_NE(R_FindPlane(0, skyflatnum, 16, 8 << FIXED_SHIFT, 0), sky); // offsets still count

    // Same flat and height, other scroll offsets: separate planes.
    visplane_t *a = R_FindPlane(0, floor1, 160, 0, 0);
    visplane_t *b = R_FindPlane(0, floor1, 160, 0, 4 << FIXED_SHIFT);
    EXPECT_NE(a, b);
    EXPECT_EQ(R_FindPlane(0, floor1, 160, 0, 0), a);

    // Two column ranges that overlap in no covered column stay one plane;
    // a covered overlap gives a new plane with the same values.
    EXPECT_EQ(R_CheckPlane(a, 10, 20), a);
    for (int x = 10; x <= 20; x++)
        a->top[x] = 5, a->bottom[x] = 9;
    EXPECT_EQ(R_CheckPlane(a, 30, 40), a);
    EXPECT_EQ(a->minx, 10);
    EXPECT_EQ(a->maxx, 40);
    visplane_t *c = R_CheckPlane(a, 15, 35);
    EXPECT_NE(c, a);
    EXPECT_EQ(c->height, a->height);
    EXPECT_EQ(c->picnum, a->picnum);
    EXPECT_EQ(c->minx, 15);
    EXPECT_EQ(c->maxx, 35);
    EXPECT_EQ(R_FindPlane(0, floor1, 160, 0, 0), c); // the newest is found first
}

TEST_F(DataTest, FrameFatalsAndColormapChoice)
{
    std::vector<Lump> lumps = StandardLumps();
    lumps.push_back({"C_START", {}});
    lumps.push_back({"TINTRED", TintColormap(1)});
    lumps.push_back({"C_END", {}});
    r.Start(lumps);
    GridMap m;
    m.rows = {"#####", "#aab#", "#####", "###c#", "#####"};
    m.sectors = {{'a', 0, 128}, {'b', 0, 128}, {'c', 0, 128}};
    m.sectors[0].heightsec = 'c';
    m.sectors[1].light = 96;
    BuildGrid(m);

    // A control sector naming a colour map past the loaded ones shows the
    // standard colour map; a valid one tints the view.
    std::vector<byte> plain = r.Render(96, 224, 0);
    sectors[2].midmap = 99;
    EXPECT_EQ(r.Render(96, 224, 0), plain);
    sectors[2].midmap = R_ColormapNumForName("TINTRED");
    std::vector<byte> tinted = r.Render(96, 224, 0);
    EXPECT_NE(tinted, plain);
    for (int x = 0; x < viewwidth; x++)
        ASSERT_EQ(tinted[100 * SCREENWIDTH + x] >> 4, 1);
    sectors[2].midmap = 0;

    // A node child naming a subsector past the count is fatal.
    ASSERT_GT(numnodes, 0);
    nodes[numnodes - 1].children[0] = (uint16_t)(NF_SUBSECTOR | 77);
    nodes[numnodes - 1].children[1] = (uint16_t)(NF_SUBSECTOR | 77);
    EXPECT_EXIT(R_RenderPlayerView(&players[0]), ::testing::ExitedWithCode(255),
                "R_Subsector: ss 77 with numss = " + std::to_string(numsubsectors));
}

// Every wall the viewer sees is marked for the automap, even when fully
// clipped vertically; a two-sided line between identical sectors draws
// nothing and hides nothing.
TEST_F(DataTest, MappedFlagsAndInvisibleLines)
{
    r.Start(StandardLumps());
    GridMap m;
    m.rows = {"#######", "#aabbc#", "#######"};
    m.sectors = {{'a', 0, 128}, {'b', 0, 128}, {'c', 0, 128}};
    m.sectors[2].floorpic = "FLOOR2";
    BuildGrid(m);
    for (int i = 0; i < numlines; i++)
        lines[i].flags &= ~ML_MAPPED;
    r.Render(96, 96, 0);
    int seen = 0;
    for (int i = 0; i < numlines; i++)
    {
        const line_t &l = lines[i];
        if (l.dx != 0)
            continue;
        if (l.v1->x == (320 << FIXED_SHIFT) || l.v1->x == (384 << FIXED_SHIFT))
        {
            // b|c has no tiers (same heights) but is stored for its flats;
            // the east wall is one-sided.
            EXPECT_TRUE(l.flags & ML_MAPPED) << "line at x " << (l.v1->x >> 16);
            seen++;
        }
        if (l.v1->x == (192 << FIXED_SHIFT))
        {
            EXPECT_FALSE(l.flags & ML_MAPPED); // a|b is skipped before any wall is stored
        }
    }
    EXPECT_EQ(seen, 2);
    // The a|b line draws nothing: the frame equals that of one sector.
    std::vector<byte> split = r.frame;
    GridMap one = m;
    one.rows = {"#######", "#aaaac#", "#######"};
    BuildGrid(one);
    EXPECT_EQ(r.Render(96, 96, 0), split);
}
} // namespace

namespace
{
int heap_calls;
void *CountingAlloc(size_t n)
{
    heap_calls++;
    return malloc(n);
}

// Once the per-frame arrays have grown to what the views need, frames
// allocate nothing.
TEST_F(DataTest, SteadyStateFramesAllocateNothing)
{
    r.Start(StandardLumps());
    GridMap m;
    m.rows = {"##########", "#aabbccdd#", "#aabbccdd#", "#aaaaaaaa#", "##########"};
    m.sectors = {{'a', 0, 128}, {'b', 16, 112}, {'c', -16, 160}, {'d', 0, 96}};
    m.sectors[2].ceilingpic = "F_SKY1";
    m.mids = {{'a', 'b', "GRATE", 0}};
    for (int i = 0; i < 10; i++)
        m.things.push_back({100 + i * 45, 150, INT32_MIN, i * 40, TSPR_ROTA, 0, i % 3 ? 0u : (uint32_t)MF_SHADOW});
    BuildGrid(m);
    const int views[][3] = {{100, 100, 30}, {300, 120, 90}, {500, 100, 150}, {560, 180, 200}, {200, 210, 300}};
    for (auto &v : views)
        r.Render(v[0], v[1], v[2]);

    heap_calls = 0;
    Z_SetHeapAllocator(CountingAlloc);
    for (int pass = 0; pass < 3; pass++)
        for (auto &v : views)
            r.Render(v[0], v[1], v[2]);
    EXPECT_EQ(heap_calls, 0);
    Z_Free(Z_Malloc(16, PU_STATIC, nullptr)); // the counter does see zone blocks
    EXPECT_EQ(heap_calls, 1);
    Z_SetHeapAllocator(malloc);
}
} // namespace

namespace
{
// The frame file of -shotat: an 8-bit BMP, bottom-up rows, BGR palette.
TEST(ShotFile, ScreenIsWrittenAsAnIndexedBMP)
{
    rtest::TempDir dir;
    std::vector<byte> screen(SCREENWIDTH * SCREENHEIGHT);
    for (size_t i = 0; i < screen.size(); i++)
        screen[i] = (byte)(i % 251);
    std::vector<byte> pal(768);
    for (int i = 0; i < 768; i++)
        pal[i] = (byte)(i * 7);
    std::string path = dir / "shot.bmp";
    ASSERT_TRUE(R_WriteScreenBMP(path.c_str(), screen.data(), pal.data()));
    std::ifstream in(path, std::ios::binary);
    std::vector<byte> f((std::istreambuf_iterator<char>(in)), {});
    ByteReader r(f.data(), f.size(), "bmp");
    EXPECT_EQ(r.u8(), 'B');
    EXPECT_EQ(r.u8(), 'M');
    EXPECT_EQ(r.u32le(), f.size());
    r.skip(4);
    uint32_t dataofs = r.u32le();
    EXPECT_EQ(r.u32le(), 40u);
    EXPECT_EQ(r.s32le(), SCREENWIDTH);
    EXPECT_EQ(r.s32le(), SCREENHEIGHT);
    EXPECT_EQ(r.u16le(), 1);
    EXPECT_EQ(r.u16le(), 8);
    ASSERT_EQ(f.size(), dataofs + SCREENWIDTH * SCREENHEIGHT);
    // Palette entry 5 as blue, green, red, 0.
    EXPECT_EQ(f[54 + 5 * 4 + 0], pal[5 * 3 + 2]);
    EXPECT_EQ(f[54 + 5 * 4 + 2], pal[5 * 3 + 0]);
    // The first row in the file is the bottom screen row.
    EXPECT_EQ(f[dataofs + 7], screen[(SCREENHEIGHT - 1) * SCREENWIDTH + 7]);
    EXPECT_EQ(f[dataofs + (SCREENHEIGHT - 1) * SCREENWIDTH + 9], screen[9]);
}
} // namespace

namespace
{
// The hall-of-mirrors detector flashes the area no wall or plane covers.
TEST_F(DataTest, HallOfMirrorsFlash)
{
    r.Start(StandardLumps());
    GridMap m;
    m.rows = {"###", "#a#", "###"};
    m.sectors = {{'a', 0, 128}};
    BuildGrid(m);
    R_PrecacheLevel(); // flats, textures and sprites of the level into the cache
    autodetect_hom = 1;
    lastshottic = -1000;
    // From inside the wall next to the room, looking away from it, nothing
    // covers the view.
    Store().map.rows = {"###", "aa#", "###"}; // let the viewpoint check pass
    for (int tic : {3, 15})
    {
        gametic = tic;
        const std::vector<byte> &f = r.Render(32, 96, 180, 41, 0, 0, 77);
        int flash = 0;
        for (int y = 0; y < viewheight; y++)
            for (int x = 0; x < viewwidth; x++)
                flash += f[y * SCREENWIDTH + x] == (tic % 20 <= 8 ? 176 : 0);
        EXPECT_EQ(flash, viewwidth * viewheight) << "tic " << tic;
    }
    // Shortly after a shot the warning face sits in the middle of the view.
    gametic = 3;
    lastshottic = gametic - 10;
    const std::vector<byte> &f = r.Render(32, 96, 180, 41, 0, 0, 77);
    int face = 0;
    for (int y = viewheight / 2 - 24; y < viewheight / 2 + 23; y++)
        for (int x = viewwidth / 2 - 24; x < viewwidth / 2 + 23; x++)
            face += f[y * SCREENWIDTH + x] >= 84 && f[y * SCREENWIDTH + x] <= 140;
    EXPECT_GT(face, 200);
    autodetect_hom = 0;
}
} // namespace

namespace
{
// The background around a smaller view: the tiled flat and the border
// pictures in screen 1, copied around (never into) the view window.
TEST_F(DataTest, BackScreenAndViewBorder)
{
    std::vector<Lump> lumps = StandardLumps();
    lumps = Insert(lumps, "F_END", {"FLOOR7_2", Flat([](int x, int y) { return (x + 3 * y) & 255; })});
    const char *names[] = {"brdr_t", "brdr_b", "brdr_l", "brdr_r", "brdr_tl", "brdr_tr", "brdr_bl", "brdr_br"};
    for (int i = 0; i < 8; i++)
        lumps.push_back({names[i], Picture(8, 8, 0, 0, [i](int, int) { return 200 + i; })});
    gamemode = registered;
    r.Start(lumps, 7); // 224 x 112 at (48, 28)
    V_Init();
    screens[0] = r.frame.data();
    R_FillBackScreen();

    // Tiled flat away from the border; border pictures next to the window.
    EXPECT_EQ(screens[1][5 * SCREENWIDTH + 7], (7 + 3 * 5) & 255);
    EXPECT_EQ(screens[1][(64 + 5) * SCREENWIDTH + 64 + 7], (7 + 3 * 5) & 255);
    EXPECT_EQ(screens[1][(viewwindowy - 1) * SCREENWIDTH + viewwindowx + 100], 200);           // top
    EXPECT_EQ(screens[1][(viewwindowy + viewheight) * SCREENWIDTH + viewwindowx + 100], 201); // bottom
    EXPECT_EQ(screens[1][(viewwindowy + 50) * SCREENWIDTH + viewwindowx - 1], 202);           // left
    EXPECT_EQ(screens[1][(viewwindowy + 50) * SCREENWIDTH + viewwindowx + viewwidth], 203);   // right
    EXPECT_EQ(screens[1][(viewwindowy - 1) * SCREENWIDTH + viewwindowx - 1], 204);            // corners
    EXPECT_EQ(screens[1][(viewwindowy + viewheight) * SCREENWIDTH + viewwindowx + viewwidth], 207);

    std::fill(r.frame.begin(), r.frame.end(), 9);
    R_DrawViewBorder();
    for (int y = 0; y < SCREENHEIGHT - 32; y++)
        for (int x = 0; x < SCREENWIDTH; x++)
        {
            bool inside = x >= viewwindowx && x < viewwindowx + viewwidth && y >= viewwindowy &&
                          y < viewwindowy + viewheight;
            size_t i = (size_t)y * SCREENWIDTH + x;
            ASSERT_EQ(r.frame[i], inside ? 9 : screens[1][i]) << x << "," << y;
        }
    // The status bar rows are left alone.
    EXPECT_EQ(r.frame[(SCREENHEIGHT - 1) * SCREENWIDTH], 9);
}
} // namespace
