// Drives the plug-in's options dialog (and its error box) from a second thread of the
// test host, as a user would: finds the windows by caption, checks the dialog's items,
// clicks check boxes and OK. Every fault found is printed as a line "FAIL ...".
#pragma once

#include <string>

struct DialogScenario {
    std::string name;         // inspect, takeoff-once, takeoff-twice, landing, both, escape, error-box, ok
    std::string errorText;    // error-box: the text the "Error" box must show
};

// Starts the driver thread; returns false when the scenario is unknown.
bool StartDialogDriver(const DialogScenario& scenario);
// Waits for the driver to finish; returns the number of faults it found.
int FinishDialogDriver();
