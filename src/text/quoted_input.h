// Outside text quoted for a message: a line that repeats what a file or an option held
// can neither end early nor carry a terminal's escape sequences.
#pragma once

#include <string>
#include <string_view>

// At most this many bytes of the text are quoted; a longer text is cut and marked.
constexpr std::size_t kQuotedInputBytes = 60;

// text in double quotes, its control bytes (0 to 31) and DEL escaped as \n, \r, \t or
// \xNN, a backslash and a double quote escaped by a backslash, bytes from 128 on as they
// are. Beyond kQuotedInputBytes bytes of text the quote is closed and "..." follows it:
// "ab\"c" for ab"c, "0123...789"... for a longer one.
std::string QuotedInput(std::string_view text);
