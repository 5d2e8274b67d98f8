// Text given on the command line as the host's single-byte text, by the rule the data
// texts follow.
#pragma once

#include <string>

// arg as single bytes: in a locale of a single-byte encoding (ISO-8859-1, -15,
// Windows-1252) each byte as it is; in any other (UTF-8, and the C locale, whose
// terminals send UTF-8 today) each UTF-8 character up to U+00FF as that byte, beyond it
// '?', a byte outside UTF-8 kept (text/single_byte_text.h). Control characters are dropped
// either way. "Aerolíneas" typed in UTF-8 becomes "Aerol\xEDneas".
std::string OptionText(const std::string& arg);
