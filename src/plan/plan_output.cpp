// The flight file and the runway INI file of a planned flight.
#include "plan/plan_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <nlohmann/json.hpp>

#include "files/lexical_path.h"
#include "shell/adv_params.h"
#include "text/single_byte_text.h"

using Json = nlohmann::ordered_json;

namespace {

// Flags that fit in 16 bits become a list of names, and no flags give an empty list. 65536 (bit
// 16) shifted right by 16 leaves 1, so it is stored as the plain number 65536 and the table is not
// consulted. A reader of the flight file therefore has to accept either an array or a number under
// this key.
Json FlagsJson(uint32_t flags) {
    if (flags >> 16) return flags;  // bits without names: the number itself
    Json names = Json::array();
    for (const AdvFlagInfo& info : kAdvFlags)
        if (flags & info.bit) names.push_back(info.name);
    return names;
}

// Json is nlohmann's ordered_json, so the keys come out in the order they are listed here and in
// the functions below. Reordering these entries changes the text of the file.
Json CloudJson(const CloudValues& c) {
    return Json{{"top", c.top},         {"base", c.base},       {"coverage", c.coverage},
                {"clouds6", c.clouds6}, {"clouds7", c.clouds7}, {"clouds8", c.clouds8}};
}

Json WindJson(const WindValues& w) {
    return Json{{"top", w.top},       {"base", w.base},         {"winds5", w.winds5},
                {"winds6", w.winds6}, {"windType", w.windType}, {"winds7", w.winds7}};
}

Json TemperatureJson(const TemperatureValues& t) { return Json{{"level", t.level}, {"temperature", t.temperature}}; }

// The layers, winds and temperatures are written whatever present holds; leaving a whole weather
// block out is decided in ParamsJson.
Json WeatherJson(const WeatherValues& w) {
    Json j;
    j["present"] = w.present;
    j["upperCloud"] = CloudJson(w.upperCloud);
    j["lowerCloud"] = CloudJson(w.lowerCloud);
    j["stormCloud"] = CloudJson(w.stormCloud);
    j["wind1"] = WindJson(w.wind1);
    j["wind2"] = WindJson(w.wind2);
    j["wind3"] = WindJson(w.wind3);
    j["wind4"] = WindJson(w.wind4);
    j["pressure"] = w.pressure;
    j["baroValue"] = w.baroValue;
    j["temperature1"] = TemperatureJson(w.temperature1);
    j["temperature2"] = TemperatureJson(w.temperature2);
    j["temperature3"] = TemperatureJson(w.temperature3);
    j["temperatureValue"] = w.temperatureValue;
    j["visibility"] = w.visibility;
    j["stormPresent"] = w.stormPresent;
    return j;
}

// iniFileName is passed in beside the params because it depends on where the two files go:
// WritePlannedFlightPending works it out from their paths.
Json ParamsJson(const PlannedParams& p, const std::string& iniFileName) {
    Json j;
    j["flags"] = FlagsJson(p.flags);
    j["atcRate"] = p.atcRate;
    j["atcChatterRate"] = p.atcChatterRate;
    j["maxHdgDeviation"] = p.maxHdgDeviation;
    j["maxSpdDeviation"] = p.maxSpdDeviation;
    j["maxAltDeviation"] = p.maxAltDeviation;
    j["weatherChangeRate"] = p.weatherChangeRate;
    // Texts are held as single bytes, while nlohmann's dump throws on a string that is not valid
    // UTF-8. A text field added to this file needs the same conversion.
    j["aircraftId"] = SingleByteToUtf8(p.aircraftId);
    j["aircraftCallSign"] = SingleByteToUtf8(p.aircraftCallSign);
    j["adventureFormat"] = p.adventureFormat;
    j["outFileBufferSize"] = p.outFileBufferSize;
    j["atisDepartureFreq"] = p.atisDepartureFreq;
    j["atisArrivalFreq"] = p.atisArrivalFreq;
    j["clearanceFreq"] = p.clearanceFreq;
    j["groundDepartureFreq"] = p.groundDepartureFreq;
    j["towerDepartureFreq"] = p.towerDepartureFreq;
    j["departureFreq"] = p.departureFreq;
    j["flightServiceFreq"] = p.flightServiceFreq;
    j["groundArrivalFreq"] = p.groundArrivalFreq;
    j["approachArrivalFreq"] = p.approachArrivalFreq;
    j["towerArrivalFreq"] = p.towerArrivalFreq;
    j["iniFileName"] = SingleByteToUtf8(iniFileName);
    j["departureMinAlt"] = p.departureMinAlt;
    j["departureMaxAlt"] = p.departureMaxAlt;
    j["arrivalMinAlt"] = p.arrivalMinAlt;
    j["arrivalMaxAlt"] = p.arrivalMaxAlt;
    j["missedApproachAlt"] = p.missedApproachAlt;
    j["minApproachSpeed"] = p.minApproachSpeed;
    j["maxApproachSpeed"] = p.maxApproachSpeed;
    j["craftReliability"] = p.craftReliability;
    j["artccFreq"] = p.artccFreq;
    j["artccId"] = SingleByteToUtf8(p.artccId);
    // A flight without this weather gets no key at all, so a missing key, not an empty object,
    // marks its absence.
    if (p.hasDepartureWeather) j["departureWeather"] = WeatherJson(p.departureWeather);
    if (p.hasArrivalWeather) j["arrivalWeather"] = WeatherJson(p.arrivalWeather);
    return j;
}

Json LegJson(const PlannedLeg& leg) {
    Json j;
    j["type"] = leg.type;
    j["latitude"] = leg.latitude;
    j["longitude"] = leg.longitude;
    j["altitude"] = leg.altitude;
    j["frequency"] = leg.frequency;
    j["course"] = leg.course;
    j["speed"] = leg.speed;
    j["ident"] = SingleByteToUtf8(leg.ident);
    j["name"] = SingleByteToUtf8(leg.name);
    return j;
}

Json CenterJson(const PlannedCenter& c) {
    Json j;
    j["latitude"] = c.latitude;
    j["longitude"] = c.longitude;
    j["frequency"] = c.frequency;
    j["maxAltitude"] = c.maxAltitude;
    j["minAltitude"] = c.minAltitude;
    j["range"] = c.range;
    j["name"] = SingleByteToUtf8(c.name);
    j["centerType"] = c.centerType;
    return j;
}

Json AidsJson(const std::vector<PlannedNavaid>& aids) {
    // Starting from an explicit array makes an empty list come out as []; a default Json that
    // nothing is pushed into would be written as null.
    Json list = Json::array();
    for (const PlannedNavaid& a : aids)
        list.push_back(Json{{"latitude", a.latitude}, {"longitude", a.longitude}, {"frequency", a.frequency}});
    return list;
}

// Opens path's replacement and writes text into it; false with *error.
bool WriteReplacement(PosixReplacement* file, const std::string& path, const std::string& text, std::string* error) {
    // The text goes to the replacement and not to path itself; the commit in
    // WritePlannedFlightPending moves it into place later. A failed open skips the write, so errno
    // tells of the step that failed.
    if (PosixOpenReplacement(file, path) && PosixWriteReplacement(file, text.data(), text.size())) return true;
    *error = path + ": cannot be written (" + std::strerror(errno) + ")";
    // Done after the message is built, because the clean-up makes calls of its own that may change
    // errno.
    PosixAbandonReplacement(file);
    return false;
}

}  // namespace

std::string FlightFileText(const PlannedFlight& flight, const std::string& iniFileName) {
    Json j;
    j["params"] = ParamsJson(flight.params, iniFileName);
    const AircraftProfile& a = flight.aircraft;
    j["aircraft"] = Json{{"heavy", a.heavy}, {"usesCopilot", a.usesCopilot}, {"name", SingleByteToUtf8(a.name)},
                         {"craftType", a.craftType}, {"v1", a.v1}, {"v2", a.v2}, {"vr", a.vr}};
    Json legs = Json::array();
    for (const PlannedLeg& leg : flight.legs) legs.push_back(LegJson(leg));
    j["legs"] = legs;
    Json centers = Json::array();
    // The centres keep the flight's own order, which is the reverse of the order flown:
    // PrintSummary walks the same vector backwards to list them as flown.
    for (const PlannedCenter& c : flight.centers) centers.push_back(CenterJson(c));
    j["centers"] = centers;
    j["navaids"] = Json{{"vor", AidsJson(flight.vors)}, {"ndb", AidsJson(flight.ndbs)}};
    // A constant of this writer, not a value taken from the flight.
    j["starEnabled"] = true;
    j["headingCorrection"] = flight.headingCorrection;
    // dump(2) indents by two spaces and ends without a line break, so one is added.
    return j.dump(2) + "\n";
}

std::string RunwayIniText(const PlannedFlight& flight) {
    std::string text;
    text += "; Runways planned from the navigation data.\n";
    // The plug-in spells a centre's short name; what it stands for is said here.
    bool named = false;
    for (const PlannedCenter& c : flight.centers) {
        // A centre without a full name has nothing to explain. The heading waits for the first
        // centre that has one, so a flight with none gets neither heading nor list.
        if (c.fullName.empty()) continue;
        if (!named) text += "; Control units (the flight file's centres), by the names spelt on the radio:\n";
        named = true;
        char frequency[32];
        std::snprintf(frequency, sizeof frequency, "%.2f", c.frequency);
        text += ";   " + c.name + ": " + c.fullName + ", " + frequency + "\n";
    }
    text += "; Departure: designator, magnetic runway heading, length in feet.\n";
    text += "[DEPARTURE_RWY]\n";
    // Keys count from 1, so the value at index 0 becomes R1. An empty list leaves the section with
    // its header and no keys. The values are written as they stand, so their fields must already
    // be in the order the comment line above the section names.
    for (size_t i = 0; i < flight.departureRunwayValues.size(); ++i)
        text += "R" + std::to_string(i + 1) + "=" + flight.departureRunwayValues[i] + "\n";
    text += "\n; Arrival: designator, true heading, length in feet, final-approach distance (nm),\n";
    text += "; final-approach altitude (ft), threshold latitude, longitude, localiser frequency, aid type.\n";
    text += "[ARRIVAL_RWY]\n";
    for (size_t i = 0; i < flight.arrivalRunwayValues.size(); ++i)
        text += "R" + std::to_string(i + 1) + "=" + flight.arrivalRunwayValues[i] + "\n";
    return text;
}

std::string PathWithExtension(const std::string& path, const char* extension) {
    size_t slash = path.find_last_of("/\\");
    size_t dot = path.find_last_of('.');
    // The dot must lie in the last element and not be its first character. In "out/flight.json"
    // the slash is at 3 and the dot at 10, so the result is "out/flight.ini". In "a.b/flight" the
    // dot at 1 lies before the slash at 3 and belongs to the folder, so ".ini" is added at the
    // end.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1))
        return path.substr(0, dot) + extension;
    return path + extension;
}

std::string IniPathFor(const std::string& flightPath) { return PathWithExtension(flightPath, ".ini"); }

bool WritePlannedFlightPending(const PlannedFlight& flight, const std::string& flightPath,
                               const std::string& iniPath, PlannedFlightFiles* files, std::string* error) {
    // The flight file names its INI file relative to its own folder when they share
    // one, else by the INI file's absolute path.
    std::string iniName;
    // With a bare name the pair stays valid when both files are moved to another folder together.
    if (FolderOf(iniPath) == FolderOf(flightPath)) {
        size_t slash = iniPath.find_last_of("/\\");
        iniName = slash == std::string::npos ? iniPath : iniPath.substr(slash + 1);
    } else if (IsAbsolutePath(iniPath)) {
        iniName = iniPath;
    } else {
        char cwd[4096];
        // This fails when the folder's path does not fit the buffer or the folder is gone. No
        // replacement has been opened yet, so there is nothing to clean up.
        if (!getcwd(cwd, sizeof cwd)) {
            *error = iniPath + ": the current folder cannot be read";
            return false;
        }
        // A relative path counts from this process's folder, which a later reader of the flight
        // file need not share, so it is made absolute before it is stored.
        iniName = JoinLexically(cwd, iniPath);
    }
    // Both texts are written out in full before either file is replaced, so a full disk here
    // leaves the earlier pair as it was.
    if (!WriteReplacement(&files->ini, iniPath, RunwayIniText(flight), error)) return false;
    if (!WriteReplacement(&files->flight, flightPath, FlightFileText(flight, iniName), error)) {
        // WriteReplacement has already dropped the flight file's replacement, but the INI file's
        // is complete and still waiting, so it has to be dropped here.
        PosixAbandonReplacement(&files->ini);
        return false;
    }
    std::string failed;
    // Both go in one call so that the pair is replaced together. On success the earlier files are
    // still kept aside, and the caller owes a call of KeepPlannedFlight or UndoPlannedFlight.
    if (!PosixCommitReplacements({&files->ini, &files->flight}, &failed)) {
        *error = failed + ": cannot be replaced (" + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

// Settles a WritePlannedFlightPending that returned true. Call either this or UndoPlannedFlight
// for a pair, not both.
void KeepPlannedFlight(PlannedFlightFiles* files) { PosixKeepReplacements({&files->ini, &files->flight}); }

void UndoPlannedFlight(PlannedFlightFiles* files) { PosixUndoReplacements({&files->ini, &files->flight}); }

bool WritePlannedFlight(const PlannedFlight& flight, const std::string& flightPath, const std::string& iniPath,
                        std::string* error) {
    // The pair is local, so no caller could undo it later; it is therefore kept as soon as both
    // files are in place.
    PlannedFlightFiles files;
    if (!WritePlannedFlightPending(flight, flightPath, iniPath, &files, error)) return false;
    KeepPlannedFlight(&files);
    return true;
}
