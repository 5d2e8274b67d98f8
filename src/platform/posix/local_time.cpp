// Local date and time, or the fixed moment of SOURCE_DATE_EPOCH shown as UTC so that
// a build of the script can be reproduced.
#include <time.h>

#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"
#include "platform/posix/source_date_epoch.h"

namespace {

void LocalClock(PlatformDateTime* now) {
    tzset();  // follow TZ as it is now, not as it was at the first call
    time_t seconds = time(nullptr);
    tm parts{};
    if (!localtime_r(&seconds, &parts)) {
        *now = PlatformDateTime{1970, 1, 1, 0, 0, 0};
        return;
    }
    *now = PlatformDateTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                            parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

}  // namespace

void PlatformLocalTime(PlatformDateTime* now) {
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    if (!epoch || !*epoch) {
        LocalClock(now);
        return;
    }
    int64_t seconds = 0;
    if (PosixParseSourceDateEpoch(epoch, &seconds) && PosixUtcDateTime(seconds, now)) return;
    // A value that is no date is not used, and the user is told so.
    std::fprintf(stderr,
                 "advtwk2: warning: SOURCE_DATE_EPOCH \"%.40s\" is not a number of seconds since "
                 "1970-01-01; the local clock is used\n",
                 epoch);
    LocalClock(now);
}
