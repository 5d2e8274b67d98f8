// The options that set up the stand-in host and the POSIX platform for a run, shared by
// the commands that generate a script.
#pragma once

#include <string>
#include <vector>

struct PosixPlatformConfig;

enum class HostOptionResult { NotHostOption, Taken, Invalid };

// Takes argv[*index] when it is one of the four dialog answers, --host-dir, --seed or
// --country-code, moving *index past its value; on Invalid, *error says what is wrong.
HostOptionResult TakeHostOption(int argc, char** argv, int* index, PosixPlatformConfig* config,
                                std::string* error);

// Those of them that take a value (for the "--name=value" form).
extern const std::vector<std::string> kHostValueOptions;
// The four dialog answers: the host options that take no value.
extern const std::vector<std::string> kHostFlagOptions;

// Gives config->hostDir its default when --host-dir was not given (cli/default_host_dir.h);
// false with *error set when no host folder is found.
bool SettleHostDir(PosixPlatformConfig* config, std::string* error);
