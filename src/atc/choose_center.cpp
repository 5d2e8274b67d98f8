#include "atc/choose_center.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "atc/banded_dispatch.h"
#include "atc/spelled_text.h"
#include "flightdata/center_entry.h"
#include "flightdata/record_array.h"
#include "flightdata/text_utils.h"
#include "initvars/frequency_text.h"
#include "shell/adv_params.h"
#include "shell/run_state.h"
#include "shell/script_text.h"
#include "shell/script_writer.h"
#include "shell/text_format.h"

static const char kDefaultArtccFreq[] = "133.10";
static_assert(sizeof kDefaultArtccFreq <= sizeof(AdvParams::artccFreq),
              "the default fits the field");

// Room for any frequency a real centre has, with a character to spare for the repair.
static constexpr size_t kFrequencyTextSize = 32;

struct FrequencyText {
    char text[kFrequencyTextSize];
};

// A copy of a frequency text, repaired; it must leave room for the repair's character.
static FrequencyText RepairedCopy(const std::string& source) {
    FrequencyText work{};
    std::strncpy(work.text, source.c_str(), sizeof work.text - 2);
    RepairFrequencyText(work.text);
    return work;
}

// A centre frequency as "%0.2f", repaired. One too long for the text (only a
// nonsensical value is) counts as malformed and becomes "0", as any malformed text does.
static FrequencyText CenterFrequencyText(double frequency) {
    char printed[kFrequencyTextSize - 1];
    const size_t length = FormatToBuffer(printed, sizeof printed, "%0.2f", frequency);
    if (length >= sizeof printed) return RepairedCopy("0");
    return RepairedCopy(printed);
}

static void CloseSection() { WriteReturn(script); }

// No centres along the route: the general en-route control always applies.
static void WriteWithoutCenters(const AdvParams* params) {
    OpenSection("ChooseCenter");
    std::string frequency = HOST_TEXT(params->artccFreq);
    // The pilot must always have a frequency to call; the record itself is left alone.
    if (frequency.empty()) frequency = kDefaultArtccFreq;
    ScriptPrint("\tcenter_freq = %s\n", RepairedCopy(frequency).text);
    ScriptPrint("\tcenterNum = 0\n");
    CloseSection();

    OpenSection("SayCenterId");
    std::string id = HostText(params->artccId, kArtccIdMaxChars);
    std::vector<char> work(id.begin(), id.end());
    work.push_back('\0');
    TrimLeft(work.data());
    TrimRight(work.data());
    WriteSpelledText(work.data());
    CloseSection();
}

static const CenterEntry* CenterNumber(int32_t n) {
    return static_cast<const CenterEntry*>(RecordAt(centers, n - 1));
}

// Highest number first, so that among overlapping centres the higher number wins.
static void WriteCenterTests(int32_t centerCount) {
    for (int32_t n = centerCount; n >= 1; --n) {
        ScriptPrint("\tIF GROUND_DISTANCE(Center%dLat,Center%dLon)<= Center%dRange THEN\n", n, n,
                    n);
        ScriptPrint("\t\tcenter_freq = %s\n", CenterFrequencyText(CenterNumber(n)->frequency).text);
        ScriptPrint("\t\tcenterNum = %d\n", n);
        ScriptPrint("\t\tRETURN\n");
        ScriptPrint("\tELSE\n");
        ScriptPrint("\t\tIF centerNum != %d THEN\n", n);
        ScriptPrint("\t\t\tn = GROUND_DISTANCE(Center%dLat,Center%dLon) - Center%dRange\n", n, n,
                    n);
        ScriptPrint("\t\t\tIF n < d THEN\n\t\t\t\td = n\n\t\t\tENDIF\n\t\tENDIF\n\tENDIF\n");
    }
}

static void WriteGeneralFallback(AdvParams* params) {
    if (params->artccFreq[0] == '\0')
        std::memcpy(params->artccFreq, kDefaultArtccFreq, sizeof kDefaultArtccFreq);
    ScriptPrint("\tIF (centerNum != 0 AND d > 60) OR (centerNum<0) THEN\n");
    ScriptPrint("\t\tcenter_freq = %s\n", RepairedCopy(HOST_TEXT(params->artccFreq)).text);
    ScriptPrint("\t\tcenterNum = 0\n");
    ScriptPrint("\tENDIF\n");
}

static void WriteSayCenterId(int32_t centerCount) {
    OpenSection("SayCenterId");
    std::vector<std::string> labels;
    for (int32_t k = 0; k <= centerCount; ++k) labels.push_back("SayCenter" + std::to_string(k));
    WriteBandedDispatch("CenterNum", labels, "\n\tENDIF\n");
    CloseSection();
}

// Trims and upper-cases the name within its field, in the list itself, and speaks it.
static void SpeakCenterName(CenterEntry* entry) {
    char work[sizeof entry->name + 1] = {};
    std::memcpy(work, entry->name, sizeof entry->name);
    TrimLeft(work);
    TrimRight(work);
    WriteSpelledText(work);
    std::memset(entry->name, 0, sizeof entry->name);
    std::memcpy(entry->name, work, std::strlen(work));
}

static void WriteSayCenters(int32_t centerCount) {
    OpenSection("SayCenter0");
    char general[] = "GBL";
    WriteSpelledText(general);
    CloseSection();
    for (int32_t n = 1; n <= centerCount; ++n) {
        OpenSection("SayCenter" + std::to_string(n));
        SpeakCenterName(static_cast<CenterEntry*>(RecordAt(centers, n - 1)));
        CloseSection();
    }
}

void WriteChooseCenter(AdvParams* params) {
    const int32_t centerCount = RecordCount(centers);
    if (centerCount == 0) {
        WriteWithoutCenters(params);
        return;
    }
    OpenSection("ChooseCenter");
    ScriptPrint("\td = 999\n");
    WriteCenterTests(centerCount);
    WriteGeneralFallback(params);
    CloseSection();
    WriteSayCenterId(centerCount);
    WriteSayCenters(centerCount);
}
