// The state of a running adventure: the loaded program, its variables and calls, the
// simulated world the built-ins read, the transcript, and the bounds of the run. The
// statements and the built-ins work on it; interpreter.h runs it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "adventure/blocks.h"
#include "adventure/expression_code.h"
#include "adventure/lines.h"
#include "adventure/statement_table.h"
#include "sim/observations.h"
#include "sim/simulated_aircraft.h"
#include "sim/transcript.h"

// A script value: a number, or the text of a string literal.
struct AdventureValue {
    double number = 0.0;
    std::string text;
    bool isText = false;
};

// What a line of a loaded program keeps of its reading, so that each run of it need
// not read it again: its statement, its arguments, the THEN
// or GOTO of IF, ELSEIF and ON, the label of GOTO and GOSUB, found as it is loaded, and its expressions by token
// range [from, to), compiled as they first run.
struct CompiledRange {
    size_t from, to;
    CompiledExpression expression;
};
struct JumpCode {
    std::string label;  // upper case
    size_t line;        // static_cast<size_t>(-1) when it is no label
};
struct LineCode {
    const AdventureStatement* statement = nullptr;  // StatementOf the line
    size_t keyword = 0;                             // THEN or GOTO; the token count when missing
    std::unique_ptr<std::vector<ArgumentRange>> arguments;  // of a statement of Values
    std::unique_ptr<JumpCode> jump;                         // of GOTO and GOSUB
    std::vector<CompiledRange> expressions;
};

struct AdventureProgram {
    std::vector<AdventureLine> lines;
    std::map<std::string, size_t> labels;   // upper-case name -> line index
    std::vector<std::string> declaredNames;  // upper case, every DECLARE of the script
    BlockLinks blocks;
    std::vector<LineCode> code;  // by line index, as lines first run
};

// What the world looks like to the script's built-ins.
struct AdventureWorld {
    double planeLat = 0.0, planeLon = 0.0;  // degrees
    double planeAltFeet = 0.0;
    double planeHeading = 0.0;  // degrees true
    double airspeedKnots = 0.0;
    bool onGround = true;
    double windDirection = 0.0, windKnots = 0.0;  // surface wind
    // Set when no surface wind was given: the first WINDS statement of the departure
    // weather (SetDepWeather) then sets it, and clears this.
    bool windFromDepartureWeather = false;
    // Set when no surface wind was given: the first ground-layer WINDS statement of each
    // run of the arrival weather (SetArrWeather) then sets it.
    bool windFromArrivalWeather = false;
    double nav1Frequency = 0.0, vor1Course = 0.0, adfFrequency = 0.0;
    // The radios a statement set (kRadio... bits), for a driver that sends them on to a
    // live simulator; the driver clears them.
    unsigned radiosSet = 0;
};

constexpr unsigned kRadioNav1Frequency = 1, kRadioVor1Course = 2, kRadioAdfFrequency = 4;

struct CallFrame {
    size_t returnTo;
    std::string label;    // upper case
    bool spoken = false;  // a spoken-character subroutine that already played its sound
    bool windTaken = false;  // an arrival weather whose ground-layer wind is the surface wind
};

// Statements a script may run without simulated time passing before the run is
// stopped as a loop, unless the preview is told otherwise.
constexpr uint64_t kDefaultStepsWithoutWait = 200000;

enum class RunEnd {
    Running,
    Returned,     // the called label returned
    EndOfScript,  // the main flow returned or ran past the last line
    FlightOver,   // the simulated flight ended and the preview stopped
    StepLimit,    // too many statements without simulated time passing
    Fault,        // a runtime fault: see AdventureMachine::endMessage
};

struct AdventureMachine {
    AdventureProgram program;
    std::map<std::string, AdventureValue> variables;  // upper-case name -> value
    std::vector<CallFrame> calls;
    size_t pc = 0;
    AdventureWorld world;
    SimFlight* flight = nullptr;  // flies the world while time passes; may be none
    double time = 0.0;                  // simulated seconds since the start
    size_t nextFlightEvent = 0;
    AdventureTranscript transcript;
    uint64_t randomState = 0;
    uint64_t steps = 0, stepsSinceWait = 0;
    uint64_t stepsWithoutTimeLimit = kDefaultStepsWithoutWait;
    // Bounds of the whole run, for loops that wait and a flight that never parks.
    uint64_t stepLimit = 20000000;
    double timeLimit = 48.0 * 3600.0;
    // The run ends this long after the flight has parked at the arrival gate.
    double secondsAfterParking = 300.0;
    RunEnd end = RunEnd::Running;
    std::string endMessage;
    int endLine = 0;
    ObservationState observed;  // what the generated subroutines last reported
};

constexpr size_t kMaxCallDepth = 10000;

void SeedRandom(AdventureMachine* machine, uint64_t seed);
// A random number from 0 up to but not including 1.
double NextRandom(AdventureMachine* machine);

// Variables by name, without letter case; GetVariable gives 0 for an unknown name.
void SetVariable(AdventureMachine* machine, const std::string& name, double value);
double GetVariable(const AdventureMachine& machine, const std::string& name);
bool HasVariable(const AdventureMachine& machine, const std::string& name);

// Lets simulated time pass: the flight moves the world and reports its events.
void AdvanceTime(AdventureMachine* machine, double seconds);
// Ends the run with a runtime fault at the current line.
void RuntimeFault(AdventureMachine* machine, const std::string& message);
