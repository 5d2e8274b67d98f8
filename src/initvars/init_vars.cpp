// The InitVars subroutine: head, aircraft, locale, weather declarations and frequencies,
// then the runway, profile, checkpoint and centre groups.
#include "initvars/init_vars.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "atc/center_list.h"
#include "flightdata/text_utils.h"
#include "host/aircraft_access.h"
#include "host/host_records.h"
#include "initvars/checkpoint_vars.h"
#include "initvars/frequency_text.h"
#include "initvars/profile_vars.h"
#include "initvars/runway_vars.h"
#include "platform/platform.h"
#include "shell/adv_params.h"
#include "shell/run_state.h"
#include "shell/script_text.h"
#include "shell/script_writer.h"
#include "shell/text_format.h"

namespace {

// The telephone codes of the countries whose controller speaks the Japanese way.
bool IsJapaneseCountryCode(long code) { return code == 81 || code == 82 || code == 86 || code == 886; }

// 1 when the system locale's country code is one of them; 0 also when it cannot be read.
int32_t LocaleFlag() {
    char text[16] = {};
    if (PlatformCountryCodeText(text, sizeof text) <= 0) return 0;
    text[sizeof text - 1] = '\0';
    long code = 0;
    // Reads leading digits only: "81" gives 8 * 10 + 1 = 81, and a text that starts with anything
    // else leaves 0, which matches no listed code.
    for (const char* p = text; *p >= '0' && *p <= '9'; ++p) {
        code = code * 10 + (*p - '0');
        if (code > 100000) return 0;  // far beyond any telephone code; stops before overflow
    }
    return IsJapaneseCountryCode(code) ? 1 : 0;
}

// Without an aircraft nothing is written, not even the two announce lines, whose values come from
// the caller and not from the record. The access object spans the whole function, so the host's
// begin and end calls pair up on the early return too.
void WriteAircraftGroup(int takeoffAnnounce, int landingAnnounce) {
    AircraftAccess access;
    unsigned char buffer[152];
    static_assert(sizeof buffer >= sizeof(AircraftRecord), "the aircraft record fits");
    if (!FetchAircraft(buffer, sizeof buffer)) return;
    AircraftRecord aircraft;
    // A byte copy avoids reading the record through a pointer into a plain char array.
    std::memcpy(&aircraft, buffer, sizeof aircraft);
    ScriptPrint("\tUsesCopilot = %d\n", (aircraft.flags & kAircraftUsesCopilot) ? 1 : 0);
    ScriptPrint("\tV1Speed = %d\n", aircraft.v1);
    ScriptPrint("\tV2Speed = %d\n", aircraft.v2);
    ScriptPrint("\tVrSpeed = %d\n", aircraft.vr);
    ScriptPrint("\tCraftType = %d\n", static_cast<int32_t>(aircraft.craftType));
    ScriptPrint("\tAnnounceLanding = %d\n", static_cast<int32_t>(landingAnnounce));
    ScriptPrint("\tCopilotAnnouncesTakeOff = %d\n", static_cast<int32_t>(takeoffAnnounce));
}

// These are only declared in InitVars; no value is assigned to them here.
const char* const kWeatherVariables[] = {"vCldBot", "vCldTop", "vCldCvr", "vVis", "vBaro",
                                         "vTT1",    "vTA1",    "vTT2",    "vTA2", "vTT3",
                                         "vTA3",    "vTT4",    "vTA4"};

// Trimming comes before the repair because a trailing space is neither digit nor point and would
// turn the whole text into "0". After it, "118.32" becomes "118.325", while "118.30" is left
// alone.
void WriteFrequencyLine(const char* variable, const std::string& field) {
    // Sized from one field but used for all ten, so a wider field could leave no room for the
    // added digit.
    char text[sizeof(AdvParams::atisDepartureFreq) + 2];  // the field, its NUL and the repair's "5"
    FormatToBuffer(text, sizeof text, "%s", field.c_str());
    TrimRight(text);
    RepairFrequencyText(text);
    ScriptPrint("\t%s = %s\n", variable, text);
}

// Each field is repaired separately, so a stray letter in one zeroes that line and leaves the
// others intact.
void WriteFrequencyGroup(const AdvParams* params) {
    WriteFrequencyLine("atisdep_freq", HOST_TEXT(params->atisDepartureFreq));
    WriteFrequencyLine("atisarr_freq", HOST_TEXT(params->atisArrivalFreq));
    WriteFrequencyLine("fis_freq", HOST_TEXT(params->flightServiceFreq));
    WriteFrequencyLine("dep_gnd_freq", HOST_TEXT(params->groundDepartureFreq));
    WriteFrequencyLine("clr_freq", HOST_TEXT(params->clearanceFreq));
    WriteFrequencyLine("dep_twr_freq", HOST_TEXT(params->towerDepartureFreq));
    WriteFrequencyLine("dep_ctr_freq", HOST_TEXT(params->departureFreq));
    WriteFrequencyLine("arr_gnd_freq", HOST_TEXT(params->groundArrivalFreq));
    WriteFrequencyLine("arr_twr_freq", HOST_TEXT(params->towerArrivalFreq));
    WriteFrequencyLine("approach_freq", HOST_TEXT(params->approachArrivalFreq));
}

}  // namespace

// The runway tables and the plan legs must be loaded beforehand, since the writers called here
// only read them. LocaleFlag writes nothing and may run before the section opens; the script lines
// must fall between OpenSection and WriteReturn.
void WriteInitVars(int takeoffAnnounce, int landingAnnounce, const AdvParams* params) {
    int32_t japanese = LocaleFlag();
    OpenSection("InitVars");
    ScriptPrint("\tDECLARE LastMsg\n\tLastMsg = 1\n");
    WriteAircraftGroup(takeoffAnnounce, landingAnnounce);
    ScriptPrint("\tNORTH_LATITUDE\n");
    ScriptPrint("\tEAST_LONGITUDE\n");
    ScriptPrint("\tJapanese = %d\n", japanese);
    for (const char* name : kWeatherVariables) ScriptPrint("\tDECLARE %s\n", name);
    WriteFrequencyGroup(params);
    WriteRunwayVars();
    WriteProfileVars(params);
    WriteCheckpointVars(params);
    WriteBlankLine();
    BuildCenterList();
    WriteReturn(script);
}
