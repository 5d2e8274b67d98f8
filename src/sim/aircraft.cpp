/*
 * Turns a list of checkpoints into a timeline of segments and events, and answers where the
 * aircraft is at a given time. BuildSimFlight and ReplanApproach drive a Builder, whose end of one
 * segment is the start of the next, and both finish through Land, which sets the end time.
 * Segments enter through AddSegment, which notes whether their starts are still in order;
 * SimStateAt relies on that note to find the segment by halving, then interpolates within it.
 * Replanning keeps the part already flown and builds a new ending from the state at that moment.
 */
#include "sim/aircraft.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "geo/spherical.h"

namespace {

constexpr double kMetresPerNm = 1852.0;
constexpr double kGateSeconds = 120.0;
constexpr double kTaxiSeconds = 300.0;
constexpr double kTaxiKnots = 15.0;
constexpr double kTakeoffRollSeconds = 35.0;
constexpr double kLiftOffKnots = 150.0;
constexpr double kLandingRollSeconds = 30.0;
constexpr double kApproachKnots = 140.0;
constexpr double kFinalApproachNm = 10.0;
// Over the full 10 NM final this puts the start of the glide path 3180 ft above the airport.
constexpr double kGlideFeetPerNm = 318.0;  // a 3 degree glide path
constexpr double kClimbFeetPerSecond = 2000.0 / 60.0;
constexpr double kDescentFeetPerSecond = 1500.0 / 60.0;
constexpr double kDefaultCruiseKnots = 250.0;

std::string FeetText(double feet) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f ft", feet);
    return text;
}

std::string Named(const SimCheckpoint& c) { return c.ident.empty() ? "the waypoint" : c.ident; }

// now, lat, lon and alt hold the end of the last segment added, so consecutive segments join
// without a gap. The flight is held by reference and must outlive the builder.
struct Builder {
    SimFlight& flight;
    double now = 0.0;
    double lat = 0.0, lon = 0.0, alt = 0.0;

    void Event(double time, const std::string& text) { flight.events.push_back({time, text}); }

    // The position stays put even while the speed changes: a take-off or landing roll alters only
    // the speed shown.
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
    double Fly(double lat1, double lon1, double targetAlt, double knots, double feetPerSecond) {
        double nm = GreatCircleDistance(lat, lon, lat1, lon1) / kMetresPerNm;
        SimSegment s;
        s.start = now;
        // knots is a divisor and must be above zero. 10 NM at 140 knots take about 257 seconds.
        s.duration = nm / knots * 3600.0;
        s.lat0 = lat;
        s.lon0 = lon;
        s.lat1 = lat1;
        s.lon1 = lon1;
        s.alt0 = alt;
        s.alt1 = targetAlt;
        // Climbing 3000 ft at 33.3 ft/s needs 90 seconds; on a stretch of 60 seconds the minimum
        // gives 60, so the target is still met at its end, only more steeply.
        s.climbSeconds = feetPerSecond > 0.0
                             ? std::min(s.duration, std::fabs(targetAlt - alt) / feetPerSecond)
                             : s.duration;
        s.speed0 = s.speed1 = knots;
        AddSegment(&flight, s);
        now += s.duration;
        lat = lat1;
        lon = lon1;
        alt = targetAlt;
        return s.start + s.climbSeconds;
    }
};

// The speed at the leg's start wins over the one at its end. Zero, negative, NaN and infinite
// speeds are passed over, so Fly gets a usable divisor.
double LegSpeed(const SimCheckpoint& from, const SimCheckpoint& to) {
    if (from.speedKnots > 0.0 && std::isfinite(from.speedKnots)) return from.speedKnots;
    if (to.speedKnots > 0.0 && std::isfinite(to.speedKnots)) return to.speedKnots;
    return kDefaultCruiseKnots;
}

double Finite(double value) { return std::isfinite(value) ? value : 0.0; }

}  // namespace

// Touchdown, roll-out, taxi in and parking at the arrival gate.
void Land(Builder* b, const std::string& airport) {
    b->Event(b->now, "touchdown at " + airport);
    b->Ground(kLandingRollSeconds, kApproachKnots, kTaxiKnots);
    b->Event(b->now, "runway vacated, taxiing in");
    b->Ground(kTaxiSeconds, kTaxiKnots, kTaxiKnots);
    b->Event(b->now, "parked at the gate of " + airport);
    // From this time on SimStateAt reports the aircraft as parked.
    b->flight.endTime = b->now;
    // ReplanApproach drops events from the back and needs them in time order; a stable sort keeps
    // events of the same moment in the order they were added.
    std::stable_sort(b->flight.events.begin(), b->flight.events.end(),
                     [](const SimEvent& x, const SimEvent& y) { return x.time < y.time; });
}

SimFlight BuildSimFlight(const std::vector<SimCheckpoint>& plan) {
    SimFlight flight;
    Builder b{flight};
    if (plan.size() < 2) return flight;
    const SimCheckpoint& dep = plan.front();
    const SimCheckpoint& arr = plan.back();
    double depElevation = Finite(dep.altitudeFeet), arrElevation = Finite(arr.altitudeFeet);
    flight.arrival = Named(arr);
    flight.arrivalElevationFeet = arrElevation;
    b.lat = dep.latitude;
    b.lon = dep.longitude;
    b.alt = depElevation;

    b.Event(0.0, "parked at the gate of " + Named(dep));
    b.Ground(kGateSeconds, 0.0, 0.0);
    b.Event(b.now, "taxiing out to the runway");
    b.Ground(kTaxiSeconds, kTaxiKnots, kTaxiKnots);
    b.Event(b.now, "take-off roll");
    b.Ground(kTakeoffRollSeconds, 0.0, kLiftOffKnots);
    b.Event(b.now, "airborne from " + Named(dep));

    size_t last = plan.size() - 1;
    // The leg to the last checkpoint is left for the approach below: four checkpoints give k = 0
    // and 1, two give no pass at all.
    for (size_t k = 0; k + 1 < last; ++k) {
        const SimCheckpoint& to = plan[k + 1];
        double target = Finite(to.altitudeFeet);
        double rate = target >= b.alt ? kClimbFeetPerSecond : kDescentFeetPerSecond;
        double from = b.alt;
        double levelAt = b.Fly(to.latitude, to.longitude, target, LegSpeed(plan[k], to), rate);
        // An altitude reached only at the checkpoint itself gets no event of its own, as the
        // passing event already tells it.
        if (target != from && levelAt < b.now)
            b.Event(levelAt, "level at " + FeetText(target));
        b.Event(b.now, "passing checkpoint " + std::to_string(k + 1) + " " + Named(to) + " at " +
                           FeetText(target));
    }

    // The last leg: descent to the start of the glide path, then the final approach.
    double legNm = GreatCircleDistance(b.lat, b.lon, arr.latitude, arr.longitude) / kMetresPerNm;
    // A last leg of 10 NM or less is flown entirely as final approach, and glideTop then goes
    // unused.
    double finalNm = std::min(kFinalApproachNm, legNm);
    double glideTop = arrElevation + finalNm * kGlideFeetPerNm;
    if (legNm > finalNm) {
        // For a leg of 40 NM, f is 30 / 40 = 0.75; with the airport at 500 ft, glideTop is 3680
        // ft.
        double f = (legNm - finalNm) / legNm;
        double lat1 = 0.0, lon1 = 0.0;
        PointBetween(b.lat, b.lon, arr.latitude, arr.longitude, f, lat1, lon1);
        if (b.alt > glideTop) b.Event(b.now, "descending towards " + Named(arr));
        b.Fly(lat1, lon1, glideTop, LegSpeed(plan[last - 1], arr), kDescentFeetPerSecond);
    }
    b.Event(b.now, "final approach to " + Named(arr));
    b.Fly(arr.latitude, arr.longitude, arrElevation, kApproachKnots, 0.0);
    Land(&b, Named(arr));
    return flight;
}

// Does nothing for an empty or finished flight, or while the aircraft is on the ground.
void ReplanApproach(SimFlight* flight, double now, const SimApproach& approach) {
    if (flight->segments.empty() || now >= flight->endTime) return;
    // Must be taken before the cut below, since it is interpolated from the segments about to be
    // removed or shortened.
    SimState state = SimStateAt(*flight, now);
    if (state.onGround) return;
    // Keep what has been flown up to now.
    while (!flight->segments.empty() && flight->segments.back().start >= now) flight->segments.pop_back();
    if (!flight->segments.empty()) {
        SimSegment& s = flight->segments.back();
        s.duration = now - s.start;
        s.lat1 = state.lat;
        s.lon1 = state.lon;
        s.alt1 = state.altFeet;
        // Leaving the old, possibly longer climb time would keep the altitude short of alt1 at the
        // cut.
        s.climbSeconds = s.duration;
    }
    while (!flight->events.empty() && flight->events.back().time > now) flight->events.pop_back();

    Builder b{*flight};
    b.now = now;
    b.lat = state.lat;
    b.lon = state.lon;
    b.alt = state.altFeet;
    double fixAlt = Finite(approach.fixAltFeet);
    // A missing, zero or non-finite fix altitude is replaced by the glide path's height 10 NM out.
    if (fixAlt <= 0.0) fixAlt = Finite(approach.elevationFeet) + kFinalApproachNm * kGlideFeetPerNm;
    // Keeps the present speed, held between 140 and 250 knots.
    double knots = std::min(std::max(state.speedKnots, kApproachKnots), kDefaultCruiseKnots);
    b.Event(now, "turning towards the final approach fix of runway " + approach.runway);
    b.Fly(approach.fixLat, approach.fixLon, fixAlt, knots, kDescentFeetPerSecond);
    b.Event(b.now, "established on the final approach of runway " + approach.runway);
    b.Fly(approach.runwayLat, approach.runwayLon, Finite(approach.elevationFeet), kApproachKnots, 0.0);
    Land(&b, approach.airport);
}

void AddSegment(SimFlight* flight, const SimSegment& segment) {
    // A NaN start fails either test. Once cleared, the flag stays cleared; equal starts, as after
    // a segment of no duration, count as in order.
    bool inOrder = flight->segments.empty() ? !std::isnan(segment.start)
                                            : segment.start >= flight->segments.back().start;
    flight->segmentsInOrder = flight->segmentsInOrder && inOrder;
    flight->segments.push_back(segment);
}

namespace {

// The last segment that starts at or before the time, else the first: by halving when
// the starts are in order, else by looking at every one.
size_t SegmentAt(const SimFlight& flight, double time) {
    const std::vector<SimSegment>& segments = flight.segments;
    if (flight.segmentsInOrder && !std::isnan(time)) {
        auto after = std::upper_bound(segments.begin(), segments.end(), time,
                                      [](double t, const SimSegment& candidate) { return t < candidate.start; });
        // With starts 0, 120 and 420, time 130 finds 420 as the first later start and yields index
        // 1. A time before the first start yields 0.
        return after == segments.begin() ? 0 : static_cast<size_t>(after - segments.begin()) - 1;
    }
    size_t at = 0;
    // A NaN time fails every comparison and leaves index 0.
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
        // The first airborne segment is taken whatever its start; later ones replace it only if
        // they have begun.
        for (const SimSegment& candidate : segments)
            if (!candidate.onGround && (course->onGround || candidate.start <= time)) course = &candidate;
        return course;
    }
    // In order, every segment up to `at` has begun (if the first has) and none after it.
    if (segments[0].start <= time)
        for (size_t i = at + 1; i-- > 0;)
            if (!segments[i].onGround) return &segments[i];
    // Reached before take-off, so the parked aircraft already points along its first airborne
    // segment.
    for (const SimSegment& candidate : segments)
        if (!candidate.onGround) return &candidate;
    // With no airborne segment this is still a ground segment, and the caller leaves the heading
    // at 0.
    return course;
}

}  // namespace

SimState SimStateAt(const SimFlight& flight, double time) {
    SimState state{0, 0, 0, 0, 0, true};
    if (flight.segments.empty()) return state;
    const size_t at = SegmentAt(flight, time);
    const SimSegment* s = &flight.segments[at];
    // Times outside the segment are held at its nearer end.
    double elapsed = std::max(0.0, std::min(time - s->start, s->duration));
    // A segment of no duration counts as completed, which also avoids dividing by zero.
    double f = s->duration > 0.0 ? elapsed / s->duration : 1.0;
    bool parked = time >= flight.endTime;
    if (parked) f = 1.0;
    PointBetween(s->lat0, s->lon0, s->lat1, s->lon1, f, state.lat, state.lon);
    // Segments that stay in place take their stored coordinates exactly, whatever the
    // interpolation gives for a path of no length.
    if (s->lat0 == s->lat1 && s->lon0 == s->lon1) {
        state.lat = s->lat0;
        state.lon = s->lon0;
    }
    // Altitude runs on its own clock: with a climb time of 90 seconds in a 600 second segment, it
    // is halfway after 45 seconds and level from 90 on.
    double climb = s->climbSeconds > 0.0 ? std::min(1.0, elapsed / s->climbSeconds) : 1.0;
    state.altFeet = s->alt0 + (s->alt1 - s->alt0) * climb;
    // The last taxi segment ends at 15 knots, so the parked speed has to be set to zero here.
    state.speedKnots = parked ? 0.0 : s->speed0 + (s->speed1 - s->speed0) * f;
    state.onGround = s->onGround;
    // Heading: along the stretch being flown, or on the ground along the nearest one flown.
    const SimSegment* course = s->onGround ? CourseOnTheGround(flight, at, time) : s;
    if (!course->onGround)
        state.heading = InitialTrueCourse(course->lat0, course->lon0, course->lat1, course->lon1);
    return state;
}
