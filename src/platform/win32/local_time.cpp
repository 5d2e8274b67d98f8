/*
 * Copies the local wall-clock time, year down to second, into the caller's record; weekday and
 * milliseconds are dropped.
 */
#include <windows.h>

#include "platform/platform.h"

void PlatformLocalTime(PlatformDateTime* now) {
    SYSTEMTIME time;
    GetLocalTime(&time);
    *now = PlatformDateTime{time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond};
}
