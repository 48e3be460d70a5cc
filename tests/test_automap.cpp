// The automap of a fixture room (a locked door, a teleporter, a secret, two
// monsters and a key): the colour rules, grid and marks, zoom limits, pan
// and follow keys, and the scale of a map wider than 32767 units. Images of
// the whole screen are compared with tests/golden/ (TAVLIN_UPDATE_GOLDEN=1
// stores them).
#include "test_hud_util.h"

#include "r_defs.h"
#include "vorndata.h"

using namespace hudtest;

namespace
{
struct Automap : ::testing::Test
{
    player_t *p = &players[0];
    void SetUp() override
    {
        AM_Reset();
        StartEngine();
        StartLevel();
    }
    static bool Key(int type, int code)
    {
        event_t ev = hudtest::Key(type, code);
        return AM_Responder(&ev);
    }
    void Tick(int n = 1)
    {
        for (int i = 0; i < n; i++)
        {
            ST_Ticker();
            AM_Ticker();
            HU_Ticker();
            gametic++;
        }
    }
    static void MapAllLines()
    {
        for (int i = 0; i < numlines; i++)
            lines[i].flags |= ML_MAPPED;
    }
    // The number of pixels of colour c in the automap drawn alone.
    static int Count(int c)
    {
        memset(screens[0], 0, SCREENWIDTH * SCREENHEIGHT);
        AM_Drawer();
        int n = 0;
        for (int i = 0; i < SCREENWIDTH * 168; i++)
            n += screens[0][i] == c;
        return n;
    }
};
} // namespace

TEST_F(Automap, SeenLinesGridAndMarks)
{
    MapAllLines();
    ASSERT_TRUE(Key(ev_keydown, key_map));
    EXPECT_TRUE(automapactive);
    EXPECT_FALSE(viewactive);
    Tick();
    Compose();
    ExpectGoldenRows("automap_seen");
    // Each rule has its colour: walls, the floor step of the secret (drawn
    // as a secret boundary), the locked blue door, the teleporter.
    EXPECT_GT(Count(mapcolor_wall), 0);
    EXPECT_GT(Count(mapcolor_secr), 0);
    EXPECT_GT(Count(mapcolor_bdor), 0);
    EXPECT_GT(Count(mapcolor_tele), 0);
    EXPECT_EQ(Count(mapcolor_fchg), 0);

    // Grid and twelve marks, panned a little (not following any more).
    EXPECT_TRUE(Key(ev_keydown, key_map_grid));
    EXPECT_STREQ(p->message, "Grid ON");
    EXPECT_TRUE(Key(ev_keydown, key_map_follow));
    EXPECT_STREQ(p->message, "Follow Mode OFF");
    for (int i = 0; i < 12; i++)
    {
        EXPECT_TRUE(Key(ev_keydown, key_map_right));
        Tick(3);
        Key(ev_keyup, key_map_right);
        EXPECT_TRUE(Key(ev_keydown, key_map_mark));
    }
    EXPECT_EQ(markpointnum, 12);
    EXPECT_GE(markpointnum_max, 12);
    EXPECT_STREQ(p->message, "Marked Spot 11");
    Tick();
    Compose();
    ExpectGoldenRows("automap_grid_marks");

    EXPECT_TRUE(Key(ev_keydown, key_map_clear));
    EXPECT_EQ(markpointnum, 0);
    EXPECT_STREQ(p->message, "All Marks Cleared");

    // Without the secret colour the secret's step is a floor change.
    EXPECT_TRUE(Key(ev_keydown, key_map_gobig));
    mapcolor_secr = 0;
    EXPECT_GT(Count(mapcolor_fchg), 0);

    EXPECT_TRUE(Key(ev_keydown, key_map));
    EXPECT_FALSE(automapactive);
    EXPECT_TRUE(viewactive);
}

TEST_F(Automap, ComputerMapAndCheatModes)
{
    // Nothing seen yet: only the player arrow.
    Key(ev_keydown, key_map);
    Tick();
    EXPECT_EQ(Count(mapcolor_wall), 0);
    EXPECT_EQ(Count(mapcolor_unsn), 0);

    // The computer map: unseen lines with height changes in their colour.
    p->powers[pw_allmap] = 1;
    Compose();
    ExpectGoldenRows("automap_computer_map");
    EXPECT_EQ(Count(mapcolor_wall), 0);
    EXPECT_GT(Count(mapcolor_unsn), 0);

    // The cheat: every line, then every thing (the blue card as a cross in
    // its colour, the rest as triangles).
    p->powers[pw_allmap] = 0;
    ddt_cheating = 1;
    Compose();
    ExpectGoldenRows("automap_cheat_lines");
    ddt_cheating = 2;
    Compose();
    ExpectGoldenRows("automap_cheat_things");
    EXPECT_GT(Count(mapcolor_sprt), 0);

    // Secrets shown only once found: not found yet, so the secret's step is
    // an ordinary floor change; once found, the boundary colour.
    map_secret_after = 1;
    EXPECT_EQ(Count(mapcolor_secr), 0);
    for (int i = 0; i < numsectors; i++)
        if (sectors[i].special == 9)
            sectors[i].special = 0;
    EXPECT_GT(Count(mapcolor_secr), 0);
}

TEST_F(Automap, ZoomStopsAtItsLimits)
{
    MapAllLines();
    Key(ev_keydown, key_map);
    EXPECT_TRUE(Key(ev_keydown, key_map_zoomin));
    Tick(200);
    Key(ev_keyup, key_map_zoomin);
    Compose();
    ExpectGoldenRows("automap_zoom_max");
    std::vector<byte> in = Rows(0, 168);
    Tick(5); // no zoom key held: nothing changes
    Compose();
    EXPECT_EQ(Rows(0, 168), in);

    EXPECT_TRUE(Key(ev_keydown, key_map_zoomout));
    Tick(400);
    Key(ev_keyup, key_map_zoomout);
    Compose();
    ExpectGoldenRows("automap_zoom_min");
    // The whole level is in view: the key for the whole level shows the same.
    std::vector<byte> out = Rows(0, 168);
    EXPECT_TRUE(Key(ev_keydown, key_map_gobig));
    Compose();
    EXPECT_EQ(Rows(0, 168), out);
}

TEST_F(Automap, PanKeysReachTheGameWhileFollowing)
{
    Key(ev_keydown, key_map);
    EXPECT_FALSE(Key(ev_keydown, key_map_left));
    EXPECT_FALSE(Key(ev_keyup, key_map_left));
    Key(ev_keydown, key_map_follow);
    EXPECT_TRUE(Key(ev_keydown, key_map_left));
    EXPECT_FALSE(Key(ev_keyup, key_map_left)); // releases are never eaten
    EXPECT_FALSE(Key(ev_keydown, 'q'));
}

// A map 60000 units wide: the whole-level scale still shows both ends.
TEST(AutomapWide, ScaleOfAMapWiderThan32767Units)
{
    wadkit::MapBuilder m("MAP01");
    int hall = m.sector({.name = "hall", .floor = 0, .ceiling = 128});
    m.loop(hall, {{-30000, 0}, {-30000, 2000}, {0, 2000}, {30000, 2000}, {30000, 0}, {0, 0}});
    int box = m.sector({.name = "box", .floor = 16, .ceiling = 128});
    m.rect(box, -200, 800, 200, 1200);
    m.thing(1, 0, 400, 90);
    StartEngine(true, m);
    StartLevel();
    for (int i = 0; i < numlines; i++)
        lines[i].flags |= ML_MAPPED;
    event_t ev = Key(ev_keydown, key_map);
    ASSERT_TRUE(AM_Responder(&ev));
    ev = Key(ev_keydown, key_map_gobig);
    ASSERT_TRUE(AM_Responder(&ev));
    Compose();
    // The hall's west and east walls are drawn near the frame's edges.
    int west = SCREENWIDTH, east = -1;
    for (int y = 0; y < 168; y++)
        for (int x = 0; x < SCREENWIDTH; x++)
            if (screens[0][y * SCREENWIDTH + x] == mapcolor_wall)
            {
                west = std::min(west, x);
                east = std::max(east, x);
            }
    EXPECT_LE(west, 2);
    EXPECT_GE(east, SCREENWIDTH - 3);
}
