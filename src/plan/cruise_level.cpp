// The default cruise level: by the route's length and the semicircular rule.
#include "plan/cruise_level.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Every level of the direction, lowest first.
std::vector<int> LevelsOf(bool eastbound) {
    std::vector<int> levels;
    for (int feet = eastbound ? 1000 : 2000; feet <= 41000; feet += 2000) levels.push_back(feet);
    for (int feet = eastbound ? 45000 : 43000; feet <= 60000; feet += 4000) levels.push_back(feet);
    return levels;
}

}  // namespace

bool EastboundLevel(double magneticTrack) {
    double track = std::fmod(magneticTrack, 360.0);
    if (track < 0) track += 360.0;
    return track < 180.0;
}

int DefaultCruiseFeet(const AircraftProfile& aircraft, double totalNm, double departureFeet, double arrivalFeet,
                      double magneticTrack) {
    // Feet per nautical mile: the rate (ft/min) over the speed in miles per minute.
    double climb = aircraft.climbRate / (aircraft.climbSpeed / 60.0);
    double descent = aircraft.descentRate / (aircraft.descentSpeed / 60.0);
    std::vector<int> levels = LevelsOf(EastboundLevel(magneticTrack));
    double floor = std::max(departureFeet, arrivalFeet) + 2000.0;
    int chosen = 0;
    for (int level : levels) {
        if (level > aircraft.cruiseAltitude) break;
        double used = std::max(0.0, level - departureFeet) / climb + std::max(0.0, level - arrivalFeet) / descent;
        if (level >= floor && used <= totalNm * 2.0 / 3.0) chosen = level;
    }
    if (chosen > 0) return chosen;
    for (int level : levels)
        if (level >= floor) return level;
    return levels.back();
}
