// The host's single-byte texts (each byte one character, U+0001 to U+00FF) made from
// outside text by two rules, each named by the input it serves: a flight file's texts
// are refused when a character does not fit, the navigation data's are mended.
#pragma once

#include <cstddef>
#include <string>

// A flight file's text (UTF-8): each character U+0001..U+00FF becomes the byte of that
// value. On U+0000 or a character above U+00FF returns false with *fault saying which
// character. The input is well-formed UTF-8 (the JSON parser has checked it).
bool FlightFileTextToSingleByte(const std::string& utf8, std::string* bytes, std::string* fault);

// The other way: each byte becomes the character of that code (so 0xE9 is U+00E9), in
// UTF-8, as a flight file or a transcript writes the host's text.
std::string SingleByteToUtf8(const std::string& bytes);

// A text of the navigation data (UTF-8 or Latin-1), and of the planner's other inputs
// read the same lenient way: each UTF-8 character up to U+00FF becomes that byte, a
// character beyond it '?'; a byte that is not part of valid UTF-8 is kept as it is
// (Latin-1 data); NUL and the other control characters are dropped. The result is cut
// to at most width bytes.
std::string NavDataTextToSingleByte(const std::string& text, size_t width);
