// makesample: writes the sample game's data files.
//
//   makesample OUTDIR [--preview DIR]
//
// OUTDIR receives tavlin.wad (the game) and tavlin-bench.wad (benchmark and
// stress maps). With --preview, DIR receives PNG sheets of every picture,
// texture, flat and sprite, and a plan of every map, for checking by eye.
//
// OUTDIR also receives tavlin.png, the program's desktop icon.
//
// The title loop's demos are recorded last, with the engine playing the
// game just made (written first without them to OUTDIR/tavlin-nodemos.wad,
// removed afterwards); they go into tavlin.wad before the maps, and the
// world checksums seen while recording go to OUTDIR/demos.checksums.
#include "sg_demos.h"
#include "sg_game.h"
#include "sg_icon.h"
#include "sg_preview.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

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
        w.bench.save(outdir + "/tavlin-bench.wad");
        samplegame::write_png(outdir + "/tavlin.png", samplegame::to_rgb(samplegame::icon()));

        std::string base = outdir + "/tavlin-nodemos.wad";
        w.game.save(base);
        std::vector<samplegame::RecordedDemo> demos = samplegame::record_demos(base);
        std::remove(base.c_str());
        int at = w.game.index_of("MAP01");
        if (at < 0)
            at = (int)w.game.lumps.size();
        for (const samplegame::RecordedDemo &d : demos)
            w.game.lumps.insert(w.game.lumps.begin() + at++, wadkit::Lump{d.lump, d.data});
        w.game.save(outdir + "/tavlin.wad");

        std::string sums = outdir + "/demos.checksums";
        std::ofstream f(sums, std::ios::binary);
        f << samplegame::demo_checksum_text(demos);
        if (!f.flush())
            throw std::runtime_error("cannot write " + sums);
    }
    catch (const std::exception &e)
    {
        std::fprintf(stderr, "makesample: %s\n", e.what());
        return 1;
    }
    return 0;
}
