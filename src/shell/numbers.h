// Numbers from outside (host records, INI texts, flight files) may be huge, infinite
// or NaN. Every conversion of the generator goes through these helpers, identical on
// both platforms.
#pragma once

#include <cstdint>

// Truncates toward zero; NaN gives 0 and values beyond the int32 range saturate.
int32_t TruncToInt32(double value);

// A value written with a real format: one that is not finite (infinite or NaN) is
// written as 0, as the script's language has no word for it.
double FiniteOrZero(double value);

// The real value of a text: its longest prefix of the form blanks, sign, digits,
// point, digits, exponent (decimal only: no hexadecimal, "inf" or "nan"); 0 when none.
double RealValue(const char* text);
// The integer value of a text: blanks, sign, digits, as atoi reads it, saturated to
// the int32 range; 0 when none.
int32_t IntegerValue(const char* text);

// Smallest multiple of step (> 0) that is not below value, saturated to the largest
// multiple that fits when it would overflow.
int32_t RoundUpToMultiple(int32_t value, int32_t step);
