// Turns a flight-file text (UTF-8) into the host's single-byte text, and back.
#pragma once

#include <string>

// Each character U+0001..U+00FF becomes the byte of that value. On U+0000 or a
// character above U+00FF returns false with *fault saying which character. The input
// is well-formed UTF-8 (the JSON parser has checked it).
bool ToSingleByteText(const std::string& utf8, std::string* bytes, std::string* fault);

// The other way: each byte becomes the character of that code (so 0xE9 is U+00E9), in
// UTF-8, as a flight file or a transcript writes the host's text.
std::string SingleByteToUtf8(const std::string& bytes);
