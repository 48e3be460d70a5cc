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
fs::path out;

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

bool IsMapMarker(const Wad &w, size_t i)
{
    return i + 10 < w.lumps.size() && w.lumps[i + 1].name == "THINGS" && w.lumps[i + 2].name == "LINEDEFS";
}

// The lumps between two markers (the markers excluded).
std::vector<const wadkit::Lump *> Between(const Wad &w, const char *start, const char *end)
{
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
        std::vector<wadkit::TextureDef> some(defs.begin() + (long)first,
                                             defs.begin() + (long)std::min(defs.size(), first + 4));
        wadkit::TextureLumps t = wadkit::build_textures(some);
        Wad w;
        w.add("PNAMES", t.pnames);
        w.add("TEXTURE1", t.texture);
        w.add("COLORMAP", iwad.get("COLORMAP").data);
        for (const std::string &p : t.patch_names)
            if (const wadkit::Lump *l = iwad.find(p))
                w.add(p, l->data);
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
    pal.resize(768);
    one.add("PLAYPAL", pal);
    Bytes cmap = iwad.get("COLORMAP").data;
    cmap.resize(34 * 256);
    one.add("COLORMAP", cmap);
    one.marker("C_START");
    one.add("FUZZMAP", cmap);
    one.marker("C_END");
    Write("palette", "one-palette-extra-colormap.wad", one.serialize());
}

void Media(const Wad &iwad)
{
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
            vorndata_t p{};
            p.player = (uint8_t)(node + 1);
            p.starttic = (uint8_t)tic;
            p.numtics = 2;
            for (int k = 0; k < 2; k++)
            {
                p.cmds[k].forwardmove = (int8_t)(25 * (node + 1));
                p.cmds[k].angleturn = (int16_t)(tic * 200);
                p.cmds[k].buttons = (uint8_t)(tic % 3 == 0 ? 1 : 0);
            }
            if (tic == 5)
            {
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
    static char arg0[] = "fuzz_seeds", arg1[] = "-config";
    static std::string cfgarg;
    cfgarg = cfg;
    static char *argv[4] = {arg0, arg1, cfgarg.data(), nullptr};
    myargc = 3;
    myargv = argv;
    fs::remove(cfg);
    M_LoadDefaults();
    M_SaveDefaults();
    std::ifstream f(cfg, std::ios::binary);
    Bytes text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    fs::remove(cfg);
    Write("config", "tavlin.cfg", text);
    // Its first lines as an "OPTIONS" lump (and the lump itself, if any).
    if (const wadkit::Lump *l = iwad.find("OPTIONS"))
        Write("options", "OPTIONS", l->data);
    std::string opts;
    size_t lines = 0;
    for (size_t i = 0; i < text.size() && lines < 40; i++)
    {
        opts.push_back((char)text[i]);
        lines += text[i] == '\n';
    }
    WriteText("options", "config-lines", opts);
    WriteText("response", "options.rsp", "-warp 2 -skill 4\n\"-file\" \"a b.wad\" c.wad\r\n-nomonsters -fast\n");
    WriteText("response", "nested.rsp", "-iwad tavlin.wad @more -deathmatch\n");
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
    playeringame[0] = true;
    for (int map = 1; map <= 3; map++)
    {
        G_InitNew(sk_medium, 1, map);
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
    Saves(argv[1]);
    return 0;
}
