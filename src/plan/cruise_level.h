// The default cruise level of a flight: one that leaves room to cruise on the route's
// length and that suits the direction of flight (the semicircular rule).
#pragma once

#include "plan/aircraft_profile.h"

// Whole thousands of feet, odd (FL310, FL330, ...; above FL410: FL450, FL490, ...) for
// a magnetic track from 000 up to 180 degrees, even (FL300, FL320, ...; above FL410:
// FL430, FL470, ...) from 180 up to 360.
bool EastboundLevel(double magneticTrack);

// The highest level of the direction, not above the aircraft's cruise altitude, whose
// climb (from departureFeet) and descent (to arrivalFeet) at the aircraft's gradients
// take at most two thirds of totalNm; on a route too short for any, the lowest level of
// the direction at least 2000 ft above the higher airport.
int DefaultCruiseFeet(const AircraftProfile& aircraft, double totalNm, double departureFeet, double arrivalFeet,
                      double magneticTrack);
