// The look-ups of the navigation data: records sorted by identifier, and the airports
// with runways on a one-degree grid for the searches round a point.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "plan/nav_data.h"

namespace {

// The positions 0..count-1 sorted by key, equal keys in file order.
template <typename Key>
std::vector<uint32_t> SortedOrder(size_t count, Key key) {
    std::vector<uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    // Stability is what keeps equal keys in file order, and FindAirport depends on it to return
    // the earliest record.
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return key(a) < key(b); });
    return order;
}

// Finds the records whose key equals ident by two binary searches. With keys A, B, B, C, looking
// for B gives positions 1 to 3, the end excluded; an absent key gives an empty span. The span
// points into order and lasts only while that vector is unchanged.
template <typename Key>
RecordSpan EqualRun(const std::vector<uint32_t>& order, std::string_view ident, Key key) {
    auto lower = std::lower_bound(order.begin(), order.end(), ident,
                                  [&](uint32_t i, std::string_view v) { return key(i) < v; });
    auto upper = std::upper_bound(lower, order.end(), ident,
                                  [&](std::string_view v, uint32_t i) { return v < key(i); });
    RecordSpan span;
    span.first = order.data() + (lower - order.begin());
    span.last = order.data() + (upper - order.begin());
    return span;
}

// The tests come before the cast because converting NaN or a value out of range to uint32_t is
// undefined. count must be at least 1.
uint32_t Clamp(double value, uint32_t count) {
    if (!(value >= 0)) return 0;  // NaN too
    if (value >= count - 1) return count - 1;
    return static_cast<uint32_t>(value);
}

// Latitude 47.5 gives row 137; anything beyond the grid falls in its first or last row.
uint32_t RowOf(double lat) { return Clamp(std::floor(lat + 90.0), kGridRows); }
uint32_t ColumnOf(double lon) { return Clamp(std::floor(lon + 180.0), kGridColumns); }

}  // namespace

// Rebuilds every look-up from the records, so it must run again after records are added, as each
// loader does.
void IndexNavData(NavData* data) {
    const NavData& d = *data;
    data->airportOrder = SortedOrder(d.airports.size(), [&](uint32_t i) -> std::string_view { return d.airports[i].ident; });
    data->navaidOrder = SortedOrder(d.navaids.size(), [&](uint32_t i) -> std::string_view { return d.navaids[i].ident; });
    data->fixOrder = SortedOrder(d.fixes.size(), [&](uint32_t i) -> std::string_view { return d.fixes[i].ident; });
    data->segmentOrder =
        SortedOrder(d.airwaySegments.size(), [&](uint32_t i) -> std::string_view { return d.airwaySegments[i].name; });
    // Counting sort of the airports with runways into their cells keeps file order.
    const size_t cells = size_t{kGridRows} * kGridColumns;
    std::vector<uint32_t> start(cells + 1, 0);
    std::vector<uint32_t> cellOf(d.airports.size(), 0);
    for (size_t i = 0; i < d.airports.size(); ++i) {
        const Airport& a = d.airports[i];
        // The loader works out a position from the first runway, so an airport without one has no
        // place on the grid.
        if (a.runways.empty()) continue;
        cellOf[i] = RowOf(a.latitude) * kGridColumns + ColumnOf(a.longitude);
        // Counted one place further on, so that the running sum turns counts into starts: cells
        // holding 2, 0 and 1 airports give 0, 2, 0, 1 here and 0, 2, 2, 3 after the sum.
        ++start[cellOf[i] + 1];
    }
    for (size_t c = 0; c < cells; ++c) start[c + 1] += start[c];
    std::vector<uint32_t> members(start[cells]);
    // A copy to advance while placing members, since start itself must survive as the cells'
    // bounds.
    std::vector<uint32_t> fill(start.begin(), start.end() - 1);
    // The runway test is repeated because skipped airports still have 0 in cellOf and would
    // otherwise land in cell 0.
    for (size_t i = 0; i < d.airports.size(); ++i)
        if (!d.airports[i].runways.empty()) members[fill[cellOf[i]]++] = static_cast<uint32_t>(i);
    data->cellStart = std::move(start);
    data->cellAirports = std::move(members);
}

const Airport* FindAirport(const NavData& data, std::string_view ident) {
    RecordSpan run = EqualRun(data.airportOrder, ident, [&](uint32_t i) -> std::string_view { return data.airports[i].ident; });
    // The pointer is into data.airports and holds until that vector changes.
    return run.empty() ? nullptr : &data.airports[*run.first];
}

RecordSpan NavaidsNamed(const NavData& data, std::string_view ident) {
    return EqualRun(data.navaidOrder, ident, [&](uint32_t i) -> std::string_view { return data.navaids[i].ident; });
}

RecordSpan FixesNamed(const NavData& data, std::string_view ident) {
    return EqualRun(data.fixOrder, ident, [&](uint32_t i) -> std::string_view { return data.fixes[i].ident; });
}

// A whole name is matched: the loader has already split joined names such as A-B into one segment
// for each name.
RecordSpan SegmentsOfAirway(const NavData& data, std::string_view name) {
    return EqualRun(data.segmentOrder, name,
                    [&](uint32_t i) -> std::string_view { return data.airwaySegments[i].name; });
}

void AirportsNearBox(const NavData& data, double lat, double lon, double latBox, double lonBox,
                     std::vector<uint32_t>* out) {
    out->clear();
    // Data that were never indexed have no grid, and the result is then empty.
    if (data.cellStart.size() != size_t{kGridRows} * kGridColumns + 1) return;
    // A hair wider than the box, so that rounding at a cell's edge loses no airport.
    const double margin = 1e-6;
    // For latitude 47.2 and a latBox of 0.5 these are rows 136 and 137. Whole cells are taken, so
    // the result can hold airports outside the box.
    uint32_t row0 = RowOf(lat - latBox - margin), row1 = RowOf(lat + latBox + margin);
    uint32_t col0 = ColumnOf(lon - lonBox - margin), col1 = ColumnOf(lon + lonBox + margin);
    for (uint32_t r = row0; r <= row1; ++r)
        for (uint32_t c = col0; c <= col1; ++c) {
            size_t cell = size_t{r} * kGridColumns + c;
            out->insert(out->end(), data.cellAirports.begin() + data.cellStart[cell],
                        data.cellAirports.begin() + data.cellStart[cell + 1]);
        }
    // Cells are visited row by row, so the positions come mixed; sorting restores file order.
    std::sort(out->begin(), out->end());
}
