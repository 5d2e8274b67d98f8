#include "adventure/interpreter.h"

#include <cmath>

#include "adventure/builtins.h"
#include "adventure/statements.h"

namespace {

std::string FirstWordOf(const AdventureLine& line) {
    if (line.tokens.empty() || line.tokens[0].kind != TokenKind::Word || !LabelOf(line).empty())
        return "";
    return UpperCase(line.tokens[0].text);
}

void LinkBlocks(AdventureProgram* p) {
    std::vector<std::vector<size_t>> open;  // branch lines of each open block
    for (size_t i = 0; i < p->lines.size(); ++i) {
        std::string word = FirstWordOf(p->lines[i]);
        if (word == "IF") open.push_back({i});
        if ((word == "ELSEIF" || word == "ELSE") && !open.empty()) {
            p->nextBranch[open.back().back()] = i;
            open.back().push_back(i);
        }
        if (word == "ENDIF" && !open.empty()) {
            p->nextBranch[open.back().back()] = i;
            for (size_t branch : open.back())
                if (branch != open.back().front()) p->endOf[branch] = i;
            open.pop_back();
        }
    }
}

}  // namespace

void LoadAdventure(const std::string& text, AdventureMachine* machine) {
    AdventureProgram& p = machine->program;
    p = AdventureProgram{};
    p.lines = SplitAdventure(text);
    for (size_t i = 0; i < p.lines.size(); ++i) {
        const AdventureLine& line = p.lines[i];
        std::string label = LabelOf(line);
        if (!label.empty()) {
            p.labels.emplace(UpperCase(label), i);  // the first definition counts
            continue;
        }
        if (FirstWordOf(line) != "DECLARE") continue;
        for (size_t k = 1; k < line.tokens.size(); ++k)
            if (line.tokens[k].kind == TokenKind::Word) p.declaredNames.push_back(UpperCase(line.tokens[k].text));
    }
    LinkBlocks(&p);
    machine->variables.clear();
    for (const std::string& name : p.declaredNames) machine->variables[name] = AdventureValue{};
    machine->calls.clear();
    machine->pc = 0;
    machine->end = RunEnd::Running;
}

void SeedRandom(AdventureMachine* machine, uint64_t seed) { machine->randomState = seed; }

double NextRandom(AdventureMachine* machine) {
    // splitmix64: every seed gives a well-mixed sequence
    uint64_t z = (machine->randomState += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}

void SetVariable(AdventureMachine* machine, const std::string& name, double value) {
    AdventureValue v;
    v.number = value;
    machine->variables[UpperCase(name)] = v;
}

double GetVariable(const AdventureMachine& machine, const std::string& name) {
    auto found = machine.variables.find(UpperCase(name));
    if (found == machine.variables.end() || found->second.isText) return 0.0;
    return found->second.number;
}

bool HasVariable(const AdventureMachine& machine, const std::string& name) {
    return machine.variables.count(UpperCase(name)) != 0;
}

void RuntimeFault(AdventureMachine* machine, const std::string& message) {
    if (machine->end != RunEnd::Running) return;
    machine->end = RunEnd::Fault;
    machine->endLine = machine->pc < machine->program.lines.size()
                           ? machine->program.lines[machine->pc].number
                           : static_cast<int>(machine->program.lines.size());
    machine->endMessage = message;
}

void AdvanceTime(AdventureMachine* machine, double seconds) {
    if (!(seconds > 0.0)) seconds = 0.0;
    if (seconds > 86400.0) seconds = 86400.0;
    FlushSpeech(&machine->transcript);
    if (seconds > 0.0) machine->stepsSinceWait = 0;
    double target = machine->time + seconds;
    if (machine->flight) {
        const std::vector<SimEvent>& events = machine->flight->events;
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
    if (machine->time >= machine->timeLimit && machine->end == RunEnd::Running) {
        machine->end = RunEnd::StepLimit;
        machine->endMessage = "stopped after " + ClockText(machine->timeLimit) + " of simulated time";
    }
    if (over && machine->end == RunEnd::Running) {
        machine->end = RunEnd::FlightOver;
        machine->endMessage = "the flight is over: the aircraft is parked at the gate";
    }
}

static void Step(AdventureMachine* machine) {
    if (machine->pc >= machine->program.lines.size()) {
        if (machine->calls.empty()) {
            machine->end = RunEnd::EndOfScript;
            machine->endMessage = "the script ran to its end";
        } else {
            RuntimeFault(machine, "the flow from " + machine->calls.back().label +
                                      " ran into the end of the file without RETURN");
        }
        return;
    }
    if (++machine->steps > machine->stepLimit) {
        machine->end = RunEnd::StepLimit;
        machine->endLine = machine->program.lines[machine->pc].number;
        machine->endMessage = "stopped after " + std::to_string(machine->stepLimit) + " statements";
        return;
    }
    if (++machine->stepsSinceWait > machine->stepsWithoutTimeLimit) {
        machine->end = RunEnd::StepLimit;
        machine->endLine = machine->program.lines[machine->pc].number;
        machine->endMessage = "stopped after " + std::to_string(machine->stepsWithoutTimeLimit) +
                              " statements without a WAIT: the script loops (at line " +
                              std::to_string(machine->endLine) + ")";
        return;
    }
    ExecuteStatement(machine);
}

RunEnd CallLabel(AdventureMachine* machine, const std::string& label) {
    auto found = machine->program.labels.find(UpperCase(label));
    if (found == machine->program.labels.end()) {
        RuntimeFault(machine, "no label " + label);
        return machine->end;
    }
    if (machine->end != RunEnd::Running) return machine->end;
    size_t base = machine->calls.size();
    machine->calls.push_back({machine->pc, UpperCase(label)});
    machine->pc = found->second;
    while (machine->end == RunEnd::Running && machine->calls.size() > base) Step(machine);
    FlushSpeech(&machine->transcript);
    return machine->end == RunEnd::Running ? RunEnd::Returned : machine->end;
}

RunEnd RunAdventure(AdventureMachine* machine) {
    machine->pc = 0;
    AdvanceTime(machine, 0.0);
    while (machine->end == RunEnd::Running) Step(machine);
    FlushSpeech(&machine->transcript);
    return machine->end;
}
