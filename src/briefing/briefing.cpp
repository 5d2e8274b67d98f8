#include "briefing/briefing.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "flightdata/plan_leg.h"
#include "flightdata/record_array.h"
#include "platform/path_split.h"
#include "platform/platform.h"
#include "shell/adv_params.h"
#include "shell/numbers.h"
#include "shell/run_state.h"
#include "shell/script_text.h"
#include "shell/text_format.h"
#include "text/ascii_case.h"

// The platform's path limit: 260 characters including the terminator.
static const size_t kMaxPathChars = 259;
static const size_t kDmsBufferSize = 32;
// Written for an angle that is not a finite number of at most 2^31 - 1 whole degrees.
static const char kInvalidAngleText[] = "invalid";

static std::string BriefingPath(const std::string& outputPath) {
    PathParts parts = SplitPath(outputPath);
    return parts.drive + parts.folder + parts.name + ".brf";
}

// Windows paths do not tell letter case apart: "PLAN.BRF" is the file "plan.brf".
static bool SamePath(const std::string& a, const std::string& b) { return SameTextIgnoringAsciiCase(a, b); }

// Host texts are written with their control characters as blanks: a CR LF would add
// lines, a tab shift the columns, and a byte 0x1A end the file for a text-mode reader.
static void WriteBriefingText(FILE* out, const AdvParams* params) {
    FormatToStream(out, "AirCraft Id:\t%s\n", CommentText(HOST_TEXT(params->aircraftId)).c_str());
    FormatToStream(out, "AirCraft CallSign:\t%s\n\n",
                   CommentText(HOST_TEXT(params->aircraftCallSign)).c_str());
    FormatToStream(out, "Route\n");
    const int32_t count = LegCount();
    for (int32_t i = 0; i < count; ++i) {
        const PlanLeg* leg = LegAt(i);
        char latitude[kDmsBufferSize];
        char longitude[kDmsBufferSize];
        FormatToStream(out, "%-5s\t%-30s\t%s\t%s\n", CommentText(HOST_TEXT(leg->ident)).c_str(),
                       CommentText(HOST_TEXT(leg->name)).c_str(), FormatDms(latitude, leg->latitude, 1),
                       FormatDms(longitude, leg->longitude, 2));
    }
}

void WriteBriefing(const char* outputPath, const AdvParams* params) {
    // A skipped briefing leaves nothing for the run to put in place.
    DiscardOutputFile(&briefingOutput);
    briefingOutput = OutputFile{};
    const std::string path = BriefingPath(outputPath);
    if (path.size() > kMaxPathChars) {
        PlatformBriefingLeftOut("its path is longer than 259 characters");
        return;
    }
    // An output path ending in ".brf": the briefing would overwrite the script.
    if (SamePath(path, outputPath)) {
        PlatformBriefingLeftOut("its name would be the script's own");
        return;
    }
    if (!OpenOutputFile(&briefingOutput, path)) {
        PlatformBriefingLeftOut("it could not be created");
        return;
    }
    WriteBriefingText(briefingOutput.stream, params);
    if (CloseOutputFile(&briefingOutput)) return;
    DiscardOutputFile(&briefingOutput);
    PlatformBriefingLeftOut("it could not be written");
}

char* FormatDms(char* buffer, double angle, int kind) {
    const bool latitude = kind == 1;
    const bool negative = angle < 0;
    const char letter = latitude ? (negative ? 'S' : 'N') : (negative ? 'W' : 'E');
    // fabs also turns -0.0 into 0.0, which would otherwise print "-0.00" seconds.
    const double a = std::fabs(angle);
    if (!std::isfinite(a) || a >= 2147483648.0) {
        FormatToBuffer(buffer, kDmsBufferSize, "%s", kInvalidAngleText);
        return buffer;
    }
    const int32_t d = TruncToInt32(a);
    const double m = (a - d) * 60;
    const int32_t mm = TruncToInt32(m);
    const double s = (m - mm) * 60;
    // Minutes take "%.2d": a 0 flag beside a precision is ignored for %d anyway.
    if (latitude)
        FormatToBuffer(buffer, kDmsBufferSize, "%c%.2dd%.2dm%02.2fs", letter, d, mm, s);
    else
        FormatToBuffer(buffer, kDmsBufferSize, "%c%.3dd%.2dm%02.2fs", letter, d, mm, s);
    return buffer;
}
