// The preview run: the script loaded into the machine, the simulated aircraft flying
// the flight's checkpoints, the script run from its first line, the transcript ended.
#include "preview/preview_run.h"

#include <cstring>

#include "adventure/builtins.h"
#include "flightdata/plan_leg.h"
#include "preview/heard_lines.h"
#include "shell/adv_params.h"

namespace {

// Turns a flight's legs into checkpoints and runs a script against an aircraft simulated along
// them. PreviewCheckpoints returns the plan in the form RunPreview takes; RunPreview then builds
// the flight, sets up the machine, runs it and closes the transcript. Flight and machine belong to
// the caller and hold the results. EndText gives the closing line's word: STOPPED at the step
// limit, FAULT for a fault, otherwise END.
std::string EndText(RunEnd end) {
    switch (end) {
        case RunEnd::EndOfScript: return "END";
        case RunEnd::FlightOver: return "END";
        case RunEnd::StepLimit: return "STOPPED";
        case RunEnd::Fault: return "FAULT";
        default: return "END";
    }
}

}  // namespace

std::vector<SimCheckpoint> PreviewCheckpoints(const StandinFlight& flight, const AdvParams* params) {
    std::vector<SimCheckpoint> plan;
    bool dropClimbAndDescent = (params->flags & ADVF_USE_TOC_AND_BOD) != 0;
    for (const PlanLeg& host : StandinCheckpointLegs(flight, dropClimbAndDescent)) {
        const PlanLeg* leg = &host;
        SimCheckpoint c;
        // The extra zeroed byte ends the text even when the ident fills its whole field.
        char ident[sizeof leg->ident + 1] = {};
        std::memcpy(ident, leg->ident, sizeof leg->ident);
        c.ident = ident;
        while (!c.ident.empty() && c.ident.back() == ' ') c.ident.pop_back();
        while (!c.ident.empty() && c.ident.front() == ' ') c.ident.erase(0, 1);
        c.latitude = leg->latitude;
        c.longitude = leg->longitude;
        c.altitudeFeet = leg->altitude;
        c.speedKnots = leg->speed;
        plan.push_back(c);
    }
    return plan;
}

RunEnd RunPreview(const std::string& scriptText, const std::vector<SimCheckpoint>& plan,
                  const PreviewSettings& settings, SimFlight* flight, AdventureMachine* machine) {
    *flight = BuildSimFlight(plan);
    LoadAdventure(scriptText, machine);
    // The machine keeps this pointer, so the caller's flight must outlive its use of the machine.
    machine->flight = flight;
    machine->world.windDirection = settings.windDirection;
    machine->world.windKnots = settings.windKnots;
    machine->world.windFromDepartureWeather = !settings.windGiven;
    machine->world.windFromArrivalWeather = !settings.windGiven;
    machine->stepsWithoutTimeLimit = settings.stepsWithoutWait;
    machine->observed.checkpointIdents.clear();
    for (const SimCheckpoint& c : plan) machine->observed.checkpointIdents.push_back(c.ident);
    SeedRandom(machine, settings.randomSeed);
    RunEnd end = RunAdventure(machine);
    // The adventure is over, the flight is not: the aircraft goes on to the gate.
    if (end == RunEnd::EndOfScript && machine->time < flight->endTime) {
        AddTranscriptLine(&machine->transcript, machine->time, "END", machine->endMessage);
        machine->end = RunEnd::Running;
        AdvanceTime(machine, flight->endTime - machine->time);
        machine->end = end;
        machine->endMessage = "the aircraft is parked at the gate";
    }
    std::string message = machine->endMessage;
    if (end == RunEnd::Fault) message = "runtime fault at line " + std::to_string(machine->endLine) + ": " + message;
    AddTranscriptLine(&machine->transcript, machine->time, EndText(end), message);
    // Last, because the insertions shift later lines and would spoil the line places noted during
    // the run.
    if (settings.phrases) AddHeardLines(*settings.phrases, &machine->transcript);
    return end;
}
