/*
 * Loads a script into a machine and runs it statement by statement, from the top or from a label.
 * Loading replaces the program and clears the variables and calls; after that pc, the stack of
 * calls and end carry the whole state of the flow. Each way of running goes through Step, which
 * either sets an end or hands the statement at pc to ExecuteStatement.
 */
#include "adventure/interpreter.h"

#include "adventure/builtins.h"
#include "adventure/names.h"
#include "adventure/statements.h"
#include "text/ascii_case.h"

void LoadAdventure(const std::string& text, AdventureMachine* machine) {
    AdventureProgram& p = machine->program;
    p = AdventureProgram{};
    p.lines = SplitAdventure(text);
    // Names, blocks and code are all worked out from p.lines, and ReadLines also needs the labels,
    // so this order must stay.
    ScriptNames names = CollectNames(p.lines);
    p.labels = names.labels;
    p.declaredNames = names.declared;
    p.blocks = LinkBlocks(p.lines);
    p.code = ReadLines(p.lines, p.labels);
    machine->variables.clear();
    for (const std::string& name : p.declaredNames) machine->variables[name] = AdventureValue{};
    machine->calls.clear();
    machine->pc = 0;
    machine->end = RunEnd::Running;
}

// The end of the script is tested first, because the limits below read the line at pc for their
// message.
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
    // With a limit of 1000, the 1001st statement is stopped before it runs, and endLine names that
    // statement.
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

// Runs until the stack of calls is back at its size on entry. From 0 calls, the label makes 1 and
// a call inside it 2; the inner return to 1 goes on, the return to 0 ends the loop.
RunEnd CallLabel(AdventureMachine* machine, const std::string& label) {
    auto found = machine->program.labels.find(UpperAsciiText(label));
    if (found == machine->program.labels.end()) {
        RuntimeFault(machine, "no label " + label);
        return machine->end;
    }
    if (machine->end != RunEnd::Running) return machine->end;
    size_t base = machine->calls.size();
    machine->calls.push_back({machine->pc, UpperAsciiText(label)});
    machine->pc = found->second;
    while (machine->end == RunEnd::Running && machine->calls.size() > base) Step(machine);
    FlushSpeech(&machine->transcript);
    // Still Running means that the label returned. Returned is not stored in the machine, so
    // another label can be called afterwards.
    return machine->end == RunEnd::Running ? RunEnd::Returned : machine->end;
}

// Does not reset end, so a machine that has ended executes nothing here until it is loaded again.
RunEnd RunAdventure(AdventureMachine* machine) {
    machine->pc = 0;
    AdvanceTime(machine, 0.0);
    while (machine->end == RunEnd::Running) Step(machine);
    FlushSpeech(&machine->transcript);
    return machine->end;
}

// Neither looks at end nor flushes the speech, so a caller that loops has to do both, as
// RunAdventure does.
void StepAdventure(AdventureMachine* machine) { Step(machine); }
