// Reading the values of command-line options that are more than a number or a text
// (decimal numbers: text/decimal_number.h).
#pragma once

#include <string>

// "DIR/KT": a direction from 0 to 360 degrees and a speed from 0 to 200 knots.
bool ParseWind(const std::string& text, double* direction, double* knots);
