// Writing a whole buffer to a file descriptor.
#pragma once

#include <cstddef>

// Writes all count bytes, again after an interrupted call or a short write. False with
// errno set when a write fails (ENOSPC when the device took nothing).
bool PosixWriteAll(int fd, const void* bytes, size_t count);
