/*
 * Fetches the system default locale's country code as text; returns the characters stored
 * including the NUL, or 0 on failure.
 */
#include <windows.h>

#include "platform/platform.h"

int PlatformCountryCodeText(char* buffer, int size) {
    return GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, LOCALE_ICOUNTRY, buffer, size);
}
