// Saved games: the archive sections written field by field (players, world,
// thinkers, specials, random numbers, automap), and the reading side, which
// parses and checks a whole file into a staging record before anything of
// the running game is touched, then applies it to a freshly started level.
#pragma once

#include "d_player.h"
#include "m_random.h"
#include "p_ceilng.h"
#include "p_doors.h"
#include "p_floor.h"
#include "p_lights.h"
#include "p_mobj.h"
#include "p_plats.h"
#include "p_spec.h"
#include "vorndef.h"

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

class ByteReader;
class ByteWriter;

#include "m_menu.h" // SAVESTRINGSIZE: description bytes in the file
constexpr int VERSIONSIZE = 16;
constexpr int SAVEVERSION = 203;
constexpr int SAVEGAMESIZE = 131072; // first size of the save buffer
constexpr uint8_t SAVE_END_MARKER = 0xe6;

// Record sizes of the file.
constexpr int SAVE_PLAYER_SIZE = 288;
constexpr int SAVE_MOBJ_SIZE = 172;

// Current capacity of the save buffer; grows for big levels and is kept.
extern size_t savegamesize;
// Makes room for size more bytes (and a margin) in the buffer.
void CheckSaveGame(ByteWriter &w, size_t size);
// Skips to the next multiple of 4 from the start of the file (zeros).
void P_AlignWriter(ByteWriter &w);

// The writers of the archive sections, in file order.
void P_ArchivePlayers(ByteWriter &w);
void P_ArchiveWorld(ByteWriter &w);
void P_ArchiveThinkers(ByteWriter &w);
void P_ArchiveSpecials(ByteWriter &w);
void P_ArchiveRNG(ByteWriter &w);
void P_ArchiveMap(ByteWriter &w);

// What the map a file names holds, for the range checks of its sections
// (read from the map's lumps before the level is started).
struct savelimits_t
{
    int numsectors = 0;
    int numlines = 0;
    int numsides = 0;
    int numflats = 0;
    int numtextures = 0;
    std::vector<std::array<int16_t, 2>> linesides; // per line, -1: no side
};

// Fills the limits from the lumps of the map (episode, map) of the lump
// directory. False when the map is not there or its lumps are unusable.
bool P_SaveLimitsForMap(int episode, int map, savelimits_t *limits);

// A map object as read: the image, with its references still ordinals.
struct savedmobj_t
{
    mobj_t mo{};
    int playernum = -1; // player linked to it, -1 none
    int target = 0, tracer = 0, lastenemy = 0, above = 0, below = 0;
};

struct savedsector_t
{
    fixed_t floorheight, ceilingheight;
    int16_t floorpic, ceilingpic, lightlevel, special, tag;
};

struct savedline_t
{
    int16_t flags, special, tag;
};

struct savedside_t
{
    int sidenum;
    fixed_t textureoffset, rowoffset;
    int16_t toptexture, bottomtexture, midtexture;
};

using savedrecord_t = std::variant<ceiling_t, vldoor_t, floormove_t, plat_t, lightflash_t, strobe_t, glow_t, elevator_t,
                                   scroll_t, pusher_t, fireflicker_t>;

// A special thinker as read: its record with pointers cleared, the sector
// and line it names, and whether it was running (not in stasis).
struct savedspecial_t
{
    int tclass = 0;
    bool active = true;
    int sector = -1;
    int line = -1;
    savedrecord_t rec;
};

// The whole contents of a file, checked.
struct savegame_t
{
    char description[SAVESTRINGSIZE + 1] = {};
    bool version_ok = false;
    int compatibility = 0;
    int skill = 0, episode = 1, map = 1;
    uint64_t signature = 0;
    std::string wadlist;
    bool playeringame[MAXPLAYERS] = {};
    int musnum = -1;
    std::array<byte, 64> options{};
    int32_t leveltime = 0;
    int ticbyte = 0;

    player_t players[MAXPLAYERS] = {};
    std::vector<savedsector_t> sectors;
    std::vector<savedline_t> lines;
    std::vector<savedside_t> sides;
    int32_t brain_easy = 0, brain_targeton = 0;
    std::vector<savedmobj_t> mobjs;
    std::vector<int> soundtargets;
    std::vector<savedspecial_t> specials;
    rng_t rng{};
    int automapactive = 0, viewactive = 1, followplayer = 1, automap_grid = 0;
    std::vector<std::pair<fixed_t, fixed_t>> marks;
};

// Reads the header up to (and including) the WAD list and the player flags,
// the music number, options, level time and tic byte. Null when sound, else
// why not. The version is compared but a mismatch is not an error here.
const char *P_ReadSaveHeader(ByteReader &r, savegame_t *sg);

// The section readers: each checks every value against the limits and the
// header already read; null when sound, else why not.
const char *P_UnArchivePlayers(ByteReader &r, savegame_t *sg);
const char *P_UnArchiveWorld(ByteReader &r, const savelimits_t &lim, savegame_t *sg);
const char *P_UnArchiveThinkers(ByteReader &r, const savelimits_t &lim, savegame_t *sg);
const char *P_UnArchiveSpecials(ByteReader &r, const savelimits_t &lim, savegame_t *sg);
const char *P_UnArchiveRNG(ByteReader &r, savegame_t *sg);
const char *P_UnArchiveMap(ByteReader &r, savegame_t *sg);

// Parses and checks a whole file (header, every section, end marker).
// Returns null when it can be loaded; else the reason, as the message
// "Bad savegame: ...". The limits come from P_SaveLimitsForMap for the map
// named by the header, which the function reads itself when limits is null.
const char *P_ParseSaveGame(const byte *data, size_t length, savegame_t *sg, const savelimits_t *limits = nullptr);

// Overwrites the level just started for the file's map with the file's
// players, world, map objects, specials, random numbers and automap.
void P_RestoreSaveGame(const savegame_t &sg);
