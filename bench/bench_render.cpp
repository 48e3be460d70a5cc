// Renderer speed: a busy generated map (the WAD toolkit's grid map of 24 x 24
// cells with pillars, nested sectors and split edges, plus sprites standing
// in many sectors, some translucent) rendered from a fixed sequence of views
// at 320 x 200 on one core. Reports frames per second ("fps") and the time
// per frame.
//
//   tavlin_bench --benchmark_filter=BM_Render
//
// With TAVLIN_BENCH_SHOT=<file.bmp> the last frame drawn is written to that
// file (to look at what was measured).
#include "d_player.h"
#include "g_game.h"
#include "i_system.h"
#include "m_argv.h"
#include "m_misc.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "r_data.h"
#include "r_main.h"
#include "r_plane.h"
#include "r_sky.h"
#include "r_things.h"
#include "v_video.h"
#include "vorndef.h"
#include "vornstat.h"
#include "w_wad.h"
#include "wadkit/fixtures.h"
#include "wadkit/picture.h"
#include "z_zone.h"

#include "bench_util.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <vector>

using namespace wadkit;

namespace
{
const char *const bench_sprites[] = {"BNCH", nullptr};

struct View
{
    fixed_t x, y;
    angle_t angle;
};
} // namespace

namespace
{
std::vector<View> views;
std::deque<mobj_t> things;
mobj_t viewmo;

void Render(const View &v)
{
    player_t &p = players[0];
    p.mo = &viewmo;
    viewmo.x = v.x;
    viewmo.y = v.y;
    viewmo.angle = v.angle;
    viewmo.subsector = R_PointInSubsector(v.x, v.y);
    p.viewz = viewmo.subsector->sector->floorheight + 41 * FIXED_ONE;
    R_RenderPlayerView(&p);
}

// Loads the map and the renderer once; false when no viewpoint was found.
bool Setup(int cols, int rows)
{
    static bool done, ok;
    if (done)
        return ok;
    done = true;
    static char arg0[] = "tavlin_bench";
    static char *argv[] = {arg0, nullptr};
    myargc = 1;
    myargv = argv;
    Z_Init();
    I_GetTime = [] { return 0; }; // no tics are due while frames are drawn

    Wad wad = fixture::make_wad(fixture::grid_map(cols, rows, 12345));
    // Sprite frames: a thing with eight rotations.
    wad.marker("S_START");
    for (int r = 1; r <= 8; r++)
    {
        Image img(32, 56, (uint8_t)(r * 16 + 8));
        for (int y = 0; y < 20; y++)
            for (int x = 0; x < 32; x++)
                if ((x - 16) * (x - 16) + (y - 10) * (y - 10) > 90)
                    img.clear(x, y);
        char name[9];
        snprintf(name, sizeof name, "BNCHA%d", r);
        wad.add(name, encode_picture(img, 16, 56));
    }
    wad.marker("S_END");
    std::string path = fixture::write_temp(wad, "bench_render");
    const char *files[] = {path.c_str(), nullptr};
    const int sources[] = {source_pwad, 0};
    W_InitMultipleFiles(files, sources);

    screenblocks = 11; // 320 x 200
    translucency = 1;
    R_Init();
    R_InitSprites(bench_sprites);
    static std::vector<byte> frame(SCREENWIDTH * SCREENHEIGHT);
    screens[0] = frame.data();
    R_ExecuteSetViewSize();

    gamemode = commercial;
    precache = false;
    P_SetupLevel(1, 1, 0, sk_medium);
    skyflatnum = R_FlatNumForName("F_SKY1");
    skytexture = R_TextureNumForName("SKY1");

    // Viewpoints: 24 units in front of every 7th seg's middle, inside its
    // sector with room for the eye, looking along the seg, across it and
    // back; one thing in front of every 3rd seg.
    for (int i = 0; i < numsegs; i++)
    {
        const seg_t *sg = &segs[i];
        fixed_t mx = sg->v1->x / 2 + sg->v2->x / 2, my = sg->v1->y / 2 + sg->v2->y / 2;
        angle_t normal = sg->angle - ANGLE_90; // into the front side
        fixed_t px = mx + FixedMul(24 * FIXED_ONE, finecosine[normal >> ANGLE_TO_FINE_SHIFT]);
        fixed_t py = my + FixedMul(24 * FIXED_ONE, finesine[normal >> ANGLE_TO_FINE_SHIFT]);
        subsector_t *ss = R_PointInSubsector(px, py);
        sector_t *sec = ss->sector;
        if (sec != sg->frontsector || sec->ceilingheight - sec->floorheight < 56 * FIXED_ONE)
            continue;
        if (i % 3 == 0)
        {
            things.emplace_back();
            mobj_t *mo = &things.back();
            mo->x = px;
            mo->y = py;
            mo->z = sec->floorheight;
            mo->angle = (angle_t)i * 0x9e3779b9u;
            mo->sprite = (spritenum_t)0;
            mo->subsector = ss;
            mo->flags = (i % 9 == 0) ? (int32_t)MF_TRANSLUCENT : 0;
            mo->snext = sec->thinglist;
            sec->thinglist = mo;
        }
        if (i % 7 == 0)
            for (angle_t turn : {0u, ANGLE_90, ANGLE_180 + ANGLE_45})
                views.push_back({px, py, normal + ANGLE_180 + turn});
    }
    for (const View &v : views) // warm-up: caches, composites, array growth
        Render(v);
    ok = !views.empty();
    printf("map %dx%d cells: %d sectors, %d lines, %d segs, %d subsectors, %zu things; %zu views\n", cols, rows,
           numsectors, numlines, numsegs, numsubsectors, things.size(), views.size());
    return ok;
}
} // namespace

static void BM_RenderBusyMap(benchmark::State &state)
{
    if (!Setup(24, 24))
    {
        state.SkipWithError("no viewpoints");
        return;
    }
    size_t f = 0;
    int64_t planes = 0;
    for (auto _ : state)
    {
        Render(views[f++ % views.size()]);
        planes += R_CountPlanes();
    }
    state.counters["fps"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    state.counters["visplanes"] = benchmark::Counter((double)planes / (double)state.iterations());
    // A digest of every view's frame (outside the timing), to compare the
    // pictures of two builds.
    uint32_t digest = 2166136261u;
    for (const View &v : views)
    {
        Render(v);
        digest = FrameDigest(digest, screens[0]);
    }
    state.counters["digest"] = digest;
    if (const char *shot = getenv("TAVLIN_BENCH_SHOT"))
        R_WriteScreenBMP(shot, screens[0], (const byte *)W_CacheLumpName("PLAYPAL", PU_CACHE));
}
BENCHMARK(BM_RenderBusyMap)->Unit(benchmark::kMillisecond)->MinTime(2.0);
