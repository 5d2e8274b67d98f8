// The host options' rows and their settings of the POSIX platform.
#include "cli/host_options.h"

#include <cstdint>

#include "cli/default_host_dir.h"
#include "cli/plan_options.h"
#include "platform/posix/posix_config.h"

// Adds the host options to a command's rows, parses them together with the planning options, and
// copies the results into the platform's configuration. ParseGeneratingCommand runs these steps in
// order with a HostChoices that lives only for the parse. SettleHostDir is a separate, later call,
// since an empty hostDir is the sign that a default has still to be found.
void AddHostOptionRows(HostChoices* choices, std::vector<OptionRow>* rows) {
    rows->push_back(ChoiceRow("--takeoff-announce", &choices->takeoffAnswer, 1));
    rows->push_back(ChoiceRow("--no-takeoff-announce", &choices->takeoffAnswer, 0));
    rows->push_back(ChoiceRow("--landing-announce", &choices->landingAnswer, 1));
    rows->push_back(ChoiceRow("--no-landing-announce", &choices->landingAnswer, 0));
    rows->push_back(PathRow("--host-dir", nullptr, "needs a folder", &choices->hostDir));
    rows->push_back(NumberRow("--seed", "needs a number from 0 to 4294967295", 0, UINT32_MAX, &choices->seed,
                              &choices->haveSeed));
    rows->push_back(NumberRow("--country-code", "needs a number from 0 to 99999", 0, 99999,
                              &choices->countryCode, &choices->haveCountryCode));
}

void ApplyHostChoices(const HostChoices& choices, PosixPlatformConfig* config) {
    config->hostDir = choices.hostDir;
    // -1 stands for no answer and leaves the configuration's own value, so an unanswered box stays
    // distinct from one answered 0.
    if (choices.takeoffAnswer >= 0) config->takeoffAnswer = choices.takeoffAnswer;
    if (choices.landingAnswer >= 0) config->landingAnswer = choices.landingAnswer;
    if (choices.haveSeed) {
        // The cast loses nothing, because the option's row refuses numbers above UINT32_MAX.
        config->seed = static_cast<uint32_t>(choices.seed);
        config->haveSeed = true;
    }
    if (choices.haveCountryCode) {
        config->countryCode = static_cast<int>(choices.countryCode);
        config->haveCountryCode = true;
    }
}

ParseEnd ParseGeneratingCommand(int argc, char** argv, std::vector<OptionRow> rows, PlanRequest* plan,
                                PosixPlatformConfig* config, ParsedLine* line) {
    // The rows added below point into this local, so its values have to be copied to *config
    // before the return.
    HostChoices host;
    AddHostOptionRows(&host, &rows);
    AddPlanOptionRows(plan, &rows);
    ParseEnd end = ParseCommandLine(argc, argv, rows, true, line);
    ApplyHostChoices(host, config);
    return end;
}

bool SettleHostDir(PosixPlatformConfig* config, std::string* error) {
    if (!config->hostDir.empty()) return true;
    std::vector<std::string> searched;
    config->hostDir = FindDefaultHostDir(&searched);
    if (!config->hostDir.empty()) return true;
    *error = "no host folder with system/twk2_0.txt found beside the program";
    // Two searched folders a and b read as " (looked in a, b)"; with none searched, neither
    // bracket is added.
    for (size_t i = 0; i < searched.size(); ++i) *error += (i ? ", " : " (looked in ") + searched[i];
    if (!searched.empty()) *error += ")";
    *error += ": give --host-dir DIR";
    return false;
}
