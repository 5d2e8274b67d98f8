// The FlightGear command line that starts a flight where its script expects it.
#include "fly/fgfs_start.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/posix/ini_reader.h"
#include "preview/preview_run.h"
#include "shell/adv_params.h"
#include "sim/transcript.h"
#include "files/whole_file.h"

bool ParseClock(const std::string& text, std::string* out) {
    if (text.size() != 5 || text[2] != ':') return false;
    for (int i : {0, 1, 3, 4})
        if (text[i] < '0' || text[i] > '9') return false;
    if (std::stoi(text.substr(0, 2)) > 23 || std::stoi(text.substr(3)) > 59) return false;
    *out = text;
    return true;
}

namespace {

// The first runway of the flight INI file's departure table, or empty.
std::string FirstDepartureRunway(const AdvParams* params, const std::string& flightPath) {
    char name[sizeof params->iniFileName + 1] = {};
    std::memcpy(name, params->iniFileName, sizeof params->iniFileName);
    std::string ini = name;
    if (ini.empty()) return "";
    // A relative INI name is beside the flight file, as the stand-in host reads it.
    if (ini[0] != '/') {
        size_t slash = flightPath.rfind('/');
        ini = (slash == std::string::npos ? std::string() : flightPath.substr(0, slash + 1)) + ini;
    }
    std::string bytes, reason;
    if (!ReadWholeFile(ini, &bytes, &reason)) return "";
    std::vector<IniKey> keys = IniSectionKeys(bytes, "DEPARTURE_RWY");
    if (keys.empty()) return "";
    std::string value = keys.front().value;
    return value.substr(0, value.find_first_of(" \t"));
}

// The departure runway the script's wind rule picks: the preview's first choice, with
// the departure weather's wind (calm without one); empty when the script picks none.
std::string PickedDepartureRunway(const std::string& scriptText, const std::vector<SimCheckpoint>& plan) {
    PreviewSettings settings;
    SimFlight sim;
    AdventureMachine machine;
    RunPreview(scriptText, plan, settings, &sim, &machine);
    const std::string head = "departure runway ";
    for (const TranscriptLine& line : machine.transcript.lines) {
        if (line.kind != "RUNWAY" || line.text.compare(0, head.size(), head) != 0) continue;
        std::string rest = line.text.substr(head.size());
        return rest.substr(0, rest.find(','));
    }
    return "";
}

// "HH:MM" of a METAR's time group (DDHHMMZ), or empty.
std::string MetarClock(const std::string& metar) {
    size_t at = 0;
    while ((at = metar.find('Z', at + 1)) != std::string::npos) {
        if (at < 6) continue;
        std::string group = metar.substr(at - 6, 6);
        bool digits = group.find_first_not_of("0123456789") == std::string::npos;
        bool alone = (at == 6 || metar[at - 7] == ' ') && (at + 1 == metar.size() || metar[at + 1] == ' ');
        std::string clock = group.substr(2, 2) + ":" + group.substr(4, 2);
        std::string checked;
        if (digits && alone && ParseClock(clock, &checked)) return checked;
    }
    return "";
}

}  // namespace

std::string FgfsStartCommand(const std::string& scriptText, const std::vector<SimCheckpoint>& plan,
                             const AdvParams* params, const std::string& flightPath, int port,
                             const std::string& time, const std::string& metarDeparture) {
    std::string runway = scriptText.empty() ? "" : PickedDepartureRunway(scriptText, plan);
    if (runway.empty()) runway = FirstDepartureRunway(params, flightPath);
    std::string line = "fgfs --airport=" + plan.front().ident;
    if (!runway.empty()) line += " --runway=" + runway;
    line += " --telnet=" + std::to_string(port);
    std::string clock = !time.empty() ? time : MetarClock(metarDeparture);
    if (!clock.empty()) {
        std::time_t now = std::time(nullptr);
        std::tm utc{};
        gmtime_r(&now, &utc);
        char date[64];
        std::snprintf(date, sizeof date, " --start-date-gmt=%04d:%02d:%02d:%s:00", utc.tm_year + 1900, utc.tm_mon + 1,
                      utc.tm_mday, clock.c_str());
        line += date;
    }
    return line;
}

