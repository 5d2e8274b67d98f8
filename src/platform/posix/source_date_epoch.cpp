/*
 * Turns decimal text into a count of seconds, and such a count into UTC calendar fields; a false
 * return leaves the output untouched.
 */
#include "platform/posix/source_date_epoch.h"

#include <time.h>

bool PosixUtcDateTime(int64_t seconds, PlatformDateTime* when) {
    time_t value = static_cast<time_t>(seconds);
    // A time_t narrower than 64 bits would change the value; the round trip detects that.
    if (static_cast<int64_t>(value) != seconds) return false;
    tm parts{};
    if (!gmtime_r(&value, &parts)) return false;
    *when = PlatformDateTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                             parts.tm_hour,        parts.tm_min,     parts.tm_sec};
    return true;
}

bool PosixParseSourceDateEpoch(const char* text, int64_t* seconds) {
    if (!text || !*text) return false;
    // Years up to 9999 keep every date four digits wide: 253402300799 is its last second.
    constexpr int64_t kLast = 253402300799;
    int64_t value = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        value = value * 10 + (*p - '0');
        // Checked after each digit, so value never exceeds ten times kLast plus 9 and cannot
        // overflow.
        if (value > kLast) return false;
    }
    *seconds = value;
    return true;
}
