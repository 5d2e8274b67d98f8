// The navigation data the planner works from: airports with their runways and
// frequencies, radio aids, fixes and airway segments, indexed by identifier.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One frequency row (50 to 56) of an airport: the row code, the frequency in units of
// 10 kHz as the file gives it (12775 = 127.75 MHz) and the unit's name.
struct AirportFrequency {
    int row = 0;
    int frequency = 0;
    std::string name;
};

// One runway (row 100): both ends, each with its designator, position of the end on
// the centre line and the length of its displaced threshold in metres.
struct RunwayEnds {
    std::string name[2];
    double latitude[2] = {0, 0};
    double longitude[2] = {0, 0};
    double displaced[2] = {0, 0};
};

// One runway-use row (1000 to 1110: traffic flows, their wind, ceiling, visibility and
// time rules, runways in use, VFR patterns) kept as the file gives it: the row code and
// the rest of the line after it; plan/runway_use reads them.
struct AirportUseRow {
    int row = 0;
    std::string text;
};

struct Airport {
    std::string ident;
    std::string name;
    int elevationFeet = 0;
    double latitude = 0, longitude = 0;  // the first runway's midpoint
    std::vector<RunwayEnds> runways;
    std::vector<AirportFrequency> frequencies;
    std::vector<AirportUseRow> useRows;
    int line = 0;  // where the airport's header stands in apt.dat
};

// Row codes of nav.dat that the planner uses.
enum NavRow {
    kRowNdb = 2,
    kRowVor = 3,
    kRowLocaliserIls = 4,  // localiser of a full ILS
    kRowLocaliserOnly = 5, // localiser without glide slope (LOC, LDA, SDF)
    kRowGlideSlope = 6,
    kRowDmeIls = 12,
    kRowDme = 13,
};

// One radio aid. frequency: kHz for an NDB, 10 kHz units for the rest (11690 =
// 116.90 MHz). bearing: the VOR's slaved variation (east positive), the localiser's
// true course, or the glide slope's packed angle and course (the angle in hundredths
// of a degree, then the course: 300069.590 is 3.00 degrees on 69.590).
struct Navaid {
    int row = 0;
    double latitude = 0, longitude = 0;
    int elevationFeet = 0;
    int frequency = 0;
    int range = 0;
    double bearing = 0;
    std::string ident;
    std::string airport;  // localisers, glide slopes, ILS DMEs: the airport's ident
    std::string runway;   // and the runway end they serve
    std::string name;
};

struct Fix {
    std::string ident;
    double latitude = 0, longitude = 0;
};

// One airway segment between two points; name is one airway (segments that the file
// gives for several airways, "J13-J14", are stored once per airway).
struct AirwaySegment {
    std::string fromIdent, toIdent;
    double fromLatitude = 0, fromLongitude = 0, toLatitude = 0, toLongitude = 0;
    std::string name;
};

// The number of cells of the airports' grid: one degree of latitude by one of
// longitude, row (latitude + 90) then column (longitude + 180).
constexpr uint32_t kGridRows = 180, kGridColumns = 360;

struct NavData {
    std::vector<Airport> airports;
    std::vector<Navaid> navaids;
    std::vector<Fix> fixes;
    std::vector<AirwaySegment> airwaySegments;
    // The positions of the records sorted by identifier (as written in the files), equal
    // identifiers in file order; IndexNavData makes them, the look-ups below read them.
    std::vector<uint32_t> airportOrder, navaidOrder, fixOrder, segmentOrder;
    // The airports with runways by grid cell: those of cell c are
    // cellAirports[cellStart[c]] up to cellAirports[cellStart[c + 1]], in file order.
    std::vector<uint32_t> cellStart, cellAirports;
};

// A run of record positions (into one of NavData's vectors), in file order.
struct RecordSpan {
    const uint32_t* first = nullptr;
    const uint32_t* last = nullptr;
    const uint32_t* begin() const { return first; }
    const uint32_t* end() const { return last; }
    size_t size() const { return static_cast<size_t>(last - first); }
    bool empty() const { return first == last; }
};

// Sorts the look-up orders and fills the airports' grid; the loaders call it.
void IndexNavData(NavData* data);

// The airport of that identifier (the first in the file), or nullptr.
const Airport* FindAirport(const NavData& data, std::string_view ident);
// The radio aids, fixes and airway segments (by airway name) of that identifier.
RecordSpan NavaidsNamed(const NavData& data, std::string_view ident);
RecordSpan FixesNamed(const NavData& data, std::string_view ident);
RecordSpan SegmentsOfAirway(const NavData& data, std::string_view name);

// The airports with runways whose grid cells meet the box of latitude +-latBox and
// longitude +-lonBox degrees round (lat, lon) (no wrap over the date line), in file
// order into *out: a superset of those inside the box, which the caller tests.
void AirportsNearBox(const NavData& data, double lat, double lon, double latBox, double lonBox,
                     std::vector<uint32_t>* out);

// Where each file of the data set is; a missing path means the file is not there.
struct NavDataFiles {
    std::string apt, nav, fix, awy;
};

// Finds the four files in dir: a FlightGear data root (Airports/apt.dat.gz,
// Navaids/nav.dat.gz, ...) or a folder holding them directly, plain or gzipped.
// Returns false when apt.dat or nav.dat is not there (fix.dat and awy.dat may be).
bool FindNavDataFiles(const std::string& dir, NavDataFiles* files);

// The first folder, in the order: explicit (when not empty), $FG_ROOT,
// /usr/share/games/flightgear, ${XDG_CACHE_HOME:-$HOME/.cache}/advtwk2/navdata, that
// holds the data. Returns false when none does.
bool LocateNavData(const std::string& explicitDir, NavDataFiles* files, std::string* dirFound);

// Loads every file into *data. On failure returns false with *error one line:
// "FILE:LINE: what is wrong" (or "FILE: ..." when no line is concerned).
bool LoadNavData(const NavDataFiles& files, NavData* data, std::string* error);

// Whether d is a runway end's designator as row 100 gives it: 1 to 36 (one to three
// digits: "9", "09", "015") with one of the suffixes L, C, R (left, centre, right),
// T (true heading), S (short take-off) or H, or the data's placeholder "xxx".
bool IsRunwayDesignator(std::string_view d);

// Each loader alone (the tests feed them fixtures); they append to *data and index.
bool LoadAirports(const std::string& path, NavData* data, std::string* error);
bool LoadNavaids(const std::string& path, NavData* data, std::string* error);
bool LoadFixes(const std::string& path, NavData* data, std::string* error);
bool LoadAirways(const std::string& path, NavData* data, std::string* error);
