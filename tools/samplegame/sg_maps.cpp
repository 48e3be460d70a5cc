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
    int cellar = L.room({896, 0, 1280, 448}, sector(-96, 32, "FLOOR2", "CEIL", 128, "STONE2", SS_BLINK));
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

// MAP02 "The Pump House": a pump hall split by a channel of toxic sludge with
// a bridge over it, stairs up to a control room whose switch opens the vault
// beside the start (and whose teleporter leads back there), the yellow key
// in the vault, a lift down to the dark lower pumps, and the exit beyond.
Level map02()
{
    Level L("MAP02", "METAL1");
    int start = L.room({0, 0, 384, 384}, sector(0, 128, "FLOOR3", "CEILLITE", 176, "METAL1"));
    int vault = L.room({96, 400, 288, 592}, sector(0, 128, "FLOOR1", "CEILLITE", 200, "TECH1"));
    int vtag = L.new_tag();
    L.remote_door(start, vault, {128, 384, 256, 400}, vtag);
    int west = L.room({400, -256, 704, 640}, sector(0, 224, "GRATEFLR", "METALFLR", 144, "PIPES1"));
    L.door(start, west, {384, 128, 400, 256});
    L.room({704, 256, 832, 640}, sector(-16, 224, "NUKAGE1", "METALFLR", 160, "PIPES2", SS_DAMAGE_5));
    L.room({704, 128, 832, 256}, sector(0, 224, "METALFLR", "METALFLR", 144, "PIPES2"));
    L.room({704, -256, 832, 128}, sector(-16, 224, "NUKAGE1", "METALFLR", 160, "PIPES2", SS_DAMAGE_5));
    int east = L.room({832, -256, 1168, 640}, sector(0, 224, "GRATEFLR", "METALFLR", 144, "PIPES1", SS_FLICKER));
    int control = L.room({896, 768, 1152, 1024}, sector(80, 192, "FLOOR1", "CEILLITE", 192, "TECH2"));
    L.stairs(east, control, {960, 640, 1088, 768}, 4);
    L.switch_line(control, NORTH, 992, 1056, LS_OPEN_TAGGED, vtag, "SW1COMM");
    L.teleporter(control, {1056, 832, 1120, 896}, start, 320, 320, 180);
    // Yellow door to the pump room, the lift down, the lower pumps, the exit.
    int pumps = L.room({1184, 0, 1440, 512}, sector(0, 160, "FLOOR3", "CEIL", 160, "METAL3"));
    L.door(east, pumps, {1168, 192, 1184, 320}, Key::yellow);
    int lower = L.room({1504, -64, 1888, 576}, sector(-128, 64, "RUSTFLR", "RUSTFLR", 96, "METAL2", SS_BLINK));
    L.lift(lower, pumps, {1440, 192, 1504, 320});
    int exitroom = L.room({1904, 128, 2096, 384}, sector(-128, 0, "EXITFLR", "CEILLITE", 176, "METAL2"));
    L.exit_door(lower, exitroom, {1888, 192, 1904, 320});
    L.exit_switch(exitroom, EAST, 224, 288);
    // A secret store below the east hall.
    int store = L.room({928, -448, 1120, -272}, sector(0, 128, "FLOOR1", "CEIL", 160, "PIPES1", SS_SECRET));
    L.secret_door(east, store, {960, -272, 1088, -256});

    starts(L, 64, 192, 0);
    for (int i = 0; i < 4; i++)
        L.thing(ed::DMSTART, 500 + 500 * (i % 2), -100 + 600 * (i / 2), 90 * i);
    L.thing(ed::TECHLAMP2, 32, 32);
    L.thing(ed::TECHLAMP2, 352, 32);
    L.thing(ed::YELLOWKEY, 192, 496);
    L.thing(ed::STIM, 140, 440);
    L.thing(ed::SHOTGUN, 300, 100);
    L.thing(ed::BARREL, 450, 600);
    L.thing(ed::BARREL, 480, 560);
    L.thing(ed::BARREL, 1120, -200);
    L.thing(ed::TECHCOLUMN, 430, -220);
    L.thing(ed::TECHCOLUMN, 1138, 610);
    L.thing(ed::ZOMBIE, 600, 400, 180, ALL_SKILLS);
    L.thing(ed::ZOMBIE, 560, -100, 180, ALL_SKILLS);
    L.thing(ed::SERGEANT, 1000, 300, 180, ALL_SKILLS);
    L.thing(ed::IMP, 1050, -150, 90, ALL_SKILLS);
    L.thing(ed::IMP, 900, 500, 180, NOT_EASY);
    L.thing(ed::SERGEANT, 1100, 900, 270, NOT_EASY);
    L.thing(ed::DEMON, 1300, 250, 180, ALL_SKILLS);
    L.thing(ed::IMP, 1700, 400, 180, ALL_SKILLS);
    L.thing(ed::IMP, 1600, 0, 90, NOT_EASY);
    L.thing(ed::SPECTRE, 1750, 200, 180, HARD);
    L.thing(ed::SHELLS, 1000, 0);
    L.thing(ed::SHELLBOX, 1400, 60);
    L.thing(ed::MEDIKIT, 1550, 500);
    L.thing(ed::GREENARMOR, 1024, 960);
    L.thing(ed::CHAINGUN, 1024, -360);
    L.thing(ed::SOUL, 980, -400);
    return L;
}

// MAP03 "Crossways": a sky plaza with a stepped platform in its middle and a
// building on each side: the start in the south, an armoury in the east, a
// dark hall in the west with a lift up to the balcony that holds the red
// key, and the red door to the exit in the north.
Level map03()
{
    Level L("MAP03", "BRICK2");
    int plaza = L.room({0, 0, 1024, 1024}, sector(0, 224, "DIRTFLR", "F_SKY1", 208, "BRICK2"));
    L.room({352, 352, 672, 672}, sector(16, 224, "STEPFLR", "F_SKY1", 208, "STEP1"));
    L.room({416, 416, 608, 608}, sector(32, 224, "MARBFLR", "F_SKY1", 224, "STEP1", SS_GLOW));
    int south = L.room({256, -512, 768, -16}, sector(0, 160, "WOODFLR", "CEIL", 160, "WOOD1"));
    L.door(south, plaza, {448, -16, 576, 0});
    int east = L.room({1040, 256, 1536, 768}, sector(0, 160, "FLOOR2", "CEILLITE", 176, "BRICK3"));
    L.door(plaza, east, {1024, 448, 1040, 576});
    int west = L.room({-512, 256, -16, 768}, sector(0, 192, "CEMFLR", "CEIL", 104, "STONE2", SS_STROBE_SLOW));
    L.door(west, plaza, {-16, 448, 0, 576});
    int balcony = L.room({-512, 832, -16, 1088}, sector(128, 256, "WOODFLR", "CEIL", 144, "STONE2"));
    L.lift(west, balcony, {-320, 768, -192, 832});
    int north = L.room({256, 1040, 768, 1536}, sector(0, 176, "MARBFLR", "CEILLITE", 176, "MARBLE2"));
    L.door(plaza, north, {448, 1024, 576, 1040}, Key::red);
    L.exit_switch(north, NORTH, 480, 544);
    int store = L.room({1552, 416, 1744, 608}, sector(0, 128, "FLOOR1", "CEIL", 160, "BRICK3", SS_SECRET));
    L.secret_door(east, store, {1536, 448, 1552, 576});

    starts(L, 512, -400, 90);
    for (int i = 0; i < 4; i++)
        L.thing(ed::DMSTART, 200 + 600 * (i % 2), 200 + 600 * (i / 2), 90 * i);
    for (int k = 0; k < 4; k++)
    {
        static const int cx[4] = {64, 960, 64, 960}, cy[4] = {64, 64, 960, 960};
        L.thing(ed::TREE, cx[k], cy[k]);
        L.thing(ed::TORCH_RED, cx[k] < 512 ? 432 : 592, cy[k] < 512 ? 432 : 592);
    }
    L.thing(ed::REDKEY, -264, 1000);
    L.thing(ed::CANDELABRA, -480, 1056);
    L.thing(ed::CANDELABRA, -48, 1056);
    L.thing(ed::MEDIKIT, 512, 512);
    L.thing(ed::SHOTGUN, 400, -300);
    L.thing(ed::CLIP, 600, -300);
    L.thing(ed::CHAINGUN, 1300, 700);
    L.thing(ed::AMMOBOX, 1400, 300);
    L.thing(ed::SHELLBOX, 1200, 300);
    L.thing(ed::MEGA, 1648, 512);
    L.thing(ed::ZOMBIE, 200, 800, 270, ALL_SKILLS);
    L.thing(ed::ZOMBIE, 800, 200, 90, ALL_SKILLS);
    L.thing(ed::SERGEANT, 850, 850, 225, ALL_SKILLS);
    L.thing(ed::IMP, 150, 150, 45, ALL_SKILLS);
    L.thing(ed::IMP, 512, 900, 270, NOT_EASY);
    L.thing(ed::CHAINGUY, 1300, 500, 180, ALL_SKILLS);
    L.thing(ed::IMP, 1450, 650, 180, ALL_SKILLS);
    L.thing(ed::DEMON, -300, 500, 0, ALL_SKILLS);
    L.thing(ed::SPECTRE, -400, 350, 0, NOT_EASY);
    L.thing(ed::IMP, -100, 1000, 180, ALL_SKILLS);
    L.thing(ed::CACO, 512, 1300, 270, ALL_SKILLS);
    L.thing(ed::SERGEANT, 350, 1450, 270, NOT_EASY);
    L.thing(ed::STIM, 300, 1100);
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
        Level L = m == 1 ? map01() : m == 2 ? map02() : m == 3 ? map03() : generated_map(m);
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
