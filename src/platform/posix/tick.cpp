// Placeholder: not written yet.
#include "platform/platform.h"
#include "platform/posix/posix_config.h"
uint32_t PlatformTickCount() { return PosixConfig().seed; }
