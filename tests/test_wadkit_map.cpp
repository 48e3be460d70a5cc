// The map compiler: description to lines, sides, sectors and things.
#include "wadkit/fixtures.h"
#include "wadkit/mapcheck.h"
#include "wadkit/mapcompile.h"
#include "wadkit/reject.h"

#include <gtest/gtest.h>

using namespace wadkit;

namespace
{

// Indexes without a check, so callers first assert that find_line did not return -1. The reference
// points into m and lasts only as long as m does.
const MapSide &front(const MapData &m, int line) { return m.sides[m.lines[line].sidenum[0]]; }
// Needs a two-sided line: sidenum[1] is -1 on a one-sided one, which cannot be used as an index.
const MapSide &back(const MapData &m, int line) { return m.sides[m.lines[line].sidenum[1]]; }

// Builds lines, sides, sectors and things only, so tests of those do not depend on the node,
// blockmap or sight stages. Tests that run check_map call compile_map with the default options or
// those of the description instead.
MapData compile_nonodes(const MapDesc &d)
{
    CompileOptions o;
    o.nodes = false;
    o.blockmap = false;
    o.reject = RejectMode::all_visible;
    return compile_map(d, o);
}

} // namespace

TEST(WadkitMap, DoorFixtureLines)
{
    MapBuilder b = fixture::two_rooms_door();
    MapData m = compile_map(b.desc());
    ASSERT_EQ(m.sectors.size(), 3u);
    int a = b.sector_index("a"), door = b.sector_index("door"), rb = b.sector_index("b");
    // Floor and ceiling are both 0, so the door starts shut and each room sees the whole face as
    // an upper texture.
    EXPECT_EQ(m.sectors[door].ceilingheight, 0);
    // The door faces: two-sided, special 1, front in the room, upper DOOR.
    for (auto [p, q, room] : {std::tuple{Point{256, 160}, Point{256, 96}, a},
                              std::tuple{Point{272, 96}, Point{272, 160}, rb}})
    {
        int l = find_line(m, p, q);
        ASSERT_GE(l, 0);
        const MapLine &ln = m.lines[l];
        EXPECT_EQ(ln.special, 1);
        // Compares the whole flag word, so a stray blocking or unpegged bit on the door face fails
        // too.
        EXPECT_EQ(ln.flags, ML_TWOSIDED);
        EXPECT_EQ(front(m, l).sector, room);
        EXPECT_EQ(back(m, l).sector, door);
        EXPECT_EQ(front(m, l).upper, "DOOR");
        EXPECT_EQ(front(m, l).middle, "-");
        // The front is on the right of v1 -> v2: the room's centre is right.
        MapVertex v1 = m.vertexes[ln.v1], v2 = m.vertexes[ln.v2];
        // Room a spans x 0 to 256 and room b 272 to 528, so their centres are at x 128 and 400,
        // both at y 128.
        double cx = room == a ? 128 : 400;
        // A negative cross product puts the point on the right of v1 -> v2. For room a the line
        // runs (256,160) -> (256,96), which gives 0 * (128 - 160) - (-64) * (128 - 256) = -8192.
        EXPECT_LT(double(v2.x - v1.x) * (128 - v1.y) - double(v2.y - v1.y) * (cx - v1.x), 0);
    }
    // The door tracks: one-sided, blocking, lower unpegged, DOORTRAK.
    int t = find_line(m, {256, 160}, {272, 160});
    ASSERT_GE(t, 0);
    EXPECT_EQ(m.lines[t].sidenum[1], -1);
    // Lower unpegged draws the texture up from the floor, so the track stays still while the
    // door's ceiling moves.
    EXPECT_EQ(m.lines[t].flags, ML_BLOCKING | ML_DONTPEGBOTTOM);
    EXPECT_EQ(front(m, t).middle, "DOORTRAK");
    EXPECT_EQ(front(m, t).sector, door);
    // The room walls split at the door: (256,0)-(256,96) is a one-sided wall.
    int w = find_line(m, {256, 0}, {256, 96});
    ASSERT_GE(w, 0);
    EXPECT_EQ(front(m, w).middle, "WALL");
    EXPECT_EQ(m.things.size(), 1u);
    EXPECT_EQ(m.things[0].type, 1);
}

TEST(WadkitMap, SharedEdgesSplitAtOtherLoopsVertexes)
{
    // Room a's east edge runs the whole height; rooms b and c each cover
    // half of it, and a small window sector sits inside the edge's span.
    MapBuilder b;
    int a = b.sector({.name = "a"});
    b.rect(a, 0, 0, 256, 256);
    int rb = b.sector({.name = "b", .floor = 8});
    b.rect(rb, 256, 0, 512, 128);
    int rc = b.sector({.name = "c", .floor = 16});
    b.rect(rc, 256, 128, 512, 256);
    b.thing(1, 64, 64);
    MapData m = compile_nonodes(b.desc());
    int lb = find_line(m, {256, 0}, {256, 128}), lc = find_line(m, {256, 128}, {256, 256});
    ASSERT_GE(lb, 0);
    ASSERT_GE(lc, 0);
    // The unsplit edge must be gone: if it stayed beside its two halves, the same wall would exist
    // twice. find_line gives -1 when no line joins the two points.
    EXPECT_EQ(find_line(m, {256, 0}, {256, 256}), -1);
    for (auto [l, other] : {std::pair{lb, rb}, std::pair{lc, rc}})
    {
        EXPECT_EQ(m.lines[l].flags & ML_TWOSIDED, ML_TWOSIDED);
        EXPECT_EQ(front(m, l).sector, a); // a is described first
        EXPECT_EQ(back(m, l).sector, other);
        // The floors of b and c, at 8 and 16, stand above a's, so the step shows on a's side and
        // takes the default wall texture.
        EXPECT_EQ(front(m, l).lower, "WALL");
    }
    // Room a gives 4 edges, one of which splits in two, making 5. Room b adds its south, east and
    // north edges, and c adds only north and east because its south edge is b's north: 5 + 3 + 2 =
    // 10.
    EXPECT_EQ(m.lines.size(), 4u + 3u + 3u);
}

TEST(WadkitMap, NestedSectorsAndPillars)
{
    MapBuilder b;
    int hall = b.sector({.name = "hall", .wall = "STEP"});
    b.rect(hall, 0, 0, 512, 512);
    int plat = b.sector({.name = "plat", .floor = 24});
    // The winding of the input must not matter: the checks below expect the same right-hand front
    // as for loops given clockwise.
    b.loop(plat, {{100, 100}, {200, 100}, {150, 200}}); // counter-clockwise given
    b.void_loop({{300, 300}, {300, 400}, {400, 400}, {400, 300}});
    // A platform touching the hall's west wall from inside.
    int ledge = b.sector({.name = "ledge", .floor = 48});
    // The ledge covers y 400 to 480 of the hall's wall at x = 0, so that stretch has to pass from
    // the hall to the ledge while the rest of the wall stays the hall's.
    b.rect(ledge, 0, 400, 64, 480);
    b.thing(1, 32, 32);
    MapData m = compile_nonodes(b.desc());
    // Platform edges: two-sided between plat (front, described... the hall
    // is described first, so the hall is the front) and hall.
    int e = find_line(m, {100, 100}, {200, 100});
    ASSERT_GE(e, 0);
    EXPECT_EQ(front(m, e).sector, hall);
    EXPECT_EQ(back(m, e).sector, plat);
    EXPECT_EQ(front(m, e).lower, "STEP"); // the hall's wall texture
    // Pillar edges: one-sided, facing the hall (the hall's centre... the
    // pillar's outside is on the right).
    int p = find_line(m, {300, 300}, {300, 400});
    ASSERT_GE(p, 0);
    EXPECT_EQ(m.lines[p].sidenum[1], -1);
    EXPECT_EQ(front(m, p).sector, hall);
    MapVertex v1 = m.vertexes[m.lines[p].v1], v2 = m.vertexes[m.lines[p].v2];
    // (250, 350) lies in the hall just west of the pillar edge at x = 300. With the line running
    // south from (300,400) to (300,300) the result is 0 - (-100) * (250 - 300) = -5000, so the
    // hall is on the right.
    EXPECT_LT(double(v2.x - v1.x) * (350 - v1.y) - double(v2.y - v1.y) * (250 - v1.x), 0)
        << "the pillar wall must face away from the pillar";
    // The ledge's west edge lies on the hall's wall: one-sided, the ledge's.
    int w = find_line(m, {0, 400}, {0, 480});
    ASSERT_GE(w, 0);
    EXPECT_EQ(m.lines[w].sidenum[1], -1);
    EXPECT_EQ(front(m, w).sector, ledge);
    int we = find_line(m, {64, 400}, {64, 480});
    ASSERT_GE(we, 0);
    // The ledge's east edge lies in the open hall, so unlike its west edge it needs a second side.
    EXPECT_EQ(m.lines[we].sidenum[1] >= 0, true);
    // Plat and ledge lie inside the hall's outline, so a point in them must resolve to the inner
    // sector and not to the hall. A point inside the pillar belongs to no sector and gives -1.
    EXPECT_EQ(sector_at(m, 150, 130), plat);
    EXPECT_EQ(sector_at(m, 350, 350), -1);
    EXPECT_EQ(sector_at(m, 30, 440), ledge);
    EXPECT_EQ(sector_at(m, 250, 250), hall);
}

TEST(WadkitMap, LineAttributesChooseTheFront)
{
    // b declares the special on the shared edge, so b is the front even
    // though a is described first; `front` alone works too.
    MapBuilder m = fixture::step(16);
    // edge_at hands back the edge's own properties, so the changes land in the description and
    // must be made before it is compiled. The edge is looked up through b because a has its own
    // copy of the shared edge.
    m.edge_at(m.sector_index("b"), {256, 0}, {256, 256}).special = 88;
    m.edge_at(m.sector_index("b"), {256, 0}, {256, 256}).tag = 7;
    MapData d = compile_nonodes(m.desc());
    int l = find_line(d, {256, 0}, {256, 256});
    ASSERT_GE(l, 0);
    EXPECT_EQ(front(d, l).sector, m.sector_index("b"));
    EXPECT_EQ(d.lines[l].special, 88);
    EXPECT_EQ(d.lines[l].tag, 7);

    MapBuilder n = fixture::step(16);
    // No special or tag is set here, which shows that the flag alone is enough to override the
    // order of description.
    n.edge_at(n.sector_index("b"), {256, 0}, {256, 256}).front = true;
    MapData e = compile_nonodes(n.desc());
    EXPECT_EQ(front(e, find_line(e, {256, 0}, {256, 256})).sector, n.sector_index("b"));
}

TEST(WadkitMap, FreeLineInsideASector)
{
    MapBuilder b = fixture::room(512, 256);
    // The line is already in the builder; its attributes are filled in through the returned
    // reference, before desc() is compiled.
    EdgeProps &p = b.line({256, 0}, {256, 256});
    p.special = 2;
    p.tag = 5;
    // The free line meets the room's walls at (256,0) and (256,256), which
    // splits those walls.
    MapData m = compile_nonodes(b.desc());
    int l = find_line(m, {256, 0}, {256, 256});
    ASSERT_GE(l, 0);
    EXPECT_EQ(m.lines[l].special, 2);
    EXPECT_EQ(m.lines[l].tag, 5);
    EXPECT_EQ(m.lines[l].flags, ML_TWOSIDED);
    // Both sides lie in the one room, so the line separates nothing and serves only to carry its
    // special and tag.
    EXPECT_EQ(front(m, l).sector, 0);
    EXPECT_EQ(back(m, l).sector, 0);
    EXPECT_EQ(m.vertexes[m.lines[l].v1].y, 0); // front on the right of a -> b
    // The west wall does not touch the free line and must stay whole; the north wall is cut at x =
    // 256, so its eastern half is found as a line of its own.
    EXPECT_GE(find_line(m, {0, 0}, {0, 256}), 0);
    EXPECT_GE(find_line(m, {256, 256}, {512, 256}), 0);
    EXPECT_TRUE(check_map(compile_map(b.desc())).empty());
}

TEST(WadkitMap, TextFormatMatchesBuilder)
{
    // Attributes on a `v` line belong to the edge that starts at that vertex: the special on
    // (256,160) goes to the edge down to (256,96). The door's two tracks spell the same flag once
    // by name and once as 16, and b leaves its floor out, so the comparison covers these spellings
    // too.
    const char *text = R"(# the door fixture, written out
map MAP07
default_wall WALL
sector a floor=0 ceiling=128
  v 0 0
  v 0 256
  v 256 256
  v 256 160 upper=DOOR special=1
  v 256 96
  v 256 0
end
sector door floor=0 ceiling=0
  v 256 96
  v 256 160 mid=DOORTRAK flags=dontpegbottom
  v 272 160
  v 272 96 mid=DOORTRAK flags=16
end
sector b ceiling=128
  v 272 0
  v 272 96 upper=DOOR special=1
  v 272 160
  v 272 256
  v 528 256
  v 528 0
end
thing player1 128 128 angle=0 flags=easy|normal|hard
)";
    MapDesc d = parse_map_text(text);
    EXPECT_EQ(d.name, "MAP07");
    MapBuilder b = fixture::two_rooms_door();
    b.desc().name = "MAP07";
    MapLumps x = encode_map(compile_map(d));
    MapLumps y = encode_map(compile_map(b.desc()));
    // The lumps are compared byte for byte, so both routes must agree on the numbering of
    // vertexes, lines and sides and not just on the geometry.
    EXPECT_EQ(x.things, y.things);
    EXPECT_EQ(x.linedefs, y.linedefs);
    EXPECT_EQ(x.sidedefs, y.sidedefs);
    EXPECT_EQ(x.vertexes, y.vertexes);
    EXPECT_EQ(x.sectors, y.sectors);
    EXPECT_EQ(x.segs, y.segs);
    EXPECT_EQ(x.nodes, y.nodes);
}

TEST(WadkitMap, TextFormatExtras)
{
    // The second loop starts at x = 100, apart from the first square, so one sector covers two
    // separate areas. The free line and the teleport thing lie in that second area, and thing 3004
    // lies in the first, just above the void triangle.
    MapDesc d = parse_map_text("reject all\n"
                               "sector s1 floorflat=floor2 ceilflat=F_SKY1 light=200 special=9 tag=3 wall=STEP\n"
                               "  v 0 0\n  v 0 64\n  v 64 64\n  v 64 0\n"
                               "  loop\n  v 100 0\n  v 100 64\n  v 164 64 xoff=8 yoff=-4 lower=STEP\n  v 164 0\n"
                               "end\n"
                               "void\n  v 20 20\n  v 20 40\n  v 40 40\nend\n"
                               "line 110 10 150 10 special=97 flags=impassable|secret\n"
                               "thing 3004 32 50 angle=90 flags=ambush|hard\n"
                               "thing teleport 130 30\n");
    EXPECT_EQ(d.reject, RejectMode::all_visible);
    ASSERT_EQ(d.sectors.size(), 1u);
    // The text says floor2: names are folded to upper case while parsing.
    EXPECT_EQ(d.sectors[0].props.floorflat, "FLOOR2");
    EXPECT_EQ(d.sectors[0].props.light, 200);
    EXPECT_EQ(d.sectors[0].props.special, 9);
    EXPECT_EQ(d.sectors[0].loops.size(), 2u);
    // Loop 1, vertex 2 is `v 100 0`'s second successor, (64 units east) `v 164 64`, the one line
    // that carries offsets.
    EXPECT_EQ(d.sectors[0].loops[1].verts[2].edge.xoffset, 8);
    EXPECT_EQ(d.sectors[0].loops[1].verts[2].edge.yoffset, -4);
    EXPECT_EQ(*d.sectors[0].loops[1].verts[2].edge.lower, "STEP");
    ASSERT_EQ(d.voids.size(), 1u);
    EXPECT_EQ(d.voids[0].verts.size(), 3u);
    ASSERT_EQ(d.lines.size(), 1u);
    EXPECT_EQ(d.lines[0].edge.flags, ML_BLOCKING | ML_SECRET);
    ASSERT_EQ(d.things.size(), 2u);
    // Only the named flags are set; easy and normal are not added when a flag list is given.
    EXPECT_EQ(d.things[0].flags, MTF_AMBUSH | MTF_HARD);
    EXPECT_EQ(d.things[1].type, 14);
    MapData m = compile_map(d);
    EXPECT_TRUE(check_map(m).empty());
    for (uint8_t byte : m.reject)
        EXPECT_EQ(byte, 0);
}

TEST(WadkitMap, BadDescriptionsPointAtTheirLine)
{
    // `line` is the line of the text, counted from 1, that the error must carry, and `message` is
    // a plain substring of what it says.
    struct Case
    {
        const char *text;
        int line;
        const char *message;
    };
    const Case cases[] = {
        {"sector a\n  v 0 0\n  v 0 64\nend\n", 1, "at least 3 vertices"},
        {"sector a\n  v 0 0\n  v 0 64\n  v 64 64\n", 1, "never closed"},
        {"sector a\n  v 0 0\n  v 0 64\n  v 64 0\n  v 64 64\nend\n", 5, "crosses itself"},
        {"sector a\n  v 0 0\n  v 0 0\n  v 64 64\nend\n", 2, "zero-length"},
        {"sector a\n  v 0 0\n  v 0 64\n  v 64 64\n  v 64 0\n  v 0 64\nend\n", 6, "appears twice"},
        {"sector a\n  v 0 0\n  v 0 64\n  v 64 0\nend\nvoid\n  v 100 100\n  v 100 120\n  v 120 100\nend\n", 7,
         "no sector on either side"},
        {"sector a\n  v 0 0\n  v 32 32\n  v 64 64\nend\n", 4, "crosses itself"},
        {"sector a\n  v 0 0\n  v 0 64\n  v 64 64\n  v 64 0\nend\n"
         "sector b\n  v 32 32\n  v 32 96\n  v 96 96\n  v 96 32\nend\n",
         8, "crosses"},
        {"sector a\n  v 0 0\n  v 0 64\n  v 64 64\n  v 64 0\nend\n"
         "sector b\n  v 0 0\n  v 0 64\n  v 64 64\n  v 64 0\nend\n",
         7, "overlaps"},
        {"sector a\n  v 0 0\n  v 0 64\n  v 64 64\n  v 64 0\nend\n"
         "sector b\n  v 32 0\n  v 32 64\n  v 96 64\n  v 96 0\nend\n",
         7, "overlaps"},
        {"sector a floor=10 ceiling=0\n  v 0 0\n  v 0 64\n  v 64 0\nend\n", 1, "above the ceiling"},
        {"sector a colour=red\n", 1, "unknown sector key 'colour'"},
        {"sector a\n  v 0 0 paint=1\n", 2, "unknown edge key 'paint'"},
        {"sector a\n  v 0 0 flags=sticky\n", 2, "unknown line flag 'sticky'"},
        {"sector a\n  vertex 0 0\n", 2, "unknown statement 'vertex'"},
        {"room 0 0 64 64\n", 1, "unknown statement 'room'"},
        {"thing imp 0 0\n", 1, "unknown thing type 'imp'"},
        {"thing 1 0 0 flags=blue\n", 1, "unknown thing flag 'blue'"},
        {"sector a\n  v 0 x\n", 2, "expected a number"},
        {"sector a\n  v 0 0\n  v 0 64\n  v 64 0\nend\nthing 1 500 500\n", 6, "outside every sector"},
        {"sector a\n  v 0 0\n  v 0 64\n  v 64 0\nend\nline 100 100 200 200\n", 6, "outside every sector"},
        {"sector a\n  v 0 0 mid=LONGTEXTURE\n", 2, "1 to 8 characters"},
        {"sector a\n  v 0 0\n  v 0 40000\n  v 64 0\nend\n", 3, "does not fit 16 bits"},
    };
    for (const Case &c : cases)
    {
        // Adds the description to any failure in this pass, since the cases share the same checks.
        SCOPED_TRACE(c.text);
        try
        {
            compile_map_text(c.text);
            ADD_FAILURE() << "no error";
        }
        catch (const MapError &e)
        {
            EXPECT_EQ(e.line, c.line) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // rfind with position 0 can match only at the start, so this tests for a prefix such
            // as "5: ".
            EXPECT_EQ(std::string(e.what()).rfind(std::to_string(c.line) + ": ", 0), 0u) << e.what();
        }
    }
}

TEST(WadkitMap, UnknownNamesWithResourceLists)
{
    std::vector<std::string> textures{"WALL", "DOOR"}, flats{"FLOOR", "CEIL"};
    CompileOptions o;
    // The options hold pointers to the lists, so both vectors must outlive each compile that uses
    // them.
    o.known_textures = &textures;
    o.known_flats = &flats;
    // `door` must match DOOR after case folding, and `-` means no texture, so it passes without
    // being in the list.
    const char *good = "sector a\n  v 0 0 mid=door\n  v 0 64 upper=-\n  v 64 0\nend\n";
    EXPECT_NO_THROW(compile_map_text(good, o));
    struct Case
    {
        const char *text;
        int line;
        const char *message;
    };
    const Case cases[] = {
        {"sector a\n  v 0 0\n  v 0 64 mid=BRICK\n  v 64 0\nend\n", 3, "unknown texture 'BRICK'"},
        {"sector a floorflat=GRASS\n  v 0 0\n  v 0 64\n  v 64 0\nend\n", 1, "unknown flat 'GRASS'"},
        {"default_wall STONE\nsector a\n  v 0 0\n  v 0 64\n  v 64 0\nend\n", 0, "unknown texture 'STONE'"},
    };
    for (const Case &c : cases)
    {
        try
        {
            compile_map_text(c.text, o);
            ADD_FAILURE() << "no error for " << c.text;
        }
        catch (const MapError &e)
        {
            EXPECT_EQ(e.line, c.line) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(WadkitMap, BuilderErrorsNameThePlace)
{
    MapBuilder b;
    int a = b.sector({.name = "hall"});
    // Two vertices cannot enclose an area, so compiling has to fail.
    b.loop(a, {{0, 0}, {0, 64}});
    try
    {
        compile_map(b.desc());
        ADD_FAILURE() << "no error";
    }
    catch (const MapError &e)
    {
        // A description made in code has no text lines, so the line is 0 and the message names the
        // sector by index and name instead.
        EXPECT_EQ(e.line, 0);
        EXPECT_NE(std::string(e.what()).find("sector 0 ('hall')"), std::string::npos) << e.what();
    }
    EXPECT_THROW(b.edge_at(a, {5, 5}, {6, 6}), MapError);
    EXPECT_THROW(b.edge({a, 3}, 0), MapError);
}

TEST(WadkitMap, LumpEncodingIsLittleEndianRecords)
{
    // The records are filled by hand with values whose two bytes differ, so swapped bytes would
    // show: 300 is 0x012c and must come out as 2c 01, and tag 258 as 02 01.
    MapData m;
    m.things = {{-2, 300, 90, 3004, 12}};
    m.lines = {{0, 1, ML_BLOCKING, 11, 258, {0, -1}}};
    // MIDDLE12 fills all 8 bytes of its name field and leaves no room for a terminator, while UP
    // has to be padded with zeros.
    m.sides = {{-1, 2, "UP", "LOW", "MIDDLE12", 0}};
    m.vertexes = {{1, -1}, {256, 0}};
    m.segs = {{0, 1, 0xc000, 0, 1, 5}};
    m.subsectors = {{3, 7}};
    MapNode n;
    n.x = 1;
    n.y = 2;
    n.dx = -3;
    n.dy = 4;
    // Four 16-bit fields come before the boxes, so bbox[0][0] lands at byte 8 and bbox[1][3], the
    // eighth box value, at byte 22, where the checks below look for them.
    n.bbox[0][0] = 10;
    n.bbox[1][3] = -10;
    n.children[0] = 0x8001;
    n.children[1] = 2;
    m.nodes = {n};
    m.sectors = {{-8, 120, "FLOOR", "CEIL", 255, 9, 1}};
    MapLumps L = encode_map(m);
    EXPECT_EQ(L.things, (Bytes{0xfe, 0xff, 0x2c, 0x01, 90, 0, 0xbc, 0x0b, 12, 0}));
    EXPECT_EQ(L.linedefs, (Bytes{0, 0, 1, 0, 1, 0, 11, 0, 2, 1, 0, 0, 0xff, 0xff}));
    // Two offsets, three 8-byte names and a sector number: 4 + 24 + 2 = 30 bytes, with the middle
    // name at byte 20.
    ASSERT_EQ(L.sidedefs.size(), 30u);
    EXPECT_EQ(Bytes(L.sidedefs.begin(), L.sidedefs.begin() + 6), (Bytes{0xff, 0xff, 2, 0, 'U', 'P'}));
    EXPECT_EQ(L.sidedefs[6], 0);
    EXPECT_EQ(Bytes(L.sidedefs.begin() + 20, L.sidedefs.begin() + 28),
              (Bytes{'M', 'I', 'D', 'D', 'L', 'E', '1', '2'}));
    EXPECT_EQ(L.vertexes, (Bytes{1, 0, 0xff, 0xff, 0, 1, 0, 0}));
    EXPECT_EQ(L.segs, (Bytes{0, 0, 1, 0, 0x00, 0xc0, 0, 0, 1, 0, 5, 0}));
    EXPECT_EQ(L.ssectors, (Bytes{3, 0, 7, 0}));
    ASSERT_EQ(L.nodes.size(), 28u);
    EXPECT_EQ(Bytes(L.nodes.begin(), L.nodes.begin() + 10), (Bytes{1, 0, 2, 0, 0xfd, 0xff, 4, 0, 10, 0}));
    EXPECT_EQ(Bytes(L.nodes.begin() + 22, L.nodes.end()), (Bytes{0xf6, 0xff, 0x01, 0x80, 2, 0}));
    ASSERT_EQ(L.sectors.size(), 26u);
    EXPECT_EQ(Bytes(L.sectors.begin(), L.sectors.begin() + 4), (Bytes{0xf8, 0xff, 120, 0}));
    EXPECT_EQ(Bytes(L.sectors.begin() + 20, L.sectors.end()), (Bytes{255, 0, 9, 0, 1, 0}));

    // Out-of-range values are refused, and decode_map reads the lumps back.
    MapData bad = m;
    // The largest signed 16-bit value is 32767, so 40000 must be refused and not wrapped to a
    // negative coordinate.
    bad.vertexes[0].x = 40000;
    EXPECT_THROW(encode_map(bad), Error);
    Wad w;
    // The name becomes that of the marker lump, so it must be set before add_map; the ten data
    // lumps follow the marker.
    m.name = "E1M1";
    add_map(w, m);
    ASSERT_EQ(w.lumps.size(), 11u);
    EXPECT_EQ(w.lumps[0].name, "E1M1");
    EXPECT_EQ(w.lumps[10].name, "BLOCKMAP");
    // Asked for in lower case although the marker is E1M1, so the lookup must ignore case.
    MapData r = decode_map(w, "e1m1");
    EXPECT_EQ(r.things[0].type, 3004);
    EXPECT_EQ(r.sides[0].middle, "MIDDLE12");
    // Child numbers and angles use the full 16 bits and must come back unsigned, or 0x8001 would
    // read as -32767. The side number below is the opposite: 0xffff has to come back as -1.
    EXPECT_EQ(r.nodes[0].children[0], 0x8001);
    EXPECT_EQ(r.segs[0].angle, 0xc000);
    EXPECT_EQ(r.lines[0].sidenum[1], -1);
    EXPECT_THROW(decode_map(w, "MAP01"), Error);
}
