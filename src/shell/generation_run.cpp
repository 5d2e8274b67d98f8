/*
 * Runs one generation from the flight plan to the finished files. Legs and runways are collected
 * first, then the script is opened, the emitters write to it in turn, and the outputs are closed
 * and committed. The steps share the globals of run_state.h, so their order matters: the lists
 * must be filled before an emitter reads them, and script must be set before text can be written.
 * A RunScope on the stack owns the lists and outputs, so an early return needs no cleanup of its
 * own.
 */
#include "shell/generation_run.h"

#include <string>

#include "atc/center_list.h"
#include "atc/change_checkpoint.h"
#include "atc/choose_center.h"
#include "atc/choose_runways.h"
#include "atc/say_checkpoint.h"
#include "atc/say_id.h"
#include "briefing/briefing.h"
#include "flightdata/collect_legs.h"
#include "initvars/init_vars.h"
#include "initvars/runway_tables.h"
#include "platform/platform.h"
#include "shell/header.h"
#include "shell/prologue.h"
#include "shell/run_state.h"
#include "shell/script_writer.h"
#include "shell/templates.h"
#include "weather/weather_section.h"

// Releases every list of the run and every output not yet put in place, on every path
// out of the run, an exception included.
struct RunScope {
    OutputFile scriptOutput;

    RunScope() {
        PlatformBeginProfileRun();
        script = nullptr;
        legs = departureRunways = arrivalRunways = centers = nullptr;
        filedAltitude = 0;
        runRecordLost = false;
        briefingOutput = OutputFile{};
    }
    ~RunScope() {
        // Cleared before the stream is closed: ScriptPrint does nothing on a null script, but
        // would write to a closed FILE.
        script = nullptr;
        // After a commit that moved the file, written is empty and nothing is removed; after an
        // earlier return this closes the stream and deletes the temporary.
        DiscardOutputFile(&scriptOutput);
        DiscardOutputFile(&briefingOutput);
        FreeRecordArray(departureRunways);
        FreeRecordArray(arrivalRunways);
        FreeRecordArray(centers);
        FreeRecordArray(legs);
        departureRunways = arrivalRunways = centers = legs = nullptr;
        PlatformEndProfileRun();
    }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;
};

static void ShowPathError(const char* format, const char* path) {
    std::string text = format;
    // The format must contain "%s": without it find gives npos and replace throws
    // std::out_of_range.
    text.replace(text.find("%s"), 2, path);
    PlatformErrorBox(text.c_str());
}

static void WriteEmitters(const char* outputPath, AdvParams* params, int takeoffAnnounce,
                          int landingAnnounce) {
    WriteBriefing(outputPath, params);
    CopyTemplates();
    WriteHeader(outputPath);
    WriteWelcome();
    WriteSayId(params);
    WriteSayNextCheckpoint();
    WriteInitVars(takeoffAnnounce, landingAnnounce, params);
    WriteChangeCheckpoint();
    WriteChooseCenter(params);
    WriteWeatherSection(0, params);
    WriteWeatherSection(1, params);
    WriteWeatherSection(2, params);
    WriteChooseRunways();
}

// Puts the script and then the briefing in place. A briefing that could not be
// written is left out (the platform is told why): it is optional output.
static int32_t FinishOutputs(RunScope* run, const char* outputPath) {
    script = nullptr;
    bool scriptClean = CloseOutputFile(&run->scriptOutput);
    // Tested before either commit, so both temporaries are left for ~RunScope to delete and a
    // target awaiting its move keeps its old content.
    if (runRecordLost) return kRunNoLegList;
    // The short circuit keeps a script with a failed write or close from being moved over the
    // target.
    if (!scriptClean || !CommitOutputFile(&run->scriptOutput)) {
        ShowPathError("Can't write %s", outputPath);
        return kRunCannotWrite;
    }
    // A briefing that was not written whole has been told of by its writer.
    if (!briefingOutput.closedClean) return runStatus;
    if (CommitOutputFile(&briefingOutput))
        PlatformBriefingPlaced(briefingOutput.target.c_str());
    else
        PlatformBriefingLeftOut("it could not be put in place");
    return runStatus;
}

int32_t GenerateAdventure(const char* outputPath, AdvParams* params, int takeoffAnnounce,
                          int landingAnnounce) {
    runStatus = kRunSuccess;
    // The constructor nulls the lists without freeing them, so the scope must exist before
    // CollectLegs.
    RunScope run;
    if (!CollectLegs(params)) return kRunNoLegList;
    if (LegCount() < 2) {
        PlatformErrorBox("The flight plan needs a departure and an arrival");
        return kRunCannotWrite;
    }
    ReadDepartureRunways(params);
    ReadArrivalRunways(params);
    // Returning here, before OpenOutputFile, means no temporary file is made for a run that has
    // already lost a record.
    if (runRecordLost) return kRunNoLegList;
    CreateCenterList();

    if (!OpenOutputFile(&run.scriptOutput, outputPath)) {
        ShowPathError("Can't open %s", outputPath);
        return kRunCannotWrite;
    }
    script = run.scriptOutput.stream;
    WritePrologue(params);
    WriteEmitters(outputPath, params, takeoffAnnounce, landingAnnounce);
    WriteSeparator();
    return FinishOutputs(&run, outputPath);
}
