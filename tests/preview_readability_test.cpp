// What the preview's transcript shows a reader: names of the host's single-byte text
// as UTF-8, runway headings in three digits.
#include <gtest/gtest.h>


#include <nlohmann/json.hpp>
#include <string>

#include "sim/transcript.h"
#include "tests/support/program_run.h"
#include "tests/support/test_support.h"

namespace {

std::string RunPreview(const TempDir& dir, const std::string& args) {
    ProgramResult result = RunAdvtwk2(dir.path, "preview " + args);
    EXPECT_EQ(result.status, 0) << result.err;
    return result.out;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(TranscriptText, BytesAbove127PrintAsUtf8) {
    AdventureTranscript t;
    AddTranscriptLine(&t, 0, "PRINT", "M\xDCNCHEN \xE9t\xE9 \x80\xFF");
    EXPECT_EQ(TranscriptText(t), "[00:00:00] PRINT    M\xC3\x9CNCHEN \xC3\xA9t\xC3\xA9 \xC2\x80\xC3\xBF\n");
}

// A flight whose departure is named with an umlaut and whose runways are 13, headed
// 13 degrees (no heading correction): the transcript says "MÜNCHEN" and "013".
TEST(PreviewReadability, NamesInUtf8AndHeadingsInThreeDigits) {
    TempDir dir;
    nlohmann::json flight =
        nlohmann::json::parse(ReadFileBytes(std::string(ADVTWK2_SOURCE_DIR) + "/examples/eddf-lfpg.json"));
    flight["legs"][0]["name"] = "M\u00dcNCHEN";
    flight["headingCorrection"] = 0;
    flight["params"]["iniFileName"] = "runways.ini";
    WriteFileBytes(dir.file("flight.json"), flight.dump());
    WriteFileBytes(dir.file("runways.ini"),
                   "[DEPARTURE_RWY]\nR1=13 13\n[ARRIVAL_RWY]\nR1=09 9 0 10 3000 49.0262 2.5612 110.35 ILS\n");
    std::string out = RunPreview(dir, "flight.json --seed 1 --wind 130/10");
    EXPECT_TRUE(Has(out, "Welcome to flight: M\xC3\x9CNCHEN to PARIS")) << out.substr(0, 600);
    EXPECT_TRUE(Has(out, "departure runway 13, initial heading 013")) << out;
    EXPECT_TRUE(Has(out, "arrival runway 09, approach heading 009,")) << out;
    EXPECT_FALSE(Has(out, "\xDC"));
}
