// The locale's country code: the one given on the command line, else the telephone
// code of the territory of the locale the environment names. The locale variables are
// only read: setlocale would change how every number is printed.
#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"
#include "platform/posix/calling_codes.h"
#include "platform/posix/posix_config.h"

namespace {

// The locale in force for character types: LC_ALL, then LC_CTYPE, then LANG.
const char* LocaleName() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return value;
    }
    return nullptr;
}

int EnvironmentCallingCode() {
    char territory[3];
    if (!PosixLocaleTerritory(LocaleName(), territory)) return 0;
    return PosixCallingCode(territory);
}

}  // namespace

int PlatformCountryCodeText(char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    const PosixPlatformConfig& config = PosixCurrentConfig();
    int code = config.haveCountryCode ? config.countryCode : EnvironmentCallingCode();
    if (!config.haveCountryCode && code == 0) return 0;
    int n = std::snprintf(buffer, static_cast<size_t>(size), "%d", code);
    if (n >= 0 && n < size) return n + 1;
    buffer[0] = '\0';
    return 0;
}
