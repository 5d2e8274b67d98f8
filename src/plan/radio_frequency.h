// The text of a radio frequency as the flight file's settings and the runway tables
// write it.
#pragma once

#include <string>

// Megahertz with two decimals from units of 10 kHz, as the navigation data hold
// frequencies: 12775 -> "127.75", 10805 -> "108.05".
std::string MegahertzText(int tenKilohertz);
