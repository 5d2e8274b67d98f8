// The plug-in's centre numbering and choice over a planned flight.
#include "geo/course_steps.h"
#include "tests/support/center_choice.h"

#include <algorithm>

#include "atc/center_list.h"
#include "geo/spherical.h"

namespace {

// The distance function gives metres; 1852 of them make a nautical mile, the unit of the centres'
// ranges.
double NmTo(double lat, double lon, const PlannedCenter& c) {
    return GreatCircleDistance(lat, lon, c.latitude, c.longitude) / 1852.0;
}

}  // namespace

std::vector<size_t> PluginCenterNumbering(const PlannedFlight& f) {
    std::vector<size_t> order;
    auto test = [&](double lat, double lon) {
        for (size_t k = 0; k < f.centers.size(); ++k) {
            if (std::find(order.begin(), order.end(), k) != order.end()) continue;
            // The comparison is strict and only type 1 counts: a centre of range 40 is numbered at
            // 34.9 nm but not at 35. One that never qualifies stays out of the numbering and so
            // can never be called.
            if (NmTo(lat, lon, f.centers[k]) < f.centers[k].range - 5.0 && f.centers[k].centerType == 1)
                order.push_back(k);
        }
    };
    for (size_t i = 1; i < f.legs.size(); ++i) {
        const PlannedLeg& a = f.legs[i - 1];
        const PlannedLeg& b = f.legs[i];
        for (double t : LegTestFractions(GreatCircleDistance(a.latitude, a.longitude, b.latitude, b.longitude))) {
            double lat = a.latitude, lon = a.longitude;
            // At fraction 0 the checkpoint's own coordinates are used, untouched by interpolation.
            if (t != 0.0) PointAlongGreatCircle(a.latitude, a.longitude, b.latitude, b.longitude, t, &lat, &lon);
            test(lat, lon);
        }
    }
    return order;
}

std::vector<std::string> CentersCalledAlong(const PlannedFlight& f) {
    std::vector<size_t> numbering = PluginCenterNumbering(f);
    std::vector<std::string> called;
    for (size_t i = 1; i < f.legs.size(); ++i) {
        const PlannedLeg& a = f.legs[i - 1];
        const PlannedLeg& b = f.legs[i];
        double nm = GreatCircleDistance(a.latitude, a.longitude, b.latitude, b.longitude) / 1852.0;
        // A leg of 15 nm gets 7 steps of about 2.1 nm; one under 2 nm still gets one, which keeps
        // the division by steps valid.
        int steps = std::max(1, static_cast<int>(nm / 2.0));
        for (int k = 0; k <= steps; ++k) {
            double lat = 0, lon = 0;
            PointAlongGreatCircle(a.latitude, a.longitude, b.latitude, b.longitude, static_cast<double>(k) / steps, &lat, &lon);
            std::string name = "-";
            // Counts down from the highest number and stops at the first centre that covers the
            // point. Here the full range counts, its edge included, without the 5 nm margin of the
            // numbering.
            for (size_t n = numbering.size(); n-- > 0;)
                if (NmTo(lat, lon, f.centers[numbering[n]]) <= f.centers[numbering[n]].range) {
                    name = f.centers[numbering[n]].name;
                    break;
                }
            // called outlives the leg loop, so the checkpoint shared by two legs does not repeat a
            // name.
            if (called.empty() || called.back() != name) called.push_back(name);
        }
    }
    return called;
}
