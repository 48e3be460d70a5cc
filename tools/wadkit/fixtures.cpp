/*
 * Generates small, complete test WADs without any outside assets. base_resources() makes the
 * palette, pictures, flats and textures, while the map functions each return a MapBuilder holding
 * one simple situation or a random grid. make_wad() compiles such a map and adds it to fresh
 * resources, and write_temp() saves the result for code that needs a file path. Names must agree
 * between the two halves: a texture or flat named in a map has to exist in the resources.
 */
#include "wadkit/fixtures.h"

#include "wadkit/palette.h"
#include "wadkit/picture.h"
#include "wadkit/texture.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <filesystem>
#include <unistd.h>

namespace wadkit::fixture
{

namespace
{

// Draws brickwork: the top row of each course and the first column of each brick are mortar. Odd
// courses shift by half a brick, so with a width of 32 their joints fall at x 16, 48 and so on.
// Other pixels vary over base to base + 2.
Image pattern(int w, int h, int base, int mortar, int brick_w, int brick_h)
{
    Image img(w, h, uint8_t(base));
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
        {
            int row = y / brick_h;
            int xo = (x + (row & 1) * brick_w / 2) % brick_w;
            bool m = (y % brick_h) == 0 || xo == 0;
            img.at(x, y) = uint8_t(m ? mortar : base + ((x * 7 + y * 13) % 3));
        }
    return img;
}

// Makes a checkerboard with squares of the given side, with b in the top left corner. A side of 64
// fills the whole flat with b.
Image flat(int a, int b, int checker)
{
    Image img(64, 64);
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++)
            img.at(x, y) = uint8_t((((x / checker) + (y / checker)) & 1) ? a : b);
    return img;
}

// A xorshift generator using only 32-bit unsigned arithmetic, so a seed gives the same sequence
// everywhere. The state must not be 0, because shifts and XORs would keep it at 0 forever.
struct Rng
{
    uint32_t s;
    uint32_t next()
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    // Both ends are included, and hi must not be below lo.
    int range(int lo, int hi) { return lo + int(next() % uint32_t(hi - lo + 1)); }
};

} // namespace

Wad base_resources()
{
    Wad w(WadKind::iwad);
    Palette pal = default_palette();
    w.add("PLAYPAL", make_playpal(pal));
    w.add("COLORMAP", make_colormap(pal));
    w.add("WALLP", encode_picture(pattern(64, 128, 56, 90, 32, 16)));
    w.add("DOORP", encode_picture(pattern(64, 72, 132, 140, 64, 8)));
    w.add("TRAKP", encode_picture(pattern(8, 128, 84, 100, 8, 128)));
    Image sky(256, 128);
    // The index climbs by one every 8 rows, from 192 to 207, and some diagonal cells drop by 2 so
    // that horizontal movement shows too.
    for (int y = 0; y < 128; y++)
        for (int x = 0; x < 256; x++)
            sky.at(x, y) = uint8_t(192 + std::min(15, y / 8) + (((x / 32 + y / 16) % 5) == 0 ? -2 : 0));
    w.add("SKYP", encode_picture(sky));
    // The engine looks for flats between these markers, so each flat has to be added before F_END.
    w.marker("F_START");
    w.add("FLOOR", encode_flat(flat(88, 92, 8)));
    w.add("CEIL", encode_flat(flat(84, 86, 16)));
    w.add("FLOOR2", encode_flat(flat(132, 136, 8)));
    w.add("F_SKY1", encode_flat(flat(200, 200, 64)));
    w.marker("F_END");
    // The pistol a new player holds (the engine draws it over the view), its
    // flash and the puffs of its bullets.
    w.marker("S_START");
    // The negative offsets push the picture right and down. At 144 a 32-wide picture is centred on
    // a 320-wide screen, since 144 + 16 = 160.
    for (const char *name : {"PISGA0", "PISGB0", "PISGC0", "PISFA0", "PUFFA0", "PUFFB0", "PUFFC0", "PUFFD0"})
        w.add(name, encode_picture(pattern(32, 24, 96, 104, 8, 8), -144, -144));
    w.marker("S_END");
    std::vector<TextureDef> defs = {
        {"WALL", 64, 128, {{"WALLP", 0, 0}}},
        {"DOOR", 64, 72, {{"DOORP", 0, 0}}},
        {"DOORTRAK", 8, 128, {{"TRAKP", 0, 0}}},
        {"STEP", 64, 16, {{"WALLP", 0, 0}}},
        {"SKY1", 256, 128, {{"SKYP", 0, 0}}},
    };
    // The switch pictures the engine's built-in switch list names (a switch
    // texture that is missing stops the engine at start-up).
    static const char *switches[] = {"BRCOM", "BRN1",  "BRN2",  "BRNGN", "BROWN", "COMM",  "COMP",  "DIRT",
                                     "EXIT",  "GRAY",  "GRAY1", "METAL", "PIPE",  "SLAD",  "STARG", "STON1",
                                     "STON2", "STONE", "STRTN", "BLUE",  "CMT",   "GARG",  "GSTON", "HOT",
                                     "LION",  "SATYR", "SKIN",  "VINE",  "WOOD",  "PANEL", "ROCK",  "MET2",
                                     "WDMET", "BRIK",  "MOD1",  "ZIM",   "STON6", "TEK",   "MARB",  "SKULL"};
    // Each of the 40 names yields an SW1 and an SW2 texture. The third character of the prefix
    // picks the patch, so the two states of a switch look different.
    for (const char *sw : switches)
        for (const char *state : {"SW1", "SW2"})
            defs.push_back({std::string(state) + sw, 64, 128, {{state[2] == '1' ? "WALLP" : "DOORP", 0, 0}}});
    TextureLumps t = build_textures(defs, "NOTEX");
    w.add("PNAMES", t.pnames);
    w.add("TEXTURE1", t.texture);
    return w;
}

// One rectangular sector with the player 1 start in the middle, facing east.
MapBuilder room(int width, int height, int floor, int ceiling)
{
    MapBuilder m;
    int s = m.sector({.name = "room", .floor = floor, .ceiling = ceiling});
    m.rect(s, 0, 0, width, height);
    m.thing(1, width / 2, height / 2, 0);
    return m;
}

// Two rooms joined by a door 16 units deep. The door sector is closed because its ceiling equals
// its floor. The rooms list extra points at y 96 and 160 so that their walls share whole edges
// with the door.
MapBuilder two_rooms_door()
{
    MapBuilder m;
    int a = m.sector({.name = "a", .floor = 0, .ceiling = 128});
    LoopRef la = m.loop(a, {{0, 0}, {0, 256}, {256, 256}, {256, 160}, {256, 96}, {256, 0}});
    // Edge 3 runs from the fourth point (256,160) to the fifth (256,96), which is the door's face.
    // It needs an upper texture because the closed door's ceiling lies below the room's. Inserting
    // points earlier in the loop would shift this number.
    m.edge(la, 3).upper = "DOOR";
    m.edge(la, 3).special = 1;
    int d = m.sector({.name = "door", .floor = 0, .ceiling = 0});
    LoopRef ld = m.loop(d, {{256, 96}, {256, 160}, {272, 160}, {272, 96}});
    // Edges 1 and 3 are the short side walls of the doorway. Pegging their texture to the bottom
    // keeps it still while the door's ceiling moves.
    for (int i : {1, 3})
    {
        m.edge(ld, i).middle = "DOORTRAK";
        m.edge(ld, i).flags = ML_DONTPEGBOTTOM;
    }
    int b = m.sector({.name = "b", .floor = 0, .ceiling = 128});
    LoopRef lb = m.loop(b, {{272, 0}, {272, 96}, {272, 160}, {272, 256}, {528, 256}, {528, 0}});
    m.edge(lb, 1).upper = "DOOR";
    m.edge(lb, 1).special = 1;
    m.thing(1, 128, 128, 0);
    return m;
}

// A platform of 64 x 128 units between a floor at 0 and one at 64. It starts level with the high
// side.
MapBuilder lift()
{
    MapBuilder m;
    int low = m.sector({.name = "low", .floor = 0, .ceiling = 192});
    LoopRef ll = m.loop(low, {{0, 0}, {0, 256}, {256, 256}, {256, 192}, {256, 64}, {256, 0}});
    // Edge 3 is the low room's side of the platform, from (256,192) to (256,64). Its tag has to
    // equal the tag of the lift sector, which is how the line finds what to move.
    m.edge(ll, 3).special = 62;
    m.edge(ll, 3).tag = 1;
    int lf = m.sector({.name = "lift", .floor = 64, .ceiling = 192, .floorflat = "FLOOR2", .tag = 1});
    m.rect(lf, 256, 64, 320, 192);
    int high = m.sector({.name = "high", .floor = 64, .ceiling = 192});
    m.rect(high, 320, 0, 576, 256);
    m.thing(1, 128, 128, 0);
    return m;
}

MapBuilder step(int height)
{
    MapBuilder m;
    // Both sectors share one ceiling that leaves at least 128 units over the higher floor: a
    // height of 24 gives 152, and a height of -24 keeps 128.
    int ceil = std::max(128, height + 128);
    int a = m.sector({.name = "a", .floor = 0, .ceiling = ceil});
    m.rect(a, 0, 0, 256, 256);
    int b = m.sector({.name = "b", .floor = height, .ceiling = ceil});
    m.rect(b, 256, 0, 512, 256);
    m.thing(1, 128, 128, 0);
    return m;
}

// The opening between the rooms spans heights 48 to 96. Unlike in two_rooms_door, the room walls
// have no points at y 96 and 160, so their edges only partly overlap those of the window.
MapBuilder window()
{
    MapBuilder m;
    int a = m.sector({.name = "a", .floor = 0, .ceiling = 128});
    m.rect(a, 0, 0, 256, 256);
    int w = m.sector({.name = "window", .floor = 48, .ceiling = 96});
    m.rect(w, 256, 96, 272, 160);
    int b = m.sector({.name = "b", .floor = 0, .ceiling = 128});
    m.rect(b, 272, 0, 528, 256);
    m.thing(1, 128, 128, 0);
    return m;
}

// The ceiling's flat name, F_SKY1, is what makes the engine draw sky there instead of a surface.
MapBuilder sky_room()
{
    MapBuilder m;
    int s = m.sector({.name = "sky", .floor = 0, .ceiling = 256, .ceilflat = "F_SKY1"});
    m.rect(s, 0, 0, 256, 256);
    m.thing(1, 128, 128, 0);
    return m;
}

// Builds a reproducible random map of jittered cells. The order of the rng calls is part of the
// result: adding, removing or moving one changes the map that a seed gives from that point on.
MapBuilder grid_map(int cols, int rows, uint32_t seed, int cell)
{
    MapBuilder m;
    Rng rng{seed * 2654435761u + 12345u};
    // The scrambled seed can come out as 0, a state the generator could never leave.
    if (rng.s == 0)
        rng.s = 1;
    // A cell of 128 gives 6, so corners move by at most 12 units and neighbouring corners cannot
    // cross.
    int j2 = std::max(1, cell / 20); // jitter in steps of 2 units
    // Corners are jittered once, before any sector is made, so that adjoining cells use identical
    // points and leave no gaps. The braces in the loop fix the order of the two random calls, x
    // before y.
    std::vector<Point> V(size_t(cols + 1) * (rows + 1));
    auto at = [&](int i, int j) -> Point & { return V[size_t(j) * (cols + 1) + i]; };
    for (int j = 0; j <= rows; j++)
        for (int i = 0; i <= cols; i++)
            at(i, j) = {i * cell + 2 * rng.range(-j2, j2), j * cell + 2 * rng.range(-j2, j2)};
    bool player = false;
    for (int j = 0; j < rows; j++)
        for (int i = 0; i < cols; i++)
        {
            // One roll chooses the cell type: below 10 is void, 10 to 19 has a solid pillar, 20 to
            // 34 a raised star, and the rest are plain.
            int kind = rng.range(0, 99);
            if (kind < 10)
                continue; // void
            int floor = 8 * rng.range(0, 8);
            // Headroom is 128 to 192 units. The star's floor rises by at most 48, which leaves at
            // least 80 above it.
            int ceiling = floor + 8 * rng.range(16, 24);
            int s = m.sector({.name = "c" + std::to_string(i) + "_" + std::to_string(j),
                              .floor = floor, .ceiling = ceiling, .light = 96 + 8 * rng.range(0, 16)});
            Point corners[4] = {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)};
            std::vector<Point> pts;
            for (int k = 0; k < 4; k++)
            {
                Point a = corners[k], b = corners[(k + 1) % 4];
                pts.push_back(a);
                // Sometimes an extra vertex exactly on the edge.
                if (rng.range(0, 3) == 0)
                {
                    int dx = b.x - a.x, dy = b.y - a.y;
                    // Dividing by the greatest common divisor gives the smallest whole-number step
                    // along the edge. From (0,0) to (128,6) the divisor is 2, so the only inner
                    // point is (64,3). Below 2 no such point exists. The neighbouring cell rolls
                    // separately for the same edge, so its points may differ.
                    int g = std::gcd(std::abs(dx), std::abs(dy));
                    if (g >= 2)
                    {
                        int k2 = rng.range(1, g - 1);
                        pts.push_back({a.x + dx / g * k2, a.y + dy / g * k2});
                    }
                }
            }
            m.loop(s, pts);
            int cx = (corners[0].x + corners[1].x + corners[2].x + corners[3].x) / 4;
            int cy = (corners[0].y + corners[1].y + corners[2].y + corners[3].y) / 4;
            if (kind < 20)
            {
                int h = cell / 10;
                m.void_loop({{cx - h, cy - h}, {cx - h, cy + h}, {cx + h, cy + h}, {cx + h, cy - h}});
            }
            else if (kind < 35)
            {
                int n = rng.range(5, 8);
                int ns = m.sector({.name = "n" + std::to_string(i) + "_" + std::to_string(j),
                                   .floor = floor + 8 * rng.range(1, 6), .ceiling = ceiling,
                                   .floorflat = "FLOOR2", .light = 160});
                std::vector<Point> star;
                double r_out = cell * 0.22, r_in = cell * 0.11;
                double phase = rng.range(0, 628) / 100.0;
                // Alternates outer and inner radius over 2n points, giving 10 to 16 corners. The
                // angle grows, so the star runs counter-clockwise while the cell loops run
                // clockwise.
                for (int k = 0; k < 2 * n; k++)
                {
                    double ang = phase + 3.14159265358979 * k / n;
                    double r = (k & 1) ? r_in : r_out;
                    star.push_back({cx + int(std::lround(r * std::cos(ang))), cy + int(std::lround(r * std::sin(ang)))});
                }
                m.loop(ns, star);
            }
            else if (!player)
            {
                // The start goes into the first plain cell, clear of pillars and stars. A grid
                // without a plain cell gets no player start.
                m.thing(1, cx, cy, 0);
                player = true;
            }
        }
    return m;
}

Wad make_wad(const MapBuilder &map, const CompileOptions &options)
{
    Wad w = base_resources();
    add_map(w, compile_map(map.desc(), options));
    return w;
}

// The process id keeps test programs running at once from sharing a file. Within one process the
// same name gives the same path again. The file is not removed here, so that is left to the
// caller.
std::string write_temp(const Wad &wad, const std::string &name)
{
    std::filesystem::path p = std::filesystem::temp_directory_path() /
                              ("wadkit_" + name + "_" + std::to_string(::getpid()) + ".wad");
    wad.save(p.string());
    return p.string();
}

} // namespace wadkit::fixture
