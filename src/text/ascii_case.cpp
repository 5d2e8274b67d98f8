// ASCII letter case, independent of the locale.
#include "text/ascii_case.h"

// A byte from 128 on lies outside the range whether char is signed or not, so it comes back
// unchanged.
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

void UpperAsciiInPlace(char* text) {
    for (char* p = text; *p; ++p) *p = UpperAscii(*p);
}

std::string UpperAsciiText(std::string text) {
    for (char& c : text) c = UpperAscii(c);
    return text;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerAsciiText(std::string text) {
    for (char& c : text) c = LowerAscii(c);
    return text;
}

bool SameTextIgnoringAsciiCase(const std::string& a, const std::string& b) {
    // Folding keeps the length, so unequal sizes cannot match, and the loop may index b by a's
    // positions.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}
