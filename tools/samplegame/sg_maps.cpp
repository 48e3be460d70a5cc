#include "sg_maps.h"

#include <stdexcept>

namespace samplegame
{

// Player starts for single and cooperative play, and deathmatch starts.
static void starts(Level &L, int x, int y, int angle)
{
    L.thing(ed::PLAYER1, x, y, angle);
    L.thing(ed::PLAYER2, x, y + 48, angle);
    L.thing(ed::PLAYER3, x, y - 48, angle);
    L.thing(ed::PLAYER4, x - 48, y, angle);
}

// MAP01 "First Light": a bright hall with a window onto a sky courtyard and
// its pool, a flickering corridor with the shotgun, stairs up to a terrace,
// a lift down to a dark cellar with the blue key, the blue door to the exit
// room, and a secret closet behind the hall's west wall.
Level map01()
{
    Level L("MAP01", "TECH1");
    int hall = L.room({0, 0, 512, 384}, sector(0, 160, "FLOOR1", "CEILLITE", 192, "TECH1"));
    int court = L.room({0, 416, 768, 1024}, sector(0, 200, "GRASS1", "F_SKY1", 224, "ROCK2"));
    L.window(hall, court, {160, 384, 352, 416}, 48, 112, true);
    // The corridor east of the hall, behind a door, up to the courtyard.
    int corr = L.room({528, 128, 656, 384}, sector(0, 128, "FLOOR2", "CEIL", 128, "METAL1", SS_FLICKER));
    L.door(hall, corr, {512, 160, 528, 288});
    L.door(corr, court, {560, 384, 624, 416});
    // The pool in the courtyard.
    L.room({96, 608, 288, 800}, sector(-16, 200, "NUKAGE1", "F_SKY1", 224, "STONE2", SS_DAMAGE_5));
    // Stairs up to the terrace.
    int terrace = L.room({896, 512, 1280, 1024}, sector(80, 224, "WOODFLR", "CEIL", 160, "BRICK1"));
    L.stairs(court, terrace, {768, 640, 896, 768}, 4);
    // The cellar and its lift.
    int cellar = L.room({896, 0, 1280, 448}, sector(-96, 32, "FLOOR2", "CEIL", 96, "STONE2", SS_BLINK));
    L.lift(cellar, terrace, {1024, 448, 1152, 512});
    // The blue door and the exit room.
    int exitroom = L.room({1296, 640, 1552, 896}, sector(80, 208, "EXITFLR", "CEILLITE", 176, "METAL2", SS_GLOW));
    L.door(terrace, exitroom, {1280, 704, 1296, 832}, Key::blue);
    L.exit_switch(exitroom, EAST, 736, 800);
    // The secret closet.
    int closet = L.room({-208, 96, -16, 288}, sector(0, 128, "FLOOR1", "CEIL", 144, "TECH1", SS_SECRET));
    L.secret_door(hall, closet, {-16, 128, 0, 256});

    starts(L, 96, 192, 0);
    for (int i = 0; i < 4; i++)
        L.thing(ed::DMSTART, 200 + 300 * (i % 2), 600 + 250 * (i / 2), 90 * i);
    // Hall.
    L.thing(ed::TECHLAMP, 32, 32);
    L.thing(ed::TECHLAMP, 32, 352);
    L.thing(ed::TECHLAMP, 480, 32);
    L.thing(ed::TECHLAMP, 480, 352);
    L.thing(ed::CLIP, 300, 120);
    L.thing(ed::CLIP, 300, 260);
    L.thing(ed::BARREL, 440, 80);
    L.thing(ed::BARREL, 460, 120);
    // Corridor.
    L.thing(ed::SHOTGUN, 592, 224, 90);
    L.thing(ed::ZOMBIE, 592, 340, 270, ALL_SKILLS);
    // Courtyard.
    L.thing(ed::TREE, 80, 960);
    L.thing(ed::TREE, 420, 980);
    L.thing(ed::TREE, 700, 500);
    L.thing(ed::TORCH_RED, 750, 620);
    L.thing(ed::TORCH_RED, 750, 788);
    L.thing(ed::ZOMBIE, 400, 700, 270, ALL_SKILLS);
    L.thing(ed::ZOMBIE, 520, 880, 270, ALL_SKILLS);
    L.thing(ed::ZOMBIE, 200, 900, 0, NOT_EASY);
    L.thing(ed::IMP, 640, 960, 180, NOT_EASY);
    L.thing(ed::SERGEANT, 600, 700, 180, HARD);
    L.thing(ed::STIM, 360, 500);
    L.thing(ed::SHELLS, 660, 560);
    L.thing(ed::SHELLS, 40, 480);
    // Terrace.
    L.thing(ed::CANDELABRA, 920, 1000);
    L.thing(ed::CANDELABRA, 1256, 1000);
    L.thing(ed::IMP, 1100, 900, 180, ALL_SKILLS);
    L.thing(ed::IMP, 1200, 620, 180, NOT_EASY);
    L.thing(ed::SERGEANT, 1000, 960, 270, ALL_SKILLS);
    L.thing(ed::MEDIKIT, 960, 560);
    L.thing(ed::GREENARMOR, 1180, 960);
    // Cellar.
    L.thing(ed::BLUEKEY, 960, 64);
    L.thing(ed::DEMON, 1100, 150, 90, ALL_SKILLS);
    L.thing(ed::ZOMBIE, 940, 320, 0, NOT_EASY);
    L.thing(ed::SHELLS, 1220, 64);
    L.thing(ed::STIM, 1220, 380);
    // Exit room.
    L.thing(ed::IMP, 1450, 760, 180, ALL_SKILLS);
    L.thing(ed::TECHCOLUMN, 1320, 660);
    L.thing(ed::TECHCOLUMN, 1320, 876);
    // Secret closet.
    L.thing(ed::SOUL, -112, 192);
    L.thing(ed::BLUEARMOR, -180, 128);
    return L;
}

std::vector<wadkit::MapData> game_maps(const MapNames &names)
{
    wadkit::CompileOptions opts;
    opts.known_textures = &names.textures;
    opts.known_flats = &names.flats;
    std::vector<wadkit::MapData> out;
    for (int m = 1; m <= 32; m++)
    {
        Level L = m == 1 ? map01() : generated_map(m);
        L.name = m < 10 ? "MAP0" + std::to_string(m) : "MAP" + std::to_string(m);
        out.push_back(L.compile(opts));
    }
    return out;
}

std::vector<wadkit::MapData> bench_maps(const MapNames &names)
{
    wadkit::CompileOptions opts;
    opts.known_textures = &names.textures;
    opts.known_flats = &names.flats;
    std::vector<wadkit::MapData> out;
    out.push_back(bench_view_map().compile(opts));
    out.push_back(stress_map().compile(opts));
    return out;
}


} // namespace samplegame
