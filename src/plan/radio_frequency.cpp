// Writing a radio frequency as text.
#include "plan/radio_frequency.h"

#include <cstdio>

std::string MegahertzText(int tenKilohertz) {
    char text[16];
    std::snprintf(text, sizeof text, "%d.%02d", tenKilohertz / 100, tenKilohertz % 100);
    return text;
}
