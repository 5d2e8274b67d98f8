// The planner: from a resolved route, the navigation data and the user's choices, the
// whole flight the stand-in host reads (legs, settings, aircraft, radio aids, centres)
// and the runway tables of its INI file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plan/aircraft_profile.h"
#include "plan/nav_data.h"
#include "plan/planned_center.h"
#include "plan/route.h"
#include "plan/weather_report.h"

struct PlanOptions {
    int cruiseFeet = 0;  // 0: the aircraft's own cruise altitude
    AircraftProfile aircraft;
    std::string callsign;    // the spoken airline or radio name
    std::string aircraftId;  // registration or flight number, spelt by the script
    bool flagsGiven = false;
    uint32_t flags = 0;
    std::vector<std::string> departureRunways;  // empty: all
    std::vector<std::string> arrivalRunways;
    std::string metarDeparture, metarArrival;
    bool centersGiven = false;
    std::vector<PlannedCenter> centers;  // --centres FILE
    double decimalYear = 0;  // the date for the magnetic model; 0: none (the VORs' variation)
};

struct PlannedLeg {
    int type = 0;
    double latitude = 0, longitude = 0, altitude = 0, frequency = 0, course = 0, speed = 0;
    std::string ident, name;  // single-byte text
};

struct PlannedNavaid {
    double latitude = 0, longitude = 0, frequency = 0;
};

// The settings of the flight file's "params" that the planner fills; the others stay
// at the values the defaults below give.
struct PlannedParams {
    uint32_t flags = 0;
    int atcRate = 100, atcChatterRate = 50;
    int maxHdgDeviation = 15, maxSpdDeviation = 20, maxAltDeviation = 300;
    int weatherChangeRate = 0;
    std::string aircraftId, aircraftCallSign;
    int adventureFormat = 2, outFileBufferSize = 32768;
    std::string atisDepartureFreq, atisArrivalFreq, clearanceFreq, groundDepartureFreq, towerDepartureFreq,
        departureFreq, flightServiceFreq, groundArrivalFreq, approachArrivalFreq, towerArrivalFreq;
    std::string iniFileName;
    int departureMinAlt = 0, departureMaxAlt = 0, arrivalMinAlt = 0, arrivalMaxAlt = 0, missedApproachAlt = 0;
    int minApproachSpeed = 0, maxApproachSpeed = 0;
    int craftReliability = 98;
    std::string artccFreq, artccId;
    bool hasDepartureWeather = false, hasArrivalWeather = false;
    WeatherValues departureWeather, arrivalWeather;
};

struct PlannedFlight {
    PlannedParams params;
    AircraftProfile aircraft;
    std::vector<PlannedLeg> legs;
    std::vector<PlannedCenter> centers;
    std::vector<PlannedNavaid> vors, ndbs;
    double headingCorrection = 0;  // at the arrival: true + correction = magnetic
    std::string variationSource;    // "WMM2025" or "VOR XXX"
    std::vector<std::string> departureRunwayValues, arrivalRunwayValues;  // INI values
    double cruiseFeet = 0;
    // The profile along the route (nautical miles from the departure) for the summary.
    double totalNm = 0, topOfClimbNm = 0, descentPointNm = 0;
    std::vector<std::string> droppedPoints;  // route points overhead an airport, left out
    std::vector<std::string> warnings;       // one line each, for standard error
    std::string departureFlow, arrivalFlow;   // the runway-use rules' flows chosen, "" none
};

// Plans the flight; false with *error one line when a choice cannot be met (a runway
// that the airport does not have, a METAR that does not read).
bool PlanFlight(const NavData& data, const Route& route, const PlanOptions& options, PlannedFlight* out,
                std::string* error);

// The default option bits of a planned flight: position the aircraft, radar departure
// and approach, ATC chatter, the 250 kt restriction.
uint32_t DefaultPlanFlags();
