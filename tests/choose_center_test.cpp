/*
 * Checks the script subroutines that pick a centre by the plane's position and speak its name.
 * Most tests fill the shared centers list through a scope object, set a few parameters, capture
 * the written text and compare it, whole or one subroutine at a time. The list has to stay alive
 * while the text is written, and it is read again afterwards because writing also cleans the names
 * in it and may store a default frequency in the parameters. With centres in the list the text
 * holds distance tests and a jump table; with none it holds a short fixed form. The last test
 * loads a generated script into the interpreter and calls ChooseCenter from chosen positions.
 */
#include "atc/choose_center.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "flightdata/center_entry.h"
#include "flightdata/record_array.h"
#include "geo/spherical.h"
#include "shell/run_state.h"
#include "tests/support/generated_script.h"
#include "tests/support/test_support.h"

namespace {

// The leading line break leaves an empty line after the RETURN of the subroutine before.
const std::string kSection = "\n;" + std::string(83, '=') + "\n";

// Fields not set here stay zero, so a test that depends on position or altitude has to fill them
// in itself.
CenterEntry NamedCenter(const char* name, double frequency = 120.0) {
    CenterEntry center{};
    center.frequency = frequency;
    center.range = 100;
    center.centerType = 1;
    SetText(center.name, name);
    return center;
}

// Makes centers hold these records for the scope.
struct CentersScope {
    // The constructor replaces the centers pointer without freeing what it held, so two of these
    // scopes must not be alive at once.
    explicit CentersScope(const std::vector<CenterEntry>& list) {
        centers = CreateRecordArray(kCenterRecords);
        for (const CenterEntry& center : list) AppendRecord(centers, &center);
    }
    // A test may already have freed the list and set centers to null, in which case
    // FreeRecordArray is called with null here.
    ~CentersScope() {
        FreeRecordArray(centers);
        centers = nullptr;
    }
};

// Names count from 1 like the script's centre numbers, so C1 is the record at index 0. Number 0
// belongs to the general control.
std::vector<CenterEntry> Numbered(int count) {
    std::vector<CenterEntry> list;
    for (int i = 1; i <= count; ++i) list.push_back(NamedCenter(("C" + std::to_string(i)).c_str()));
    return list;
}

// params is not const because writing can change it; tests look at its fields after this call.
std::string ChooseCenterText(ParamsRecord& params) {
    return CaptureScript([&] { WriteChooseCenter(params.get()); });
}

// The text of one subroutine: from its label line to its RETURN, both included.
std::string Subroutine(const std::string& text, const std::string& label) {
    // The line break before and the colon after make the label match whole, so SayCenter1 is not
    // found in SayCenter10.
    size_t start = text.find("\n" + label + ":\n");
    if (start == std::string::npos) return "<no " + label + ">";
    ++start;
    // The search wants RETURN at the start of a line, which passes over the indented RETURNs
    // inside ChooseCenter. It starts at the label line, whose own line break serves when the body
    // is empty. The 8 added below is the length of the searched text, both line breaks included.
    size_t end = text.find("\nRETURN\n", start);
    return text.substr(start, end + 8 - start);
}

// The test for centre n: inside its range it sets frequency and number and returns. Outside, it
// lowers d to the distance from the area's edge if that is smaller; 100 from a centre of range 40
// gives 60. The centre in use is left out of d, so d measures how near another area is.
std::string CenterTestBlock(int n, const char* frequency) {
    std::string k = std::to_string(n);
    return "\tIF GROUND_DISTANCE(Center" + k + "Lat,Center" + k + "Lon)<= Center" + k +
           "Range THEN\n\t\tcenter_freq = " + frequency + "\n\t\tcenterNum = " + k +
           "\n\t\tRETURN\n\tELSE\n\t\tIF centerNum != " + k +
           " THEN\n\t\t\tn = GROUND_DISTANCE(Center" + k + "Lat,Center" + k + "Lon) - Center" + k +
           "Range\n\t\t\tIF n < d THEN\n\t\t\t\td = n\n\t\t\tENDIF\n\t\tENDIF\n\tENDIF\n";
}

}  // namespace

TEST(ChooseCenterForm2, OneCenterWritesAllFourSubroutines) {
    // The untidy name and the frequency 118.02 show both repairs in one text: the name is spoken
    // as Z, O, A and the frequency is written as 118.025. With a single centre in use d stays at
    // 999, so leaving its area selects the general control at once.
    CentersScope list({NamedCenter(" zoa ", 118.02)});
    ParamsRecord params;
    SetText(params->artccFreq, "128.5");
    std::string expected =
        kSection + "ChooseCenter:\n\td = 999\n" + CenterTestBlock(1, "118.025") +
        "\tIF (centerNum != 0 AND d > 60) OR (centerNum<0) THEN\n\t\tcenter_freq = 128.5\n"
        "\t\tcenterNum = 0\n\tENDIF\nRETURN\n" +
        kSection +
        "SayCenterId:\n\tIF CenterNum<2 THEN\n\t\tON CenterNum GOTO SayCenter0, SayCenter1"
        "\n\tENDIF\nRETURN\n" +
        kSection + "SayCenter0:\n\tgosub SayG\n\tgosub SayB\n\tgosub SayL\nRETURN\n" + kSection +
        "SayCenter1:\n\tgosub SayZ\n\tgosub SayO\n\tgosub SayA\nRETURN\n";
    EXPECT_EQ(ChooseCenterText(params), expected);
    EXPECT_STREQ(params->artccFreq, "128.5");
}

// A band holds ten labels and ON counts them from 0. Nine centres plus SayCenter0 fill the first
// band exactly; a tenth opens a second one, where 10 less 10 selects SayCenter10.
TEST(ChooseCenterForm2, SayCenterIdBandsFollowTheCenterCount) {
    struct Case {
        int centers;
        const char* dispatch;
    } cases[] = {
        {9,
         "SayCenterId:\n\tIF CenterNum<10 THEN\n\t\tON CenterNum GOTO SayCenter0, SayCenter1, "
         "SayCenter2, SayCenter3, SayCenter4, SayCenter5, SayCenter6, SayCenter7, SayCenter8, "
         "SayCenter9\n\tENDIF\nRETURN\n"},
        {10,
         "SayCenterId:\n\tIF CenterNum<10 THEN\n\t\tON CenterNum GOTO SayCenter0, SayCenter1, "
         "SayCenter2, SayCenter3, SayCenter4, SayCenter5, SayCenter6, SayCenter7, SayCenter8, "
         "SayCenter9\n\tELSEIF CenterNum<11 THEN\n\t\tON CenterNum-10 GOTO SayCenter10"
         "\n\tENDIF\nRETURN\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.centers);
        CentersScope list(Numbered(c.centers));
        ParamsRecord params;
        std::string text = ChooseCenterText(params);
        EXPECT_EQ(Subroutine(text, "SayCenterId"), c.dispatch);
        // SayCenter0 and one subroutine per centre, in number order, each with its name.
        size_t previous = text.find("\nSayCenter0:\n");
        ASSERT_NE(previous, std::string::npos);
        for (int n = 1; n <= c.centers; ++n) {
            size_t at = text.find("\nSayCenter" + std::to_string(n) + ":\n");
            ASSERT_NE(at, std::string::npos) << n;
            EXPECT_GT(at, previous);
            previous = at;
        }
        // Names are spoken one character at a time, so C10 ends in Say1 and Say0.
        EXPECT_EQ(Subroutine(text, "SayCenter" + std::to_string(c.centers)),
                  "SayCenter" + std::to_string(c.centers) + ":\n\tgosub SayC\n" +
                      (c.centers == 9 ? "\tgosub Say9\n" : "\tgosub Say1\n\tgosub Say0\n") +
                      "RETURN\n");
    }
}

// A block returns as soon as its area holds the plane, so the order of the blocks decides who wins
// where areas overlap. Writing them from 3 down to 1 gives the higher number precedence.
TEST(ChooseCenterForm2, HighestNumberIsTestedFirst) {
    CentersScope list({NamedCenter("A", 121.1), NamedCenter("B", 122.2), NamedCenter("C", 123.3)});
    ParamsRecord params;
    SetText(params->artccFreq, "128.5");
    std::string chooser = Subroutine(ChooseCenterText(params), "ChooseCenter");
    EXPECT_EQ(chooser, "ChooseCenter:\n\td = 999\n" + CenterTestBlock(3, "123.30") +
                           CenterTestBlock(2, "122.20") + CenterTestBlock(1, "121.10") +
                           "\tIF (centerNum != 0 AND d > 60) OR (centerNum<0) THEN\n"
                           "\t\tcenter_freq = 128.5\n\t\tcenterNum = 0\n\tENDIF\nRETURN\n");
}

TEST(ChooseCenterForm2, CenterFrequenciesArePrintedAndRepaired) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double frequency;
        const char* written;
    } cases[] = {
        {118.02, "118.025"}, {127.1, "127.10"}, {118.07, "118.075"}, {121.5, "121.50"},
        {0.0, "0.00"},       {-121.5, "0"},     {nan, "0"},          {inf, "0"},
        {-inf, "0"},         {1e300, "0"},      {DBL_MAX, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frequency);
        CentersScope list({NamedCenter("ZOA", c.frequency)});
        ParamsRecord params;
        SetText(params->artccFreq, "128.5");
        std::string text = ChooseCenterText(params);
        // The centerNum line is part of the search so that the centre's own frequency is matched,
        // not the general one further down.
        EXPECT_NE(
            text.find("\t\tcenter_freq = " + std::string(c.written) + "\n\t\tcenterNum = 1\n"),
            std::string::npos)
            << text.substr(0, 200);
    }
}

// The general frequency is text and is not padded first, so 122.7 ends in 7 and gains a 5. Only
// the default for an empty field is stored back; the repaired 122.75 and the 0 for N/A go to the
// script alone.
TEST(ChooseCenterForm2, GeneralFrequencyDefaultsAndIsStored) {
    struct Case {
        const char* artccFreq;
        const char* written;
        const char* storedAfter;
    } cases[] = {
        {"", "133.10", "133.10"},
        {"128.5", "128.5", "128.5"},
        {"122.7", "122.75", "122.7"},
        {"N/A", "0", "N/A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.artccFreq);
        CentersScope list({NamedCenter("ZOA")});
        ParamsRecord params;
        SetText(params->artccFreq, c.artccFreq);
        std::string text = ChooseCenterText(params);
        EXPECT_NE(text.find("(centerNum<0) THEN\n\t\tcenter_freq = " + std::string(c.written) +
                            "\n\t\tcenterNum = 0\n\tENDIF\nRETURN\n"),
                  std::string::npos);
        EXPECT_STREQ(params->artccFreq, c.storedAfter);
    }
}

TEST(ChooseCenterForm2, GeneralFrequencyIsReadWithinItsField) {
    CentersScope list({NamedCenter("ZOA")});
    ParamsRecord params;
    std::memcpy(params->artccFreq, "1234567", 7);  // fills the field, no terminator
    // These 9s are a marker: none may appear in the written number, which shows that reading stops
    // after seven bytes. The final 5 is the usual addition after a 7.
    std::memset(params->reserved1717, '9', sizeof params->reserved1717);
    std::string text = ChooseCenterText(params);
    EXPECT_NE(text.find("(centerNum<0) THEN\n\t\tcenter_freq = 12345675\n"), std::string::npos);
    EXPECT_EQ(std::string(params->artccFreq, 7), "1234567");
}

TEST(ChooseCenterForm2, CenterNamesAreTrimmedAndUpperCasedInTheList) {
    // Spaces and tabs are trimmed at both ends. Inside the name the hyphen is passed over in
    // speech and the point is spoken as SayPNT, yet both stay in the stored name.
    CentersScope list({NamedCenter(" lon "), NamedCenter("\tz-1.a\t")});
    ParamsRecord params;
    std::string text = ChooseCenterText(params);
    EXPECT_EQ(Subroutine(text, "SayCenter1"),
              "SayCenter1:\n\tgosub SayL\n\tgosub SayO\n\tgosub SayN\nRETURN\n");
    EXPECT_EQ(Subroutine(text, "SayCenter2"),
              "SayCenter2:\n\tgosub SayZ\n\tgosub Say1\n\tgosub SayPNT\n\tgosub SayA\nRETURN\n");
    const auto* first = static_cast<const CenterEntry*>(RecordAt(centers, 0));
    const auto* second = static_cast<const CenterEntry*>(RecordAt(centers, 1));
    // The whole field is compared, not just the string, so leftovers of the longer original behind
    // LON would fail.
    EXPECT_EQ(std::string(first->name, sizeof first->name),
              "LON" + std::string(sizeof first->name - 3, '\0'));
    EXPECT_STREQ(second->name, "Z-1.A");
}

TEST(ChooseCenterForm2, FullWidthNameStaysInItsField) {
    CenterEntry center = NamedCenter("");
    std::memset(center.name, 'q', sizeof center.name);  // no terminator in the field
    // A value to find unchanged afterwards, in case cleaning a name without a terminator writes
    // beyond its field.
    center.maxAltitude = 12345.0;
    CentersScope list({center});
    ParamsRecord params;
    std::string text = ChooseCenterText(params);
    std::string spoken;
    for (size_t i = 0; i < sizeof center.name; ++i) spoken += "\tgosub SayQ\n";
    EXPECT_EQ(Subroutine(text, "SayCenter1"), "SayCenter1:\n" + spoken + "RETURN\n");
    const auto* entry = static_cast<const CenterEntry*>(RecordAt(centers, 0));
    EXPECT_EQ(std::string(entry->name, sizeof entry->name), std::string(sizeof entry->name, 'Q'));
    const double maxAltitude = entry->maxAltitude;  // packed: read by value
    EXPECT_EQ(maxAltitude, 12345.0);
}

// With no areas to test, ChooseCenter sets number 0 unconditionally and SayCenterId spells the
// general id directly, skipping its blanks. Unlike the names in the list, the id is not trimmed or
// upper-cased in place.
TEST(ChooseCenterForm1, WithoutCentersTheGeneralControlAlwaysApplies) {
    CentersScope list({});
    ParamsRecord params;
    SetText(params->artccFreq, "128.2");
    SetText(params->artccId, " zoa 1 ");
    std::string expected =
        kSection + "ChooseCenter:\n\tcenter_freq = 128.25\n\tcenterNum = 0\nRETURN\n" + kSection +
        "SayCenterId:\n\tgosub SayZ\n\tgosub SayO\n\tgosub SayA\n"
        "\tgosub Say1\nRETURN\n";
    EXPECT_EQ(ChooseCenterText(params), expected);
    EXPECT_STREQ(params->artccFreq, "128.2");
    EXPECT_STREQ(params->artccId, " zoa 1 ");
}

// An empty list and a null one must give the same text. The default 133.10 is not stored here, in
// contrast to the form with centres.
TEST(ChooseCenterForm1, EmptyGeneralFrequencyIsWrittenAsTheDefaultButNotStored) {
    for (bool listMissing : {false, true}) {
        SCOPED_TRACE(listMissing);
        CentersScope list({});
        if (listMissing) {
            FreeRecordArray(centers);
            centers = nullptr;
        }
        ParamsRecord params;
        std::string text = ChooseCenterText(params);
        EXPECT_EQ(Subroutine(text, "ChooseCenter"),
                  "ChooseCenter:\n\tcenter_freq = 133.10\n\tcenterNum = 0\nRETURN\n");
        EXPECT_EQ(Subroutine(text, "SayCenterId"), "SayCenterId:\nRETURN\n");
        EXPECT_EQ(params->artccFreq[0], '\0');
        EXPECT_EQ(text.find("SayCenter0"), std::string::npos);
    }
}

TEST(ChooseCenterForm1, GeneralIdIsReadToItsLimit) {
    CentersScope list({});
    ParamsRecord params;
    std::memset(params->artccId, 'b', sizeof params->artccId);  // 256 bytes, no terminator
    std::string text = ChooseCenterText(params);
    std::string spoken;
    // The id is read for at most 255 characters, one fewer than the field holds, so the last byte
    // is not spoken.
    for (int i = 0; i < 255; ++i) spoken += "\tgosub SayB\n";
    EXPECT_EQ(Subroutine(text, "SayCenterId"), "SayCenterId:\n" + spoken + "RETURN\n");
    EXPECT_EQ(params->artccId[0], 'b');
}

// ---- The generated subroutine run in the interpreter ----

TEST(AdventureBehaviour, CenterChoice) {
    // Centres at 50 N, 7.0 E (range 40), 6.4 E (range 40) and 3.0 E (range 30) along a
    // route from 8 E to 2 E: taken in that order as centres 1, 2 and 3.
    TestFlight f = MakeFlight({7, false, false, false, false});
    for (int i = 0; i < 7; ++i) f.flight.legs[i].longitude = 8.0 - i;
    const double lons[] = {7.0, 6.4, 3.0}, ranges[] = {40, 40, 30}, freqs[] = {127.1, 128.2, 129.3};
    for (int i = 0; i < 3; ++i) {
        CenterEntry c{};
        c.latitude = 50.0;
        c.longitude = lons[i];
        c.range = ranges[i];
        c.frequency = freqs[i];
        c.centerType = 1;
        SetText(c.name, ("C" + std::to_string(i + 1)).c_str());
        // The centres are handed over as the flight's own, so the list under test is built from
        // the route rather than filled directly.
        f.flight.centers.push_back(c);
    }
    SetText(f.params->artccFreq, "121.5");
    Loaded run(&f);
    // Stops the test if the centres were numbered in another order, since the cases below refer to
    // them by number.
    for (int n = 1; n <= 3; ++n) ASSERT_EQ(run.Get("Center" + std::to_string(n) + "Lon"), lons[n - 1]);

    struct Case {
        const char* what;
        // At 50 N a degree of longitude is about 38.6 nm. The point at 7.5 E is thus 19 nm from
        // centre 1 but 42 nm from centre 2, just outside its 40.
        double lat, lon, centerBefore;
        double centerAfter, freqAfter;
    } cases[] = {
        // 11.6 nm from centres 1 and 2: the higher number wins.
        {"overlap of 1 and 2", 50.0, 6.7, 0, 2, 128.2},
        {"overlap, from centre 1", 50.0, 6.7, 1, 2, 128.2},
        {"inside 1 only", 50.0, 7.5, 0, 1, 127.1},
        // 180 nm north of every centre: every area is more than 60 nm away.
        {"far away, leaving 3", 53.0, 6.0, 3, 0, 121.5},
        // Outside every area, but 21.7 nm from centre 2's: centre 3 stays.
        {"between, leaving 3", 50.0, 4.8, 3, 3, 99.9},
        // centerNum below 0 always gets the general frequency when no area holds it.
        {"between, centerNum -1", 50.0, 4.8, -1, 0, 121.5},
        {"far away, centerNum -1", 53.0, 6.0, -1, 0, 121.5},
        // With the general control already, nothing changes.
        {"far away, general", 53.0, 6.0, 0, 0, 99.9},
    };
    for (const Case& c : cases) {
        run.m.world.planeLat = c.lat;
        run.m.world.planeLon = c.lon;
        SetVariable(&run.m, "centerNum", c.centerBefore);
        // 99.9 is none of the frequencies in use, so finding it afterwards proves that
        // ChooseCenter left the variable alone.
        SetVariable(&run.m, "center_freq", 99.9);
        run.Call("ChooseCenter");
        EXPECT_EQ(run.Get("centerNum"), c.centerAfter) << c.what;
        EXPECT_DOUBLE_EQ(run.Get("center_freq"), c.freqAfter) << c.what;
    }
    // The fixtures' distances, by the great circle.
    EXPECT_NEAR(GreatCircleDistance(50.0, 4.8, 50.0, 6.4) / 1852 - 40, 21.7, 0.2);
    // Confirms that the plane at 4.8 E really is outside centre 3's range of 30. The case
    // therefore tests that centre 3 is kept because another area is within 60 nm, not because the
    // plane is still inside.
    EXPECT_GT(GreatCircleDistance(50.0, 4.8, 50.0, 3.0) / 1852, 30.0);
}
