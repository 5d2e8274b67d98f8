// A whole generation on host data drawn from the input: the settings record (2048
// bytes, any bytes, texts without NUL included), the aircraft, legs, centres and radio
// aids as raw records, the flight INI file and the four templates. The run must end
// with 1, 2 or 7, leave no temporary file, and a success must leave the script.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "shell/adv_params.h"
#include "shell/generation_run.h"
#include "standin/standin_host.h"
#include "standin/standin_run.h"
#include "support/fuzz_support.h"

namespace {

constexpr size_t kMaxLegs = 20;      // more than 8 makes the leg list grow
constexpr size_t kMaxCenters = 12;   // more than 8 taken makes the centre list grow
constexpr size_t kMaxNavaids = 12;
constexpr size_t kMaxFileBytes = 2048;

// Fills a record with the next bytes of the input, zeros when it runs out.
template <typename Record>
Record ConsumeRecord(FuzzedDataProvider& input) {
    Record record;
    std::memset(&record, 0, sizeof record);
    std::vector<uint8_t> bytes = input.ConsumeBytes<uint8_t>(sizeof record);
    if (!bytes.empty()) std::memcpy(&record, bytes.data(), bytes.size());
    return record;
}

template <typename Record>
std::vector<Record> ConsumeRecords(FuzzedDataProvider& input, size_t most) {
    std::vector<Record> list(input.ConsumeIntegralInRange<size_t>(0, most));
    for (Record& record : list) record = ConsumeRecord<Record>(input);
    return list;
}

void WriteText(const std::string& path, const std::string& text) {
    if (!FuzzWriteFile(path, text.data(), text.size())) FuzzFail("cannot write a fixture file");
}

// Removes every file the last run left in folder; fails on a temporary file.
void ClearOutputs(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) FuzzFail("output folder vanished");
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    for (const std::string& name : names) {
        if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".tmp") == 0)
            FuzzFail("a temporary file was left behind");
        unlink((folder + "/" + name).c_str());
    }
}

struct Folders {
    std::string host, output, ini;
    Folders() {
        const std::string& root = FuzzScratchDir();
        host = root + "/host";
        output = root + "/out";
        ini = root + "/flight.ini";
        mkdir(host.c_str(), 0777);
        mkdir((host + "/system").c_str(), 0777);
        mkdir(output.c_str(), 0777);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Folders folders;
    FuzzedDataProvider input(data, size);

    std::vector<uint8_t> record(kAdvParamsHostSize, 0);
    std::vector<uint8_t> given = input.ConsumeBytes<uint8_t>(kAdvParamsHostSize);
    if (!given.empty()) std::memcpy(record.data(), given.data(), given.size());
    auto* params = reinterpret_cast<AdvParams*>(record.data());
    // The INI path is ours: a path from the input could name a device that never ends.
    std::memset(params->iniFileName, 0, sizeof params->iniFileName);
    if (input.ConsumeBool())
        std::snprintf(params->iniFileName, sizeof params->iniFileName, "%s", folders.ini.c_str());
    WriteText(folders.ini, input.ConsumeRandomLengthString(kMaxFileBytes));
    for (int k = 0; k < 4; ++k) {
        std::string name = folders.host + "/system/twk2_" + std::to_string(k) + ".txt";
        WriteText(name, input.ConsumeRandomLengthString(kMaxFileBytes / 4));
    }

    StandinFlight flight;
    flight.hasAircraft = input.ConsumeBool();
    flight.aircraft = ConsumeRecord<AircraftRecord>(input);
    flight.starEnabled = input.ConsumeBool();
    flight.headingCorrection = input.ConsumeFloatingPoint<double>();
    flight.legs = ConsumeRecords<PlanLeg>(input, kMaxLegs);
    flight.centers = ConsumeRecords<CenterEntry>(input, kMaxCenters);
    flight.vors = ConsumeRecords<NavaidRecord>(input, kMaxNavaids);
    flight.ndbs = ConsumeRecords<NavaidRecord>(input, kMaxNavaids);

    StandinRun run;
    run.flight = &flight;
    PosixPlatformConfig& config = run.platform.config;
    config.hostDir = folders.host;
    config.haveSeed = true;
    config.seed = input.ConsumeIntegral<uint32_t>();
    config.haveCountryCode = true;
    config.countryCode = input.ConsumeIntegral<int>();
    config.interactive = false;
    int takeoff = input.ConsumeBool() ? 1 : 0;
    int landing = input.ConsumeBool() ? 1 : 0;

    const std::string output = folders.output + "/plan.adv";
    int32_t result = 0;
    {
        StandinRunScope scope(&run);
        result = GenerateAdventure(output.c_str(), params, takeoff, landing);
    }

    FUZZ_CHECK(result == 1 || result == 2 || result == 7);
    if (result == 1) FUZZ_CHECK(access(output.c_str(), F_OK) == 0);
    // To look at what one input generates: ADVTWK2_FUZZ_SHOW=1 ./generation_run_fuzz FILE
    if (std::getenv("ADVTWK2_FUZZ_SHOW")) {
        std::printf("result %d\n", static_cast<int>(result));
        std::string show = "cat '" + output + "'";
        if (std::system(show.c_str()) != 0) std::printf("(no script)\n");
    }
    ClearOutputs(folders.output);
    return 0;
}
