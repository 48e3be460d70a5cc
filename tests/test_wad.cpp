// The lump directory: built-in lumps, file merging, namespaces, lookups, the
// cache, the path helpers and -dumplumps.

#include "test_util.h"
#include "test_wad_util.h"

#include "i_system.h"
#include "w_predef.h"
#include "w_wad.h"
#include "z_zone.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <map>

using namespace wadtest;

namespace
{
const char *const expected_builtin_names[NUMPREDEFLUMPS] = {
    "M_HORSEN", "M_VERSEN", "STBR123",  "STBR124", "STBR125",  "STBR126", "STBR127",  "DIG0",     "DIG1",    "DIG2",
    "DIG3",     "DIG4",     "DIG5",     "DIG6",    "DIG7",     "DIG8",    "DIG9",     "DIGA",     "DIGB",    "DIGC",
    "DIGD",     "DIGE",     "DIGF",     "DIGG",    "DIGH",     "DIGI",    "DIGJ",     "DIGK",     "DIGL",    "DIGM",
    "DIGN",     "DIGO",     "DIGP",     "DIGQ",    "DIGR",     "DIGS",    "DIGT",     "DIGU",     "DIGV",    "DIGW",
    "DIGX",     "DIGY",     "DIGZ",     "DIG45",   "DIG47",    "DIG58",   "DIG91",    "DIG93",    "STKEYS6", "STKEYS7",
    "STKEYS8",  "BOXUL",    "BOXUC",    "BOXUR",   "BOXCL",    "BOXCC",   "BOXCR",    "BOXLL",    "BOXLC",   "BOXLR",
    "STTMINUS", "WIMINUS",  "M_NMARE",  "STBAR",   "DSGETPOW", "ENDQUAB", "S_START",  "ZIV1A0",   "S_END",   "SWITCHES",
    "ANIMATED", "M_SETUP",  "M_KEYBND", "M_AUTO",  "M_CHAT",   "M_ENEM",  "M_STAT",   "M_WEAP",   "M_MESS",  "M_COLORS",
    "M_PALNO",  "C_START",  "WATERMAP", "C_END",   "STCFN096", "M_BUTT1", "M_BUTT2",  "CRBRICK",  "CRTAN",   "CRGRAY",
    "CRGREEN",  "CRBROWN",  "CRGOLD",   "CRRED",   "CRBLUE",   "CRBLUE2", "CRORANGE", "CRYELLOW",
};

std::string Name8(const char *n)
{
    return std::string(n, strnlen(n, 8));
}

const predefined_lump_t *FindBuiltin(const char *name)
{
    const predefined_lump_t *pre = W_PredefinedLumps();
    for (int i = 0; i < NUMPREDEFLUMPS; i++)
        if (!strcmp(pre[i].name, name))
            return &pre[i];
    return nullptr;
}

// Walks a picture lump; false when any offset, post or size leaves the lump
// or the picture.
struct picture_t
{
    int w = 0, h = 0, left = 0, top = 0;
    std::vector<int> px; // -1 transparent
    int at(int x, int y) const { return px[(size_t)y * w + x]; }
};

bool ParsePicture(const byte *data, int size, picture_t &pic)
{
    ByteReader r(data, (size_t)size, "picture");
    pic.w = r.s16le();
    pic.h = r.s16le();
    pic.left = r.s16le();
    pic.top = r.s16le();
    if (!r.ok() || pic.w <= 0 || pic.h <= 0 || pic.w > 320 || pic.h > 200)
        return false;
    pic.px.assign((size_t)pic.w * pic.h, -1);
    for (int x = 0; x < pic.w; x++)
    {
        r.seek(8 + 4 * (size_t)x);
        uint32_t ofs = r.u32le();
        if (!r.ok() || ofs < 8 + 4 * (uint32_t)pic.w || !r.seek(ofs))
            return false;
        for (;;)
        {
            int top = r.u8();
            if (!r.ok())
                return false;
            if (top == 0xFF)
                break;
            int len = r.u8();
            r.u8();
            if (len == 0 || top + len > pic.h)
                return false;
            for (int i = 0; i < len; i++)
                pic.px[(size_t)(top + i) * pic.w + x] = r.u8();
            r.u8();
            if (!r.ok())
                return false;
        }
    }
    return true;
}

bool IsPictureLump(const std::string &n)
{
    static const char *non_pictures[] = {"DSGETPOW", "ENDQUAB", "S_START", "S_END",   "SWITCHES",
                                         "ANIMATED", "C_START", "C_END",   "WATERMAP"};
    for (const char *np : non_pictures)
        if (n == np)
            return false;
    return n.rfind("CR", 0) != 0;
}

void InitWith(const std::vector<std::string> &files, const std::vector<int> &sources = {})
{
    static std::vector<const char *> names;
    static std::vector<int> src;
    names.clear();
    src.clear();
    for (size_t i = 0; i < files.size(); i++)
    {
        names.push_back(files[i].c_str());
        src.push_back(i < sources.size() ? sources[i] : source_pwad);
    }
    names.push_back(nullptr);
    src.push_back(0);
    W_InitMultipleFiles(names.data(), src.data());
}

std::string LumpText(int lump)
{
    const char *p = (const char *)W_CacheLumpNum(lump, PU_CACHE);
    return p ? std::string(p, (size_t)W_LumpLength(lump)) : std::string();
}

std::vector<std::string> DirectoryNames()
{
    std::vector<std::string> v;
    for (int i = 0; i < numlumps; i++)
        v.push_back(Name8(lumpinfo[i].name));
    return v;
}
} // namespace

// ---------------------------------------------------------------------------
// Built-in lumps

TEST(BuiltinLumps, NamesAndOrder)
{
    const predefined_lump_t *pre = W_PredefinedLumps();
    ASSERT_NE(pre, nullptr);
    for (int i = 0; i < NUMPREDEFLUMPS; i++)
        EXPECT_STREQ(pre[i].name, expected_builtin_names[i]) << "entry " << i;
}

TEST(BuiltinLumps, SizesOfFixedFormats)
{
    const std::map<std::string, int> sizes = {
        {"S_START", 0},    {"S_END", 0},       {"C_START", 0},    {"C_END", 0},          {"ZIV1A0", 13},
        {"ENDQUAB", 4000}, {"WATERMAP", 8704}, {"SWITCHES", 820}, {"ANIMATED", 23 * 23},
    };
    for (const auto &[name, size] : sizes)
    {
        const predefined_lump_t *l = FindBuiltin(name.c_str());
        ASSERT_NE(l, nullptr) << name;
        EXPECT_EQ(l->size, size) << name;
    }
    for (const char *cr : {"CRBRICK", "CRTAN", "CRGRAY", "CRGREEN", "CRBROWN", "CRGOLD", "CRRED", "CRBLUE", "CRBLUE2",
                           "CRORANGE", "CRYELLOW"})
        EXPECT_EQ(FindBuiltin(cr)->size, 256) << cr;
}

TEST(BuiltinLumps, PicturesAreWellFormed)
{
    const predefined_lump_t *pre = W_PredefinedLumps();
    for (int i = 0; i < NUMPREDEFLUMPS; i++)
    {
        if (!IsPictureLump(pre[i].name))
            continue;
        picture_t pic;
        EXPECT_TRUE(ParsePicture(pre[i].data, pre[i].size, pic)) << pre[i].name;
    }

    picture_t bar;
    ASSERT_TRUE(ParsePicture(FindBuiltin("STBAR")->data, FindBuiltin("STBAR")->size, bar));
    EXPECT_EQ(bar.w, 320);
    EXPECT_EQ(bar.h, 32);
    for (int v : bar.px)
        ASSERT_GE(v, 0) << "the status bar background is opaque";

    picture_t invisible;
    ASSERT_TRUE(ParsePicture(FindBuiltin("ZIV1A0")->data, 13, invisible));
    for (int v : invisible.px)
        EXPECT_EQ(v, -1) << "the marker sprite frame draws nothing";

    // Text glyphs are drawn in the red ramp, so the colour translations
    // recolour them; every glyph has ink.
    for (int i = 0; i < NUMPREDEFLUMPS; i++)
    {
        std::string n = pre[i].name;
        if (n.rfind("DIG", 0) != 0 && n.rfind("STBR", 0) != 0 && n != "STCFN096")
            continue;
        picture_t g;
        ASSERT_TRUE(ParsePicture(pre[i].data, pre[i].size, g)) << n;
        int inked = 0;
        for (int v : g.px)
            if (v >= 0 && v != 0)
            {
                EXPECT_TRUE(v >= 176 && v <= 191) << n << " uses colour " << v;
                inked++;
            }
        EXPECT_GT(inked, 0) << n;
    }
}

TEST(BuiltinLumps, ColourGridShowsEveryColourUnderTheCursor)
{
    // The palette chooser draws the grid at (91, 31) and a 9x9 cursor at
    // (95 + 8x, 35 + 8y): the cell inside the cursor must hold colour
    // y * 16 + x.
    picture_t grid;
    const predefined_lump_t *l = FindBuiltin("M_COLORS");
    ASSERT_TRUE(ParsePicture(l->data, l->size, grid));
    EXPECT_LE(91 + grid.w, 320);
    EXPECT_LE(31 + grid.h, 200);
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++)
            for (int dy = 1; dy <= 7; dy++)
                for (int dx = 1; dx <= 7; dx++)
                    ASSERT_EQ(grid.at(4 + 8 * x + dx, 4 + 8 * y + dy), y * 16 + x) << x << "," << y;
}

TEST(BuiltinLumps, TablesHoldTheClassicEntries)
{
    // Switches: 40 pairs SW1xxx/SW2xxx, 19 + 10 + 11 by episode, then an end
    // record with episode 0.
    const predefined_lump_t *sw = FindBuiltin("SWITCHES");
    ByteReader r(sw->data, (size_t)sw->size, "SWITCHES");
    int per_episode[4] = {};
    std::vector<std::string> bases;
    for (int i = 0; i < 41; i++)
    {
        std::string a = r.name(9), b = r.name(9);
        int ep = r.s16le();
        if (i == 40)
        {
            EXPECT_EQ(ep, 0);
            break;
        }
        ASSERT_TRUE(ep >= 1 && ep <= 3) << a;
        per_episode[ep]++;
        ASSERT_EQ(a.substr(0, 3), "SW1");
        ASSERT_EQ(b, "SW2" + a.substr(3));
        bases.push_back(a.substr(3));
    }
    EXPECT_EQ(per_episode[1], 19);
    EXPECT_EQ(per_episode[2], 10);
    EXPECT_EQ(per_episode[3], 11);
    EXPECT_EQ(bases.front(), "BRCOM");
    EXPECT_EQ(bases[19], "BLUE");
    EXPECT_EQ(bases[29], "PANEL");
    EXPECT_EQ(bases.back(), "SKULL");

    // Animations: 22 records of speed 8 (last picture first in the record),
    // then the end marker.
    const struct
    {
        int type;
        const char *first, *last;
    } anims[] = {
        {0, "NUKAGE1", "NUKAGE3"},   {0, "FWATER1", "FWATER4"},   {0, "SWATER1", "SWATER4"},
        {0, "LAVA1", "LAVA4"},       {0, "BLOOD1", "BLOOD3"},     {0, "RROCK05", "RROCK08"},
        {0, "SLIME01", "SLIME04"},   {0, "SLIME05", "SLIME08"},   {0, "SLIME09", "SLIME12"},
        {1, "BLODGR1", "BLODGR4"},   {1, "SLADRIP1", "SLADRIP3"}, {1, "BLODRIP1", "BLODRIP4"},
        {1, "FIREWALA", "FIREWALL"}, {1, "GSTFONT1", "GSTFONT3"}, {1, "FIRELAV3", "FIRELAVA"},
        {1, "FIREMAG1", "FIREMAG3"}, {1, "FIREBLU1", "FIREBLU2"}, {1, "ROCKRED1", "ROCKRED3"},
        {1, "BFALL1", "BFALL4"},     {1, "SFALL1", "SFALL4"},     {1, "WFALL1", "WFALL4"},
        {1, "DBRAIN1", "DBRAIN4"},
    };
    const predefined_lump_t *an = FindBuiltin("ANIMATED");
    ByteReader a(an->data, (size_t)an->size, "ANIMATED");
    for (const auto &e : anims)
    {
        EXPECT_EQ(a.u8(), e.type);
        EXPECT_EQ(a.name(9), e.last);
        EXPECT_EQ(a.name(9), e.first);
        EXPECT_EQ(a.s32le(), 8);
    }
    EXPECT_EQ(a.u8(), 0xFF);
    EXPECT_TRUE(a.ok());
}

TEST(BuiltinLumps, ColourTranslations)
{
    enum
    {
        STEP2,
        STEP1,
        DUP
    };
    const struct
    {
        const char *name;
        int base, step;
        std::vector<int> extras;
        int to;
    } rows[] = {
        {"CRBRICK", 16, STEP2, {44, 45, 47, 67}, 46},   {"CRTAN", 48, STEP2, {44, 46, 47, 67}, 78},
        {"CRGRAY", 80, STEP2, {44, 45, 47, 67}, 110},   {"CRGREEN", 112, STEP1, {44, 45, 47, 67}, 127},
        {"CRBROWN", 128, STEP1, {44, 45, 47, 67}, 143}, {"CRGOLD", 160, DUP, {44, 45, 47, 67}, 167},
        {"CRRED", 176, STEP1, {44, 45, 47, 67}, 191},   {"CRBLUE", 196, DUP, {44, 45, 47, 67}, 203},
        {"CRBLUE2", 200, DUP, {44, 45, 47, 67}, 207},   {"CRORANGE", 208, STEP1, {44, 45, 47, 67}, 223},
        {"CRYELLOW", 224, DUP, {44, 45, 47, 67}, 231},
    };
    for (const auto &row : rows)
    {
        const predefined_lump_t *l = FindBuiltin(row.name);
        ASSERT_EQ(l->size, 256);
        for (int i = 0; i < 256; i++)
        {
            int want = i;
            if (i >= 176 && i <= 191)
            {
                int k = i - 176;
                want = row.step == STEP2 ? row.base + 2 * k : row.step == STEP1 ? row.base + k : row.base + k / 2;
            }
            for (int e : row.extras)
                if (i == e)
                    want = row.to;
            if (!strcmp(row.name, "CRBRICK") && i >= 192)
                want = i - 16;
            ASSERT_EQ(l->data[i], want) << row.name << "[" << i << "]";
        }
    }
}

TEST(BuiltinLumps, SoundAndEndScreen)
{
    const predefined_lump_t *s = FindBuiltin("DSGETPOW");
    ByteReader r(s->data, (size_t)s->size, "DSGETPOW");
    EXPECT_EQ(r.u16le(), 3);
    EXPECT_EQ(r.u16le(), 11025);
    uint32_t n = r.u32le();
    EXPECT_EQ(n, (uint32_t)s->size - 8);
    int lo = 255, hi = 0;
    for (uint32_t i = 0; i < n; i++)
    {
        int v = r.u8();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_GT(hi - lo, 64) << "the sound is audible";

    // End screen: a double-line frame, no blinking, mostly yellow or white on
    // blue, a few cells on red.
    const predefined_lump_t *e = FindBuiltin("ENDQUAB");
    int blue = 0, red = 0, frame = 0;
    for (int i = 0; i < 2000; i++)
    {
        int ch = e->data[2 * i], attr = e->data[2 * i + 1];
        EXPECT_EQ(attr & 0x80, 0) << "cell " << i << " blinks";
        if (((attr >> 4) & 7) == 1 && ((attr & 15) == 14 || (attr & 15) == 15))
            blue++;
        if (((attr >> 4) & 7) == 4)
            red++;
        if (ch == 0xC9 || ch == 0xBB || ch == 0xC8 || ch == 0xBC)
            frame++;
    }
    EXPECT_GT(blue, 1000);
    EXPECT_GT(red, 0);
    EXPECT_LT(red, 80);
    EXPECT_EQ(frame, 4);
}

TEST(BuiltinLumps, DirectoryWithoutFiles)
{
    InitWith({});
    // The sprite and colour-map markers are coalesced to the end, so the
    // built-in marker pairs enclose exactly their own lumps.
    std::vector<std::string> want;
    for (const char *n : expected_builtin_names)
    {
        std::string s = n;
        if (s != "S_START" && s != "ZIV1A0" && s != "S_END" && s != "C_START" && s != "WATERMAP" && s != "C_END")
            want.push_back(s);
    }
    for (const char *n : {"S_START", "ZIV1A0", "S_END", "C_START", "WATERMAP", "C_END"})
        want.push_back(n);
    EXPECT_EQ(DirectoryNames(), want);
    for (int i = 0; i < numlumps; i++)
        EXPECT_EQ(lumpinfo[i].source, source_pre);
    EXPECT_EQ(lumpinfo[W_CheckNumForName("ZIV1A0", ns_sprites)].li_namespace, ns_sprites);
    EXPECT_EQ(W_CheckNumForName("ZIV1A0"), -1) << "a sprite frame is not a global lump";
    EXPECT_GE(W_CheckNumForName("WATERMAP", ns_colormaps), 0);
    EXPECT_GE(W_GetNumForName("C_START"), 0);

    // Built-in contents come back whole through the cache.
    int stbar = W_GetNumForName("STBAR");
    const predefined_lump_t *pre = FindBuiltin("STBAR");
    ASSERT_EQ(W_LumpLength(stbar), pre->size);
    EXPECT_EQ(memcmp(W_CacheLumpNum(stbar, PU_CACHE), pre->data, (size_t)pre->size), 0);
}

// ---------------------------------------------------------------------------
// Merging files and lookups

TEST(WadLookup, LaterFileWinsAndCaseIsIgnored)
{
    TempDir dir;
    WriteWad(dir / "iwad.wad", {L("STBAR", "iwad"), L("PLAYPAL", "pal")}, "IWAD");
    WriteWad(dir / "iwadless.wad", {L("PLAYPAL", "pal")}, "IWAD");
    WriteWad(dir / "one.wad", {L("STBAR", "one"), L("OTHER", "x")});
    WriteWad(dir / "two.wad", {L("stbar", "two")});

    struct Case
    {
        std::vector<std::string> files;
        std::string want; // "" = the built-in one
    } cases[] = {
        {{dir / "iwad.wad", dir / "one.wad", dir / "two.wad"}, "two"},
        {{dir / "iwad.wad", dir / "two.wad", dir / "one.wad"}, "one"},
        {{dir / "iwad.wad"}, "iwad"},
        {{dir / "iwadless.wad", dir / "one.wad"}, "one"},
        {{dir / "iwadless.wad"}, ""},
    };
    for (const Case &c : cases)
    {
        InitWith(c.files, {source_iwad, source_pwad, source_pwad});
        int lump = W_CheckNumForName("STBAR");
        ASSERT_GE(lump, 0);
        EXPECT_EQ(W_CheckNumForName("stbar"), lump);
        EXPECT_EQ(W_CheckNumForName("StBaR", ns_global), lump);
        if (c.want.empty())
        {
            EXPECT_EQ(lumpinfo[lump].source, source_pre);
            EXPECT_EQ(W_LumpLength(lump), FindBuiltin("STBAR")->size);
        }
        else
            EXPECT_EQ(LumpText(lump), c.want);
    }
    EXPECT_EQ(W_CheckNumForName("NOSUCH"), -1);
}

TEST(WadLookup, NamespacesAndMarkerMerging)
{
    TempDir dir;
    WriteWad(dir / "base.wad",
             {L("SKY1", "global sky"), L("F_START"), L("FLOOR1", "f1"), L("SKY2", "flat sky2"), L("F_END"),
              L("S_START"), L("TROOA1", "s"), L("S_END")},
             "IWAD");
    WriteWad(dir / "add.wad", {L("FF_START"), L("FLOOR2", "f2"), L("SKY1", "flat sky1"), L("FF_END"), L("SS_START"),
                               L("TROOA2", "s2"), L("SS_END"), L("FLOOR1", "global floor1")});
    InitWith({dir / "base.wad", dir / "add.wad"}, {source_iwad, source_pwad});

    // Exactly one pair of flat markers, enclosing every file's flats in load
    // order; the add-on's markers are dropped.
    std::vector<std::string> names = DirectoryNames();
    auto count = [&](const std::string &n) { return std::count(names.begin(), names.end(), n); };
    EXPECT_EQ(count("F_START"), 1);
    EXPECT_EQ(count("F_END"), 1);
    EXPECT_EQ(count("FF_START"), 0);
    EXPECT_EQ(count("FF_END"), 0);
    EXPECT_EQ(count("S_START"), 1);
    EXPECT_EQ(count("SS_START"), 0);
    int fs = W_GetNumForName("F_START");
    std::vector<std::string> flats(names.begin() + fs, names.begin() + fs + 6);
    EXPECT_EQ(flats, (std::vector<std::string>{"F_START", "FLOOR1", "SKY2", "FLOOR2", "SKY1", "F_END"}));
    for (int i = fs + 1; i < fs + 5; i++)
        EXPECT_EQ(lumpinfo[i].li_namespace, ns_flats) << names[i];
    EXPECT_EQ(lumpinfo[fs].li_namespace, ns_global);
    EXPECT_EQ(lumpinfo[fs + 5].li_namespace, ns_global);

    // Sprites: the built-in frame first, then each file's.
    int ss = W_GetNumForName("S_START");
    EXPECT_EQ(std::vector<std::string>(names.begin() + ss, names.begin() + ss + 5),
              (std::vector<std::string>{"S_START", "ZIV1A0", "TROOA1", "TROOA2", "S_END"}));

    // A flat named like a global lump is found only in its namespace.
    EXPECT_EQ(LumpText(W_CheckNumForName("SKY1")), "global sky");
    EXPECT_EQ(LumpText(W_CheckNumForName("SKY1", ns_flats)), "flat sky1");
    EXPECT_EQ(W_CheckNumForName("SKY2"), -1);
    EXPECT_EQ(LumpText(W_CheckNumForName("SKY2", ns_flats)), "flat sky2");
    // A lump outside the markers stays global even if a flat has its name.
    EXPECT_EQ(LumpText(W_CheckNumForName("FLOOR1")), "global floor1");
    EXPECT_EQ(LumpText(W_CheckNumForName("FLOOR1", ns_flats)), "f1");
}

TEST(WadLookup, HashChainsRunFromHighestToLowest)
{
    TempDir dir;
    std::vector<Lump> lumps;
    for (int i = 0; i < 300; i++)
        lumps.push_back(L("L" + std::to_string(i % 40), std::to_string(i)));
    WriteWad(dir / "many.wad", lumps);
    InitWith({dir / "many.wad"});

    std::vector<int> seen(numlumps, 0);
    for (int b = 0; b < numlumps; b++)
    {
        int prev = INT32_MAX;
        for (int i = lumpinfo[b].index; i >= 0; i = lumpinfo[i].next)
        {
            char name[9] = {};
            memcpy(name, lumpinfo[i].name, 8);
            ASSERT_EQ(W_LumpNameHash(name) % (unsigned)numlumps, (unsigned)b);
            ASSERT_LT(i, prev);
            prev = i;
            seen[i]++;
        }
    }
    for (int i = 0; i < numlumps; i++)
        EXPECT_EQ(seen[i], 1) << "lump " << i;
    // The last of the repeated names wins.
    EXPECT_EQ(LumpText(W_GetNumForName("L5")), "285");
}

TEST(WadLookup, NameHash)
{
    const struct
    {
        const char *name;
        unsigned hash;
    } cases[] = {
        {"", 0},
        {"A", 65},
        {"a", 65},
        {"AB", 65 * 3 + 66},
        {"ABC", (65 * 3 + 66) * 2 + 67},
        {"abcdefgh", ((((((65u * 3 + 66) * 2 + 67) * 2 + 68) * 2 + 69) * 2 + 70) * 2 + 71) * 2 + 72},
        {"ABCDEFGHIJ", ((((((65u * 3 + 66) * 2 + 67) * 2 + 68) * 2 + 69) * 2 + 70) * 2 + 71) * 2 + 72},
        {"\xff", 0xFFFFFFFFu}, // bytes are signed
        {"A\xff", 65 * 3 - 1u},
    };
    for (const auto &c : cases)
        EXPECT_EQ(W_LumpNameHash(c.name), c.hash) << c.name;
}

TEST(WadLookup, SingleLumpFiles)
{
    TempDir dir;
    std::string sub = dir / "sub";
    mkdir(sub.c_str(), 0700);
    WriteBytes(sub + "/mylump.lmp", {1, 2, 3, 4, 5});
    WriteBytes(sub + "/demo1", {9, 9});
    InitWith({sub + "/mylump.lmp", sub + "/demo1", sub + "/missing.lmp"}, {source_pwad, source_pwad, source_lmp});
    int lump = W_CheckNumForName("MYLUMP");
    ASSERT_GE(lump, 0);
    EXPECT_EQ(W_LumpLength(lump), 5);
    EXPECT_EQ(lumpinfo[lump].position, 0);
    byte buf[5];
    W_ReadLump(lump, buf);
    EXPECT_EQ(buf[4], 5);
    EXPECT_EQ(W_LumpLength(W_GetNumForName("DEMO1")), 2);
    EXPECT_EQ(W_CheckNumForName("MISSING"), -1) << "a missing .lmp file is skipped";
}

TEST(WadLookupDeath, FileErrors)
{
    TempDir dir;
    WriteBytes(dir / "verylongname.lmp", {1});
    WriteWad(dir / "jwad.wad", {L("X", "x")}, "JWAD");
    WriteWad(dir / "lower.wad", {L("X", "x")}, "pwad");
    mkdir((dir / "folder.wad").c_str(), 0700);
    const struct
    {
        std::string file, message;
    } cases[] = {
        {dir / "verylongname.lmp", "Filename base of .*verylongname.lmp >8 chars"},
        {dir / "jwad.wad", "Wad file .*jwad.wad doesn't have IWAD or PWAD id"},
        {dir / "lower.wad", "Wad file .*lower.wad doesn't have IWAD or PWAD id"},
        {dir / "missing.wad", "Error: couldn't open .*missing.wad"},
        {dir / "folder.wad", "Error: .*folder.wad is not a readable file"},
    };
    for (const auto &c : cases)
        EXPECT_EXIT(
            {
                PrintFatalAtExit();
                InitWith({c.file});
            },
            testing::ExitedWithCode(255), c.message)
            << c.file;
}

TEST(WadLookupDeath, BadLumpNumbers)
{
    InitWith({});
    const int bad[] = {-1, -100000, INT32_MIN, numlumps, numlumps + 1000};
    for (int lump : bad)
    {
        std::string n = std::to_string(lump);
        EXPECT_EXIT(
            {
                PrintFatalAtExit();
                W_LumpLength(lump);
            },
            testing::ExitedWithCode(255), "W_LumpLength: " + n + " >= numlumps");
        EXPECT_EXIT(
            {
                PrintFatalAtExit();
                byte b[16];
                W_ReadLump(lump, b);
            },
            testing::ExitedWithCode(255), "W_ReadLump: " + n + " >= numlumps");
        EXPECT_EXIT(
            {
                PrintFatalAtExit();
                W_CacheLumpNum(lump, PU_CACHE);
            },
            testing::ExitedWithCode(255), "W_CacheLumpNum: " + n + " >= numlumps");
    }
    EXPECT_EXIT(
        {
            PrintFatalAtExit();
            W_GetNumForName("NOSUCHLUMP");
        },
        testing::ExitedWithCode(255), "W_GetNumForName: NOSUCHLU not found!");
}

TEST(WadLookup, EmptyDirectoryFindsNothing)
{
    // Before any WAD is opened (a fatal error early in start-up), lookups
    // from the exit path must not divide by zero.
    ASSERT_EQ(numlumps, 0);
    EXPECT_EQ(W_CheckNumForName("ENDQUAB"), -1);
    EXPECT_EQ(W_CheckNumForName("ENDQUAB", ns_sprites), -1);
}

TEST(WadCache, CachedLumpsArePurgedAndReread)
{
    TempDir dir;
    WriteWad(dir / "c.wad", {L("DATA", "payload"), L("EMPTY")});
    InitWith({dir / "c.wad"});
    int lump = W_GetNumForName("DATA");
    void *p = W_CacheLumpNum(lump, PU_STATIC);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(W_CacheLumpNum(lump, PU_CACHE), p) << "a cached lump is not read again";
    EXPECT_EQ(Z_BlockTag(p), PU_CACHE);
    EXPECT_EQ(lumpcache[lump], p);
    Z_FreeTags(PU_CACHE, PU_CACHE);
    EXPECT_EQ(lumpcache[lump], nullptr) << "purging clears the cache slot";
    EXPECT_EQ(LumpText(lump), "payload");
    EXPECT_EQ(W_CacheLumpNum(W_GetNumForName("EMPTY"), PU_CACHE), nullptr);
}

TEST(WadCacheDeath, ShortReadOfAFileThatShrank)
{
    TempDir dir;
    std::string path = dir / "shrink.wad";
    std::vector<Lump> lumps = {L("BIG", std::string(1000, 'x'))};
    WriteWad(path, lumps);
    EXPECT_EXIT(
        {
            PrintFatalAtExit();
            InitWith({path});
            // Keep only the header and part of the data.
            if (truncate(path.c_str(), 500) != 0)
                exit(3);
            W_CacheLumpNum(W_GetNumForName("BIG"), PU_CACHE);
        },
        testing::ExitedWithCode(255), "W_ReadLump: only read 488 of 1000 on lump [0-9]+");
}

// ---------------------------------------------------------------------------
// Path helpers

TEST(WadPaths, ExtractFileBase)
{
    const struct
    {
        const char *path, *base;
    } cases[] = {
        {"c:\\dir\\mylump.lmp", "MYLUMP"},
        {"/a/b/demo1.lmp", "DEMO1"},
        {"d:map01.wad", "MAP01"},
        {"noext", "NOEXT"},
        {"/x.y/abc", "ABC"},
        {"eight888.lmp", "EIGHT888"},
        {"a.b.c", "A"},
        {"", ""},
    };
    for (const auto &c : cases)
    {
        char dest[8];
        memset(dest, 'Z', sizeof dest);
        ExtractFileBase(c.path, dest);
        EXPECT_EQ(Name8(dest), c.base) << c.path;
        for (size_t i = strlen(c.base); i < 8; i++)
            EXPECT_EQ(dest[i], 0) << c.path;
    }
}

TEST(WadPaths, ExtensionsAndSlashes)
{
    const struct
    {
        const char *path, *ext, *out;
    } ext[] = {
        {"foo", ".wad", "foo.wad"},
        {"foo.lmp", ".wad", "foo.lmp"},
        {"dir.d/foo", "wad", "dir.d/foo.wad"},
        {"dir\\x.y\\z", ".rsp", "dir\\x.y\\z.rsp"},
        {"a.deh", ".zvx", "a.deh"},
    };
    for (const auto &c : ext)
    {
        char buf[64];
        strcpy(buf, c.path);
        EXPECT_STREQ(AddDefaultExtension(buf, c.ext), c.out);
        EXPECT_EQ(AddDefaultExtension(std::string(c.path), c.ext), c.out);
    }
    const struct
    {
        const char *in, *out;
    } slashes[] = {
        {"c:\\games\\", "c:/games"}, {"/home/x/", "/home/x"}, {"a\\b\\c", "a/b/c"}, {"", ""}, {"//", "/"}, {"/", ""},
    };
    for (const auto &c : slashes)
    {
        char buf[64];
        strcpy(buf, c.in);
        EXPECT_STREQ(NormalizeSlashes(buf), c.out) << c.in;
    }
}

// ---------------------------------------------------------------------------
// -dumplumps

TEST(DumpLumps, LayoutTruncationAndDeterminism)
{
    TempDir dir;
    std::string a = dir / "out", b = dir / "again.wad";
    // A longer file already there must not leave its tail behind.
    WriteBytes(a + ".wad", std::vector<byte>(300000, 0xAA));
    EXPECT_EXIT(WritePredefinedLumpWad(a.c_str()), testing::ExitedWithCode(255), "");
    EXPECT_EXIT(
        {
            PrintFatalAtExit();
            WritePredefinedLumpWad(b.c_str());
        },
        testing::ExitedWithCode(255), "Predefined lumps wad, .*again.wad written, exiting");

    std::vector<byte> img = ReadBytes(a + ".wad");
    ASSERT_GE(img.size(), 1580u);
    ByteReader r(img.data(), img.size(), "dump");
    char id[4];
    r.bytes(id, 4);
    EXPECT_EQ(std::string(id, 4), "PWAD");
    EXPECT_EQ(r.s32le(), 98);
    EXPECT_EQ(r.s32le(), 12);
    const predefined_lump_t *pre = W_PredefinedLumps();
    int32_t pos = 1580;
    for (int i = 0; i < NUMPREDEFLUMPS; i++)
    {
        EXPECT_EQ(r.s32le(), pos) << i;
        EXPECT_EQ(r.s32le(), pre[i].size) << i;
        EXPECT_EQ(r.name(8), expected_builtin_names[i]);
        ASSERT_LE((size_t)pos + pre[i].size, img.size());
        if (pre[i].size)
        {
            EXPECT_EQ(memcmp(img.data() + pos, pre[i].data, (size_t)pre[i].size), 0) << pre[i].name;
        }
        pos += pre[i].size;
    }
    EXPECT_EQ(img.size(), (size_t)pos) << "the file ends after the last lump";
    EXPECT_EQ(ReadBytes(b), img) << "two runs write the same bytes";

    // The dump reads back as a WAD holding the same lumps.
    InitWith({b});
    int stbar = W_GetNumForName("STBAR");
    EXPECT_EQ(lumpinfo[stbar].source, source_pwad);
    EXPECT_EQ(W_LumpLength(stbar), FindBuiltin("STBAR")->size);

    // An empty name does nothing.
    WritePredefinedLumpWad("");
}

TEST(DumpLumpsDeath, FailuresAreReported)
{
    TempDir dir;
    EXPECT_EXIT(
        {
            PrintFatalAtExit();
            WritePredefinedLumpWad((dir / "no/such/dir/out").c_str());
        },
        testing::ExitedWithCode(255), "Cannot open predefined lumps wad .*out.wad for output");

    struct stat st;
    if (stat("/dev/full", &st) != 0)
        GTEST_SKIP() << "no /dev/full";
    std::string full = dir / "full.wad";
    ASSERT_EQ(symlink("/dev/full", full.c_str()), 0);
    EXPECT_EXIT(
        {
            PrintFatalAtExit();
            WritePredefinedLumpWad(full.c_str());
        },
        testing::ExitedWithCode(255), "Cannot write predefined lumps wad .*full.wad");
}

// The program end to end: identify a tiny IWAD, write the dump and stop.
TEST(DumpLumps, ProgramRunEndToEnd)
{
    std::string exe = std::string(TAVLIN_BINARY_DIR) + "/tavlin";
    if (access(exe.c_str(), X_OK) != 0)
        GTEST_SKIP() << "program not built";
    TempDir dir;
    std::vector<Lump> maps;
    for (int i = 1; i <= 9; i++)
        maps.push_back(L("E1M" + std::to_string(i)));
    WriteWad(dir / "tiny.wad", maps, "IWAD");
    std::string cmd = "cd " + dir.str() + " && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + exe +
                      " -iwad tiny.wad -dumplumps out > log.txt 2>&1";
    int status = system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 255);
    std::vector<byte> log = ReadBytes(dir / "log.txt");
    std::string text(log.begin(), log.end());
    EXPECT_NE(text.find("IWAD found: tiny.wad"), std::string::npos) << text;
    EXPECT_NE(text.find("VORN Shareware version"), std::string::npos) << text;
    EXPECT_NE(text.find("Predefined lumps wad, out.wad written, exiting"), std::string::npos) << text;
    std::vector<byte> img = ReadBytes(dir / "out.wad");
    ASSERT_GE(img.size(), 12u);
    EXPECT_EQ(std::string(img.begin(), img.begin() + 4), "PWAD");
}
