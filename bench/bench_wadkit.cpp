// Map compiler speed: a generated map of about 2,000 sectors, compiled in
// full (geometry, nodes, blockmap, REJECT from sight). Target: under 1 s.
#include "wadkit/fixtures.h"
#include "wadkit/mapcompile.h"
#include "wadkit/nodebuild.h"

#include <benchmark/benchmark.h>

using namespace wadkit;

static void BM_CompileGrid2000(benchmark::State &state)
{
    MapBuilder b = fixture::grid_map(44, 44, 7); // about 2,030 sectors
    size_t sectors = 0, segs = 0;
    for (auto _ : state)
    {
        MapData m = compile_map(b.desc());
        sectors = m.sectors.size();
        segs = m.segs.size();
        benchmark::DoNotOptimize(m.nodes.data());
    }
    state.counters["sectors"] = double(sectors);
    state.counters["segs"] = double(segs);
}
BENCHMARK(BM_CompileGrid2000)->Unit(benchmark::kMillisecond);

static void BM_NodesOnlyGrid2000(benchmark::State &state)
{
    CompileOptions o;
    o.nodes = false;
    o.blockmap = false;
    o.reject = RejectMode::all_visible;
    MapData base = compile_map(fixture::grid_map(44, 44, 7).desc(), o);
    for (auto _ : state)
    {
        MapData m = base;
        build_nodes(m);
        benchmark::DoNotOptimize(m.nodes.data());
    }
}
BENCHMARK(BM_NodesOnlyGrid2000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
