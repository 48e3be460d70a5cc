/*
 * Gives fuzz runs a common base: it resets the engine's global state, stores input bytes as
 * temporary files, loads files as WADs and splits one input into pieces. Begin has to come before
 * LoadWads, because it resets the WAD state too. The files of WriteTemp share one directory per
 * process, which is removed at normal exit.
 */
#include "fz_common.h"

#include "am_map.h"
#include "d_deh.h"
#include "d_net.h"
#include "g_game.h"
#include "i_system.h"
#include "m_argv.h"
#include "m_cheat.h"
#include "m_misc.h"
#include "p_setup.h"
#include "p_spec.h"
#include "r_data.h"
#include "r_main.h"
#include "v_video.h"
#include "vornstat.h"
#include "w_wad.h"
#include "z_zone.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fuzz
{
namespace
{
std::string scratch;

void RemoveScratch()
{
    // With an error code, a failed removal is ignored rather than thrown during exit.
    std::error_code ec;
    if (!scratch.empty())
        std::filesystem::remove_all(scratch, ec);
}

const std::string &ScratchDir()
{
    if (scratch.empty())
    {
        // The process id keeps fuzzers running side by side apart.
        scratch = (std::filesystem::temp_directory_path() / ("tavlin-fuzz-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(scratch);
        std::atexit(RemoveScratch);
    }
    return scratch;
}
} // namespace

void Begin()
{
    static char arg0[] = "tavlin";
    // Static because myargv still points here after the return.
    static char *argv[] = {arg0, nullptr};
    myargc = 1;
    myargv = argv;

    I_SetErrorUnwinds(true);
    I_ResetSystem();
    // First: the automap hands its pictures back to the zone itself.
    AM_Reset();
    W_Reset();
    R_ResetView();
    R_ResetData();
    V_Reset();
    M_ResetDefaults();
    G_ResetGame();
    P_ResetPlay();
    P_ResetSpecials();
    D_ResetNet();
    D_ResetDeh();
    M_ResetCheats();
    // Last, as earlier resets may still hand memory back to the zone.
    Z_Reset();
}

void Refused()
{
    static const bool verbose = getenv("TAVLIN_FUZZ_VERBOSE") != nullptr;
    if (verbose)
        fprintf(stderr, "refused: %s\n", I_ErrorMessage());
}

// A file of the same name is overwritten; size 0 leaves an empty file.
std::string WriteTemp(const char *name, const uint8_t *data, size_t size)
{
    std::string path = ScratchDir() + "/" + name;
    FILE *f = fopen(path.c_str(), "wb");
    if (!f)
        I_Error("fuzz: cannot write %s", path.c_str());
    if (size && fwrite(data, 1, size, f) != size)
    {
        fclose(f);
        I_Error("fuzz: cannot write %s", path.c_str());
    }
    fclose(f);
    return path;
}

void LoadWads(const std::vector<std::string> &files)
{
    // names points into the strings of kept, so both stay alive until the next call replaces them.
    static std::vector<std::string> kept;
    static std::vector<const char *> names;
    static std::vector<int> sources;
    kept = files;
    names.clear();
    sources.clear();
    for (size_t i = 0; i < kept.size(); i++)
    {
        names.push_back(kept[i].c_str());
        sources.push_back(i == 0 && kept[i] == SampleIwad() ? source_iwad : source_pwad);
    }
    names.push_back(nullptr);
    sources.push_back(0);
    W_InitMultipleFiles(names.data(), sources.data());
}

const char *SampleIwad()
{
    if (const char *env = getenv("TAVLIN_FUZZ_IWAD"))
        return env;
    return TAVLIN_SAMPLE_IWAD;
}

// Each chunk is a two-byte length, low byte first, then its bytes. A length past the end is cut to
// what is left, and a single last byte is dropped: 02 00 41 42 05 00 43 gives 41 42 and 43.
std::vector<std::vector<uint8_t>> Chunks(const uint8_t *data, size_t size)
{
    std::vector<std::vector<uint8_t>> out;
    size_t p = 0;
    while (p + 2 <= size)
    {
        size_t len = data[p] | (size_t)data[p + 1] << 8;
        p += 2;
        if (len > size - p)
            len = size - p;
        out.emplace_back(data + p, data + p + len);
        p += len;
    }
    return out;
}
} // namespace fuzz
