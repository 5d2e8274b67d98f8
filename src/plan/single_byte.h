// Texts of the navigation data (UTF-8 or Latin-1) as the host's single-byte texts.
#pragma once

#include <string>

// Each UTF-8 character up to U+00FF becomes that byte, a character beyond it '?'; a
// byte that is not part of valid UTF-8 is kept as it is (Latin-1 data); NUL and the
// other control characters are dropped. The result is cut to at most width bytes.
std::string SingleByteText(const std::string& text, size_t width);
