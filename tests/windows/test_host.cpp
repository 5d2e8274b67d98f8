// The Windows test host: acts as the host planner for runs of ADVTWK2.DLL.
//   advtwk2_testhost FLIGHT.json OUT.adv [options]
// Lays out AdvParams from the flight file (the stand-in host libraries read the same
// file through ADVTWK2_FLIGHT), loads the plug-in, calls WriteAdv and prints
// "result N". Options:
//   --dialog SCENARIO[+SCENARIO...]  a second thread works the options dialog
//       (dialog_driver.h); several scenarios make as many calls in the one process, the
//       k-th (k > 1) writing OUT-k.adv beside OUT.adv
//   --[no-]takeoff-announce, --[no-]landing-announce  the dialog's boxes, answered
//       without a window through the plug-in's own dialog procedure (a box not named
//       stays unticked)
//   --seed N, --epoch SECONDS, --country-code N  what GetTickCount, GetLocalTime (UTC)
//       and GetLocaleInfoA(LOCALE_ICOUNTRY) answer the plug-in (pinned_services.h)
//   --locale NAME        setlocale(LC_ALL, NAME) in the host before the call
//   --plugin PATH        the plug-in to load (default: ADVTWK2.DLL beside this program)
//   --stdcall            call WriteAdv as __stdcall (default __cdecl)
//   --host-libs DIR      the host libraries QXDLGS.DLL and QXSUPP.dll to load before the
//                        plug-in (default: those beside this program)
//   --load-dll PATH      load another library first (a second compiler runtime, say)
//   --fail-alloc K[+]    the plug-in's K-th allocation of the call fails; with "+" every
//                        later one too
//   --fail-create-new E  every CreateFileA of the plug-in that makes a new file
//                        (CREATE_NEW) fails with the Win32 error code E
// Exit status: 0 the run ended (whatever its result), 1 a set-up failure, 3 the dialog
// driver found faults.
#include <windows.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dialog_driver.h"
#include "pinned_services.h"
#include "shell/adv_params.h"
#include "standin/flight_file.h"

typedef int32_t(__cdecl* WriteAdvCdecl)(const char*, AdvParams*);
typedef int32_t(__stdcall* WriteAdvStdcall)(const char*, AdvParams*);

struct HostOptions {
    const char* flightPath = nullptr;
    const char* outputPath = nullptr;
    const char* scenarios = nullptr;
    const char* locale = nullptr;
    const char* plugin = nullptr;
    const char* hostLibs = nullptr;
    std::vector<const char*> preload;
    bool stdcall = false;
    long failAlloc = 0;
    bool failPersistent = false;
    PinnedServices services;
};

static const char kUsage[] =
    "usage: advtwk2_testhost FLIGHT.json OUT.adv [--dialog SCENARIO] [--[no-]takeoff-announce]\n"
    "  [--[no-]landing-announce] [--seed N] [--epoch SECONDS] [--country-code N] [--locale NAME]\n"
    "  [--plugin PATH] [--stdcall] [--host-libs DIR] [--load-dll PATH] [--fail-alloc K[+]]\n"
    "  [--fail-create-new ERROR]\n";

// A whole decimal number of the type's range, or false.
static bool ParseNumber(const char* text, long long low, long long high, long long* value) {
    char* end = nullptr;
    errno = 0;
    long long parsed = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || parsed < low || parsed > high) return false;
    *value = parsed;
    return true;
}

static bool ParseOptions(int argc, char** argv, HostOptions* options) {
    if (argc < 3) return false;
    options->flightPath = argv[1];
    options->outputPath = argv[2];
    for (int i = 3; i < argc; ++i) {
        std::string name = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        long long number = 0;
        PinnedServices& services = options->services;
        if (name == "--takeoff-announce") {
            services.pinBoxes = services.takeoffBox = true;
            continue;
        }
        if (name == "--landing-announce") {
            services.pinBoxes = services.landingBox = true;
            continue;
        }
        if (name == "--no-takeoff-announce" || name == "--no-landing-announce") {
            services.pinBoxes = true;
            continue;
        }
        if (name == "--stdcall") {
            options->stdcall = true;
            continue;
        }
        if (!value) return false;
        ++i;
        if (name == "--dialog") {
            options->scenarios = value;
        } else if (name == "--seed" && ParseNumber(value, 0, 4294967295LL, &number)) {
            services.pinTick = true;
            services.tick = static_cast<uint32_t>(number);
        } else if (name == "--epoch" && ParseNumber(value, 0, 253402300799LL, &number)) {
            services.pinTime = true;
            services.epochSeconds = number;
        } else if (name == "--country-code" && ParseNumber(value, 0, 999999, &number)) {
            services.pinCountry = true;
            services.countryCode = static_cast<long>(number);
        } else if (name == "--fail-create-new" && ParseNumber(value, 1, 0xFFFFFFFFLL, &number)) {
            services.failCreateNew = static_cast<unsigned long>(number);
        } else if (name == "--locale") {
            options->locale = value;
        } else if (name == "--plugin") {
            options->plugin = value;
        } else if (name == "--host-libs") {
            options->hostLibs = value;
        } else if (name == "--load-dll") {
            options->preload.push_back(value);
        } else if (name == "--fail-alloc") {
            std::string count = value;
            options->failPersistent = !count.empty() && count.back() == '+';
            if (options->failPersistent) count.pop_back();
            if (!ParseNumber(count.c_str(), 1, 1000000000, &number)) return false;
            options->failAlloc = static_cast<long>(number);
        } else {
            return false;
        }
    }
    return !(options->scenarios && options->services.pinBoxes);
}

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

// The folder of this program, with its trailing backslash.
static std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path, length);
    size_t slash = folder.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

static bool LoadOne(const std::string& path) {
    if (LoadLibraryA(path.c_str())) return true;
    std::fprintf(stderr, "advtwk2_testhost: cannot load %s (error %lu)\n", path.c_str(), GetLastError());
    return false;
}

// The extra libraries, then the host libraries as a real host has them loaded before it
// loads a plug-in: the plug-in's imports are bound to the modules already in the
// process (a loaded module answers its base name), wherever the plug-in lies.
static bool LoadLibraries(const HostOptions& options) {
    for (const char* path : options.preload)
        if (!LoadOne(path)) return false;
    std::string folder = options.hostLibs ? std::string(options.hostLibs) + "\\" : ProgramFolder();
    return LoadOne(folder + "QXDLGS.DLL") && LoadOne(folder + "QXSUPP.dll");
}

static int32_t CallWriteAdv(FARPROC entry, bool stdcall, const char* output, AdvParams* params) {
    void* address = reinterpret_cast<void*>(entry);
    if (stdcall) return reinterpret_cast<WriteAdvStdcall>(address)(output, params);
    return reinterpret_cast<WriteAdvCdecl>(address)(output, params);
}

int main(int argc, char** argv) {
    HostOptions options;
    if (!ParseOptions(argc, argv, &options)) {
        std::fputs(kUsage, stderr);
        return 1;
    }

    FlightFile flight;
    std::string error;
    if (!LoadFlightFile(options.flightPath, &flight, &error)) {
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
    std::string variable = std::string("ADVTWK2_FLIGHT=") + options.flightPath;
    _putenv(variable.c_str());

    if (!LoadLibraries(options)) return 1;
    const char* pluginPath = options.plugin ? options.plugin : "ADVTWK2.DLL";
    HMODULE plugin = LoadLibraryExA(pluginPath, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!plugin) {
        std::fprintf(stderr, "advtwk2_testhost: cannot load %s (error %lu)\n", pluginPath, GetLastError());
        return 1;
    }
    FARPROC writeAdv = GetProcAddress(plugin, "WriteAdv");
    if (!writeAdv) {
        std::fprintf(stderr, "advtwk2_testhost: %s has no export WriteAdv\n", pluginPath);
        return 1;
    }
    if (!PinServices(plugin, options.services, &error)) {
        std::fprintf(stderr, "advtwk2_testhost: %s\n", error.c_str());
        return 1;
    }
    if (options.locale && !std::setlocale(LC_ALL, options.locale)) {
        std::fprintf(stderr, "advtwk2_testhost: no locale %s\n", options.locale);
        return 1;
    }

    bool driven = options.scenarios != nullptr;
    std::vector<std::string> scenarios = driven ? SplitScenarios(options.scenarios) : std::vector<std::string>{""};
    int faults = 0;
    for (size_t k = 0; k < scenarios.size(); ++k) {
        std::string output = k == 0 ? options.outputPath : NumberedPath(options.outputPath, k + 1);
        if (driven) {
            DialogScenario scenario{scenarios[k], "Can't open " + output};
            if (!StartDialogDriver(scenario)) {
                std::fprintf(stderr, "advtwk2_testhost: unknown dialog scenario %s\n", scenarios[k].c_str());
                return 1;
            }
        }
        if (options.failAlloc > 0 &&
            !ArmPluginAllocationFailure(plugin, options.failAlloc, options.failPersistent, &error)) {
            std::fprintf(stderr, "advtwk2_testhost: %s\n", error.c_str());
            return 1;
        }
        int32_t result = CallWriteAdv(writeAdv, options.stdcall, output.c_str(), params);
        DisarmPluginAllocationFailure();
        std::printf("result %d\n", static_cast<int>(result));
        if (options.failAlloc > 0)
            std::printf("allocations %ld, failed %ld\n", PluginAllocationCalls(), PluginAllocationFailures());
        std::fflush(stdout);
        if (driven) faults = FinishDialogDriver();
    }
    if (options.locale) {
        // The plug-in must leave the host's locale as the host set it.
        const char* now = std::setlocale(LC_ALL, nullptr);
        std::printf("locale after the call %s\n", now ? now : "(none)");
    }
    std::printf("aircraftId %.31s\n", params->aircraftId);
    FreeLibrary(plugin);
    return faults == 0 ? 0 : 3;
}
