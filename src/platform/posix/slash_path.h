// Host paths use "\" as a separator; the POSIX file services turn every "\" into "/"
// before they touch the file system (and read a path that names nothing in Latin-1 once
// more, latin1_path.h).
#pragma once

#include <limits.h>

// The converted path, held without allocating: the file services must be able to run,
// and report failure as the system calls do, when memory has run out (they are called
// from the run's cleanup too). A path longer than the system takes becomes "", which
// every file service refuses.
struct PosixPath {
    char text[PATH_MAX];
};

PosixPath PosixSlashPath(const char* path);
