/*
 * Gives milliseconds since Windows started, wrapping to 0 after about 49.7 days.
 */
#include <windows.h>

#include "platform/platform.h"

uint32_t PlatformTickCount() { return GetTickCount(); }
