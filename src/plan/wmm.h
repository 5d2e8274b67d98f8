// The World Magnetic Model 2025 (valid 2025.0 to 2030.0).
#pragma once

// Declination, degrees east positive, at a geodetic latitude and longitude (degrees),
// heightKm above the WGS 84 ellipsoid, at decimalYear (2027.5 is the middle of 2027).
double WmmDeclination(double latitude, double longitude, double heightKm, double decimalYear);

// The decimal year of a calendar date: the year plus the days before the date over
// the days of the year.
double DecimalYear(int year, int month, int day);
