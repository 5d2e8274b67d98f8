// Runway table values for the flight INI file.
#include "plan/runway_values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "geo/course_steps.h"
#include "geo/degrees.h"
#include "geo/spherical.h"
#include "geo/units.h"
#include "plan/radio_frequency.h"
#include "text/quoted_input.h"

namespace {

// Builds the text values of the departure and arrival runway tables. Both value functions take the
// same path: RunwayEndsOf works out the ends, CheckWanted refuses a designator the airport lacks,
// Wanted filters, and each end left is formatted and appended. Arrival values also draw on the
// localiser and glide slope rows matching the airport and designator. The check comes before the
// first append, so a failure leaves values as it was.
bool Wanted(const std::string& designator, const std::vector<std::string>& only) {
    if (only.empty()) return true;
    for (const std::string& d : only)
        if (d == designator) return true;
    return false;
}

// Every designator of only must be a runway end of the airport.
bool CheckWanted(const Airport& airport, const std::vector<RunwayEndFacts>& ends, const std::vector<std::string>& only,
                 const char* option, std::string* error) {
    for (const std::string& d : only) {
        bool found = false;
        for (const RunwayEndFacts& e : ends) found = found || e.designator == d;
        if (found) continue;
        std::string list;
        for (const RunwayEndFacts& e : ends) list += (list.empty() ? "" : ", ") + e.designator;
        *error = std::string(option) + ": " + airport.ident + " has no runway " + QuotedInput(d) + " (its runways: " + list + ")";
        return false;
    }
    return true;
}

// The localiser of this runway end: a full ILS first, else a localiser alone.
const Navaid* LocaliserOf(const NavData& data, const Airport& airport, const std::string& designator) {
    const Navaid* alone = nullptr;
    for (const Navaid& n : data.navaids) {
        if ((n.row != kRowLocaliserIls && n.row != kRowLocaliserOnly) || n.airport != airport.ident ||
            n.runway != designator)
            continue;
        // A full ILS ends the search at once, while a lone localiser is only remembered, so the
        // order of the rows does not matter between the two kinds.
        if (n.row == kRowLocaliserIls) return &n;
        if (!alone) alone = &n;
    }
    return alone;
}

// The glide slope's angle in degrees: the row packs the angle in hundredths of a
// degree before the course's three digits (300069.590: 3.00 degrees, course 69.590).
// 0 when the runway has none.
double GlideSlopeDegrees(const NavData& data, const Airport& airport, const std::string& designator) {
    for (const Navaid& n : data.navaids) {
        if (n.row != kRowGlideSlope || n.airport != airport.ident || n.runway != designator) continue;
        // For 300069.590 the division gives 300.06959, floor drops the course and leaves 300, and
        // the second division gives 3.00.
        double angle = std::floor(n.bearing / 1000.0) / 100.0;
        // An angle outside this range is passed over and the search goes on, so an implausible row
        // ends up like a missing one.
        if (angle > 0.5 && angle < 10.0) return angle;
    }
    return 0.0;
}

}  // namespace

std::vector<RunwayEndFacts> RunwayEndsOf(const Airport& airport) {
    std::vector<RunwayEndFacts> ends;
    for (const RunwayEnds& r : airport.runways) {
        double length = GreatCircleDistance(r.latitude[0], r.longitude[0], r.latitude[1], r.longitude[1]);
        for (int k = 0; k < 2; ++k) {
            int other = 1 - k;
            RunwayEndFacts e;
            e.designator = r.name[k];
            e.trueHeading = InitialTrueCourse(r.latitude[k], r.longitude[k], r.latitude[other], r.longitude[other]);
            e.lengthFeet = length / kMetresPerFoot;
            e.landingFeet = std::max(0.0, length - std::max(0.0, r.displaced[k])) / kMetresPerFoot;
            e.thresholdLatitude = r.latitude[k];
            e.thresholdLongitude = r.longitude[k];
            if (r.displaced[k] > 0)
                MoveAlongTrueCourse(r.latitude[k], r.longitude[k], e.trueHeading, r.displaced[k], &e.thresholdLatitude,
                          &e.thresholdLongitude);
            ends.push_back(e);
        }
    }
    return ends;
}

int FinalApproachMiles(const AircraftProfile& aircraft) { return aircraft.craftType == 0 ? 5 : 10; }

int FinalApproachFeet(int elevationFeet, int miles, double glideDegrees) {
    // For 10 miles at 3 degrees this is about 60761 ft times 0.0524, or 3184 ft; with an elevation
    // of 364 ft the sum 3548 rounds to 3500.
    double height = miles * kMetresPerNauticalMile / kMetresPerFoot * std::tan(glideDegrees * kRadiansPerDegree);
    return static_cast<int>(std::lround((elevationFeet + height) / 100.0)) * 100;
}

namespace {

constexpr double kLocaliserOffsetDegrees = 30.0;  // the widest offset a localiser course is taken at

// The angle between two headings, 0 to 180 degrees.
double HeadingApart(double a, double b) {
    double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

// The aid of a runway end, better ones higher: 2 a full ILS, 1 a localiser alone, 0 none.
int AidClass(const NavData& data, const Airport& airport, const std::string& designator) {
    const Navaid* loc = LocaliserOf(data, airport, designator);
    if (!loc) return 0;
    return loc->row == kRowLocaliserIls ? 2 : 1;
}

// "18/36": the runway an end belongs to, for messages.
std::string RunwayName(const Airport& airport, const std::string& designator) {
    for (const RunwayEnds& r : airport.runways)
        if (r.name[0] == designator || r.name[1] == designator) return r.name[0] + "/" + r.name[1];
    return designator;
}

// The ends long enough for the aircraft; a chosen end that is too short, or an airport
// with none long enough, is an error of one line.
bool LongEnough(const Airport& airport, const std::vector<RunwayEndFacts>& ends, const std::vector<std::string>& only,
                int neededFeet, bool landing, const char* option, std::vector<RunwayEndFacts>* kept,
                std::string* error) {
    const char* what = landing ? "land" : "take off";
    const RunwayEndFacts* longest = nullptr;
    for (const RunwayEndFacts& e : ends) {
        if (!Wanted(e.designator, only)) continue;
        double length = landing ? e.landingFeet : e.lengthFeet;
        if (!longest || length > (landing ? longest->landingFeet : longest->lengthFeet)) longest = &e;
        if (neededFeet <= 0 || length >= neededFeet) {
            kept->push_back(e);
            continue;
        }
        if (!only.empty()) {
            *error = std::string(option) + ": " + airport.ident + " runway " + e.designator + " is " +
                     std::to_string(std::lround(length)) + " ft long, shorter than the " + std::to_string(neededFeet) +
                     " ft the aircraft needs to " + what;
            return false;
        }
    }
    if (!kept->empty()) return true;
    *error = airport.ident + " has no runway of the " + std::to_string(neededFeet) + " ft the aircraft needs to " + what;
    if (longest)
        *error += " (its longest: " + RunwayName(airport, longest->designator) + ", " +
                  std::to_string(std::lround(landing ? longest->landingFeet : longest->lengthFeet)) + " ft)";
    return false;
}

// Of the usable ends, those the runway-use rules give some flow (unless none is, or the
// user chose), those of the wind's flow first, in the order they had.
void FollowRunwayUse(const RunwayUse& use, bool chosen, std::vector<RunwayEndFacts>* ends) {
    if (chosen || use.anyFlow.empty()) return;
    auto listed = [](const std::vector<std::string>& list, const std::string& d) {
        return std::find(list.begin(), list.end(), d) != list.end();
    };
    std::vector<RunwayEndFacts> kept;
    for (const RunwayEndFacts& e : *ends)
        if (listed(use.anyFlow, e.designator)) kept.push_back(e);
    if (kept.empty()) return;  // the rules name no end the aircraft can use
    std::stable_partition(kept.begin(), kept.end(),
                          [&](const RunwayEndFacts& e) { return listed(use.selected, e.designator); });
    *ends = kept;
}

}  // namespace

bool DepartureRunwayValues(const Airport& airport, double correction, const AircraftProfile& aircraft,
                           const std::vector<std::string>& only, const RunwayUse& use,
                           std::vector<std::string>* values, std::string* error) {
    std::vector<RunwayEndFacts> ends = RunwayEndsOf(airport);
    if (!CheckWanted(airport, ends, only, "--dep-runway", error)) return false;
    std::vector<RunwayEndFacts> kept;
    if (!LongEnough(airport, ends, only, aircraft.takeoffRunwayFeet, false, "--dep-runway", &kept, error))
        return false;
    // The plug-in takes the first of ends equally into the wind (parallel runways of one
    // heading): the longest runway first, ends of equal length in file order.
    std::stable_sort(kept.begin(), kept.end(), [](const RunwayEndFacts& a, const RunwayEndFacts& b) {
        return std::lround(a.lengthFeet) > std::lround(b.lengthFeet);
    });
    FollowRunwayUse(use, !only.empty(), &kept);
    for (const RunwayEndFacts& e : kept) {
        char text[96];
        std::snprintf(text, sizeof text, "%s %03d %ld", e.designator.c_str(), WholeDegrees(e.trueHeading + correction),
                      std::lround(e.lengthFeet));
        values->push_back(text);
    }
    return true;
}

bool ArrivalRunwayValues(const NavData& data, const Airport& airport, const AircraftProfile& aircraft,
                         const std::vector<std::string>& only, const RunwayUse& use,
                         std::vector<std::string>* values, std::string* error) {
    std::vector<RunwayEndFacts> ends = RunwayEndsOf(airport);
    if (!CheckWanted(airport, ends, only, "--arr-runway", error)) return false;
    std::vector<RunwayEndFacts> kept;
    if (!LongEnough(airport, ends, only, aircraft.landingRunwayFeet, true, "--arr-runway", &kept, error))
        return false;
    FollowRunwayUse(use, !only.empty(), &kept);
    // The plug-in chooses at random among ends within 5 degrees of the best heading, so
    // the table's order cannot put an ILS first: of the ends of one direction (headings
    // within 5 degrees), only those with the best aid stay. Ends the user chose all stay.
    std::vector<int> aid;
    for (const RunwayEndFacts& e : kept) aid.push_back(AidClass(data, airport, e.designator));
    int miles = FinalApproachMiles(aircraft);
    for (size_t i = 0; i < kept.size(); ++i) {
        const RunwayEndFacts& e = kept[i];
        bool outdone = false;
        for (size_t k = 0; k < kept.size() && only.empty(); ++k)
            outdone = outdone || (aid[k] > aid[i] && HeadingApart(kept[k].trueHeading, e.trueHeading) <= 5.0);
        if (outdone) continue;
        double glide = GlideSlopeDegrees(data, airport, e.designator);
        if (glide == 0.0) glide = 3.0;
        const Navaid* loc = LocaliserOf(data, airport, e.designator);
        std::string aidText = "0";
        if (loc) aidText = MegahertzText(loc->frequency) + (loc->row == kRowLocaliserIls ? " ILS" : " LLZ");
        // The approach follows the localiser: an offset one's true course (KBOS 15R:
        // 133.4 degrees on a runway of 135.3) is the approach heading, from which the
        // plug-in lays the final-approach fix. A course far off the runway's is no
        // course of it (a data slip) and is passed over.
        double approach = e.trueHeading;
        if (loc && HeadingApart(loc->bearing, e.trueHeading) <= kLocaliserOffsetDegrees) approach = loc->bearing;
        char text[160];
        std::snprintf(text, sizeof text, "%s %03d %ld %d %d %.6f %.6f %s", e.designator.c_str(),
                      WholeDegrees(approach), std::lround(e.lengthFeet), miles,
                      FinalApproachFeet(airport.elevationFeet, miles, glide), e.thresholdLatitude,
                      e.thresholdLongitude, aidText.c_str());
        values->push_back(text);
    }
    return true;
}
