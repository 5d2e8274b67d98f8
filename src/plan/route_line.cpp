// Route lines: splitting into tokens and reading latitude/longitude points.
#include <cstdlib>

#include "plan/route.h"
#include "text/ascii_case.h"

std::vector<RouteToken> RouteLineTokens(const std::string& line) {
    std::vector<RouteToken> tokens;
    std::string current;
    auto flush = [&] {
        // Leading blanks and runs of blanks end here with nothing collected, so no token is ever
        // empty.
        if (current.empty()) return;
        RouteToken t;
        t.text = current;
        tokens.push_back(t);
        current.clear();
    };
    for (char c : line) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            flush();
        } else {
            current += UpperAscii(c);
        }
    }
    // The last word has no blank after it to end it; without this call it would be lost.
    flush();
    return tokens;
}

namespace {

bool AllDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Degrees from "DD[MM[SS]]" (degreeDigits digits of degrees) or a decimal number.
bool ReadAngle(const std::string& s, size_t degreeDigits, double limit, double* out) {
    // A point anywhere selects the decimal reading, where degreeDigits plays no part.
    if (s.find('.') != std::string::npos) {
        char* end = nullptr;
        double v = std::strtod(s.c_str(), &end);
        // Written as !(v >= 0.0) so that NaN fails too.
        if (end != s.c_str() + s.size() || !(v >= 0.0) || v > limit) return false;
        // strtod also takes leading blanks, a plus sign and exponents ("1.5E1"); only digits and
        // points may pass.
        if (s.find_first_not_of("0123456789.") != std::string::npos) return false;
        *out = v;
        return true;
    }
    if (!AllDigits(s)) return false;
    size_t n = s.size();
    // With three degree digits the lengths 3, 5 and 7 pass: "00830" splits into 008 and 30, giving
    // 8 + 30/60 = 8.5.
    if (n != degreeDigits && n != degreeDigits + 2 && n != degreeDigits + 4) return false;
    double degrees = std::atoi(s.substr(0, degreeDigits).c_str());
    double minutes = n > degreeDigits ? std::atoi(s.substr(degreeDigits, 2).c_str()) : 0;
    double seconds = n > degreeDigits + 2 ? std::atoi(s.substr(degreeDigits + 2, 2).c_str()) : 0;
    if (minutes >= 60 || seconds >= 60) return false;
    double v = degrees + minutes / 60.0 + seconds / 3600.0;
    if (v > limit) return false;
    *out = v;
    return true;
}

}  // namespace

bool ParseLatLonPoint(const std::string& text, double* latitude, double* longitude) {
    size_t p = text.find_first_of("NS");
    // At least one character must stand between the N or S and the closing letter, which also
    // keeps the length taken for lon below from wrapping.
    if (p == std::string::npos || p == 0 || text.size() < p + 3) return false;
    char ew = text.back();
    if (ew != 'E' && ew != 'W') return false;
    std::string lat = text.substr(0, p);
    std::string lon = text.substr(p + 1, text.size() - p - 2);
    double la = 0, lo = 0;
    // The outputs are written only after both halves are read, so a failure leaves the caller's
    // values as they were.
    if (!ReadAngle(lat, 2, 90.0, &la) || !ReadAngle(lon, 3, 180.0, &lo)) return false;
    *latitude = text[p] == 'S' ? -la : la;
    *longitude = ew == 'W' ? -lo : lo;
    return true;
}
