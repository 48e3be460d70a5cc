// Small fixtures for the lump directory and game data tests: a temporary
// directory, a minimal WAD writer and a fake command line.
#pragma once

#include "m_argv.h"
#include "m_bytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace wadtest
{
namespace fs = std::filesystem;

// A fresh directory under /tmp, removed at the end of the test.
struct TempDir
{
    fs::path path;
    TempDir()
    {
        char tmpl[] = "/tmp/tavlin_wadXXXXXX";
        const char *p = mkdtemp(tmpl);
        EXPECT_NE(p, nullptr);
        path = p ? p : "/tmp";
    }
    ~TempDir()
    {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string operator/(const std::string &name) const { return (path / name).string(); }
    std::string str() const { return path.string(); }
};

struct Lump
{
    std::string name;
    std::vector<byte> data;
};

inline Lump L(const std::string &name, const std::string &text = "")
{
    return {name, std::vector<byte>(text.begin(), text.end())};
}

inline void WriteBytes(const std::string &path, const std::vector<byte> &bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write((const char *)bytes.data(), (std::streamsize)bytes.size());
    ASSERT_TRUE(f.good()) << path;
}

inline std::vector<byte> ReadBytes(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    return std::vector<byte>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// A WAD image: header, lump data, then the directory.
inline std::vector<byte> WadImage(const std::vector<Lump> &lumps, const char *id = "PWAD")
{
    ByteWriter w;
    w.bytes(id, 4);
    w.s32le((int32_t)lumps.size());
    w.s32le(0); // directory offset, patched below
    std::vector<int32_t> pos;
    for (const Lump &l : lumps)
    {
        pos.push_back((int32_t)w.size());
        w.bytes(l.data.data(), l.data.size());
    }
    w.put_u32le_at(8, (uint32_t)w.size());
    for (size_t i = 0; i < lumps.size(); i++)
    {
        w.s32le(pos[i]);
        w.s32le((int32_t)lumps[i].data.size());
        w.name(lumps[i].name.c_str(), 8);
    }
    return w.buffer();
}

inline void WriteWad(const std::string &path, const std::vector<Lump> &lumps, const char *id = "PWAD")
{
    WriteBytes(path, WadImage(lumps, id));
}

// Lumps with the given names and no contents.
inline std::vector<Lump> Names(const std::vector<std::string> &names)
{
    std::vector<Lump> v;
    for (const std::string &n : names)
        v.push_back(L(n));
    return v;
}

// Owns a fake argument vector for the duration of a test.
struct Args
{
    std::vector<std::string> store;
    std::vector<char *> ptrs;
    Args(std::initializer_list<std::string> args, const std::string &argv0 = "tavlin")
        : Args(std::vector<std::string>(args), argv0)
    {
    }
    Args(const std::vector<std::string> &args, const std::string &argv0 = "tavlin")
    {
        store.push_back(argv0);
        for (const std::string &a : args)
            store.push_back(a);
        for (std::string &s : store)
            ptrs.push_back(s.data());
        ptrs.push_back(nullptr);
        myargc = (int)store.size();
        myargv = ptrs.data();
    }
};

// The current directory for the duration of a scope.
struct InDir
{
    fs::path old;
    explicit InDir(const std::string &dir) : old(fs::current_path()) { fs::current_path(dir); }
    ~InDir()
    {
        std::error_code ec;
        fs::current_path(old, ec);
    }
};

// An environment variable set (or unset, for null) for a scope.
struct Env
{
    std::string name;
    std::string old;
    bool had;
    Env(const char *n, const char *value) : name(n)
    {
        const char *o = getenv(n);
        had = o != nullptr;
        if (o)
            old = o;
        if (value)
            setenv(n, value, 1);
        else
            unsetenv(n);
    }
    ~Env()
    {
        if (had)
            setenv(name.c_str(), old.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};
} // namespace wadtest
