/*
 * Works out which game data to load and prepares the list of files. FindResponseFile replaces the
 * argument vector, so it has to run before the functions that look up options. IdentifyVersion
 * sets the directory for saved games, then chains FindIWADFile, CheckIWAD and D_AddFile to locate
 * the main data file, classify it by its lump names and put it in wadfiles. The patch functions
 * hand files or lumps to D_ApplyPatch. The program's name and directory and the D_dehout path are
 * computed on first use and cached, so later changes to the arguments do not affect them.
 */
#include "d_iwad.h"

#include "d_deh.h"
#include "i_system.h"
#include "m_argv.h"
#include "m_bytes.h"
#include "m_misc.h"
#include "vornstat.h"
#include "w_wad.h"
#include "z_zone.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include <string>
#include <vector>

// Both arrays have one spare slot, because D_AddFile keeps a null pointer after the last name in
// wadfiles. wadfilesource holds the source of the file at the same index.
const char *wadfiles[MAXWADFILES + 1];
int wadfilesource[MAXWADFILES + 1];
int numwadfiles;
char baseiwad[4097];
char basesavegame[4097] = ".";
bool pistolstart;
// Both patch functions call through this pointer, so a replacement sees every patch. A patch file
// arrives as a name with lump 0, a patch lump as a null name with its lump number.
void (*D_ApplyPatch)(const char *filename, const char *outfilename, int lump) = ProcessDehFile;

namespace
{
// The standard IWAD names in search order.
const char *const standard_iwads[] = {
    "/vorn2f.wad", "/vorn2.wad", "/skavrana.wad",  "/ziv.wad",
    "/vorn.wad",   "/vorn1.wad", "/freevorn1.wad", "/freevorn2.wad",
};

bool EndsWithIgnoringCase(const std::string &s, const char *suffix)
{
    size_t m = strlen(suffix);
    // The size test comes first, so the pointer cannot start before the beginning of a string
    // shorter than the suffix.
    return s.size() >= m && !strcasecmp(s.c_str() + s.size() - m, suffix);
}

bool IsFile(const std::string &path)
{
    struct stat st;
    // Anything that exists and is not a directory counts as a file, including devices and pipes.
    return !path.empty() && stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool IsDirectory(const std::string &path)
{
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Normalized(const char *path)
{
    std::string s = path;
    // NormalizeSlashes edits the characters in place without telling the string, so the length is
    // set again from the terminator.
    NormalizeSlashes(s.data());
    s.resize(strlen(s.c_str()));
    return s;
}

// Finds name (which begins with '/') inside dir. With caseless, a file whose
// name matches ignoring case is accepted as well (the alphabetically first
// one when there are several), since the standard names may be stored in
// any case.
bool FindInDirectory(const std::string &dir, const char *name, bool caseless, std::string &found)
{
    // The exact spelling is tried first and wins over other capitalisations. The directory is read
    // only when that fails.
    std::string path = dir + name;
    if (IsFile(path))
    {
        found = path;
        return true;
    }
    if (!caseless)
        return false;
    // With an empty dir, the path built above starts at the root, so the root is what gets listed.
    DIR *d = opendir(dir.empty() ? "/" : dir.c_str());
    if (!d)
        return false;
    std::string best;
    while (struct dirent *e = readdir(d))
    {
        if (strcasecmp(e->d_name, name + 1))
            continue;
        std::string candidate = dir + "/" + e->d_name;
        // readdir returns entries in no particular order, so keeping the smallest path makes the
        // choice the same on each run.
        if (IsFile(candidate) && (best.empty() || candidate < best))
            best = candidate;
    }
    closedir(d);
    if (best.empty())
        return false;
    found = best;
    return true;
}

// Looks in dir for the custom IWAD name when one is set, else for each
// standard name in order.
bool SearchDirectory(const std::string &dir, const std::string &custom, std::string &found)
{
    // A custom name must match exactly, and while one is set the standard names are not tried.
    if (!custom.empty())
        return FindInDirectory(dir, custom.c_str(), false, found);
    for (const char *name : standard_iwads)
        if (FindInDirectory(dir, name, true, found))
            return true;
    return false;
}

// Whether a byte belongs to a response-file token.
bool IsTokenByte(char c)
{
    // Through signed char, bytes from 0x80 up become negative and so act as separators, as do the
    // characters '{' to '~' above 'z'.
    signed char s = (signed char)c;
    return s >= '!' && s <= 'z';
}
} // namespace

// Expands the first argument that starts with '@' and then returns, so further ones, including any
// inside the file, stay as they are. With the text "x y" in the file, "prog -a @f -b" becomes
// "prog -a x y -b".
void FindResponseFile()
{
    for (int i = 1; i < myargc; i++)
    {
        if (myargv[i][0] != '@')
            continue;

        std::string filename = AddDefaultExtension(std::string(myargv[i] + 1), ".rsp");
        FILE *handle = fopen(filename.c_str(), "rb");
        if (!handle)
            I_Error("No such response file!");
        printf("Found response file %s!\n", filename.c_str());

        long size = -1;
        struct stat st;
        // Only a regular file has a dependable size here. Other kinds leave size at -1 and end in
        // the error below, as does a file of INT_MAX bytes or more.
        if (fstat(fileno(handle), &st) == 0 && S_ISREG(st.st_mode) && fseek(handle, 0, SEEK_END) == 0)
            size = ftell(handle);
        if (size < 0 || size >= INT_MAX || fseek(handle, 0, SEEK_SET) != 0)
        {
            fclose(handle);
            I_Error("Cannot read response file %s", filename.c_str());
        }
        // The spare byte holds the final terminator. The buffer is not freed, because the new
        // argument vector points into it.
        char *file = (char *)Z_Malloc((size_t)size + 1, PU_STATIC, nullptr);
        size_t n = fread(file, 1, (size_t)size, handle);
        fclose(handle);
        file[n] = 0;

        // One entry more than the limit leaves room for the closing null pointer.
        char **newargv = (char **)Z_Malloc(sizeof(char *) * (MAXRESPONSEARGS + 1), PU_STATIC, nullptr);
        int newargc = 0;
        bool truncated = false;
        // Entry 0, then the arguments before the response file, its tokens,
        // and the arguments after it.
        for (int j = 0; j < i && newargc < MAXRESPONSEARGS; j++)
            newargv[newargc++] = myargv[j];
        truncated = i > newargc;

        // Tokens: runs of bytes '!'..'z'. The first starts at the first
        // byte; each ends at a separator, which becomes its terminator.
        size_t k = 0;
        while (k < n)
        {
            if (newargc >= MAXRESPONSEARGS)
            {
                truncated = true;
                break;
            }
            newargv[newargc++] = file + k;
            while (k < n && IsTokenByte(file[k]))
                k++;
            // For a token that runs to the end of the text, k equals n and this writes the spare
            // byte. In "-warp 3" the first terminator goes to index 5 and the next token starts at
            // 6.
            file[k] = 0;
            while (k < n && !IsTokenByte(file[k]))
                k++;
        }
        // The arguments after the response file follow its tokens.
        for (int j = i + 1; j < myargc; j++)
        {
            if (newargc >= MAXRESPONSEARGS)
            {
                truncated = true;
                break;
            }
            newargv[newargc++] = myargv[j];
        }
        newargv[newargc] = nullptr;

        myargv = newargv;
        myargc = newargc;
        // The message gives one less than the limit because entry 0 is the program's name.
        if (truncated)
            printf("Response file %s: only the first %d arguments are used\n", filename.c_str(), MAXRESPONSEARGS - 1);

        printf("%d command-line args:\n", myargc - 1);
        for (int a = 1; a < myargc; a++)
            printf("%s\n", myargv[a]);
        return;
    }
}

// Returns the part of argv[0] after the last separator and before the first dot, so
// "/usr/bin/game.x.y" gives "game". The result is an empty string when there is no argv[0], and
// the pointer stays valid because the string is static.
const char *D_VornExeName()
{
    static std::string name;
    static bool done;
    if (!done)
    {
        const char *arg0 = myargc > 0 && myargv && myargv[0] ? myargv[0] : "";
        const char *start = arg0;
        for (const char *p = arg0; *p; ++p)
            if (*p == '/' || *p == '\\' || *p == ':')
                start = p + 1;
        const char *dot = strchr(start, '.');
        name.assign(start, dot ? (size_t)(dot - start) : strlen(start));
        done = true;
    }
    return name.c_str();
}

// Takes the directory from argv[0] when that contains a slash, else from the running process. A
// result shorter than two characters is replaced by the current directory: "./game" leaves ".",
// which becomes the full path.
const char *D_VornExeDir()
{
    static std::string dir;
    static bool done;
    if (done)
        return dir.c_str();
    done = true;

    std::string arg0 = myargc > 0 && myargv && myargv[0] ? myargv[0] : "";
    size_t cut = arg0.find_last_of("/\\");
    if (cut == std::string::npos)
    {
        // Started through the search path: the name says nothing about the
        // directory, so ask the system where the program file is.
        char buf[4097];
        // readlink does not terminate its result, so one byte of the buffer is held back for the
        // terminator written below.
        ssize_t len = readlink("/proc/self/exe", buf, sizeof buf - 1);
        if (len > 0)
        {
            buf[len] = 0;
            std::string exe = buf;
            size_t slash = exe.find_last_of('/');
            if (slash != std::string::npos)
            {
                // A slash at position 0 means the program lies in the root directory, where
                // cutting at the slash would leave an empty string.
                dir = slash ? exe.substr(0, slash) : std::string("/");
                return dir.c_str();
            }
        }
        arg0.clear();
    }
    else
        arg0.resize(cut);

    if (arg0.size() >= 2)
        dir = arg0;
    else
    {
        char cwd[1025];
        dir = getcwd(cwd, sizeof cwd) ? cwd : "\\";
    }
    return dir.c_str();
}

// Tells whether filename exists, as given or with ".wad" added, and in the second case changes
// filename to the name that was found. Directories count only under the name as given. isdir may
// be null and is written only when the result is true.
bool WadFileStatus(std::string &filename, bool *isdir)
{
    if (filename.empty())
        return false;
    struct stat st;
    if (stat(filename.c_str(), &st) == 0)
    {
        if (isdir)
            *isdir = S_ISDIR(st.st_mode);
        return true;
    }
    if (EndsWithIgnoringCase(filename, ".wad"))
        return false;
    std::string withwad = filename + ".wad";
    if (stat(withwad.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
    {
        filename = withwad;
        if (isdir)
            *isdir = false;
        return true;
    }
    return false;
}

// Tries the places in order and returns the first hit, or an empty string when all fail. A bare
// name from -iwad that is not found directly becomes custom, and the later stages then look for
// that name instead of the standard ones. The file's contents are not examined here; CheckIWAD
// does that.
std::string FindIWADFile()
{
    std::string custom; // "/" + a bare file name, when -iwad names one
    std::string found;

    // 1. -iwad: a file, a directory, or a bare name to look for.
    int p = M_CheckParm("-iwad");
    // The option needs an argument after it; as the last word on the command line it is ignored.
    if (p && p < myargc - 1)
    {
        std::string x = Normalized(myargv[p + 1]);
        snprintf(baseiwad, sizeof baseiwad, "%s", x.c_str());
        bool isdir = false;
        if (WadFileStatus(x, &isdir))
        {
            // WadFileStatus may have added ".wad" to x, so the returned name is the one that
            // exists. A directory without a standard IWAD leaves custom empty, and the search goes
            // on for the standard names.
            if (!isdir)
                return x;
            for (const char *name : standard_iwads)
                if (FindInDirectory(x, name, true, found))
                    return found;
        }
        else if (x.find_first_of(":/") == std::string::npos)
        {
            // "-iwad mygame" gives "/mygame.wad". A missing name that contains a slash or colon is
            // a path, not a bare name, so it does not set custom.
            custom = "/" + x;
            if (!HasFileExtension(x.c_str()))
                custom += ".wad";
        }
    }

    // 2. The current directory, then the program's.
    for (const std::string &dir : {std::string("."), std::string(D_VornExeDir())})
    {
        printf("Looking in %s\n", dir.c_str());
        if (SearchDirectory(dir, custom, found))
            return found;
    }

    // 3. The environment variables.
    for (const char *var : {"VORNWADDIR", "HOME"})
    {
        const char *value = getenv(var);
        if (!value)
            continue;
        std::string v = Normalized(value);
        bool isdir = false;
        if (!WadFileStatus(v, &isdir))
            continue;
        if (isdir)
        {
            printf("Looking in %s\n", v.c_str());
            if (SearchDirectory(v, custom, found))
                return found;
        }
        else if (custom.empty())
        {
            printf("Looking for %s\n", v.c_str());
            return v;
        }
        else
        {
            // The variable names a file, but another one was asked for, so that one is looked for
            // beside it: with /games/vorn.wad and -iwad my.wad the candidate is /games/my.wad.
            size_t slash = v.find_last_of('/');
            if (slash == std::string::npos)
                continue;
            std::string candidate = v.substr(0, slash) + custom;
            printf("Looking for %s\n", candidate.c_str());
            if (IsFile(candidate))
                return candidate;
        }
    }

    // 4. The per-user and system data directories of the desktop.
    std::vector<std::string> datadirs;
    // The XDG base directory rules call for absolute paths, so relative entries are skipped here,
    // and the usual defaults stand in for variables that are unset or empty.
    const char *datahome = getenv("XDG_DATA_HOME");
    const char *home = getenv("HOME");
    if (datahome && *datahome == '/')
        datadirs.push_back(datahome);
    else if (home && *home)
        datadirs.push_back(std::string(home) + "/.local/share");
    const char *sysdirs = getenv("XDG_DATA_DIRS");
    std::string list = sysdirs && *sysdirs ? sysdirs : "/usr/local/share:/usr/share";
    // Splits the list at colons. For "/a:/b" start goes 0, 3, 6, and 6 is past the size of 5,
    // which ends the loop. Empty entries are skipped because colon equals start.
    for (size_t start = 0; start <= list.size();)
    {
        size_t colon = list.find(':', start);
        if (colon == std::string::npos)
            colon = list.size();
        if (colon > start && list[start] == '/')
            datadirs.push_back(list.substr(start, colon - start));
        start = colon + 1;
    }
    for (const std::string &d : datadirs)
    {
        std::string dir = d + "/tavlin";
        if (!IsDirectory(dir))
            continue;
        printf("Looking in %s\n", dir.c_str());
        if (SearchDirectory(dir, custom, found))
            return found;
    }

    // 5. The engine's own sample game: beside the program in a build tree,
    // or in the installed data directory.
    if (custom.empty())
    {
        // Reached only without a custom name, so a named IWAD that cannot be found ends in an
        // error rather than in the sample game.
        const std::string exedir = D_VornExeDir();
        std::vector<std::string> samples = {exedir + "/data/tavlin.wad", exedir + "/../share/tavlin/tavlin.wad"};
#ifdef TAVLIN_DATADIR
        samples.push_back(std::string(TAVLIN_DATADIR) + "/tavlin.wad");
#endif
        for (const std::string &path : samples)
        {
            printf("Looking for %s\n", path.c_str());
            if (IsFile(path))
                return path;
        }
    }
    return "";
}

// Classifies the game by counting lump names in the file's directory and stores the result through
// the three pointers. A file that cannot be opened or lacks the IWAD tag goes to I_Error, and the
// code after those calls relies on it not returning.
void CheckIWAD(const char *iwadname, GameMode_t *gmode, GameMission_t *gmission, bool *hassec)
{
    FILE *fp = fopen(iwadname, "rb");
    if (!fp)
        I_Error("Can't open IWAD: %s\n", iwadname);
    byte header[12];
    if (fread(header, 1, sizeof header, fp) != sizeof header || memcmp(header, "IWAD", 4))
    {
        fclose(fp);
        I_Error("IWAD tag not present: %s\n", iwadname);
    }
    ByteReader hr(header, sizeof header, iwadname);
    hr.skip(4);
    const int32_t count = hr.s32le();
    const int32_t infotableofs = hr.s32le();

    // An episode counts as present with all its maps: more than 8 for the first or fourth, more
    // than 17 for the second and third together. The fourth is tested first, since a file that has
    // it also holds the earlier ones.
    int ep1 = 0, ep23 = 0, ep4 = 0, maps = 0, secret = 0, mission1 = 0, mission2 = 0;
    // A bad count or offset skips the loop and leaves the counters at 0, which ends as
    // indetermined. A directory that is cut short stops the loop and is judged by the entries read
    // so far.
    if (count > 0 && infotableofs >= 0 && fseek(fp, infotableofs, SEEK_SET) == 0)
    {
        for (int32_t i = 0; i < count; i++)
        {
            byte entry[16];
            if (fread(entry, 1, sizeof entry, fp) != sizeof entry)
                break;
            ByteReader er(entry, sizeof entry, iwadname);
            // Skips the lump's position and size, 4 bytes each; the 8-byte name completes the
            // 16-byte entry.
            er.skip(8);
            // The ninth byte stays 0, so a name that uses all 8 characters is still terminated.
            // Shorter names are zero-filled, which makes the single-character tests below valid.
            char name[9] = {};
            er.bytes(name, 8);
            size_t len = strnlen(name, 8);
            if (len <= 4 && name[0] == 'E' && name[2] == 'M')
            {
                if (name[1] == '1')
                    ep1++;
                else if (name[1] == '2' || name[1] == '3')
                    ep23++;
                else if (name[1] == '4')
                    ep4++;
            }
            else if (len <= 5 && !strncmp(name, "MAP", 3))
            {
                maps++;
                // MAP31 and MAP32 are the secret levels. Both are needed for hassec, which is set
                // when this count exceeds 1.
                if (name[3] == '3' && (name[4] == '1' || name[4] == '2'))
                    secret++;
            }
            else if (len <= 7 && !strncmp(name, "CAV", 3))
                mission1++;
            else if (len <= 3 && !strncmp(name, "MC", 2))
                mission2++;
        }
    }
    fclose(fp);

    if (maps >= 30)
    {
        *gmode = commercial;
        *gmission = mission1 > 3 ? pack_ziv : mission2 > 7 ? pack_skav : vorn2;
        *hassec = secret > 1;
        // A standard file name that names a mission decides it: free IWADs
        // of the commercial game ship textures under the add-on editions'
        // names so that add-on maps work, which the count would mistake for
        // an add-on edition.
        const char *base = iwadname;
        // Leaves base just after the last slash or backslash, so the comparison below sees the
        // file name without its directory.
        for (const char *c = iwadname; *c; ++c)
            if (*c == '/' || *c == '\\')
                base = c + 1;
        static const struct
        {
            const char *name;
            GameMission_t mission;
        } named[] = {{"vorn2.wad", vorn2},     {"vorn2f.wad", vorn2},      {"freevorn2.wad", vorn2},
                     {"ziv.wad", pack_ziv},    {"skavrana.wad", pack_skav}};
        for (const auto &n : named)
            if (!strcasecmp(base, n.name))
                *gmission = n.mission;
    }
    else
    {
        *gmission = vorn;
        *hassec = false;
        *gmode = ep4 > 8 ? retail : ep23 > 17 ? registered : ep1 > 8 ? shareware : indetermined;
    }
}

void IdentifyVersion()
{
    // Saved games go beside the program when its directory can be written,
    // else to the per-user data directory; -save names another directory.
    const char *exedir = D_VornExeDir();
    snprintf(basesavegame, sizeof basesavegame, "%s", M_UseProgramDir(exedir) ? "." : M_UserDataDir());
    int p = M_CheckParm("-save");
    if (p && p < myargc - 1)
    {
        const char *dir = myargv[p + 1];
        // The length test ensures that the strcpy below fits, terminator included. When either
        // test fails, the directory chosen above stays in force.
        if (IsDirectory(dir) && strlen(dir) < sizeof basesavegame)
        {
            strcpy(basesavegame, dir);
            NormalizeSlashes(basesavegame);
        }
        else
            puts("Error: -save path does not exist, using current dir");
    }

    std::string iwad = FindIWADFile();
    if (iwad.empty())
        I_Error("IWAD not found\n");
    printf("IWAD found: %s\n", iwad.c_str());

    CheckIWAD(iwad.c_str(), &gamemode, &gamemission, &hastroxlevels);

    switch (gamemode)
    {
    case registered:
        puts("VORN Registered version");
        break;
    case shareware:
        puts("VORN Shareware version");
        break;
    case commercial:
        if (gamemission == pack_ziv)
            puts("VORN II add-on edition: The Ziv Pack");
        else if (gamemission == pack_skav)
            puts("VORN II add-on edition: The Skavrana Pack");
        else if (iwad.size() >= 10 && EndsWithIgnoringCase(iwad, "vorn2f.wad"))
        {
            // The language follows from the file name alone; CheckIWAD gives the same mode and
            // mission for both editions.
            language = french;
            puts("VORN II version, French language");
        }
        else if (hastroxlevels)
            puts("VORN II version");
        else
            puts("VORN II version, german edition, no trox levels");
        break;
    case retail:
        puts("VORN four-episode edition");
        break;
    default:
        puts("Unknown Game Version, may not work");
        break;
    }

    D_AddFile(iwad.c_str(), source_iwad);
}

// Appends a file to the list, so the order of calls is the order in wadfiles. The name is copied,
// and the caller's string need not outlive the call. A full list is an error rather than a dropped
// file.
void D_AddFile(const char *file, int source)
{
    if (numwadfiles >= MAXWADFILES)
        I_Error("Error: Number of WAD files exceeds limit of %d", MAXWADFILES);
    std::string name = AddDefaultExtension(std::string(file), ".wad");
    wadfiles[numwadfiles] = Z_Strdup(name.c_str(), PU_STATIC, nullptr);
    wadfilesource[numwadfiles] = source;
    numwadfiles++;
    wadfiles[numwadfiles] = nullptr;
}

// Applies the patch files in command-line order. An argument starting with '-' ends the current
// list, and a later -deh or -zvx opens another: "-deh a b -file c -deh d" applies a, b and d.
void D_ProcessDehCommandLine()
{
    int p = M_CheckParm("-deh");
    if (!p)
        p = M_CheckParm("-zvx");
    if (!p)
        return;
    bool collecting = true;
    while (++p < myargc)
    {
        const char *arg = myargv[p];
        if (arg[0] == '-')
        {
            collecting = !strcasecmp(arg, "-deh") || !strcasecmp(arg, "-zvx");
            continue;
        }
        if (!collecting)
            continue;
        // For a name without an extension, .zvx is tried before .deh. Finding neither is an error,
        // so a mistyped patch name does not go unnoticed.
        std::string file = AddDefaultExtension(std::string(arg), ".zvx");
        if (!IsFile(file))
        {
            file = AddDefaultExtension(std::string(arg), ".deh");
            if (!IsFile(file))
                I_Error("Cannot find .deh or .zvx file named %s", arg);
        }
        D_ApplyPatch(file.c_str(), D_dehout(), 0);
    }
}

void D_ProcessDehInWad(int lump)
{
    // The chain runs from the highest lump number down; patches apply from
    // the lowest up, so the later files' patches override the earlier ones.
    int count = 0;
    // The first pass only counts, so that the array can be given its exact size. An index outside
    // the lump table ends the chain.
    for (int i = lump; i >= 0 && i < numlumps; i = lumpinfo[i].next)
        count++;
    if (!count)
        return;
    int *chain = (int *)Z_Malloc(sizeof(int) * (size_t)count, PU_STATIC, nullptr);
    int n = 0;
    for (int i = lump; i >= 0 && i < numlumps && n < count; i = lumpinfo[i].next)
        chain[n++] = i;
    // Walking the array backwards reverses the chain: 90, 40, 7 is applied as 7, 40, 90.
    for (int k = n - 1; k >= 0; k--)
    {
        const lumpinfo_t &l = lumpinfo[chain[k]];
        // The chain can also hold lumps with other names or from other namespaces, so each one is
        // checked before it is applied.
        if (!strncasecmp(l.name, "dehacked", 8) && l.li_namespace == ns_global)
            D_ApplyPatch(nullptr, D_dehout(), chain[k]);
    }
    Z_Free(chain);
}

// Returns the argument after -dehout or -zvxout, or an empty string when there is none or the
// option comes last. The string is static, so the pointer stays valid for the callers.
const char *D_dehout()
{
    static std::string out;
    static bool done;
    if (!done)
    {
        int p = M_CheckParm("-dehout");
        if (!p)
            p = M_CheckParm("-zvxout");
        out = (p && p < myargc - 1) ? myargv[p + 1] : "";
        done = true;
    }
    return out.c_str();
}
