/*
 * Makes host texts fit for the script by replacing characters one for one, so the length never
 * changes.
 */
#include "shell/script_text.h"

#include <cstring>

std::string HostText(const char* field, size_t width) {
    const void* end = std::memchr(field, '\0', width);
    size_t length = end ? static_cast<size_t>(static_cast<const char*>(end) - field) : width;
    return std::string(field, length);
}

// Takes an unsigned char because bytes from 0x80 up, negative as signed char, would otherwise
// count as below 0x20.
static bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

std::string CommentText(const std::string& text) {
    std::string safe = text;
    for (char& c : safe)
        if (IsControl(static_cast<unsigned char>(c))) c = ' ';
    return safe;
}

std::string LiteralText(const std::string& text) {
    std::string safe = CommentText(text);
    for (char& c : safe)
        if (c == '"') c = '\'';
    return safe;
}
