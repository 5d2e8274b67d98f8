// Reading the values of command-line options.
#include "cli/option_values.h"

#include <cmath>
#include <cstdlib>

namespace {

// Reads wind values: ParseWind splits at the first slash, and ParseNumber takes each half only
// when strtod uses all of it and the result is finite.
bool ParseNumber(const std::string& text, double* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(value)) return false;
    *out = value;
    return true;
}

}  // namespace

bool ParseWind(const std::string& text, double* direction, double* knots) {
    size_t slash = text.find('/');
    if (slash == std::string::npos) return false;
    if (!ParseNumber(text.substr(0, slash), direction) || !ParseNumber(text.substr(slash + 1), knots))
        return false;
    // 360/200 passes; 361/10 fails here, with both targets already written.
    return *direction >= 0.0 && *direction <= 360.0 && *knots >= 0.0 && *knots <= 200.0;
}
