/*
 * Keeps an archive in memory as an ordered list of lumps and converts the whole of it to and from
 * WAD bytes. Order survives both ways, and it carries meaning: index_of searches forwards and find
 * backwards, so they can return different lumps when a name occurs twice. add normalises names
 * through lump_name, parse does not, and lookups compare through same_name, which ignores case.
 */
#include "wadkit/wad.h"

#include <cctype>

namespace wadkit
{

std::string lump_name(std::string_view name)
{
    if (name.empty() || name.size() > 8)
        throw Error("bad lump name '" + std::string(name) + "' (must be 1 to 8 characters)");
    std::string s;
    for (char c : name)
    {
        // toupper is undefined for negative values, so the character goes through unsigned char
        // first.
        unsigned char u = (unsigned char)c;
        if (u <= 32 || u >= 127)
            throw Error("bad lump name '" + std::string(name) + "' (unprintable character)");
        s.push_back(char(std::toupper(u)));
    }
    return s;
}

static bool same_name(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i++)
        if (std::toupper((unsigned char)a[i]) != std::toupper((unsigned char)b[i]))
            return false;
    return true;
}

int Wad::add(std::string_view name, Bytes data)
{
    // Growing the vector can move the lumps, so pointers and references from find or get must not
    // be kept across an add.
    lumps.push_back({lump_name(name), std::move(data)});
    return int(lumps.size()) - 1;
}

void Wad::append(const Wad &other)
{
    lumps.insert(lumps.end(), other.lumps.begin(), other.lumps.end());
}

int Wad::index_of(std::string_view name, int from) const
{
    for (int i = from < 0 ? 0 : from; i < int(lumps.size()); i++)
        if (same_name(lumps[i].name, name))
            return i;
    return -1;
}

const Lump *Wad::find(std::string_view name) const
{
    // With lumps A, B, A this returns the one at index 2, where index_of gives 0.
    for (int i = int(lumps.size()) - 1; i >= 0; i--)
        if (same_name(lumps[i].name, name))
            return &lumps[i];
    return nullptr;
}

const Lump &Wad::get(std::string_view name) const
{
    const Lump *l = find(name);
    if (!l)
        throw Error("lump '" + std::string(name) + "' not found");
    return *l;
}

Bytes Wad::serialize() const
{
    Bytes out;
    ByteOut w(out);
    // total ends up as the directory offset: lumps of 10 and 5 bytes give 12 + 15 = 27, and the
    // file ends at 27 + 2 * 16 = 59.
    size_t total = 12;
    for (const Lump &l : lumps)
        total += l.data.size();
    if (total + lumps.size() * 16 > 0x7fffffffu)
        throw Error("WAD too large (over 2 GiB)");
    out.reserve(total + lumps.size() * 16);
    w.name(kind == WadKind::iwad ? "IWAD" : "PWAD", 4);
    w.le32(int64_t(lumps.size()));
    w.le32(int64_t(total));
    std::vector<size_t> pos;
    pos.reserve(lumps.size());
    for (const Lump &l : lumps)
    {
        pos.push_back(out.size());
        w.bytes(l.data);
    }
    for (size_t i = 0; i < lumps.size(); i++)
    {
        w.le32(int64_t(pos[i]));
        w.le32(int64_t(lumps[i].data.size()));
        w.name(lumps[i].name, 8);
    }
    return out;
}

void Wad::save(const std::string &path) const
{
    // Serialising first means that an archive over the size limit throws before the file is
    // touched.
    Bytes b = serialize();
    write_file(path, b);
}

Wad Wad::parse(std::span<const uint8_t> data, const std::string &what)
{
    ByteIn r(data, what);
    std::string id = r.name(4);
    Wad wad;
    if (id == "IWAD")
        wad.kind = WadKind::iwad;
    else if (id == "PWAD")
        wad.kind = WadKind::pwad;
    else
        throw Error(what + ": not a WAD file (id is not IWAD or PWAD)");
    int32_t n = r.s32();
    int32_t dir = r.s32();
    if (n < 0 || dir < 0)
        throw Error(what + ": negative lump count or directory offset");
    // The sum is done in 64 bits so that large values cannot wrap past the check, which also
    // bounds n before the reserve below.
    if (uint64_t(dir) + uint64_t(n) * 16 > data.size())
        throw Error(what + ": directory (" + std::to_string(n) + " entries at " +
                    std::to_string(dir) + ") lies outside the file");
    r.seek(size_t(dir));
    wad.lumps.reserve(size_t(n));
    for (int32_t i = 0; i < n; i++)
    {
        int32_t fp = r.s32();
        int32_t size = r.s32();
        std::string name = r.name(8);
        if (fp < 0 || size < 0 || uint64_t(fp) + uint64_t(size) > data.size())
            throw Error(what + ": lump " + std::to_string(i) + " ('" + name +
                        "') lies outside the file");
        Lump l;
        l.name = name;
        // The bytes are copied, so the Wad does not depend on data afterwards; load relies on
        // this, as its buffer is local.
        l.data.assign(data.begin() + fp, data.begin() + fp + size);
        wad.lumps.push_back(std::move(l));
    }
    return wad;
}

Wad Wad::load(const std::string &path)
{
    Bytes b = read_file(path);
    return parse(b, path);
}

} // namespace wadkit
