// Placeholder: not written yet.
#include "platform/platform.h"
void PlatformLocalTime(PlatformDateTime* now) { *now = PlatformDateTime{1970, 1, 1, 0, 0, 0}; }
