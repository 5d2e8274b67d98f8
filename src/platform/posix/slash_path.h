// Host paths use "\" as a separator; the POSIX file services turn every "\" into "/"
// before they touch the file system (and read a path that names nothing in Latin-1 once
// more, latin1_path.h).
#pragma once

#include "platform/posix/posix_path.h"

PosixPath PosixSlashPath(const char* path);
