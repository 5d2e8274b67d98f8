// The letter case of ASCII letters, changed or ignored the same way whatever the locale:
// the one upper- and lower-casing of the project.
#pragma once

#include <string>

// The letters a to z in upper case; every other byte unchanged, whatever the locale.
char UpperAscii(char c);
void UpperAsciiInPlace(char* text);
std::string UpperAsciiText(std::string text);
// The letters A to Z in lower case; every other byte unchanged, whatever the locale.
char LowerAscii(char c);
std::string LowerAsciiText(std::string text);
// Equal but for the letter case of ASCII letters (bytes from 128 on compare as they are).
bool SameTextIgnoringAsciiCase(const std::string& a, const std::string& b);
