/*
 * Tests LoadFlightFile from the JSON text to the records it fills. Most tests write a text into a
 * temporary folder through LoadText, load it and compare the parameter bytes and the flight's
 * lists with what the text says. Accepted files are checked for values, defaults, limits and text
 * conversion. Refused ones go through tables of cases that fix where the message points and what
 * it explains. The last group covers how the name of the runway file becomes an absolute path, for
 * which some tests create folders, a link or another current directory.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <ostream>
#include <string>

#include "standin/flight_file.h"
#include "tests/support/test_support.h"

// Packed record fields are compared as values (+field): a reference to one may be
// misaligned.
namespace {

// The reference points into file.params, so loading into the same FlightFile again can leave it
// dangling; tests that load twice call this anew. The buffer must hold at least a whole AdvParams.
const AdvParams& ParamsOf(const FlightFile& file) {
    return *reinterpret_cast<const AdvParams*>(file.params.data());
}

// Writes json to name in dir and loads it; error is left in *error.
bool LoadText(const TempDir& dir, const std::string& json, FlightFile* out, std::string* error,
              const std::string& name = "flight.json") {
    // Writes the file anew on each call, so a test can load several texts in turn from one folder
    // under the same name.
    WriteFileBytes(dir.file(name), json);
    return LoadFlightFile(dir.file(name), out, error);
}

// Copies the bytes out because the offsets of the packed record, such as 571, are not aligned for
// a 32-bit read.
int32_t Int32At(const FlightFile& file, size_t offset) {
    int32_t value = 0;
    std::memcpy(&value, file.params.data() + offset, sizeof value);
    return value;
}

// Used to show that members left out of the file, reserved areas and empty records stay zero. A
// size of 0 counts as all zero.
bool AllZero(const void* bytes, size_t size) {
    const unsigned char* at = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < size; ++i) {
        if (at[i] != 0) return false;
    }
    return true;
}

// Has values for nearly all records and leaves out routeWeather on purpose, so the first test can
// see an absent block stay zero. AnotherLoadStartsAfresh loads it too, as the earlier content that
// must vanish. A value changed here has to be changed in the expectations below, some of which
// read it by byte offset.
const char* kFullFlight = R"({
  "params": {
    "flags": ["ADVF_DEBUG_STRINGS", "ADVF_FLY_SID"],
    "startupFlightName": "Morning start",
    "atcRate": 100, "atcChatterRate": 5, "maxHdgDeviation": 10, "maxSpdDeviation": 20,
    "maxAltDeviation": 300, "weatherChangeRate": 1,
    "aircraftId": "d-abcd", "aircraftCallSign": "Lufthansa 123",
    "adventureFormat": 2, "outFileBufferSize": 32768,
    "atisDepartureFreq": "118.02", "atisArrivalFreq": "127.12", "clearanceFreq": "121.90",
    "groundDepartureFreq": "121.80", "towerDepartureFreq": "119.90", "departureFreq": "120.15",
    "flightServiceFreq": "122.00", "groundArrivalFreq": "121.60", "approachArrivalFreq": "125.82",
    "towerArrivalFreq": "118.65",
    "iniFileName": "runways.ini",
    "departureMinAlt": 3000, "departureMaxAlt": 10000, "arrivalMinAlt": 2000,
    "arrivalMaxAlt": 11000, "missedApproachAlt": 4000,
    "minApproachSpeed": 130, "maxApproachSpeed": 180, "craftReliability": 97,
    "artccFreq": "133.67", "artccId": "EDGG",
    "departureWeather": {
      "present": 1,
      "lowerCloud": { "top": 6000, "base": 3500, "coverage": 5, "clouds6": 6, "clouds7": -7, "clouds8": 8 },
      "wind2": { "top": 12000, "base": 3000, "winds5": 270, "winds6": 25, "windType": 1, "winds7": 3 },
      "pressure": 2992, "baroValue": 4,
      "temperature1": { "level": 1000, "temperature": -10 },
      "temperatureValue": 7, "visibility": 5, "stormPresent": 0
    },
    "arrivalWeather": { "present": 1, "pressure": 3001, "wind1": { "top": 2000, "winds5": 65535 } }
  },
  "aircraft": { "heavy": true, "usesCopilot": true, "name": "Airbus A320", "craftType": 3,
                "v1": 140, "v2": 150, "vr": 145 },
  "legs": [
    { "type": 0, "latitude": 50.0333, "longitude": 8.5706, "altitude": 364, "ident": "EDDF",
      "name": "FRANKFURT MAIN" },
    { "type": 3, "latitude": 49.9, "longitude": 8.0, "altitude": 25000, "frequency": 114.2,
      "course": 245.5, "speed": 280, "ident": "RID", "name": "RIED" }
  ],
  "centers": [
    { "latitude": 50.1, "longitude": 8.7, "frequency": 133.67, "maxAltitude": 45000,
      "minAltitude": 0, "range": 150, "name": "EDGG", "centerType": 1 }
  ],
  "navaids": {
    "vor": [ { "latitude": 50.05, "longitude": 8.64, "frequency": 114.2 } ],
    "ndb": [ { "latitude": 49.95, "longitude": 8.4, "frequency": 351 },
             { "latitude": 50.2, "longitude": 8.9, "frequency": 402.5 } ]
  },
  "starEnabled": false,
  "headingCorrection": -1.5
})";

TEST(FlightFileLoad, FullFileFillsEveryRecord) {
    TempDir dir;
    FlightFile file;
    std::string error;
    ASSERT_TRUE(LoadText(dir, kFullFlight, &file, &error)) << error;
    // Checked before ParamsOf, since the view reads the buffer as a full record.
    ASSERT_GE(file.params.size(), kAdvParamsHostSize);
    const AdvParams& p = ParamsOf(file);
    // The two names combine to 0x1000 for ADVF_FLY_SID and 0x0100 for ADVF_DEBUG_STRINGS.
    EXPECT_EQ(+p.flags, 0x1100u);
    EXPECT_STREQ(p.startupFlightName, "Morning start");
    EXPECT_EQ(+p.atcRate, 100);
    EXPECT_EQ(+p.maxAltDeviation, 300);
    EXPECT_EQ(+p.weatherChangeRate, 1);
    EXPECT_STREQ(p.aircraftId, "d-abcd");
    EXPECT_STREQ(p.aircraftCallSign, "Lufthansa 123");
    EXPECT_EQ(+p.outFileBufferSize, 32768);
    EXPECT_STREQ(p.atisDepartureFreq, "118.02");
    EXPECT_STREQ(p.departureFreq, "120.15");
    EXPECT_STREQ(p.flightServiceFreq, "122.00");
    EXPECT_STREQ(p.towerArrivalFreq, "118.65");
    // The text gives just "runways.ini"; the loader stores it joined to the folder of the flight
    // file.
    EXPECT_EQ(std::string(p.iniFileName), dir.path + "/runways.ini");
    EXPECT_EQ(+p.missedApproachAlt, 4000);
    EXPECT_EQ(+p.maxApproachSpeed, 180);
    EXPECT_EQ(+p.craftReliability, 97);
    EXPECT_STREQ(p.artccFreq, "133.67");
    EXPECT_STREQ(p.artccId, "EDGG");

    // The host's offsets, read as raw bytes.
    EXPECT_EQ(Int32At(file, 571), 2);     // adventureFormat
    // Reading by number catches a shifted record: if a field of AdvParams moved, the checks by
    // field name would still agree with the loader, but these would not.
    EXPECT_EQ(Int32At(file, 1670), 130);  // minApproachSpeed
    EXPECT_EQ(file.params[1678], 97);     // craftReliability
    // The texts are read from their offset up to the terminating NUL, so this also shows that the
    // field is terminated.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file.params[579])), "118.02");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file.params[1710])), "133.67");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file.params[1734])), "EDGG");

    const WeatherBlock& dep = p.departureWeather;
    EXPECT_EQ(+dep.present, 1);
    EXPECT_EQ(+dep.lowerCloud.top, 6000);
    EXPECT_EQ(+dep.lowerCloud.base, 3500);
    EXPECT_EQ(+dep.lowerCloud.coverage, 5);
    EXPECT_EQ(+dep.lowerCloud.clouds6, 6);
    EXPECT_EQ(+dep.lowerCloud.clouds7, -7);
    EXPECT_EQ(+dep.lowerCloud.clouds8, 8);
    EXPECT_EQ(+dep.wind2.top, 12000);
    EXPECT_EQ(+dep.wind2.winds5, 270);
    EXPECT_EQ(+dep.wind2.winds6, 25);
    EXPECT_EQ(+dep.wind2.windType, 1);
    EXPECT_EQ(+dep.wind2.winds7, 3);
    EXPECT_EQ(+dep.pressure, 2992);
    EXPECT_EQ(+dep.baroValue, 4);
    EXPECT_EQ(+dep.temperature1.level, 1000);
    EXPECT_EQ(+dep.temperature1.temperature, -10);
    EXPECT_EQ(+dep.temperatureValue, 7);
    EXPECT_EQ(+dep.visibility, 5);
    // The block starts at 1202 and pressure lies 110 bytes into it, so the value is read at 1312;
    // the next line reads wind2.top at 1280 in the same way.
    EXPECT_EQ(Int32At(file, 1202 + 110), 2992);  // departureWeather.pressure
    EXPECT_EQ(Int32At(file, 1202 + 78), 12000);  // departureWeather.wind2.top
    // The text has no routeWeather, so the whole block has to be zero, its present field included.
    EXPECT_TRUE(AllZero(&p.routeWeather, sizeof p.routeWeather));
    EXPECT_EQ(+p.arrivalWeather.present, 1);
    EXPECT_EQ(+p.arrivalWeather.pressure, 3001);
    EXPECT_EQ(+p.arrivalWeather.wind1.top, 2000);
    // 65535 would turn into -1 in a signed 16-bit field, so this shows that winds5 is unsigned.
    EXPECT_EQ(+p.arrivalWeather.wind1.winds5, 65535);

    EXPECT_TRUE(AllZero(p.reserved621, sizeof p.reserved621));
    EXPECT_TRUE(AllZero(p.reserved932, sizeof p.reserved932));
    EXPECT_TRUE(AllZero(p.reserved1679, sizeof p.reserved1679));
    EXPECT_TRUE(AllZero(p.reserved1717, sizeof p.reserved1717));
    // The buffer may be longer than AdvParams, and the part behind the record must be zero as
    // well.
    EXPECT_TRUE(AllZero(file.params.data() + sizeof(AdvParams), file.params.size() - sizeof(AdvParams)));

    const StandinFlight& f = file.flight;
    ASSERT_TRUE(f.hasAircraft);
    // The two booleans of the JSON text end up as bits of one flags field.
    EXPECT_EQ(+f.aircraft.flags, kAircraftHeavy | kAircraftUsesCopilot);
    EXPECT_STREQ(f.aircraft.name, "Airbus A320");
    EXPECT_EQ(+f.aircraft.craftType, 3);
    EXPECT_EQ(+f.aircraft.v1, 140);
    EXPECT_EQ(+f.aircraft.v2, 150);
    EXPECT_EQ(+f.aircraft.vr, 145);
    // The aircraft record gets the same check by raw offset: flags at 1, the name at 53 and
    // craftType at 133.
    const unsigned char* aircraftBytes = reinterpret_cast<const unsigned char*>(&f.aircraft);
    EXPECT_EQ(aircraftBytes[1], 0x03);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(aircraftBytes + 53)), "Airbus A320");
    EXPECT_EQ(aircraftBytes[133], 3);

    // The counts are asserted before the records are indexed, here and for the lists below.
    ASSERT_EQ(f.legs.size(), 2u);
    EXPECT_EQ(+f.legs[0].type, 0);
    EXPECT_STREQ(f.legs[0].ident, "EDDF");
    EXPECT_STREQ(f.legs[0].name, "FRANKFURT MAIN");
    EXPECT_DOUBLE_EQ(f.legs[0].latitude, 50.0333);
    EXPECT_DOUBLE_EQ(f.legs[0].altitude, 364.0);
    EXPECT_EQ(+f.legs[1].type, 3);
    EXPECT_DOUBLE_EQ(f.legs[1].frequency, 114.2);
    EXPECT_DOUBLE_EQ(f.legs[1].course, 245.5);
    EXPECT_DOUBLE_EQ(f.legs[1].speed, 280.0);
    EXPECT_TRUE(AllZero(f.legs[1].reserved185, sizeof f.legs[1].reserved185));

    ASSERT_EQ(f.centers.size(), 1u);
    EXPECT_STREQ(f.centers[0].name, "EDGG");
    EXPECT_DOUBLE_EQ(f.centers[0].frequency, 133.67);
    EXPECT_DOUBLE_EQ(f.centers[0].maxAltitude, 45000.0);
    EXPECT_DOUBLE_EQ(f.centers[0].range, 150.0);
    EXPECT_EQ(+f.centers[0].centerType, 1);
    EXPECT_TRUE(AllZero(f.centers[0].reserved91, sizeof f.centers[0].reserved91));
    EXPECT_TRUE(AllZero(f.centers[0].reserved99, sizeof f.centers[0].reserved99));

    ASSERT_EQ(f.vors.size(), 1u);
    EXPECT_DOUBLE_EQ(f.vors[0].latitude, 50.05);
    EXPECT_DOUBLE_EQ(f.vors[0].frequency, 114.2);
    ASSERT_EQ(f.ndbs.size(), 2u);
    EXPECT_DOUBLE_EQ(f.ndbs[1].longitude, 8.9);
    EXPECT_DOUBLE_EQ(f.ndbs[1].frequency, 402.5);

    // The file gives false while the default is true, so this can pass only if the member was
    // really read.
    EXPECT_FALSE(f.starEnabled);
    EXPECT_DOUBLE_EQ(f.headingCorrection, -1.5);
}

TEST(FlightFileLoad, EmptyObjectGivesDefaults) {
    TempDir dir;
    FlightFile file;
    std::string error;
    ASSERT_TRUE(LoadText(dir, "{}", &file, &error)) << error;
    // Without any member the buffer has exactly the host's size, and it is zero throughout.
    ASSERT_EQ(file.params.size(), kAdvParamsHostSize);
    EXPECT_TRUE(AllZero(file.params.data(), file.params.size()));
    EXPECT_FALSE(file.flight.hasAircraft);
    EXPECT_TRUE(file.flight.legs.empty());
    EXPECT_TRUE(file.flight.centers.empty());
    EXPECT_TRUE(file.flight.vors.empty());
    EXPECT_TRUE(file.flight.ndbs.empty());
    // This default is not zero: a file that does not mention starEnabled gets true.
    EXPECT_TRUE(file.flight.starEnabled);
    EXPECT_EQ(+file.flight.headingCorrection, 0.0);
}

// An empty object is not the same as a missing one: it adds a record of zeros, and an empty
// aircraft sets hasAircraft. The empty iniFileName must stay empty and not become the path of the
// folder, which the check of the parameter bytes would notice.
TEST(FlightFileLoad, EmptyMembersGiveZeroRecords) {
    TempDir dir;
    FlightFile file;
    std::string error;
    const char* json = R"({"params": {"flags": [], "iniFileName": "", "routeWeather": {}},
        "aircraft": {}, "legs": [{}], "centers": [{}], "navaids": {"vor": [{}], "ndb": []}})";
    ASSERT_TRUE(LoadText(dir, json, &file, &error)) << error;
    EXPECT_TRUE(AllZero(file.params.data(), file.params.size()));
    EXPECT_TRUE(file.flight.hasAircraft);
    EXPECT_TRUE(AllZero(&file.flight.aircraft, sizeof(AircraftRecord)));
    ASSERT_EQ(file.flight.legs.size(), 1u);
    EXPECT_TRUE(AllZero(&file.flight.legs[0], sizeof(PlanLeg)));
    ASSERT_EQ(file.flight.centers.size(), 1u);
    EXPECT_TRUE(AllZero(&file.flight.centers[0], sizeof(CenterEntry)));
    ASSERT_EQ(file.flight.vors.size(), 1u);
    EXPECT_TRUE(AllZero(&file.flight.vors[0], sizeof(NavaidRecord)));
    EXPECT_TRUE(file.flight.ndbs.empty());
}

// null stands for no aircraft, as if the member were left out. It is not accepted everywhere: the
// refusal table has starEnabled and a frequency with null.
TEST(FlightFileLoad, NullAircraftMeansNone) {
    TempDir dir;
    FlightFile file;
    std::string error;
    ASSERT_TRUE(LoadText(dir, R"({"aircraft": null})", &file, &error)) << error;
    EXPECT_FALSE(file.flight.hasAircraft);
}

TEST(FlightFileLoad, AircraftFlagBitsAreIndependent) {
    TempDir dir;
    FlightFile file;
    std::string error;
    ASSERT_TRUE(LoadText(dir, R"({"aircraft": {"heavy": false, "usesCopilot": true}})", &file, &error));
    EXPECT_EQ(+file.flight.aircraft.flags, kAircraftUsesCopilot);
    // Loads into the same FlightFile, so the exact comparison below also shows that the copilot
    // bit of the first load is gone.
    ASSERT_TRUE(LoadText(dir, R"({"aircraft": {"heavy": true, "usesCopilot": false}})", &file, &error));
    EXPECT_EQ(+file.flight.aircraft.flags, kAircraftHeavy);
}

// Values at the edges of their fields that must be taken as given.
TEST(FlightFileLoad, AcceptsValuesAtTheirLimits) {
    TempDir dir;
    FlightFile file;
    std::string error;
    // These values have counterparts one step further in kRefusals: atcRate takes 2147483647 but
    // not 2147483648, and aircraftId takes 30 characters but not 31.
    const char* json = R"({"params": {
        "atcRate": 2147483647, "atcChatterRate": -2147483648, "craftReliability": 255,
        "flags": 4294967295, "aircraftId": "123456789012345678901234567890",
        "departureWeather": {"wind3": {"winds5": 65535}, "temperature2": {"temperature": -32768},
                             "temperature3": {"temperature": 32767}, "visibility": 255}},
        "legs": [{"ident": "ABCDE", "name": "\u00e9t\u00c9\u00ff", "type": -2147483648}],
        "centers": [{"name": "123456789012345678901234567890123456"}],
        "aircraft": {"craftType": 255, "v1": -1}})";
    ASSERT_TRUE(LoadText(dir, json, &file, &error)) << error;
    const AdvParams& p = ParamsOf(file);
    EXPECT_EQ(+p.atcRate, INT32_MAX);
    EXPECT_EQ(+p.atcChatterRate, INT32_MIN);
    EXPECT_EQ(+p.craftReliability, 255);
    // flags is unsigned, so the number 4294967295 fills all 32 bits, including bits that have no
    // name.
    EXPECT_EQ(+p.flags, 0xFFFFFFFFu);
    EXPECT_EQ(std::strlen(p.aircraftId), 30u);
    EXPECT_EQ(+p.departureWeather.wind3.winds5, 65535);
    EXPECT_EQ(+p.departureWeather.temperature2.temperature, -32768);
    EXPECT_EQ(+p.departureWeather.temperature3.temperature, 32767);
    EXPECT_EQ(+p.departureWeather.visibility, 255);
    EXPECT_STREQ(file.flight.legs[0].ident, "ABCDE");
    // The four characters are given as escapes and each becomes one byte with the value of its
    // code.
    EXPECT_STREQ(file.flight.legs[0].name, "\xE9t\xC9\xFF");
    EXPECT_EQ(+file.flight.legs[0].type, INT32_MIN);
    EXPECT_EQ(std::strlen(file.flight.centers[0].name), 36u);
    EXPECT_EQ(+file.flight.aircraft.craftType, 255);
    EXPECT_EQ(+file.flight.aircraft.v1, -1);
}

TEST(FlightFileLoad, TextsBecomeSingleBytes) {
    TempDir dir;
    FlightFile file;
    std::string error;
    // "é" written as UTF-8 and as an escape; control characters pass through.
    const char* json = "{\"legs\": [{\"name\": \"Caf\xC3\xA9 \\u00e9\", \"ident\": \"\\u0001\\t\\r\\n\\u001f\"}],"
                       " \"params\": {\"aircraftCallSign\": \"\\u0080\\u009f\\u00a0\"}}";
    ASSERT_TRUE(LoadText(dir, json, &file, &error)) << error;
    // Both spellings of the same character must give the same byte, 0xE9.
    EXPECT_STREQ(file.flight.legs[0].name, "Caf\xE9 \xE9");
    EXPECT_STREQ(file.flight.legs[0].ident, "\x01\t\r\n\x1F");
    // Codes from 0x80 to 0x9F keep their value as bytes, as in Latin-1; they are not mapped to the
    // signs that Windows-1252 has there.
    EXPECT_STREQ(ParamsOf(file).aircraftCallSign, "\x80\x9F\xA0");
}

TEST(FlightFileLoad, FlagNamesCombineAndRepeatCountsOnce) {
    TempDir dir;
    FlightFile file;
    std::string error;
    const char* json = R"({"params": {"flags": ["ADVF_FLY_SID", "ADVF_PLAY_HASH", "ADVF_FLY_SID",
                                                  "ADVF_USE_TOC_AND_BOD"]}})";
    ASSERT_TRUE(LoadText(dir, json, &file, &error)) << error;
    // The names are combined with OR, giving 0x9001. If they were added, the repeated ADVF_FLY_SID
    // would count as 0x2000.
    EXPECT_EQ(ParamsOf(file).flags, 0x1000u | 0x0001u | 0x8000u);
    // flags may also be a plain number, which is stored as it is: 16384 is 0x4000.
    ASSERT_TRUE(LoadText(dir, R"({"params": {"flags": 16384}})", &file, &error)) << error;
    EXPECT_EQ(ParamsOf(file).flags, 0x4000u);
}

TEST(FlightFileLoad, EveryFlagNameIsKnown) {
    TempDir dir;
    std::string json = "{\"params\": {\"flags\": [";
    // Builds the array from the table itself, with a comma before each name but the first.
    for (size_t i = 0; i < 16; ++i) json += std::string(i ? ", " : "") + "\"" + kAdvFlags[i].name + "\"";
    json += "]}}";
    FlightFile file;
    std::string error;
    ASSERT_TRUE(LoadText(dir, json, &file, &error)) << error;
    // If each flag stands for one bit, 16 names give 0xFFFF only when no two share a bit.
    EXPECT_EQ(ParamsOf(file).flags, 0xFFFFu);
}

TEST(FlightFileLoad, AnotherLoadStartsAfresh) {
    TempDir dir;
    FlightFile file;
    std::string error;
    ASSERT_TRUE(LoadText(dir, kFullFlight, &file, &error)) << error;
    // Uses the FlightFile filled by the load before, so anything not reset would show up in the
    // checks below.
    ASSERT_TRUE(LoadText(dir, "{}", &file, &error)) << error;
    EXPECT_TRUE(AllZero(file.params.data(), file.params.size()));
    EXPECT_TRUE(file.flight.legs.empty());
    EXPECT_FALSE(file.flight.hasAircraft);
    EXPECT_TRUE(file.flight.starEnabled);
}

// A refused flight file: by a member (its path) or by its text (the position).
struct RefusalCase {
    const char* json;
    const char* where;  // the member path, or the position in the text
    const char* what;   // a part of the explanation
};

// How gtest shows a case in its messages.
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.json << " -> " << c.where << ": " << c.what; }

// The case's name in the test list: its number, where and what, in letters and digits.
std::string RefusalName(const ::testing::TestParamInfo<RefusalCase>& info) {
    // The index keeps the names unique, since many cases share both where and what, and gtest
    // refuses duplicate names. It also makes name non-empty, which the calls of back() below rely
    // on.
    std::string name = std::to_string(info.index);
    for (const char* part : {info.param.where, info.param.what}) {
        name += '_';
        for (const char* c = part; *c; ++c) {
            // gtest takes letters, digits and underscores, so each run of other characters becomes
            // one underscore. Case 1 with "legs[1].identt" and "unknown member" is named
            // 1_legs_1_identt_unknown_member.
            bool plain = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9');
            if (plain) name += *c;
            else if (name.back() != '_') name += '_';
        }
    }
    while (name.back() == '_') name.pop_back();
    return name;
}

// Empty, as it just carries the parameter. Both tables below are run through the one test of this
// fixture.
class FlightFileRefusal : public ::testing::TestWithParam<RefusalCase> {};

// Fixes the form of a message: the path of the file, the place, then the explanation, with a colon
// and a space between them and all on one line.
TEST_P(FlightFileRefusal, NamesFileMemberAndFault) {
    const RefusalCase& c = GetParam();
    TempDir dir;
    FlightFile file;
    std::string error;
    EXPECT_FALSE(LoadText(dir, c.json, &file, &error));
    std::string prefix = dir.file("flight.json") + ": " + c.where + ": ";
    EXPECT_EQ(error.compare(0, prefix.size(), prefix), 0) << error;
    // The search starts behind the prefix, so a word in the path or the member name cannot pass
    // for the explanation.
    EXPECT_NE(error.find(c.what, prefix.size()), std::string::npos) << error;
    // The last case of kRefusals has a newline in a member name and would break this rule if the
    // name were printed raw.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    // Nothing of a refused file is handed on.
    EXPECT_TRUE(file.flight.legs.empty());
    EXPECT_FALSE(file.flight.hasAircraft);
}

// Each case has a single error, so the message can be tied to one place. Array positions count
// from 0, so the second leg is legs[1]. Integers must be written as integers: 1000.0 and 1e3 are
// refused although their value is whole. Names are case sensitive, for members and flags alike.
const RefusalCase kRefusals[] = {
    // Names
    {R"({"param": {}})", "param", "unknown member"},
    {R"({"legs": [{}, {"identt": "X"}]})", "legs[1].identt", "unknown member"},
    {R"({"params": {"departureWeather": {"wind5": {}}}})", "params.departureWeather.wind5", "unknown member"},
    {R"({"params": {"reserved621": "x"}})", "params.reserved621", "unknown member"},
    {R"({"navaids": {"dme": []}})", "navaids.dme", "unknown member"},
    {R"({"aircraft": {"Name": "x"}})", "aircraft.Name", "unknown member"},
    {R"({"legs": [{"ident": "A", "ident": "B"}]})", "legs[0].ident", "given twice"},
    {R"({"params": {}, "params": {}})", "params", "given twice"},
    {R"({"params": {"routeWeather": {"wind2": {"top": 1, "top": 1}}}})", "params.routeWeather.wind2.top",
     "given twice"},
    // Numbers
    {R"({"legs": [{"latitude": 1e400}]})", "legs[0].latitude", "1e400 does not fit a double"},
    {R"({"headingCorrection": -1e400})", "headingCorrection", "does not fit a double"},
    {R"({"params": {"atcRate": 1000.0}})", "params.atcRate", "must be an integer"},
    {R"({"params": {"atcRate": 1e3}})", "params.atcRate", "must be an integer"},
    {R"({"params": {"atcRate": "1000"}})", "params.atcRate", "must be an integer, not a text"},
    {R"({"params": {"atcRate": 2147483648}})", "params.atcRate", "out of range"},
    {R"({"params": {"atcRate": -2147483649}})", "params.atcRate", "out of range"},
    {R"({"params": {"atcRate": 99999999999999999999}})", "params.atcRate", "out of range"},
    {R"({"params": {"craftReliability": 256}})", "params.craftReliability", "out of range"},
    {R"({"params": {"craftReliability": -1}})", "params.craftReliability", "out of range"},
    {R"({"params": {"flags": 4294967296}})", "params.flags", "out of range"},
    {R"({"params": {"flags": -1}})", "params.flags", "out of range"},
    {R"({"params": {"arrivalWeather": {"wind2": {"winds5": 65536}}}})",
     "params.arrivalWeather.wind2.winds5", "out of range"},
    {R"({"params": {"departureWeather": {"temperature1": {"temperature": -32769}}}})",
     "params.departureWeather.temperature1.temperature", "out of range"},
    {R"({"params": {"departureWeather": {"temperature1": {"temperature": 32768}}}})",
     "params.departureWeather.temperature1.temperature", "out of range"},
    {R"({"params": {"departureWeather": {"present": 256}}})", "params.departureWeather.present", "out of range"},
    {R"({"params": {"departureWeather": {"wind2": {"top": 2147483648}}}})",
     "params.departureWeather.wind2.top", "out of range"},
    {R"({"aircraft": {"craftType": 300}})", "aircraft.craftType", "out of range"},
    {R"({"legs": [{"type": 1.5}]})", "legs[0].type", "must be an integer"},
    {R"({"centers": [{"centerType": 2147483648}]})", "centers[0].centerType", "out of range"},
    {R"({"legs": [{"altitude": "1000"}]})", "legs[0].altitude", "must be a number"},
    {R"({"navaids": {"vor": [{"frequency": null}]}})", "navaids.vor[0].frequency", "must be a number"},
    // Texts
    {R"({"legs": [{"ident": "ABCDEF"}]})", "legs[0].ident", "too long"},
    {R"({"legs": [{"ident": "A\u0000"}]})", "legs[0].ident", "U+0000"},
    {R"({"legs": [{"name": "\u0100"}]})", "legs[0].name", "U+0100"},
    {"{\"params\": {\"artccId\": \"\xE2\x82\xAC\"}}", "params.artccId", "U+20AC"},
    {R"({"legs": [{"ident": 5}]})", "legs[0].ident", "must be a text"},
    {R"({"params": {"aircraftId": "1234567890123456789012345678901"}})", "params.aircraftId", "too long"},
    {R"({"params": {"artccFreq": "118.025"}})", "params.artccFreq", "too long"},
    {R"({"centers": [{"name": "1234567890123456789012345678901234567"}]})", "centers[0].name", "too long"},
    // Flags
    {R"({"params": {"flags": ["ADVF_FLY_SID", "ADVF_FLY_SIDE"]}})", "params.flags[1]", "unknown flag name"},
    {R"({"params": {"flags": ["advf_fly_sid"]}})", "params.flags[0]", "unknown flag name"},
    {R"({"params": {"flags": ["ADVF_FLY_SID", 4096]}})", "params.flags[1]", "must be a flag name"},
    {R"({"params": {"flags": "ADVF_FLY_SID"}})", "params.flags", "must be an integer"},
    // Shapes
    {R"({"legs": {}})", "legs", "must be an array"},
    {R"({"legs": [5]})", "legs[0]", "must be an object"},
    {R"({"params": []})", "params", "must be an object"},
    {R"({"aircraft": 5})", "aircraft", "must be an object"},
    {R"({"aircraft": {"heavy": 1}})", "aircraft.heavy", "must be true or false"},
    {R"({"starEnabled": "yes"})", "starEnabled", "must be true or false"},
    {R"({"starEnabled": null})", "starEnabled", "must be true or false"},
    {R"({"navaids": []})", "navaids", "must be an object"},
    {R"({"params": {"arrivalWeather": {"lowerCloud": 0}}})", "params.arrivalWeather.lowerCloud",
     "must be an object"},
    // A name that would break the line is shown with escapes.
    {"{\"a\\nb\": 1}", "\"a\\u000Ab\"", "unknown member"},
};

// Cases are numbered by their position in the table, so a row inserted in the middle renames the
// tests after it.
INSTANTIATE_TEST_SUITE_P(FlightFileMembers, FlightFileRefusal, ::testing::ValuesIn(kRefusals), RefusalName);

// Faults of the JSON text itself: the position instead of a member.
const RefusalCase kSyntaxFaults[] = {
    {"{\n  // a comment\n}", "line 2, column 3", "comments are not accepted"},
    {"{ /* a comment */ }", "line 1, column 3", "comments are not accepted"},
    {"{\"legs\": [}", "line 1, column 11", "unexpected '}'"},
    {"", "line 1, column 1", "unexpected end of input"},
    {"{} {}", "line 1, column 4", "expected end of input"},
    {"{\"legs\": [1,]}", "line 1, column 13", "unexpected ']'"},
};

// Lines and columns count from 1: in {"legs": [} the bracket is column 10 and the unexpected brace
// column 11. The fixture expects the position in the place where the member path stands otherwise.
INSTANTIATE_TEST_SUITE_P(FlightFileText, FlightFileRefusal, ::testing::ValuesIn(kSyntaxFaults), RefusalName);

// This message has no member and no position, so it does not fit the fixture's form and is
// compared whole.
TEST(FlightFileRefusalOther, TopLevelMustBeAnObject) {
    TempDir dir;
    FlightFile file;
    std::string error;
    EXPECT_FALSE(LoadText(dir, "[]", &file, &error));
    EXPECT_EQ(error, dir.file("flight.json") + ": the flight must be a JSON object");
}

TEST(FlightFileRefusalOther, NestingBeyondAnyFlightIsRefused) {
    TempDir dir;
    FlightFile file;
    std::string error;
    // The brackets are balanced, so the depth is what must be refused. A reader that went one call
    // deeper for each bracket without a limit could use up the stack.
    std::string json = "{\"legs\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_FALSE(LoadText(dir, json, &file, &error));
    // The output of a failure is cut to 200 characters, in case the message repeats the input.
    EXPECT_NE(error.find("nested too deeply"), std::string::npos) << error.substr(0, 200);
}

// A plan of 100 000 legs is read (docs/flight-file.md, "Size limits"); one more leg is
// refused at the leg beyond the limit, with the limit in the line.
TEST(FlightFileRefusalOther, LegsAreBoundedAtOneHundredThousand) {
    TempDir dir;
    const std::string leg = "{\"latitude\": 50, \"longitude\": 8}";
    for (size_t legs : {size_t{100000}, size_t{100001}}) {
        SCOPED_TRACE(legs);
        // The text starts with one leg and the loop counts from 1, so the array ends up with
        // exactly legs entries.
        std::string json = "{\"legs\": [" + leg;
        // Reserves room for each leg and its comma up front, so the loop that adds 100 000 pieces
        // does not have to regrow the string.
        json.reserve(json.size() + legs * (leg.size() + 1));
        for (size_t i = 1; i < legs; ++i) json += "," + leg;
        json += "]}";
        FlightFile file;
        std::string error;
        bool loaded = LoadText(dir, json, &file, &error);
        // The index in the message counts from 0: legs[99999] is the last leg allowed and
        // legs[100000] the one refused.
        EXPECT_EQ(loaded, legs == 100000) << error;
        if (loaded) EXPECT_EQ(file.flight.legs.size(), legs);
        else EXPECT_EQ(error, dir.file("flight.json") + ": legs[100000]: a plan has at most 100000 legs");
    }
}

TEST(FlightFileRefusalOther, UnreadableFileSaysWhy) {
    TempDir dir;
    FlightFile file;
    std::string error;
    std::string missing = dir.file("missing.json");
    EXPECT_FALSE(LoadFlightFile(missing, &file, &error));
    // The reason is the system's own text for the error, so it is compared through strerror rather
    // than written out.
    EXPECT_EQ(error, missing + ": cannot read: " + std::strerror(ENOENT));
    // A directory can be opened for reading on Linux and fails with EISDIR when it is read, so
    // this covers an error that comes after opening.
    EXPECT_FALSE(LoadFlightFile(dir.path, &file, &error));
    EXPECT_EQ(error, dir.path + ": cannot read: " + std::strerror(EISDIR));
    // Even after a failed load the buffer keeps the full host size, so viewing it as AdvParams
    // stays within its bounds.
    EXPECT_GE(file.params.size(), kAdvParamsHostSize);
}

// Restores the current directory at the end of the scope.
struct CurrentDirScope {
    std::string saved;
    explicit CurrentDirScope(const std::string& path) {
        char buffer[4096];
        // If the current directory cannot be found out, saved stays empty and the destructor does
        // not try to go back.
        if (getcwd(buffer, sizeof buffer)) saved = buffer;
        EXPECT_EQ(chdir(path.c_str()), 0);
    }
    // The current directory belongs to the whole process, so tests that run later would resolve
    // relative paths elsewhere if it were not restored.
    ~CurrentDirScope() {
        if (!saved.empty()) {
            EXPECT_EQ(chdir(saved.c_str()), 0);
        }
    }
};

// iniJson goes into the text as it is, so the caller supplies the JSON quotes and escapes. The
// result is a copy, as the record it comes from ends with this function. A failed load is reported
// by EXPECT_TRUE, since ASSERT_TRUE cannot be used in a function that returns a value.
std::string LoadedIniPath(const std::string& flightPath, const std::string& iniJson) {
    WriteFileBytes(flightPath, "{\"params\": {\"iniFileName\": " + iniJson + "}}");
    FlightFile file;
    std::string error;
    EXPECT_TRUE(LoadFlightFile(flightPath, &file, &error)) << error;
    return ParamsOf(file).iniFileName;
}

TEST(FlightFileIniPath, RelativeNameJoinsTheFlightFolder) {
    TempDir dir;
    // The folder has to exist because the flight file is written into it; the folders named inside
    // iniFileName do not, as the joining never looks at the disk.
    ASSERT_EQ(mkdir(dir.file("plans").c_str(), 0755), 0);
    std::string flight = dir.file("plans/flight.json");
    EXPECT_EQ(LoadedIniPath(flight, "\"rwy.ini\""), dir.path + "/plans/rwy.ini");
    // From plans the name goes up one level and into ini, and x is cancelled by the step up after
    // it, which leaves ini/rwy.ini.
    EXPECT_EQ(LoadedIniPath(flight, "\"../ini/./x/../rwy.ini\""), dir.path + "/ini/rwy.ini");
    EXPECT_EQ(LoadedIniPath(flight, "\"..\\\\ini\\\\rwy.ini\""), dir.path + "/ini/rwy.ini");
    // An absolute name is stored unchanged, even with a "." step in it; tidying is part of
    // joining.
    EXPECT_EQ(LoadedIniPath(flight, "\"/etc/./rwy.ini\""), "/etc/./rwy.ini");
    EXPECT_EQ(LoadedIniPath(flight, "\"\""), "");
}

TEST(FlightFileIniPath, FlightPathIsMadeAbsoluteFromTheCurrentDirectory) {
    TempDir dir;
    ASSERT_EQ(mkdir(dir.file("a").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir.file("a/b").c_str(), 0755), 0);
    // Declared after dir, so it is destroyed first and the process has left the folder before
    // dir's own destructor runs.
    CurrentDirScope cwd(dir.file("a/b"));
    char here[4096];
    // The expected paths start from what getcwd reports rather than from dir.path, because the two
    // can differ when the temporary folder is reached through a symbolic link.
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    std::string parent = std::string(here).substr(0, std::string(here).rfind('/'));
    EXPECT_EQ(LoadedIniPath("../flight.json", "\"rwy.ini\""), parent + "/rwy.ini");
    // The flight lies in a/b, so two steps up lead to the folder that holds a, the parent of
    // parent.
    EXPECT_EQ(LoadedIniPath("./flight.json", "\"../../rwy.ini\""),
              parent.substr(0, parent.rfind('/')) + "/rwy.ini");
    EXPECT_EQ(LoadedIniPath("flight.json", "\"rwy.ini\""), std::string(here) + "/rwy.ini");
}

TEST(FlightFileIniPath, SymbolicLinksAreNotResolved) {
    TempDir dir;
    ASSERT_EQ(mkdir(dir.file("real").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir.file("a").c_str(), 0755), 0);
    ASSERT_EQ(symlink(dir.file("real").c_str(), dir.file("a/link").c_str()), 0);
    std::string flight = dir.file("a/link/flight.json");
    EXPECT_EQ(LoadedIniPath(flight, "\"rwy.ini\""), dir.path + "/a/link/rwy.ini");
    // The step up cancels the text "link" and leads to a. Following the link on disk would lead to
    // real and from there to dir.path itself.
    EXPECT_EQ(LoadedIniPath(flight, "\"../rwy.ini\""), dir.path + "/a/rwy.ini");
}

TEST(FlightFileIniPath, StoredPathMustFit255Bytes) {
    TempDir dir;
    std::string flight = dir.file("flight.json");
    // With a folder path of 20 characters, the slash makes 21 and the name may take 234, so the
    // stored path has exactly 255.
    size_t room = 255 - (dir.path.size() + 1);  // what a name joined to the folder may take
    std::string fits(room, 'n');
    EXPECT_EQ(LoadedIniPath(flight, "\"" + fits + "\""), dir.path + "/" + fits);

    // One character more makes 256, which leaves no room for the terminating NUL in a field of 256
    // bytes.
    WriteFileBytes(flight, "{\"params\": {\"iniFileName\": \"" + fits + "n\"}}");
    FlightFile file;
    std::string error;
    EXPECT_FALSE(LoadFlightFile(flight, &file, &error));
    // The length that counts is that of the joined path, but the message still points to the
    // member the user wrote.
    EXPECT_EQ(error.rfind(flight + ": params.iniFileName: ", 0), 0u) << error;
    EXPECT_NE(error.find("256 bytes"), std::string::npos) << error;
}

}  // namespace
