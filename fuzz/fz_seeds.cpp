// Writes the fuzz targets' seed corpora from the sample game: small PWADs
// cut from its IWAD (maps, textures with their patches, flats and sprites,
// the palette and colour maps), its demos, songs and sounds, network
// packets made by the engine's own encoder, the engine's configuration
// file and a response file.
//
//   fuzz_seeds <sample IWAD> <output folder>
#include "d_iwad.h"
#include "d_net.h"
#include "g_game.h"
#include "vornstat.h"
#include "w_predef.h"
#include "w_wad.h"
#include "i_net.h"
#include "m_argv.h"
#include "m_bytes.h"
#include "m_misc.h"
#include "r_data.h"

#include "wadkit/texture.h"
#include "wadkit/wad.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace fs = std::filesystem;
using wadkit::Bytes;
using wadkit::Wad;

namespace
{
// Root of the corpus tree. main sets it before the first seed is written, and Write puts one
// folder per target beneath it.
fs::path out;

// The target given here is a name from the fuzztargets table, used as the folder name. Binary mode
// keeps line ends and zero bytes as they are, and a second seed of the same name replaces the
// first.
void Write(const std::string &target, const std::string &name, const Bytes &data)
{
    fs::create_directories(out / target);
    std::ofstream f(out / target / name, std::ios::binary);
    f.write((const char *)data.data(), (std::streamsize)data.size());
}

void WriteText(const std::string &target, const std::string &name, const std::string &text)
{
    Write(target, name, Bytes(text.begin(), text.end()));
}

// The marker's own name is not looked at; a map is known by the two lumps after it. The bound also
// promises callers that i + 1 to i + 10 exist: in a WAD of 11 lumps only i = 0 can pass.
bool IsMapMarker(const Wad &w, size_t i)
{
    return i + 10 < w.lumps.size() && w.lumps[i + 1].name == "THINGS" && w.lumps[i + 2].name == "LINEDEFS";
}

// The lumps between two markers (the markers excluded).
std::vector<const wadkit::Lump *> Between(const Wad &w, const char *start, const char *end)
{
    // The pointers lead into w.lumps, so w must outlive the result and keep its lumps unchanged.
    // Lumps without data are left out, which also drops empty markers nested inside the range.
    std::vector<const wadkit::Lump *> v;
    int s = w.index_of(start), e = w.index_of(end);
    for (int i = s + 1; s >= 0 && i < e; i++)
        if (!w.lumps[i].data.empty())
            v.push_back(&w.lumps[i]);
    return v;
}

void Maps(const Wad &iwad)
{
    int n = 0;
    for (size_t i = 0; i < iwad.lumps.size(); i++)
    {
        if (!IsMapMarker(iwad, i))
            continue;
        Wad w;
        // Each map is stored as MAP01 whatever it was called, because FZ_Map sets up that one map.
        // The old name lives on in the seed's file name.
        w.marker("MAP01");
        size_t total = 0;
        for (size_t k = 1; k <= 10; k++)
        {
            w.add(iwad.lumps[i + k].name, iwad.lumps[i + k].data);
            total += iwad.lumps[i + k].data.size();
        }
        // Small maps only: the fuzzer mutates them faster.
        if (total <= 256 * 1024)
            Write("map", iwad.lumps[i].name + ".wad", w.serialize());
        n++;
    }
    // A WAD directory seed: the smallest map with the palette.
    for (size_t i = 0; i < iwad.lumps.size(); i++)
        if (IsMapMarker(iwad, i))
        {
            // The loop takes the first map in directory order and then stops. Here k starts at 0,
            // so the marker is copied too and keeps its own name.
            Wad w;
            for (size_t k = 0; k <= 10; k++)
                w.add(iwad.lumps[i + k].name, iwad.lumps[i + k].data);
            w.add("PLAYPAL", iwad.get("PLAYPAL").data);
            Write("wad", "map-and-palette.wad", w.serialize());
            break;
        }
}

void Textures(const Wad &iwad)
{
    std::vector<std::string> pnames = wadkit::read_pnames(iwad.get("PNAMES").data);
    std::vector<wadkit::TextureDef> defs = wadkit::read_texture_lump(iwad.get("TEXTURE1").data, pnames);
    std::vector<const wadkit::Lump *> flats = Between(iwad, "F_START", "F_END");
    std::vector<const wadkit::Lump *> sprites = Between(iwad, "S_START", "S_END");
    // Seeds of a few textures each, with the patches they use.
    for (size_t first = 0, seed = 0; first < defs.size() && seed < 6; first += 7, seed++)
    {
        // Seed n takes textures 7n to 7n + 3, so seed 1 holds 7 to 10 and the next three are
        // passed over. The min clips the last group: with 9 textures, seed 1 holds only 7 and 8.
        std::vector<wadkit::TextureDef> some(defs.begin() + (long)first,
                                             defs.begin() + (long)std::min(defs.size(), first + 4));
        // PNAMES is rebuilt along with the texture lump, since textures refer to patches by their
        // position in it; the IWAD's full list would not fit this subset.
        wadkit::TextureLumps t = wadkit::build_textures(some);
        Wad w;
        w.add("PNAMES", t.pnames);
        w.add("TEXTURE1", t.texture);
        w.add("COLORMAP", iwad.get("COLORMAP").data);
        for (const std::string &p : t.patch_names)
            if (const wadkit::Lump *l = iwad.find(p))
                w.add(p, l->data);
        // Neighbouring seeds share a flat (seed 1 takes flats 1 and 2, seed 2 takes 2 and 3),
        // while sprites go in separate threes (seed 2 takes 6, 7 and 8). When a list runs out, the
        // markers are still written around nothing.
        w.marker("F_START");
        for (size_t f = seed; f < flats.size() && f < seed + 2; f++)
            w.add(flats[f]->name, flats[f]->data);
        w.marker("F_END");
        w.marker("S_START");
        for (size_t s = seed * 3; s < sprites.size() && s < seed * 3 + 3; s++)
            w.add(sprites[s]->name, sprites[s]->data);
        w.marker("S_END");
        Write("textures", "set" + std::to_string(seed) + ".wad", w.serialize());
    }
}

// ANIMATED and SWITCHES as the game has them (its own lumps, else the
// engine's built-in ones).
void Animated(const Wad &iwad)
{
    Wad w;
    for (const char *name : {"ANIMATED", "SWITCHES"})
    {
        // The IWAD's own lump wins, and the continue keeps the built-in one from being added
        // beside it. A name found in neither place is simply absent from the seed.
        if (const wadkit::Lump *l = iwad.find(name))
        {
            w.add(name, l->data);
            continue;
        }
        const predefined_lump_t *pre = W_PredefinedLumps();
        for (int i = 0; i < NUMPREDEFLUMPS; i++)
            if (!strcmp(pre[i].name, name))
                w.add(name, Bytes(pre[i].data, pre[i].data + pre[i].size));
    }
    Write("animated", "tables.wad", w.serialize());
}

void Palette(const Wad &iwad)
{
    Wad w;
    w.add("PLAYPAL", iwad.get("PLAYPAL").data);
    w.add("COLORMAP", iwad.get("COLORMAP").data);
    Write("palette", "playpal-colormap.wad", w.serialize());
    Wad one;
    Bytes pal = iwad.get("PLAYPAL").data;
    // One palette is 256 colours of 3 bytes, 768 in all. The resize cuts a longer lump down to its
    // first palette and fills a shorter one with zeros.
    pal.resize(768);
    one.add("PLAYPAL", pal);
    Bytes cmap = iwad.get("COLORMAP").data;
    // 34 tables of 256 bytes are 8704 bytes, the amount FZ_Palette reads from each colour map.
    cmap.resize(34 * 256);
    one.add("COLORMAP", cmap);
    one.marker("C_START");
    // The same bytes under another name between the C_ markers give the loader a second colour map
    // besides COLORMAP.
    one.add("FUZZMAP", cmap);
    one.marker("C_END");
    Write("palette", "one-palette-extra-colormap.wad", one.serialize());
}

void Media(const Wad &iwad)
{
    // Both counters rise only when a seed is written, so a song or sound that is too large does
    // not use up a place.
    int songs = 0, sounds = 0;
    for (const wadkit::Lump &l : iwad.lumps)
    {
        const Bytes &d = l.data;
        if (l.name.rfind("DEMO", 0) == 0 && !d.empty())
            Write("demo", l.name, d);
        else if (d.size() >= 4 && !memcmp(d.data(), "MUS\x1a", 4) && songs < 8 && d.size() <= 64 * 1024)
        {
            Write("mus", l.name, d);
            songs++;
        }
        else if (l.name.rfind("DS", 0) == 0 && d.size() >= 8 && d[0] == 3 && d[1] == 0 && sounds < 12 &&
                 d.size() <= 16 * 1024)
        {
            // FZ_Sound takes the first byte as its pitch choice and the rest as the lump. It keeps
            // the low two bits, so sounds 0, 4 and 8 play at pitch 128, and 1, 5 and 9 at 64.
            Bytes s = {(uint8_t)sounds};
            s.insert(s.end(), d.begin(), d.end());
            Write("sound", l.name, s);
            sounds++;
        }
    }
}

// Datagrams of a game in progress, in the net target's input form: chunks
// of a 16-bit length and a node byte followed by the wire bytes.
void Packets()
{
    auto chunk = [](Bytes &into, int node, const vorndata_t &p) {
        ByteWriter w;
        I_NetEncodePacket(&p, w);
        // The length covers the node byte as well as the packet: a packet of 20 bytes is stored as
        // 21, low byte first, as fuzz::Chunks reads it.
        size_t len = w.size() + 1;
        into.push_back((uint8_t)len);
        into.push_back((uint8_t)(len >> 8));
        into.push_back((uint8_t)node);
        into.insert(into.end(), w.data(), w.data() + w.size());
    };
    Bytes game;
    for (int tic = 0; tic < 12; tic++)
        for (int node = 0; node < 2; node++)
        {
            // InputGet turns node byte 0 into node 1 and 1 into node 2, so player is set to node +
            // 1 to agree with the sender.
            vorndata_t p{};
            p.player = (uint8_t)(node + 1);
            p.starttic = (uint8_t)tic;
            // Two commands per packet while starttic moves by one make the packets overlap: the
            // packet for tic 3 covers 3 and 4, and the next covers 4 again.
            p.numtics = 2;
            for (int k = 0; k < 2; k++)
            {
                p.cmds[k].forwardmove = (int8_t)(25 * (node + 1));
                p.cmds[k].angleturn = (int16_t)(tic * 200);
                p.cmds[k].buttons = (uint8_t)(tic % 3 == 0 ? 1 : 0);
            }
            if (tic == 5)
            {
                // Flags share the checksum field with the sum itself. Both nodes ask at tic 5 for
                // everything from tic 2 to be sent again.
                p.checksum |= PKT_RETRANSMIT;
                p.retransmitfrom = 2;
            }
            chunk(game, node, p);
        }
    Write("net", "two-peers.bin", game);
    Bytes leave;
    vorndata_t p{};
    p.player = 2;
    p.checksum = PKT_EXIT;
    chunk(leave, 1, p);
    Write("net", "exit.bin", leave);
}

void Text(const Wad &iwad)
{
    // The engine's own configuration file, as it writes it.
    std::string cfg = (out / "tavlin.cfg").string();
    // The argument strings and the array are static because myargv still points at them after this
    // function returns, when Saves runs the engine.
    static char arg0[] = "fuzz_seeds", arg1[] = "-config";
    static std::string cfgarg;
    cfgarg = cfg;
    static char *argv[4] = {arg0, arg1, cfgarg.data(), nullptr};
    myargc = 3;
    myargv = argv;
    // With no file at this path, the saved settings owe nothing to an earlier configuration.
    fs::remove(cfg);
    M_LoadDefaults();
    M_SaveDefaults();
    std::ifstream f(cfg, std::ios::binary);
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    Bytes text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    fs::remove(cfg);
    Write("config", "tavlin.cfg", text);
    // Its first lines as an "OPTIONS" lump (and the lump itself, if any).
    if (const wadkit::Lump *l = iwad.find("OPTIONS"))
        Write("options", "OPTIONS", l->data);
    // Copying stops after the fortieth newline, which is included; a shorter file is copied whole.
    std::string opts;
    size_t lines = 0;
    for (size_t i = 0; i < text.size() && lines < 40; i++)
    {
        opts.push_back((char)text[i]);
        lines += text[i] == '\n';
    }
    WriteText("options", "config-lines", opts);
    // One seed mixes quoted arguments, a quoted space and both kinds of line end; the next has an
    // "@" argument inside a response file.
    WriteText("response", "options.rsp", "-warp 2 -skill 4\n\"-file\" \"a b.wad\" c.wad\r\n-nomonsters -fast\n");
    WriteText("response", "nested.rsp", "-iwad tavlin.wad @more -deathmatch\n");
}
// Patches: the sample game's own, and one small patch per kind of block
// (things, frames and code pointers, sounds and renamed sounds and songs,
// ammunition, weapons, miscellaneous values and cheats, sprite renames,
// texts, par times and INCLUDE lines).
void Patches(const Wad &iwad)
{
    if (const wadkit::Lump *l = iwad.find("DEHACKED"))
        Write("patch", "sample.deh", l->data);
    // The Bits lines cover several spellings: names joined by plus signs, and a hexadecimal number
    // mixed with names split by bars, commas and spaces.
    WriteText("patch", "things.deh",
              "Patch File for DeHackEd v3.0\nVorn version = 21\nPatch format = 6\n\n"
              "Thing 1 (Player)\nHit points = 250\nSpeed = 12\n\n"
              "Thing 2 (Trooper)\nHit points = 1\nSpeed = 20\nBits = SOLID+SHOOTABLE+COUNTKILL+SHADOW\n"
              "Initial frame = 10\nAlert sound = 5\nMissile damage = 9\n\n"
              "Thing 12 (Imp)\nRadius = 4194304\nHeight = 1048576\nReaction time = 0\n"
              "Pain chance = 255\nBits = 0x400000|SHOOTABLE,SOLID FLOAT NOGRAVITY\n");
    // Frames 174 and 175 name each other as next, a loop in which one of the two lasts no time.
    // Code pointers are given both by frame number and by name.
    WriteText("patch", "frames.deh",
              "Patch File for DeHackEd v3.0\nVorn version = 21\nPatch format = 6\n\n"
              "Frame 1\nDuration = 1\nNext frame = 2\n\n"
              "Frame 174\nSprite number = 5\nSprite subnumber = 32770\nDuration = 0\nNext frame = 175\n\n"
              "Frame 175\nDuration = 2\nNext frame = 174\nUnknown 1 = 3\n\n"
              "Pointer 18 (Frame 52)\nCodep Frame = 93\n\n"
              "[CODEPTR]\nFRAME 10 = Scream\nFRAME 53 = FireMissile\nFRAME 66 = NULL\nFRAME 205 = Explode\n");
    // The two numbers after Text are the lengths of the old and new strings, which follow with
    // nothing between them: "Text 6 6" splits "pistolshotgn" into "pistol" and "shotgn".
    WriteText("patch", "sounds.deh",
              "Patch File for DeHackEd v3.0\nVorn version = 21\nPatch format = 6\n\n"
              "Sound 1\nZero/One = 1\nValue = 20\nZero 1 = 2\nZero 2 = 90\nZero 3 = 0\n\n"
              "Sound 33\nValue = 200\nNeg. One 1 = 5\nNeg. One 2 = 7\n\n"
              "Text 6 6\npistolshotgn\nText 5 5\nrunniinter\nText 4 4\nTROOBOSS\n");
    WriteText("patch", "weapons.deh",
              "Patch File for DeHackEd v3.0\nVorn version = 21\nPatch format = 6\n\n"
              "Ammo 0\nMax ammo = 50\nPer ammo = 1\n\nAmmo 3\nMax ammo = 0\nPer ammo = -5\n\n"
              "Weapon 1 (Pistol)\nAmmo type = 3\nShooting frame = 88\nFiring frame = 4\n\n"
              "Weapon 6\nAmmo type = 5\nSelect frame = 0\nDeselect frame = 1\nBobbing frame = 2\n\n"
              "Misc\nInitial Health = 1\nInitial Bullets = 0\nMax Health = 5000\nBFG Cells/Shot = 0\n"
              "God Mode Health = -1\n\n"
              "Cheat 0\nGod mode = zz\nAmmo & Keys = ab\nLevel Warp = iddt\nChange music = x\n");
    // The lengths 25 and 7 must match the two strings exactly. For the INCLUDE lines, PatchInclude
    // has a path for "inc.deh" and "fuzz.deh" and returns an empty one for the other two names.
    WriteText("patch", "texts.deh",
              "Patch File for DeHackEd v3.0\nVorn version = 21\nPatch format = 6\n\n"
              "Text 25 7\nPicked up a health bonus.Health!\n"
              "[STRINGS]\nQSPROMPT = save %s over %s %n?\nGOTSHOTGUN = %s%s%s\nHUSTR_1 = ONE\\\n  TWO\\\n"
              "C1TEXT = line\\nnext\n\n"
              "[PARS]\npar 1 1 30\npar 3 9999999\npar 1 2\n\n"
              "INCLUDE inc.deh\nINCLUDE NOTEXT fuzz.deh\nINCLUDE /etc/hostname\nINCLUDE ../fuzz.deh\n");
}

// Saved games of the sample game's first maps a second and a half in.
void Saves(const char *iwadpath)
{
    static const char *names[2];
    static int sources[2] = {source_iwad, 0};
    names[0] = iwadpath;
    names[1] = nullptr;
    W_InitMultipleFiles(names, sources);
    CheckIWAD(iwadpath, &gamemode, &gamemission, &hastroxlevels);
    nodrawers = true;
    nomusicparm = nosfxparm = true;
    G_ReloadDefaults();
    translucency = 0;
    R_InitData();
    // G_InitNew and the ticker work on the players marked as in the game, so this comes before the
    // first map starts.
    playeringame[0] = true;
    for (int map = 1; map <= 3; map++)
    {
        G_InitNew(sk_medium, 1, map);
        // No main loop runs here, so gametic is advanced by hand after each tick, as the entry
        // points do. At 35 tics a second, 50 tics are about 1.4 seconds.
        for (int tic = 0; tic < 50; tic++)
        {
            G_Ticker();
            gametic++;
        }
        std::vector<byte> save = G_SaveGameBytes();
        Write("save", "map0" + std::to_string(map) + ".dsg", Bytes(save.begin(), save.end()));
    }
}
} // namespace

int main(int argc, char **argv)
{
    if (argc != 3)
    {
        fprintf(stderr, "usage: fuzz_seeds <sample IWAD> <output folder>\n");
        return 2;
    }
    out = argv[2];
    // Everything already in the output folder is deleted, and this happens before the IWAD is
    // read, so the IWAD must not lie inside that folder.
    fs::remove_all(out);
    fs::create_directories(out);
    Wad iwad = Wad::load(argv[1]);
    Maps(iwad);
    Textures(iwad);
    Palette(iwad);
    Animated(iwad);
    Media(iwad);
    Packets();
    Text(iwad);
    Patches(iwad);
    // Saves gets the path and not the parsed Wad, because the engine opens the file through its
    // own lump directory.
    Saves(argv[1]);
    return 0;
}
