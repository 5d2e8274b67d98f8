// Reading the numbers of command-line option values.
#pragma once

#include <cstdint>
#include <string>

// A decimal number from 0 to 4294967295, digits only.
bool ParseUnsigned32(const std::string& text, uint32_t* value);

// "DIR/KT": a direction from 0 to 360 degrees and a speed from 0 to 200 knots.
bool ParseWind(const std::string& text, double* direction, double* knots);

// "HH:MM" from 00:00 to 23:59, copied to *out.
bool ParseClock(const std::string& text, std::string* out);
