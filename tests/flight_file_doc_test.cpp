// docs/flight-file.md names every member the flight file reader accepts and every code
// that changes the script: a member or code added to the reader without its line in the
// reference fails here.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "shell/adv_params.h"
#include "standin/record_layouts.h"
#include "tests/support/test_support.h"
#include "weather/weather_statements.h"

namespace {

std::string Reference() { return ReadFileBytes(std::string(ADVTWK2_SOURCE_DIR) + "/docs/flight-file.md"); }

void CollectNames(const FieldLayout* layouts, size_t count, std::vector<std::string>* names) {
    for (size_t i = 0; i < count; ++i) {
        names->push_back(layouts[i].name);
        if (layouts[i].group) CollectNames(layouts[i].group, layouts[i].groupCount, names);
    }
}

bool HasRow(const std::string& text, const std::string& row) { return text.find(row) != std::string::npos; }

}  // namespace

TEST(FlightFileReference, NamesEveryMember) {
    const std::string text = Reference();
    ASSERT_FALSE(text.empty());
    std::vector<std::string> names = {"params", "aircraft", "legs", "centers", "navaids", "starEnabled",
                                      "headingCorrection", "vor", "ndb"};
    CollectNames(kParamsFields, kParamsFieldCount, &names);
    CollectNames(kAircraftFields, kAircraftFieldCount, &names);
    CollectNames(kLegFields, kLegFieldCount, &names);
    CollectNames(kCenterFields, kCenterFieldCount, &names);
    CollectNames(kNavaidFields, kNavaidFieldCount, &names);
    for (const std::string& name : names) EXPECT_TRUE(HasRow(text, "`" + name + "`")) << name;
}

TEST(FlightFileReference, GivesEveryFlagWithItsBit) {
    const std::string text = Reference();
    for (const AdvFlagInfo& flag : kAdvFlags) {
        char row[96];
        std::snprintf(row, sizeof row, "| 0x%04X | `%s` | %s |", static_cast<unsigned>(flag.bit), flag.name,
                      flag.dumpLabel);
        EXPECT_TRUE(HasRow(text, row)) << row;
    }
}

TEST(FlightFileReference, GivesEveryWeatherCodeWithWhatIsWritten) {
    const std::string text = Reference();
    auto expectTable = [&](const WeatherNameEntry* table, size_t count, size_t first) {
        for (size_t i = first; i < count; ++i) {
            std::string row = "| " + std::to_string(i) + " | " + table[i].name + " |";
            EXPECT_TRUE(HasRow(text, row)) << row;
        }
    };
    expectTable(CloudCoverageNames, kCloudCoverageNameCount, 0);
    expectTable(StormDensityNames, kStormDensityNameCount, 0);
    expectTable(WindTypeNames, kWindTypeNameCount, 0);
    expectTable(VisibilityNames, kVisibilityNameCount, 1);  // entry 0 writes nothing
    EXPECT_TRUE(HasRow(text, "| 0 | none: no visibility lines |"));
}

TEST(FlightFileReference, GivesEveryWaypointKindAndTheRunwayFile) {
    const std::string text = Reference();
    // The kinds the plug-in tells apart, and 0 for the ordinary waypoint.
    for (int kind : {0, 1, 3, 4, 11, 12, 15, 16, 17, 20, 21, 22})
        EXPECT_TRUE(HasRow(text, "\n| " + std::to_string(kind) + " | ")) << "waypoint kind " << kind;
    for (const char* section : {"`[DEPARTURE_RWY]`", "`[ARRIVAL_RWY]`"}) EXPECT_TRUE(HasRow(text, section));
    // Every field of an arrival value, numbered.
    for (int field = 1; field <= 9; ++field)
        EXPECT_TRUE(HasRow(text, "\n| " + std::to_string(field) + " | ")) << "runway field " << field;
    for (const char* aid : {"VOR 0", "VORTAC 3", "DME 9", "LLZ 130", "ILS 194", "VOR DME 1", "LLZ DME 131",
                            "LOC GS 192", "LOC DME GS 193", "ILS DME LLZ 195", "ILS DME GS 211"})
        EXPECT_TRUE(HasRow(text, aid)) << aid;
}
