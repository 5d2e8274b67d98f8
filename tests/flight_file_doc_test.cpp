// docs/flight-file.md names every member the flight file reader accepts and every code
// that changes the script: a member or code added to the reader without its line in the
// reference fails here.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "atc/center_list.h"
#include "flightdata/center_entry.h"
#include "flightdata/record_array.h"
#include "shell/adv_params.h"
#include "shell/run_state.h"
#include "standin/record_layouts.h"
#include "tests/support/test_support.h"
#include "weather/weather_block.h"
#include "weather/weather_statements.h"

namespace {

// The path starts at the ADVTWK2_SOURCE_DIR macro, so the document read is the one in the source
// tree, whatever directory the tests run in.
std::string Reference() { return ReadFileBytes(std::string(ADVTWK2_SOURCE_DIR) + "/docs/flight-file.md"); }

// Walks a layout table depth first: a group's own name goes in before the names of its members.
// Names are stored bare, without the group they belong to, so members that share a name, such as
// `top` in a cloud layer and in a wind layer, are all satisfied by one row.
void CollectNames(const FieldLayout* layouts, size_t count, std::vector<std::string>* names) {
    for (size_t i = 0; i < count; ++i) {
        names->push_back(layouts[i].name);
        if (layouts[i].group) CollectNames(layouts[i].group, layouts[i].groupCount, names);
    }
}

// This is a plain substring search. A caller that needs the match at the start of a line puts "\n"
// in front of the row, and an empty row would be found in any text.
bool HasRow(const std::string& text, const std::string& row) { return text.find(row) != std::string::npos; }

// The line of the table that describes member.
std::string MemberRow(const std::string& text, const std::string& member) {
    // The newline in front and the bar behind tie the match to the first cell of a row, so a
    // mention of the member in running text or in a later cell is not taken for its row.
    size_t at = text.find("\n| `" + member + "` |");
    if (at == std::string::npos) return "";
    // Cuts from after the leading newline up to the next one: with at = 10 and the next newline at
    // 50, it takes 39 characters from 11. In a last line without a newline, find gives npos and
    // substr stops at the end of the text.
    return text.substr(at + 1, text.find('\n', at + 1) - at - 1);
}

std::string Lower(std::string text) {
    // std::tolower is undefined for negative values other than EOF, so a char goes through
    // unsigned char first.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

enum class Layer { Storm, Lower, Upper };

// The type name and the coverage name the CLOUDS line of one layer writes.
struct CloudNames {
    std::string type, coverage;
};

// Gets the names by running the real weather writer on a block in which one layer is filled in,
// then cutting them out of the captured script. The tests thus compare the document with what is
// written, not with a second list of names.
CloudNames WrittenCloud(Layer layer, int32_t format, int32_t base, uint8_t coverage) {
    WeatherBlock block;
    std::memset(&block, 0, sizeof block);
    block.present = 1;
    // The other two layers keep the zeros of the memset. The search below takes the first
    // "vCldTop, " in the script, so the layer asked for has to be the first one written.
    CloudLayer* cloud = layer == Layer::Storm ? &block.stormCloud
                        : layer == Layer::Lower ? &block.lowerCloud
                                                : &block.upperCloud;
    block.stormPresent = layer == Layer::Storm;
    cloud->base = base;
    cloud->top = base + 1000;
    cloud->coverage = coverage;
    std::string text = CaptureScript([&] { WriteWeatherStatements(&block, format); });
    // "\tCLOUDS n, vCldBot, vCldTop, <type>, <coverage>, ..."
    size_t at = text.find("vCldTop, ");
    // No CLOUDS line gives two empty names, which the cloud type test catches with its check that
    // the older name is not empty.
    if (at == std::string::npos) return {};
    at += std::strlen("vCldTop, ");
    // In "vCldTop, AB, CD, ..." the type starts at 9, comma is 11 and next is 15, so the type is
    // the 2 characters from 9 and the coverage the 2 characters from 13.
    size_t comma = text.find(", ", at);
    size_t next = text.find(',', comma + 2);
    return {text.substr(at, comma - at), text.substr(comma + 2, next - comma - 2)};
}

// How the FS 2K form names a layer's type: "<type>" when one name for every base, else
// "<above> when its `base` is <threshold> feet or more, else <below>".
std::string Fs2kTypeText(Layer layer) {
    // The name at base 0 is the reference; the first base whose name differs from it becomes the
    // threshold in the text. Later changes are not looked for, so the wording covers two names per
    // layer.
    std::string low = WrittenCloud(layer, 2, 0, 0).type;
    for (int32_t base = 0; base <= 60000; base += 100) {
        if (WrittenCloud(layer, 2, base, 0).type == low) continue;
        while (WrittenCloud(layer, 2, base - 1, 0).type != low) --base;  // the first base of the change
        // The previous sample still gave the low name, so the walk back ends within 100 feet. If
        // the name changed at 6550, the loop would stop at 6600 and step down until 6549 gives the
        // low name, leaving base at 6550.
        return WrittenCloud(layer, 2, base, 0).type + " when its `base` is " + std::to_string(base) +
               " feet or more, else " + low;
    }
    return low;
}

// The types of centre the route takes, from centres of every type at the route's start.
std::vector<int32_t> TakenCenterTypes() {
    // The values run past both ends of the small positive codes, so the test also sees whether -1
    // and 0 are turned down.
    std::vector<int32_t> types = {-1, 0, 1, 2, 3, 4};
    StandinFlight flight;
    for (int32_t type : types) {
        // Value initialisation zeroes the position and the remaining fields. The six centres
        // differ in type and name alone, so the type decides which of them end up in the list.
        CenterEntry center{};
        center.range = 100;
        center.centerType = type;
        center.maxAltitude = 60000;
        SetText(center.name, ("T" + std::to_string(type)).c_str());
        flight.centers.push_back(center);
    }
    StandinScope host(&flight);
    LegsScope legs({MakeLeg(0, 0, 0, 0, "A", "A"), MakeLeg(0, 0, 1, 0, "B", "B")});
    // The list has to exist before BuildCenterList fills it. The script that building writes is
    // captured and dropped, as the test reads the global record array `centers` instead.
    CreateCenterList();
    CaptureScript([] { BuildCenterList(); });
    std::vector<int32_t> taken;
    for (int32_t i = 0; i < RecordCount(centers); ++i) {
        CenterEntry entry;  // packed: copied out rather than read in place
        std::memcpy(&entry, RecordAt(centers, i), sizeof entry);
        // push_back takes its argument by reference, and a reference to a packed field may be
        // misaligned, hence the local copy.
        int32_t type = entry.centerType;
        taken.push_back(type);
    }
    // The array is a global, so it is freed and the pointer cleared here; otherwise a later test
    // in the same process would find a pointer to freed records.
    FreeRecordArray(centers);
    centers = nullptr;
    return taken;
}

}  // namespace

TEST(FlightFileReference, NamesEveryMember) {
    const std::string text = Reference();
    ASSERT_FALSE(text.empty());
    // These names are given by hand and the rest come from the layout tables. A member added to a
    // table is looked for without a change here, while one added outside the tables needs its name
    // in this list.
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
        // The bit is padded to four hex digits, so ADVF_FLY_SID, bit 4096, is looked for as
        // 0x1000. A row of more than 95 characters would be cut by snprintf and just its start
        // compared.
        char row[96];
        std::snprintf(row, sizeof row, "| 0x%04X | `%s` | %s |", static_cast<unsigned>(flag.bit), flag.name,
                      flag.dumpLabel);
        EXPECT_TRUE(HasRow(text, row)) << row;
    }
}

TEST(FlightFileReference, GivesEveryWeatherCodeWithWhatIsWritten) {
    const std::string text = Reference();
    // The code of an entry is its index in the table, so the order of the table is part of what
    // the document promises. The argument first skips leading entries that have a row of another
    // wording.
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

TEST(FlightFileReference, GivesTheCodesOfTheFormatAndTheChangeRate) {
    const std::string text = Reference();
    // The codes are looked for inside the member's own row, since a short text such as a digit and
    // a name could also turn up elsewhere in the document.
    const std::string format = MemberRow(text, "adventureFormat");
    const std::string rate = MemberRow(text, "weatherChangeRate");
    ASSERT_FALSE(format.empty());
    ASSERT_FALSE(rate.empty());
    for (int32_t code = 0; code <= 2; ++code) {
        std::string formatName = AdventureFormatText(code);
        EXPECT_NE(formatName, "NONE") << code;
        EXPECT_TRUE(HasRow(format, std::to_string(code) + " \"" + formatName + "\"")) << code << " " << formatName;
        // The reference gives the change rates in lower case and without quotes, unlike the format
        // names, which must match the dump letter for letter.
        EXPECT_TRUE(HasRow(rate, std::to_string(code) + " " + Lower(WeatherChangeRateText(code)))) << code;
    }
    // Beyond the codes the dump names neither.
    for (int32_t code : {-1, 3}) {
        EXPECT_STREQ(AdventureFormatText(code), "NONE");
        EXPECT_STREQ(WeatherChangeRateText(code), "NONE");
    }
    EXPECT_TRUE(HasRow(format, "any other value shows \"NONE\""));
    EXPECT_TRUE(HasRow(rate, "\"NONE\" for any other value"));
}

TEST(FlightFileReference, GivesTheCloudTypeOfEveryLayerAndFormat) {
    const std::string text = Reference();
    struct Row {
        const char* member;
        Layer layer;
        int32_t base;  // for the older form, whose name no base changes
    } rows[] = {{"stormCloud", Layer::Storm, 2000}, {"lowerCloud", Layer::Lower, 4000}, {"upperCloud", Layer::Upper, 20000}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.member);
        std::string older = WrittenCloud(r.layer, 0, r.base, 0).type;
        ASSERT_FALSE(older.empty());
        EXPECT_EQ(WrittenCloud(r.layer, 1, r.base, 0).type, older);
        // Base 0 must give the same name as r.base, which backs the document's single name for the
        // older form.
        EXPECT_EQ(WrittenCloud(r.layer, 1, 0, 0).type, older);
        std::string fs2k = Fs2kTypeText(r.layer);
        // "2 and above": a later format writes what format 2 does.
        EXPECT_EQ(WrittenCloud(r.layer, 3, r.base, 0).type, WrittenCloud(r.layer, 2, r.base, 0).type);
        std::string row = "| `" + std::string(r.member) + "` | " + older + " | " + fs2k + " |";
        EXPECT_TRUE(HasRow(text, row)) << row;
    }
}

TEST(FlightFileReference, GivesTheCoverageEachStormDensityStandsFor) {
    const std::string text = Reference();
    // The storm layer's coverage byte holds the density code here, and to_string promotes it to
    // int, so density 3 is written as "3" and not as a character.
    for (uint8_t density = 0; density < kStormDensityNameCount; ++density) {
        std::string older = WrittenCloud(Layer::Storm, 1, 2000, density).coverage;
        std::string fs2k = WrittenCloud(Layer::Storm, 2, 2000, density).coverage;
        std::string row = "| " + std::to_string(density) + " | " + older + " | " + fs2k + " |";
        EXPECT_TRUE(HasRow(text, row)) << row;
    }
}

TEST(FlightFileReference, GivesTheCenterTypesThatAreTaken) {
    const std::string text = Reference();
    std::vector<int32_t> taken = TakenCenterTypes();
    ASSERT_FALSE(taken.empty());
    std::string list;
    // Joins the types in list order: a single type 1 gives "1", types 1 and 2 would give "1 or 2".
    // The sentence in the document must match this wording exactly.
    for (size_t i = 0; i < taken.size(); ++i) list += (i ? " or " : "") + std::to_string(taken[i]);
    std::string sentence = "Only centres whose `centerType` is " + list + " are taken";
    EXPECT_TRUE(HasRow(text, sentence)) << sentence;
}
