// Placeholder: only --country-code so far.
#include <cstdio>
#include "platform/platform.h"
#include "platform/posix/posix_config.h"
int PlatformCountryCodeText(char* buffer, int size) {
    if (!PosixConfig().haveCountryCode) return 0;
    int n = std::snprintf(buffer, size, "%d", PosixConfig().countryCode);
    return n < 0 || n >= size ? 0 : n + 1;
}
