/*
 * Carries out what statements do to the machine as a whole: draw random numbers, reach variables
 * by name, let time pass and end the run. A run ends when end leaves Running, and the code here
 * tests for Running before it sets a reason, so it does not replace an earlier one. Time moves
 * only through AdvanceTime, which with a flight also brings the world up to the new time.
 */
#include "adventure/machine.h"

#include "adventure/builtins.h"
#include "text/ascii_case.h"

void SeedRandom(AdventureMachine* machine, uint64_t seed) { machine->randomState = seed; }

double NextRandom(AdventureMachine* machine) {
    // splitmix64: every seed gives a well-mixed sequence
    uint64_t z = (machine->randomState += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    // The top 53 bits, as many as a double holds exactly, times 2^-53: the largest result is 1 -
    // 2^-53, so 1 itself is never reached.
    return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}

void SetVariable(AdventureMachine* machine, const std::string& name, double value) {
    // A fresh value replaces the whole entry, so a text held before is gone; a missing variable is
    // created.
    AdventureValue v;
    v.number = value;
    machine->variables[UpperAsciiText(name)] = v;
}

double GetVariable(const AdventureMachine& machine, const std::string& name) {
    auto found = machine.variables.find(UpperAsciiText(name));
    // A variable that holds a text reads as 0, like an unknown one.
    if (found == machine.variables.end() || found->second.isText) return 0.0;
    return found->second.number;
}

bool HasVariable(const AdventureMachine& machine, const std::string& name) {
    return machine.variables.count(UpperAsciiText(name)) != 0;
}

void RuntimeFault(AdventureMachine* machine, const std::string& message) {
    if (machine->end != RunEnd::Running) return;
    machine->end = RunEnd::Fault;
    // Past the last line there is no line to name, so the line count stands in, which is the last
    // line's number.
    machine->endLine = machine->pc < machine->program.lines.size()
                           ? machine->program.lines[machine->pc].number
                           : static_cast<int>(machine->program.lines.size());
    machine->endMessage = message;
}

void AdvanceTime(AdventureMachine* machine, double seconds) {
    // Written as a negation so that NaN, which fails every comparison, also becomes 0.
    if (!(seconds > 0.0)) seconds = 0.0;
    // One call passes a day at most: 100000 seconds become 86400.
    if (seconds > 86400.0) seconds = 86400.0;
    FlushSpeech(&machine->transcript);
    // Waiting 0 seconds does not reset the count, so a loop of such waits still runs into the
    // bound.
    if (seconds > 0.0) machine->stepsSinceWait = 0;
    double target = machine->time + seconds;
    if (machine->flight) {
        const std::vector<SimEvent>& events = machine->flight->events;
        // nextFlightEvent persists between calls, so an event is reported once; one exactly at
        // target belongs to this call.
        while (machine->nextFlightEvent < events.size() && events[machine->nextFlightEvent].time <= target) {
            const SimEvent& e = events[machine->nextFlightEvent++];
            AddTranscriptLine(&machine->transcript, e.time, "AIRCRAFT", e.text);
        }
        SimState s = SimStateAt(*machine->flight, target);
        AdventureWorld& w = machine->world;
        w.planeLat = s.lat;
        w.planeLon = s.lon;
        w.planeAltFeet = s.altFeet;
        w.planeHeading = s.heading;
        w.airspeedKnots = s.speedKnots;
        w.onGround = s.onGround;
    }
    machine->time = target;
    bool over = machine->flight && !machine->flight->segments.empty() &&
                machine->time >= machine->flight->endTime + machine->secondsAfterParking;
    // Tested before the flight's end, so when both are reached in one step the run ends as
    // StepLimit.
    if (machine->time >= machine->timeLimit && machine->end == RunEnd::Running) {
        machine->end = RunEnd::StepLimit;
        machine->endMessage = "stopped after " + ClockText(machine->timeLimit) + " of simulated time";
    }
    if (over && machine->end == RunEnd::Running) {
        machine->end = RunEnd::FlightOver;
        machine->endMessage = "the flight is over: the aircraft is parked at the gate";
    }
}
