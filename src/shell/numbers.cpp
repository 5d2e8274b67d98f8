#include "shell/numbers.h"

#include <charconv>
#include <cmath>
#include <system_error>

int32_t TruncToInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(value);
}

double FiniteOrZero(double value) { return std::isfinite(value) ? value : 0.0; }

static bool IsNumberBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The digits' order of magnitude: where the first non-zero digit stands against the
// point, plus the exponent. Only its sign is needed: it tells a value too large for a
// double from one too small.
static int64_t DecimalOrder(const char* digits, const char* end) {
    int64_t order = 0;
    bool point = false, seen = false;
    const char* p = digits;
    for (; p < end && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            point = true;
        } else if (!seen && *p == '0') {
            if (point) --order;
        } else {
            seen = true;
            if (!point) ++order;
        }
    }
    if (p == end) return order;
    ++p;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    int64_t exponent = 0;
    for (; p < end; ++p) exponent = exponent > 100000000 ? exponent : exponent * 10 + (*p - '0');
    return negative ? order - exponent : order + exponent;
}

double RealValue(const char* text) {
    const char* p = text;
    while (IsNumberBlank(*p)) ++p;
    const char* start = p;  // the number as std::from_chars reads it: no "+"
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        start = *p == '+' ? p + 1 : p;
        ++p;
    }
    const char* digits = p;
    size_t count = 0;
    for (; IsDigit(*p); ++p) ++count;
    if (*p == '.')
        for (++p; IsDigit(*p); ++p) ++count;
    if (count == 0) return 0.0;
    // An exponent counts only when at least one digit follows its sign.
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        if (*q == '+' || *q == '-') ++q;
        if (IsDigit(*q)) {
            while (IsDigit(*q)) ++q;
            p = q;
        }
    }
    // std::from_chars rounds as strtod does in the C locale, reading no locale.
    double value = 0.0;
    const std::from_chars_result result = std::from_chars(start, p, value);
    if (result.ec != std::errc::result_out_of_range) return value;
    // Where strtod gives an infinity or zero of the sign, from_chars gives nothing.
    const double magnitude = DecimalOrder(digits, p) > 0 ? HUGE_VAL : 0.0;
    return negative ? -magnitude : magnitude;
}

int32_t IntegerValue(const char* text) {
    const char* p = text;
    while (IsNumberBlank(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    int64_t value = 0;
    for (; IsDigit(*p); ++p) {
        value = value * 10 + (*p - '0');
        if (value > 2147483648LL) value = 2147483648LL;  // saturated; stays there
    }
    if (negative) value = -value;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

int32_t RoundUpToMultiple(int32_t value, int32_t step) {
    int64_t remainder = value % step;
    int64_t result = value;
    if (remainder > 0) result += step - remainder;
    else if (remainder < 0) result -= remainder;
    if (result > INT32_MAX) result = INT32_MAX - INT32_MAX % step;
    return static_cast<int32_t>(result);
}
