// Cost of reading the runway tables from a flight INI file of N keys: inside a run
// (the reader's answers come from one reading of the file) and, for comparison, with
// the file read afresh for every key, as outside a run.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "flightdata/record_array.h"
#include "initvars/runway_tables.h"
#include "platform/platform.h"
#include "shell/adv_params.h"
#include "shell/run_state.h"

namespace {

// An INI file of keys arrival runways and one departure runway, in a folder of its own.
struct IniSetup {
    std::string folder;
    std::string path;
    std::vector<unsigned char> params;

    explicit IniSetup(int keys) : params(kAdvParamsHostSize, 0) {
        char pattern[] = "/tmp/advtwk2-bench-ini-XXXXXX";
        folder = mkdtemp(pattern) ? pattern : "/tmp";
        path = folder + "/flight.ini";
        FILE* file = std::fopen(path.c_str(), "w");
        std::fprintf(file, "[DEPARTURE_RWY]\r\nR1=27 270\r\n[ARRIVAL_RWY]\r\n");
        for (int k = 0; k < keys; ++k)
            std::fprintf(file, "R%d=27R 266 0 10 3000 49.0%04d 2.5612 110.35 ILS\r\n", k, k % 10000);
        std::fclose(file);
        AdvParams* p = reinterpret_cast<AdvParams*>(params.data());
        std::snprintf(p->iniFileName, sizeof p->iniFileName, "%s", path.c_str());
    }
    ~IniSetup() {
        unlink(path.c_str());
        rmdir(folder.c_str());
    }
    void Read() {
        const AdvParams* p = reinterpret_cast<const AdvParams*>(params.data());
        ReadDepartureRunways(p);
        ReadArrivalRunways(p);
        FreeRecordArray(departureRunways);
        FreeRecordArray(arrivalRunways);
        departureRunways = arrivalRunways = nullptr;
    }
};

void BM_RunwayTablesInARun(benchmark::State& state) {
    IniSetup setup(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        PlatformBeginProfileRun();
        setup.Read();
        PlatformEndProfileRun();
    }
    state.SetComplexityN(state.range(0));
}
// The key list takes at most 65 535 bytes: about 11 000 names of this file's kind.
BENCHMARK(BM_RunwayTablesInARun)
    ->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_RunwayTablesReadPerKey(benchmark::State& state) {
    IniSetup setup(static_cast<int>(state.range(0)));
    for (auto _ : state) setup.Read();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RunwayTablesReadPerKey)
    ->Arg(1000)->Arg(2000)->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
