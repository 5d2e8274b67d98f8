// Turns a flight-file text (UTF-8) into the host's single-byte text.
#pragma once

#include <string>

// Each character U+0001..U+00FF becomes the byte of that value. On U+0000 or a
// character above U+00FF returns false with *fault saying which character. The input
// is well-formed UTF-8 (the JSON parser has checked it).
bool ToSingleByteText(const std::string& utf8, std::string* bytes, std::string* fault);
