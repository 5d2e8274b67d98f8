// Climb, cruise and descent along the route.
#include "plan/vertical_profile.h"

#include <algorithm>

// Turns the aircraft's rates and speeds into two slopes in feet per mile, then finds how many
// miles each leg needs to reach the cruise altitude.
VerticalProfile MakeProfile(const AircraftProfile& aircraft, double totalNm, double departureFeet,
                            double arrivalFeet, double cruiseFeet) {
    VerticalProfile p;
    p.totalNm = totalNm;
    p.departureFeet = departureFeet;
    p.arrivalFeet = arrivalFeet;
    // Feet gained per nautical mile: rate per minute over miles flown per minute.
    p.climbFeetPerNm = aircraft.climbRate / (aircraft.climbSpeed / 60.0);
    p.descentFeetPerNm = aircraft.descentRate / (aircraft.descentSpeed / 60.0);
    // Lifting the cruise to the higher of the two fields keeps both leg lengths from going
    // negative.
    double cruise = std::max(cruiseFeet, std::max(departureFeet, arrivalFeet));
    double climb = (cruise - departureFeet) / p.climbFeetPerNm;
    double descent = (cruise - arrivalFeet) / p.descentFeetPerNm;
    // With 60 nm, both fields at 0, slopes of 500 and 300 and 30000 feet asked, the legs need 60 +
    // 100 nm; the cruise drops to 11250, with 22.5 nm up and 37.5 down.
    if (climb + descent > totalNm) {
        // Where the climb line meets the descent line.
        cruise = (totalNm + departureFeet / p.climbFeetPerNm + arrivalFeet / p.descentFeetPerNm) /
                 (1.0 / p.climbFeetPerNm + 1.0 / p.descentFeetPerNm);
        climb = (cruise - departureFeet) / p.climbFeetPerNm;
        descent = totalNm - climb;
    }
    p.cruiseFeet = cruise;
    p.topOfClimbNm = climb;
    p.bottomOfDescentNm = totalNm - descent;
    return p;
}

double ProfileAltitude(const VerticalProfile& p, double s) {
    double up = p.departureFeet + p.climbFeetPerNm * s;
    double down = p.arrivalFeet + p.descentFeetPerNm * (p.totalNm - s);
    // The lowest of the three lines applies, so the stored distances are not needed here.
    return std::min(p.cruiseFeet, std::min(up, down));
}

double ProfileSpeed(const VerticalProfile& p, const AircraftProfile& aircraft, double s) {
    if (s < p.topOfClimbNm) return aircraft.climbSpeed;
    if (s > p.bottomOfDescentNm) return aircraft.descentSpeed;
    return aircraft.cruiseSpeed;
}
