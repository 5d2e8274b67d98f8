// The planner: legs with the profile's altitudes and speeds, runway tables, radio
// frequencies, altitude windows, radio aids and centres of a planned flight.
#include "plan/flight_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "flightdata/text_utils.h"
#include "geo/course_steps.h"
#include "geo/degrees.h"
#include "geo/spherical.h"
#include "geo/units.h"
#include "plan/control_units.h"
#include "plan/cruise_level.h"
#include "plan/latlon_ident.h"
#include "plan/magnetic.h"
#include "plan/radio_frequency.h"
#include "plan/runway_values.h"
#include "plan/unit_names.h"
#include "plan/vertical_profile.h"
#include "shell/adv_params.h"
#include "text/quoted_input.h"
#include "text/single_byte_text.h"

namespace {

int RoundUpToThousand(double feet) { return static_cast<int>(std::ceil(feet / 1000.0)) * 1000; }

PlannedLeg PointLeg(const RoutePoint& p, const RoutePoint* previous) {
    PlannedLeg leg;
    leg.latitude = p.latitude;
    leg.longitude = p.longitude;
    leg.ident = NavDataTextToSingleByte(p.ident, 5);
    leg.name = NavDataTextToSingleByte(p.name, 126);
    if (p.kind == PointKind::Vor) {
        leg.type = 3;
        leg.frequency = p.frequency / 100.0;
        if (previous) {
            // The course inbound: the course from the aid back to the previous point,
            // turned round, in the VOR's own (slaved) magnetic reference.
            double inbound =
                InitialTrueCourse(p.latitude, p.longitude, previous->latitude, previous->longitude) + 180.0;
            leg.course = WholeDegrees(inbound - p.variation);
        }
    } else if (p.kind == PointKind::Ndb) {
        leg.type = 1;
        leg.frequency = p.frequency;
    }
    return leg;
}

PlannedLeg ProfileLeg(int type, const char* ident, const char* name, double lat, double lon) {
    PlannedLeg leg;
    leg.type = type;
    leg.latitude = lat;
    leg.longitude = lon;
    leg.ident = ident;
    leg.name = name;
    return leg;
}

// Legs of the route with the top of climb and bottom of descent put in where the
// profile has them.
void BuildLegs(const Route& route, const AircraftProfile& aircraft, const VerticalProfile& profile,
               const std::vector<double>& along, std::vector<PlannedLeg>* legs) {
    const std::vector<RoutePoint>& points = route.points;
    struct Marker {
        double at;
        int type;
        const char* ident;
        const char* name;
    };
    std::vector<Marker> markers;
    // The top of climb is no place ATC can name, and no leg: only the descent point is
    // one (kind 12, at the cruise level), where the descent clearance is given. A
    // descent of no length (cruise at the arrival's elevation) is not marked.
    if (profile.bottomOfDescentNm > 0 && profile.bottomOfDescentNm < profile.totalNm)
        markers.push_back({profile.bottomOfDescentNm, 12, "BOD", "BOTTOM OF DESCENT"});
    size_t nextMarker = 0;
    int unnamedPoints = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        // Markers on the stretch from point i-1 to point i.
        while (i > 0 && nextMarker < markers.size() && markers[nextMarker].at < along[i]) {
            const Marker& m = markers[nextMarker];
            double span = along[i] - along[i - 1];
            double f = span > 0 ? (m.at - along[i - 1]) / span : 0.0;
            double lat = 0, lon = 0;
            PointAlongGreatCircle(points[i - 1].latitude, points[i - 1].longitude, points[i].latitude, points[i].longitude, f,
                       &lat, &lon);
            PlannedLeg leg = ProfileLeg(m.type, m.ident, m.name, lat, lon);
            leg.altitude = std::round(ProfileAltitude(profile, m.at));
            leg.speed = aircraft.cruiseSpeed;
            legs->push_back(leg);
            ++nextMarker;
        }
        PlannedLeg leg = PointLeg(points[i], i > 0 ? &points[i - 1] : nullptr);
        if (points[i].kind == PointKind::LatLon)
            leg.ident = LatLonShortIdent(points[i].latitude, points[i].longitude, &unnamedPoints);
        if (i == 0) {
            leg.altitude = profile.departureFeet;
            leg.speed = 0;
        } else if (i + 1 == points.size()) {
            leg.altitude = profile.arrivalFeet;
            leg.speed = aircraft.approachSpeed;
        } else {
            leg.altitude = std::round(ProfileAltitude(profile, along[i]));
            leg.speed = ProfileSpeed(profile, aircraft, along[i]);
        }
        legs->push_back(leg);
    }
}

bool Usable(const AirportFrequency& f) { return f.frequency > 0 && f.frequency < 100000; }

// The first frequency of any of the rows, in order of preference; "" when none. An
// approach or departure row (55, 56) of a unit that only advises (a TCA, GCA, INFO,
// CLASS C ... row) is taken only when none of the rows has another.
std::string FirstFrequency(const Airport& a, std::initializer_list<int> rows) {
    for (bool advisoryToo : {false, true})
        for (int row : rows)
            for (const AirportFrequency& f : a.frequencies) {
                if (f.row != row || !Usable(f)) continue;
                if (!advisoryToo && (row == 55 || row == 56) && IsAdvisoryUnit(f.name)) continue;
                return MegahertzText(f.frequency);
            }
    return "";
}

// The ATIS of one side (word "DEP" or "ARR" in the row's name): a row named for that
// side, else one named for neither, else the first.
std::string AtisFrequency(const Airport& a, bool departure) {
    const AirportFrequency *neutral = nullptr, *first = nullptr;
    for (const AirportFrequency& f : a.frequencies) {
        if (f.row != 50 || !Usable(f)) continue;
        if (!first) first = &f;
        bool dep = HasUnitWord(f.name, "DEP") || HasUnitWord(f.name, "DEPARTURE");
        bool arr = HasUnitWord(f.name, "ARR") || HasUnitWord(f.name, "ARRIVAL");
        if (dep != arr && dep == departure) return MegahertzText(f.frequency);
        if (!dep && !arr && !neutral) neutral = &f;
    }
    if (neutral) return MegahertzText(neutral->frequency);
    return first ? MegahertzText(first->frequency) : "";
}

// The frequencies of the settings, each the first of its row in apt.dat; where an
// airport lacks a unit, the unit that does the job there: the tower for ground and
// clearance, the common traffic frequency (row 51) for a field without a tower.
// "0" where the data hold nothing that fits (the flight service has no row at all).
void FillFrequencies(const Airport& dep, const Airport& arr, PlannedParams* p) {
    auto orZero = [](const std::string& f) { return f.empty() ? std::string("0") : f; };
    p->atisDepartureFreq = orZero(AtisFrequency(dep, true));
    p->clearanceFreq = orZero(FirstFrequency(dep, {52, 53, 54, 51}));
    p->groundDepartureFreq = orZero(FirstFrequency(dep, {53, 54, 51}));
    p->towerDepartureFreq = orZero(FirstFrequency(dep, {54, 51}));
    p->departureFreq = orZero(FirstFrequency(dep, {56, 55, 54, 51}));
    p->flightServiceFreq = "0";
    p->atisArrivalFreq = orZero(AtisFrequency(arr, false));
    p->groundArrivalFreq = orZero(FirstFrequency(arr, {53, 54, 51}));
    p->towerArrivalFreq = orZero(FirstFrequency(arr, {54, 51}));
    p->approachArrivalFreq = orZero(FirstFrequency(arr, {55, 54, 51}));
}

void FillAltitudes(const VerticalProfile& profile, PlannedParams* p) {
    int cruise = static_cast<int>(std::round(profile.cruiseFeet));
    p->departureMinAlt = RoundUpToThousand(profile.departureFeet + 2000);
    p->departureMaxAlt = std::max(p->departureMinAlt, std::min(cruise, p->departureMinAlt + 6000));
    p->arrivalMinAlt = RoundUpToThousand(profile.arrivalFeet + 2000);
    p->arrivalMaxAlt = std::max(p->arrivalMinAlt, std::min(cruise, p->arrivalMinAlt + 7000));
    p->missedApproachAlt = RoundUpToThousand(profile.arrivalFeet + 3000);
}

// VORs and NDBs within a degree of the departure, for the radios' pre-tuning.
void NearbyAids(const NavData& data, const RoutePoint& dep, PlannedFlight* out) {
    for (const Navaid& n : data.navaids) {
        if (std::fabs(n.latitude - dep.latitude) >= 1.0 || std::fabs(n.longitude - dep.longitude) >= 1.0) continue;
        if (n.row == kRowVor) out->vors.push_back({n.latitude, n.longitude, n.frequency / 100.0});
        if (n.row == kRowNdb) out->ndbs.push_back({n.latitude, n.longitude, static_cast<double>(n.frequency)});
    }
}

constexpr double kOverheadNm = 3.0;  // a route point this near an airport is dropped

// The route without the points (between the airports) within kOverheadNm of the
// departure or the arrival airport: the climb does not begin, nor the approach end,
// overhead the field. Their identifiers go to *dropped.
Route WithoutPointsOverhead(const Route& route, std::vector<std::string>* dropped) {
    const RoutePoint& dep = route.points.front();
    const RoutePoint& arr = route.points.back();
    Route kept;
    for (size_t i = 0; i < route.points.size(); ++i) {
        const RoutePoint& p = route.points[i];
        bool inner = i > 0 && i + 1 < route.points.size();
        double nearest = std::min(GreatCircleDistance(p.latitude, p.longitude, dep.latitude, dep.longitude),
                                  GreatCircleDistance(p.latitude, p.longitude, arr.latitude, arr.longitude)) /
                         kMetresPerNauticalMile;
        if (inner && nearest < kOverheadNm) {
            dropped->push_back(p.ident.empty() ? p.name : p.ident);
            continue;
        }
        kept.points.push_back(p);
    }
    return kept;
}

}  // namespace

uint32_t DefaultPlanFlags() {
    return ADVF_POSITION_AIRCRAFT | ADVF_RADAR_DEPARTURE | ADVF_RADAR_APPROACH | ADVF_ATC_CHATTER |
           ADVF_ENFORCE_250_KTS;
}

bool PlanFlight(const NavData& data, const Route& given, const PlanOptions& options, PlannedFlight* out,
                std::string* error) {
    *out = PlannedFlight();
    if (given.points.size() < 2 || !given.points.front().airport || !given.points.back().airport) {
        *error = "a route needs a departure and an arrival airport";
        return false;
    }
    const Airport& dep = *given.points.front().airport;
    const Airport& arr = *given.points.back().airport;
    const AircraftProfile& aircraft = options.aircraft;
    out->aircraft = aircraft;
    const Route route = WithoutPointsOverhead(given, &out->droppedPoints);

    std::vector<double> along(route.points.size(), 0.0);
    for (size_t i = 1; i < route.points.size(); ++i) {
        const RoutePoint& a = route.points[i - 1];
        const RoutePoint& b = route.points[i];
        double metres = GreatCircleDistance(a.latitude, a.longitude, b.latitude, b.longitude);
        along[i] = along[i - 1] + metres / kMetresPerNauticalMile;
    }
    std::string depSource;
    double depVariation = MagneticVariation(data, dep.latitude, dep.longitude, options.decimalYear, &depSource);
    // The direction of flight: the great-circle course from the departure to the
    // arrival, magnetic at the departure.
    double track = InitialTrueCourse(dep.latitude, dep.longitude, arr.latitude, arr.longitude) - depVariation;
    double cruise = options.cruiseFeet > 0
                        ? options.cruiseFeet
                        : DefaultCruiseFeet(aircraft, along.back(), dep.elevationFeet, arr.elevationFeet, track);
    VerticalProfile profile = MakeProfile(aircraft, along.back(), dep.elevationFeet, arr.elevationFeet, cruise);
    out->cruiseFeet = profile.cruiseFeet;
    out->totalNm = profile.totalNm;
    out->topOfClimbNm = profile.topOfClimbNm;
    out->descentPointNm = profile.bottomOfDescentNm;
    BuildLegs(route, aircraft, profile, along, &out->legs);
    double arrVariation =
        MagneticVariation(data, arr.latitude, arr.longitude, options.decimalYear, &out->variationSource);
    out->headingCorrection = -arrVariation;
    if (options.decimalYear != 0 && out->variationSource != "WMM2025") {
        char year[32];
        std::snprintf(year, sizeof year, "%.1f", options.decimalYear);
        out->warnings.push_back(std::string("the magnetic model WMM2025 holds the years 2025.0 to 2030.0, not ") + year +
                                ": the variation is " +
                                (out->variationSource == "none" ? std::string("taken as 0 (no VOR in the data)")
                                                                : "the slaved variation of the " + out->variationSource +
                                                                      " nearest each airport (the data's, maybe years old)"));
    }


    PlannedParams& p = out->params;
    p.flags = options.flagsGiven ? options.flags : DefaultPlanFlags();
    p.aircraftId = options.aircraftId;
    p.aircraftCallSign = options.callsign;
    FillFrequencies(dep, arr, &p);
    FillAltitudes(profile, &p);
    p.minApproachSpeed = aircraft.minApproachSpeed;
    p.maxApproachSpeed = aircraft.maxApproachSpeed;

    struct {
        const std::string& metar;
        const Airport& airport;
        const char *option, *side;
    } reports[] = {{options.metarDeparture, dep, "--metar-dep", "departure"},
                   {options.metarArrival, arr, "--metar-arr", "arrival"}};
    for (const auto& r : reports) {
        std::string station = MetarStation(r.metar);
        if (!station.empty() && station != r.airport.ident)
            out->warnings.push_back(std::string(r.option) + ": a report of " + QuotedInput(station) + ", not of the " +
                                    r.side + " airport " + r.airport.ident + ": its weather is taken for " +
                                    r.airport.ident);
    }
    if (!options.metarDeparture.empty()) {
        if (!ParseMetar(options.metarDeparture, dep.elevationFeet, &p.departureWeather, error)) {
            *error = "--metar-dep: " + *error;
            return false;
        }
        p.hasDepartureWeather = true;
    }
    if (!options.metarArrival.empty()) {
        if (!ParseMetar(options.metarArrival, arr.elevationFeet, &p.arrivalWeather, error)) {
            *error = "--metar-arr: " + *error;
            return false;
        }
        p.hasArrivalWeather = true;
    }
    if ((p.hasDepartureWeather || p.hasArrivalWeather) && !options.flagsGiven) p.flags |= ADVF_EXPORT_WEATHER;

    // The runway-use rules' flow by each METAR's surface wind; calm without one.
    const WindValues& depWind = p.departureWeather.wind1;
    const WindValues& arrWind = p.arrivalWeather.wind1;
    RunwayUse depUse = RunwayUseFor(dep, aircraft, true, p.hasDepartureWeather ? depWind.winds6 : 0,
                                    p.hasDepartureWeather ? depWind.winds5 : 0);
    RunwayUse arrUse = RunwayUseFor(arr, aircraft, false, p.hasArrivalWeather ? arrWind.winds6 : 0,
                                    p.hasArrivalWeather ? arrWind.winds5 : 0);
    out->departureFlow = depUse.flow;
    out->arrivalFlow = arrUse.flow;
    if (!DepartureRunwayValues(dep, -depVariation, aircraft, options.departureRunways, depUse,
                               &out->departureRunwayValues, error))
        return false;
    if (!ArrivalRunwayValues(data, arr, aircraft, options.arrivalRunways, arrUse, &out->arrivalRunwayValues, error))
        return false;

    NearbyAids(data, route.points.front(), out);
    if (options.centersGiven)
        out->centers = options.centers;
    else
        PlanControlUnits(data, route, &out->centers);
    return true;
}
