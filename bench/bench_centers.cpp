/*
 * Fills each centre from one fixed-seed generator, four draws apiece, so a longer list begins with
 * exactly the centres of a shorter one; the covering list keeps those positions and frequencies.
 */
#include "bench_centers.h"

#include <cstdio>

std::vector<CenterEntry> BenchCenters(int count) {
    BenchRandom random{12345};
    std::vector<CenterEntry> list;
    for (int i = 0; i < count; ++i) {
        CenterEntry center{};
        // Reordering or adding draws here changes the data of every benchmark.
        center.latitude = -30.0 + 60.0 * random.Next();
        center.longitude = -180.0 + 360.0 * random.Next();
        center.range = 50.0 + 250.0 * random.Next();
        center.frequency = 118.0 + 18.0 * random.Next();
        center.maxAltitude = 45000.0;
        // Indices 9, 19, 29 and so on get type 2, so a count below 10 gives none.
        center.centerType = i % 10 == 9 ? 2 : 1;
        std::snprintf(center.name, sizeof center.name, "C%04d", i);
        list.push_back(center);
    }
    return list;
}

std::vector<CenterEntry> BenchCoveringCenters(int count) {
    std::vector<CenterEntry> list = BenchCenters(count);
    for (size_t i = 0; i < list.size(); ++i) {
        list[i].range = 20000.0;
        list[i].centerType = 1;
        std::snprintf(list[i].name, sizeof list[i].name, "W%06zu", i);
    }
    return list;
}
