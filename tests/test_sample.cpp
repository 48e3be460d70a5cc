// The sample game data that the build makes (data/tavlin.wad and
// data/tavlin-bench.wad): the IWAD is identified as the commercial game with
// its two secret levels; every lump the engine looks up by name exists in
// the data or among the engine's built-in lumps, in its format; every map
// passes the toolkit's checks, loads in the engine and can be finished; the
// same build makes the same bytes.
#include "d_iwad.h"
#include "d_player.h"
#include "i_system.h"
#include "m_argv.h"
#include "m_misc.h"
#include "r_data.h"
#include "r_main.h"
#include "r_sky.h"
#include "v_video.h"
#include "info.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "sounds.h"
#include "vornstat.h"
#include "w_predef.h"
#include "w_wad.h"
#include "z_zone.h"

#include "wadkit/mapcheck.h"
#include "wadkit/mapcompile.h"
#include "wadkit/mapdata.h"
#include "wadkit/picture.h"
#include "wadkit/texture.h"
#include "wadkit/wad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

// Checks the generated WADs from two sides: the wadkit decoders read them as plain data, and the
// engine's own start-up, level loading and renderer run on them. GameWad and S are built on first
// use and shared, so the lump directory and the texture and flat numbers are worked out once. The
// name lists gathered from the engine's tables are then matched against that directory.
// ReachableExits floods a decoded map from the player start and serves both the map tests and a
// test of itself. The two engine tests set up global state (zone memory, lump directory, game
// mode), so each does its own initialisation first.
const std::string data_dir = std::string(TAVLIN_BINARY_DIR) + "/data";
const std::string game_path = data_dir + "/tavlin.wad";
const std::string bench_path = data_dir + "/tavlin-bench.wad";

// The static is loaded by the first caller and lives until the program ends, so references into
// its lumps stay valid across tests. Should the load throw, the static stays unset and the next
// call tries again.
const wadkit::Wad &GameWad()
{
    static const wadkit::Wad w = wadkit::Wad::load(game_path);
    return w;
}

std::string Upper(std::string s)
{
    // The cast matters because toupper is undefined for negative values, which a plain char above
    // 127 can be.
    for (char &c : s)
        c = char(toupper((unsigned char)c));
    return s;
}

// The format must take exactly one int. Output is cut at 15 characters, which leaves room to spare
// for 8-character lump names.
std::string Name(const char *fmt, int n)
{
    char buf[16];
    snprintf(buf, sizeof buf, fmt, n);
    return buf;
}

// The engine's built-in lumps by namespace: what lies between S_START and
// S_END (and F_, C_) counts as that namespace.
struct Directory
{
    // The sets answer whether a name exists; the vectors keep lump order. A position in flat_order
    // becomes the flat's number, which the animation check compares.
    std::set<std::string> global, sprites, flats;
    std::vector<std::string> flat_order, sprite_names;

    // Walks the lumps in order and switches namespace at each marker; the markers themselves are
    // not recorded. Each call starts in the global namespace again, so an unclosed range in one
    // list can't leak into the next. Lumps between C_START and C_END match no branch and are
    // dropped.
    void add(const std::vector<std::pair<std::string, int>> &lumps)
    {
        enum
        {
            g,
            s,
            f,
            c
        } space = g;
        for (const auto &[name, size] : lumps)
        {
            // The doubled spelling opens the same namespace as the single one, and whichever end
            // marker comes next returns to global, whatever range was open.
            if (name == "S_START" || name == "SS_START")
                space = s;
            else if (name == "F_START" || name == "FF_START")
                space = f;
            else if (name == "C_START")
                space = c;
            else if (name == "S_END" || name == "SS_END" || name == "F_END" || name == "FF_END" || name == "C_END")
                space = g;
            else if (space == s)
            {
                sprites.insert(name);
                sprite_names.push_back(name);
            }
            else if (space == f)
            {
                flats.insert(name);
                flat_order.push_back(name);
            }
            else if (space == g)
                global.insert(name);
            (void)size;
        }
    }
};

std::vector<std::pair<std::string, int>> PredefinedNames()
{
    // Table order is kept, because Directory::add depends on meeting the namespace markers around
    // their lumps.
    std::vector<std::pair<std::string, int>> out;
    const predefined_lump_t *p = W_PredefinedLumps();
    for (int i = 0; i < NUMPREDEFLUMPS; i++)
        out.push_back({p[i].name, p[i].size});
    return out;
}

// Case-sensitive linear search; the first match wins. The two table readers below use the result
// at once, so SWITCHES and ANIMATED have to be in the built-in table.
const predefined_lump_t *Predefined(const char *name)
{
    const predefined_lump_t *p = W_PredefinedLumps();
    for (int i = 0; i < NUMPREDEFLUMPS; i++)
        if (!strcmp(p[i].name, name))
            return &p[i];
    return nullptr;
}

// Names in the built-in SWITCHES and ANIMATED tables.
struct AnimRange
{
    // Chooses which numbering the range is checked against: true for texture numbers, false for
    // flat numbers.
    bool texture;
    std::string first, last;
};

// Reads 20-byte records: two 9-byte name fields, then a 16-bit episode number at offset 18. Both
// names of the pair are returned, one after the other.
std::vector<std::string> SwitchTextures()
{
    std::vector<std::string> out;
    const predefined_lump_t *p = Predefined("SWITCHES");
    // The bound asks for a whole record, so a table without an end record still stops before
    // reading past its size.
    for (int at = 0; at + 20 <= p->size; at += 20)
    {
        // Joined low byte first, so the result depends on neither the host's byte order nor
        // alignment: bytes 01 00 give 1. Episode 0 marks the end of the table.
        int episode = int16_t(p->data[at + 18] | (p->data[at + 19] << 8));
        if (episode == 0)
            break;
        // strnlen stops at 9, so a name that fills its field without a terminator doesn't run into
        // the next one.
        out.push_back(Upper(std::string((const char *)p->data + at, strnlen((const char *)p->data + at, 9))));
        out.push_back(Upper(std::string((const char *)p->data + at + 9, strnlen((const char *)p->data + at + 9, 9))));
    }
    return out;
}

// Reads 23-byte records up to a type byte of 0xff or the end of the data. The four bytes after the
// names are not needed here.
std::vector<AnimRange> AnimRanges()
{
    std::vector<AnimRange> out;
    const predefined_lump_t *p = Predefined("ANIMATED");
    for (int at = 0; at + 23 <= p->size && p->data[at] != 0xff; at += 23)
    {
        auto str = [&](int off) {
            return Upper(std::string((const char *)p->data + at + off, strnlen((const char *)p->data + at + off, 9)));
        };
        // The record stores the last name (offset 1) before the first (offset 10), hence the
        // swapped order to fill first, then last.
        out.push_back({p->data[at] == 1, str(10), str(1)});
    }
    return out;
}

// Picture names the status bar, HUD, menus, automap, intermission, finale
// and title pages look up by name.
std::vector<std::string> PictureNames()
{
    std::vector<std::string> n;
    for (int d = 0; d < 10; d++)
    {
        n.push_back(Name("STTNUM%d", d));
        n.push_back(Name("STYSNUM%d", d));
        n.push_back(Name("WINUM%d", d));
        n.push_back(Name("AMMNUM%d", d));
    }
    for (int d = 2; d <= 7; d++)
        n.push_back(Name("STGNUM%d", d));
    for (int k = 0; k <= 8; k++)
        n.push_back(Name("STKEYS%d", k));
    for (int p = 0; p < 4; p++)
    {
        n.push_back(Name("STFB%d", p));
        n.push_back(Name("STPB%d", p));
        // These are numbered from 1, unlike the two names above: WIBP1 to WIBP4.
        n.push_back(Name("WIBP%d", p + 1));
    }
    for (int k = 0; k < 5; k++)
    {
        // Gives 15 names, STFST00 to STFST42: the first digit is k, the second i.
        for (int i = 0; i < 3; i++)
            n.push_back("STFST" + std::to_string(k) + std::to_string(i));
        // The trailing 0 in the format is literal text, so k = 3 gives STFTR30.
        n.push_back(Name("STFTR%d0", k));
        n.push_back(Name("STFTL%d0", k));
        n.push_back(Name("STFOUCH%d", k));
        n.push_back(Name("STFEVL%d", k));
        n.push_back(Name("STFKILL%d", k));
    }
    // The precision pads to three digits: 33 gives STCFN033.
    for (int c = 33; c <= 96; c++)
        n.push_back(Name("STCFN%.3d", c));
    for (int c = 123; c <= 127; c++)
        n.push_back(Name("STBR%.3d", c));
    for (int m = 0; m < 32; m++)
        n.push_back(Name("CWILV%2.2d", m));
    for (const char *s :
         {"STTPRCNT", "STTMINUS", "STARMS", "STBAR", "STFGOD0", "STFDEAD0", "M_VORN", "M_NGAME", "M_OPTION", "M_LOADG",
          "M_SAVEG", "M_RDTHIS", "M_QUITG", "M_NEWG", "M_SKILL", "M_JKILL", "M_ROUGH", "M_HURT", "M_ULTRA", "M_NMARE",
          "M_EPISOD", "M_EPI1", "M_EPI2", "M_EPI3", "M_EPI4", "M_OPTTTL", "M_ENDGAM", "M_MESSG", "M_MSGON", "M_MSGOFF",
          "M_MSENS", "M_SCRNSZ", "M_SVOL", "M_SFXVOL", "M_MUSVOL", "M_PAUSE", "M_SKULL1", "M_SKULL2", "M_THERML",
          "M_THERMM", "M_THERMR", "M_THERMO", "M_LSLEFT", "M_LSCNTR", "M_LSRGHT", "M_HORSEN", "M_VERSEN", "M_SETUP",
          "M_KEYBND", "M_WEAP", "M_STAT", "M_AUTO", "M_ENEM", "M_MESS", "M_CHAT", "M_COLORS", "M_PALNO", "M_BUTT1",
          "M_BUTT2", "BOXUL", "BOXUC", "BOXUR", "BOXCL", "BOXCC", "BOXCR", "BOXLL", "BOXLC", "BOXLR", "INTERPIC",
          "WIURH0", "WIURH1", "WISPLAT", "WIMINUS", "WIPCNT", "WIF", "WIENTER", "WIOSTK", "WIOSTI", "WIOSTS",
          "WISCRT2", "WIFRGS", "WICOLON", "WITIME", "WIPAR", "WISUCKS", "WIKILRS", "WIVCTMS", "WIMSTT", "TITLEPIC",
          "CREDIT", "HELP2", "BOSSBACK", "DIG45", "DIG47", "DIG58", "DIG91", "DIG93"})
        n.push_back(s);
    for (char c = '0'; c <= '9'; c++)
        n.push_back(std::string("DIG") + c);
    for (char c = 'A'; c <= 'Z'; c++)
        n.push_back(std::string("DIG") + c);
    return n;
}

// The flats the view border, the finale and the key help page tile, and
// the sky flat.
const char *const screen_flats[] = {"GRNROCK", "FLOOR7_2", "FLOOR4_6", "FLOOR4_8", "SFLR6_1", "MFLR8_4", "MFLR8_3",
                                    "SLIME16", "RROCK14",  "RROCK07",  "RROCK17",  "RROCK13", "RROCK19", "F_SKY1"};

struct Sample
{
    Directory dir;
    std::vector<wadkit::TextureDef> textures;
    std::vector<std::string> pnames;
    std::map<std::string, int> texture_number;
    std::map<std::string, int> flat_number;

    // The built-in lumps go in before the WAD's, so flat numbers count the built-in flats first.
    // pnames has to be read before the textures, since read_texture_lump takes it as input.
    Sample()
    {
        dir.add(PredefinedNames());
        std::vector<std::pair<std::string, int>> lumps;
        for (const wadkit::Lump &l : GameWad().lumps)
            lumps.push_back({l.name, int(l.data.size())});
        dir.add(lumps);
        pnames = wadkit::read_pnames(GameWad().get("PNAMES").data);
        textures = wadkit::read_texture_lump(GameWad().get("TEXTURE1").data, pnames);
        // emplace keeps the first entry for a repeated name, so a later duplicate doesn't change
        // the number. Names are stored in upper case because the lookups use upper case.
        for (size_t i = 0; i < textures.size(); i++)
            texture_number.emplace(Upper(textures[i].name), int(i));
        for (size_t i = 0; i < dir.flat_order.size(); i++)
            flat_number.emplace(dir.flat_order[i], int(i));
    }
};

const Sample &S()
{
    static const Sample s;
    return s;
}

// What R_InitSpriteDefs would make of the sprite lumps: per sprite name,
// per frame, the rotations present (bit 0 = all directions, bits 1..8).
std::map<std::string, std::map<int, int>> SpriteFrames(const std::vector<std::string> &names)
{
    std::map<std::string, std::map<int, int>> out;
    auto install = [&](const std::string &spr, char f, char r) {
        int &bits = out[spr][f - 'A'];
        // Rotation 0 sets bit 0 (value 1) and rotation 8 sets bit 8 (0x100). All of 1 to 8
        // together give 0x1fe, the value the sprite check looks for.
        bits |= r == '0' ? 1 : (1 << (r - '0'));
    };
    for (const std::string &n : names)
    {
        // Six characters are the least that hold a sprite name, a frame and a rotation.
        if (n.size() < 6)
            continue;
        std::string spr = n.substr(0, 4);
        install(spr, n[4], n[5]);
        // An 8-character name uses one picture for two views: a name ending in A2A8 sets bits 2
        // and 8 of frame A, 0x104.
        if (n.size() >= 8)
            install(spr, n[6], n[7]);
    }
    return out;
}

// The first mobjinfo entry with this editor number decides, by whether it counts towards the kill
// total. An unknown number is no monster.
bool IsMonsterType(int ednum)
{
    for (int t = 0; t < NUMMOBJTYPES; t++)
        if (mobjinfo[t].vornednum == ednum)
            return (mobjinfo[t].flags & MF_COUNTKILL) != 0;
    return false;
}

bool KnownThingType(int ednum)
{
    // The player starts 1 to 4 and the deathmatch start 11 are accepted before the mobjinfo
    // search, so they need no entry there.
    if ((ednum >= 1 && ednum <= 4) || ednum == 11)
        return true;
    for (int t = 0; t < NUMMOBJTYPES; t++)
        if (mobjinfo[t].vornednum == ednum)
            return true;
    return false;
}

std::string MapName(int m)
{
    return Name("MAP%02d", m);
}

} // namespace

TEST(SampleData, IsTheCommercialGameWithItsSecretLevels)
{
    // The three results start at values other than the expected ones, so the test passes only if
    // CheckIWAD really sets them.
    GameMode_t mode = indetermined;
    GameMission_t mission = none;
    bool secret = false;
    CheckIWAD(game_path.c_str(), &mode, &mission, &secret);
    EXPECT_EQ(mode, commercial);
    EXPECT_EQ(mission, vorn2);
    EXPECT_TRUE(secret);
    // Nothing in it names an episode map or counts as one of the add-ons.
    for (const wadkit::Lump &l : GameWad().lumps)
    {
        const std::string &n = l.name;
        // Matches names of the form E1M1. The length limit lets longer names that merely share
        // those letters pass.
        EXPECT_FALSE(n.size() <= 4 && n.size() >= 3 && n[0] == 'E' && n[2] == 'M') << n;
        // rfind with position 0 is a prefix test: it looks for a match at the start and nowhere
        // else.
        EXPECT_FALSE(n.size() <= 7 && n.rfind("CAV", 0) == 0) << n;
        EXPECT_FALSE(n.size() <= 3 && n.rfind("MC", 0) == 0) << n;
    }
}

// Gaps are gathered in one list rather than failing one by one, so a single run shows what the
// data still lacks, with the reason for each name.
TEST(SampleData, HasEveryLumpTheEngineLooksUp)
{
    const Sample &s = S();
    std::vector<std::string> missing;
    auto need_global = [&](const std::string &n, const char *why) {
        if (!s.dir.global.count(n))
            missing.push_back(n + " (" + why + ")");
    };
    for (const char *n : {"PLAYPAL", "COLORMAP", "TEXTURE1", "PNAMES", "ENDQUAB", "SWITCHES", "ANIMATED"})
        need_global(n, "start-up");
    for (const std::string &n : PictureNames())
        need_global(n, "picture");
    // Entry 0 is skipped in both the sound and the music table. An entry named abc asks for the
    // lump DSABC here, or D_ABC in the loop below.
    for (int i = 1; i < NUMSFX; i++)
        need_global("DS" + Upper(S_sfx[i].name), "sound");
    for (int i = 1; i < NUMMUSIC; i++)
        need_global("D_" + Upper(S_music[i].name), "music");
    for (int m = 1; m <= 32; m++)
        need_global(MapName(m), "map");

    // Textures: the switch pairs, the animations (first before last), the skies.
    auto need_texture = [&](const std::string &n, const char *why) {
        if (!s.texture_number.count(n))
            missing.push_back("texture " + n + " (" + why + ")");
    };
    for (const std::string &n : SwitchTextures())
        need_texture(n, "switch");
    for (const char *n : {"SKY1", "SKY2", "SKY3", "SKY4"})
        need_texture(n, "sky");
    for (const AnimRange &a : AnimRanges())
    {
        // A cycle runs upwards through consecutive numbers, so both ends must exist and the first
        // must be strictly lower. Numbers 5..7 pass; 7..5 and 5..5 are reported.
        const auto &numbers = a.texture ? s.texture_number : s.flat_number;
        auto f = numbers.find(a.first), l = numbers.find(a.last);
        if (f == numbers.end() || l == numbers.end() || f->second >= l->second)
            missing.push_back((a.texture ? "texture cycle " : "flat cycle ") + a.first + ".." + a.last);
    }
    EXPECT_NE(s.texture_number.at("SKY1"), 0) << "texture 0 is never drawn";
    for (const char *f : screen_flats)
        if (!s.dir.flats.count(f))
            missing.push_back(std::string("flat ") + f);
    // Every patch of every texture.
    for (const std::string &p : s.pnames)
        if (!s.dir.global.count(Upper(p)))
            missing.push_back("patch " + p);

    // Sprites: every frame from A to the highest a state names, either one
    // picture for all directions or all eight rotations.
    std::map<std::string, std::map<int, int>> frames = SpriteFrames(s.dir.sprite_names);
    // -1 stands for a sprite that no state uses; the loop over its frames then doesn't run at all.
    std::vector<int> maxframe(NUMSPRITES, -1);
    // The mask strips the flag bits that share the field with the frame number, such as full
    // brightness; left in, they would give a huge frame index. State 0 is skipped.
    for (int i = 1; i < NUMSTATES; i++)
        maxframe[states[i].sprite] = std::max(maxframe[states[i].sprite], int(states[i].frame & FF_FRAMEMASK));
    for (int spr = 0; spr < NUMSPRITES; spr++)
        for (int f = 0; f <= maxframe[spr]; f++)
        {
            // operator[] adds a zero entry for an absent sprite or frame, so a wholly missing
            // frame reads as 0 and is told apart from incomplete rotations.
            int bits = frames[sprnames[spr]][f];
            // Exactly one of the two forms is accepted: a frame with both a rotation-0 picture and
            // all eight views has 0x1ff and is reported too.
            if (bits != 1 && bits != 0x1fe)
                missing.push_back(std::string("sprite ") + sprnames[spr] + char('A' + f) +
                                  (bits == 0 ? "" : " (rotations incomplete)"));
        }
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first ones:\n"
                                 << [&] {
                                        // The message is built only when the expectation fails,
                                        // and lists at most 40 names to stay readable.
                                        std::string m;
                                        for (size_t i = 0; i < missing.size() && i < 40; i++)
                                            m += "  " + missing[i] + "\n";
                                        return m;
                                    }();
}

TEST(SampleData, LumpsHaveTheirFormats)
{
    const wadkit::Wad &w = GameWad();
    // 14 palettes of 256 colours at 3 bytes each, 10752 bytes; the next check wants 34 light
    // tables of 256 bytes, 8704.
    EXPECT_EQ(w.get("PLAYPAL").data.size(), 14u * 768);
    EXPECT_EQ(w.get("COLORMAP").data.size(), 34u * 256);
    std::vector<std::string> bad;
    enum
    {
        global,
        sprites,
        flats
    } space = global;
    // Global lumps carry no type, so a name in this set is what marks one as a picture: the
    // interface pictures and the wall patches. Sprites need no entry, as their namespace says
    // enough.
    std::set<std::string> pictures;
    for (const std::string &n : PictureNames())
        pictures.insert(n);
    for (const std::string &p : S().pnames)
        pictures.insert(Upper(p));
    for (const wadkit::Lump &l : w.lumps)
    {
        const std::string &n = l.name;
        if (n == "S_START" || n == "F_START" || n == "S_END" || n == "F_END")
        {
            // Either end marker falls through to global. The marker is then skipped, since it has
            // no data format to check.
            space = n == "S_START" ? sprites : n == "F_START" ? flats : global;
            continue;
        }
        // decode_picture reports a malformed picture by throwing. Catching inside the loop turns
        // that into one entry in the list and lets the remaining lumps be checked.
        try
        {
            if (space == flats)
            {
                // A flat is 64 by 64 pixels of one byte each.
                if (l.data.size() != 4096)
                    bad.push_back(n + ": flat of " + std::to_string(l.data.size()) + " bytes");
            }
            else if (space == sprites || pictures.count(n))
                wadkit::decode_picture(l.data);
            else if (n.rfind("DS", 0) == 0)
            {
                const auto &d = l.data;
                // The 8-byte header holds format 3 in its first two bytes and a 32-bit sample
                // count at offset 4. A count of 1000 needs a lump of at least 1008 bytes. The size
                // test comes first, so a short lump is rejected before its header is indexed.
                if (d.size() < 8 || (d[0] | d[1] << 8) != 3 ||
                    (d[4] | d[5] << 8 | d[6] << 16 | uint32_t(d[7]) << 24) + 8 > d.size())
                    bad.push_back(n + ": not a sound");
            }
            else if (n.rfind("D_", 0) == 0)
            {
                const auto &d = l.data;
                // Score length at offset 4 and score start at offset 6, both low byte first. A
                // lump too short for them yields zeros, which the next test rejects.
                size_t len = d.size() >= 8 ? size_t(d[4] | d[5] << 8) : 0, start = d.size() >= 8 ? size_t(d[6] | d[7] << 8) : 0;
                // The order of the conditions matters: size, length and end are proven before the
                // last score byte is read. With start 16 and length 100, the lump needs 116 bytes
                // and byte 115 must be 0x60, the end-of-score event.
                if (d.size() < 16 || memcmp(d.data(), "MUS\x1a", 4) != 0 || len == 0 || start + len > d.size() ||
                    d[start + len - 1] != 0x60 || (d[8] | d[9] << 8) > 15)
                    bad.push_back(n + ": not a MUS score");
            }
        }
        catch (const wadkit::Error &e)
        {
            bad.push_back(n + ": " + e.what());
        }
    }
    // bad.front() is evaluated only when the expectation fails, which means the list has an entry.
    EXPECT_TRUE(bad.empty()) << bad.size() << " bad lumps, first: " << bad.front();
}

TEST(SampleData, TextPatchNamesTheLevelsAndFitsTheStoryOnScreen)
{
    // The "dehacked" lump: [STRINGS] with a level name for every map and the
    // six story texts, whose lines must fit 310 pixels of the HUD font
    // (spaces advance 4) and use no lower case (the font has none).
    const wadkit::Lump &l = GameWad().get("DEHACKED");
    std::string text(l.data.begin(), l.data.end());
    // A repeated key keeps its last value.
    std::map<std::string, std::string> strings;
    bool in_strings = false;
    size_t pos = 0;
    while (pos < text.size())
    {
        size_t end = text.find('\n', pos);
        std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        // Steps past the newline, or to the end of the text when the last line has none, which
        // ends the loop.
        pos = end == std::string::npos ? text.size() : end + 1;
        if (line.empty())
        {
            // A blank line closes the section, so later lines are ignored until [STRINGS] appears
            // again.
            in_strings = false;
            continue;
        }
        if (line == "[STRINGS]")
            in_strings = true;
        else if (in_strings && line[0] != '#')
        {
            // Splits at the first separator, so a value may itself contain " = ". The 3 skipped
            // below is the separator's length.
            size_t eq = line.find(" = ");
            ASSERT_NE(eq, std::string::npos) << line;
            strings[line.substr(0, eq)] = line.substr(eq + 3);
        }
    }
    for (int m = 1; m <= 32; m++)
        EXPECT_TRUE(strings.count("HUSTR_" + std::to_string(m))) << m;
    std::map<char, int> widths;
    for (int ch = 33; ch <= 95; ch++)
    {
        const wadkit::Lump *g = GameWad().find(Name("STCFN%.3d", ch));
        ASSERT_NE(g, nullptr) << ch;
        // The advance of each character is the width of its font picture, decoded from the same
        // lumps the game uses.
        widths[char(ch)] = wadkit::decode_picture(g->data).width;
    }
    for (int i = 1; i <= 6; i++)
    {
        std::string key = "C" + std::to_string(i) + "TEXT";
        ASSERT_TRUE(strings.count(key)) << key;
        std::string v = strings[key];
        // A line break is stored as a backslash and an n; each pair becomes a real newline. The
        // search restarts from the front, and it ends because the replacement contains no
        // backslash.
        for (size_t at; (at = v.find("\\n")) != std::string::npos;)
            v.replace(at, 2, "\n");
        int w = 0;
        // The extra newline makes the last line get measured as well; lines are checked only when
        // a newline is met.
        for (char ch : v + "\n")
        {
            if (ch == '\n')
            {
                EXPECT_LE(w, 310) << key;
                w = 0;
                continue;
            }
            EXPECT_FALSE(islower((unsigned char)ch)) << key;
            // Spaces and characters without a picture advance 4. With an A 8 wide and a B 7 wide,
            // "A B" measures 8 + 4 + 7 = 19.
            w += ch == ' ' || !widths.count(ch) ? 4 : widths[ch];
        }
    }
}

TEST(SampleData, MapsPassTheToolkitChecksAndUseKnownNames)
{
    const Sample &s = S();
    for (int m = 1; m <= 32; m++)
    {
        wadkit::MapData map = wadkit::decode_map(GameWad(), MapName(m));
        std::vector<std::string> problems = wadkit::check_map(map);
        EXPECT_TRUE(problems.empty()) << MapName(m) << ": " << problems.size() << " problems, first: " << problems[0];
        int starts = 0;
        for (const wadkit::MapThing &t : map.things)
        {
            EXPECT_TRUE(KnownThingType(t.type)) << MapName(m) << " thing type " << t.type;
            // Adds 0 or 1 per thing. Exactly one player 1 start is wanted: none leaves nowhere to
            // begin, and several make the start ambiguous.
            starts += t.type == 1;
        }
        EXPECT_EQ(starts, 1) << MapName(m);
        // "-" is the map format's way to say no texture, so it needs no definition.
        for (const wadkit::MapSide &sd : map.sides)
            for (const std::string *t : {&sd.upper, &sd.middle, &sd.lower})
                EXPECT_TRUE(*t == "-" || s.texture_number.count(Upper(*t))) << MapName(m) << " texture " << *t;
        for (const wadkit::MapSector &sc : map.sectors)
            for (const std::string *f : {&sc.floorpic, &sc.ceilingpic})
                EXPECT_TRUE(s.dir.flats.count(Upper(*f))) << MapName(m) << " flat " << *f;
    }
}

namespace
{

// Whether a player can get from the start to an exit of a compiled map:
// sectors joined by two-sided lines that a player fits through and can step
// up (24 units, 56 of headroom), with doors counted open, keyed doors open
// once their key has been reached, lifts at any height between their lowest
// neighbour and their own floor, and teleporters leading to their
// destination. Returns the specials of the exit lines reached.
std::set<int> ReachableExits(const wadkit::MapData &map)
{
    int ns = int(map.sectors.size());
    // lo and hi are the lowest and highest position a sector's floor can take; they differ only
    // for lifts. ceil holds the ceiling once the sector's door is open.
    std::vector<int> lo(ns), hi(ns), ceil(ns);
    std::vector<int> key(ns, 0); // 0 none, 1 blue, 2 yellow, 3 red
    std::vector<bool> door(ns, false), lift(ns, false);
    std::set<int> lift_tags;
    for (const wadkit::MapLine &l : map.lines)
        if (l.special == 62 || l.special == 88 || l.special == 10 || l.special == 21 || l.special == 120 ||
            l.special == 121 || l.special == 122 || l.special == 123 ||
            ((uint16_t)l.special >= 0x3400 && (uint16_t)l.special < 0x3800)) // bit-field lifts
            lift_tags.insert(l.tag);
    for (int i = 0; i < ns; i++)
    {
        lo[i] = hi[i] = map.sectors[i].floorheight;
        ceil[i] = map.sectors[i].ceilingheight;
        // Tag 0 means untagged, so a lift line without a tag must not turn the untagged sectors
        // into lifts.
        lift[i] = map.sectors[i].tag != 0 && lift_tags.count(map.sectors[i].tag);
    }
    // A missing side has a negative number and gives -1, which keeps one-sided lines out of the
    // neighbour lists.
    auto sector_of = [&](int side) { return side >= 0 ? map.sides[side].sector : -1; };
    // Each joining line is entered in both directions. Two sectors that share several lines appear
    // repeatedly, which costs time only, as seen filters them out.
    std::vector<std::vector<int>> nb(ns);
    for (const wadkit::MapLine &l : map.lines)
    {
        int a = sector_of(l.sidenum[0]), b = sector_of(l.sidenum[1]);
        if (a < 0 || b < 0)
            continue;
        nb[a].push_back(b);
        nb[b].push_back(a);
        // Maps a door's line special to the key it needs, in the numbering of key above; 0 is a
        // door without a lock.
        static const std::map<int, int> doors = {{1, 0}, {31, 0}, {117, 0}, {118, 0}, {26, 1}, {32, 1},
                                                 {27, 2}, {34, 2}, {28, 3}, {33, 3}};
        // A manual bit-field door (push kinds) opens like the classic one.
        const unsigned u = (uint16_t)l.special;
        // Values 6 and 7 in the low three bits are the push kinds. They borrow the entry of
        // special 1, so they count as unlocked.
        auto d = u >= 0x3C00 && u < 0x4000 && (u & 7) >= 6 ? doors.find(1) : doors.find(l.special);
        if (d != doors.end())
        {
            // A manual door moves the sector behind the line, so it is the back sector that is
            // marked. max keeps a lock found on one side even if the other side has a plain door
            // line: 0 and 1 give 1.
            door[b] = true;
            key[b] = std::max(key[b], d->second);
        }
    }
    for (int i = 0; i < ns; i++)
    {
        if (door[i])
        {
            int c = 1 << 30;
            for (int n : nb[i])
                c = std::min(c, ceil[n]);
            // An open door stops 4 units below its lowest neighbouring ceiling: 124 beside rooms
            // 128 high. The large starting value of c gives way to the first neighbour, and a
            // marked door has at least one.
            ceil[i] = c - 4;
        }
        if (lift[i])
            for (int n : nb[i])
                lo[i] = std::min(lo[i], map.sectors[n].floorheight);
    }
    // Teleporters: line front sector -> destination sector.
    std::vector<std::pair<int, int>> teleports;
    for (const wadkit::MapLine &l : map.lines)
        if (l.special == 97 || l.special == 39)
            for (const wadkit::MapThing &t : map.things)
                if (t.type == 14)
                {
                    // sector_at may give a negative number for a point in no sector, so that is
                    // ruled out before indexing. Only the line's front sector becomes a source,
                    // since that is the side that triggers it.
                    int s = wadkit::sector_at(map, t.x, t.y);
                    if (s >= 0 && map.sectors[s].tag == l.tag)
                        teleports.push_back({sector_of(l.sidenum[0]), s});
                }
    // Doors opened from a switch (front side) or a walk line (either side):
    // the tagged sectors open once such a line is reached.
    static const std::set<int> switch_openers = {29, 61, 63, 103}, walk_openers = {2, 4, 86, 90};
    // One line that opens tagged sectors from afar. walk decides whether reaching the back sector
    // is enough or the front is needed.
    struct Opener
    {
        int front, back, tag;
        bool walk;
    };
    std::vector<Opener> openers;
    std::vector<bool> closed(ns, false);
    for (const wadkit::MapLine &l : map.lines)
        if (l.tag && (switch_openers.count(l.special) || walk_openers.count(l.special)))
        {
            openers.push_back({sector_of(l.sidenum[0]), sector_of(l.sidenum[1]), l.tag, walk_openers.count(l.special) > 0});
            // Marked sectors block the flood whatever their height, until an opener with their tag
            // is reached.
            for (int i = 0; i < ns; i++)
                if (map.sectors[i].tag == l.tag)
                    closed[i] = true;
        }
    std::vector<int> open_ceil(ns);
    // Worked out for all sectors but used only for closed ones. It follows the door pass so that
    // neighbouring doors count with their open ceilings.
    for (int i = 0; i < ns; i++)
    {
        int c = 1 << 30;
        for (int n : nb[i])
            c = std::min(c, ceil[n]);
        open_ceil[i] = c - 4;
    }
    std::vector<std::pair<int, int>> keys; // sector, colour
    for (const wadkit::MapThing &t : map.things)
    {
        // Two thing types share each colour, and the numbers match those in key, so either type
        // opens the same doors.
        int colour = t.type == 5 || t.type == 40 ? 1 : t.type == 6 || t.type == 39 ? 2 : t.type == 13 || t.type == 38 ? 3 : 0;
        if (colour)
            keys.push_back({wadkit::sector_at(map, t.x, t.y), colour});
    }
    int start = -1;
    for (const wadkit::MapThing &t : map.things)
        if (t.type == 1)
            start = wadkit::sector_at(map, t.x, t.y);
    std::vector<bool> seen(ns, false);
    std::set<int> have;
    if (start < 0)
        return {};
    std::vector<int> todo = {start};
    seen[start] = true;
    bool changed = true;
    while (changed)
    {
        changed = false;
        while (!todo.empty())
        {
            // Taking from the back makes the search depth-first; the order has no effect on which
            // sectors end up reached.
            int a = todo.back();
            todo.pop_back();
            // A copy, because the teleport targets appended below belong to this visit and must
            // not become neighbours.
            std::vector<int> next = nb[a];
            for (auto [from, to] : teleports)
                if (from == a)
                    next.push_back(to);
            for (int b : next)
            {
                // A locked or closed sector is passed over without being marked, so it can still
                // be entered on a later pass.
                if (seen[b] || (key[b] && !have.count(key[b])) || closed[b])
                    continue;
                // A teleport ignores steps and headroom, since the player doesn't walk between the
                // two sectors.
                bool tele = std::find(teleports.begin(), teleports.end(), std::make_pair(a, b)) != teleports.end();
                // Lifts count at their best position: lowest to step on, highest to step off. A
                // lift between floors 0 and 128 is entered at 0 - 0 and left at 128 - 128, both
                // within 24. Drops of any depth pass, as the difference is then negative.
                bool fits = tele || (lo[b] - hi[a] <= 24 && std::min(ceil[a], ceil[b]) - std::max(lo[a], lo[b]) >= 56);
                if (!fits)
                    continue;
                seen[b] = true;
                todo.push_back(b);
                changed = true;
            }
        }
        for (const Opener &o : openers)
        {
            // A switch has to be used from its front, while a walk line is crossed from either
            // side.
            bool reached = (o.front >= 0 && seen[o.front]) || (o.walk && o.back >= 0 && seen[o.back]);
            if (!reached)
                continue;
            for (int i = 0; i < ns; i++)
                if (closed[i] && map.sectors[i].tag == o.tag)
                {
                    closed[i] = false;
                    // max makes sure that opening never lowers a ceiling that is already higher.
                    ceil[i] = std::max(ceil[i], open_ceil[i]);
                    changed = true;
                    // The reached sectors were already taken off the list when this one was still
                    // closed, so they go back on to try their neighbours again. The key step below
                    // does the same.
                    for (int k = 0; k < ns; k++)
                        if (seen[k])
                            todo.push_back(k);
                }
        }
        for (auto [s, colour] : keys)
            if (s >= 0 && seen[s] && !have.count(colour))
            {
                have.insert(colour);
                changed = true;
                for (int i = 0; i < ns; i++)
                    if (seen[i])
                        todo.push_back(i);
            }
    }
    std::set<int> exits;
    // Setting SAMPLE_DEBUG prints the computed state of each sector, which shows where the flood
    // stopped when a map fails.
    if (getenv("SAMPLE_DEBUG"))
        for (int i = 0; i < ns; i++)
            fprintf(stderr, "sector %d floor %d..%d ceil %d door %d key %d lift %d seen %d start %d\n", i, lo[i], hi[i], ceil[i],
                    int(door[i]), key[i], int(lift[i]), int(seen[i]), start);
    for (const wadkit::MapLine &l : map.lines)
    {
        int a = sector_of(l.sidenum[0]), b = sector_of(l.sidenum[1]);
        bool front = a >= 0 && seen[a], either = front || (b >= 0 && seen[b]);
        // 11 and 51 are switches and need the front side; 52 and 124 are walk lines and work from
        // either side.
        if (((l.special == 11 || l.special == 51) && front) || ((l.special == 52 || l.special == 124) && either))
            exits.insert(l.special);
    }
    return exits;
}

} // namespace

TEST(SampleData, EveryMapCanBeFinished)
{
    for (int m = 1; m <= 32; m++)
    {
        wadkit::MapData map = wadkit::decode_map(GameWad(), MapName(m));
        std::set<int> exits = ReachableExits(map);
        EXPECT_TRUE(exits.count(11) || exits.count(52)) << MapName(m) << " has no reachable exit";
        // MAP15 and MAP31 are the maps that lead to the secret levels, so each needs a secret exit
        // (51 or 124) besides the normal one.
        if (m == 15 || m == 31)
        {
            EXPECT_TRUE(exits.count(51) || exits.count(124)) << MapName(m) << " has no reachable secret exit";
        }
    }
}

// The extended line types show somewhere in the game: bit-field doors,
// lifts and a crusher, a conveyor and an icy floor with the friction bit.
TEST(SampleData, SomeMapsUseTheExtendedLineTypes)
{
    int gendoors = 0, genlifts = 0, gencrushers = 0, conveyors = 0, icy = 0;
    for (int m = 1; m <= 32; m++)
    {
        wadkit::MapData map = wadkit::decode_map(GameWad(), MapName(m));
        for (const wadkit::MapLine &l : map.lines)
        {
            const unsigned u = (uint16_t)l.special;
            // Each comparison adds 0 or 1. The ranges are half-open, so the bit-field door range
            // covers 0x3C00 to 0x3FFF.
            gendoors += u >= 0x3C00 && u < 0x4000;
            genlifts += u >= 0x3400 && u < 0x3800;
            gencrushers += u >= 0x2F80 && u < 0x3000;
            conveyors += l.special == 253;
            // The line alone isn't enough: a sector with the same tag must also carry the friction
            // bit 0x100 for the floor to count.
            if (l.special == 223)
                for (const wadkit::MapSector &sec : map.sectors)
                    icy += sec.tag == l.tag && (sec.special & 0x100);
        }
    }
    EXPECT_GT(gendoors, 0);
    EXPECT_GT(genlifts, 0);
    EXPECT_GT(gencrushers, 0);
    EXPECT_GT(conveyors, 0);
    EXPECT_GT(icy, 0);
}

TEST(SampleData, ReachabilityCheckSeesLockedExits)
{
    // The checker itself: a room whose only way to the exit room is a blue
    // door, without and with the blue key; and a ledge too high to climb.
    struct Case
    {
        bool key;
        int exit_floor;
        // The cases run: no key, key, then the step limit from both sides. With the key, a floor
        // at 24 gives 24 - 0 <= 24 and is climbable; 25 is one unit too high.
        bool reachable;
    } cases[] = {{false, 0, false}, {true, 0, true}, {true, 24, true}, {true, 25, false}};
    for (const Case &c : cases)
    {
        wadkit::MapBuilder b("MAP01");
        int a = b.sector({.name = "a"});
        wadkit::LoopRef al = b.loop(a, {{0, 0}, {0, 256}, {256, 256}, {256, 160}, {256, 96}, {256, 0}});
        // Edge 3 runs from (256,160) to (256,96), the stretch shared with the door strip, so the
        // blue door line sits exactly where the door is.
        b.edge(al, 3).special = 26;
        // Floor and ceiling at the same height make a shut door; the checker has to open it by
        // raising the ceiling.
        int d = b.sector({.name = "door", .floor = c.exit_floor, .ceiling = c.exit_floor});
        b.rect(d, 256, 96, 272, 160);
        int e = b.sector({.name = "exit", .floor = c.exit_floor, .ceiling = 128 + c.exit_floor});
        wadkit::LoopRef el = b.loop(e, {{272, 0}, {272, 96}, {272, 160}, {272, 256}, {528, 256}, {528, 0}});
        b.edge(el, 1).special = 26;
        // Edge 4 is the far wall at x = 528, so the exit switch can be reached only from inside
        // the exit room.
        b.edge(el, 4).special = 11;
        b.thing(1, 64, 64);
        if (c.key)
            b.thing(5, 128, 128);
        wadkit::MapData map = wadkit::compile_map(b.desc());
        EXPECT_EQ(ReachableExits(map).count(11), c.reachable ? 1u : 0u) << c.key << " " << c.exit_floor;
    }
}

TEST(SampleData, MapsLoadInTheEngine)
{
    // Zone memory has to exist before the WAD directory and the levels are loaded, as both
    // allocate from it.
    Z_Init();
    // Static storage keeps the path and both arrays valid after the test body returns, in case the
    // engine holds on to the pointers.
    static std::string path = game_path;
    static const char *names[] = {path.c_str(), nullptr};
    static int sources[] = {source_iwad, 0};
    W_InitMultipleFiles(names, sources);
    // Set before the first level loads, because the game mode decides whether the map lump is
    // named MAP01 or E1M1.
    gamemode = commercial;
    for (int m = 1; m <= 32; m++)
    {
        wadkit::MapData map = wadkit::decode_map(GameWad(), MapName(m));
        P_SetupLevel(1, m, 0, sk_medium);
        // Compares the engine's counts with those of the toolkit's decoder, so the two readers
        // must agree on the same lumps.
        EXPECT_EQ(numsectors, int(map.sectors.size())) << MapName(m);
        EXPECT_EQ(numlines, int(map.lines.size())) << MapName(m);
    }
}

TEST(SampleData, TheRendererStartsOnItAndDrawsEveryMap)
{
    // The renderer's start-up checks every patch, texture column, flat,
    // colour map and sprite frame (their faults are fatal); then each map
    // is drawn from its player start, with the weapon and the status bar.
    static char arg0[] = "tavlin";
    static char *argv[] = {arg0, nullptr};
    myargc = 1;
    myargv = argv;
    Z_Init();
    static std::string path = game_path;
    static const char *names[] = {path.c_str(), nullptr};
    static int sources[] = {source_iwad, 0};
    W_InitMultipleFiles(names, sources);
    // A clock fixed at 0 keeps the run independent of real time. The replacement stays in place
    // after this test.
    I_GetTime = [] { return 0; };
    gamemode = commercial;
    screenblocks = 10;
    // Static because screens[0] is left pointing at it when the test ends.
    static std::vector<byte> frame(SCREENWIDTH * SCREENHEIGHT);
    R_Init();
    // Comes after R_Init, since the switch and animation set-up looks up textures and flats that
    // R_Init has loaded.
    P_Init();
    screens[0] = frame.data();
    // Applies the view size directly; no display loop runs here to do it before the first frame.
    R_ExecuteSetViewSize();
    for (int m = 1; m <= 32; m++)
    {
        playeringame[0] = true;
        // Makes the level's player spawn reset the player, so health and weapons don't depend on
        // the previous map.
        players[0].playerstate = PST_REBORN;
        gameskill = sk_medium;
        gamemap = m;
        P_SetupLevel(1, m, 0, sk_medium);
        ASSERT_NE(players[0].mo, nullptr) << MapName(m);
        skyflatnum = R_FlatNumForName("F_SKY1");
        // Same ranges as the commercial game: maps 1 to 11, 12 to 20, and 21 onwards, with the
        // secret levels in the last group.
        skytexture = R_TextureNumForName(m < 12 ? "SKY1" : m < 21 ? "SKY2" : "SKY3");
        player_t &p = players[0];
        // No game tic runs, so the eye height of 41 units and the raised weapon at (1, 32) are set
        // by hand in fixed point.
        p.viewz = p.mo->z + (41 << FIXED_SHIFT);
        p.psprites[ps_weapon].state = &states[S_PISTOL];
        p.psprites[ps_weapon].sx = 1 << FIXED_SHIFT;
        p.psprites[ps_weapon].sy = 32 << FIXED_SHIFT;
        // Cleared for each map, so colours left over from the last one can't make an empty view
        // pass.
        std::fill(frame.begin(), frame.end(), 0);
        R_RenderPlayerView(&p);
        V_DrawPatchName(0, 168, 0, "STBAR");
        V_DrawPatchName(143, 168, 0, "STFST00");
        // Counts distinct colours in the top 168 rows only, leaving out the status bar drawn
        // below. A view in which nothing was drawn would have just one.
        std::set<int> colours(frame.begin(), frame.begin() + SCREENWIDTH * 168);
        EXPECT_GE(colours.size(), 40u) << MapName(m) << ": the view is nearly empty";
    }
}

TEST(SampleData, TheSameBuildMakesTheSameBytes)
{
    namespace fs = std::filesystem;
    // A writable array, because mkdtemp replaces the X characters in place.
    char tmpl[] = "/tmp/tavlin_sampleXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    fs::path dir = tmpl;
    std::string tool = std::string(TAVLIN_BINARY_DIR) + "/makesample";
    for (const char *sub : {"a", "b"})
    {
        fs::create_directory(dir / sub);
        std::string cmd = tool + " " + (dir / sub).string() + " 2>/dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    for (const char *file : {"tavlin.wad", "tavlin-bench.wad"})
    {
        wadkit::Bytes a = wadkit::read_file((dir / "a" / file).string());
        wadkit::Bytes b = wadkit::read_file((dir / "b" / file).string());
        wadkit::Bytes built = wadkit::read_file(data_dir + "/" + file);
        // Rules out a match between files that are empty or nearly so.
        EXPECT_GT(a.size(), 1000u) << file;
        EXPECT_TRUE(a == b) << file << " differs between two runs";
        // The three copies were written to different directories, so an output path that got into
        // the data would show up here or above.
        EXPECT_TRUE(a == built) << file << " differs from the one the build made";
    }
    fs::remove_all(dir);
}

TEST(SampleBench, HasTheViewAndStressMaps)
{
    wadkit::Wad bench = wadkit::Wad::load(bench_path);
    // The bench file is an add-on: it replaces maps and relies on an IWAD for the remaining lumps.
    EXPECT_EQ(bench.kind, wadkit::WadKind::pwad);
    for (const char *name : {"MAP01", "MAP02"})
    {
        wadkit::MapData map = wadkit::decode_map(bench, name);
        std::vector<std::string> problems = wadkit::check_map(map);
        EXPECT_TRUE(problems.empty()) << name << ": " << problems.size() << " problems, first: " << problems[0];
        EXPECT_TRUE(ReachableExits(map).count(11) || ReachableExits(map).count(52)) << name;
    }
    wadkit::MapData stress = wadkit::decode_map(bench, "MAP02");
    int monsters = 0;
    // The low three option bits are the skill groups. All three set means the monster appears at
    // every skill, so the count holds whichever one the benchmark runs at.
    for (const wadkit::MapThing &t : stress.things)
        if (IsMonsterType(t.type) && (t.options & 7) == 7)
            monsters++;
    EXPECT_GE(monsters, 5000);
    wadkit::MapData view = wadkit::decode_map(bench, "MAP01");
    EXPECT_GE(view.sectors.size(), 300u);
    EXPECT_GE(view.things.size(), 200u);
}
