// The runway groups of InitVars: one group of numbered variables per departure runway,
// then one per arrival runway, numbered by table index.
#include "initvars/runway_vars.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "flightdata/plan_leg.h"
#include "flightdata/record_array.h"
#include "flightdata/runway_entry.h"
#include "geo/spherical.h"
#include "host/host_api.h"
#include "initvars/frequency_text.h"
#include "shell/numbers.h"
#include "shell/run_state.h"
#include "shell/script_text.h"
#include "shell/script_writer.h"
#include "text/ascii_case.h"

namespace {

struct AidType {
    const char* name;
    int32_t code;
};

// Searched in this order. The rows of several words cannot be reached from the INI
// file, whose aid type field is one word; they are kept so the codes stay on record.
const AidType kAidTypeTable[] = {
    {"VOR", 0},      {"VOR DME", 1},     {"VORTAC", 3},         {"DME", 9},
    {"LLZ", 130},    {"LLZ DME", 131},   {"LOC GS", 192},       {"LOC DME GS", 193},
    {"ILS", 194},    {"ILS DME LLZ", 195}, {"ILS DME GS", 211},
};

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

// An optional sign, digits, and optionally a point followed by digits.
bool IsPlainNumber(const std::string& text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digitsStart = i;
    while (i < text.size() && IsDigitChar(text[i])) ++i;
    if (i == digitsStart) return false;
    if (i == text.size()) return true;
    if (text[i] != '.') return false;
    size_t fractionStart = ++i;
    while (i < text.size() && IsDigitChar(text[i])) ++i;
    return i > fractionStart && i == text.size();
}

// INI texts written as script values: anything but a plain number could open a literal
// or a comment in the script, so it is written as 0. An empty text stays empty.
std::string ScriptValueText(const std::string& text) {
    if (text.empty() || IsPlainNumber(text)) return text;
    return "0";
}

template <size_t N>
std::string RunwayNumberValue(const char (&designator)[N]) {
    char work[N + 1] = {};
    std::string text = HOST_TEXT(designator);
    std::memcpy(work, text.data(), text.size());
    RunwayNumberText(work);
    return ScriptValueText(work);
}

const RunwayEntry* RunwayAt(const RecordArray* table, int32_t index) {
    return static_cast<const RunwayEntry*>(RecordAt(table, index));
}

void WriteDepartureGroup(int32_t i, const RunwayEntry& entry) {
    WriteBlankLine();
    ScriptPrint("\tDECLARE depRunway%d, initialHdg%d\n", i, i);
    ScriptPrint("\tdepRunway%d = %s\n", i, RunwayNumberValue(entry.designator).c_str());
    ScriptPrint("\tinitialHdg%d = %s\n", i, ScriptValueText(HOST_TEXT(entry.heading)).c_str());
}

// The runway heading corrected by the host, brought back once into 1..360.
void WriteApproachHeading(int32_t i, const RunwayEntry& entry, double heading) {
    double correction = HostHeadingCorrection(RealValue(HOST_TEXT(entry.runwayLat).c_str()),
                                              RealValue(HOST_TEXT(entry.runwayLon).c_str()));
    double approach = heading + correction;
    if (approach > 360) {
        approach = approach - 360;
    } else if (approach < 1) {
        approach = approach + 360;
    }
    ScriptPrint("\tApproachHdg%d = %d\n", i, TruncToInt32(approach));
}

void WriteIlsFrequency(int32_t i, const RunwayEntry& entry) {
    // Room for the field, the digit the repair may append, and the NUL.
    char work[sizeof(entry.ilsFrequency) + 2] = {};
    std::string text = HOST_TEXT(entry.ilsFrequency);
    std::memcpy(work, text.data(), text.size());
    RepairFrequencyText(work);
    ScriptPrint("\tArrIls%d = %s\n", i, work);
}

void WriteAidFlags(int32_t i, const RunwayEntry& entry) {
    std::string key = UpperAsciiText(HOST_TEXT(entry.aidType));
    for (const AidType& row : kAidTypeTable) {
        if (key == row.name) {
            ScriptPrint("\tIlsFlags%d = %d ; %s\n", i, row.code, key.c_str());
            return;
        }
    }
    ScriptPrint("\tIlsFlags%ld = -1\n", static_cast<long>(i));
}

// The runway position when both texts are plain numbers, else the last leg (the
// arrival airport); with no legs at all, latitude 0 longitude 0. A text that is not a
// plain number is written as 0 (ScriptValueText), so it counts as missing here too:
// "1e999" would otherwise move the fix to an infinite place.
void FinalApproachStart(const RunwayEntry& entry, double& lat, double& lon) {
    std::string latText = HOST_TEXT(entry.runwayLat);
    std::string lonText = HOST_TEXT(entry.runwayLon);
    if (IsPlainNumber(latText) && IsPlainNumber(lonText)) {
        lat = RealValue(latText.c_str());
        lon = RealValue(lonText.c_str());
        return;
    }
    lat = 0;
    lon = 0;
    int32_t count = LegCount();
    if (count <= 0) return;
    const PlanLeg* last = LegAt(count - 1);
    lat = last->latitude;
    lon = last->longitude;
}

void WriteFinalApproachFix(int32_t i, const RunwayEntry& entry, int32_t course) {
    double startLat, startLon;
    FinalApproachStart(entry, startLat, startLon);
    int32_t distance = IntegerValue(HOST_TEXT(entry.finalDistance).c_str());
    double faLat, faLon;
    // Negated in double: an int32 minimum has no int32 negation.
    DestinationPoint(startLat, startLon, -static_cast<double>(course),
                     -static_cast<double>(distance), faLat, faLon);
    long n = static_cast<long>(i);
    ScriptPrint("\tDECLARE faLat%ld, faLon%ld, faAltitude%ld, arrRwyLat%ld, arrRwyLon%ld\n"
                "\tfaLat%ld = %0.4f\n",
                n, n, n, n, n, n, FiniteOrZero(faLat));
    ScriptPrint("\tfaLon%ld = %0.4f\n", n, FiniteOrZero(faLon));
    ScriptPrint("\tarrRwyLon%ld = %s\n", n, ScriptValueText(HOST_TEXT(entry.runwayLon)).c_str());
    ScriptPrint("\tarrRwyLat%ld = %s\n", n, ScriptValueText(HOST_TEXT(entry.runwayLat)).c_str());
    long altitude = static_cast<long>(IntegerValue(HOST_TEXT(entry.finalAltitude).c_str()) / 10);
    ScriptPrint("\tfaAltitude%ld = %ld\n", n, altitude);
}

void WriteArrivalGroup(int32_t i, const RunwayEntry& entry) {
    WriteBlankLine();
    ScriptPrint("\tDECLARE arrRunway%d, ApproachHdg%d, ArrIls%d, faDist%d, IlsFlags%d\n", i, i, i,
                i, i);
    ScriptPrint("\tarrRunway%d = %s\n", i, RunwayNumberValue(entry.designator).c_str());
    double heading = RealValue(HOST_TEXT(entry.heading).c_str());
    WriteApproachHeading(i, entry, heading);
    WriteIlsFrequency(i, entry);
    ScriptPrint("\tfaDist%d = %s\n", i, ScriptValueText(HOST_TEXT(entry.finalDistance)).c_str());
    WriteAidFlags(i, entry);
    WriteFinalApproachFix(i, entry, TruncToInt32(heading));
}

}  // namespace

void RunwayNumberText(char* text) {
    size_t length = std::strlen(text);
    for (size_t k = 0; k < length; ++k) text[k] = UpperAscii(text[k]);
    if (length <= 2 && !std::strpbrk(text, "RLC")) {
        text[length] = '0';
        text[length + 1] = '\0';
        return;
    }
    for (size_t k = 0; k < length; ++k) {
        if (text[k] == 'L') text[k] = '1';
        else if (text[k] == 'C') text[k] = '2';
        else if (text[k] == 'R') text[k] = '3';
    }
}

void WriteRunwayVars() {
    int32_t departures = RecordCount(departureRunways);
    for (int32_t i = 0; i < departures; ++i) WriteDepartureGroup(i, *RunwayAt(departureRunways, i));
    int32_t arrivals = RecordCount(arrivalRunways);
    for (int32_t i = 0; i < arrivals; ++i) WriteArrivalGroup(i, *RunwayAt(arrivalRunways, i));
}
