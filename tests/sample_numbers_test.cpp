// The sample templates' numbers as radio says them: each kind of number's subroutine,
// run in the interpreter on a generated script, against a table of values and words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adventure/interpreter.h"
#include "tests/support/generated_script.h"

namespace {

// The pieces played since sound `from`: a digit file as its digit, a word file as its
// name, each with the voice folder it came from.
struct Said {
    std::string words;
    std::vector<std::string> voices;
};

// Cuts each path from its end, so the number of leading folders does not matter. In
// twk\atc\0\decimal.wav the last backslash is at 9 and the one before it at 7, which gives the
// voice "0"; the 5 taken off with name are that backslash and the four characters of ".wav", which
// leaves "decimal".
Said SaidSince(const AdventureMachine& m, size_t from) {
    Said said;
    for (size_t i = from; i < m.transcript.sounds.size(); ++i) {
        std::string path = m.transcript.sounds[i].path;  // twk\alpha\0\1.wav, twk\atc\0\decimal.wav
        size_t name = path.rfind('\\'), folder = path.rfind('\\', name - 1);
        said.voices.push_back(path.substr(folder + 1, name - folder - 1));
        std::string piece = path.substr(name + 1, path.size() - name - 5);
        said.words += (said.words.empty() ? "" : " ") + piece;
    }
    return said;
}

// The value is kept as text so that a row can hold "" as well as a number; ExpectSaid turns it
// into the matching AdventureValue.
struct Row {
    const char* value;  // a number, or "" for an empty (text) value
    const char* words;
};

// Runs label for each row with numIn set, in controller voice 3, and compares.
void ExpectSaid(Loaded* run, const char* label, const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        AdventureValue v;
        if (*row.value) {
            v.number = std::stod(row.value);
        } else {
            // Only the text flag is set, so an empty row tests a text value and not the number 0,
            // which the tables give rows of its own.
            v.isText = true;
        }
        // The whole AdventureValue goes into the map, so that the text flag arrives with it; the
        // key is written in capitals here.
        run->m.variables["NUMIN"] = v;
        // Both are set again for each row, so no row depends on what the call before it left
        // behind.
        SetVariable(&run->m, "Pilot", 0);
        SetVariable(&run->m, "Speaker", 3);
        // The transcript keeps growing over the calls on one machine, so the start of this row's
        // sounds has to be taken before the call.
        size_t from = run->m.transcript.sounds.size();
        run->Call(label);
        Said said = SaidSince(run->m, from);
        EXPECT_EQ(said.words, row.words) << label << " " << row.value;
        // A row that expects silence has no voices, so this loop then checks nothing and the
        // comparison of words alone decides.
        for (const std::string& voice : said.voices) EXPECT_EQ(voice, "3") << label << " " << row.value;
    }
}

struct RadioNumbers : ::testing::Test {
    TestFlight flight = MakeFlight({3, false, false, false, false});
    // Loaded generates the script from flight in its constructor, so flight must stay declared
    // before run: members are initialised in the order of their declaration.
    Loaded run{&flight};
    void SetUp() override {
        // SetUp comes after InitVars, which ran in Loaded's constructor, so these values replace
        // whatever it set. A test that changes them affects no other, since each test gets a
        // fixture of its own.
        SetVariable(&run.m, "isUS", 0);
        SetVariable(&run.m, "levelTA", 5000);
    }
};

}  // namespace

TEST_F(RadioNumbers, FrequenciesWithDecimalAndTheThirdDecimalOnlyWhenNotZero) {
    // At least one decimal is spoken, so 118.0 ends in "decimal 0". A zero before a later digit
    // stays, as in 118.025, while 121.85 stops after two. Zero and an empty value say nothing.
    ExpectSaid(&run, "SayFrequency",
               {
                   {"124.3", "1 2 4 decimal 3"},  // 124.29999... in binary
                   {"124.30", "1 2 4 decimal 3"},
                   {"121.8", "1 2 1 decimal 8"},
                   {"118.025", "1 1 8 decimal 0 2 5"},
                   {"127.725", "1 2 7 decimal 7 2 5"},
                   {"132.375", "1 3 2 decimal 3 7 5"},
                   {"121.85", "1 2 1 decimal 8 5"},
                   {"119.9", "1 1 9 decimal 9"},
                   {"118.0", "1 1 8 decimal 0"},
                   {"0", ""},
                   {"", ""},
               });
    SetVariable(&run.m, "isUS", 1);
    ExpectSaid(&run, "SayFrequency", {{"124.3", "1 2 4 point 3"}});
}

TEST_F(RadioNumbers, RunwaysFromTheDesignatorAndItsSide) {
    // The last digit is the side and the rest the runway: 271 is 27 with 1 for left, 2 is centre
    // and 3 right. 90 has side 0, so no side is spoken, and its 9 is padded to "0 9".
    ExpectSaid(&run, "SayRunway",
               {
                   {"271", "runway 2 7 left"},
                   {"252", "runway 2 5 centre"},
                   {"263", "runway 2 6 right"},
                   {"72", "runway 0 7 centre"},
                   {"90", "runway 0 9"},
                   {"360", "runway 3 6"},
                   {"0", ""},
                   {"", ""},
               });
    SetVariable(&run.m, "isUS", 1);
    ExpectSaid(&run, "SayRunway", {{"282", "runway 2 8 center"}});
}

TEST_F(RadioNumbers, LevelsAsFlightLevelsFromTheTransitionAltitudeElseInFeet) {
    // The unrounded value is compared with levelTA: 4990 is below 5000 and stays in feet, although
    // it is then spoken as 5 thousand. Hundreds round half up, so 450 gives 5 hundred and 440
    // gives 4. Flight levels are not padded: 5000 is "5 0".
    ExpectSaid(&run, "SayLevel",
               {
                   {"35000", "flightlevel 3 5 0"},
                   {"31000", "flightlevel 3 1 0"},
                   {"5000", "flightlevel 5 0"},  // at the transition altitude
                   {"4990", "5 thousand feet"},  // below it, to the nearest hundred
                   {"4000", "4 thousand feet"},
                   {"3500", "3 thousand 5 hundred feet"},
                   {"2412", "2 thousand 4 hundred feet"},
                   {"450", "5 hundred feet"},
                   {"440", "4 hundred feet"},
                   {"0", ""},
                   {"", ""},
               });
    SetVariable(&run.m, "levelTA", 18000);
    // With the higher transition altitude 11000 is now spoken in feet, and thousands above nine go
    // digit by digit. 17999 rounds to 18 thousand but still does not become a flight level.
    ExpectSaid(&run, "SayLevel",
               {
                   {"11000", "1 1 thousand feet"},
                   {"17999", "1 8 thousand feet"},
                   {"18000", "flightlevel 1 8 0"},
               });
}

TEST_F(RadioNumbers, HeadingsInThreeDigitsAndWholeNumbersDigitByDigit) {
    // Rounding comes before the padding to three digits: 249.6 becomes 250, and 359.7 becomes 360,
    // not 000. A heading of 0 counts as not given and is silent, so north has to come as 360.
    ExpectSaid(&run, "SayHeading",
               {
                   {"45", "0 4 5"},
                   {"249.6", "2 5 0"},
                   {"360", "3 6 0"},
                   {"359.7", "3 6 0"},
                   {"5", "0 0 5"},
                   {"0", ""},
                   {"", ""},
               });
    // Unlike a heading, a plain number gets no leading zeros: 8 is one digit here.
    ExpectSaid(&run, "SayNumber",
               {
                   {"12", "1 2"},
                   {"8", "8"},
                   {"105", "1 0 5"},
                   {"0", ""},
                   {"", ""},
               });
}

TEST_F(RadioNumbers, WindInDegreesAndKnotsOrCalm) {
    // The wind is read from the machine's world and not from numIn, so these cases cannot go
    // through ExpectSaid. Direction 0 is spoken as 360, the same as 356 rounded to tens, and 0
    // knots gives "calm" whatever the direction.
    struct Case {
        double direction, knots;
        int us;
        const char* words;
    } cases[] = {
        {250, 12, 0, "wind 2 5 0 degrees 1 2 knots"},
        {254, 7, 0, "wind 2 5 0 degrees 7 knots"},  // to the nearest ten degrees
        {356, 10, 0, "wind 3 6 0 degrees 1 0 knots"},
        {0, 10, 0, "wind 3 6 0 degrees 1 0 knots"},
        {70, 8, 0, "wind 0 7 0 degrees 8 knots"},
        {250, 0, 0, "wind calm"},
        {250, 12, 1, "wind 2 5 0 at 1 2"},
    };
    for (const Case& c : cases) {
        run.m.world.windDirection = c.direction;
        run.m.world.windKnots = c.knots;
        SetVariable(&run.m, "isUS", c.us);
        // With Pilot at 1 the pieces must come from the folder "P", not from one named by the
        // speaker's number.
        SetVariable(&run.m, "Pilot", 1);
        size_t from = run.m.transcript.sounds.size();
        run.Call("SayWind");
        Said said = SaidSince(run.m, from);
        EXPECT_EQ(said.words, c.words) << c.direction << "/" << c.knots;
        for (const std::string& voice : said.voices) EXPECT_EQ(voice, "P");
    }
}

TEST_F(RadioNumbers, SquawkIsFourOctalDigitsNeverACodeOfItsOwnMeaning) {
    const int reserved[] = {7500, 7600, 7700, 7000, 2000, 1200};
    // The codes are drawn at random, so one draw would show little; many draws on the same machine
    // give an unwanted digit or code a chance to turn up.
    for (int draw = 0; draw < 400; ++draw) {
        run.Call("DrawSquawk");
        int code = static_cast<int>(run.Get("sqCode"));
        int digits[4] = {static_cast<int>(run.Get("sq1")), static_cast<int>(run.Get("sq2")),
                         static_cast<int>(run.Get("sq3")), static_cast<int>(run.Get("sq4"))};
        for (int d : digits) {
            EXPECT_GE(d, 0);
            EXPECT_LE(d, 7);
        }
        // The code is the four digits read as a decimal number, so 1, 2, 3, 4 is 1234 and can be
        // compared directly with the reserved list. The range check above is needed as well:
        // digits 0, 0, 0, 12 would give the same sum as 0, 0, 1, 2.
        EXPECT_EQ(code, digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3]);
        for (int r : reserved) EXPECT_NE(code, r);
    }
    size_t from = run.m.transcript.sounds.size();
    SetVariable(&run.m, "Pilot", 0);
    SetVariable(&run.m, "Speaker", 0);
    run.Call("SaySquawk");
    // SaySquawk has to speak the digits left by the last draw, so the expected words are built
    // from the same variables, leading zeros included.
    std::string expected = "squawk " + std::to_string(static_cast<int>(run.Get("sq1"))) + " " +
                           std::to_string(static_cast<int>(run.Get("sq2"))) + " " +
                           std::to_string(static_cast<int>(run.Get("sq3"))) + " " +
                           std::to_string(static_cast<int>(run.Get("sq4")));
    EXPECT_EQ(SaidSince(run.m, from).words, expected);
}
