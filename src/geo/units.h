// The unit conversions of distances, heights and speeds, one definition each, for every
// folder that turns nautical miles, feet or wind speeds into another unit.
#pragma once

constexpr double kMetresPerNauticalMile = 1852.0;
constexpr double kMetresPerFoot = 0.3048;
// Wind speeds of a weather report, to knots (rounded to six or seven figures, as read).
constexpr double kKnotsPerMetrePerSecond = 1.943844;
constexpr double kKnotsPerKilometrePerHour = 0.539957;
