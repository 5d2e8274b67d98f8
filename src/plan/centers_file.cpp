// Reading the user's control centre list.
#include "plan/centers_file.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "files/whole_file.h"
#include "flightdata/text_utils.h"
#include "text/quoted_input.h"
#include "text/single_byte_text.h"

namespace {

// Takes the text only if strtod consumes all of it, so "12x" is refused. The isfinite test turns
// away what strtod itself accepts: "inf", "nan" and an overflow such as "1e999". On failure *out
// is left untouched.
bool Number(const std::string& s, double* out) {
    // Without this test an empty field would pass as 0, since strtod stops at once on the closing
    // NUL.
    if (s.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (*end != '\0' || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

// Both ends are allowed values; text completes the out-of-range message.
struct Limit {
    double low, high;
    const char* text;
};
// range, frequency, lower and upper altitude.
const Limit kCenterLimits[4] = {
    {0, 10800, "0 to 10800 nautical miles, half the earth's circumference"},
    {0, 400, "0 to 400 MHz"},
    {-2000, 100000, "-2000 to 100000 feet"},
    {-2000, 100000, "-2000 to 100000 feet"},
};

}  // namespace

// Stops at the first bad line and names it in *error. Centres are appended as their lines pass, so
// after a failure the list still holds those read before the bad line, besides whatever the caller
// had in it.
bool ReadCentersFile(const std::string& path, std::vector<PlannedCenter>* centers, std::string* error) {
    std::string text, reason;
    if (!ReadWholeFile(path, &text, &reason)) {
        *error = path + ": cannot be read: " + reason;
        return false;
    }
    // A UTF-8 byte-order mark, as some editors write one, is no part of the first name.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the number in a message matches
        // the line in the file.
        ++number;
        std::string trimmed = TrimmedText(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        std::vector<std::string> fields;
        size_t start = 0;
        for (;;) {
            size_t comma = trimmed.find(',', start);
            // After the last comma npos takes the rest of the line. A trailing comma therefore
            // yields one more, empty field, and seven values followed by a comma count as 8.
            size_t length = comma == std::string::npos ? std::string::npos : comma - start;
            fields.push_back(TrimmedText(trimmed.substr(start, length)));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        // Only the file's very first line can be a heading; below a comment it would be read as a
        // centre and refused.
        if (number == 1 && !fields.empty() && (fields[0] == "name" || fields[0] == "NAME")) continue;
        std::string where = path + ":" + std::to_string(number) + ": ";
        if (fields.size() != 7) {
            *error = where + "7 fields expected (name, latitude, longitude, range, frequency, lower, upper), found " +
                     std::to_string(fields.size());
            return false;
        }
        PlannedCenter c;
        c.name = NavDataTextToSingleByte(fields[0], 36);
        double v[6];
        const char* names[6] = {"latitude", "longitude", "range", "frequency", "lower altitude", "upper altitude"};
        for (int k = 0; k < 6; ++k) {
            if (!Number(fields[k + 1], &v[k])) {
                *error = where + names[k] + " " + QuotedInput(fields[k + 1]) + " is not a number";
                return false;
            }
        }
        // The range must be above 0 here because the limit table below lets 0 through.
        if (c.name.empty() || std::fabs(v[0]) > 90 || std::fabs(v[1]) > 180 || v[2] <= 0) {
            *error = where + "a centre needs a name, a position on the earth and a range above 0";
            return false;
        }
        // Bounds a centre can have: the script prints each value in full.
        for (int k = 2; k < 6; ++k) {
            if (v[k] < kCenterLimits[k - 2].low || v[k] > kCenterLimits[k - 2].high) {
                *error = where + names[k] + " " + QuotedInput(fields[k + 1]) + " is out of range (" +
                         kCenterLimits[k - 2].text + ")";
                return false;
            }
        }
        if (v[4] > v[5]) {
            *error = where + "the lower altitude is above the upper altitude";
            return false;
        }
        c.latitude = v[0];
        c.longitude = v[1];
        c.range = v[2];
        c.frequency = v[3];
        c.minAltitude = v[4];
        c.maxAltitude = v[5];
        c.centerType = 1;
        centers->push_back(c);
    }
    // A file with no centre lines also succeeds and adds nothing.
    return true;
}
