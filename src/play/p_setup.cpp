/*
 * Turns the lumps of one map into the linked arrays the game plays on, then spawns its things and
 * specials. P_SetupLevel is the driver: it clears the previous level, caches the lumps, hands them
 * to P_LoadLevelData and P_LoadThings, and releases them. The loaders share the global arrays and
 * their counts, and each checks the indexes it reads against counts set by earlier loaders, so
 * their order is fixed. Bad references end in MapError, which does not return; an unusable
 * blockmap is rebuilt instead.
 */
#include "p_setup.h"

#include "d_player.h"
#include "g_game.h"
#include "info.h"
#include "i_system.h"
#include "m_argv.h"
#include "m_bbox.h"
#include "m_bytes.h"
#include "p_enemy.h"
#include "p_map.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_spec.h"
#include "p_switch.h"
#include "p_tick.h"
#include "r_data.h"
#include "r_things.h"
#include "s_sound.h"
#include "vornstat.h"
#include "w_wad.h"
#include "z_zone.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

// The arrays come from LevelArray and are freed by tag at the next P_SetupLevel, so no pointer
// into them may outlive the level.
int numvertexes;
vertex_t *vertexes;
int numsegs;
seg_t *segs;
int numsectors;
sector_t *sectors;
int numsubsectors;
subsector_t *subsectors;
int numnodes;
node_t *nodes;
int numlines;
line_t *lines;
int numsides;
side_t *sides;

// The origin is fixed-point, in world coordinates; width and height are counted in blocks.
fixed_t bmaporgx, bmaporgy;
int bmapwidth, bmapheight;
// Holds four header words (origin x, origin y, width, height), one offset per block, then the line
// lists, each ended by -1. blockmap points at the offsets, four words in, but the offsets
// themselves count from blockmaplump.
int64_t *blockmaplump;
int64_t *blockmap;
// One list head per block, bmapwidth * bmapheight in all, indexed like blockmap and null at load.
mobj_t **blocklinks;

// Points straight into the cached REJECT lump, so that lump must stay in memory for the whole
// level; null with length 0 when the map has none.
const byte *rejectmatrix;
size_t rejectmatrixlength;

mapthing_t playerstarts[MAXPLAYERS];
mapthing_t *deathmatchstarts;
// P_SetupLevel moves this back to the start of the array before the things are loaded.
mapthing_t *deathmatch_p;
int num_deathmatchstarts;

namespace
{
// Indexed by the ML_ constants, so the names must stay in the order of those constants.
const char *const lumpnames[ML_COUNT] = {"marker", "THINGS",   "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",
                                         "SSECTORS", "NODES", "SECTORS",  "REJECT",   "BLOCKMAP"};

// The map being loaded, for error messages.
char mapname[9];

// Bad map data: stops with a message naming the map, the lump and the fault.
[[noreturn]] PRINTF_ATTR(2, 3) void MapError(int lump, const char *fmt, ...)
{
    // Longer messages are cut to 159 characters plus the terminator, so oversized values cannot
    // overrun the buffer.
    char detail[160];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(detail, sizeof detail, fmt, ap);
    va_end(ap);
    I_Error("P_SetupLevel: map %s, lump %s: %s", mapname, lumpnames[lump], detail);
}

// A name field of a lump as a terminated string.
struct name8_t
{
    // Eight characters as stored in the lump plus one for the terminator, since a name of full
    // length has none of its own.
    char s[9];
};

// Always consumes eight bytes, whatever the length of the name, which keeps the reader in step
// with the record.
name8_t ReadName(ByteReader &r)
{
    name8_t n;
    r.bytes(n.s, 8);
    n.s[8] = 0;
    return n;
}

// Compares at most eight characters, ignoring ASCII case. Shorter names match only if both end at
// the same place: "tranmap" equals "TRANMAP" through the terminator at index 7, while "TRANMAP2"
// fails there.
bool NameIs(const char *name, const char *what)
{
    for (int i = 0; i < 8; i++)
    {
        char a = name[i], b = what[i];
        if (a >= 'a' && a <= 'z')
            a = (char)(a - 'a' + 'A');
        if (b >= 'a' && b <= 'z')
            b = (char)(b - 'a' + 'A');
        if (a != b)
            return false;
        if (!a)
            return true;
    }
    return true;
}

// Shifts the bits as unsigned so that a negative value keeps its sign at the top: -1 becomes
// 0xffff0000, which is -1.0 in 16.16 fixed point.
fixed_t ToFixed(int16_t v)
{
    return (fixed_t)((uint32_t)(uint16_t)v << FIXED_SHIFT);
}

// The memory is zeroed, and the loaders count on that: a side's special, for example, stays 0
// unless a line sets it.
template <typename T> T *LevelArray(int count)
{
    return (T *)Z_Calloc((size_t)count, sizeof(T), PU_LEVEL, nullptr);
}

// Rounds down, so a partial record at the end of a lump is ignored: 10 bytes of 4-byte vertexes
// give 2.
int RecordCount(std::span<const byte> lump, int size)
{
    return (int)(lump.size() / (size_t)size);
}

void P_LoadVertexes(std::span<const byte> lump)
{
    numvertexes = RecordCount(lump, MAPVERTEX_SIZE);
    vertexes = LevelArray<vertex_t>(numvertexes);
    ByteReader r(lump, "VERTEXES");
    for (int i = 0; i < numvertexes; i++)
    {
        vertexes[i].x = ToFixed(r.s16le());
        vertexes[i].y = ToFixed(r.s16le());
    }
}

void P_LoadSectors(std::span<const byte> lump)
{
    numsectors = RecordCount(lump, MAPSECTOR_SIZE);
    sectors = LevelArray<sector_t>(numsectors);
    ByteReader r(lump, "SECTORS");
    for (int i = 0; i < numsectors; i++)
    {
        sector_t *ss = &sectors[i];
        ss->floorheight = ToFixed(r.s16le());
        ss->ceilingheight = ToFixed(r.s16le());
        name8_t floorname = ReadName(r);
        name8_t ceilingname = ReadName(r);
        ss->floorpic = (int16_t)R_FlatNumForName(floorname.s);
        ss->ceilingpic = (int16_t)R_FlatNumForName(ceilingname.s);
        ss->lightlevel = r.s16le();
        ss->special = r.s16le();
        ss->oldspecial = ss->special;
        ss->tag = r.s16le();
        ss->thinglist = nullptr;
        ss->touching_thinglist = nullptr;
        // These are sector numbers, so "none" has to be -1; the zero left by the allocation would
        // mean sector 0.
        ss->prevsec = ss->nextsec = -1;
        ss->heightsec = ss->floorlightsec = ss->ceilinglightsec = -1;
    }
}

// Only allocates and counts. Lines need numsides to check their references, but decoding a side's
// names needs the special of its line, so the contents wait for P_LoadSideDefs2, which reads the
// same lump after the lines.
void P_LoadSideDefs(std::span<const byte> lump)
{
    numsides = RecordCount(lump, MAPSIDEDEF_SIZE);
    sides = LevelArray<side_t>(numsides);
}

// Needs the vertexes loaded and the sides allocated. Sector pointers are left to P_LoadLineDefs2,
// because the sides do not know their sectors yet.
void P_LoadLineDefs(std::span<const byte> lump)
{
    numlines = RecordCount(lump, MAPLINEDEF_SIZE);
    lines = LevelArray<line_t>(numlines);
    ByteReader r(lump, "LINEDEFS");
    for (int i = 0; i < numlines; i++)
    {
        line_t *ld = &lines[i];
        // Read as signed, so a number above 32767 turns negative and is refused by the range check
        // below.
        int v1 = r.s16le();
        int v2 = r.s16le();
        ld->flags = r.s16le();
        ld->special = r.s16le();
        ld->tag = r.s16le();
        int side0 = r.s16le();
        int side1 = r.s16le();

        if (v1 < 0 || v1 >= numvertexes || v2 < 0 || v2 >= numvertexes)
            MapError(ML_LINEDEFS, "line %d refers to vertexes %d and %d; the map has %d", i, v1, v2, numvertexes);
        // Tested ahead of the range check only to give a clearer message; -1 is legal for the left
        // side but not for the right one, which later code uses without a test.
        if (side0 == -1)
            MapError(ML_LINEDEFS, "line %d has no right sidedef", i);
        if (side0 < 0 || side0 >= numsides)
            MapError(ML_LINEDEFS, "line %d refers to right sidedef %d; the map has %d", i, side0, numsides);
        if (side1 != -1 && (side1 < 0 || side1 >= numsides))
            MapError(ML_LINEDEFS, "line %d refers to left sidedef %d; the map has %d", i, side1, numsides);

        // A two-sided line needs its second side; without one it is a wall.
        if (side1 == -1)
            ld->flags = (int16_t)(ld->flags & ~ML_TWOSIDED);

        ld->v1 = &vertexes[v1];
        ld->v2 = &vertexes[v2];
        ld->dx = ld->v2->x - ld->v1->x;
        ld->dy = ld->v2->y - ld->v1->y;
        // -1 means not translucent. It must differ from 0, which stands for the default
        // translucency table.
        ld->tranlump = -1;

        // Testing dx first also keeps a zero divisor out of FixedDiv, and makes a line of no
        // length count as vertical. Otherwise the sign of dy/dx decides: dx 64 and dy -32 give
        // ST_NEGATIVE.
        if (!ld->dx)
            ld->slopetype = ST_VERTICAL;
        else if (!ld->dy)
            ld->slopetype = ST_HORIZONTAL;
        else
            ld->slopetype = FixedDiv(ld->dy, ld->dx) > 0 ? ST_POSITIVE : ST_NEGATIVE;

        // The box is ordered whichever way the line runs; with equal coordinates both edges get
        // the same value.
        if (ld->v1->x < ld->v2->x)
        {
            ld->bbox[BOXLEFT] = ld->v1->x;
            ld->bbox[BOXRIGHT] = ld->v2->x;
        }
        else
        {
            ld->bbox[BOXLEFT] = ld->v2->x;
            ld->bbox[BOXRIGHT] = ld->v1->x;
        }
        if (ld->v1->y < ld->v2->y)
        {
            ld->bbox[BOXBOTTOM] = ld->v1->y;
            ld->bbox[BOXTOP] = ld->v2->y;
        }
        else
        {
            ld->bbox[BOXBOTTOM] = ld->v2->y;
            ld->bbox[BOXTOP] = ld->v1->y;
        }

        ld->sidenum[0] = (int16_t)side0;
        ld->sidenum[1] = (int16_t)side1;

        // Passes the special to the right side, where P_LoadSideDefs2 uses it to interpret the
        // texture names. If several lines share that side, the last one with a non-zero special
        // wins.
        if (ld->special)
            sides[side0].special = ld->special;
    }
}

// Texture or colour map of a fake-floor line's side name: a colour map
// leaves the texture empty.
int16_t FakeFloorName(const char *name, int32_t *map)
{
    // Colour maps are looked up first, so a name that is both a colour map and a texture is taken
    // as a colour map.
    int cm = R_ColormapNumForName(name);
    if (cm >= 0)
    {
        *map = cm;
        return 0;
    }
    *map = 0;
    return (int16_t)R_TextureNumForName(name);
}

// Second pass over SIDEDEFS: fills in offsets, sector and textures. It needs the sectors loaded
// and the specials that P_LoadLineDefs left on the sides.
void P_LoadSideDefs2(std::span<const byte> lump)
{
    ByteReader r(lump, "SIDEDEFS");
    for (int i = 0; i < numsides; i++)
    {
        side_t *sd = &sides[i];
        sd->textureoffset = ToFixed(r.s16le());
        sd->rowoffset = ToFixed(r.s16le());
        name8_t top = ReadName(r);
        name8_t bottom = ReadName(r);
        name8_t mid = ReadName(r);
        int secnum = r.s16le();
        if (secnum < 0 || secnum >= numsectors)
            MapError(ML_SIDEDEFS, "sidedef %d refers to sector %d; the map has %d", i, secnum, numsectors);
        sector_t *sec = sd->sector = &sectors[secnum];

        switch (sd->special)
        {
        case 242: // fake floor and ceiling: names may be colour maps
            // The colour maps are stored on the sector this side faces, not on the side. When
            // several such sides face one sector the last decides, and a plain texture name sets
            // the map back to 0.
            sd->bottomtexture = FakeFloorName(bottom.s, &sec->bottommap);
            sd->midtexture = FakeFloorName(mid.s, &sec->midmap);
            sd->toptexture = FakeFloorName(top.s, &sec->topmap);
            break;

        case 260: // translucent middle texture: the name may be a table
        {
            int lumpnum;
            if (NameIs(mid.s, "TRANMAP"))
            {
                // From here on the special of this side no longer holds a line type but a table
                // number for TranslucencyTable; 0 selects the default table.
                sd->special = 0;
                sd->midtexture = 0;
            }
            else if ((lumpnum = W_CheckNumForName(mid.s)) != -1 && W_LumpLength(lumpnum) == 65536)
            {
                // Stored one higher than the lump number, because 0 is taken by the default table:
                // lump 0 is kept as 1. TranslucencyTable subtracts the one again before looking at
                // the lump.
                sd->special = lumpnum + 1;
                sd->midtexture = 0;
            }
            else
            {
                sd->special = 0;
                // An ordinary texture name keeps its texture and gets the default table.
                sd->midtexture = (int16_t)R_TextureNumForName(mid.s);
            }
            sd->toptexture = (int16_t)R_TextureNumForName(top.s);
            sd->bottomtexture = (int16_t)R_TextureNumForName(bottom.s);
            break;
        }

        default:
            sd->midtexture = (int16_t)R_TextureNumForName(mid.s);
            sd->toptexture = (int16_t)R_TextureNumForName(top.s);
            sd->bottomtexture = (int16_t)R_TextureNumForName(bottom.s);
            break;
        }
    }
}

// A translucency table number as stored on a side: 0 (default table) unless
// it names a 65536-byte lump. A side shared with a line of another special
// can carry that special instead of a table.
int32_t TranslucencyTable(int32_t special)
{
    // The range tests come first because W_LumpLength is given special - 1, which must be a valid
    // lump number.
    if (special <= 0 || special > numlumps || W_LumpLength(special - 1) != 65536)
        return 0;
    // The result keeps the added one, so tranlump also holds the lump number plus one.
    return special;
}

// Finishes the lines once the sides have their sectors: sets the front and back sector, then
// spreads translucency tables by tag. Recording the tables in one pass and applying them in
// another lets a translucent line affect lines before it without a rescan of the whole array for
// each.
void P_LoadLineDefs2()
{
    // The table of the last translucent line of each tag, in line order.
    static int32_t tagtable[65536];
    // Static storage survives from map to map, so the flags are cleared on each call. tagtable
    // needs no clearing, as an entry is read only when its flag is set.
    static bool tagged[65536];
    memset(tagged, 0, sizeof tagged);

    for (int i = 0; i < numlines; i++)
    {
        line_t *ld = &lines[i];
        ld->frontsector = sides[ld->sidenum[0]].sector;
        // A null back sector marks a one-sided line.
        ld->backsector = ld->sidenum[1] != -1 ? sides[ld->sidenum[1]].sector : nullptr;
        if (ld->special == 260)
        {
            // Only the right side counts, since that is where P_LoadLineDefs put the special.
            int32_t table = TranslucencyTable(sides[ld->sidenum[0]].special);
            if (!ld->tag)
                ld->tranlump = table;
            else
            {
                // The cast makes negative tags usable as indexes: tag -1 uses slot 65535, the last
                // one.
                tagtable[(uint16_t)ld->tag] = table;
                tagged[(uint16_t)ld->tag] = true;
            }
        }
    }
    // Every line sharing a translucent line's tag takes that line's table;
    // later lines win, as if each translucent line had set them in turn.
    for (int i = 0; i < numlines; i++)
    {
        line_t *ld = &lines[i];
        // Tag 0 means no tag and is never matched, so untagged translucent lines keep the table
        // they set for themselves.
        if (ld->tag && tagged[(uint16_t)ld->tag])
            ld->tranlump = tagtable[(uint16_t)ld->tag];
    }
}

// Whether a BLOCKMAP lump of fewer than 65536 words can be used as it is:
// a header with at least one block, every block's offset inside the lump,
// and every list ending with 0xffff inside the lump after entries that are
// line numbers.
bool BlockmapUsable(std::span<const byte> lump, size_t words)
{
    // The header must be complete before its width and height are read.
    if (words < 4)
        return false;
    auto word = [&](size_t i) { return RdU16LE(lump.data() + 2 * i); };
    size_t width = word(2), height = word(3);
    // Each factor is at most 65535, so the product fits even a 32-bit size_t.
    size_t tot = width * height;
    if (!width || !height || 4 + tot > words)
        return false;

    // listok[i]: from word i on, line numbers up to a terminator.
    static bool listok[65537];
    // A sentinel one past the last word: a list that runs off the end of the lump counts as bad.
    // The caller passes fewer than 65536 words, so the index fits.
    listok[words] = false;
    for (size_t i = words; i-- > 0;)
    {
        uint16_t w = word(i);
        // Working backwards, the answer for the next word is already known, so every possible list
        // start is judged in one pass, however much lists overlap. With 10 lines, the words 3, 7,
        // 0xffff are good from each position; with 7 lines, the 7 is out of range and spoils the 3
        // before it too.
        listok[i] = w == 0xffff || (w < (unsigned)numlines && listok[i + 1]);
    }
    for (size_t b = 0; b < tot; b++)
    {
        // Offsets count words from the start of the lump, header included.
        size_t offset = word(4 + b);
        if (offset >= words || !listok[offset])
            return false;
    }
    return true;
}

// Picks the lump or a rebuilt blockmap; both ways leave blockmaplump in the same 64-bit layout and
// set the origin and size. Needs the lines and vertexes loaded.
void P_LoadBlockMap(std::span<const byte> lump)
{
    size_t words = lump.size() / 2;

    // Offsets in the lump are 16 bits wide and cannot reach past word 65535, so a lump of 65536
    // words or more is rebuilt without being examined.
    if (M_CheckParm("-blockmap") || words >= 0x10000)
        P_CreateBlockMap();
    else if (!BlockmapUsable(lump, words))
    {
        printf("P_LoadBlockMap: map %s has %s blockmap; building one\n", mapname, words ? "an unusable" : "no");
        P_CreateBlockMap();
    }
    else
    {
        ByteReader r(lump, "BLOCKMAP");
        blockmaplump = (int64_t *)Z_Malloc(words * sizeof(int64_t), PU_LEVEL, nullptr);
        // The origin is signed, while the sizes are unsigned to match how BlockmapUsable read
        // them.
        blockmaplump[0] = r.s16le();
        blockmaplump[1] = r.s16le();
        blockmaplump[2] = r.u16le();
        blockmaplump[3] = r.u16le();
        for (size_t i = 4; i < words; i++)
        {
            uint16_t w = r.u16le();
            blockmaplump[i] = w == 0xffff ? -1 : (int64_t)w;
        }
        bmaporgx = (fixed_t)((uint32_t)blockmaplump[0] << FIXED_SHIFT);
        bmaporgy = (fixed_t)((uint32_t)blockmaplump[1] << FIXED_SHIFT);
        bmapwidth = (int)blockmaplump[2];
        bmapheight = (int)blockmaplump[3];
    }

    // Allocated after either branch, because only now is the size of the blockmap known.
    blocklinks = LevelArray<mobj_t *>(bmapwidth * bmapheight);
    blockmap = blockmaplump + 4;
}

void P_LoadSubsectors(std::span<const byte> lump)
{
    numsubsectors = RecordCount(lump, MAPSUBSECTOR_SIZE);
    if (numsubsectors == 0)
        MapError(ML_SSECTORS, "the map has no subsectors");
    subsectors = LevelArray<subsector_t>(numsubsectors);
    ByteReader r(lump, "SSECTORS");
    for (int i = 0; i < numsubsectors; i++)
    {
        // The seg range is stored unchecked here, as the segs are not loaded yet; CheckSubsectors
        // tests it later.
        subsectors[i].numlines = r.s16le();
        subsectors[i].firstline = r.s16le();
    }
}

// Must follow P_LoadSubsectors, whose count is used to check the leaves.
void P_LoadNodes(std::span<const byte> lump)
{
    numnodes = RecordCount(lump, MAPNODE_SIZE);
    // The root is passed around as a child number, which must not look like
    // a subsector.
    if (numnodes > NF_SUBSECTOR)
        MapError(ML_NODES, "%d nodes; at most %d can be used", numnodes, (int)NF_SUBSECTOR);
    // Without nodes the whole map is subsector 0, which is only right when
    // there is no other.
    if (numnodes == 0 && numsubsectors > 1)
        MapError(ML_NODES, "no nodes for %d subsectors", numsubsectors);
    nodes = LevelArray<node_t>(numnodes);

    // Every node may be the child of one node only, and the root of none:
    // then the nodes reached from the root form a tree, and every walk down
    // it ends.
    bool *isachild = (bool *)Z_Calloc((size_t)numnodes + 1, sizeof(bool), PU_STATIC, nullptr);

    ByteReader r(lump, "NODES");
    for (int i = 0; i < numnodes; i++)
    {
        node_t *no = &nodes[i];
        no->x = ToFixed(r.s16le());
        no->y = ToFixed(r.s16le());
        no->dx = ToFixed(r.s16le());
        no->dy = ToFixed(r.s16le());
        for (int j = 0; j < 2; j++)
            for (int k = 0; k < 4; k++)
                no->bbox[j][k] = ToFixed(r.s16le());
        for (int j = 0; j < 2; j++)
        {
            uint16_t child = r.u16le();
            no->children[j] = child;
            if (child & NF_SUBSECTOR)
            {
                // The flag marks a leaf and the remaining bits are its number: NF_SUBSECTOR | 3 is
                // subsector 3.
                int ss = child & ~NF_SUBSECTOR;
                if (ss >= numsubsectors)
                    MapError(ML_NODES, "node %d refers to subsector %d; the map has %d", i, ss, numsubsectors);
                continue;
            }
            if (child >= numnodes)
                MapError(ML_NODES, "node %d refers to node %d; the map has %d", i, child, numnodes);
            // The root is the last node in the lump, so nothing may name it as a child.
            if (child == numnodes - 1)
                MapError(ML_NODES, "node %d leads back to the root node", i);
            // Also catches a node that gives the same node as both of its children.
            if (isachild[child])
                MapError(ML_NODES, "node %d is reached from two nodes (node %d among them)", child, i);
            isachild[child] = true;
        }
    }
    Z_Free(isachild);
}

// Runs after the sides have their sectors and the lines their sides, since the sectors of a seg
// are taken through them.
void P_LoadSegs(std::span<const byte> lump)
{
    numsegs = RecordCount(lump, MAPSEG_SIZE);
    segs = LevelArray<seg_t>(numsegs);
    ByteReader r(lump, "SEGS");
    for (int i = 0; i < numsegs; i++)
    {
        seg_t *li = &segs[i];
        int v1 = r.s16le();
        int v2 = r.s16le();
        // Scales the 16-bit angle to the full 32-bit circle: 0x4000 becomes 0x40000000, a quarter
        // turn.
        li->angle = (angle_t)r.u16le() << FIXED_SHIFT;
        int linedef = r.s16le();
        int side = r.s16le();
        li->offset = ToFixed(r.s16le());

        if (v1 < 0 || v1 >= numvertexes || v2 < 0 || v2 >= numvertexes)
            MapError(ML_SEGS, "seg %d refers to vertexes %d and %d; the map has %d", i, v1, v2, numvertexes);
        if (linedef < 0 || linedef >= numlines)
            MapError(ML_SEGS, "seg %d refers to line %d; the map has %d", i, linedef, numlines);
        if (side != 0 && side != 1)
            MapError(ML_SEGS, "seg %d has side %d; only 0 and 1 exist", i, side);
        line_t *ldef = &lines[linedef];
        // Only side 1 can fail here, as lines without a right side were already refused.
        if (ldef->sidenum[side] == -1)
            MapError(ML_SEGS, "seg %d lies on the missing left side of line %d", i, linedef);

        li->v1 = &vertexes[v1];
        li->v2 = &vertexes[v2];
        li->linedef = ldef;
        li->sidedef = &sides[ldef->sidenum[side]];
        // Front and back are relative to the seg's own side, so a seg on the left of a line has
        // the line's back sector in front.
        li->frontsector = li->sidedef->sector;
        // The loader cleared the two-sided flag of lines without a left side.
        if ((ldef->flags & ML_TWOSIDED) && ldef->sidenum[side ^ 1] != -1)
            li->backsector = sides[ldef->sidenum[side ^ 1]].sector;
        else
            li->backsector = nullptr;
    }
}

// Each subsector's run of segs must lie inside the SEGS lump.
void CheckSubsectors()
{
    // At least one seg is required because P_GroupLines takes the sector from the first one. First
    // seg 10 with 4 segs covers 10 to 13 and needs at least 14 segs in the map.
    for (int i = 0; i < numsubsectors; i++)
    {
        const subsector_t *ss = &subsectors[i];
        if (ss->numlines <= 0 || ss->firstline < 0 || ss->firstline + ss->numlines > numsegs)
            MapError(ML_SSECTORS, "subsector %d has segs %d to %d; the map has %d segs", i, ss->firstline,
                     ss->firstline + ss->numlines - 1, numsegs);
    }
}

// The blockmap builder's per-line walk through the blocks the line crosses,
// in map units relative to the lower-left vertex. Calls add(block) for each.
template <typename F> void WalkLineBlocks(const line_t *ld, int minx, int miny, int tot, F add)
{
    // Subtracting the minimum over all vertexes makes the coordinates non-negative, so the shifts
    // and masks below give true block positions.
    int x = (ld->v1->x >> FIXED_SHIFT) - minx;
    int y = (ld->v1->y >> FIXED_SHIFT) - miny;
    int x2 = (ld->v2->x >> FIXED_SHIFT) - minx;
    int y2 = (ld->v2->y >> FIXED_SHIFT) - miny;
    // The exact difference of the two vertexes (vertexes are 16-bit, so this
    // cannot wrap the way the line's fixed-point delta can).
    int dx = x2 - x, dy = y2 - y;
    int sx = dx < 0 ? -1 : 1;
    int sy = dy < 0 ? -1 : 1;
    int64_t adx = dx < 0 ? -(int64_t)dx : dx;
    int64_t ady = dy < 0 ? -(int64_t)dy : dy;

    // The sign of d tells which block edge the line meets first: negative steps in x, otherwise in
    // y. It compares the distances to the two edges, cross-multiplied to avoid division. With
    // 128-unit blocks, (100,0) to (300,50) starts at 27*50 - 127*200 = -24050, steps in x, adds
    // 50*128 for -17650, and steps in x again into the end block.
    int64_t d;
    // Fixed signs keep straight lines on one axis: with dx 0 the y step subtracts nothing, so d
    // stays 1; with dy 0 the x step adds nothing, so d stays -1.
    if (!dx)
        d = 1;
    else if (!dy)
        d = -1;
    else
        d = ((int64_t)((x & ~(MAPBLOCKUNITS - 1)) + (sx > 0 ? MAPBLOCKUNITS - 1 : 0) - x) * ady * sx -
             (int64_t)((y & ~(MAPBLOCKUNITS - 1)) + (sy > 0 ? MAPBLOCKUNITS - 1 : 0) - y) * adx * sy);

    int b = bmapwidth * (y >> MAPBTOFRAC) + (x >> MAPBTOFRAC);
    int bend = bmapwidth * (y2 >> MAPBTOFRAC) + (x2 >> MAPBTOFRAC);
    // The walk reaches the end block in fewer steps than this; the bound
    // only makes sure that no data can keep it going.
    int steps = bmapwidth + bmapheight + 2;

    // The unsigned comparison rejects negative block numbers as well as those past the end.
    while ((unsigned)b < (unsigned)tot && steps-- > 0)
    {
        add(b);
        // Tested after add, so the end block is included and a line within one block is listed
        // once.
        if (b == bend)
            break;
        if (d < 0)
        {
            b += sx;
            d += ady * MAPBLOCKUNITS;
        }
        else
        {
            b += sy * bmapwidth;
            d -= adx * MAPBLOCKUNITS;
        }
    }
}

// REJECT is used in place; P_CheckSight reads no bit past its end.
void P_LoadRejectMatrix(std::span<const byte> lump)
{
    rejectmatrix = lump.empty() ? nullptr : lump.data();
    rejectmatrixlength = lump.size();
}
} // namespace

// Builds the blockmap from the vertexes and lines alone, in the layout P_LoadBlockMap makes from a
// lump, but with offsets not limited to 16 bits. The area covers every vertex, including those no
// line uses.
void P_CreateBlockMap()
{
    int minx = MAXINT, miny = MAXINT, maxx = MININT, maxy = MININT;
    for (int i = 0; i < numvertexes; i++)
    {
        int x = vertexes[i].x >> FIXED_SHIFT;
        int y = vertexes[i].y >> FIXED_SHIFT;
        if (x < minx)
            minx = x;
        if (x > maxx)
            maxx = x;
        if (y < miny)
            miny = y;
        if (y > maxy)
            maxy = y;
    }
    // Without vertexes the limits still hold their extreme start values; zeros give a map of one
    // block instead.
    if (numvertexes == 0)
        minx = miny = maxx = maxy = 0;

    bmaporgx = (fixed_t)((uint32_t)minx << FIXED_SHIFT);
    bmaporgy = (fixed_t)((uint32_t)miny << FIXED_SHIFT);
    // The extra one counts the block holding the far edge: with 128-unit blocks, x from -100 to
    // 200 spans 300 units, and 300 >> 7 is 2, so 3 blocks.
    bmapwidth = ((maxx - minx) >> MAPBTOFRAC) + 1;
    bmapheight = ((maxy - miny) >> MAPBTOFRAC) + 1;
    int tot = bmapwidth * bmapheight;

    // Two passes over the same walk: count each block's lines, then place
    // them. Each block lists its lines last appended first, so in
    // descending line order.
    int *count = (int *)Z_Calloc((size_t)tot, sizeof(int), PU_STATIC, nullptr);
    for (int i = 0; i < numlines; i++)
        WalkLineBlocks(&lines[i], minx, miny, tot, [&](int b) { count[b]++; });

    // Four header words, an offset per block and two words for the shared empty list; each
    // non-empty block adds its lines plus a leading 0 and a closing -1. Two blocks, one of them
    // with 3 lines, take 4 + 2 + 2 + 5 = 13 words.
    size_t size = 4 + (size_t)tot + 2;
    for (int b = 0; b < tot; b++)
        if (count[b])
            size += (size_t)count[b] + 2;

    blockmaplump = (int64_t *)Z_Malloc(size * sizeof(int64_t), PU_LEVEL, nullptr);
    blockmaplump[0] = minx;
    blockmaplump[1] = miny;
    blockmaplump[2] = bmapwidth;
    blockmaplump[3] = bmapheight;

    // The shared empty list, then each non-empty block's list; fill[b] is
    // the next free slot of block b, filled from its end backwards.
    size_t emptylist = 4 + (size_t)tot;
    blockmaplump[emptylist] = 0;
    blockmaplump[emptylist + 1] = -1;
    size_t *fill = (size_t *)Z_Malloc((size_t)tot * sizeof(size_t), PU_STATIC, nullptr);
    size_t pos = emptylist + 2;
    for (int b = 0; b < tot; b++)
    {
        if (!count[b])
        {
            // fill[b] stays unset for an empty block. That works because the second walk visits
            // exactly the blocks the first one counted.
            blockmaplump[4 + b] = (int64_t)emptylist;
            continue;
        }
        blockmaplump[4 + b] = (int64_t)pos;
        blockmaplump[pos] = 0;
        blockmaplump[pos + count[b] + 1] = -1;
        // With pos 20 and 3 lines, the 0 goes to word 20, the lines to 21 to 23 and the -1 to 24;
        // filling starts at 23 and the next list begins at 25.
        fill[b] = pos + count[b];
        pos += (size_t)count[b] + 2;
    }
    // Must use the same arguments as the counting walk, or lines would land outside the slots
    // reserved for their block.
    for (int i = 0; i < numlines; i++)
        WalkLineBlocks(&lines[i], minx, miny, tot, [&](int b) { blockmaplump[fill[b]--] = i; });

    Z_Free(fill);
    Z_Free(count);
    blockmap = blockmaplump + 4;
}

// Gives each subsector its sector and each sector its line list, sound origin and block range. It
// depends on CheckSubsectors having passed and on the blockmap origin and size being set.
void P_GroupLines()
{
    for (int i = 0; i < numsubsectors; i++)
        subsectors[i].sector = segs[subsectors[i].firstline].sidedef->sector;

    // Lines per sector: the front sector, and the back sector when there is
    // one and it differs.
    size_t total = 0;
    for (int i = 0; i < numsectors; i++)
        sectors[i].linecount = 0;
    for (int i = 0; i < numlines; i++)
    {
        line_t *li = &lines[i];
        li->frontsector->linecount++;
        total++;
        // A line with the same sector on both sides is counted once; the filling loop below must
        // apply the same test, or the lists would overflow their share of the buffer.
        if (li->backsector && li->backsector != li->frontsector)
        {
            li->backsector->linecount++;
            total++;
        }
    }

    line_t **linebuffer = (line_t **)Z_Malloc(total * sizeof(line_t *), PU_LEVEL, nullptr);
    fixed_t(*bbox)[4] = (fixed_t(*)[4])Z_Malloc((size_t)numsectors * sizeof(fixed_t[4]), PU_STATIC, nullptr);
    size_t offset = 0;
    for (int i = 0; i < numsectors; i++)
    {
        // All lists share one buffer, cut up by the counts: with 3 and 2 lines, sector 0 gets
        // slots 0 to 2 and sector 1 slots 3 and 4.
        sectors[i].lines = linebuffer + offset;
        offset += (size_t)sectors[i].linecount;
        // The count is reused as the fill position below and is back at its full value when the
        // lines have been placed.
        sectors[i].linecount = 0;
        M_ClearBox(bbox[i]);
    }

    for (int i = 0; i < numlines; i++)
    {
        line_t *li = &lines[i];
        sector_t *front = li->frontsector;
        front->lines[front->linecount++] = li;
        M_AddToBox(bbox[front - sectors], li->v1->x, li->v1->y);
        M_AddToBox(bbox[front - sectors], li->v2->x, li->v2->y);
        sector_t *back = li->backsector;
        if (back && back != front)
        {
            back->lines[back->linecount++] = li;
            M_AddToBox(bbox[back - sectors], li->v1->x, li->v1->y);
            M_AddToBox(bbox[back - sectors], li->v2->x, li->v2->y);
        }
    }

    for (int i = 0; i < numsectors; i++)
    {
        sector_t *sector = &sectors[i];
        const fixed_t *box = bbox[i];

        // The middle of the bounding box, which in an L-shaped or ring-shaped sector can lie
        // outside the sector itself.
        sector->soundorg.x = (box[BOXRIGHT] + box[BOXLEFT]) / 2;
        sector->soundorg.y = (box[BOXTOP] + box[BOXBOTTOM]) / 2;

        // The box is widened by MAXRADIUS on each side, so that it also takes in blocks of things
        // that stand outside but reach in. High edges are then cut at the last block and low edges
        // at block 0.
        int block = (box[BOXTOP] - bmaporgy + MAXRADIUS) >> MAPBLOCKSHIFT;
        sector->blockbox[BOXTOP] = block >= bmapheight ? bmapheight - 1 : block;
        block = (box[BOXBOTTOM] - bmaporgy - MAXRADIUS) >> MAPBLOCKSHIFT;
        sector->blockbox[BOXBOTTOM] = block < 0 ? 0 : block;
        block = (box[BOXRIGHT] - bmaporgx + MAXRADIUS) >> MAPBLOCKSHIFT;
        sector->blockbox[BOXRIGHT] = block >= bmapwidth ? bmapwidth - 1 : block;
        block = (box[BOXLEFT] - bmaporgx - MAXRADIUS) >> MAPBLOCKSHIFT;
        sector->blockbox[BOXLEFT] = block < 0 ? 0 : block;
    }
    Z_Free(bbox);
}

// The steps depend on one another and cannot be reordered freely; each loader relies on the arrays
// and counts made above it. The name is kept only for messages.
void P_LoadLevelData(const char *name, const maplumps_t &lumps)
{
    snprintf(mapname, sizeof mapname, "%.8s", name);

    P_LoadVertexes(lumps.lump[ML_VERTEXES]);
    P_LoadSectors(lumps.lump[ML_SECTORS]);
    P_LoadSideDefs(lumps.lump[ML_SIDEDEFS]);
    P_LoadLineDefs(lumps.lump[ML_LINEDEFS]);
    P_LoadSideDefs2(lumps.lump[ML_SIDEDEFS]);
    P_LoadLineDefs2();
    P_LoadBlockMap(lumps.lump[ML_BLOCKMAP]);
    P_LoadSubsectors(lumps.lump[ML_SSECTORS]);
    P_LoadNodes(lumps.lump[ML_NODES]);
    P_LoadSegs(lumps.lump[ML_SEGS]);
    CheckSubsectors();
    P_LoadRejectMatrix(lumps.lump[ML_REJECT]);
    P_GroupLines();
}

// Needs the level data in place, as spawning works on the loaded map.
void P_LoadThings(const char *name, std::span<const byte> lump)
{
    snprintf(mapname, sizeof mapname, "%.8s", name);
    int numthings = RecordCount(lump, MAPTHING_SIZE);
    ByteReader r(lump, "THINGS");
    for (int i = 0; i < numthings; i++)
    {
        mapthing_t mt;
        // All five fields are read before the type is tested, so a skipped thing still moves the
        // reader on by a whole record.
        mt.x = r.s16le();
        mt.y = r.s16le();
        mt.angle = r.s16le();
        mt.type = r.s16le();
        mt.options = r.s16le();

        // Things of the commercial game only.
        if (gamemode != commercial)
        {
            int t = mt.type;
            if ((t >= 64 && t <= 69) || t == 71 || t == 84 || t == 88 || t == 89)
                continue;
        }
        P_SpawnMapThing(&mt);
    }
}

// Returns the play state to that of no level. The assignments here drop pointers without freeing
// what they pointed to.
void P_ResetPlay()
{
    deathmatchstarts = deathmatch_p = nullptr;
    num_deathmatchstarts = 0;
    spechit = nullptr;
    numspechit = spechit_max = 0;
    headsecnode = sector_list = nullptr;
    P_ResetIntercepts();
    P_ResetStateTables();
    P_ResetEnemies();
    P_InitThinkers();
    for (player_t &p : players)
        p.mo = nullptr;
    totalkills = totalitems = totalsecret = 0;
    leveltime = 0;
    iquehead = iquetail = 0;
}

// Starts a level from nothing: the old one is freed before the new map is looked up, so a failure
// on the way ends in I_Error and not in a return to the old level.
void P_SetupLevel(int episode, int map, int playermask, skill_t skill)
{
    totalkills = totalitems = totalsecret = 0;
    wminfo.maxfrags = 0;
    wminfo.partime = 180;
    for (int i = 0; i < MAXPLAYERS; i++)
        players[i].killcount = players[i].itemcount = players[i].secretcount = 0;

    // No tic has run yet.
    players[consoleplayer].viewz = 1;

    S_Start();

    // Releases the arrays of the previous level. The globals still hold the old addresses until
    // the loaders replace them, so nothing between here and P_LoadLevelData may use them.
    Z_FreeTags(PU_LEVEL, PU_LEVSPEC);
    // The sector nodes lived in the memory just freed.
    headsecnode = nullptr;
    sector_list = nullptr;
    P_InitThinkers();

    char lumpname[9];
    // Map 7 gives "map07" in the commercial game; episode 1, map 3 gives "E1M3" otherwise.
    if (gamemode == commercial)
        snprintf(lumpname, sizeof lumpname, "map%02d", map);
    else
        snprintf(lumpname, sizeof lumpname, "E%dM%d", episode, map);
    int lumpnum = W_GetNumForName(lumpname);

    leveltime = 0;

    // The lumps of a map are found by their position after the marker, not by name, so the last of
    // them must still lie inside the directory.
    if (lumpnum + ML_BLOCKMAP >= numlumps)
        I_Error("P_SetupLevel: map %s lacks some of its lumps", lumpname);

    maplumps_t m;
    // Starts out null, so the release loop below can tell which lumps were really cached.
    void *cached[ML_COUNT] = {};
    for (int i = ML_THINGS; i < ML_COUNT; i++)
    {
        int len = W_LumpLength(lumpnum + i);
        // An empty lump keeps its empty span; its loader then sees zero records and decides
        // whether the map can do without it.
        if (len <= 0)
            continue;
        // REJECT is used in place for the whole level.
        cached[i] = W_CacheLumpNum(lumpnum + i, i == ML_REJECT ? PU_LEVEL : PU_STATIC);
        m.lump[i] = std::span<const byte>((const byte *)cached[i], (size_t)len);
    }

    P_LoadLevelData(lumpname, m);

    bodyqueslot = 0;
    deathmatch_p = deathmatchstarts;

    P_LoadThings(lumpname, m.lump[ML_THINGS]);

    // The spans in m point into these lumps, so they may become purgeable only after P_LoadThings,
    // their last reader.
    for (int i = ML_THINGS; i < ML_COUNT; i++)
        if (cached[i] && i != ML_REJECT)
            Z_ChangeTag(cached[i], PU_CACHE);

    if (deathmatch)
    {
        for (int i = 0; i < MAXPLAYERS; i++)
            if (playeringame[i])
            {
                // Clearing the body first means that a failed spawn shows up in the check below
                // instead of leaving an old pointer.
                players[i].mo = nullptr;
                G_DeathMatchSpawnPlayer(i);
            }
    }

    // A player in the game without a body can neither think nor be drawn:
    // the map lacks that player's start.
    for (int i = 0; i < MAXPLAYERS; i++)
        if (playeringame[i] && !players[i].mo)
            I_Error("P_SetupLevel: map %s has no start for player %d", lumpname, i + 1);

    if (gamemode == commercial)
        P_SpawnBrainTargets();

    iquehead = iquetail = 0;

    // Comes after the lines, sectors and things are complete.
    P_SpawnSpecials();

    if (precache)
        R_PrecacheLevel();
}

// Setup that does not depend on a map; P_SetupLevel does not repeat it for each level.
void P_Init()
{
    P_InitSwitchList();
    P_InitPicAnims();
    R_InitSprites(sprnames);
}
