// Level set-up from a WAD file: the marker and its ten lumps, level state
// reset, lump caching, and translucency tables named by lumps.
#include "test_mapfix.h"
#include "test_wad_util.h"

#include "d_player.h"
#include "g_game.h"
#include "i_system.h"
#include "p_tick.h"
#include "w_wad.h"

#include <gtest/gtest.h>

using namespace mapfix;
using namespace wadtest;

namespace
{
RowMap ThreeRooms()
{
    return RowMap({0, 300, 340, 700}, 0, 256, {{0, 128}, {40, 100}, {0, 128}}, {0, 1, 2});
}

// A map's eleven lumps (marker first) for a WAD image.
std::vector<Lump> MapLumps(const char *name, Map &m)
{
    m.Lumps();
    static const char *names[ML_COUNT] = {"", "THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",
                                          "SSECTORS", "NODES", "SECTORS", "REJECT", "BLOCKMAP"};
    std::vector<Lump> lumps = {L(name)};
    for (int i = ML_THINGS; i < ML_COUNT; i++)
        lumps.push_back({names[i], m.bytes[i]});
    return lumps;
}

void InitWad(const std::string &path)
{
    static std::string keep;
    keep = path;
    static const char *names[2];
    static int sources[2] = {source_pwad, 0};
    names[0] = keep.c_str();
    names[1] = nullptr;
    W_InitMultipleFiles(names, sources);
}

void PrintFatalAtExit()
{
    std::atexit([] { fprintf(stderr, "Error: %s\n", I_ErrorMessage()); });
}

struct SetupWadTest : ::testing::Test
{
    TempDir dir;
    void SetUp() override
    {
        Z_Init();
        demo_version = 203;
        static char arg0[] = "tavlin";
        static char *argv[] = {arg0, nullptr};
        myargc = 1;
        myargv = argv;
        deathmatch = 0;
        consoleplayer = 0;
        precache = false;
    }
};
} // namespace

TEST_F(SetupWadTest, SetupLevelLoadsTheMapAfterItsMarker)
{
    RowMap a = ThreeRooms();
    a.map.reject = {0x04, 0x00};
    RowMap b({0, 256}, 0, 256, {{8, 128}}, {0});
    // A lump named like a map lump in front must not be taken: the lumps
    // are found by position after the marker.
    std::vector<Lump> lumps = {{"SECTORS", std::vector<byte>(26 * 5)}};
    for (Lump &l : MapLumps("MAP01", a.map))
        lumps.push_back(l);
    for (Lump &l : MapLumps("MAP02", b.map))
        lumps.push_back(l);
    WriteBytes(dir / "maps.wad", WadImage(lumps));
    InitWad(dir / "maps.wad");

    gamemode = commercial;
    totalkills = totalitems = totalsecret = 7;
    players[0].killcount = players[1].itemcount = players[3].secretcount = 3;
    leveltime = 99;
    P_SetupLevel(1, 1, 0, sk_medium);

    EXPECT_EQ(numsectors, 3);
    EXPECT_EQ(numlines, 10);
    EXPECT_EQ(numsubsectors, 3);
    EXPECT_EQ(sectors[1].floorheight, 40 * FIXED_ONE);
    EXPECT_EQ(totalkills + totalitems + totalsecret, 0);
    EXPECT_EQ(players[0].killcount + players[1].itemcount + players[3].secretcount, 0);
    EXPECT_EQ(players[0].viewz, 1);
    EXPECT_EQ(leveltime, 0);
    EXPECT_EQ(wminfo.partime, 180);
    EXPECT_EQ(wminfo.maxfrags, 0);

    // REJECT stays in the zone for the level; the other lumps are released.
    int marker = W_GetNumForName("MAP01");
    ASSERT_NE(rejectmatrix, nullptr);
    EXPECT_EQ(rejectmatrixlength, 2u);
    EXPECT_EQ(rejectmatrix[0], 0x04);
    EXPECT_EQ(Z_BlockTag(rejectmatrix), PU_LEVEL);
    for (int i = ML_THINGS; i < ML_COUNT; i++)
    {
        if (i != ML_REJECT && lumpcache[marker + i])
        {
            EXPECT_EQ(Z_BlockTag(lumpcache[marker + i]), PU_CACHE) << i;
        }
    }

    // The next level replaces everything.
    P_SetupLevel(1, 2, 0, sk_medium);
    EXPECT_EQ(numsectors, 1);
    EXPECT_EQ(numsubsectors, 1);
    EXPECT_EQ(sectors[0].floorheight, 8 * FIXED_ONE);
    EXPECT_EQ(rejectmatrix, nullptr);
    EXPECT_EQ(lumpcache[marker + ML_REJECT], nullptr); // freed with the level

    // Episode and map name the marker outside the commercial game.
    gamemode = registered;
    std::vector<Lump> e = MapLumps("E2M3", a.map);
    WriteBytes(dir / "e.wad", WadImage(e));
    InitWad(dir / "e.wad");
    P_SetupLevel(2, 3, 0, sk_medium);
    EXPECT_EQ(numsectors, 3);
}

TEST_F(SetupWadTest, MarkerWithoutItsLumpsIsFatal)
{
    RowMap a = ThreeRooms();
    std::vector<Lump> lumps = MapLumps("E1M1", a.map);
    // Only three lumps follow the marker, and the six built-in lumps that
    // the directory keeps after the files: the marker is too near the end.
    lumps.resize(4);
    WriteBytes(dir / "short.wad", WadImage(lumps));
    InitWad(dir / "short.wad");
    gamemode = retail;
    EXPECT_EXIT(
        {
            PrintFatalAtExit();
            P_SetupLevel(1, 1, 0, sk_medium);
        },
        ::testing::ExitedWithCode(255), "P_SetupLevel: map E1M1 lacks some of its lumps");
    EXPECT_EXIT(
        {
            PrintFatalAtExit();
            P_SetupLevel(1, 2, 0, sk_medium);
        },
        ::testing::ExitedWithCode(255), "E1M2 not found");
}

TEST_F(SetupWadTest, TranslucentLinesTakeTablesFromLumps)
{
    RowMap r({0, 200, 400, 600, 800}, 0, 200, {{0, 128}, {0, 128}, {0, 128}, {0, 128}}, {0, 1, 2, 3});
    int a = r.boundaryline[1], b = r.boundaryline[2], c = r.boundaryline[3];
    // a: a 65536-byte table, tag 0. b: a table, tag 9, shared with wall 0.
    // c: a lump of another size is a texture name, so the default table.
    r.map.lines[a].special = 260;
    r.map.sides[r.map.lines[a].side0].mid = "GLASS";
    r.map.lines[b].special = 260;
    r.map.lines[b].tag = 9;
    r.map.lines[0].tag = 9;
    r.map.sides[r.map.lines[b].side0].mid = "SMOKE";
    r.map.lines[c].special = 260;
    r.map.sides[r.map.lines[c].side0].mid = "SMALL";
    // A fourth translucent line (1) whose right side is also the right side
    // of a later line (2) with special 1: the side carries 1, which is not
    // a table (it would name lump 0).
    r.map.lines[1].special = 260;
    r.map.lines[2].special = 1;
    r.map.lines[2].side0 = r.map.lines[1].side0;

    std::vector<Lump> lumps = {{"GLASS", std::vector<byte>(65536, 1)},
                               {"SMOKE", std::vector<byte>(65536, 2)},
                               {"SMALL", std::vector<byte>(100, 3)}};
    for (Lump &l : MapLumps("E1M1", r.map))
        lumps.push_back(l);
    WriteBytes(dir / "tran.wad", WadImage(lumps));
    InitWad(dir / "tran.wad");
    gamemode = retail;
    P_SetupLevel(1, 1, 0, sk_medium);

    int glass = W_CheckNumForName("GLASS"), smoke = W_CheckNumForName("SMOKE");
    ASSERT_GE(glass, 0);
    EXPECT_EQ(lines[a].tranlump, glass + 1);
    EXPECT_EQ(sides[lines[a].sidenum[0]].special, glass + 1);
    EXPECT_EQ(sides[lines[a].sidenum[0]].midtexture, 0);
    EXPECT_EQ(lines[b].tranlump, smoke + 1);
    EXPECT_EQ(lines[0].tranlump, smoke + 1);
    EXPECT_EQ(lines[c].tranlump, 0);
    EXPECT_EQ(sides[lines[c].sidenum[0]].special, 0);
    ASSERT_NE(W_LumpLength(0), 65536);
    EXPECT_EQ(sides[lines[1].sidenum[0]].special, 1);
    EXPECT_EQ(lines[1].tranlump, 0);
    EXPECT_EQ(lines[2].tranlump, -1);
    EXPECT_EQ(lines[3].tranlump, -1);
}

// A player in the game needs a start on the map: without one there is no
// body to think or to draw from, so the level is refused.
TEST_F(SetupWadTest, PlayerInGameWithoutAStartIsFatal)
{
    RowMap a = ThreeRooms(); // no things at all
    WriteBytes(dir / "nostart.wad", WadImage(MapLumps("MAP01", a.map)));
    InitWad(dir / "nostart.wad");
    gamemode = commercial;
    EXPECT_EXIT(
        {
            PrintFatalAtExit();
            playeringame[0] = true;
            P_SetupLevel(1, 1, 0, sk_medium);
            std::exit(0);
        },
        ::testing::ExitedWithCode(255), "map (MAP01|map01) has no start for player 1");
}
