// WAD archives: an ordered list of named lumps, read from and written to the
// on-disk format (12-byte header "IWAD"/"PWAD", numlumps, directory offset;
// then 16-byte directory entries: filepos, size, 8-byte NUL-padded name).
//
//   wadkit::Wad w(wadkit::WadKind::pwad);
//   w.add("DEMO1", bytes);
//   w.marker("F_START"); w.add("FLOOR", flat); w.marker("F_END");
//   w.save("out.wad");
//   wadkit::Wad r = wadkit::Wad::load("out.wad");
//   const wadkit::Lump *l = r.find("demo1");      // names ignore case
//
// Lump names are up to 8 characters and are stored upper-cased. Writing lays
// the lump data out in lump order right after the header, then the directory;
// marker (empty) lumps get the current data offset. The output depends only on
// the lumps, so the same lumps always give the same bytes.
#pragma once

#include "wadkit/bytes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wadkit
{

enum class WadKind
{
    iwad,
    pwad
};

struct Lump
{
    std::string name; // upper case, at most 8 characters
    Bytes data;
};

// Upper-cases a lump name and checks it (1 to 8 printable characters);
// throws Error otherwise.
std::string lump_name(std::string_view name);

class Wad
{
  public:
    explicit Wad(WadKind kind = WadKind::pwad) : kind(kind) {}

    WadKind kind;
    std::vector<Lump> lumps;

    // Appends a lump (returns its index).
    int add(std::string_view name, Bytes data);
    // Appends an empty marker lump such as "F_START" or "MAP01".
    int marker(std::string_view name) { return add(name, {}); }
    // Appends all lumps of another archive.
    void append(const Wad &other);

    // Index of the first lump with this name at or after `from` (case is
    // ignored), or -1.
    int index_of(std::string_view name, int from = 0) const;
    // The last lump of that name (the one the engine would use), or null.
    const Lump *find(std::string_view name) const;
    // Same but throws Error when absent.
    const Lump &get(std::string_view name) const;

    // The archive as WAD bytes.
    Bytes serialize() const;
    void save(const std::string &path) const;

    // Parses WAD bytes; a bad id, a directory or lump outside the data, or a
    // negative count throws Error naming `what`.
    static Wad parse(std::span<const uint8_t> data, const std::string &what = "WAD");
    static Wad load(const std::string &path);
};

} // namespace wadkit
