// Cost of check --sounds against a sound folder's size: N PLAY paths looked up in one
// folder of N files, every other one under another letter case, with each folder read
// once (as check --sounds does) and, for comparison, read again for every path.
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "voice/sound_folder.h"

namespace {

// A folder of n empty files twk/alpha/Wnnnnn.wav under a fresh root, kept for the run.
struct SoundTree {
    std::string root;
    std::vector<std::vector<std::string>> paths;
    explicit SoundTree(int n) {
        char pattern[] = "/tmp/advtwk2-sounds-XXXXXX";
        root = mkdtemp(pattern) ? pattern : "";
        mkdir((root + "/twk").c_str(), 0755);
        mkdir((root + "/twk/alpha").c_str(), 0755);
        for (int i = 0; i < n; ++i) {
            std::string name = "W" + std::to_string(100000 + i) + ".wav";
            std::FILE* f = std::fopen((root + "/twk/alpha/" + name).c_str(), "wb");
            if (f) std::fclose(f);
            // Every other path in lower case: found by the case-blind comparison.
            if (i % 2) name = "w" + name.substr(1, name.size() - 5) + ".WAV";
            paths.push_back({"TWK", "alpha", name});
        }
    }
    ~SoundTree() {
        std::string command = "rm -rf '" + root + "'";
        if (!root.empty() && std::system(command.c_str()) != 0) std::perror("rm");
    }
};

void BM_CheckSoundsFolderReadOnce(benchmark::State& state) {
    SoundTree tree(static_cast<int>(state.range(0)));
    size_t present = 0;
    for (auto _ : state) {
        SoundFolderListings listings;
        present = 0;
        std::string problem;
        for (const auto& p : tree.paths)
            present += FindSoundFile(tree.root, p, &listings, &problem) == SoundFileState::Present;
    }
    state.counters["present"] = static_cast<double>(present);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CheckSoundsFolderReadOnce)
    ->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_CheckSoundsFolderReadPerPath(benchmark::State& state) {
    SoundTree tree(static_cast<int>(state.range(0)));
    size_t present = 0;
    for (auto _ : state) {
        present = 0;
        std::string problem;
        for (const auto& p : tree.paths) present += FindSoundFile(tree.root, p, &problem) == SoundFileState::Present;
    }
    state.counters["present"] = static_cast<double>(present);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CheckSoundsFolderReadPerPath)
    ->Arg(1250)->Arg(2500)->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNSquared);

}  // namespace
