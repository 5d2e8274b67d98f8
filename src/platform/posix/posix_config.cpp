// The context of the call under way into the plug-in, installed by PosixRunScope.
#include "platform/posix/posix_config.h"

#include <new>

#include "platform/platform.h"

static PosixRunContext* currentRun = nullptr;

PosixRunScope::PosixRunScope(PosixRunContext* context) : saved(currentRun) {
    context->report = PosixRunReport{};
    currentRun = context;
}

PosixRunScope::~PosixRunScope() { currentRun = saved; }

const PosixPlatformConfig& PosixCurrentConfig() {
    static const PosixPlatformConfig defaults;
    return currentRun ? currentRun->config : defaults;
}

// Called once the script and the briefing are in place, where nothing may throw: the
// run would report a failure over files it has replaced. Without the memory to keep
// the path, the briefing goes unreported.
void PlatformBriefingPlaced(const char* path) {
    if (!currentRun) return;
    try {
        currentRun->report.placedBriefingPath = path;
    } catch (const std::bad_alloc&) {
        currentRun->report.placedBriefingPath.clear();
    }
}

void PlatformBriefingLeftOut(const char* reason) {
    if (currentRun) currentRun->report.briefingLeftOut = reason;
}

const char kPosixHostExecutableName[] = "RVP.EXE";
