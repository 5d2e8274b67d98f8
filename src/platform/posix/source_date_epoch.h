// SOURCE_DATE_EPOCH, as reproducible-build tools set it: a whole number of seconds
// since 1970-01-01 00:00:00 UTC, written in decimal digits only.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Reads text as such a number; false for anything else (empty, a sign, blanks, other
// characters, or too large to be shown as a date).
bool PosixParseSourceDateEpoch(const char* text, int64_t* seconds);

// The UTC date and time that many seconds after 1970-01-01; false when out of range.
bool PosixUtcDateTime(int64_t seconds, PlatformDateTime* when);
