/*
 * Builds and reads the pair of lumps that describe wall textures as patches placed by number.
 * build_textures gathers the distinct patch names before it builds either lump, because
 * build_texture_lump stores each patch as its position in that list. Reading needs the same order:
 * read_pnames supplies the list with which read_texture_lump turns numbers back into names, so a
 * texture lump makes sense only with its own PNAMES.
 */
#include "wadkit/texture.h"

#include "wadkit/wad.h"

#include <algorithm>

namespace wadkit
{

Bytes build_pnames(const std::vector<std::string> &names)
{
    Bytes out;
    ByteOut w(out);
    w.le32(int64_t(names.size()));
    for (const std::string &n : names)
        w.name(lump_name(n), 8);
    return out;
}

Bytes build_texture_lump(const std::vector<TextureDef> &defs, const std::vector<std::string> &pnames)
{
    Bytes out;
    ByteOut w(out);
    w.le32(int64_t(defs.size()));
    // The offset table follows the 4-byte count. It is filled with zeros first and patched as each
    // record's start becomes known; with two textures the first record starts at 4 + 2 * 4 = 12.
    size_t table = out.size();
    for (size_t i = 0; i < defs.size(); i++)
        w.le32(0);
    for (size_t i = 0; i < defs.size(); i++)
    {
        const TextureDef &t = defs[i];
        if (t.width < 1 || t.width > 32767 || t.height < 1 || t.height > 32767)
            throw Error("texture '" + t.name + "': size must be 1..32767");
        if (t.patches.empty() || t.patches.size() > 32767)
            throw Error("texture '" + t.name + "' has no patches");
        w.patch32(table + 4 * i, int64_t(out.size()));
        w.name(lump_name(t.name), 8);
        w.le32(0);
        w.le16(t.width);
        w.le16(t.height);
        w.le32(0);
        w.le16(int(t.patches.size()));
        for (const PatchPlacement &p : t.patches)
        {
            // The name is upper-cased before the search, so pnames must already hold upper-case
            // names, as the list from build_textures does.
            std::string pn = lump_name(p.patch);
            auto it = std::find(pnames.begin(), pnames.end(), pn);
            if (it == pnames.end())
                throw Error("texture '" + t.name + "': patch '" + p.patch + "' is not in PNAMES");
            if (p.originx < -32768 || p.originx > 32767 || p.originy < -32768 || p.originy > 32767)
                throw Error("texture '" + t.name + "': patch origin must fit 16 bits");
            w.le16(p.originx);
            w.le16(p.originy);
            w.le16(int(it - pnames.begin()));
            w.le16(1);
            w.le16(0);
        }
    }
    return out;
}

TextureLumps build_textures(const std::vector<TextureDef> &defs, const std::string &placeholder)
{
    std::vector<TextureDef> all;
    if (!placeholder.empty() && !defs.empty())
    {
        // The placeholder is a full copy, so it passes the size and patch checks and adds no new
        // patch names. Textures A and B with placeholder X become X, A, B, numbered 0, 1, 2.
        TextureDef p = defs.front();
        p.name = placeholder;
        all.push_back(p);
    }
    all.insert(all.end(), defs.begin(), defs.end());
    TextureLumps L;
    for (const TextureDef &t : all)
        for (const PatchPlacement &p : t.patches)
        {
            std::string pn = lump_name(p.patch);
            if (std::find(L.patch_names.begin(), L.patch_names.end(), pn) == L.patch_names.end())
                L.patch_names.push_back(pn);
        }
    L.pnames = build_pnames(L.patch_names);
    L.texture = build_texture_lump(all, L.patch_names);
    return L;
}

std::vector<std::string> read_pnames(std::span<const uint8_t> lump)
{
    ByteIn r(lump, "PNAMES");
    int32_t n = r.s32();
    // The sign is tested first because a negative count would convert to a huge size_t.
    if (n < 0 || size_t(n) * 8 > r.remaining())
        throw Error("PNAMES: bad count " + std::to_string(n));
    std::vector<std::string> out;
    for (int32_t i = 0; i < n; i++)
        out.push_back(r.name(8));
    return out;
}

std::vector<TextureDef> read_texture_lump(std::span<const uint8_t> lump, const std::vector<std::string> &pnames)
{
    ByteIn r(lump, "TEXTURE lump");
    int32_t n = r.s32();
    if (n < 0 || size_t(n) * 4 > r.remaining())
        throw Error("TEXTURE lump: bad count " + std::to_string(n));
    std::vector<uint32_t> offs(static_cast<size_t>(n));
    for (auto &o : offs)
        o = r.u32();
    std::vector<TextureDef> out;
    for (uint32_t o : offs)
    {
        // Records are reached through their offsets alone, so they may lie in any order; the
        // result follows the order of the table.
        r.seek(o);
        TextureDef t;
        t.name = r.name(8);
        // This field, the pad field below and the last two fields of each patch are read only to
        // step over them.
        r.u32();
        t.width = r.s16();
        t.height = r.s16();
        r.u32();
        int pc = r.s16();
        for (int k = 0; k < pc; k++)
        {
            PatchPlacement p;
            p.originx = r.s16();
            p.originy = r.s16();
            int idx = r.s16();
            r.s16();
            r.s16();
            if (idx < 0 || idx >= int(pnames.size()))
                throw Error("TEXTURE lump: texture '" + t.name + "' uses patch " + std::to_string(idx) +
                            " beyond PNAMES");
            p.patch = pnames[idx];
            t.patches.push_back(p);
        }
        out.push_back(t);
    }
    return out;
}

} // namespace wadkit
