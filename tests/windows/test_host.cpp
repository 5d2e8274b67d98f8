// The Windows test host: acts as the host planner for one run of ADVTWK2.DLL.
//   advtwk2_testhost FLIGHT.json OUT.adv [--dialog SCENARIO[+SCENARIO...]]
// Lays out AdvParams from the flight file (the stand-in host libraries read the same
// file through ADVTWK2_FLIGHT), loads the plug-in, calls WriteAdv and prints
// "result N". With --dialog a second thread works the options dialog (dialog_driver.h);
// several scenarios make as many calls in the one process, the k-th (k > 1) writing
// OUT-k.adv beside OUT.adv.
// Exit status: 0 the run ended (whatever its result), 1 a set-up failure, 3 the dialog
// driver found faults.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dialog_driver.h"
#include "shell/adv_params.h"
#include "shell/write_adv.h"
#include "standin/flight_file.h"

typedef int32_t(ADV_EXPORTCALL* WriteAdvFunction)(const char*, AdvParams*);

// The flight file stores an absolute POSIX path; the plug-in gets the Windows form of
// the same file, through Wine's drive Z: (the root of the POSIX file system).
static bool StoreWindowsIniPath(AdvParams* params) {
    std::string path(params->iniFileName, strnlen(params->iniFileName, sizeof params->iniFileName));
    if (path.empty() || path[0] != '/') return true;
    std::string windows = "Z:" + path;
    for (char& c : windows)
        if (c == '/') c = '\\';
    if (windows.size() >= sizeof params->iniFileName) return false;
    std::memset(params->iniFileName, 0, sizeof params->iniFileName);
    std::memcpy(params->iniFileName, windows.data(), windows.size());
    return true;
}

static std::vector<std::string> SplitScenarios(const std::string& list) {
    std::vector<std::string> names;
    size_t start = 0;
    for (size_t plus; (plus = list.find('+', start)) != std::string::npos; start = plus + 1)
        names.push_back(list.substr(start, plus - start));
    names.push_back(list.substr(start));
    return names;
}

// OUT.adv -> OUT-k.adv
static std::string NumberedPath(const std::string& path, size_t k) {
    size_t dot = path.rfind('.');
    size_t slash = path.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = path.size();
    return path.substr(0, dot) + "-" + std::to_string(k) + path.substr(dot);
}

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 5 && std::strcmp(argv[3], "--dialog") == 0)) {
        std::fprintf(stderr, "usage: advtwk2_testhost FLIGHT.json OUT.adv [--dialog SCENARIO]\n");
        return 1;
    }
    const char* flightPath = argv[1];
    const char* outputPath = argv[2];

    FlightFile flight;
    std::string error;
    if (!LoadFlightFile(flightPath, &flight, &error)) {
        std::fprintf(stderr, "advtwk2_testhost: %s\n", error.c_str());
        return 1;
    }
    flight.params.resize(std::max<size_t>(flight.params.size(), kAdvParamsHostSize), 0);
    auto* params = reinterpret_cast<AdvParams*>(flight.params.data());
    if (!StoreWindowsIniPath(params)) {
        std::fprintf(stderr, "advtwk2_testhost: the INI path does not fit the record\n");
        return 1;
    }
    // The stand-in host libraries answer from the same flight.
    std::string variable = std::string("ADVTWK2_FLIGHT=") + flightPath;
    _putenv(variable.c_str());

    HMODULE plugin = LoadLibraryA("ADVTWK2.DLL");
    if (!plugin) {
        std::fprintf(stderr, "advtwk2_testhost: cannot load ADVTWK2.DLL (error %lu)\n", GetLastError());
        return 1;
    }
    auto writeAdv = reinterpret_cast<WriteAdvFunction>(
        reinterpret_cast<void*>(GetProcAddress(plugin, "WriteAdv")));
    if (!writeAdv) {
        std::fprintf(stderr, "advtwk2_testhost: ADVTWK2.DLL has no export WriteAdv\n");
        return 1;
    }

    bool driven = argc == 5;
    std::vector<std::string> scenarios = driven ? SplitScenarios(argv[4]) : std::vector<std::string>{""};
    int faults = 0;
    for (size_t k = 0; k < scenarios.size(); ++k) {
        std::string output = k == 0 ? outputPath : NumberedPath(outputPath, k + 1);
        if (driven) {
            DialogScenario scenario{scenarios[k], "Can't open " + output};
            if (!StartDialogDriver(scenario)) {
                std::fprintf(stderr, "advtwk2_testhost: unknown dialog scenario %s\n", scenarios[k].c_str());
                return 1;
            }
        }
        int32_t result = writeAdv(output.c_str(), params);
        std::printf("result %d\n", static_cast<int>(result));
        std::fflush(stdout);
        if (driven) faults = FinishDialogDriver();
    }
    std::printf("aircraftId %.31s\n", params->aircraftId);
    FreeLibrary(plugin);
    return faults == 0 ? 0 : 3;
}
