/*
 * Merges built-in lumps, WAD files and single-lump files into one array, lumpinfo, and serves
 * their contents by number or by name. W_InitMultipleFiles drives the build: entries are appended,
 * marked ranges are gathered at the end, and only then are the cache allocated and the hash chains
 * linked, because both depend on final positions. A lump number is simply an index into lumpinfo
 * and lumpcache. Adding a file records offsets and keeps its handle open; contents are read when
 * W_ReadLump or the cache asks for them. The rest writes the built-in lumps out as a WAD and
 * handles file paths.
 */
#include "w_wad.h"

#include "i_system.h"
#include "m_bytes.h"
#include "w_predef.h"
#include "z_zone.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

lumpinfo_t *lumpinfo;
int numlumps;
void **lumpcache;

namespace
{
// Every file the directory opened, closed by W_Reset.
std::vector<int> open_handles;

bool EndsWithIgnoringCase(const char *s, const char *suffix)
{
    size_t n = strlen(s), m = strlen(suffix);
    return n >= m && !strcasecmp(s + n - m, suffix);
}

// Reads up to n bytes at offset pos; returns the number read.
int64_t ReadAt(int handle, void *dest, size_t n, int64_t pos)
{
    // pread may return fewer bytes than asked, so the loop continues from where it stopped. End of
    // file and a read error both end it, and callers notice either one as a count below n. The
    // handle's own file offset is never moved, so reads of different lumps don't disturb each
    // other.
    size_t got = 0;
    while (got < n)
    {
        ssize_t r = pread(handle, (byte *)dest + got, n - got, (off_t)(pos + (int64_t)got));
        if (r <= 0)
            break;
        got += (size_t)r;
    }
    return (int64_t)got;
}

// Makes room for count more directory entries and returns the first.
lumpinfo_t *GrowDirectory(int count, const char *filename)
{
    // Checked by subtraction because numlumps + count could itself overflow an int.
    if (count > INT_MAX - numlumps)
        I_Error("Wad file %s has too many lumps", filename);
    // The array may move here, so a pointer into lumpinfo taken before this call must not be used
    // after it. The new entries hold no meaningful values until the caller fills them.
    lumpinfo = (lumpinfo_t *)Z_Realloc(lumpinfo, sizeof(lumpinfo_t) * (size_t)(numlumps + count), PU_STATIC, nullptr);
    lumpinfo_t *first = lumpinfo + numlumps;
    numlumps += count;
    return first;
}

void CopyLumpName(char *dest, const char *src)
{
    // Stops reading at the first NUL: src may be a short string.
    int i = 0;
    for (; i < 8 && src[i]; i++)
        dest[i] = src[i];
    // Clears whatever followed the NUL in the source, so a directory name stored as "AB", NUL and
    // six stray bytes ends up as "AB" and six NULs.
    for (; i < 8; i++)
        dest[i] = 0;
}

// Name of a directory entry as a printable, terminated string.
std::string PrintableName(const char *name)
{
    std::string s;
    for (int i = 0; i < 8 && name[i]; i++)
        s.push_back(isprint((unsigned char)name[i]) ? name[i] : '?');
    return s;
}

// Accepts the marker itself or the form with its first letter doubled: for "S_START", both
// "S_START" and "SS_START" match. The limits of 8 and 7 keep the comparison inside the 8-byte
// name, which may have no terminator.
bool IsMarker(const char *marker, const char *name)
{
    return !strncasecmp(name, marker, 8) || (*name == *marker && !strncasecmp(name + 1, marker, 7));
}

// Also serves as the blank entry for real lumps: W_AddFile and AddPredefinedLumps start from it
// and then set name, size and origin. Each entry therefore begins in ns_global, and outside any
// hash chain.
lumpinfo_t SyntheticMarker(const char *name, int source)
{
    lumpinfo_t m{};
    CopyLumpName(m.name, name);
    m.size = 0;
    m.data = nullptr;
    m.index = m.next = -1;
    m.li_namespace = ns_global;
    m.handle = -1;
    m.position = 0;
    m.source = source;
    return m;
}

// Gathers every lump between start and end markers (of every file) into one
// block at the end of the directory, enclosed by one pair of markers.
void W_CoalesceMarkedResource(const char *start_marker, const char *end_marker, int li_namespace)
{
    // The unmarked lumps are moved down in place; the marked ones collect in
    // a list of their own. The result never has more entries than the
    // directory had: each synthetic marker stands for at least one dropped
    // marker.
    lumpinfo_t *marked = (lumpinfo_t *)Z_Malloc(sizeof(lumpinfo_t) * (size_t)numlumps, PU_STATIC, nullptr);
    // For example, A, S_START, X, S_END, B, SS_START, Y, S_END becomes A, B, S_START, X, Y, S_END.
    // Order within each group is kept, which matters because later entries win name lookups.
    int nmarked = 0, nunmarked = 0;
    bool inside = false, seen_start = false, seen_end = false;
    int end_source = source_pre;
    for (int i = 0; i < numlumps; i++)
    {
        // A copy, since the slot may be overwritten below. Writing in place is sound because
        // nunmarked never exceeds i, so no unread entry is lost.
        const lumpinfo_t l = lumpinfo[i];
        if (IsMarker(start_marker, l.name))
        {
            if (!seen_start)
                marked[nmarked++] = SyntheticMarker(start_marker, l.source);
            seen_start = true;
            inside = true;
        }
        else if (IsMarker(end_marker, l.name))
        {
            seen_end = true;
            end_source = l.source;
            inside = false;
        }
        else if (inside)
        {
            // The new namespace hides these lumps from ns_global lookups; the synthetic markers
            // around them stay global.
            marked[nmarked] = l;
            marked[nmarked++].li_namespace = li_namespace;
        }
        else
            lumpinfo[nunmarked++] = l;
    }
    int n = nunmarked;
    for (int i = 0; i < nmarked; i++)
        lumpinfo[n++] = marked[i];
    // The end marker is written only if one was found, and carries the source of the last one
    // seen.
    if (seen_end)
        lumpinfo[n++] = SyntheticMarker(end_marker, end_source);
    numlumps = n;
    Z_Free(marked);
}

void W_InitLumpHash()
{
    // One array plays two roles: lumpinfo[b].index is the head of bucket b, while lumpinfo[i].next
    // links entry i to the next in its own bucket. All heads must be -1 before linking starts, as
    // bucket b may lie anywhere in the array.
    for (int i = 0; i < numlumps; i++)
        lumpinfo[i].index = -1;
    for (int i = 0; i < numlumps; i++)
    {
        // The ninth byte supplies the terminator that an 8-character name lacks.
        char name[9] = {};
        memcpy(name, lumpinfo[i].name, 8);
        unsigned b = W_LumpNameHash(name) % (unsigned)numlumps;
        // Inserting at the head puts higher lump numbers first, so a lump from a later file
        // overrides an earlier one of the same name and namespace.
        lumpinfo[i].next = lumpinfo[b].index;
        lumpinfo[b].index = i;
    }
}

void AddPredefinedLumps()
{
    const predefined_lump_t *pre = W_PredefinedLumps();
    lumpinfo_t *l = GrowDirectory(NUMPREDEFLUMPS, "built-in lumps");
    for (int i = 0; i < NUMPREDEFLUMPS; i++, l++)
    {
        *l = SyntheticMarker(pre[i].name, source_pre);
        l->size = pre[i].size;
        // A non-null data pointer makes W_ReadLump copy from memory, so the handle of -1 is not
        // used.
        l->data = pre[i].data;
    }
}
} // namespace

void W_AddFile(const char *filename, int source)
{
    int handle = open(filename, O_RDONLY);
    if (handle < 0)
    {
        // A missing .lmp file is skipped silently, while any other file that can't be opened is
        // fatal. The length test demands at least one character before the extension.
        if (strlen(filename) >= 5 && EndsWithIgnoringCase(filename, ".lmp"))
            return;
        I_Error("Error: couldn't open %s\n", filename);
    }
    // The handle stays open after this function returns, because the entries below refer to it for
    // later reads.
    open_handles.push_back(handle);
    printf(" adding %s\n", filename);

    struct stat st;
    if (fstat(handle, &st) != 0 || !S_ISREG(st.st_mode))
        I_Error("Error: %s is not a readable file\n", filename);
    const int64_t filesize = (int64_t)st.st_size;

    if (strlen(filename) < 5 || !EndsWithIgnoringCase(filename, ".wad"))
    {
        // A single-lump file named after the file.
        char base[8];
        ExtractFileBase(filename, base);
        if (filesize > INT_MAX)
            I_Error("File %s is too large to be a lump (%lld bytes)\n", filename, (long long)filesize);
        lumpinfo_t *l = GrowDirectory(1, filename);
        *l = SyntheticMarker("", source);
        // ExtractFileBase fills exactly 8 bytes with no terminator when the base is that long,
        // hence memcpy rather than a string copy.
        memcpy(l->name, base, 8);
        l->size = (int)filesize;
        l->handle = handle;
        l->position = 0;
        return;
    }

    byte header[12];
    if (ReadAt(handle, header, sizeof header, 0) != (int64_t)sizeof header)
        I_Error("Wad file %s is too short to hold a WAD header (%lld bytes)\n", filename, (long long)filesize);
    ByteReader hr(header, sizeof header, filename);
    char id[4];
    hr.bytes(id, 4);
    if (memcmp(id, "IWAD", 4) && memcmp(id, "PWAD", 4))
        I_Error("Wad file %s doesn't have IWAD or PWAD id\n", filename);
    const int32_t count = hr.s32le();
    const int32_t infotableofs = hr.s32le();
    // Computed in 64 bits so that large header values can't wrap. Two entries at offset 12 need 12
    // + 2 * 16 = 44 bytes, and a file of exactly 44 passes.
    if (count < 0 || infotableofs < 0 || (int64_t)infotableofs + (int64_t)count * 16 > filesize)
        I_Error("Wad file %s has a bad directory: %d entries at offset %d do not fit in its %lld bytes\n", filename,
                count, infotableofs, (long long)filesize);

    // The directory fits in the file, so its size is bounded by the file's.
    const size_t dirsize = (size_t)count * 16;
    byte *dir = (byte *)Z_Malloc(dirsize, PU_STATIC, nullptr);
    if (ReadAt(handle, dir, dirsize, infotableofs) != (int64_t)dirsize)
        I_Error("Wad file %s: could not read its directory\n", filename);

    ByteReader dr(dir, dirsize, filename);
    dr.field("directory");
    lumpinfo_t *l = GrowDirectory(count, filename);
    for (int i = 0; i < count; i++, l++)
    {
        const int32_t filepos = dr.s32le();
        const int32_t size = dr.s32le();
        char name[8];
        dr.bytes(name, 8);
        // The offset of an empty lump is not checked, since nothing is ever read from it; a
        // negative size is fatal.
        if (size < 0 || (size > 0 && (filepos < 0 || (int64_t)filepos + size > filesize)))
            I_Error("Wad file %s: lump %d (%s) of %d bytes at offset %d lies outside the file (%lld bytes)\n", filename,
                    i, PrintableName(name).c_str(), size, filepos, (long long)filesize);
        *l = SyntheticMarker("", source);
        CopyLumpName(l->name, name);
        l->size = size;
        l->handle = handle;
        l->position = filepos;
    }
    dr.check();
    Z_Free(dir);
}

void W_Reset()
{
    // W_InitMultipleFiles clears the directory but not this list, so handles pile up across builds
    // until this runs.
    for (int h : open_handles)
        close(h);
    open_handles.clear();
    lumpinfo = nullptr;
    numlumps = 0;
    lumpcache = nullptr;
}

void W_InitMultipleFiles(const char *const *filenames, const int *sources)
{
    numlumps = 0;
    lumpinfo = nullptr;
    lumpcache = nullptr;

    AddPredefinedLumps();
    // A null file list leaves just the built-in lumps, and a null sources list marks every file as
    // source_pwad.
    for (int i = 0; filenames && filenames[i]; i++)
        W_AddFile(filenames[i], sources ? sources[i] : source_pwad);
    if (!numlumps)
        I_Error("W_InitFiles: no files found");

    // Each pass moves its block to the end, so the final order is unmarked lumps, sprites, flats,
    // colormaps.
    W_CoalesceMarkedResource("S_START", "S_END", ns_sprites);
    W_CoalesceMarkedResource("F_START", "F_END", ns_flats);
    W_CoalesceMarkedResource("C_START", "C_END", ns_colormaps);

    // Sized after the passes above, which can shrink numlumps; zeroed slots mean "not cached yet".
    lumpcache = (void **)Z_Calloc((size_t)numlumps, sizeof(void *), PU_STATIC, nullptr);
    if (!lumpcache)
        I_Error("Couldn't allocate lumpcache");
    W_InitLumpHash();
}

unsigned W_LumpNameHash(const char *s)
{
    // Folding to upper case matches the case-blind comparison in W_CheckNumForName. The signed
    // char cast gives the same hash whether plain char is signed or not.
    auto up = [](char ch) -> unsigned {
        int c = (signed char)ch;
        if (c >= 'a' && c <= 'z')
            c -= 'a' - 'A';
        return (unsigned)c;
    };
    if (!s[0])
        return 0;
    unsigned h = up(s[0]);
    if (!s[1])
        return h;
    // "ab" and "AB" both give 65 * 3 + 66 = 261, and a third letter C gives 261 * 2 + 67 = 589. At
    // most 8 characters count, as in the stored names.
    h = h * 3 + up(s[1]);
    for (int i = 2; i < 8 && s[i]; i++)
        h = h * 2 + up(s[i]);
    return h;
}

int W_CheckNumForName(const char *name, int li_namespace)
{
    // An empty directory must be caught here, or the modulo below would divide by zero.
    if (numlumps <= 0 || !lumpinfo || !name)
        return -1;
    int i = lumpinfo[W_LumpNameHash(name) % (unsigned)numlumps].index;
    while (i >= 0 && (strncasecmp(lumpinfo[i].name, name, 8) || lumpinfo[i].li_namespace != li_namespace))
        i = lumpinfo[i].next;
    return i;
}

int W_GetNumForName(const char *name)
{
    int i = W_CheckNumForName(name, ns_global);
    if (i == -1)
        I_Error("W_GetNumForName: %.8s not found!", name);
    return i;
}

int W_LumpLength(int lump)
{
    if (lump < 0 || lump >= numlumps)
        I_Error("W_LumpLength: %i >= numlumps", lump);
    return lumpinfo[lump].size;
}

void W_ReadLump(int lump, void *dest)
{
    if (lump < 0 || lump >= numlumps)
        I_Error("W_ReadLump: %i >= numlumps", lump);
    const lumpinfo_t *l = lumpinfo + lump;
    // dest is left untouched for an empty lump; otherwise it must have room for W_LumpLength(lump)
    // bytes.
    if (l->size <= 0)
        return;
    if (l->data)
    {
        memcpy(dest, l->data, (size_t)l->size);
        return;
    }
    int64_t got = ReadAt(l->handle, dest, (size_t)l->size, l->position);
    if (got < l->size)
        I_Error("W_ReadLump: only read %i of %i on lump %i", (int)got, l->size, lump);
}

void *W_CacheLumpNum(int lump, int tag)
{
    if (lump < 0 || lump >= numlumps)
        I_Error("W_CacheLumpNum: %i >= numlumps", lump);
    if (!lumpcache[lump])
    {
        if (lumpinfo[lump].size <= 0)
            return nullptr;
        // The return value is ignored because the zone stores the block's address through the
        // owner pointer, &lumpcache[lump], which the next line reads.
        Z_Malloc((size_t)lumpinfo[lump].size, tag, &lumpcache[lump]);
        W_ReadLump(lump, lumpcache[lump]);
    }
    else
        Z_ChangeTag(lumpcache[lump], tag);
    return lumpcache[lump];
}

void *W_CacheLumpName(const char *name, int tag)
{
    return W_CacheLumpNum(W_GetNumForName(name), tag);
}

void WritePredefinedLumpWad(const char *filename)
{
    if (!filename || !*filename)
        return;
    std::string name = AddDefaultExtension(std::string(filename), ".wad");

    const predefined_lump_t *pre = W_PredefinedLumps();
    ByteWriter out;
    out.bytes("PWAD", 4);
    out.s32le(NUMPREDEFLUMPS);
    out.s32le(12);
    // Data follows the 12-byte header and the 16-byte entries. With two lumps it would start at
    // 44, and a first lump of 10 bytes would put the second at 54.
    int32_t pos = 12 + NUMPREDEFLUMPS * 16;
    for (int i = 0; i < NUMPREDEFLUMPS; i++)
    {
        out.s32le(pos);
        out.s32le(pre[i].size);
        out.name(pre[i].name, 8);
        pos += pre[i].size;
    }
    // Must follow the same order as the directory loop, or the offsets written there would point
    // at the wrong data.
    for (int i = 0; i < NUMPREDEFLUMPS; i++)
        if (pre[i].size)
            out.bytes(pre[i].data, (size_t)pre[i].size);

    // An existing file is replaced whole, not overwritten from its start.
    int fd = open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        I_Error("Cannot open predefined lumps wad %s for output\n", name.c_str());
    size_t done = 0;
    while (done < out.size())
    {
        ssize_t w = write(fd, out.data() + done, out.size() - done);
        if (w <= 0)
            break;
        done += (size_t)w;
    }
    // The result of close counts too, since a write error may be reported only then.
    bool closed = close(fd) == 0;
    if (done != out.size() || !closed)
        I_Error("Cannot write predefined lumps wad %s: only %zu of %zu bytes written\n", name.c_str(), done,
                out.size());
    // Success also ends in I_Error, so only a null or empty filename lets the caller carry on.
    I_Error("Predefined lumps wad, %s written, exiting\n", name.c_str());
}

void ExtractFileBase(const char *path, char *dest)
{
    const char *src = path + strlen(path);
    while (src != path && src[-1] != ':' && src[-1] != '\\' && src[-1] != '/')
        src--;
    memset(dest, 0, 8);
    int length = 0;
    while (*src && *src != '.')
    {
        // Fires on the ninth character before it is stored, so dest never receives more than 8.
        // The copy stops at the first dot: "maps/e1m1.old.wad" gives "E1M1".
        if (++length == 9)
            I_Error("Filename base of %s >8 chars", path);
        *dest++ = (char)toupper((unsigned char)*src++);
    }
}

bool HasFileExtension(const char *path)
{
    // Scans backwards, so a separator met before any dot means no extension: "dir.d/file" has
    // none.
    for (const char *p = path + strlen(path); p-- > path;)
    {
        if (*p == '/' || *p == '\\')
            return false;
        if (*p == '.')
            return true;
    }
    return false;
}

char *AddDefaultExtension(char *path, const char *ext)
{
    if (HasFileExtension(path))
        return path;
    if (*ext != '.')
        strcat(path, ".");
    return strcat(path, ext);
}

std::string AddDefaultExtension(const std::string &path, const char *ext)
{
    if (HasFileExtension(path.c_str()))
        return path;
    return path + (*ext != '.' ? "." : "") + ext;
}

char *NormalizeSlashes(char *path)
{
    if (!path || !*path)
        return path;
    size_t n = strlen(path);
    // Only one separator goes: "wads\doom\" becomes "wads/doom", and a lone "/" becomes an empty
    // string.
    if (path[n - 1] == '/' || path[n - 1] == '\\')
        path[n - 1] = 0;
    for (char *p = path; *p; ++p)
        if (*p == '\\')
            *p = '/';
    return path;
}
