/*
 * Builds the renderer's tables for wall textures, flats, sprite pictures, colour maps and
 * translucency from WAD lumps, then hands out pixel data from them. R_InitData drives the loading;
 * R_InitTextures parses the texture directories and has R_GenerateLookup record, for each column,
 * a patch lump or a place in a composite block. R_GetColumnSlow follows that record and lets
 * R_GenerateComposite fill the block on first use, so both functions must agree on offsets and
 * sizes. Post lists are walked without bounds checks when drawing into a block, which is why
 * pictures pass R_ValidPicture beforehand. The tables live in zone memory, and R_ResetData merely
 * forgets them.
 */
#include "r_data.h"

#include "d_iwad.h"
#include "i_system.h"
#include "m_bytes.h"
#include "m_misc.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "p_tick.h"
#include "r_sky.h"
#include "r_things.h"
#include "vornstat.h"
#include "w_wad.h"
#include "z_zone.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

int numtextures;
texture_t **textures;
// Largest power of two not above the width, minus one; a texture 100 wide gets 63, so columns wrap
// at 64.
int *texturewidthmask;
fixed_t *textureheight;
// Identity at start, with one entry more than there are textures.
int *texturetranslation;

// Flat numbers count from firstflat, the lump just after the F_START marker; lastflat is
// inclusive.
int firstflat, lastflat, numflats;
int *flattranslation;

int firstspritelump, lastspritelump, numspritelumps;
// Indexed by lump number minus firstspritelump and held in fixed point.
fixed_t *spritewidth, *spriteoffset, *spritetopoffset;

int firstcolormaplump, lastcolormaplump, numcolormaps;
// Slot 0 holds the COLORMAP lump; slot i above 0 holds lump firstcolormaplump + i.
lighttable_t **colormaps;

// A 256 by 256 table indexed as row * 256 + column; it stays null when R_InitData runs with
// translucency off.
const byte *main_tranmap;

// Per texture: the lump of each column (-1: built in the composite block)
// and the byte offset of its pixel data in that lump or block.
texcolumn_t **texturecolumns;
// A null entry makes R_GetColumnSlow build the block. The entry's address is passed to Z_Malloc as
// the block's owner.
byte **texturecomposite;

namespace
{
// Block size in bytes as summed by R_GenerateLookup; R_GenerateComposite allocates exactly this
// much.
int *texturecompositesize;

// Zero-padded copies of flats shorter than 4096 bytes, by flat number.
byte **paddedflats;

// The size of one colour map as the renderer reads it.
constexpr int COLORMAP_SIZE = (NUMCOLORMAPS + 2) * 256;

// Lump names of eight characters carry no terminator, so the ninth byte, zeroed here and out of
// strncpy's reach, ends the string.
void CopyName(char dest[9], const char *src)
{
    std::memset(dest, 0, 9);
    std::strncpy(dest, src, 8);
}

// Meant for error messages: a lump number out of range gives "?" instead of reading past lumpinfo.
std::string LumpName(int lump)
{
    if (lump < 0 || lump >= numlumps)
        return "?";
    char n[9];
    CopyName(n, lumpinfo[lump].name);
    return n;
}

// Walks one column's posts inside [data, data + length): true when every
// post, its pixels and its pads, and the end marker lie inside. Counts the
// posts when posts is given.
bool ValidColumn(const byte *data, int length, uint32_t ofs, int *posts = nullptr)
{
    ByteReader r(data, (size_t)length, "picture");
    if (!r.seek(ofs))
        return false;
    int n = 0;
    // Each full turn consumes at least four bytes, so a column without an end marker runs the
    // reader out of data and fails instead of looping on.
    for (;;)
    {
        uint8_t topdelta = r.u8();
        if (!r.ok())
            return false;
        if (topdelta == 0xff)
            break;
        uint8_t len = r.u8();
        // pad, pixels, pad
        if (!r.ok() || !r.skip((size_t)len + 2))
            return false;
        n++;
    }
    // Written only on success; a column that starts with the end marker is valid and counts 0
    // posts.
    if (posts)
        *posts = n;
    return true;
}

// The byte offset of column c of a validated picture.
inline uint32_t ColumnOffset(const byte *pic, int c)
{
    // The offset table follows the 8-byte header with four bytes per column, so column 2 is read
    // at byte 16. The result counts from the start of the picture, and c must be below the
    // picture's width.
    ByteReader r(pic + 8 + 4 * c, 4, "picture");
    return r.u32le();
}

inline int PictureWidth(const byte *pic)
{
    ByteReader r(pic, 2, "picture");
    return r.s16le();
}

// Texture loading state.
std::vector<signed char> patchchecked; // per lump: 0 unknown, 1 valid, -1 bad

// Returns the patch picture after validating it once per lump; the verdict is remembered in
// patchchecked, so a patch shared by many textures is walked a single time. texnum serves the
// error message only.
const byte *CheckedPatch(int lump, int texnum)
{
    const byte *data = (const byte *)W_CacheLumpNum(lump, PU_CACHE);
    // R_InitTextures empties the vector when it is done, so the first composite built afterwards
    // sizes it again here.
    if ((size_t)lump >= patchchecked.size())
        patchchecked.resize(numlumps, 0);
    if (!patchchecked[lump])
        patchchecked[lump] = R_ValidPicture(data, W_LumpLength(lump)) ? 1 : -1;
    if (patchchecked[lump] < 0)
    {
        char tn[9];
        CopyName(tn, textures[texnum]->name);
        I_Error("R_GenerateLookup: bad picture %s in texture %s", LumpName(lump).c_str(), tn);
    }
    return data;
}

// Works in two passes: patches are first drawn as raw pixels at their rows, later patches over
// earlier ones, with the covered rows noted in marks. Then each column is rewritten as posts from
// those marks. It relies on the offsets and size left by R_GenerateLookup.
void R_GenerateComposite(int texnum)
{
    const texture_t *texture = textures[texnum];
    const int width = texture->width, height = texture->height;
    // Tagged PU_STATIC while being filled, because loading the patches below may purge cached
    // blocks; it becomes PU_CACHE only at the end.
    byte *block = (byte *)Z_Malloc(texturecompositesize[texnum], PU_STATIC, (void **)&texturecomposite[texnum]);
    std::memset(block, 0, texturecompositesize[texnum]);
    const texcolumn_t *cols = texturecolumns[texnum];
    // One byte per texture pixel, stored column after column: 0xff where a patch drew, 0 in gaps.
    // Pixel value 0 is a real colour, so the block itself cannot show where the gaps are.
    byte *marks = (byte *)Z_Calloc((size_t)width * height, 1, PU_STATIC, nullptr);
    byte *source = (byte *)Z_Malloc(height, PU_STATIC, nullptr);

    for (int i = 0; i < texture->patchcount; i++)
    {
        const texpatch_t *patch = &texture->patches[i];
        const byte *realpatch = CheckedPatch(patch->patch, texnum);
        int x1 = patch->originx;
        int x2 = x1 + PictureWidth(realpatch);
        // Patches may hang over either edge of the texture; x is clipped to it, while x - x1 still
        // names the patch's own column.
        int x = x1 < 0 ? 0 : x1;
        if (x2 > width)
            x2 = width;
        for (; x < x2; x++)
        {
            if (cols[x].lump >= 0)
                continue; // drawn straight from its patch
            const byte *post = realpatch + ColumnOffset(realpatch, x - x1);
            // There are no bounds checks here: CheckedPatch has proved that the posts and the end
            // marker lie inside the lump.
            while (post[0] != 0xff)
            {
                int position = patch->originy + post[0];
                int count = post[1];
                const byte *src = post + 3;
                // Cuts off rows above the texture. With originy -8, a post at row 0 of 20 pixels
                // becomes 12 pixels at row 0, read from 8 bytes further on.
                if (position < 0)
                {
                    count += position;
                    src -= position;
                    position = 0;
                }
                if (position + count > height)
                    count = height - position;
                // A post wholly above or below the texture ends up with a count of zero or less
                // and must not reach memcpy.
                if (count > 0)
                {
                    std::memcpy(block + cols[x].ofs + position, src, count);
                    std::memset(marks + (size_t)x * height + position, 0xff, count);
                }
                // Steps by the stored length, not the clipped count: two header bytes, two pads
                // and the pixels.
                post += post[1] + 4;
            }
        }
    }

    // Rebuild each composite column as a post list in place, so that gaps
    // stay transparent in masked drawing.
    for (int x = 0; x < width; x++)
    {
        if (cols[x].lump >= 0)
            continue;
        // The list starts three bytes before the recorded offset, leaving room for the first
        // post's header, so the offset lands on that post's first pixel.
        byte *col = block + cols[x].ofs - 3;
        const byte *mark = marks + (size_t)x * height;
        // The posts are written over the raw pixels they are made from, and headers shift the
        // data, so the pixels are read from a copy.
        std::memcpy(source, block + cols[x].ofs, height);
        int i = 0;
        for (;;)
        {
            while (i < height && !mark[i])
                i++;
            if (i >= height || i > 254)
                break; // a post cannot start below row 254
            int j = i;
            while (j < height && mark[j])
                j++;
            // The length has to fit the post's single length byte. Patch posts obey the same
            // limit, so a merged run never needs more posts than the patches supplied, and the
            // space counted by R_GenerateLookup suffices.
            int len = j - i;
            if (len > 255)
                len = 255;
            *col++ = (byte)i;
            *col++ = (byte)len;
            *col++ = 0;
            std::memcpy(col, source + i, len);
            col += len;
            *col++ = 0;
            i += len;
        }
        *col = 0xff;
    }

    Z_Free(source);
    Z_Free(marks);
    Z_ChangeTag(block, PU_CACHE);
}

// Decides where each column's pixels come from. A column covered by one patch is read straight
// from that patch if the texture's height in bytes fits between its data and the end of the lump;
// otherwise it gets a place in the composite block. Problems are added to errors, so the caller
// can report several before stopping.
void R_GenerateLookup(int texnum, int *errors)
{
    texture_t *texture = textures[texnum];
    const int width = texture->width, height = texture->height;
    char tn[9];
    CopyName(tn, texture->name);

    texturecomposite[texnum] = nullptr;
    texturecompositesize[texnum] = 0;
    texcolumn_t *cols = texturecolumns[texnum];

    std::vector<int> patches(width, 0), posts(width, 0);
    for (int x = 0; x < width; x++)
        cols[x] = {-1, 0};

    for (int i = 0; i < texture->patchcount; i++)
    {
        const texpatch_t *patch = &texture->patches[i];
        const byte *realpatch = CheckedPatch(patch->patch, texnum);
        int x1 = patch->originx;
        int x2 = x1 + PictureWidth(realpatch);
        int x = x1 < 0 ? 0 : x1;
        if (x2 > width)
            x2 = width;
        for (; x < x2; x++)
        {
            patches[x]++;
            cols[x].lump = patch->patch;
            // The 3 skips the first post's row, length and pad bytes. Where patches overlap the
            // last one stays recorded, which does no harm, as such columns get a new lump and
            // offset below.
            cols[x].ofs = ColumnOffset(realpatch, x - x1) + 3;
        }
    }

    // Posts of every column that may be built in the composite block: the
    // columns of several patches, and single-patch columns whose patch does
    // not hold the texture's height in bytes from the column's data.
    for (int i = 0; i < texture->patchcount; i++)
    {
        const texpatch_t *patch = &texture->patches[i];
        const byte *realpatch = CheckedPatch(patch->patch, texnum);
        const int patchlen = W_LumpLength(patch->patch);
        int x1 = patch->originx;
        int x2 = x1 + PictureWidth(realpatch);
        int x = x1 < 0 ? 0 : x1;
        if (x2 > width)
            x2 = width;
        for (; x < x2; x++)
        {
            // Must select the same columns as the test in the sizing loop below, or the space
            // would not match the posts. For example, height 128 at offset 4000 of a 4100-byte
            // patch ends at 4128 and so needs the block. The 64-bit sum cannot wrap.
            bool composite = patches[x] > 1 || (uint64_t)cols[x].ofs + height > (uint64_t)patchlen;
            if (!composite)
                continue;
            int n = 0;
            // CheckedPatch has already validated the column; this call only counts its posts.
            // Counts from overlapping patches add up to an upper limit for the merged column.
            ValidColumn(realpatch, patchlen, ColumnOffset(realpatch, x - x1), &n);
            posts[x] += n;
        }
    }

    // Summed in 64 bits so that an oversized texture is detected below instead of overflowing the
    // int size.
    int64_t csize = 0;
    bool patchless = false;
    for (int x = width - 1; x >= 0; x--)
    {
        // Such a column keeps lump -1 with offset 0, which would put its post list before the
        // block. Both branches therefore lead to a raised error count, and R_InitTextures stops
        // before any composite is built.
        if (!patches[x])
        {
            if (devparm)
            {
                printf("\nR_GenerateLookup: Column %d is without a patch in texture %s", x, tn);
                ++*errors;
            }
            else
                patchless = true;
        }
        else if (patches[x] > 1 ||
                 (uint64_t)cols[x].ofs + height > (uint64_t)W_LumpLength(cols[x].lump))
        {
            cols[x].lump = -1;
            cols[x].ofs = (uint32_t)(csize + 3);
            // Four bytes per post, one for the end marker and four spare, with the pixels added
            // below. With 2 posts and height 128, a column starting at 0 has offset 3 and the next
            // start is 141.
            csize += 4 * (int64_t)posts[x] + 5;
        }
        // Added for columns read straight from a patch as well, so those leave an unused gap in
        // the block.
        csize += height;
    }
    if (csize > 0x7fffffff)
        I_Error("R_GenerateLookup: texture %s is too large", tn);
    texturecompositesize[texnum] = (int)csize;

    if (patchless)
    {
        printf("\nR_GenerateLookup: Column without a patch in texture %s", tn);
        ++*errors;
    }
}

// Loads patch names and both directories, creates the texture records, then runs R_GenerateLookup
// over them and links the name hash. Lookup has to wait until the records are complete and the
// missing patches have been reported.
void R_InitTextures()
{
    // The patch names.
    int pnameslump = W_GetNumForName("PNAMES");
    const byte *pnames = (const byte *)W_CacheLumpNum(pnameslump, PU_STATIC);
    ByteReader pr(pnames, W_LumpLength(pnameslump), "PNAMES");
    int32_t nummappatches = pr.s32le();
    // Dividing the bytes left by 8 checks the count without a multiplication that could overflow.
    if (!pr.ok() || nummappatches < 0 || (size_t)nummappatches > pr.remaining() / 8)
        I_Error("R_InitTextures: bad PNAMES lump");
    std::vector<int> patchlookup(nummappatches);
    for (int i = 0; i < nummappatches; i++)
    {
        char name[9];
        CopyName(name, pr.name(8).c_str());
        patchlookup[i] = W_CheckNumForName(name);
        // Patches may also be stored among the sprites. A name found in neither place stays -1,
        // which becomes an error only if a texture uses it.
        if (patchlookup[i] == -1)
            patchlookup[i] = W_CheckNumForName(name, ns_sprites);
        if (patchlookup[i] == -1 && devparm)
            printf("\nWarning: patch %.8s, index %d does not exist", name, i);
    }

    // The texture directories.
    int lumps[2] = {W_GetNumForName("TEXTURE1"), W_CheckNumForName("TEXTURE2")};
    const byte *maptex[2] = {nullptr, nullptr};
    int lengths[2] = {0, 0}, counts[2] = {0, 0};
    for (int k = 0; k < 2; k++)
    {
        // TEXTURE2 is optional; its count then stays 0 and the later code adds nothing for it.
        if (lumps[k] < 0)
            continue;
        lengths[k] = W_LumpLength(lumps[k]);
        maptex[k] = (const byte *)W_CacheLumpNum(lumps[k], PU_STATIC);
        ByteReader r(maptex[k], lengths[k], "texture directory");
        int32_t n = r.s32le();
        if (!r.ok() || n < 0 || (size_t)n > r.remaining() / 4)
            I_Error("R_InitTextures: bad texture directory");
        counts[k] = n;
    }
    numtextures = counts[0] + counts[1];
    // The number of textures is also the modulus of the name hash, so it must not be zero.
    if (numtextures <= 0)
        I_Error("R_InitTextures: no textures");

    textures = (texture_t **)Z_Calloc(numtextures, sizeof(*textures), PU_STATIC, nullptr);
    texturecolumns = (texcolumn_t **)Z_Calloc(numtextures, sizeof(*texturecolumns), PU_STATIC, nullptr);
    texturecomposite = (byte **)Z_Calloc(numtextures, sizeof(*texturecomposite), PU_STATIC, nullptr);
    texturecompositesize = (int *)Z_Calloc(numtextures, sizeof(int), PU_STATIC, nullptr);
    texturewidthmask = (int *)Z_Calloc(numtextures, sizeof(int), PU_STATIC, nullptr);
    textureheight = (fixed_t *)Z_Calloc(numtextures, sizeof(fixed_t), PU_STATIC, nullptr);

    // The progress bar.
    int spritecount = W_GetNumForName("S_END") - 1 - W_GetNumForName("S_START");
    // Sized for one dot per 128 textures and per 128 sprites, rounded up generously, plus 8 cells
    // for the dots of R_InitTranMap.
    int temp = (numtextures + 255) / 128 + (spritecount + 254) / 128 + 8;
    if (temp < 0)
        temp = 0;
    putchar('[');
    for (int i = 0; i < temp; i++)
        putchar(' ');
    putchar(']');
    for (int i = 0; i < temp; i++)
        putchar('\b');

    int errors = 0;
    for (int i = 0; i < numtextures; i++)
    {
        if (!(i & 127))
            putchar('.');
        // Textures of the second directory are numbered after those of the first. With 100 in
        // TEXTURE1, texture 103 is entry 3 of TEXTURE2, whose offset stands at byte 4 + 4 * 3 =
        // 16.
        int k = i < counts[0] ? 0 : 1;
        int entry = k ? i - counts[0] : i;
        ByteReader dir(maptex[k], lengths[k], "texture directory");
        dir.seek(4 + 4 * (size_t)entry);
        uint32_t offset = dir.u32le();
        ByteReader r(maptex[k], lengths[k], "texture");
        if (!dir.ok() || offset > (uint32_t)lengths[k] || !r.seek(offset))
            I_Error("R_InitTextures: bad texture directory");

        char name[9];
        CopyName(name, r.name(8).c_str());
        r.skip(4); // masked
        int16_t width = r.s16le();
        int16_t height = r.s16le();
        r.skip(4); // pad
        int16_t patchcount = r.s16le();
        // A patch record takes 10 bytes: three 16-bit fields read below and four bytes skipped.
        if (!r.ok() || patchcount < 0 || (size_t)patchcount * 10 > r.remaining())
            I_Error("R_InitTextures: bad texture directory");
        if (width <= 0 || height <= 0)
            I_Error("R_InitTextures: bad size %dx%d of texture %s", width, height, name);

        texture_t *texture = (texture_t *)Z_Malloc(sizeof(texture_t), PU_STATIC, nullptr);
        textures[i] = texture;
        // Copies eight bytes without a terminator, which is why error messages take the name
        // through CopyName.
        std::memcpy(texture->name, name, 8);
        texture->width = width;
        texture->height = height;
        texture->patchcount = patchcount;
        // A texture without patches still gets one entry's room, avoiding a zero-sized request;
        // its columns are reported later by R_GenerateLookup.
        texture->patches = (texpatch_t *)Z_Malloc(sizeof(texpatch_t) * (patchcount ? patchcount : 1), PU_STATIC,
                                                  nullptr);
        for (int j = 0; j < patchcount; j++)
        {
            texpatch_t *p = &texture->patches[j];
            p->originx = r.s16le();
            p->originy = r.s16le();
            int16_t index = r.s16le();
            r.skip(4); // stepdir, colormap
            if (index < 0 || index >= nummappatches)
                I_Error("R_InitTextures: bad patch index %d in texture %s", index, name);
            p->patch = patchlookup[index];
            // Counted rather than fatal at once, so that one run lists the missing patches of the
            // whole set.
            if (p->patch == -1)
            {
                printf("\nR_InitTextures: Missing patch %d in texture %s", index, name);
                ++errors;
            }
        }
        r.check();

        // Left unfilled here; R_GenerateLookup writes each entry.
        texturecolumns[i] = (texcolumn_t *)Z_Malloc(width * sizeof(texcolumn_t), PU_STATIC, nullptr);
        int j = 1;
        while (j * 2 <= width)
            j <<= 1;
        texturewidthmask[i] = j - 1;
        textureheight[i] = (fixed_t)height << FIXED_SHIFT;
    }

    // Requesting the lumps again with PU_CACHE releases the static hold, as parsing is finished.
    W_CacheLumpNum(pnameslump, PU_CACHE);
    for (int k = 0; k < 2; k++)
        if (maptex[k])
            W_CacheLumpNum(lumps[k], PU_CACHE);

    // Has to stop here: a patch number of -1 would otherwise reach CheckedPatch as a lump number.
    if (errors)
        I_Error("\n\n%d errors.", errors);

    patchchecked.assign(numlumps, 0);
    for (int i = 0; i < numtextures; i++)
        R_GenerateLookup(i, &errors);
    patchchecked.clear();
    patchchecked.shrink_to_fit();

    if (errors)
        I_Error("\n\n%d errors.", errors);

    texturetranslation = (int *)Z_Malloc((numtextures + 1) * sizeof(int), PU_STATIC, nullptr);
    for (int i = 0; i < numtextures + 1; i++)
        texturetranslation[i] = i;

    // Name hash chains; a chain lists its textures in ascending number.
    for (int i = 0; i < numtextures; i++)
        textures[i]->index = -1;
    // Inserting at the head from the last texture down leaves the lowest number first, so
    // R_CheckTextureNumForName returns the first of several textures sharing a name.
    for (int i = numtextures - 1; i >= 0; i--)
    {
        int h = (int)(W_LumpNameHash(textures[i]->name) % (unsigned)numtextures);
        // textures[h]->index is the head of bucket h and has nothing to do with texture h's own
        // name; next links the textures within a bucket.
        textures[i]->next = textures[h]->index;
        textures[h]->index = i;
    }
}

void R_InitFlats()
{
    firstflat = W_GetNumForName("F_START") + 1;
    lastflat = W_GetNumForName("F_END") - 1;
    numflats = lastflat - firstflat + 1;
    // Adjacent markers give 0 flats, which is accepted; only reversed markers are refused. The
    // tables below get one extra entry, so they are never empty.
    if (numflats < 0)
        I_Error("R_InitFlats: bad flat markers");
    flattranslation = (int *)Z_Malloc((numflats + 1) * sizeof(int), PU_STATIC, nullptr);
    for (int i = 0; i < numflats + 1; i++)
        flattranslation[i] = i;
    paddedflats = (byte **)Z_Calloc(numflats + 1, sizeof(byte *), PU_STATIC, nullptr);
}

// Reads only the picture headers into the metric tables, but validates each whole picture first,
// so a broken sprite is reported at startup.
void R_InitSpriteLumps()
{
    firstspritelump = W_GetNumForName("S_START") + 1;
    lastspritelump = W_GetNumForName("S_END") - 1;
    numspritelumps = lastspritelump - firstspritelump + 1;
    if (numspritelumps < 0)
        I_Error("R_InitSpriteLumps: bad sprite markers");
    int n = numspritelumps ? numspritelumps : 1;
    spritewidth = (fixed_t *)Z_Malloc(n * sizeof(fixed_t), PU_STATIC, nullptr);
    spriteoffset = (fixed_t *)Z_Malloc(n * sizeof(fixed_t), PU_STATIC, nullptr);
    spritetopoffset = (fixed_t *)Z_Malloc(n * sizeof(fixed_t), PU_STATIC, nullptr);

    for (int i = 0; i < numspritelumps; i++)
    {
        if (!(i & 127))
            putchar('.');
        int lump = firstspritelump + i;
        int len = W_LumpLength(lump);
        const byte *patch = (const byte *)W_CacheLumpNum(lump, PU_CACHE);
        if (!R_ValidPicture(patch, len))
            I_Error("R_InitSpriteLumps: bad sprite picture %s", LumpName(lump).c_str());
        ByteReader r(patch, len, "sprite");
        spritewidth[i] = (fixed_t)r.s16le() << FIXED_SHIFT;
        // The header holds width, height, left offset and top offset; the height is not kept.
        r.skip(2);
        spriteoffset[i] = (fixed_t)r.s16le() << FIXED_SHIFT;
        spritetopoffset[i] = (fixed_t)r.s16le() << FIXED_SHIFT;
    }
}

// A colour map as the renderer reads it: the lump itself, or a copy padded
// to the full size with identity tables when the lump is short.
lighttable_t *LoadColormap(int lump)
{
    int len = W_LumpLength(lump);
    byte *data = (byte *)W_CacheLumpNum(lump, PU_STATIC);
    if (len >= COLORMAP_SIZE)
        return data;
    // Starts as repeated 0 to 255 runs, so a colour in a table the lump lacks maps to itself.
    byte *copy = (byte *)Z_Malloc(COLORMAP_SIZE, PU_STATIC, nullptr);
    for (int i = 0; i < COLORMAP_SIZE; i++)
        copy[i] = (byte)(i & 255);
    if (len > 0)
        std::memcpy(copy, data, len);
    W_CacheLumpNum(lump, PU_CACHE);
    return copy;
}

} // namespace

// The count includes the C_START marker's own position, whose slot is used for COLORMAP. With
// C_START at 500 and C_END at 503, slot 0 is COLORMAP and slots 1 and 2 are lumps 501 and 502.
void R_InitColormaps()
{
    firstcolormaplump = W_GetNumForName("C_START");
    lastcolormaplump = W_GetNumForName("C_END");
    numcolormaps = lastcolormaplump - firstcolormaplump;
    if (numcolormaps < 1)
        I_Error("R_InitColormaps: bad colour map markers");
    colormaps = (lighttable_t **)Z_Malloc(sizeof(*colormaps) * numcolormaps, PU_STATIC, nullptr);
    colormaps[0] = LoadColormap(W_GetNumForName("COLORMAP"));
    for (int i = 1; i < numcolormaps; i++)
        colormaps[i] = LoadColormap(firstcolormaplump + i);
}

namespace
{

// Where the translucency cache lives: the executable's directory when it
// can be written, else the per-user data directory.
std::string TranmapCachePath()
{
    const char *exedir = D_VornExeDir();
    std::string dir = M_UseProgramDir(exedir) ? exedir : M_UserDataDir();
    return dir + "/tranmap.dat";
}
} // namespace

// True when the header, the column offsets and each column's posts lie inside the data. The height
// field is not looked at; null or shorter than 8 bytes gives false.
bool R_ValidPicture(const byte *data, int length)
{
    if (!data || length < 8)
        return false;
    ByteReader r(data, (size_t)length, "picture");
    int16_t width = r.s16le();
    r.skip(6);
    if (width <= 0 || (size_t)width * 4 > r.remaining())
        return false;
    for (int c = 0; c < width; c++)
        if (!ValidColumn(data, length, r.u32le()))
            return false;
    return true;
}

// Returns a column's first pixel byte, from a patch lump or from the composite block, building the
// block if needed. Both are cached blocks, so the pointer should not be kept across later zone
// allocations.
const byte *R_GetColumnSlow(int tex, int col)
{
    // Wraps columns outside the texture, negative ones included: with mask 63, column 70 becomes 6
    // and -1 becomes 63.
    col &= texturewidthmask[tex];
    const texcolumn_t c = texturecolumns[tex][col];
    if (c.lump >= 0)
        return (const byte *)W_CacheLumpNum(c.lump, PU_CACHE) + c.ofs;
    if (!texturecomposite[tex])
        R_GenerateComposite(tex);
    return texturecomposite[tex] + c.ofs;
}

// Map records can be loaded without the renderer's data (map tools and
// tests of the level loader): until R_InitData has run, every texture and
// flat name maps to number 0.
int R_CheckTextureNumForName(const char *name)
{
    // A name starting with '-' means no texture and gives 0, whereas an unknown name gives -1.
    if (*name == '-' || !numtextures)
        return 0;
    int i = textures[W_LumpNameHash(name) % (unsigned)numtextures]->index;
    while (i >= 0 && strncasecmp(textures[i]->name, name, 8))
        i = textures[i]->next;
    return i;
}

int R_TextureNumForName(const char *name)
{
    int i = R_CheckTextureNumForName(name);
    if (i == -1)
        I_Error("R_TextureNumForName: %.8s not found", name);
    return i;
}

int R_FlatNumForName(const char *name)
{
    if (!flattranslation)
        return 0;
    int i = W_CheckNumForName(name, ns_flats);
    if (i == -1)
        I_Error("R_FlatNumForName: %.8s not found", name);
    return i - firstflat;
}

// Returns a slot of colormaps, or -1 for an unknown name or before R_InitColormaps has run.
int R_ColormapNumForName(const char *name)
{
    if (!strncasecmp(name, "COLORMAP", 8))
        return 0;
    if (!colormaps)
        return -1;
    int i = W_CheckNumForName(name, ns_colormaps);
    return i == -1 ? -1 : i - firstcolormaplump;
}

// Applies the flat translation but no range check, so picnum must already be a valid flat number.
int R_FlatLumpNum(int picnum)
{
    return firstflat + flattranslation[picnum];
}

// Returns at least 4096 bytes for an untranslated flat number. A full-sized lump is loaded with
// the caller's tag; a short one is copied once into a static, zero-filled block that later calls
// share whatever their tag.
const byte *R_FlatData(int flatnum, int tag)
{
    if (flatnum < 0 || flatnum >= numflats)
        I_Error("R_FlatData: bad flat number %d", flatnum);
    if (paddedflats[flatnum])
        return paddedflats[flatnum];
    int lump = firstflat + flatnum;
    int len = W_LumpLength(lump);
    const byte *data = (const byte *)W_CacheLumpNum(lump, tag);
    if (len >= 64 * 64)
        return data;
    byte *copy = (byte *)Z_Calloc(64 * 64, 1, PU_STATIC, nullptr);
    if (len > 0)
        std::memcpy(copy, data, len);
    paddedflats[flatnum] = copy;
    return copy;
}

void R_ReleaseFlat(int flatnum)
{
    // Padded copies are skipped: they belong to paddedflats and stay for further calls.
    if (flatnum >= 0 && flatnum < numflats && !paddedflats[flatnum])
        W_CacheLumpNum(firstflat + flatnum, PU_CACHE);
}

// Takes the table from a TRANMAP lump if it is large enough, else from the cache file, else
// computes it and tries to store it. Failing to open or write the file does not stop the game.
void R_InitTranMap(int progress)
{
    int lump = W_CheckNumForName("TRANMAP");
    if (lump != -1 && W_LumpLength(lump) >= 256 * 256)
    {
        main_tranmap = (const byte *)W_CacheLumpNum(lump, PU_STATIC);
        return;
    }

    int pallump = W_GetNumForName("PLAYPAL");
    if (W_LumpLength(pallump) < 768)
        I_Error("R_InitTranMap: PLAYPAL is too short");
    const byte *playpal = (const byte *)W_CacheLumpNum(pallump, PU_STATIC);
    byte *table = (byte *)Z_Malloc(256 * 256, PU_STATIC, nullptr);

    std::string path = TranmapCachePath();
    // Opened for update without truncation, so a stale file can be read first and then overwritten
    // through the same handle.
    FILE *cachefp = fopen(path.c_str(), "r+b");
    bool computed = true;
    if (cachefp)
    {
        byte header[769];
        // The file holds the percentage byte, 768 palette bytes and the table. A different filter
        // setting or palette, or a short file, means computing the table again.
        if (fread(header, 1, sizeof header, cachefp) == sizeof header && header[0] == tran_filter_pct &&
            !std::memcmp(header + 1, playpal, 768) && fread(table, 1, 256 * 256, cachefp) == 256 * 256)
        {
            computed = false;
            if (progress)
                fputs("........", stdout);
        }
    }
    else
        cachefp = fopen(path.c_str(), "wb");

    if (computed)
    {
        // Weights are in 1/4096 units and add up to 4096; a setting of 50 gives 2048 for each.
        const int64_t w1 = ((unsigned)tran_filter_pct << 12) / 100;
        const int64_t w2 = (1 << 12) - w1;
        int64_t pal[3][256], tot[256];
        for (int c = 0; c < 256; c++)
        {
            int64_t r = playpal[c * 3], g = playpal[c * 3 + 1], b = playpal[c * 3 + 2];
            pal[0][c] = r;
            pal[1][c] = g;
            pal[2][c] = b;
            // Half the squared length of the colour, in the same 4096 scale. Subtracting the dot
            // product with the blended colour then ranks palette entries by squared distance, as
            // the omitted term is the same for each candidate.
            tot[c] = (r * r + g * g + b * b) << 11;
        }
        for (int i = 0; i < 256; i++)
        {
            if (!(i & 31) && progress)
                putchar('.');
            // The row colour i takes weight w2 and the column colour j takes w1, so swapping the
            // indexes gives a different blend unless the weights are equal.
            const int64_t r1 = pal[0][i] * w2, g1 = pal[1][i] * w2, b1 = pal[2][i] * w2;
            byte *row = table + i * 256;
            for (int j = 0; j < 256; j++)
            {
                const int64_t r = pal[0][j] * w1 + r1, g = pal[1][j] * w1 + g1, b = pal[2][j] * w1 + b1;
                int best = 255;
                int64_t err = tot[255] - (pal[0][255] * r + pal[1][255] * g + pal[2][255] * b);
                // Runs downward and replaces only on a strictly smaller error, so equal matches go
                // to the highest palette index.
                for (int c = 254; c >= 0; c--)
                {
                    int64_t e = tot[c] - (pal[0][c] * r + pal[1][c] * g + pal[2][c] * b);
                    if (e < err)
                    {
                        err = e;
                        best = c;
                    }
                }
                row[j] = (byte)best;
            }
        }
        if (cachefp)
        {
            byte pct = (byte)tran_filter_pct;
            // The earlier reads moved the file position, and C also requires repositioning between
            // reading and writing on an update stream.
            fseek(cachefp, 0, SEEK_SET);
            if (fwrite(&pct, 1, 1, cachefp) != 1 || fwrite(playpal, 1, 768, cachefp) != 768 ||
                fwrite(table, 1, 256 * 256, cachefp) != 256 * 256)
            {
                // A cache that cannot be written is only a missed saving.
            }
        }
    }

    if (cachefp)
        fclose(cachefp);
    main_tranmap = table;
    W_CacheLumpNum(pallump, PU_CACHE);
}

// Clears pointers and counts without freeing anything here. The name lookups test numtextures,
// flattranslation and colormaps, so they fall back to their unloaded answers afterwards.
void R_ResetData()
{
    numtextures = 0;
    textures = nullptr;
    texturewidthmask = nullptr;
    textureheight = nullptr;
    texturetranslation = nullptr;
    firstflat = lastflat = numflats = 0;
    flattranslation = nullptr;
    firstspritelump = lastspritelump = numspritelumps = 0;
    spritewidth = spriteoffset = spritetopoffset = nullptr;
    firstcolormaplump = lastcolormaplump = numcolormaps = 0;
    colormaps = nullptr;
    main_tranmap = nullptr;
    texturecolumns = nullptr;
    texturecomposite = nullptr;
    texturecompositesize = nullptr;
    paddedflats = nullptr;
    patchchecked.clear();
}

// R_InitTextures goes first because it prints the progress bar that the dots of the later steps
// fill.
void R_InitData()
{
    R_InitTextures();
    R_InitFlats();
    R_InitSpriteLumps();
    if (translucency)
        R_InitTranMap(1);
    R_InitColormaps();
}

// Loads the lumps the current level refers to as purgeable cache blocks, so that fewer have to be
// read during play. Composite blocks are not built here.
void R_PrecacheLevel()
{
    if (demoplayback)
        return;

    // One hit list serves flats, textures and sprites in turn, so it is sized for the largest
    // count and cleared between uses.
    int n = numflats;
    if (numtextures > n)
        n = numtextures;
    if (numspritelumps > n)
        n = numspritelumps;
    std::vector<char> hitlist(n + 1, 0);

    for (int i = 0; i < numsectors; i++)
    {
        hitlist[sectors[i].floorpic] = 1;
        hitlist[sectors[i].ceilingpic] = 1;
    }
    for (int i = 0; i < numflats; i++)
        if (hitlist[i])
            W_CacheLumpNum(firstflat + i, PU_CACHE);

    std::fill(hitlist.begin(), hitlist.end(), 0);
    for (int i = 0; i < numsides; i++)
    {
        hitlist[sides[i].toptexture] = 1;
        hitlist[sides[i].midtexture] = 1;
        hitlist[sides[i].bottomtexture] = 1;
    }
    // The sky texture is never found in the sides.
    hitlist[skytexture] = 1;
    for (int i = 0; i < numtextures; i++)
        if (hitlist[i])
            for (int j = 0; j < textures[i]->patchcount; j++)
                if (textures[i]->patches[j].patch >= 0)
                    W_CacheLumpNum(textures[i]->patches[j].patch, PU_CACHE);

    std::fill(hitlist.begin(), hitlist.end(), 0);
    // The thinker list is a ring closed by thinkercap; the null test covers a list that has not
    // been linked yet.
    for (thinker_t *th = thinkercap.next; th && th != &thinkercap; th = th->next)
        if (th->function == P_MobjThinker)
        {
            // The cast is valid only because the function pointer marks this thinker as a map
            // object.
            int sprite = ((mobj_t *)th)->sprite;
            // n comes from counts of lumps, flats and textures, not from numsprites, so the index
            // needs its own check against the list's size.
            if (sprite >= 0 && sprite < numsprites && sprite <= n)
                hitlist[sprite] = 1;
        }
    for (int i = 0; i < numsprites && i <= n; i++)
    {
        if (!hitlist[i])
            continue;
        // Frame lumps are stored relative to firstspritelump; the eight entries are the views of a
        // frame by rotation.
        for (int j = 0; j < sprites[i].numframes; j++)
            for (int k = 0; k < 8; k++)
                W_CacheLumpNum(firstspritelump + sprites[i].spriteframes[j].lump[k], PU_CACHE);
    }
}
