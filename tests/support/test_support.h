// Helpers shared by the unit tests.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "flightdata/plan_leg.h"
#include "shell/adv_params.h"
#include "standin/standin_host.h"
#include "weather/weather_block.h"

// Runs body with the run's script stream writing into memory, and returns what it
// wrote ("\n" stays "\n": no text-mode translation).
template <typename Body>
std::string CaptureScript(Body&& body);

// A zero-filled settings record of the size a host hands over.
struct ParamsRecord {
    alignas(8) unsigned char bytes[kAdvParamsHostSize] = {};
    AdvParams* get() { return reinterpret_cast<AdvParams*>(bytes); }
    AdvParams* operator->() { return get(); }
};

// Copies text into a fixed-width field, NUL-padded (the text must fit).
template <size_t N>
void SetText(char (&field)[N], const char* text) {
    std::memset(field, 0, N);
    std::memcpy(field, text, std::min(std::strlen(text), N - 1));
}

PlanLeg MakeLeg(int32_t type, double latitude, double longitude, double altitude,
                const char* ident, const char* name);

// A cloud layer from base to top (feet) of that coverage, its other fields zero.
CloudLayer MakeCloud(int32_t base, int32_t top, uint8_t coverage);

// Installs a stand-in flight for the scope (and resets the call counts).
struct StandinScope {
    explicit StandinScope(const StandinFlight* flight);
    ~StandinScope();
};

// Makes the run's legs list hold these legs for the scope.
struct LegsScope {
    explicit LegsScope(const std::vector<PlanLeg>& list);
    ~LegsScope();
};

// A fresh empty folder, removed with everything in it at the end of the scope.
struct TempDir {
    TempDir();
    ~TempDir();
    std::string path;
    std::string file(const std::string& name) const { return path + "/" + name; }
};

std::string ReadFileBytes(const std::string& path);
bool FileExists(const std::string& path);
// The names in a folder, sorted.
std::vector<std::string> FilesIn(const std::string& folder);
void WriteFileBytes(const std::string& path, const std::string& bytes);

// text as a Windows text-mode file holds it: every "\n" as CR LF.
std::string WithCrLf(const std::string& text);
// size bytes of letters with a line feed at each of the given positions.
std::string TextWithLineFeedsAt(size_t size, std::initializer_list<size_t> positions);

// ---- implementation of the template helper ----
FILE* BeginScriptCapture(char** buffer, size_t* size);
std::string EndScriptCapture(FILE* stream, char** buffer, size_t* size, FILE* saved);

template <typename Body>
std::string CaptureScript(Body&& body) {
    char* buffer = nullptr;
    size_t size = 0;
    extern FILE* script;
    FILE* saved = script;
    FILE* stream = BeginScriptCapture(&buffer, &size);
    script = stream;
    body();
    return EndScriptCapture(stream, &buffer, &size, saved);
}
