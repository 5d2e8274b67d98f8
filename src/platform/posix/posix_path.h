// A file path for the POSIX file services, held in a fixed buffer.
#pragma once

#include <limits.h>

// The converted path, held without allocating: the file services must be able to run,
// and report failure as the system calls do, when memory has run out (they are called
// from the run's cleanup too). A path longer than the system takes becomes "", which
// every file service refuses.
struct PosixPath {
    char text[PATH_MAX];
};
