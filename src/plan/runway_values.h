// The runway tables of the flight INI file: one value per runway end, in the field
// order the plug-in reads.
#pragma once

#include <string>
#include <vector>

#include "plan/aircraft_profile.h"
#include "plan/nav_data.h"
#include "plan/runway_use.h"

// One runway end, worked out from the airport data.
struct RunwayEndFacts {
    std::string designator;
    double trueHeading = 0;         // from this end's threshold towards the other end
    double lengthFeet = 0;          // end to end
    double landingFeet = 0;         // from the (displaced) threshold to the other end
    double thresholdLatitude = 0, thresholdLongitude = 0;  // moved past a displaced threshold
};

// Every runway end of the airport, in file order (both ends of the first runway, ...).
std::vector<RunwayEndFacts> RunwayEndsOf(const Airport& airport);

// Departure values "DES MAGHDG LENGTHFT": the magnetic heading is the true heading plus
// correction (minus the east variation), in whole degrees 1 to 360. only: designators
// to keep (empty: all); a designator the airport does not have is an error. Only ends
// at least the aircraft's take-off length long are kept (a chosen end shorter, or an
// airport without one long enough, is an error), the longest runway first. With
// runway-use rules (use), only the ends some flow gives departures, those of the
// wind's flow first (unless the user chose, or the rules name no usable end).
bool DepartureRunwayValues(const Airport& airport, double correction, const AircraftProfile& aircraft,
                           const std::vector<std::string>& only, const RunwayUse& use,
                           std::vector<std::string>* values, std::string* error);

// Arrival values "DES TRUEHDG LENGTHFT FAFNM FAFALT LAT LON ILSFREQ [AID]": true heading
// in whole degrees (the localiser's true course when the end has one within 30 degrees
// of the runway's, so that an offset localiser is followed); the final-approach fix FAFNM miles out on the glide path (the glide
// slope's angle from nav.dat, else 3 degrees) at FAFALT feet; the threshold position;
// the localiser's frequency (0 when the runway has none) and aid ILS or LLZ. Only ends
// whose landing length (from the threshold) reaches the aircraft's are kept, and of
// ends within 5 degrees of one heading only those with the best aid (an ILS, else a
// localiser, else all), unless the user chose the ends.
// The runway-use rules as for the departures, with the flows' arrival runways.
bool ArrivalRunwayValues(const NavData& data, const Airport& airport, const AircraftProfile& aircraft,
                         const std::vector<std::string>& only, const RunwayUse& use,
                         std::vector<std::string>* values, std::string* error);

// Final-approach distance for the aircraft: 5 nm for a piston aircraft, else 10.
int FinalApproachMiles(const AircraftProfile& aircraft);
// Final-approach fix altitude: threshold elevation plus the glide path's height at the
// distance, rounded to the nearest 100 ft.
int FinalApproachFeet(int elevationFeet, int miles, double glideDegrees);
