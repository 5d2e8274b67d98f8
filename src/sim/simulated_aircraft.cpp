#include "sim/simulated_aircraft.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "geo/spherical.h"
#include "geo/units.h"

namespace {

constexpr double kGateSeconds = 120.0;
constexpr double kTaxiSeconds = 300.0;
constexpr double kTaxiKnots = 15.0;
constexpr double kLineUpSeconds = 20.0;
constexpr double kLineUpKnots = 5.0;
constexpr double kTakeoffRollSeconds = 35.0;
constexpr double kLiftOffKnots = 150.0;
constexpr double kLandingRollSeconds = 30.0;
constexpr double kApproachKnots = 140.0;
constexpr double kFinalApproachNm = 10.0;
constexpr double kGlideFeetPerNm = 318.0;  // a 3 degree glide path
constexpr double kClimbFeetPerSecond = 2000.0 / 60.0;
constexpr double kDescentFeetPerSecond = 1500.0 / 60.0;
constexpr double kDefaultCruiseKnots = 250.0;

// The figures of EstablishedOnFinal.
constexpr double kRadialsAgreeDegrees = 5.0;
constexpr double kHeadingToCourseDegrees = 30.0;
constexpr double kBeyondTheFixNm = 2.0;
constexpr double kAboveTheFixFeet = 500.0;

std::string FeetText(double feet) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f ft", feet);
    return text;
}

std::string Named(const SimCheckpoint& c) { return c.ident.empty() ? "the waypoint" : c.ident; }

double Finite(double value) { return std::isfinite(value) ? value : 0.0; }

// The difference of two directions, 0 to 180 degrees.
double AngleBetween(double a, double b) {
    double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

struct Builder {
    SimFlight& flight;
    double now = 0.0;
    double lat = 0.0, lon = 0.0, alt = 0.0;

    void Event(double time, const std::string& text, SimEventRole role = SimEventRole::Plain) {
        flight.events.push_back({time, text, role});
    }

    void Ground(double seconds, double speed0, double speed1) {
        SimSegment s;
        s.start = now;
        s.duration = seconds;
        s.lat0 = s.lat1 = lat;
        s.lon0 = s.lon1 = lon;
        s.alt0 = s.alt1 = alt;
        s.speed0 = speed0;
        s.speed1 = speed1;
        s.onGround = true;
        AddSegment(&flight, s);
        now += seconds;
    }

    // Flies to a position at a speed, changing altitude to targetAlt at the given rate
    // (faster if the stretch is too short for it; a rate of 0: evenly over the whole
    // stretch, as on a glide path). Returns the time the altitude is reached.
    double Fly(double lat1, double lon1, double targetAlt, double knots, double feetPerSecond, int toCheckpoint = -1) {
        double nm = GreatCircleDistance(lat, lon, lat1, lon1) / kMetresPerNauticalMile;
        SimSegment s;
        s.start = now;
        s.duration = nm / knots * 3600.0;
        s.lat0 = lat;
        s.lon0 = lon;
        s.lat1 = lat1;
        s.lon1 = lon1;
        s.alt0 = alt;
        s.alt1 = targetAlt;
        s.climbSeconds = feetPerSecond > 0.0
                             ? std::min(s.duration, std::fabs(targetAlt - alt) / feetPerSecond)
                             : s.duration;
        s.speed0 = s.speed1 = knots;
        s.toCheckpoint = toCheckpoint;
        AddSegment(&flight, s);
        now += s.duration;
        lat = lat1;
        lon = lon1;
        alt = targetAlt;
        return s.start + s.climbSeconds;
    }
};

double LegSpeed(const SimCheckpoint& from, const SimCheckpoint& to) {
    if (from.speedKnots > 0.0 && std::isfinite(from.speedKnots)) return from.speedKnots;
    if (to.speedKnots > 0.0 && std::isfinite(to.speedKnots)) return to.speedKnots;
    return kDefaultCruiseKnots;
}

// Touchdown, roll-out, taxi in and parking at the arrival gate.
void Land(Builder* b, const std::string& airport) {
    b->Event(b->now, "touchdown at " + airport);
    b->Ground(kLandingRollSeconds, kApproachKnots, kTaxiKnots);
    b->Event(b->now, "runway vacated, taxiing in");
    b->Ground(kTaxiSeconds, kTaxiKnots, kTaxiKnots);
    b->Event(b->now, "parked at the gate of " + airport);
    b->flight.endTime = b->now;
    std::stable_sort(b->flight.events.begin(), b->flight.events.end(),
                     [](const SimEvent& x, const SimEvent& y) { return x.time < y.time; });
}

// The last segment that starts at or before the time, else the first: by halving when
// the starts are in order, else by looking at every one.
size_t SegmentIndexAt(const SimFlight& flight, double time) {
    const std::vector<SimSegment>& segments = flight.segments;
    if (flight.segmentsInOrder && !std::isnan(time)) {
        auto after = std::upper_bound(segments.begin(), segments.end(), time,
                                      [](double t, const SimSegment& candidate) { return t < candidate.start; });
        return after == segments.begin() ? 0 : static_cast<size_t>(after - segments.begin()) - 1;
    }
    size_t at = 0;
    for (size_t i = 0; i < segments.size(); ++i)
        if (segments[i].start <= time) at = i;
    return at;
}

// On the ground, the heading is along the nearest stretch flown: the first flown when
// none has begun by the time, else the last that has.
const SimSegment* CourseOnTheGround(const SimFlight& flight, size_t at, double time) {
    const std::vector<SimSegment>& segments = flight.segments;
    const SimSegment* course = &segments[at];
    if (!flight.segmentsInOrder || std::isnan(time)) {
        for (const SimSegment& candidate : segments)
            if (!candidate.onGround && (course->onGround || candidate.start <= time)) course = &candidate;
        return course;
    }
    // In order, every segment up to `at` has begun (if the first has) and none after it.
    if (segments[0].start <= time)
        for (size_t i = at + 1; i-- > 0;)
            if (!segments[i].onGround) return &segments[i];
    for (const SimSegment& candidate : segments)
        if (!candidate.onGround) return &candidate;
    return course;
}


// The stretch flown at time: the last one begun by then.
const SimSegment* SegmentAt(const SimFlight& flight, double time) {
    return flight.segments.empty() ? nullptr : &flight.segments[SegmentIndexAt(flight, time)];
}

// Keeps what is flown up to time and drops the rest; a builder goes on from there.
Builder CutAfter(SimFlight* flight, double time) {
    SimState state = SimStateAt(*flight, time);
    std::vector<SimSegment>& segments = flight->segments;
    while (!segments.empty() && segments.back().start >= time) segments.pop_back();
    if (!segments.empty()) {
        SimSegment& s = segments.back();
        s.duration = time - s.start;
        s.lat1 = state.lat;
        s.lon1 = state.lon;
        s.alt1 = state.altFeet;
        s.climbSeconds = s.duration;
    }
    while (!flight->events.empty() && flight->events.back().time > time) flight->events.pop_back();
    Builder b{*flight};
    b.now = time;
    b.lat = state.lat;
    b.lon = state.lon;
    b.alt = state.altFeet;
    return b;
}

void FlyOn(Builder* b, size_t k, bool level);

// A leg that leaves the cruise level, the first time: the descent point.
bool IsDescentPoint(const Builder& b, double target) {
    return !b.flight.descentHold.placed && b.flight.cruiseFeet > 0.0 && target < b.alt - 1.0 &&
           b.alt >= b.flight.cruiseFeet - 1.0;
}

// From time on, the descent from the cruise level, on towards checkpoint k and the rest.
void Descend(SimFlight* flight, double time, const std::string& why) {
    const SimSegment* s = SegmentAt(*flight, time);
    size_t k = s && s->toCheckpoint > 0 ? static_cast<size_t>(s->toCheckpoint) : flight->plan.size() - 1;
    Builder b = CutAfter(flight, time);
    b.Event(time, why + "descending from " + FeetText(b.alt));
    FlyOn(&b, k, false);
}

// At the descent point, before checkpoint k: the aircraft keeps its level until cleared,
// at most kHoldSeconds, and no further than the start of its final approach.
void HoldCruise(Builder* b, size_t k) {
    SimFlight& flight = b->flight;
    SimHold& hold = flight.descentHold;
    hold.placed = true;
    hold.start = b->now;
    FlyOn(b, k, true);
    hold.end = hold.start + kHoldSeconds;
    for (const SimEvent& e : flight.events)
        if (e.time > hold.start && e.text.compare(0, 18, "final approach to ") == 0) hold.end = std::min(hold.end, e.time);
    Descend(&flight, hold.end, "no descent clearance 5 minutes after the descent point: ");
}

// Flies from where the builder is to checkpoint k, on through the plan and lands; level:
// at the builder's altitude throughout (the wait for the descent clearance).
void FlyOn(Builder* b, size_t k, bool level) {
    const std::vector<SimCheckpoint>& plan = b->flight.plan;
    size_t last = plan.size() - 1;
    for (; k < last; ++k) {
        const SimCheckpoint& to = plan[k];
        double target = level ? b->alt : Finite(to.altitudeFeet);
        if (!level && IsDescentPoint(*b, target)) return HoldCruise(b, k);
        double rate = target >= b->alt ? kClimbFeetPerSecond : kDescentFeetPerSecond;
        double from = b->alt;
        double levelAt = b->Fly(to.latitude, to.longitude, target, LegSpeed(plan[k - 1], to), rate, static_cast<int>(k));
        if (target != from && levelAt < b->now) b->Event(levelAt, "level at " + FeetText(target));
        b->Event(b->now, "passing checkpoint " + std::to_string(k) + " " + Named(to) + " at " + FeetText(target));
    }

    // The last leg: descent to the start of the glide path, then the final approach.
    const SimCheckpoint& arr = plan[last];
    double arrElevation = Finite(arr.altitudeFeet);
    double legNm = GreatCircleDistance(b->lat, b->lon, arr.latitude, arr.longitude) / kMetresPerNauticalMile;
    double finalNm = std::min(kFinalApproachNm, legNm);
    double glideTop = arrElevation + finalNm * kGlideFeetPerNm;
    if (legNm > finalNm) {
        double target = level ? b->alt : glideTop;
        if (!level && IsDescentPoint(*b, target)) return HoldCruise(b, last);
        double f = (legNm - finalNm) / legNm;
        double lat1 = 0.0, lon1 = 0.0;
        PointBetween(b->lat, b->lon, arr.latitude, arr.longitude, f, lat1, lon1);
        if (b->alt > target) b->Event(b->now, "descending towards " + Named(arr));
        b->Fly(lat1, lon1, target, LegSpeed(plan[last - 1], arr), kDescentFeetPerSecond, static_cast<int>(last));
    }
    b->Event(b->now, "final approach to " + Named(arr));
    b->Fly(arr.latitude, arr.longitude, arrElevation, kApproachKnots, 0.0, static_cast<int>(last));
    Land(b, Named(arr));
}

void LineUpAndRoll(Builder* b) {
    b->Ground(kLineUpSeconds, kLineUpKnots, 0.0);
    b->Event(b->now, "take-off roll");
    b->Ground(kTakeoffRollSeconds, 0.0, kLiftOffKnots);
    b->Event(b->now, "airborne from " + b->flight.departure);
}

// The first second from `from` on, up to `to`, at which the aircraft is established; -1
// if none.
double FirstEstablished(const SimFlight& flight, const SimApproach& approach, double from, double to) {
    for (double t = std::ceil(from); t <= to; t += 1.0)
        if (EstablishedOnFinal(flight, approach, t)) return t;
    return -1.0;
}

}  // namespace

SimFlight BuildSimFlight(const std::vector<SimCheckpoint>& plan) {
    SimFlight flight;
    Builder b{flight};
    if (plan.size() < 2) return flight;
    flight.plan = plan;
    const SimCheckpoint& dep = plan.front();
    flight.departure = Named(dep);
    flight.arrival = Named(plan.back());
    flight.arrivalElevationFeet = Finite(plan.back().altitudeFeet);
    for (size_t k = 1; k + 1 < plan.size(); ++k) flight.cruiseFeet = std::max(flight.cruiseFeet, Finite(plan[k].altitudeFeet));
    b.lat = dep.latitude;
    b.lon = dep.longitude;
    b.alt = Finite(dep.altitudeFeet);

    b.Event(0.0, "parked at the gate of " + Named(dep));
    b.Ground(kGateSeconds, 0.0, 0.0);
    b.Event(b.now, "taxiing out to the runway");
    b.Ground(kTaxiSeconds, kTaxiKnots, kTaxiKnots);
    flight.takeOffHold = {true, false, b.now, b.now + kHoldSeconds};
    b.Event(b.now, "stopped at the holding point", SimEventRole::HoldingPoint);
    b.Ground(kHoldSeconds, 0.0, 0.0);
    b.Event(b.now, "no take-off clearance after 5 minutes at the holding point: lining up",
            SimEventRole::TakeOffWithoutClearance);
    LineUpAndRoll(&b);
    FlyOn(&b, 1, false);
    return flight;
}

void ReleaseTakeOffHold(SimFlight* flight, double now) {
    SimHold& hold = flight->takeOffHold;
    if (!hold.placed || hold.released) return;
    hold.released = true;
    if (now >= hold.end) return;  // gone on without it
    double resume = std::max(now, hold.start);
    double earlier = hold.end - resume;
    for (SimSegment& s : flight->segments) {
        if (s.start >= hold.end) s.start -= earlier;
        else if (s.onGround && s.start == hold.start) s.duration -= earlier;  // the wait
    }
    std::vector<SimEvent> kept;
    for (SimEvent e : flight->events) {
        // Cleared before it got there: it does not stop.
        if (e.role == SimEventRole::HoldingPoint && resume == hold.start) continue;
        if (e.role == SimEventRole::TakeOffWithoutClearance) e.text = "cleared for take-off: lining up";
        if (e.time >= hold.end) e.time -= earlier;
        kept.push_back(e);
    }
    flight->events = kept;
    flight->endTime -= earlier;
    if (flight->descentHold.placed) {
        flight->descentHold.start -= earlier;
        flight->descentHold.end -= earlier;
    }
    hold.end = resume;
}

void ReleaseDescentHold(SimFlight* flight, double now) {
    SimHold& hold = flight->descentHold;
    if (!hold.placed || hold.released) return;
    hold.released = true;
    if (now >= hold.end) return;  // gone on without it
    // Cleared before the descent point: the descent begins there, as planned.
    double at = std::max(now, hold.start);
    hold.end = at;
    Descend(flight, at, "cleared to descend: ");
}

void ReplanApproach(SimFlight* flight, double now, const SimApproach& approach) {
    if (flight->segments.empty() || now >= flight->endTime) return;
    SimState state = SimStateAt(*flight, now);
    if (state.onGround) return;
    // The approach is flown from now: no wait for a descent clearance any more.
    flight->descentHold.released = true;
    Builder b = CutAfter(flight, now);
    double fixAlt = Finite(approach.fixAltFeet);
    if (fixAlt <= 0.0) fixAlt = Finite(approach.elevationFeet) + kFinalApproachNm * kGlideFeetPerNm;
    double knots = std::min(std::max(state.speedKnots, kApproachKnots), kDefaultCruiseKnots);
    b.Event(now, "turning towards the final approach fix of runway " + approach.runway);
    b.Fly(approach.fixLat, approach.fixLon, fixAlt, knots, kDescentFeetPerSecond);
    b.Fly(approach.runwayLat, approach.runwayLon, Finite(approach.elevationFeet), kApproachKnots, 0.0);
    double touchdown = b.now;
    Land(&b, approach.airport);
    SimApproach measured = approach;
    measured.fixAltFeet = fixAlt;
    double established = FirstEstablished(*flight, measured, now, touchdown);
    if (established < 0.0) return;
    SimEvent e{established, "established on the final approach of runway " + approach.runway};
    auto at = std::upper_bound(flight->events.begin(), flight->events.end(), e,
                               [](const SimEvent& x, const SimEvent& y) { return x.time < y.time; });
    flight->events.insert(at, e);
}

bool EstablishedOnFinal(const SimFlight& flight, const SimApproach& a, double time) {
    SimState now = SimStateAt(flight, time), before = SimStateAt(flight, time - 1.0);
    if (now.onGround) return false;
    double runwayRadial = InitialTrueCourse(a.runwayLat, a.runwayLon, now.lat, now.lon);
    double fixRadial = InitialTrueCourse(a.fixLat, a.fixLon, now.lat, now.lon);
    double radials = AngleBetween(runwayRadial, fixRadial);
    double nm = GreatCircleDistance(now.lat, now.lon, a.runwayLat, a.runwayLon) / kMetresPerNauticalMile;
    double fromFixNm = GreatCircleDistance(now.lat, now.lon, a.fixLat, a.fixLon) / kMetresPerNauticalMile;
    // Agreeing radials put the aircraft outside the fix, or beyond the runway's far end:
    // outside the fix it is nearer the fix than the runway.
    bool outside = radials <= kRadialsAgreeDegrees && fromFixNm < nm;
    bool onCourse = outside || radials >= 180.0 - kRadialsAgreeDegrees;
    double inbound = runwayRadial - 180.0;
    bool headingInbound = AngleBetween(now.heading, inbound) <= kHeadingToCourseDegrees;
    double nmBefore = GreatCircleDistance(before.lat, before.lon, a.runwayLat, a.runwayLon) / kMetresPerNauticalMile;
    double fixNm = a.fixDistanceNm > 0.0 ? a.fixDistanceNm
                                         : GreatCircleDistance(a.fixLat, a.fixLon, a.runwayLat, a.runwayLon) / kMetresPerNauticalMile;
    return onCourse && headingInbound && nm < nmBefore && nm <= fixNm + kBeyondTheFixNm &&
           now.altFeet <= Finite(a.fixAltFeet) + kAboveTheFixFeet;
}

void AddSegment(SimFlight* flight, const SimSegment& segment) {
    bool inOrder = flight->segments.empty() ? !std::isnan(segment.start)
                                            : segment.start >= flight->segments.back().start;
    flight->segmentsInOrder = flight->segmentsInOrder && inOrder;
    flight->segments.push_back(segment);
}


SimState SimStateAt(const SimFlight& flight, double time) {
    SimState state{0, 0, 0, 0, 0, true};
    if (flight.segments.empty()) return state;
    const size_t at = SegmentIndexAt(flight, time);
    const SimSegment* s = &flight.segments[at];
    double elapsed = std::max(0.0, std::min(time - s->start, s->duration));
    double f = s->duration > 0.0 ? elapsed / s->duration : 1.0;
    bool parked = time >= flight.endTime;
    if (parked) f = 1.0;
    PointBetween(s->lat0, s->lon0, s->lat1, s->lon1, f, state.lat, state.lon);
    if (s->lat0 == s->lat1 && s->lon0 == s->lon1) {
        state.lat = s->lat0;
        state.lon = s->lon0;
    }
    double climb = s->climbSeconds > 0.0 ? std::min(1.0, elapsed / s->climbSeconds) : 1.0;
    state.altFeet = s->alt0 + (s->alt1 - s->alt0) * climb;
    state.speedKnots = parked ? 0.0 : s->speed0 + (s->speed1 - s->speed0) * f;
    state.onGround = s->onGround;
    // Heading: along the stretch being flown, or on the ground along the nearest one flown.
    const SimSegment* course = s->onGround ? CourseOnTheGround(flight, at, time) : s;
    if (!course->onGround)
        state.heading = InitialTrueCourse(course->lat0, course->lon0, course->lat1, course->lon1);
    return state;
}
