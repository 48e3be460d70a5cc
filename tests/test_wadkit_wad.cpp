// WAD archives: byte layout, round trip and malformed input.
#include "wadkit/fixtures.h"
#include "wadkit/mapdata.h"
#include "wadkit/texture.h"
#include "wadkit/wad.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

using namespace wadkit;

TEST(WadkitWad, LayoutAndRoundTrip)
{
    Wad w(WadKind::iwad);
    // Names are stored in upper case: this lump comes back as DEMO1.
    w.add("demo1", {1, 2, 3});
    w.marker("F_START");
    w.add("FLOOR", Bytes(5, 7));
    Bytes b = w.serialize();
    // Header: id, count, directory after the 8 data bytes.
    ASSERT_EQ(b.size(), 12u + 8u + 3u * 16u);
    // The directory offset is 20: 12 header bytes plus 3 + 0 + 5 bytes of data.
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
    // Lookups ignore case, and the second argument is the index to start from, so DEMO1 at index 0
    // is not found from 1.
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
    // For a missing name, find returns a null pointer while get throws.
    EXPECT_THROW(w.get("NOPE"), Error);
}

TEST(WadkitWad, BadNamesAndMalformedFiles)
{
    Wad w;
    EXPECT_THROW(w.add("TOOLONGNAME", {}), Error);
    EXPECT_THROW(w.add("", {}), Error);
    EXPECT_THROW(w.add("A B", {}), Error);
    w.add("OK", {9, 9});
    // The file is 30 bytes: a 12-byte header, 2 data bytes, and one 16-byte directory entry at 14.
    // Each copy below is damaged in one place.
    Bytes good = w.serialize();

    Bytes badid = good;
    badid[0] = 'J';
    Bytes dir_out = good;
    dir_out[8] = 200; // directory beyond the end
    Bytes lump_out = good;
    lump_out[12 + 2 + 4] = 100; // lump size beyond the end
    Bytes negative = good;
    // Byte 7 is the top byte of the lump count, so this sets its sign bit.
    negative[7] = 0x80;
    Bytes truncated(good.begin(), good.begin() + 10);
    for (const Bytes *b : {&badid, &dir_out, &lump_out, &negative, &truncated})
        EXPECT_THROW(Wad::parse(*b), Error);
    EXPECT_THROW(Wad::load("/nonexistent/dir/x.wad"), Error);
    // A map marker too close to the end of the directory.
    Wad cut;
    cut.marker("MAP01");
    cut.add("THINGS", {});
    EXPECT_THROW(decode_map(cut, "map01"), Error);
}

TEST(WadkitWad, FixtureWadOnDisk)
{
    Wad w = fixture::make_wad(fixture::two_rooms_door());
    std::string path = fixture::write_temp(w, "wadtest");
    Wad r = Wad::load(path);
    // The file goes before the checks, so a failing assertion cannot leave it behind; everything
    // after uses the loaded copy.
    std::remove(path.c_str());
    EXPECT_EQ(r.kind, WadKind::iwad);
    int map = r.index_of("MAP01");
    ASSERT_GE(map, 0);
    // The engine finds a map's lumps by their position after the marker, so the order matters as
    // much as the names.
    const char *order[] = {"THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",
                           "SSECTORS", "NODES", "SECTORS", "REJECT", "BLOCKMAP"};
    for (int i = 0; i < 10; i++)
        EXPECT_EQ(r.lumps[map + 1 + i].name, order[i]);
    for (const char *name : {"PLAYPAL", "COLORMAP", "PNAMES", "TEXTURE1", "F_START", "FLOOR", "CEIL",
                             "F_SKY1", "F_END"})
        EXPECT_NE(r.find(name), nullptr) << name;
    // PLAYPAL is 14 palettes of 256 colours at 3 bytes each; COLORMAP is 34 tables of 256 bytes.
    EXPECT_EQ(r.find("PLAYPAL")->data.size(), 14u * 768u);
    EXPECT_EQ(r.find("COLORMAP")->data.size(), 34u * 256u);
}

TEST(WadkitWad, FixturesUseOnlyBaseResourceNames)
{
    Wad res = fixture::base_resources();
    std::vector<std::string> pnames = read_pnames(res.get("PNAMES").data);
    std::vector<std::string> textures, flats;
    // Texture records hold patch numbers, so PNAMES must be read first to turn them into names.
    for (const TextureDef &t : read_texture_lump(res.get("TEXTURE1").data, pnames))
        textures.push_back(t.name);
    for (const std::string &p : pnames)
        EXPECT_NE(res.find(p), nullptr) << "patch " << p;
    // The markers themselves are not flats, so the range leaves out both.
    for (int i = res.index_of("F_START") + 1; i < res.index_of("F_END"); i++)
        flats.push_back(res.lumps[i].name);
    CompileOptions o;
    // The options keep pointers to these vectors, which must therefore outlive the compile calls.
    o.known_textures = &textures;
    o.known_flats = &flats;
    for (MapBuilder b : {fixture::room(), fixture::two_rooms_door(), fixture::lift(), fixture::step(24),
                         fixture::window(), fixture::sky_room(), fixture::grid_map(4, 4, 1)})
    {
        EXPECT_NO_THROW(compile_map(b.desc(), o));
        int players = 0;
        // Type 1 is the first player's start; each fixture must hold exactly one.
        for (const ThingDesc &t : b.desc().things)
            players += t.type == 1;
        EXPECT_EQ(players, 1);
    }
}

TEST(WadkitWad, CommandLineTool)
{
    // The process id keeps test runs going on at the same time out of each other's files.
    std::string dir = std::filesystem::temp_directory_path() / ("wadtool_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string tool = std::string(TAVLIN_BINARY_DIR) + "/wadtool";
    ASSERT_TRUE(std::filesystem::exists(tool)) << tool << " is missing: build the wadtool target";
    {
        FILE *f = std::fopen((dir + "/m.txt").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("sector hall\n  v 0 0\n  v 0 256\n  v 256 256\n  v 256 0\nend\nthing player1 64 64\n", f);
        std::fclose(f);
        f = std::fopen((dir + "/bad.txt").c_str(), "w");
        // Two points enclose no area, so this sector must be refused.
        std::fputs("sector hall\n  v 0 0\n  v 0 256\nend\n", f);
        std::fclose(f);
    }
    auto run = [&](const std::string &args) {
        // Output and errors go to one file that each run overwrites, so a message must be read
        // before the next run. A result of 0 means the command succeeded.
        return std::system((tool + " " + args + " >" + dir + "/out.txt 2>&1").c_str());
    };
    ASSERT_EQ(run("compile " + dir + "/m.txt -o " + dir + "/m.wad --name MAP05"), 0);
    Wad w = Wad::load(dir + "/m.wad");
    EXPECT_EQ(w.kind, WadKind::pwad);
    EXPECT_EQ(w.lumps[0].name, "MAP05");
    EXPECT_EQ(run("list " + dir + "/m.wad"), 0);
    EXPECT_EQ(run("extract " + dir + "/m.wad LINEDEFS -o " + dir + "/l.bin"), 0);
    EXPECT_EQ(read_file(dir + "/l.bin"), w.get("LINEDEFS").data);
    EXPECT_EQ(run("check " + dir + "/m.wad MAP05"), 0);
    EXPECT_NE(run("compile " + dir + "/bad.txt -o " + dir + "/b.wad"), 0);
    Bytes msg = read_file(dir + "/out.txt");
    std::string text(msg.begin(), msg.end());
    EXPECT_NE(text.find("bad.txt:1:"), std::string::npos) << text;
    EXPECT_NE(run("extract " + dir + "/m.wad NOSUCH -o " + dir + "/x.bin"), 0);
    std::filesystem::remove_all(dir);
}
