/*
 * Runs RepairFrequencyText in place over a table of texts: a final 2 or 7 gains a 5, even without
 * a decimal point, and a text holding anything but digits and points becomes "0".
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "initvars/frequency_text.h"

namespace {

struct RepairCase {
    const char* text;
    const char* repaired;
};

TEST(InitVarsFrequencyRepair, CompletesChannelsAndRejectsOtherCharacters) {
    const RepairCase cases[] = {
        {"121.5", "121.5"},     {"118.02", "118.025"}, {"118.07", "118.075"}, {"118.0", "118.0"},
        {"118.025", "118.025"}, {"122.8", "122.8"},    {"112", "1125"},       {"7", "75"},
        {"2.", "2."},           {".", "."},            {"", ""},              {"121,5", "0"},
        {"N/A", "0"},           {"121 5", "0"},        {"122.8 ", "0"},       {"-118.0", "0"},
        {"\xB1" "18.0", "0"},
    };
    for (const RepairCase& c : cases) {
        char buffer[16];
        // The X fill exposes stray writes: "118.02" grows to seven characters plus a terminator,
        // so index 8 must still hold X.
        std::memset(buffer, 'X', sizeof buffer);
        std::strcpy(buffer, c.text);
        RepairFrequencyText(buffer);
        EXPECT_STREQ(buffer, c.repaired) << '"' << c.text << '"';
        // Only the one added character is written after the text.
        EXPECT_EQ(buffer[std::strlen(c.text) + 2], 'X') << c.text;
    }
}

}  // namespace
