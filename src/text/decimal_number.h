// Reading a decimal number written in outside text (an option's value, a cruise level).
#pragma once

#include <cstdint>
#include <string>

// A decimal number from 0 to 4294967295, digits only.
bool ParseUnsigned32(const std::string& text, uint32_t* value);
