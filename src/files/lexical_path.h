// Lexical path arithmetic for the paths a flight file names (no file system access).
#pragma once

#include <string>

// True when path begins at a root: "/" or "\", or a drive letter, colon and separator.
bool IsAbsolutePath(const std::string& path);

// The folder part of path: everything before its last separator ("/" or "\");
// "." when it has none.
std::string FolderOf(const std::string& path);

// base joined with relative (when relative is not absolute itself), then made
// lexically normal: "." and empty parts dropped, ".." removes the part before it
// (never the root), parts joined with "/". base must be absolute for an absolute
// result.
std::string JoinLexically(const std::string& base, const std::string& relative);
