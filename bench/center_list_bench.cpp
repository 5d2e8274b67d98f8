// Cost of gathering the control centres along a route: every host centre is fetched
// and measured at every test point, about one point per 30 km.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "atc/center_list.h"
#include "bench_centers.h"
#include "flightdata/center_entry.h"
#include "flightdata/plan_leg.h"
#include "flightdata/record_array.h"
#include "shell/run_state.h"
#include "standin/standin_host.h"
#include "standin/standin_run.h"

namespace {

constexpr double kKilometresPerDegree = 40007.0 / 360.0;
constexpr double kLegKilometres = 150.0;

// Checkpoints along the equator, 150 km apart (the last leg may be shorter).
std::vector<PlanLeg> Route(double kilometres) {
    std::vector<PlanLeg> route;
    for (double at = 0;; at += kLegKilometres) {
        PlanLeg leg{};
        leg.latitude = 0.0;
        leg.longitude = -90.0 + (at < kilometres ? at : kilometres) / kKilometresPerDegree;
        route.push_back(leg);
        if (at >= kilometres) break;
    }
    return route;
}

// Builds the list for these legs and host centres, state.iterations() times.
void RunBuildCenterList(benchmark::State& state, const std::vector<PlanLeg>& route,
                        const std::vector<CenterEntry>& hostCenters) {
    StandinFlight flight;
    flight.centers = hostCenters;
    StandinRun run;
    run.flight = &flight;
    StandinRunScope installed(&run);
    legs = CreateRecordArray(kLegRecords);
    for (const PlanLeg& leg : route) AppendRecord(legs, &leg);
    script = std::fopen("/dev/null", "w");

    long listed = 0;
    StandinResetCalls();
    for (auto _ : state) {
        CreateCenterList();
        BuildCenterList();
        listed = RecordCount(centers);
        FreeRecordArray(centers);
        centers = nullptr;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["hostCalls"] = StandinCalls().getCenter / iterations;
    state.counters["listed"] = static_cast<double>(listed);
    state.counters["legs"] = LegCount() - 1;

    std::fclose(script);
    script = nullptr;
    FreeRecordArray(legs);
    legs = nullptr;
}

void BM_BuildCenterList(benchmark::State& state) {
    RunBuildCenterList(state, Route(static_cast<double>(state.range(0))),
                       BenchCenters(static_cast<int>(state.range(1))));
}

// Legs of 20 km (one test point each) against centres that all cover the route, so
// that every centre is taken and then found listed at every later point: the cost of
// telling whether a centre is listed, legs x centres look-ups.
void BM_CenterListGrowth(benchmark::State& state) {
    std::vector<PlanLeg> route;
    for (int64_t i = 0; i <= state.range(0); ++i) {
        PlanLeg leg{};
        leg.longitude = -90.0 + static_cast<double>(i) * 20.0 / kKilometresPerDegree;
        route.push_back(leg);
    }
    RunBuildCenterList(state, route, BenchCoveringCenters(static_cast<int>(state.range(1))));
}

}  // namespace

// The case asked for: 15 000 km against 2 000 centres.
BENCHMARK(BM_BuildCenterList)->Args({15000, 2000})->Unit(benchmark::kMillisecond);
// Growth with route length at 2 000 centres, and with the centre count over 15 000 km.
BENCHMARK(BM_BuildCenterList)
    ->ArgsProduct({{1000, 3750, 7500}, {2000}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildCenterList)
    ->ArgsProduct({{15000}, {250, 500, 1000, 4000}})
    ->Unit(benchmark::kMillisecond);
// Growth of the listed-centre look-ups: legs x centres, every centre listed.
BENCHMARK(BM_CenterListGrowth)
    ->ArgsProduct({{250, 500, 1000}, {2500, 5000, 10000}})
    ->ArgNames({"legs", "centers"})
    ->Unit(benchmark::kMillisecond);
