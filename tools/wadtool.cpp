// wadtool: the WAD toolkit's command-line front end (usage in README.md).
#include "wadkit/mapcheck.h"
#include "wadkit/mapcompile.h"
#include "wadkit/texture.h"
#include "wadkit/wad.h"

#include <cstdio>
#include <optional>
#include <cstring>
#include <string>
#include <vector>

using namespace wadkit;

namespace
{

// The result becomes the exit status, so a malformed command line (2) can be told from a failed
// run or a map with problems (1).
int usage()
{
    std::fprintf(stderr,
                 "usage:\n"
                 "  wadtool compile MAP.txt -o OUT.wad [--name MAP01] [--iwad] [--reject sight|all]\n"
                 "                  [--check RES.wad] [--append]\n"
                 "  wadtool list X.wad\n"
                 "  wadtool extract X.wad LUMP -o FILE\n"
                 "  wadtool check X.wad MAPNAME\n");
    return 2;
}

// Collects the lump names between flat markers, in archive order. One flag serves both marker
// pairs, so either end marker closes a range that either start marker opened.
std::vector<std::string> known_flats(const Wad &w)
{
    std::vector<std::string> out;
    bool in = false;
    for (const Lump &l : w.lumps)
    {
        std::string n = l.name;
        if (n == "F_START" || n == "FF_START")
            in = true;
        else if (n == "F_END" || n == "FF_END")
            in = false;
        else if (in)
            out.push_back(n);
    }
    return out;
}

// Texture records refer to patches by number, so they cannot be read without PNAMES; an archive
// lacking it yields an empty list. find picks the last lump of each name, and TEXTURE1 names come
// before those of TEXTURE2.
std::vector<std::string> known_textures(const Wad &w)
{
    std::vector<std::string> out;
    const Lump *pn = w.find("PNAMES");
    if (!pn)
        return out;
    std::vector<std::string> pnames = read_pnames(pn->data);
    for (const char *name : {"TEXTURE1", "TEXTURE2"})
        if (const Lump *t = w.find(name))
            for (const TextureDef &d : read_texture_lump(t->data, pnames))
                out.push_back(d.name);
    return out;
}

int compile(int argc, char **argv)
{
    std::string in, out, name, check;
    bool iwad = false, append = false;
    // Stays empty unless --reject is given, so compile_map can tell an explicit choice from none.
    std::optional<RejectMode> reject;
    for (int i = 0; i < argc; i++)
    {
        std::string a = argv[i];
        // Captures i by reference: taking the value also advances the loop past it. For "-o
        // out.wad" i moves from the option to the file name, and the next round starts after that.
        // The next word is taken whatever it looks like, even with a leading dash.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw Error("option " + a + " needs a value");
            return argv[++i];
        };
        if (a == "-o")
            out = value();
        else if (a == "--name")
            name = value();
        else if (a == "--iwad")
            iwad = true;
        else if (a == "--append")
            append = true;
        else if (a == "--check")
            check = value();
        else if (a == "--reject")
        {
            std::string v = value();
            if (v == "sight")
                reject = RejectMode::sight;
            else if (v == "all")
                reject = RejectMode::all_visible;
            else
                throw Error("--reject takes sight or all");
        }
        else if (!a.empty() && a[0] == '-')
            throw Error("unknown option " + a);
        else if (in.empty())
            in = a;
        else
            return usage();
    }
    if (in.empty() || out.empty())
        return usage();
    Bytes text = read_file(in);
    MapDesc desc;
    try
    {
        // The view points into text without copying, so text has to stay alive during the parse.
        desc = parse_map_text(std::string_view(reinterpret_cast<const char *>(text.data()), text.size()));
    }
    catch (const MapError &e)
    {
        throw Error(in + ":" + e.what());
    }
    if (!name.empty())
        desc.name = name;
    CompileOptions opt;
    opt.reject = reject;
    // Declared outside the block below because opt keeps pointers to them until compile_map has
    // run. The archive they are read from can go earlier, since the names are copies.
    std::vector<std::string> tex, flats;
    if (!check.empty())
    {
        Wad res = Wad::load(check);
        tex = known_textures(res);
        flats = known_flats(res);
        opt.known_textures = &tex;
        opt.known_flats = &flats;
    }
    MapData map;
    try
    {
        map = compile_map(desc, opt);
    }
    catch (const MapError &e)
    {
        // An error with a positive line is joined to the path by a bare colon, one without by a
        // colon and a space.
        throw Error(in + (e.line > 0 ? ":" : ": ") + e.what());
    }
    Wad w(iwad ? WadKind::iwad : WadKind::pwad);
    if (append)
    {
        // Opening the file only tests whether it exists. If it does not, --append starts a new
        // archive; if it does, the loaded archive replaces w whole, including its kind.
        FILE *f = std::fopen(out.c_str(), "rb");
        if (f)
        {
            std::fclose(f);
            w = Wad::load(out);
        }
    }
    add_map(w, map);
    // The output is written only after parsing, compiling and adding have succeeded, so an error
    // in those steps leaves an existing file as it was.
    w.save(out);
    std::printf("%s: %s with %zu sectors, %zu lines, %zu segs, %zu subsectors, %zu nodes\n", out.c_str(),
                map.name.c_str(), map.sectors.size(), map.lines.size(), map.segs.size(), map.subsectors.size(),
                map.nodes.size());
    return 0;
}

int list(int argc, char **argv)
{
    if (argc != 1)
        return usage();
    Wad w = Wad::load(argv[0]);
    std::printf("%s, %zu lumps\n", w.kind == WadKind::iwad ? "IWAD" : "PWAD", w.lumps.size());
    // Offsets are counted from the end of the 12-byte header in lump order, the layout that
    // serialize writes; they are not taken from the directory that was loaded.
    size_t pos = 12;
    for (size_t i = 0; i < w.lumps.size(); i++)
    {
        std::printf("%5zu  %-8s  %8zu  %8zu\n", i, w.lumps[i].name.c_str(), w.lumps[i].data.size(), pos);
        pos += w.lumps[i].data.size();
    }
    return 0;
}

int extract(int argc, char **argv)
{
    if (argc != 4 || std::strcmp(argv[2], "-o") != 0)
        return usage();
    Wad w = Wad::load(argv[0]);
    // Throws for an unknown name before the output file is touched. The reference points into w,
    // which must outlive the write.
    const Lump &l = w.get(argv[1]);
    write_file(argv[3], l.data);
    return 0;
}

int check_cmd(int argc, char **argv)
{
    if (argc != 2)
        return usage();
    Wad w = Wad::load(argv[0]);
    MapData m = decode_map(w, argv[1]);
    auto problems = check_map(m);
    for (const std::string &p : problems)
        std::printf("%s\n", p.c_str());
    std::printf("%s: %zu problems\n", argv[1], problems.size());
    return problems.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return usage();
    std::string cmd = argv[1];
    try
    {
        // Dropping the program and command names makes argv[0] the first real argument inside each
        // handler.
        if (cmd == "compile")
            return compile(argc - 2, argv + 2);
        if (cmd == "list")
            return list(argc - 2, argv + 2);
        if (cmd == "extract")
            return extract(argc - 2, argv + 2);
        if (cmd == "check")
            return check_cmd(argc - 2, argv + 2);
    }
    catch (const std::exception &e)
    {
        std::fprintf(stderr, "wadtool: %s\n", e.what());
        return 1;
    }
    // Reached only for an unknown command, since each branch above returns.
    return usage();
}
