// Host paths use "\" as a separator; the POSIX file services turn every "\" into "/"
// before they touch the file system.
#pragma once

#include <string>

std::string PosixSlashPath(const char* path);
