// The vertical profile of a flight: climb at the aircraft's rate and speed from the
// departure elevation to the cruise altitude, cruise, descend to the arrival elevation;
// the top of climb and bottom of descent as distances along the route.
#pragma once

#include "plan/aircraft_profile.h"

struct VerticalProfile {
    double totalNm = 0;
    double departureFeet = 0, arrivalFeet = 0;
    double cruiseFeet = 0;      // reached altitude: lower than asked on a short route
    double climbFeetPerNm = 0, descentFeetPerNm = 0;
    double topOfClimbNm = 0;     // distance from the departure
    double bottomOfDescentNm = 0;
};

// The profile for a route of totalNm. When the climb and the descent do not fit, the
// cruise altitude is lowered to where they meet.
VerticalProfile MakeProfile(const AircraftProfile& aircraft, double totalNm, double departureFeet,
                            double arrivalFeet, double cruiseFeet);

// Planned altitude (feet) and speed (knots) at distance s from the departure.
double ProfileAltitude(const VerticalProfile& p, double s);
double ProfileSpeed(const VerticalProfile& p, const AircraftProfile& aircraft, double s);
