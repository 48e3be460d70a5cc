// Composite wall textures: the PNAMES and TEXTURE1 (or TEXTURE2) lumps.
//
// PNAMES: int32 count, then count 8-byte NUL-padded patch lump names.
// TEXTURE1: int32 numtextures, numtextures int32 offsets (from the lump's
// start) to maptexture records: name (8), masked (int32, 0), width, height
// (int16), pad (int32, 0), patchcount (int16), then per patch originx,
// originy (int16), patch (int16 index into PNAMES), stepdir (int16, 1),
// colormap (int16, 0).
//
// Texture number 0 means "no texture" to the engine, so the first texture
// of TEXTURE1 can never be shown: put a placeholder first (see
// build_textures' `placeholder`).
#pragma once

#include "wadkit/bytes.h"

#include <string>
#include <vector>

namespace wadkit
{

struct PatchPlacement
{
    std::string patch; // patch lump name
    int originx = 0, originy = 0;
};

struct TextureDef
{
    std::string name;
    int width = 64, height = 128;
    std::vector<PatchPlacement> patches;
};

struct TextureLumps
{
    Bytes pnames;
    Bytes texture; // TEXTURE1 (or TEXTURE2) contents
    std::vector<std::string> patch_names; // PNAMES order
};

// PNAMES lists the patches in order of first use. When `placeholder` is not
// empty, a texture of that name (copying the first texture's size and
// patches) is put first so that every texture in `defs` can be shown.
// Names longer than 8 characters, sizes outside 1..32767, or a texture
// without patches throw Error.
TextureLumps build_textures(const std::vector<TextureDef> &defs, const std::string &placeholder = "");

Bytes build_pnames(const std::vector<std::string> &names);
Bytes build_texture_lump(const std::vector<TextureDef> &defs, const std::vector<std::string> &pnames);

// Reading back (for tools, tests and name checks); Error on malformed lumps.
std::vector<std::string> read_pnames(std::span<const uint8_t> lump);
std::vector<TextureDef> read_texture_lump(std::span<const uint8_t> lump, const std::vector<std::string> &pnames);

} // namespace wadkit
