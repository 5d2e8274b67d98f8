// Cost of checking a script against its size: N labels, each calling the next and
// running on into it, with one RETURN at the end of the file: the flow of every called
// label runs through all the later ones before it reaches that RETURN.
#include <benchmark/benchmark.h>

#include <string>

#include "adventure/checker.h"

namespace {

std::string ChainOfCalls(int labels) {
    std::string script = "\tDECLARE x\n\tgosub L0\n";
    for (int i = 0; i < labels; ++i) {
        script += "L" + std::to_string(i) + ":\n\tx = x + 1\n";
        if (i + 1 < labels) script += "\tgosub L" + std::to_string(i + 1) + "\n";
    }
    return script + "RETURN\n";
}

void BM_CheckChainOfCalls(benchmark::State& state) {
    const std::string script = ChainOfCalls(static_cast<int>(state.range(0)));
    size_t findings = 0;
    for (auto _ : state) findings = CheckAdventure(SplitAdventure(script)).size();
    state.counters["findings"] = static_cast<double>(findings);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CheckChainOfCalls)
    ->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
