// makesample: writes the sample game's data files.
//
//   makesample OUTDIR [--preview DIR]
//
// OUTDIR receives tavlin.wad (the game) and tavlin-bench.wad (benchmark and
// stress maps). With --preview, DIR receives PNG sheets of every picture,
// texture, flat and sprite, and a plan of every map, for checking by eye.
#include "sg_game.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char **argv)
{
    std::string outdir, preview;
    for (int i = 1; i < argc; i++)
    {
        if (!std::strcmp(argv[i], "--preview") && i + 1 < argc)
            preview = argv[++i];
        else if (argv[i][0] != '-' && outdir.empty())
            outdir = argv[i];
        else
        {
            std::fprintf(stderr, "usage: makesample OUTDIR [--preview DIR]\n");
            return 2;
        }
    }
    if (outdir.empty())
    {
        std::fprintf(stderr, "usage: makesample OUTDIR [--preview DIR]\n");
        return 2;
    }
    try
    {
        samplegame::SampleWads w = samplegame::build_sample(!preview.empty() ? preview : std::string());
        w.game.save(outdir + "/tavlin.wad");
        w.bench.save(outdir + "/tavlin-bench.wad");
    }
    catch (const std::exception &e)
    {
        std::fprintf(stderr, "makesample: %s\n", e.what());
        return 1;
    }
    return 0;
}
