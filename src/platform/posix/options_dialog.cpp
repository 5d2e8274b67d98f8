#include "platform/posix/options_dialog.h"

#include <cstring>

#include "platform/dialog_commands.h"
#include "platform/platform.h"
#include "platform/posix/failure_reason.h"
#include "text/ascii_case.h"

namespace {

// The texts of the two check boxes.
constexpr char kTakeoffQuestion[] = "copilot will say V1, Vr, V2 during takeoff";
constexpr char kLandingQuestion[] = "Stewardess will say after landing message";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsYes(const char* answer) {
    while (IsBlank(*answer)) ++answer;
    size_t length = std::strlen(answer);
    while (length > 0 && IsBlank(answer[length - 1])) --length;
    return SameTextIgnoringAsciiCase(std::string(answer, length), "y") ||
           SameTextIgnoringAsciiCase(std::string(answer, length), "yes");
}

// Reads one line into line without its line end; false at the end of input with
// nothing read. A line longer than line is skipped to its end and read as empty: it
// cannot be one of the answers.
bool ReadLine(FILE* in, char* line, size_t size) {
    size_t length = 0;
    bool tooLong = false;
    int c = std::fgetc(in);
    if (c == EOF) return false;
    for (; c != EOF && c != '\n'; c = std::fgetc(in)) {
        if (length + 1 < size) {
            line[length++] = static_cast<char>(c);
        } else {
            tooLong = true;
        }
    }
    line[tooLong ? 0 : length] = '\0';
    return true;
}

// A box the user ticks is clicked once, as in the dialog; an unticked one is left.
void TickBox(int boxId, int answer) {
    if (answer != 1) return;
    bool endDialog = false;
    HandleDialogCommand(boxId, true, &endDialog);
}

}  // namespace

int PosixAskYesNo(const char* question, FILE* in, FILE* out) {
    std::fprintf(out, "%s? [y/N] ", question);
    std::fflush(out);
    char line[64];
    if (!ReadLine(in, line, sizeof line)) return 0;
    return IsYes(line) ? 1 : 0;
}

long PosixRunOptionsDialog(const PosixPlatformConfig& config, FILE* in, FILE* out) {
    int takeoff = config.takeoffAnswer;
    int landing = config.landingAnswer;
    if (config.interactive) {
        if (takeoff < 0) takeoff = PosixAskYesNo(kTakeoffQuestion, in, out);
        if (landing < 0) landing = PosixAskYesNo(kLandingQuestion, in, out);
    } else if (takeoff < 0 && landing < 0) {
        return -1;
    }
    TickBox(kDialogTakeoffBox, takeoff);
    TickBox(kDialogLandingBox, landing);
    bool endDialog = false;
    HandleDialogCommand(kDialogOk, false, &endDialog);
    return 0;
}

// The dialog opens every run: a failure reason kept from an earlier run is dropped here.
long PlatformRunOptionsDialog() {
    PosixNoteFailure(0);
    return PosixRunOptionsDialog(PosixCurrentConfig(), stdin, stderr);
}
