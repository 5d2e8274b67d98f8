// Reads a whole input file (a flight file, a script), of any kind (a pipe too), up to
// a limit: a device that never ends (/dev/zero) cannot make it grow without bound.
#pragma once

#include <cstddef>
#include <string>

// Far more than any flight file or script: a plan of 10 000 legs makes about 8 MB.
constexpr size_t kInputLimitBytes = 64u * 1024u * 1024u;

enum class BoundedReadResult { Read, Unreadable, TooLarge };

// The file's bytes into bytes. Unreadable sets error to the errno value (EISDIR for a
// folder); TooLarge when it holds more than limit bytes (bytes is then emptied).
BoundedReadResult ReadBoundedFile(const std::string& path, size_t limit, std::string* bytes, int* error);

// "larger than 64 MB" for the limit given.
std::string TooLargeText(size_t limit);
