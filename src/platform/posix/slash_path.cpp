/*
 * Copies a host path into a fixed buffer with "/" separators, without allocating.
 */
#include "platform/posix/slash_path.h"

#include <cstring>

#include "platform/posix/latin1_path.h"

PosixPath PosixSlashPath(const char* path) {
    PosixPath result;
    result.text[0] = '\0';
    if (!path) return result;
    size_t length = std::strlen(path);
    if (length >= sizeof result.text) return result;
    for (size_t i = 0; i <= length; ++i) result.text[i] = path[i] == '\\' ? '/' : path[i];
    // Runs after the loop because it splits components at "/" only.
    PosixTryLatin1Path(&result);
    return result;
}
