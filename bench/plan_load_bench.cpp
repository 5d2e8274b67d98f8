// Loading the whole world's navigation data (the cache that scripts/navdata.sh fills,
// or --navdata's lookup order), and looking a route up in it once loaded.
#include <benchmark/benchmark.h>

#include <string>

#include "plan/flight_plan.h"
#include "plan/nav_data.h"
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

// Decompressing and reading apt.dat, nav.dat, fix.dat and awy.dat, with the index.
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

// Resolving a route of aids and fixes, and planning it, in the loaded world.
void BM_ResolveAndPlanRoute(benchmark::State& state) {
    const NavData& data = World();
    if (data.airports.empty()) {
        state.SkipWithError("no navigation data: run scripts/navdata.sh");
        return;
    }
    std::vector<RouteToken> tokens = RouteLineTokens("EDDF SOBRA NTM DIK REM LFPG");
    PlanOptions options;
    FindAircraftPreset("A320", &options.aircraft);
    options.decimalYear = 2026.0;
    for (auto _ : state) {
        Route route;
        std::string error;
        PlannedFlight flight;
        if (!ResolveRoute(data, tokens, &route, &error) || !PlanFlight(data, route, options, &flight, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(flight.legs.data());
    }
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
