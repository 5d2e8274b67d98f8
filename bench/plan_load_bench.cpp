// Loading the whole world's navigation data (the cache that scripts/navdata.sh fills,
// or --navdata's lookup order) from its text files and from its index, the floor of
// inflating the files alone, and looking a route up and planning it once loaded.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "plan/flight_plan.h"
#include "plan/nav_data.h"
#include "plan/nav_data_cache.h"
#include "plan/route.h"

namespace {

bool WorldFiles(NavDataFiles* files) {
    std::string dir;
    return LocateNavData("", files, &dir);
}

const NavData& World() {
    static NavData data;
    static bool loaded = false;
    if (!loaded) {
        NavDataFiles files;
        std::string error;
        if (WorldFiles(&files)) LoadNavData(files, &data, &error);
        loaded = true;
    }
    return data;
}

// Decompressing and reading apt.dat, nav.dat, fix.dat and awy.dat, and sorting the
// look-ups: what a run without the index pays.
void BM_LoadWorldNavData(benchmark::State& state) {
    NavDataFiles files;
    if (!WorldFiles(&files)) {
        state.SkipWithError("no navigation data: run scripts/navdata.sh");
        return;
    }
    size_t airports = 0, navaids = 0, fixes = 0, segments = 0;
    for (auto _ : state) {
        NavData data;
        std::string error;
        if (!LoadNavData(files, &data, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        airports = data.airports.size();
        navaids = data.navaids.size();
        fixes = data.fixes.size();
        segments = data.airwaySegments.size();
        benchmark::DoNotOptimize(data.airports.data());
    }
    state.counters["airports"] = static_cast<double>(airports);
    state.counters["navaids"] = static_cast<double>(navaids);
    state.counters["fixes"] = static_cast<double>(fixes);
    state.counters["airway_segments"] = static_cast<double>(segments);
}
BENCHMARK(BM_LoadWorldNavData)->Unit(benchmark::kMillisecond)->Iterations(3);

// A folder of the benchmark's own for the index, removed at exit.
struct BenchIndexFolder {
    BenchIndexFolder() {
        char pattern[] = "/tmp/advtwk2-bench-index-XXXXXX";
        if (mkdtemp(pattern)) path = pattern;
    }
    ~BenchIndexFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

// The data ready from the index in place (built once before the timing): what every
// route command pays once the index is there. Counter: the index's size.
void BM_OpenWorldNavDataIndexed(benchmark::State& state) {
    NavDataFiles files;
    if (!WorldFiles(&files)) {
        state.SkipWithError("no navigation data: run scripts/navdata.sh");
        return;
    }
    static BenchIndexFolder folder;
    std::string note, error;
    {
        NavData warm;
        if (!OpenNavData(files, folder.path, &warm, &note, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    for (auto _ : state) {
        NavData data;
        if (!OpenNavData(files, folder.path, &data, &note, &error) || !note.empty()) {
            state.SkipWithError(note.empty() ? error.c_str() : note.c_str());
            return;
        }
        benchmark::DoNotOptimize(data.airports.data());
    }
    state.counters["index_bytes"] =
        static_cast<double>(std::filesystem::file_size(NavIndexPath(folder.path, files)));
}
BENCHMARK(BM_OpenWorldNavDataIndexed)->Unit(benchmark::kMillisecond);

// The floor of a run without the index: inflating the four files and nothing else (as
// zcat does, without writing). Counter: the bytes inflated.
void BM_InflateWorldFiles(benchmark::State& state) {
    NavDataFiles files;
    if (!WorldFiles(&files)) {
        state.SkipWithError("no navigation data: run scripts/navdata.sh");
        return;
    }
    std::vector<char> buffer(1 << 20);
    double bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const std::string* path : {&files.apt, &files.nav, &files.fix, &files.awy}) {
            gzFile f = gzopen(path->c_str(), "rb");
            if (!f) continue;
            gzbuffer(f, 1 << 17);
            int got;
            while ((got = gzread(f, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0) bytes += got;
            gzclose(f);
        }
    }
    state.counters["inflated_bytes"] = bytes;
}
BENCHMARK(BM_InflateWorldFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

// Resolves and plans the route of tokens once an iteration with an A320 in 2026; the
// number of centers of the last plan, or -1 when the plan failed (the benchmark is
// then stopped with the reason).
long PlanEachIteration(benchmark::State& state, const NavData& data, const std::vector<RouteToken>& tokens) {
    PlanOptions options;
    FindAircraftPreset("A320", &options.aircraft);
    options.decimalYear = 2026.0;
    long centers = 0;
    for (auto _ : state) {
        Route route;
        std::string error;
        PlannedFlight flight;
        if (!ResolveRoute(data, tokens, &route, &error) || !PlanFlight(data, route, options, &flight, &error)) {
            state.SkipWithError(error.c_str());
            return -1;
        }
        centers = static_cast<long>(flight.centers.size());
        benchmark::DoNotOptimize(flight.legs.data());
    }
    return centers;
}

// The derived-centre search's growth with the route's length: legs of about 100 km
// zigzagging over Europe (3 samples a leg), planned in the loaded world. Counter: the
// time a leg, which stays flat when the cost is linear.
void BM_DerivedCentersGrowth(benchmark::State& state) {
    const NavData& data = World();
    if (data.airports.empty()) {
        state.SkipWithError("no navigation data: run scripts/navdata.sh");
        return;
    }
    const int legs = static_cast<int>(state.range(0));
    std::string line = "EDDF";
    for (int i = 0; i < legs; ++i) {
        // Back and forth between 45N and 55N, stepping east and west between 0E and 15E.
        int step = i % 200;
        double lat = 45.0 + (step < 100 ? step : 200 - step) * 0.1;
        double lon = (i / 200) % 2 == 0 ? (i % 15) : 15 - (i % 15);
        char point[32];
        std::snprintf(point, sizeof point, " %.2fN%.2fE", lat, lon);
        line += point;
    }
    line += " LFPG";
    std::vector<RouteToken> tokens = RouteLineTokens(line);
    long centers = PlanEachIteration(state, data, tokens);
    if (centers < 0) return;
    state.counters["centres"] = static_cast<double>(centers);
    state.counters["time_per_leg"] = benchmark::Counter(static_cast<double>(legs) * state.iterations(),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DerivedCentersGrowth)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Resolving a route of aids and fixes, and planning it, in the loaded world.
void BM_ResolveAndPlanRoute(benchmark::State& state) {
    const NavData& data = World();
    if (data.airports.empty()) {
        state.SkipWithError("no navigation data: run scripts/navdata.sh");
        return;
    }
    std::vector<RouteToken> tokens = RouteLineTokens("EDDF SOBRA NTM DIK REM LFPG");
    PlanEachIteration(state, data, tokens);
}
BENCHMARK(BM_ResolveAndPlanRoute)->Unit(benchmark::kMillisecond);

// The "did you mean" search over every identifier of the world.
void BM_SimilarIdentifiers(benchmark::State& state) {
    const NavData& data = World();
    if (data.airports.empty()) {
        state.SkipWithError("no navigation data: run scripts/navdata.sh");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(SimilarIdentifiers(data, "SOBRX", false, 50.0, 8.5));
}
BENCHMARK(BM_SimilarIdentifiers)->Unit(benchmark::kMillisecond);

}  // namespace
