#include "support/fuzz_support.h"

#include <ftw.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>

static std::string scratchDir;

static int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
    return remove(path);
}

// libFuzzer ends a timed run with exit(), so the folder goes with the process.
static void RemoveScratchDir() {
    if (!scratchDir.empty()) nftw(scratchDir.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

const std::string& FuzzScratchDir() {
    if (scratchDir.empty()) {
        char pattern[] = "/tmp/advtwk2-fuzz-XXXXXX";
        if (!mkdtemp(pattern)) FuzzFail("mkdtemp");
        scratchDir = pattern;
        atexit(RemoveScratchDir);
    }
    return scratchDir;
}

bool FuzzWriteFile(const std::string& path, const void* bytes, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool written = std::fwrite(bytes, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

void FuzzFail(const char* what) {
    // Both streams: a run with -close_fd_mask=2 still shows which check failed.
    std::printf("fuzz check failed: %s\n", what);
    std::fflush(stdout);
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    abort();
}
