// Host texts on their way into the script. A host text must never end a comment line
// or a double-quoted literal early, or it could write script statements of its own.
#pragma once

#include <cstddef>
#include <string>

// A host text field read within its width: up to its NUL or width bytes.
std::string HostText(const char* field, size_t width);
#define HOST_TEXT(field) HostText((field), sizeof(field))

// For a comment line: every control character (CR and LF included) becomes a blank.
std::string CommentText(const std::string& text);
// For a double-quoted literal: control characters become blanks and a double quote
// becomes a single quote.
std::string LiteralText(const std::string& text);
