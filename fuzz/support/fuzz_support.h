// Helpers shared by the fuzz targets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A folder of its own for this process, made on first use and kept for its life.
const std::string& FuzzScratchDir();

// Writes bytes to path, replacing it; false when it cannot.
bool FuzzWriteFile(const std::string& path, const void* bytes, size_t size);

// Stops the process with a message: a property of the code under test does not hold.
[[noreturn]] void FuzzFail(const char* what);
#define FUZZ_CHECK(condition) \
    do {                      \
        if (!(condition)) FuzzFail(#condition); \
    } while (0)
