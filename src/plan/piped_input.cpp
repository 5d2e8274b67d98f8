// Reading an input that can be read only once, once.
#include "plan/piped_input.h"

#include <sys/stat.h>

#include <map>

#include "shell/adv_params.h"
#include "standin/flight_file.h"
#include "files/whole_file.h"

// Keeps the bytes of an input that cannot be read twice in a map lasting as long as the program,
// keyed by the argument as typed. PipedInputOf stores failed reads as well, and std::map keeps the
// pointers it hands out valid as entries are added. LoadFlightInput asks it first and opens the
// path itself only on nullptr.
const PipedInput* PipedInputOf(const std::string& argument) {
    static std::map<std::string, PipedInput> read;
    auto found = read.find(argument);
    if (found != read.end()) return &found->second;
    const bool standardInput = argument == "-";
    struct stat info;
    if (!standardInput && (stat(argument.c_str(), &info) != 0 || S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)))
        return nullptr;
    PipedInput& input = read[argument];
    input.ok = ReadWholeFile(standardInput ? "/dev/stdin" : argument, &input.text, &input.reason);
    return &input;
}

bool LoadFlightInput(const std::string& argument, FlightFile* out, std::string* error) {
    const PipedInput* piped = PipedInputOf(argument);
    if (!piped) return LoadFlightFile(argument, out, error);
    if (!piped->ok) {
        *out = FlightFile{};
        // The caller gets an empty flight with a zeroed parameter block of full host size even on
        // failure.
        out->params.assign(kAdvParamsHostSize, 0);
        *error = FlightFileName(argument) + ": cannot read: " + piped->reason;
        return false;
    }
    return LoadFlightText(argument, piped->text, out, error);
}
