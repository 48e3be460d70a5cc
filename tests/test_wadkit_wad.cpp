// WAD archives: byte layout, round trip and malformed input.
#include "wadkit/fixtures.h"
#include "wadkit/wad.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace wadkit;

TEST(WadkitWad, LayoutAndRoundTrip)
{
    Wad w(WadKind::iwad);
    w.add("demo1", {1, 2, 3});
    w.marker("F_START");
    w.add("FLOOR", Bytes(5, 7));
    Bytes b = w.serialize();
    // Header: id, count, directory after the 8 data bytes.
    ASSERT_EQ(b.size(), 12u + 8u + 3u * 16u);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 12), (Bytes{'I', 'W', 'A', 'D', 3, 0, 0, 0, 20, 0, 0, 0}));
    EXPECT_EQ(Bytes(b.begin() + 12, b.begin() + 15), (Bytes{1, 2, 3}));
    // First directory entry: filepos 12, size 3, name padded with NULs.
    EXPECT_EQ(Bytes(b.begin() + 20, b.begin() + 36),
              (Bytes{12, 0, 0, 0, 3, 0, 0, 0, 'D', 'E', 'M', 'O', '1', 0, 0, 0}));
    // The marker sits at the current data offset with size 0.
    EXPECT_EQ(Bytes(b.begin() + 36, b.begin() + 44), (Bytes{15, 0, 0, 0, 0, 0, 0, 0}));
    Wad r = Wad::parse(b);
    EXPECT_EQ(r.kind, WadKind::iwad);
    ASSERT_EQ(r.lumps.size(), 3u);
    EXPECT_EQ(r.lumps[0].name, "DEMO1");
    EXPECT_EQ(r.lumps[2].data, Bytes(5, 7));
    EXPECT_EQ(r.serialize(), b);
    EXPECT_EQ(r.index_of("floor"), 2);
    EXPECT_EQ(r.index_of("DEMO1", 1), -1);
}

TEST(WadkitWad, FindReturnsTheLastLumpOfAName)
{
    Wad w;
    w.add("STBAR", {1});
    w.add("STBAR", {2});
    ASSERT_NE(w.find("stbar"), nullptr);
    EXPECT_EQ(w.find("stbar")->data, Bytes{2});
    EXPECT_EQ(w.find("NOPE"), nullptr);
    EXPECT_THROW(w.get("NOPE"), Error);
}

TEST(WadkitWad, BadNamesAndMalformedFiles)
{
    Wad w;
    EXPECT_THROW(w.add("TOOLONGNAME", {}), Error);
    EXPECT_THROW(w.add("", {}), Error);
    EXPECT_THROW(w.add("A B", {}), Error);
    w.add("OK", {9, 9});
    Bytes good = w.serialize();

    Bytes badid = good;
    badid[0] = 'J';
    Bytes dir_out = good;
    dir_out[8] = 200; // directory beyond the end
    Bytes lump_out = good;
    lump_out[12 + 2 + 4] = 100; // lump size beyond the end
    Bytes negative = good;
    negative[7] = 0x80;
    Bytes truncated(good.begin(), good.begin() + 10);
    for (const Bytes *b : {&badid, &dir_out, &lump_out, &negative, &truncated})
        EXPECT_THROW(Wad::parse(*b), Error);
    EXPECT_THROW(Wad::load("/nonexistent/dir/x.wad"), Error);
}

TEST(WadkitWad, FixtureWadOnDisk)
{
    Wad w = fixture::make_wad(fixture::two_rooms_door());
    std::string path = fixture::write_temp(w, "wadtest");
    Wad r = Wad::load(path);
    std::remove(path.c_str());
    EXPECT_EQ(r.kind, WadKind::iwad);
    int map = r.index_of("MAP01");
    ASSERT_GE(map, 0);
    const char *order[] = {"THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",
                           "SSECTORS", "NODES", "SECTORS", "REJECT", "BLOCKMAP"};
    for (int i = 0; i < 10; i++)
        EXPECT_EQ(r.lumps[map + 1 + i].name, order[i]);
    for (const char *name : {"PLAYPAL", "COLORMAP", "PNAMES", "TEXTURE1", "F_START", "FLOOR", "CEIL",
                             "F_SKY1", "F_END"})
        EXPECT_NE(r.find(name), nullptr) << name;
    EXPECT_EQ(r.find("PLAYPAL")->data.size(), 14u * 768u);
    EXPECT_EQ(r.find("COLORMAP")->data.size(), 34u * 256u);
}
