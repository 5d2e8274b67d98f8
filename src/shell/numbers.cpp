#include "shell/numbers.h"

#include <cmath>
#include <cstdlib>
#include <string>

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

double RealValue(const char* text) {
    const char* p = text;
    while (IsNumberBlank(*p)) ++p;
    std::string number;
    if (*p == '+' || *p == '-') number += *p++;
    size_t digits = 0;
    while (IsDigit(*p)) number += *p++, ++digits;
    if (*p == '.') {
        number += *p++;
        while (IsDigit(*p)) number += *p++, ++digits;
    }
    if (digits == 0) return 0.0;
    // An exponent counts only when at least one digit follows its sign.
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        std::string exponent = "e";
        if (*q == '+' || *q == '-') exponent += *q++;
        if (IsDigit(*q)) {
            while (IsDigit(*q)) exponent += *q++;
            number += exponent;
        }
    }
    return std::strtod(number.c_str(), nullptr);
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
