// The exit statuses of the shared steps.
#include "cli/step_status.h"

#include "cli/exit_status.h"

// Has no default case, so a compiler that checks switches over enums can point out a new PlanEnd
// without a status.
int PlanExitStatus(PlanEnd end) {
    switch (end) {
        case PlanEnd::Planned: return kExitSuccess;
        case PlanEnd::BadRequest: return kExitUsage;
        case PlanEnd::Refused: return kExitRefusedFlight;
        case PlanEnd::NoNavData: return kExitUnreadable;
        case PlanEnd::NotWritten: return kExitNotWritten;
    }
    // Reached by a value outside the cases, which then counts as refused, not as success.
    return kExitRefusedFlight;
}

int VoicesExitStatus(VoicesEnd end) {
    switch (end) {
        case VoicesEnd::Done: return kExitSuccess;
        case VoicesEnd::Unreadable: return kExitUnreadable;
        case VoicesEnd::Refused: return kExitRefusedFlight;
        case VoicesEnd::NotWritten: return kExitNotWritten;
    }
    // Likewise a failure status for an unlisted value.
    return kExitNotWritten;
}
