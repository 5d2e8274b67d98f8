// Whether a flight file's bytes are UTF-8, as JSON requires: a file saved in a
// single-byte code page would otherwise turn its accented letters into other characters.
#pragma once

#include <string>

// True when text is well-formed UTF-8 (no overlong forms, no surrogates, nothing above
// U+10FFFF); else false with *fault naming the line and the byte, and how to mend it.
bool CheckUtf8(const std::string& text, std::string* fault);
