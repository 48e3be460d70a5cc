/*
 * Allocates five screen buffers of one byte per pixel and moves column-based pictures and plain
 * rectangles in and out of them, with optional colour translation through 256-entry tables. The
 * patch routines turn a name or lump number into bytes and a length, then meet in one routine that
 * checks the header, refuses a picture not wholly inside the buffer and draws it column by column.
 * V_Init has to come first, since a null buffer is refused, and V_InitColorTranslation fills the
 * range tables. Bad pictures are skipped silently, while bad rectangles go to I_Error.
 */
#include "v_video.h"

#include "i_system.h"
#include "vorndef.h"
#include "w_wad.h"
#include "z_zone.h"

#include <cstring>

// Screens 0 to 3 are SCREENHEIGHT rows high and screen 4 is V_STATUSBAR_HEIGHT rows;
// V_ScreenHeight gives the height to check against before indexing here.
byte *screens[5];

// Translation tables by range number. They point straight at cached lumps, so nothing here frees
// or modifies them.
const byte *colrngs[CR_LIMIT];
// The same tables by name, set together with colrngs. cr_blue_status has no entry in colrngs and
// is reachable only through this variable.
const byte *cr_brick, *cr_tan, *cr_gray, *cr_green, *cr_brown, *cr_gold, *cr_red, *cr_blue, *cr_orange,
    *cr_yellow, *cr_blue_status;

// Curve k maps component i to floor(255 * ((i + 1) / 256) ^ (1 - k / 8) + 0.5).
const byte gammatable[5][256] = {
    {
          1,   2,   3,   4,   5,   6,   7,   8,   9,  10,  11,  12,  13,  14,  15,  16,
         17,  18,  19,  20,  21,  22,  23,  24,  25,  26,  27,  28,  29,  30,  31,  32,
         33,  34,  35,  36,  37,  38,  39,  40,  41,  42,  43,  44,  45,  46,  47,  48,
         49,  50,  51,  52,  53,  54,  55,  56,  57,  58,  59,  60,  61,  62,  63,  64,
         65,  66,  67,  68,  69,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,  80,
         81,  82,  83,  84,  85,  86,  87,  88,  89,  90,  91,  92,  93,  94,  95,  96,
         97,  98,  99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112,
        113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128,
        128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143,
        144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157, 158, 159,
        160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175,
        176, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191,
        192, 193, 194, 195, 196, 197, 198, 199, 200, 201, 202, 203, 204, 205, 206, 207,
        208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 218, 219, 220, 221, 222, 223,
        224, 225, 226, 227, 228, 229, 230, 231, 232, 233, 234, 235, 236, 237, 238, 239,
        240, 241, 242, 243, 244, 245, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255,
    },
    {
          2,   4,   5,   7,   8,  10,  11,  12,  14,  15,  16,  18,  19,  20,  21,  23,
         24,  25,  26,  27,  29,  30,  31,  32,  33,  34,  36,  37,  38,  39,  40,  41,
         42,  44,  45,  46,  47,  48,  49,  50,  51,  52,  54,  55,  56,  57,  58,  59,
         60,  61,  62,  63,  64,  65,  66,  67,  69,  70,  71,  72,  73,  74,  75,  76,
         77,  78,  79,  80,  81,  82,  83,  84,  85,  86,  87,  88,  89,  90,  91,  92,
         93,  94,  95,  96,  97,  98,  99, 100, 101, 102, 103, 104, 105, 106, 107, 108,
        109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124,
        125, 126, 127, 128, 129, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139,
        140, 141, 142, 143, 144, 145, 146, 147, 148, 148, 149, 150, 151, 152, 153, 154,
        155, 156, 157, 158, 159, 160, 161, 162, 163, 163, 164, 165, 166, 167, 168, 169,
        170, 171, 172, 173, 174, 175, 175, 176, 177, 178, 179, 180, 181, 182, 183, 184,
        185, 186, 186, 187, 188, 189, 190, 191, 192, 193, 194, 195, 196, 196, 197, 198,
        199, 200, 201, 202, 203, 204, 205, 205, 206, 207, 208, 209, 210, 211, 212, 213,
        214, 214, 215, 216, 217, 218, 219, 220, 221, 222, 222, 223, 224, 225, 226, 227,
        228, 229, 230, 230, 231, 232, 233, 234, 235, 236, 237, 237, 238, 239, 240, 241,
        242, 243, 244, 245, 245, 246, 247, 248, 249, 250, 251, 252, 252, 253, 254, 255,
    },
    {
          4,   7,   9,  11,  13,  15,  17,  19,  21,  22,  24,  26,  27,  29,  30,  32,
         33,  35,  36,  38,  39,  40,  42,  43,  45,  46,  47,  48,  50,  51,  52,  54,
         55,  56,  57,  59,  60,  61,  62,  63,  65,  66,  67,  68,  69,  70,  72,  73,
         74,  75,  76,  77,  78,  79,  80,  82,  83,  84,  85,  86,  87,  88,  89,  90,
         91,  92,  93,  94,  95,  96,  97,  98, 100, 101, 102, 103, 104, 105, 106, 107,
        108, 109, 110, 111, 112, 113, 114, 114, 115, 116, 117, 118, 119, 120, 121, 122,
        123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 133, 134, 135, 136, 137,
        138, 139, 140, 141, 142, 143, 144, 144, 145, 146, 147, 148, 149, 150, 151, 152,
        153, 153, 154, 155, 156, 157, 158, 159, 160, 160, 161, 162, 163, 164, 165, 166,
        166, 167, 168, 169, 170, 171, 172, 172, 173, 174, 175, 176, 177, 178, 178, 179,
        180, 181, 182, 183, 183, 184, 185, 186, 187, 188, 188, 189, 190, 191, 192, 193,
        193, 194, 195, 196, 197, 197, 198, 199, 200, 201, 201, 202, 203, 204, 205, 206,
        206, 207, 208, 209, 210, 210, 211, 212, 213, 213, 214, 215, 216, 217, 217, 218,
        219, 220, 221, 221, 222, 223, 224, 224, 225, 226, 227, 228, 228, 229, 230, 231,
        231, 232, 233, 234, 235, 235, 236, 237, 238, 238, 239, 240, 241, 241, 242, 243,
        244, 244, 245, 246, 247, 247, 248, 249, 250, 251, 251, 252, 253, 254, 254, 255,
    },
    {
          8,  12,  16,  19,  22,  24,  27,  29,  31,  34,  36,  38,  40,  41,  43,  45,
         47,  49,  50,  52,  53,  55,  57,  58,  60,  61,  63,  64,  65,  67,  68,  70,
         71,  72,  74,  75,  76,  77,  79,  80,  81,  82,  84,  85,  86,  87,  88,  90,
         91,  92,  93,  94,  95,  96,  98,  99, 100, 101, 102, 103, 104, 105, 106, 107,
        108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123,
        124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 135, 136, 137, 138,
        139, 140, 141, 142, 143, 143, 144, 145, 146, 147, 148, 149, 150, 150, 151, 152,
        153, 154, 155, 155, 156, 157, 158, 159, 160, 160, 161, 162, 163, 164, 165, 165,
        166, 167, 168, 169, 169, 170, 171, 172, 173, 173, 174, 175, 176, 176, 177, 178,
        179, 180, 180, 181, 182, 183, 183, 184, 185, 186, 186, 187, 188, 189, 189, 190,
        191, 192, 192, 193, 194, 195, 195, 196, 197, 197, 198, 199, 200, 200, 201, 202,
        202, 203, 204, 205, 205, 206, 207, 207, 208, 209, 210, 210, 211, 212, 212, 213,
        214, 214, 215, 216, 216, 217, 218, 219, 219, 220, 221, 221, 222, 223, 223, 224,
        225, 225, 226, 227, 227, 228, 229, 229, 230, 231, 231, 232, 233, 233, 234, 235,
        235, 236, 237, 237, 238, 238, 239, 240, 240, 241, 242, 242, 243, 244, 244, 245,
        246, 246, 247, 247, 248, 249, 249, 250, 251, 251, 252, 253, 253, 254, 254, 255,
    },
    {
         16,  23,  28,  32,  36,  39,  42,  45,  48,  50,  53,  55,  57,  60,  62,  64,
         66,  68,  69,  71,  73,  75,  76,  78,  80,  81,  83,  84,  86,  87,  89,  90,
         92,  93,  94,  96,  97,  98, 100, 101, 102, 103, 105, 106, 107, 108, 109, 110,
        112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 128,
        128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143,
        143, 144, 145, 146, 147, 148, 149, 150, 150, 151, 152, 153, 154, 155, 155, 156,
        157, 158, 159, 159, 160, 161, 162, 163, 163, 164, 165, 166, 166, 167, 168, 169,
        169, 170, 171, 172, 172, 173, 174, 175, 175, 176, 177, 177, 178, 179, 180, 180,
        181, 182, 182, 183, 184, 184, 185, 186, 187, 187, 188, 189, 189, 190, 191, 191,
        192, 193, 193, 194, 195, 195, 196, 196, 197, 198, 198, 199, 200, 200, 201, 202,
        202, 203, 203, 204, 205, 205, 206, 207, 207, 208, 208, 209, 210, 210, 211, 211,
        212, 213, 213, 214, 214, 215, 216, 216, 217, 217, 218, 219, 219, 220, 220, 221,
        221, 222, 223, 223, 224, 224, 225, 225, 226, 227, 227, 228, 228, 229, 229, 230,
        230, 231, 232, 232, 233, 233, 234, 234, 235, 235, 236, 236, 237, 237, 238, 239,
        239, 240, 240, 241, 241, 242, 242, 243, 243, 244, 244, 245, 245, 246, 246, 247,
        247, 248, 248, 249, 249, 250, 250, 251, 251, 252, 252, 253, 254, 254, 255, 255,
    },
};

namespace
{
// Screens 1 to 3 are slices of this block, so it is freed through this pointer and never through
// screens[1..3].
byte *screens123; // the one block holding screens 1..3

// Ties a lump name to the two variables that receive its address.
struct crdef_t
{
    const char *name;
    const byte **map1, **map2;
};

// CRBLUE2 names the same variable twice because it has no colrngs slot, which makes the double
// assignment harmless. The null name ends the loop in V_InitColorTranslation.
const crdef_t crdefs[] = {
    {"CRBRICK", &cr_brick, &colrngs[CR_BRICK]},
    {"CRTAN", &cr_tan, &colrngs[CR_TAN]},
    {"CRGRAY", &cr_gray, &colrngs[CR_GRAY]},
    {"CRGREEN", &cr_green, &colrngs[CR_GREEN]},
    {"CRBROWN", &cr_brown, &colrngs[CR_BROWN]},
    {"CRGOLD", &cr_gold, &colrngs[CR_GOLD]},
    {"CRRED", &cr_red, &colrngs[CR_RED]},
    {"CRBLUE", &cr_blue, &colrngs[CR_BLUE]},
    {"CRORANGE", &cr_orange, &colrngs[CR_ORANGE]},
    {"CRYELLOW", &cr_yellow, &colrngs[CR_YELLOW]},
    {"CRBLUE2", &cr_blue_status, &cr_blue_status},
    {nullptr, nullptr, nullptr},
};

// Copies one post's pixels down a column of the destination.
inline void CopyPost(byte *dest, const byte *src, int count)
{
    // Four rows per pass cuts the loop overhead. A count of 10 takes two passes here and leaves 2
    // rows for the loop below.
    while (count >= 4)
    {
        dest[0] = src[0];
        dest[SCREENWIDTH] = src[1];
        dest[SCREENWIDTH * 2] = src[2];
        dest[SCREENWIDTH * 3] = src[3];
        dest += SCREENWIDTH * 4;
        src += 4;
        count -= 4;
    }
    // Writes the 0 to 3 rows left over.
    while (count-- > 0)
    {
        *dest = *src++;
        dest += SCREENWIDTH;
    }
}

// Walks the column as CopyPost does, but each source byte is an index into outr, so outr must hold
// 256 entries.
inline void CopyPostTranslated(byte *dest, const byte *src, int count, const byte *outr)
{
    while (count >= 4)
    {
        dest[0] = outr[src[0]];
        dest[SCREENWIDTH] = outr[src[1]];
        dest[SCREENWIDTH * 2] = outr[src[2]];
        dest[SCREENWIDTH * 3] = outr[src[3]];
        dest += SCREENWIDTH * 4;
        src += 4;
        count -= 4;
    }
    while (count-- > 0)
    {
        *dest = outr[*src++];
        dest += SCREENWIDTH;
    }
}

// The offset of picture column c; the caller has checked that the column
// table holds it.
inline int32_t ColumnOffset(const byte *patch, int c)
{
    // The column table follows the 8-byte header with 4 bytes per column, so column 3 has its
    // entry at byte 20.
    const byte *p = patch + 8 + 4 * (size_t)c;
    // Built byte by byte, low byte first, so neither the alignment of the patch nor the byte order
    // of the machine matters. A set top bit gives a negative offset, which DrawColumn rejects.
    return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24);
}

// Where a picture goes: a buffer SCREENWIDTH wide and bufh rows high, and
// for drawings composed off screen a mask set to 0xff under every pixel
// written, with the last row written + 1 in rowend.
struct target_t
{
    byte *buf;
    // A height of 0 makes DrawPatch refuse the target.
    int bufh;
    // Null when drawing straight to a screen; otherwise laid out exactly like buf, because one
    // offset serves both.
    byte *mask;
    // Kept up to date only when there is a mask, and it only grows, so it must start at 0.
    int rowend;
};

// Marks the pixels a post covered, using the same start offset and clipped count as the copy. Gaps
// between posts stay as they were.
inline void MarkPost(byte *mask, int count)
{
    for (; count > 0; count--, mask += SCREENWIDTH)
        *mask = 0xff;
}

// Draws picture column c at destination column dx, top row y. Posts are read
// only inside the lump and written only inside the buffer.
void DrawColumn(const byte *patch, int patchlen, int c, target_t &t, int dx, int y, const byte *outr)
{
    int32_t ofs = ColumnOffset(patch, c);
    // The offset comes from the lump and may be anything; a negative one would read before the
    // patch.
    if (ofs < 0)
        return;

    // An offset at or past the end draws nothing, and a column without an end marker stops here
    // once the data runs out.
    while (ofs < patchlen)
    {
        int topdelta = patch[ofs];
        // 0xff in the place of a row offset ends the column.
        if (topdelta == 0xff)
            return;
        // A post starts with its row offset, its length and one padding byte, so 3 bytes must
        // remain before the length is read.
        if (patchlen - ofs < 3)
            return; // truncated post header
        int length = patch[ofs + 1];
        // With patchlen 100 and ofs 90, 7 bytes remain after the post header, so a length of 7
        // passes and 8 is refused.
        if (patchlen - ofs - 3 < length)
            return; // pixels run past the lump
        const byte *src = patch + ofs + 3;

        // The row offset counts from the top of the picture, not from the previous post. DrawPatch
        // has made sure y is not negative, so only the bottom edge needs clipping.
        int top = y + topdelta;
        int count = length;
        // Posts can reach below the height given in the header, which is all DrawPatch checked.
        // With bufh 200, a post of 10 rows at top 195 is cut to 5, and one at top 205 gets -5 and
        // is skipped.
        if (top + count > t.bufh)
            count = t.bufh - top;
        if (count > 0)
        {
            size_t at = (size_t)top * SCREENWIDTH + dx;
            if (outr)
                CopyPostTranslated(t.buf + at, src, count, outr);
            else
                CopyPost(t.buf + at, src, count);
            if (t.mask)
            {
                MarkPost(t.mask + at, count);
                if (top + count > t.rowend)
                    t.rowend = top + count;
            }
        }
        // Steps over the 3 header bytes, the pixels and a trailing padding byte: a length of 5
        // moves on by 9. This may pass patchlen, which the loop condition catches.
        ofs += length + 4;
    }
}

// Returns false when nothing is drawn (a bad picture, or one not wholly
// inside the buffer); x and y are then left as given, else they become the
// picture's top left corner.
bool DrawPatch(int &x, int &y, target_t &t, const byte *patch, int patchlen, bool flipped, const byte *outr,
               int *width = nullptr)
{
    patchinfo_t info;
    if (!V_PatchInfo(patch, patchlen, &info))
        return false;
    // The offsets are subtracted, so x 100 with a left offset of -10 puts the left edge at 110.
    int px = x - info.leftoffset;
    int py = y - info.topoffset;

    // There is no partial drawing at the edges: a picture one column too wide for its position is
    // dropped whole. DrawColumn relies on this for its horizontal position, which it does not
    // check.
    if (px < 0 || px + info.width > SCREENWIDTH || py < 0 || py + info.height > t.bufh || t.bufh == 0 || !t.buf)
        return false;

    for (int col = 0; col < info.width; col++)
    {
        // Flipping reverses the order of the source columns: at width 8, destination column 0
        // takes column 7. The left offset is applied as it stands, not mirrored.
        int c = flipped ? info.width - 1 - col : col;
        DrawColumn(patch, patchlen, c, t, px + col, py, outr);
    }
    x = px;
    y = py;
    if (width)
        *width = info.width;
    return true;
}

// Draws to a numbered screen without a mask. x and y are copies here, so the corner the other
// overload writes back is dropped.
void DrawPatch(int x, int y, int scrn, const byte *patch, int patchlen, bool flipped, const byte *outr)
{
    int bufh = V_ScreenHeight(scrn);
    // An unknown screen number has height 0 and must leave before screens is indexed.
    if (bufh == 0)
        return;
    target_t t{screens[scrn], bufh, nullptr, 0};
    DrawPatch(x, y, t, patch, patchlen, flipped, outr);
}

// True for a rectangle wholly inside an allocated screen; one of zero width or height counts as
// inside.
bool RectInside(int x, int y, int scrn, int width, int height)
{
    int bufh = V_ScreenHeight(scrn);
    // The height test comes first because it also proves scrn a valid index for screens.
    return bufh > 0 && screens[scrn] && width >= 0 && height >= 0 && x >= 0 && y >= 0 &&
           x + width <= SCREENWIDTH && y + height <= bufh;
}
} // namespace

int V_ScreenHeight(int scrn)
{
    // The cast turns a negative number into a large one, so a single comparison rejects both ends.
    if ((unsigned)scrn > 4)
        return 0;
    return scrn == 4 ? V_STATUSBAR_HEIGHT : SCREENHEIGHT;
}

// May be called again: screens 0 and 4 keep their block and contents, while screens 1 to 3 are
// freed and come back zeroed. Pointers into those three are stale afterwards.
void V_Init()
{
    if (!screens[0])
        screens[0] = (byte *)Z_Calloc(SCREENWIDTH * SCREENHEIGHT, 1, PU_STATIC, nullptr);
    if (screens123)
        Z_Free(screens123);
    screens123 = (byte *)Z_Calloc(3 * SCREENWIDTH * SCREENHEIGHT, 1, PU_STATIC, nullptr);
    for (int i = 0; i < 3; i++)
        screens[i + 1] = screens123 + i * SCREENWIDTH * SCREENHEIGHT;
    if (!screens[4])
        screens[4] = (byte *)Z_Calloc(SCREENWIDTH * V_STATUSBAR_HEIGHT, 1, PU_STATIC, nullptr);
}

// Forgets the buffers without freeing them, so the next V_Init allocates all of them anew. Drawing
// in between is refused because the pointers are null.
void V_Reset()
{
    v_drawgen++;
    for (byte *&s : screens)
        s = nullptr;
    screens123 = nullptr;
}

// Goes up in V_Reset and V_InitColorTranslation, so a value saved before either call no longer
// matches.
unsigned v_drawgen = 1;

// Loads the range lumps and stores each address in both of its variables. PU_STATIC keeps the
// lumps in memory, as the pointers are used long after this returns.
void V_InitColorTranslation()
{
    v_drawgen++;
    for (const crdef_t *p = crdefs; p->name; p++)
    {
        int lump = W_CheckNumForName(p->name);
        if (lump < 0)
            I_Error("W_GetNumForName: %.8s not found!", p->name);
        // The copy loops index a table with a whole byte and no bounds check, so all 256 entries
        // must exist.
        if (W_LumpLength(lump) < 256)
            I_Error("V_InitColorTranslation: %.8s is %d bytes long, not 256", p->name, W_LumpLength(lump));
        *p->map1 = *p->map2 = (const byte *)W_CacheLumpNum(lump, PU_STATIC);
    }
}

// Decodes the header and tells whether the picture can be drawn. Only the header and column table
// are checked; DrawColumn checks the posts as it reads them. info may be filled in even when the
// result is false.
bool V_PatchInfo(const byte *patch, int patchlen, patchinfo_t *info)
{
    if (!patch || patchlen < 8)
        return false;
    // Reads a signed 16-bit value, low byte first: the bytes F6 FF give 0xFFF6, which is -10.
    // Offsets need the sign.
    auto s16 = [patch](int at) { return (int)(int16_t)(uint16_t)(patch[at] | patch[at + 1] << 8); };
    info->width = s16(0);
    info->height = s16(2);
    info->leftoffset = s16(4);
    info->topoffset = s16(6);
    // A negative width would become huge in the unsigned product below. For comparison, a width of
    // 64 needs 8 + 256 = 264 bytes.
    if (info->width < 0 || info->height < 0)
        return false;
    // The whole column table must be inside the lump.
    return (size_t)patchlen - 8 >= 4 * (size_t)info->width;
}

bool V_PatchInfoNum(int lump, patchinfo_t *info)
{
    return V_PatchInfo((const byte *)W_CacheLumpNum(lump, PU_CACHE), W_LumpLength(lump), info);
}

void V_DrawPatchGeneral(int x, int y, int scrn, const byte *patch, int patchlen, bool flipped)
{
    DrawPatch(x, y, scrn, patch, patchlen, flipped, nullptr);
}

void V_DrawPatchTranslated(int x, int y, int scrn, const byte *patch, int patchlen, const byte *outr)
{
    // cr_red stands for no translation: the pixels are copied as stored. The test compares
    // addresses, so another table with the same contents would still be applied.
    DrawPatch(x, y, scrn, patch, patchlen, false, outr == cr_red ? nullptr : outr);
}

// Draws into the caller's own buffer and marks the written pixels in mask. Both must hold
// SCREENWIDTH * bufh bytes; mask is not cleared here, so marks from several drawings add up. box
// is left alone when the result is false.
bool V_DrawPatchTranslatedMasked(int x, int y, byte *buf, byte *mask, int bufh, const byte *patch, int patchlen,
                                 const byte *outr, int box[4])
{
    if (!buf || !mask || bufh <= 0)
        return false;
    target_t t{buf, bufh, mask, 0};
    int width = 0;
    if (!DrawPatch(x, y, t, patch, patchlen, false, outr == cr_red ? nullptr : outr, &width))
        return false;
    // DrawPatch has replaced x and y with the top left corner. The right and bottom edges are
    // exclusive.
    box[0] = x;
    box[1] = y;
    box[2] = x + width;
    // The bottom follows the rows really written, not the header's height: a lowest row of 17
    // gives 18. If nothing was written, rowend is still 0 and the box gets zero height.
    box[3] = t.rowend > y ? t.rowend : y;
    return true;
}

void V_DrawPatchNum(int x, int y, int scrn, int lump, bool flipped)
{
    // PU_CACHE lets the zone reclaim the lump later, so the pointer is used for this one call and
    // not kept.
    V_DrawPatchGeneral(x, y, scrn, (const byte *)W_CacheLumpNum(lump, PU_CACHE), W_LumpLength(lump), flipped);
}

void V_DrawPatchTranslatedNum(int x, int y, int scrn, int lump, const byte *outr)
{
    V_DrawPatchTranslated(x, y, scrn, (const byte *)W_CacheLumpNum(lump, PU_CACHE), W_LumpLength(lump), outr);
}

void V_DrawPatchName(int x, int y, int scrn, const char *name, bool flipped)
{
    V_DrawPatchNum(x, y, scrn, W_GetNumForName(name), flipped);
}

void V_DrawPatchTranslatedName(int x, int y, int scrn, const char *name, const byte *outr)
{
    V_DrawPatchTranslatedNum(x, y, scrn, W_GetNumForName(name), outr);
}

void V_CopyRect(int srcx, int srcy, int srcscrn, int width, int height, int destx, int desty, int destscrn)
{
    // Both rectangles are checked before any pixel moves, as the row copies below have no bounds
    // checks.
    if (!RectInside(srcx, srcy, srcscrn, width, height) || !RectInside(destx, desty, destscrn, width, height))
        I_Error("Bad V_CopyRect");
    const byte *src = screens[srcscrn] + srcy * SCREENWIDTH + srcx;
    byte *dest = screens[destscrn] + desty * SCREENWIDTH + destx;
    if (src == dest)
        return;
    // Overlapping rectangles on one screen: copy rows in the safe direction.
    if (srcscrn == destscrn && dest > src)
    {
        // Bottom row first. When moving down by one row, going from the top would overwrite row 1
        // with row 0 before row 1 was read. memmove covers overlap within a row.
        for (int row = height - 1; row >= 0; row--)
            memmove(dest + row * SCREENWIDTH, src + row * SCREENWIDTH, (size_t)width);
        return;
    }
    for (int row = 0; row < height; row++)
        memmove(dest + row * SCREENWIDTH, src + row * SCREENWIDTH, (size_t)width);
}

// src holds the rows packed together, width * height bytes in all, with no gap up to the screen
// width.
void V_DrawBlock(int x, int y, int scrn, int width, int height, const byte *src)
{
    if (!RectInside(x, y, scrn, width, height))
        I_Error("Bad V_DrawBlock");
    byte *dest = screens[scrn] + y * SCREENWIDTH + x;
    // The screen side advances by SCREENWIDTH and the block side by width.
    for (int row = 0; row < height; row++, dest += SCREENWIDTH, src += width)
        memcpy(dest, src, (size_t)width);
}

// The reverse of V_DrawBlock: packs the rectangle into dest, which needs width * height bytes and
// must not overlap the source, since memcpy is used.
void V_GetBlock(int x, int y, int scrn, int width, int height, byte *dest)
{
    if (!RectInside(x, y, scrn, width, height))
        I_Error("Bad V_DrawBlock");
    const byte *src = screens[scrn] + y * SCREENWIDTH + x;
    for (int row = 0; row < height; row++, src += SCREENWIDTH, dest += width)
        memcpy(dest, src, (size_t)width);
}
