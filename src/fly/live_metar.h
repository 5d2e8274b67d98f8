// The script's weather as a METAR for FlightGear: the weather statements a group of
// the script ran (as the transcript shows them) assembled into the one report
// FlightGear takes in /environment/metar/data.
#pragma once

#include <string>
#include <vector>

// The group of weather statements a transcript line begins: the departure, route or
// arrival weather ("the route weather is set"), or None for any other line.
enum class WeatherGroup { None, Departure, Route, Arrival };
WeatherGroup WeatherGroupOf(const std::string& transcriptText);

// The METAR of the weather lines ("CLOUDS 1, 1066.8, 1828.8, stratus, broken5, 0, 0, 0",
// "WINDS 1, 0, 914.4, steady, 12, 250, 0", "VISIBILITY 10", "TEMPERATURE 1, 304.8, 12, 3",
// "BARO_PRESSURE 29.92, 0") for the station at the day and time (UTC). Cloud bases are
// metres, winds knots from degrees, visibility statute miles, temperatures degrees
// Celsius, pressure inches of mercury; the lowest layer of each kind is the surface's.
// Cloud layers are written from the lowest base up. The script gives no dew point: the
// temperature group is "12/", with none (FlightGear then takes its own, 0 degrees).
// Empty when the lines hold no weather FlightGear reads.
std::string ScriptMetar(const std::vector<std::string>& weatherLines, const std::string& station, int day,
                        int hour, int minute);
