// Scopes that save and restore what the POSIX layer reads: environment variables,
// its run context and the dialog switches.
#pragma once

#include <cstdlib>
#include <string>

#include "platform/posix/posix_config.h"
#include "shell/options_dialog.h"

// Sets (or, with nullptr, unsets) an environment variable for the scope.
struct EnvScope {
    EnvScope(const char* name, const char* value) : name(name) {
        const char* old = std::getenv(name);
        hadValue = old != nullptr;
        if (old) saved = old;
        Set(value);
    }
    ~EnvScope() { Set(hadValue ? saved.c_str() : nullptr); }
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

    void Set(const char* value) {
        if (value) {
            setenv(name.c_str(), value, 1);
        } else {
            unsetenv(name.c_str());
        }
    }
    std::string name;
    std::string saved;
    bool hadValue = false;
};

// A run context of the test's own, in place for the scope: the default settings until
// the test changes config; the context before comes back at the end.
struct PosixContextScope {
    PosixContextScope() : installed(&context) {}
    PosixContextScope(const PosixContextScope&) = delete;
    PosixContextScope& operator=(const PosixContextScope&) = delete;

    PosixRunContext context;
    PosixRunScope installed;
    PosixPlatformConfig& config = context.config;
};

// Restores the two dialog switches at the end of the scope.
struct DialogSwitchesScope {
    DialogSwitchesScope() : takeoff(takeoffAnnounce), landing(landingAnnounce) {}
    ~DialogSwitchesScope() {
        takeoffAnnounce = takeoff;
        landingAnnounce = landing;
    }
    int takeoff;
    int landing;
};
