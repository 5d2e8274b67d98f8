/*
 * Turns the host's command-line options into fields of PosixPlatformConfig. A caller's argument
 * loop offers each word to TakeHostOption, which uses up the word and its value or declines it;
 * after the loop, SettleHostDir fills in the folder if none was given. It reads an empty hostDir
 * as not given, so the caller must clear that field before parsing.
 */
#include "cli/host_options.h"

#include <cstdint>

#include "cli/default_host_dir.h"
#include "cli/option_values.h"
#include "platform/posix/posix_config.h"

const std::vector<std::string> kHostValueOptions = {"--host-dir", "--seed", "--country-code"};
const std::vector<std::string> kHostFlagOptions = {"--takeoff-announce", "--no-takeoff-announce",
                                                   "--landing-announce", "--no-landing-announce"};

HostOptionResult TakeHostOption(int argc, char** argv, int* index, PosixPlatformConfig* config,
                                std::string* error) {
    const std::string arg = argv[*index];
    std::string text;
    auto value = [&](std::string* out) {
        if (*index + 1 >= argc) return false;
        *out = argv[++*index];
        return true;
    };
    auto invalid = [&](const char* message) {
        *error = message;
        return HostOptionResult::Invalid;
    };
    if (arg == "--takeoff-announce" || arg == "--no-takeoff-announce") {
        // The third character tells the pair apart: --no-takeoff-announce has 'n' at arg[2] and
        // stores 0, --takeoff-announce has 't' and stores 1.
        config->takeoffAnswer = arg[2] == 'n' ? 0 : 1;
    } else if (arg == "--landing-announce" || arg == "--no-landing-announce") {
        config->landingAnswer = arg[2] == 'n' ? 0 : 1;
    } else if (arg == "--host-dir") {
        if (!value(&config->hostDir) || config->hostDir.empty())
            return invalid("--host-dir needs a folder");
    } else if (arg == "--seed") {
        if (!value(&text) || !ParseUnsigned32(text, &config->seed))
            return invalid("--seed needs a number from 0 to 4294967295");
        // A separate mark is needed because 0 is a valid seed.
        config->haveSeed = true;
    } else if (arg == "--country-code") {
        // Parsed into a local first, so that a number such as 100000 is refused without touching
        // config.
        uint32_t code = 0;
        if (!value(&text) || !ParseUnsigned32(text, &code) || code > 99999)
            return invalid("--country-code needs a number from 0 to 99999");
        config->countryCode = static_cast<int>(code);
        config->haveCountryCode = true;
    } else {
        return HostOptionResult::NotHostOption;
    }
    return HostOptionResult::Taken;
}

bool SettleHostDir(PosixPlatformConfig* config, std::string* error) {
    if (!config->hostDir.empty()) return true;
    std::vector<std::string> searched;
    config->hostDir = FindDefaultHostDir(&searched);
    if (!config->hostDir.empty()) return true;
    *error = "no host folder with system/twk2_0.txt found beside the program";
    // Two folders A and B add " (looked in A, B)"; with none searched, the brackets are left out
    // altogether.
    for (size_t i = 0; i < searched.size(); ++i) *error += (i ? ", " : " (looked in ") + searched[i];
    if (!searched.empty()) *error += ")";
    *error += ": give --host-dir DIR";
    return false;
}
