// Flights made for tests, their scripts generated with the sample templates, and a
// machine that runs the generated subroutines: shared by the tests of the emitters'
// behaviour in the interpreter and of the generated scripts as a whole.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adventure/interpreter.h"
#include "standin/standin_host.h"
#include "tests/support/test_support.h"

struct TestFlight {
    StandinFlight flight;
    ParamsRecord params;
    std::string ini;  // the flight INI file's text; empty: no INI file
};

// Generates the flight's script with the sample template set and returns its text.
std::string Generate(TestFlight* f);

WeatherBlock SomeWeather(bool storm);

struct Variant {
    int legs;
    bool centers, runways, weather;
    bool dropClimbAndDescent;
};

// A route westward along 50 degrees north, a checkpoint every 0.4 degree of longitude
// (about 15 nautical miles), with radio aids, a top of climb and a bottom of descent.
TestFlight MakeFlight(const Variant& v);
std::string VariantName(const Variant& v);
std::vector<Variant> AllVariants();

// The checker's faults of a script, "line: message".
std::vector<std::string> Faults(const std::string& script);
bool TranscriptHas(const AdventureMachine& m, const std::string& kind, const std::string& part);

// A machine holding the script of the flight, after InitVars has run.
struct Loaded {
    AdventureMachine m;
    explicit Loaded(TestFlight* f) {
        LoadAdventure(Generate(f), &m);
        EXPECT_EQ(CallLabel(&m, "InitVars"), RunEnd::Returned) << m.endMessage;
    }
    RunEnd Call(const char* label) {
        RunEnd end = CallLabel(&m, label);
        EXPECT_EQ(end, RunEnd::Returned) << label << ": " << m.endMessage;
        return end;
    }
    double Get(const std::string& name) const { return GetVariable(m, name); }
    // The SAY and PLAY lines written since the given line.
    std::vector<std::string> Heard(size_t since) const {
        std::vector<std::string> out;
        for (size_t i = since; i < m.transcript.lines.size(); ++i) {
            const TranscriptLine& line = m.transcript.lines[i];
            if (line.kind == "SAY" || line.kind == "PLAY") out.push_back(line.kind + " " + line.text);
        }
        return out;
    }
};

// A three-checkpoint flight with the flight INI file's runway lines.
TestFlight RunwayFlight(const std::string& departure, const std::string& arrival);
