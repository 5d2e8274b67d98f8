/*
 * Trims, splits and searches text, in std::string and in C buffers the caller provides. TrimRight
 * and TrimLeft share IsBlankByte, so they also strip bytes from 128 up, which TrimmedText keeps by
 * default.
 */
#include "flightdata/text_utils.h"

#include <cstring>

bool IsBlankByte(char c) { return static_cast<signed char>(c) <= 32; }

std::string TrimmedText(const std::string& text, const char* blanks) {
    size_t first = text.find_first_not_of(blanks);
    // Text of blanks alone ends here; substr from npos would throw.
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

char* TrimRight(char* text) {
    size_t length = std::strlen(text);
    while (length > 0 && IsBlankByte(text[length - 1])) text[--length] = '\0';
    return text;
}

void TrimLeft(char* text) {
    size_t start = 0;
    while (text[start] != '\0' && IsBlankByte(text[start])) ++start;
    if (start > 0) std::memmove(text, text + start, std::strlen(text + start) + 1);
}

// Each call walks its own copy: no tokenizer state is shared with other code.
char* GetToken(char* dst, const char* src, const char* delimiters, int n) {
    // memmove lets dst be src itself; the scan below reads only this copy.
    std::memmove(dst, src, std::strlen(src) + 1);
    if (n < 1) n = 1;
    char* cursor = dst;
    for (int index = 1;; ++index) {
        cursor += std::strspn(cursor, delimiters);
        if (*cursor == '\0') {
            dst[0] = '\0';
            return dst;
        }
        size_t length = std::strcspn(cursor, delimiters);
        if (index == n) {
            // For "a,,b" split at "," with n = 2, cursor is at offset 3 and length is 1. The token
            // slides down within dst, where the ranges can overlap.
            std::memmove(dst, cursor, length);
            dst[length] = '\0';
            return dst;
        }
        cursor += length;
    }
}

int FindText(const char* needle, const char* haystack) {
    const char* found = std::strstr(haystack, needle);
    return found ? static_cast<int>(found - haystack) : -1;
}
