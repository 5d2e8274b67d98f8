// Cost of a whole generation for long plans, against its floors: writing the same
// bytes at once, and with centres the host calls and the distance arithmetic that every
// run must make, each measured alone.
//
// Plans of N legs 50 km apart along the equator (wrapping round the earth), 20 000
// radio aids, and 2 000 control centres or none.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "atc/center_list.h"
#include "bench_centers.h"
#include "flightdata/center_entry.h"
#include "flightdata/plan_leg.h"
#include "geo/spherical.h"
#include "host/host_api.h"
#include "shell/adv_params.h"
#include "shell/generation_run.h"
#include "standin/flight_file.h"
#include "standin/standin_host.h"
#include "standin/standin_run.h"

#ifndef ADVTWK2_SOURCE_DIR
#define ADVTWK2_SOURCE_DIR "."
#endif

namespace {

constexpr double kKilometresPerDegree = 40007.0 / 360.0;
constexpr double kLegKilometres = 50.0;
constexpr int kRadioAids = 20000;

double WrapLongitude(double longitude) {
    while (longitude >= 180.0) longitude -= 360.0;
    return longitude;
}

std::vector<PlanLeg> Plan(int count) {
    std::vector<PlanLeg> plan;
    for (int i = 0; i < count; ++i) {
        PlanLeg leg{};
        leg.type = i % 7 == 3 ? 3 : 0;  // some VORs to tune on the way
        leg.latitude = 0.0;
        leg.longitude = WrapLongitude(-170.0 + i * kLegKilometres / kKilometresPerDegree);
        leg.altitude = i == 0 || i == count - 1 ? 500.0 : 35000.0;
        leg.frequency = 113.4;
        leg.course = 90.0;
        leg.speed = 450.0;
        std::snprintf(leg.ident, sizeof leg.ident, "W%04d", i % 10000);
        std::snprintf(leg.name, sizeof leg.name, "WAYPOINT %d", i);
        plan.push_back(leg);
    }
    return plan;
}

std::vector<NavaidRecord> Navaids(int count, uint32_t seed) {
    BenchRandom random{seed};
    std::vector<NavaidRecord> list;
    for (int i = 0; i < count; ++i) {
        NavaidRecord aid{};
        aid.latitude = -80.0 + 160.0 * random.Next();
        aid.longitude = -180.0 + 360.0 * random.Next();
        aid.frequency = 108.0 + 10.0 * random.Next();
        list.push_back(aid);
    }
    return list;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The example flight's settings and INI file with a long plan; output to a folder of
// its own.
struct Setup {
    FlightFile file;
    std::string folder;
    std::string output;
    StandinRun run;
    std::optional<StandinRunScope> installed;  // the flight and settings, for the setup's life

    Setup(int legCount, int centerCount) {
        std::string error;
        if (!LoadFlightFile(ADVTWK2_SOURCE_DIR "/examples/eddf-lfpg.json", &file, &error))
            std::fprintf(stderr, "%s\n", error.c_str());
        file.flight.legs = Plan(legCount);
        file.flight.centers = BenchCenters(centerCount);
        file.flight.vors = Navaids(kRadioAids / 2, 777);
        file.flight.ndbs = Navaids(kRadioAids / 2, 999);
        char pattern[] = "/tmp/advtwk2-bench-XXXXXX";
        folder = mkdtemp(pattern) ? pattern : "/tmp";
        output = folder + "/plan.adv";
        run.flight = &file.flight;
        run.platform.config.hostDir = ADVTWK2_SOURCE_DIR "/sample-host";
        run.platform.config.haveSeed = true;
        run.platform.config.seed = 20261222;
        setenv("SOURCE_DATE_EPOCH", "0", 1);
        installed.emplace(&run);
    }
    ~Setup() {
        unlink(output.c_str());
        unlink((folder + "/plan.brf").c_str());
        rmdir(folder.c_str());
    }
    int32_t Generate() {
        std::vector<unsigned char> params = file.params;  // the run changes two fields
        return GenerateAdventure(output.c_str(), reinterpret_cast<AdvParams*>(params.data()), 1, 1);
    }
};

long StatusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0) return std::atol(line.c_str() + length);
    return -1;
}

// How much the resident set grew at its peak during one call of body, in MB.
template <typename Body>
double PeakGrowthMegabytes(Body&& body) {
    malloc_trim(0);
    if (FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {  // resets the peak
        std::fputs("5", clear);
        std::fclose(clear);
    }
    long before = StatusKilobytes("VmRSS:");
    body();
    long peak = StatusKilobytes("VmHWM:");
    return before < 0 || peak < 0 ? -1.0 : (peak - before) / 1024.0;
}

void BM_Generation(benchmark::State& state) {
    Setup setup(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    double peak = PeakGrowthMegabytes([&] {
        if (setup.Generate() != 1) state.SkipWithError("the run failed");
    });
    const std::string script = ReadAll(setup.output);
    const std::string briefing = ReadAll(setup.folder + "/plan.brf");
    const double bytes = static_cast<double>(script.size() + briefing.size());
    // ADVTWK2_BENCH_OUTPUT=DIR keeps what each plan generates, to compare two builds.
    if (const char* keep = std::getenv("ADVTWK2_BENCH_OUTPUT")) {
        std::string name = std::string(keep) + "/" + std::to_string(state.range(0)) + "-" +
                           std::to_string(state.range(1));
        std::ofstream(name + ".adv", std::ios::binary) << script;
        std::ofstream(name + ".brf", std::ios::binary) << briefing;
    }
    StandinResetCalls();
    for (auto _ : state) benchmark::DoNotOptimize(setup.Generate());
    const double iterations = static_cast<double>(state.iterations());
    state.counters["outBytes"] = bytes;
    state.counters["peakMB"] = peak;
    state.counters["getCenter"] = StandinCalls().getCenter / iterations;
    state.counters["getNavaid"] = StandinCalls().getNavaid / iterations;
    state.SetBytesProcessed(static_cast<int64_t>(bytes * iterations));
}

// The same bytes written with one buffered write each: what no generator can beat.
void BM_WriteFloor(benchmark::State& state) {
    std::string script, briefing, folder;
    {
        Setup setup(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
        setup.Generate();
        script = ReadAll(setup.output);
        briefing = ReadAll(setup.folder + "/plan.brf");
    }
    char pattern[] = "/tmp/advtwk2-floor-XXXXXX";
    folder = mkdtemp(pattern) ? pattern : "/tmp";
    const std::string scriptPath = folder + "/plan.adv";
    const std::string briefingPath = folder + "/plan.brf";
    for (auto _ : state) {
        for (const auto& [path, bytes] : {std::pair{&scriptPath, &script}, {&briefingPath, &briefing}}) {
            FILE* out = std::fopen(path->c_str(), "wb");
            std::fwrite(bytes->data(), 1, bytes->size(), out);
            std::fclose(out);
        }
    }
    state.counters["outBytes"] = static_cast<double>(script.size() + briefing.size());
    state.SetBytesProcessed(static_cast<int64_t>((script.size() + briefing.size()) * state.iterations()));
    unlink(scriptPath.c_str());
    unlink(briefingPath.c_str());
    rmdir(folder.c_str());
}

// The floor of the centre search, in two parts measured alone. The host calls: at
// every test point of every leg, every centre asked for afresh (nothing else done).
void BM_HostCallsFloor(benchmark::State& state) {
    Setup setup(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::vector<PlanLeg>& plan = setup.file.flight.legs;
    size_t points = 0;
    for (size_t i = 1; i < plan.size(); ++i) {
        const PlanLeg& a = plan[i - 1];
        const PlanLeg& b = plan[i];
        points += LegTestFractions(GreatCircleDistance(a.latitude, a.longitude, b.latitude, b.longitude)).size();
    }
    unsigned char buffer[kCenterBufferSize];
    for (auto _ : state) {
        const int32_t count = HostCenterCount();
        for (size_t p = 0; p < points; ++p)
            for (int32_t k = 0; k < count; ++k) {
                HostGetCenter(buffer, k);
                benchmark::DoNotOptimize(buffer);
            }
    }
}

// The arithmetic: the test points along every leg and, from each (its latitude terms
// worked out once), the distance to every centre, with the centres' positions already
// at hand in an array.
void BM_DistanceFloor(benchmark::State& state) {
    Setup setup(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::vector<PlanLeg>& plan = setup.file.flight.legs;
    std::vector<double> latitudes, longitudes;
    for (const CenterEntry& center : setup.file.flight.centers) {
        latitudes.push_back(center.latitude);
        longitudes.push_back(center.longitude);
    }
    const size_t count = latitudes.size();
    for (auto _ : state) {
        double sum = 0.0;
        for (size_t i = 1; i < plan.size(); ++i) {
            const PlanLeg& a = plan[i - 1];
            const PlanLeg& b = plan[i];
            double length = GreatCircleDistance(a.latitude, a.longitude, b.latitude, b.longitude);
            for (double t : LegTestFractions(length)) {
                double lat = a.latitude, lon = a.longitude;
                if (t != 0.0) PointBetween(a.latitude, a.longitude, b.latitude, b.longitude, t, lat, lon);
                const DistanceOrigin origin = MakeDistanceOrigin(lat, lon);
                for (size_t k = 0; k < count; ++k)
                    sum += GreatCircleDistanceFrom(origin, latitudes[k], longitudes[k]);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}

void PlanSizes(benchmark::internal::Benchmark* bench) {
    for (int centers : {2000, 0})
        for (int legs : {10, 100, 1000, 10000}) bench->Args({legs, centers});
    bench->ArgNames({"legs", "centers"})->Unit(benchmark::kMillisecond);
}

// Growth with the centre count at 1 000 legs.
void CenterCounts(benchmark::internal::Benchmark* bench) {
    for (int centers : {500, 1000, 4000}) bench->Args({1000, centers});
    bench->ArgNames({"legs", "centers"})->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_Generation)->Apply(PlanSizes);
BENCHMARK(BM_Generation)->Apply(CenterCounts);
BENCHMARK(BM_WriteFloor)->Apply(PlanSizes);
BENCHMARK(BM_HostCallsFloor)->Apply(PlanSizes);
BENCHMARK(BM_DistanceFloor)->Apply(PlanSizes);
