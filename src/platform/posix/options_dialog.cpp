// Placeholder: not written yet.
#include "platform/platform.h"
long PlatformRunOptionsDialog() { return -1; }
