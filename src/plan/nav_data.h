// The navigation data the planner works from: airports with their runways and
// frequencies, radio aids, fixes and airway segments, indexed by identifier.
#pragma once

#include <string>
#include <unordered_map>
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

struct Airport {
    std::string ident;
    std::string name;
    int elevationFeet = 0;
    double latitude = 0, longitude = 0;  // the first runway's midpoint
    std::vector<RunwayEnds> runways;
    std::vector<AirportFrequency> frequencies;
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

struct NavData {
    std::vector<Airport> airports;
    std::vector<Navaid> navaids;
    std::vector<Fix> fixes;
    std::vector<AirwaySegment> airwaySegments;
    // Index by identifier (as written in the files, upper case).
    std::unordered_map<std::string, size_t> airportByIdent;
    std::unordered_multimap<std::string, size_t> navaidsByIdent;
    std::unordered_multimap<std::string, size_t> fixesByIdent;
    std::unordered_multimap<std::string, size_t> segmentsByAirway;
};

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

// Each loader alone (the tests feed them fixtures); they append to *data and index.
bool LoadAirports(const std::string& path, NavData* data, std::string* error);
bool LoadNavaids(const std::string& path, NavData* data, std::string* error);
bool LoadFixes(const std::string& path, NavData* data, std::string* error);
bool LoadAirways(const std::string& path, NavData* data, std::string* error);
