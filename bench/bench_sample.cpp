// Benchmarks on the sample game's data (build/data): the renderer on the
// benchmark map (a wide, busy sky plaza seen from a balcony), the simulation
// on the stress map (thousands of monsters), and loading a large map.
//
//   tavlin_bench --benchmark_filter=BM_RenderSamplePlaza
//   tavlin_bench --benchmark_filter=BM_TickStressMap
//   tavlin_bench --benchmark_filter=BM_LoadLargeMap
//
// Each benchmark sets up the engine's global state for itself: run one per
// process (a filter), as above.
#include "d_player.h"
#include "g_game.h"
#include "i_system.h"
#include "info.h"
#include "m_argv.h"
#include "m_misc.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "p_tick.h"
#include "r_data.h"
#include "r_main.h"
#include "r_sky.h"
#include "v_video.h"
#include "vornstat.h"
#include "w_wad.h"
#include "wadkit/fixtures.h"
#include "z_zone.h"

#include "bench_util.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
const std::string data_dir = TAVLIN_DATA_DIR;

// Opens the sample IWAD and the benchmark PWAD and loads bench map `map`.
void LoadBenchMap(int map, bool graphics)
{
    static char arg0[] = "tavlin_bench";
    static char *argv[] = {arg0, nullptr};
    myargc = 1;
    myargv = argv;
    Z_Init();
    static std::string iwad = data_dir + "/tavlin.wad", pwad = data_dir + "/tavlin-bench.wad";
    static const char *names[] = {iwad.c_str(), pwad.c_str(), nullptr};
    static const int sources[] = {source_iwad, source_pwad, 0};
    W_InitMultipleFiles(names, sources);
    I_GetTime = [] { return 0; }; // no tics are due while frames are drawn
    gamemode = commercial;
    precache = false;
    if (graphics)
    {
        static std::vector<byte> frame(SCREENWIDTH * SCREENHEIGHT);
        screenblocks = 11; // 320 x 200
        R_Init();
        P_Init();
        screens[0] = frame.data();
        R_ExecuteSetViewSize();
    }
    playeringame[0] = true;
    players[0].playerstate = PST_REBORN;
    gameskill = sk_hard;
    gamemap = map;
    P_SetupLevel(1, map, 0, sk_hard);
    if (graphics)
    {
        skyflatnum = R_FlatNumForName("F_SKY1");
        skytexture = R_TextureNumForName("SKY1");
    }
}
} // namespace

// The player's view from the balcony turning through a full circle in 256
// steps: a fixed sequence of 256 frames.
static void BM_RenderSamplePlaza(benchmark::State &state)
{
    LoadBenchMap(1, true);
    player_t &p = players[0];
    if (!p.mo)
    {
        state.SkipWithError("the benchmark map has no player start");
        return;
    }
    p.viewz = p.mo->z + VIEWHEIGHT;
    const angle_t start = p.mo->angle;
    for (int i = 0; i < 256; i++) // warm-up: caches, composites, array growth
    {
        p.mo->angle = start + (angle_t)i * (ANGLE_MAX / 256);
        R_RenderPlayerView(&p);
    }
    unsigned f = 0;
    for (auto _ : state)
    {
        p.mo->angle = start + (angle_t)(f++ % 256) * (ANGLE_MAX / 256);
        R_RenderPlayerView(&p);
    }
    state.counters["fps"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    state.counters["sectors"] = numsectors;
    // A digest of the 256 frames (outside the timing), to compare the
    // pictures of two builds.
    uint32_t digest = 2166136261u;
    for (int i = 0; i < 256; i++)
    {
        p.mo->angle = start + (angle_t)i * (ANGLE_MAX / 256);
        R_RenderPlayerView(&p);
        digest = FrameDigest(digest, screens[0]);
    }
    state.counters["digest"] = digest;
    if (const char *shot = getenv("TAVLIN_BENCH_SHOT"))
        R_WriteScreenBMP(shot, screens[0], (const byte *)W_CacheLumpName("PLAYPAL", PU_CACHE));
}
BENCHMARK(BM_RenderSamplePlaza)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One level tic of the stress map with every monster awake and chasing the
// player (who cannot be hurt, so the chase never ends), or with only a
// share of them (the argument, in per cent; the others are removed at the
// start). `awake` is the mean number of monsters chasing over the run.
static void BM_TickStressMap(benchmark::State &state)
{
    LoadBenchMap(2, false);
    player_t &p = players[0];
    if (!p.mo)
    {
        state.SkipWithError("the stress map has no player start");
        return;
    }
    p.cheats |= CF_GODMODE;
    demo_version = 203; // a new game's rules: monsters go back to a remembered enemy
    compatibility = 0;
    const int share = (int)state.range(0);
    int monsters = 0, seen = 0;
    for (thinker_t *th = thinkercap.next; th != &thinkercap;)
    {
        thinker_t *next = th->next;
        mobj_t *mo = (mobj_t *)th;
        if (th->function == P_MobjThinker && (mo->flags & MF_COUNTKILL))
        {
            // Keep `share` of every hundred, spread evenly over the map.
            if ((seen++ * share) % 100 < share)
            {
                P_SetTarget(&mo->target, p.mo);
                P_SetMobjState(mo, mo->info->seestate);
                monsters++;
            }
            else
                P_RemoveMobj(mo);
        }
        th = next;
    }
    auto Awake = [] {
        int awake = 0;
        for (thinker_t *th = thinkercap.next; th != &thinkercap; th = th->next)
        {
            const mobj_t *mo = (const mobj_t *)th;
            if (th->function == P_MobjThinker && (mo->flags & MF_COUNTKILL) && mo->health > 0 && mo->target &&
                mo->state != &states[mo->info->spawnstate] &&
                mo->state != &states[states[mo->info->spawnstate].nextstate])
                awake++;
        }
        return awake;
    };
    // Awake monsters, counted every 35 tics (outside the timing).
    int64_t awake = 0, samples = 0, tic = 0;
    for (auto _ : state)
    {
        P_Ticker();
        if (++tic % 35 == 0)
        {
            state.PauseTiming();
            awake += Awake();
            samples++;
            state.ResumeTiming();
        }
    }
    state.counters["monsters"] = monsters;
    state.counters["awake"] = samples ? (double)awake / (double)samples : Awake();
    state.counters["tics/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}
// Ten seconds of game time from the wake-up: the crowd presses toward the
// player, and its infighting thins it (the dead are not counted awake).
BENCHMARK(BM_TickStressMap)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(350);

// P_SetupLevel on a generated map of more than 10,000 lines, its blockmap and
// REJECT included.
static void BM_LoadLargeMap(benchmark::State &state)
{
    static char arg0[] = "tavlin_bench";
    static char *argv[] = {arg0, nullptr};
    myargc = 1;
    myargv = argv;
    Z_Init();
    wadkit::Wad wad = wadkit::fixture::make_wad(wadkit::fixture::grid_map(45, 45, 777));
    static std::string path = wadkit::fixture::write_temp(wad, "bench_load");
    static const char *names[] = {path.c_str(), nullptr};
    static const int sources[] = {source_pwad, 0};
    W_InitMultipleFiles(names, sources);
    gamemode = commercial;
    precache = false;
    for (auto _ : state)
        P_SetupLevel(1, 1, 0, sk_medium);
    state.counters["lines"] = numlines;
    state.counters["sectors"] = numsectors;
}
BENCHMARK(BM_LoadLargeMap)->Unit(benchmark::kMillisecond)->MinTime(1.0);
