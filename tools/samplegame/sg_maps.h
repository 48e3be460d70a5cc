// The levels: MAP01 to MAP32 of the game (the first ones designed by hand,
// the rest generated from their map number), and the benchmark and stress
// maps of the benchmark archive.
#pragma once

#include "sg_mapkit.h"
#include "wadkit/mapdata.h"

#include <vector>

namespace samplegame
{

struct MapNames
{
    std::vector<std::string> textures, flats;
};

// The 32 maps, in order, compiled.
std::vector<wadkit::MapData> game_maps(const MapNames &names);
// MAP01: a wide, busy view for the renderer; MAP02: 5000+ monsters.
std::vector<wadkit::MapData> bench_maps(const MapNames &names);

// Designed maps (sg_maps.cpp) and the generator (sg_mapgen.cpp).
Level map01();
Level map02();
Level map03();
Level generated_map(int number);
Level bench_view_map();
Level stress_map();

// Editor numbers of the thing types the maps place.
namespace ed
{
constexpr int PLAYER1 = 1, PLAYER2 = 2, PLAYER3 = 3, PLAYER4 = 4, DMSTART = 11, TELEDEST = 14;
constexpr int ZOMBIE = 3004, SERGEANT = 9, CHAINGUY = 65, IMP = 3001, DEMON = 3002, SPECTRE = 58, CACO = 3005,
              BARON = 3003, KNIGHT = 69, SKULL = 3006, REVENANT = 66, MANCUBUS = 67, ARACHNO = 68, PAIN = 71,
              VILE = 64, SPIDER = 7, CYBER = 16, SS = 84;
constexpr int SHOTGUN = 2001, CHAINGUN = 2002, LAUNCHER = 2003, PLASMA = 2004, CHAINSAW = 2005, BFG = 2006,
              SSG = 82;
constexpr int CLIP = 2007, SHELLS = 2008, ROCKET = 2010, CELL = 2047, AMMOBOX = 2048, SHELLBOX = 2049,
              ROCKETBOX = 2046, CELLPACK = 17, BACKPACK = 8;
constexpr int STIM = 2011, MEDIKIT = 2012, SOUL = 2013, BONUS = 2014, ARMBONUS = 2015, GREENARMOR = 2018,
              BLUEARMOR = 2019, MEGA = 83, INVUL = 2022, BERSERK = 2023, INVIS = 2024, SUIT = 2025, MAP = 2026,
              VISOR = 2045;
constexpr int BLUEKEY = 5, YELLOWKEY = 6, REDKEY = 13, BLUESKULL = 40, YELLOWSKULL = 39, REDSKULL = 38;
constexpr int BARREL = 2035, LAMP = 2028, TECHLAMP = 85, TECHLAMP2 = 86, TREE = 54, DEADTREE = 43, TORCH_RED = 46,
              TORCH_BLUE = 44, TORCH_GREEN = 45, SHORT_RED = 57, SHORT_BLUE = 55, SHORT_GREEN = 56,
              CANDELABRA = 35, CANDLE = 34, COLUMN_TALL_GREEN = 30, COLUMN_SHORT_RED = 33, TECHCOLUMN = 48,
              BURNING_BARREL = 70, STUMP = 47;
} // namespace ed

// Thing option bits.
constexpr int ALL_SKILLS = 7, EASY = 1, NORMAL = 2, HARD = 4, NOT_EASY = 6;

} // namespace samplegame
