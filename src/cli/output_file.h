// Writing a command's output file whole: an earlier file is replaced only once the new
// one is complete.
#pragma once

#include <string>

// Writes bytes to a temporary file beside path (created exclusively, never through a
// symbolic link) and moves it over path; false with *error, the earlier file kept.
bool WriteFileReplacing(const std::string& path, const std::string& bytes, std::string* error);
