// Loading apt.dat, nav.dat, fix.dat and awy.dat into the planner's records.
#include "plan/nav_data.h"

#include <string_view>

#include "plan/data_lines.h"

namespace {

// The row code at the start of a line (digits before the first blank); -1 when none.
int RowCode(std::string_view line) {
    size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    int code = 0;
    size_t digits = 0;
    // At most six digits are taken, which keeps code far from int overflow. A seventh digit is
    // then the character after the code and makes the line fail the blank test below.
    while (i < line.size() && line[i] >= '0' && line[i] <= '9' && digits < 6) {
        code = code * 10 + (line[i] - '0');
        ++i;
        ++digits;
    }
    if (digits == 0) return -1;
    // The code must stand alone: "100 45.11" gives 100, but "100x" or "47.5" gives -1.
    if (i < line.size() && line[i] != ' ' && line[i] != '\t') return -1;
    return code;
}

// True for an empty line too, as the loop then finds nothing to object to.
bool IsBlank(std::string_view line) {
    for (char c : line)
        if (c != ' ' && c != '\t') return false;
    return true;
}

// The next row of apt.dat or nav.dat, whose rows open with their row code: the line
// into *line and its code into *row (-1 for a line without one), blank lines passed
// over. False at the closing row 99 (then *sawEnd is set), at the end of the file and on
// a read error.
bool NextCodedRow(DataLines* lines, std::string_view* line, int* row, bool* sawEnd) {
    while (lines->next(line)) {
        *row = RowCode(*line);
        // Both tests are needed: a line with text but no code also has row -1, and must reach the
        // caller, which reports it as an error.
        if (*row < 0 && IsBlank(*line)) continue;
        if (*row == 99) {
            *sawEnd = true;
            return false;
        }
        return true;
    }
    // sawEnd is left alone here, so CheckEnd can tell a file that ran out or failed from one that
    // was closed properly.
    return false;
}

// The next row of fix.dat or awy.dat, whose rows hold no row code, split into at most
// maxFields fields, blank lines passed over. False at the closing line "99" (then
// *sawEnd is set), at the end of the file and on a read error.
bool NextFieldRow(DataLines* lines, size_t maxFields, std::vector<std::string_view>* f, bool* sawEnd) {
    std::string_view line;
    while (lines->next(&line)) {
        if (IsBlank(line)) continue;
        SplitFields(line, maxFields, f);
        // The 99 closes the file only as the sole field; a data row that merely begins with 99 is
        // still returned as a row.
        if (f->size() == 1 && (*f)[0] == "99") {
            *sawEnd = true;
            return false;
        }
        return true;
    }
    return false;
}

// Has to run before the first row is asked for, since the header is read from the same line
// stream. Each loader passes the format versions it accepts.
bool OpenData(DataLines* lines, const std::vector<int>& versions, std::string* error) {
    if (!lines->opened()) {
        *error = lines->path + ": cannot be opened";
        return false;
    }
    return ReadDataHeader(lines, versions, error);
}

// The end of a file: a read error, or the file ended without its closing "99" line
// (a file cut short).
bool CheckEnd(const DataLines& lines, bool sawEnd, std::string* error) {
    // Tested before sawEnd, because a read error also stops the rows before the 99 and would
    // otherwise be reported as a file cut short.
    if (lines.failed()) {
        *error = LineError(lines, lines.problem());
        return false;
    }
    if (!sawEnd) {
        *error = LineError(lines, "the file ends without its closing line 99 (cut short?)");
        return false;
    }
    return true;
}

// Written as tests for being inside the range, so a NaN fails them and is refused like any value
// out of bounds. The limits themselves are valid.
bool ValidLatLon(double lat, double lon) {
    return lat >= -90.0 && lat <= 90.0 && lon >= -180.0 && lon <= 180.0;
}

// Elevations the earth has (the Dead Sea's shore is at -1 400 ft, the highest airports
// near 14 500 ft), with room; anything else is a damaged field.
bool ValidElevation(int feet) { return feet >= -2000 && feet <= 30000; }

// An aid's numbers within what the rows can hold (the frequency in kHz or 10 kHz units,
// a VOR's variation or a localiser's course in degrees, a glide slope's packed angle and
// course), so that nothing beyond them reaches the flight file.
bool AidValuesInRange(const Navaid& n) {
    if (!ValidElevation(n.elevationFeet) || n.frequency < 0 || n.frequency > 99999) return false;
    if (n.row == kRowGlideSlope) return n.bearing >= 0 && n.bearing < 10000000.0;
    return n.bearing >= -360.0 && n.bearing <= 720.0;
}

}  // namespace

bool IsRunwayDesignator(std::string_view d) {
    // "xxx": the data's mark of a runway end without a designator.
    if (d == "xxx") return true;
    size_t digits = 0;
    int number = 0;
    while (digits < d.size() && digits < 3 && d[digits] >= '0' && d[digits] <= '9')
        number = number * 10 + (d[digits++] - '0');
    if (digits == 0 || number < 1 || number > 36) return false;
    std::string_view suffix = d.substr(digits);
    return suffix.empty() || (suffix.size() == 1 && std::string_view("LCRTSH").find(suffix[0]) != std::string_view::npos);
}

namespace {

// A runway row's fields, or why it is refused (empty when it reads).
std::string ReadRunway(const std::vector<std::string_view>& f, RunwayEnds* rw) {
    if (f.size() < 26) return "runway row 100 with missing or unreadable fields";
    for (int end = 0; end < 2; ++end) {
        size_t base = 8 + static_cast<size_t>(end) * 9;
        if (!IsRunwayDesignator(f[base])) return "runway row 100 with a designator that is not one";
        rw->name[end] = std::string(f[base]);
        if (!FieldDouble(f[base + 1], &rw->latitude[end]) || !FieldDouble(f[base + 2], &rw->longitude[end]) ||
            !FieldDouble(f[base + 3], &rw->displaced[end]))
            return "runway row 100 with missing or unreadable fields";
        if (!ValidLatLon(rw->latitude[end], rw->longitude[end]))
            return "runway row 100 with missing or unreadable fields";
        // A displaced threshold longer than any runway is a damaged field (the published
        // data hold a few small negative ones, which the planner reads as none).
        if (rw->displaced[end] < -10000 || rw->displaced[end] > 10000)
            return "runway row 100 with a displaced threshold out of range";
    }
    return "";
}

// Gives the last airport its position once its rows are all read: the plain average of the two
// ends of its first runway. Without a row 100 the position stays 0, 0. Calling it again is
// harmless, as it recomputes the same values.
void FinishAirport(NavData* data) {
    if (data->airports.empty()) return;
    Airport& a = data->airports.back();
    if (!a.runways.empty()) {
        const RunwayEnds& r = a.runways.front();
        a.latitude = (r.latitude[0] + r.latitude[1]) / 2.0;
        a.longitude = (r.longitude[0] + r.longitude[1]) / 2.0;
    }
}

bool ReadAirports(const std::string& path, NavData* data, std::string* error) {
    DataLines lines(path);
    if (!OpenData(&lines, {1000, 1050, 1100}, error)) return false;
    std::string_view line;
    std::vector<std::string_view> f;
    bool sawEnd = false;
    bool inAirport = false;  // rows after a header belong to it
    int row = 0;
    while (NextCodedRow(&lines, &line, &row, &sawEnd)) {
        if (row < 0) {
            *error = LineError(lines, "not a row of airport data");
            return false;
        }
        if (row == 1 || row == 16 || row == 17) {
            FinishAirport(data);
            SplitFields(line, 6, &f);
            Airport a;
            if (f.size() < 5 || !FieldInt(f[1], &a.elevationFeet)) {
                *error = LineError(lines, "airport header row without elevation and identifier");
                return false;
            }
            if (!ValidElevation(a.elevationFeet)) {
                *error = LineError(lines, "airport header row with an elevation out of range");
                return false;
            }
            a.ident = std::string(f[4]);
            if (f.size() > 5) a.name = std::string(f[5]);
            a.line = static_cast<int>(lines.number);
            data->airports.push_back(std::move(a));
            inAirport = true;
        } else if (row == 100 && inAirport) {
            SplitFields(line, 0, &f);
            RunwayEnds rw;
            std::string problem = ReadRunway(f, &rw);
            if (!problem.empty()) {
                *error = LineError(lines, problem);
                return false;
            }
            data->airports.back().runways.push_back(std::move(rw));
        } else if (((row >= 50 && row <= 56) || (row >= 1050 && row <= 1056)) && inAirport) {
            SplitFields(line, 3, &f);
            AirportFrequency fr;
            if (f.size() < 2 || !FieldInt(f[1], &fr.frequency)) {
                *error = LineError(lines, "frequency row without a frequency");
                return false;
            }
            if (fr.frequency < 0 || fr.frequency > (row >= 1050 ? 999999 : 99999)) {
                *error = LineError(lines, "frequency row with a frequency out of range");
                return false;
            }
            fr.row = row;
            if (row >= 1050) {  // kHz: keep the 10 kHz units of the older rows
                fr.row = row - 1000;
                fr.frequency /= 10;
            }
            if (f.size() > 2) fr.name = std::string(f[2]);
            data->airports.back().frequencies.push_back(std::move(fr));
        } else if (row >= 1000 && row <= 1110 && inAirport) {
            SplitFields(line, 2, &f);
            AirportUseRow use;
            use.row = row;
            if (f.size() > 1) use.text = std::string(f[1]);
            data->airports.back().useRows.push_back(std::move(use));
        }
    }
    FinishAirport(data);
    return CheckEnd(lines, sawEnd, error);
}

bool ReadNavaids(const std::string& path, NavData* data, std::string* error) {
    DataLines lines(path);
    if (!OpenData(&lines, {810}, error)) return false;
    std::string_view line;
    std::vector<std::string_view> f;
    bool sawEnd = false;
    int row = 0;
    while (NextCodedRow(&lines, &line, &row, &sawEnd)) {
        if (row < 0) {
            *error = LineError(lines, "not a row of radio aid data");
            return false;
        }
        bool withAirport = row == 4 || row == 5 || row == 6 || row == 7 || row == 8 || row == 9;
        SplitFields(line, withAirport ? 11 : 9, &f);
        if (row != 2 && row != 3 && !withAirport && row != 13) continue;
        Navaid n;
        n.row = row;
        if (f.size() < 8 || !FieldDouble(f[1], &n.latitude) || !FieldDouble(f[2], &n.longitude) ||
            !FieldInt(f[3], &n.elevationFeet) || !FieldInt(f[4], &n.frequency) || !FieldInt(f[5], &n.range) ||
            !FieldDouble(f[6], &n.bearing) || !ValidLatLon(n.latitude, n.longitude)) {
            // The published data hold a few glide slope and DME rows with a field left
            // out; the planner can do without them (3 degrees, no DME).
            if (row == kRowGlideSlope || row == kRowDmeIls || row == kRowDme) continue;
            *error = LineError(lines, "radio aid row " + std::to_string(row) + " with missing or unreadable fields");
            return false;
        }
        if (!AidValuesInRange(n)) {
            if (row == kRowGlideSlope || row == kRowDmeIls || row == kRowDme) continue;
            *error = LineError(lines, "radio aid row " + std::to_string(row) + " with a value out of range");
            return false;
        }
        n.ident = std::string(f[7]);
        if (withAirport) {
            if (f.size() < 10) {
                *error = LineError(lines, "row " + std::to_string(row) + " without its airport and runway");
                return false;
            }
            n.airport = std::string(f[8]);
            n.runway = std::string(f[9]);
            if (f.size() > 10) n.name = std::string(f[10]);
        } else if (f.size() > 8) {
            n.name = std::string(f[8]);
        }
        if (row == 7 || row == 8 || row == 9) continue;  // marker beacons
        data->navaids.push_back(std::move(n));
    }
    return CheckEnd(lines, sawEnd, error);
}

bool ReadFixes(const std::string& path, NavData* data, std::string* error) {
    DataLines lines(path);
    if (!OpenData(&lines, {600, 1101}, error)) return false;
    std::vector<std::string_view> f;
    bool sawEnd = false;
    while (NextFieldRow(&lines, 4, &f, &sawEnd)) {
        Fix x;
        if (f.size() < 3 || !FieldDouble(f[0], &x.latitude) || !FieldDouble(f[1], &x.longitude) ||
            !ValidLatLon(x.latitude, x.longitude)) {
            *error = LineError(lines, "fix row with missing or unreadable fields");
            return false;
        }
        x.ident = std::string(f[2]);
        data->fixes.push_back(std::move(x));
    }
    return CheckEnd(lines, sawEnd, error);
}

bool ReadAirways(const std::string& path, NavData* data, std::string* error) {
    DataLines lines(path);
    if (!OpenData(&lines, {640}, error)) return false;
    std::vector<std::string_view> f;
    bool sawEnd = false;
    while (NextFieldRow(&lines, 0, &f, &sawEnd)) {
        AirwaySegment s;
        if (f.size() < 10 || !FieldDouble(f[1], &s.fromLatitude) || !FieldDouble(f[2], &s.fromLongitude) ||
            !FieldDouble(f[4], &s.toLatitude) || !FieldDouble(f[5], &s.toLongitude) ||
            !ValidLatLon(s.fromLatitude, s.fromLongitude) || !ValidLatLon(s.toLatitude, s.toLongitude)) {
            *error = LineError(lines, "airway row with missing or unreadable fields");
            return false;
        }
        s.fromIdent = std::string(f[0]);
        s.toIdent = std::string(f[3]);
        std::string_view names = f[9];
        while (!names.empty()) {
            size_t dash = names.find('-');
            std::string_view one = names.substr(0, dash);
            if (!one.empty()) {
                s.name = std::string(one);
                data->airwaySegments.push_back(s);
            }
            if (dash == std::string_view::npos) break;
            names.remove_prefix(dash + 1);
        }
    }
    return CheckEnd(lines, sawEnd, error);
}

}  // namespace

bool LoadAirports(const std::string& path, NavData* data, std::string* error) {
    if (!ReadAirports(path, data, error)) return false;
    IndexNavData(data);
    return true;
}

bool LoadNavaids(const std::string& path, NavData* data, std::string* error) {
    if (!ReadNavaids(path, data, error)) return false;
    IndexNavData(data);
    return true;
}

bool LoadFixes(const std::string& path, NavData* data, std::string* error) {
    if (!ReadFixes(path, data, error)) return false;
    IndexNavData(data);
    return true;
}

bool LoadAirways(const std::string& path, NavData* data, std::string* error) {
    if (!ReadAirways(path, data, error)) return false;
    IndexNavData(data);
    return true;
}

bool LoadNavData(const NavDataFiles& files, NavData* data, std::string* error) {
    if (!ReadAirports(files.apt, data, error)) return false;
    if (!ReadNavaids(files.nav, data, error)) return false;
    if (!files.fix.empty() && !ReadFixes(files.fix, data, error)) return false;
    if (!files.awy.empty() && !ReadAirways(files.awy, data, error)) return false;
    IndexNavData(data);
    return true;
}
