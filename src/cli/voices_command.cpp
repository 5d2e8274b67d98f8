// advtwk2 voices SCRIPT.adv -o DIR: the options read, the voices step called
// (voice/script_voices.h).
#include "cli/voices_command.h"

#include <cstdio>
#include <string>
#include <vector>

#include "cli/default_host_dir.h"
#include "cli/exit_status.h"
#include "cli/option_table.h"
#include "cli/step_status.h"
#include "voice/script_voices.h"

// Plain text with no link to the code: the range and default given for --rate repeat the bounds of
// the --rate row below and the initial value of VoicesRequest::sampleRate, so a change to one
// needs the other.
static const char kVoicesUsage[] =
    "usage: advtwk2 voices SCRIPT.adv -o DIR [options]\n"
    "\n"
    "Writes every sound file that the script's PLAY statements name and that DIR does\n"
    "not hold yet: the script's relative path is mapped onto folders under DIR\n"
    "(twk\\alpha\\A.wav -> DIR/twk/alpha/A.wav), names compared ignoring letter case as\n"
    "the simulator's file system does. What each file says comes from the phrase table\n"
    "(path pattern, speaker, words); the speech is flite's (espeak-ng's where the table\n"
    "names it), the controllers heard through a VHF AM radio channel (a transmitter's\n"
    "compression, the receiver's hiss, the band of 300-3,000 Hz), every file levelled\n"
    "to -18 LUFS. The files are\n"
    "RIFF WAVE, PCM 16-bit mono, 22,050 samples a second unless --rate says otherwise;\n"
    "the same script and phrase table give the same bytes.\n"
    "\n"
    "SCRIPT.adv '-' reads the script from standard input (its messages then name\n"
    "\"standard input\").\n"
    "\n"
    "A PLAY path that is absolute, holds a drive letter (or any ':'), a '..' element or\n"
    "a control byte is refused (messages quote a path with such bytes escaped); nothing\n"
    "is written through a symbolic link or outside DIR, a device or pipe in a file's\n"
    "place is written through. Each file is known to be writable before its phrase is\n"
    "spoken, and a phrase of more than 1000 bytes is not spoken (exit status 2).\n"
    "\n"
    "options:\n"
    "  -o, --output DIR     the sound folder (required; created when missing)\n"
    "  --force              rewrite the files that exist\n"
    "  --phrases FILE       the phrase table (default: voices.txt of the host folder that\n"
    "                       generate takes by default: share/advtwk2 beside the\n"
    "                       program's bin/ folder, else the build tree's sample-host)\n"
    "  --rate N             samples a second, 8000 to 96000 (default 22050)\n"
    "  -h, --help           show this text\n"
    "\n"
    "exit status: 0 every file is there; 1 a path with no phrase, a refused path or a\n"
    "faulty phrase table; 2 a file could not be written, or a speech library\n"
    "(libespeak-ng.so.1, libflite.so.1 and its voices') or the resampling library\n"
    "(libsoxr.so.0) cannot be loaded; 66 the script or the phrase table cannot be\n"
    "read; 64 a usage error; 128 + the signal's number when interrupted (SIGINT,\n"
    "SIGTERM, SIGHUP: the file being written is removed).\n";

// The phrase table of the default host installation.
static std::string DefaultPhraseTable() {
    std::string hostDir = FindDefaultHostDir(nullptr);
    // An empty result tells the caller that no host folder was found; without this test the path
    // would become "/voices.txt" at the root of the file system.
    return hostDir.empty() ? std::string() : hostDir + "/voices.txt";
}

// Returns the exit status as well as printing, so that a caller can report and leave in a single
// return statement.
static int UsageError(const std::string& message) {
    std::fprintf(stderr, "advtwk2: %s (try 'advtwk2 voices --help')\n", message.c_str());
    return kExitUsage;
}

// Fills a VoicesRequest from the command line, checks that the script and folder are there,
// settles the phrase table and only then hands over to MakeScriptVoices. The faults found here end
// as usage errors before any sound file is worked on.
int RunVoicesCommand(int argc, char** argv) {
    VoicesRequest request;
    // The number row writes through a pointer to a 64-bit value, while the request holds an int.
    // Starting from the request's own default means that a line without --rate keeps 22050.
    uint64_t rate = static_cast<uint64_t>(request.sampleRate);
    // The rows hold pointers into request and rate, so both must stay alive and in place until the
    // line is parsed.
    std::vector<OptionRow> rows = {
        HelpRow(),
        TextRow("--output", "-o", "needs a folder", &request.folder),
        TextRow("--phrases", nullptr, "needs a file", &request.phrases),
        NumberRow("--rate", "needs a number from 8000 to 96000", 8000, 96000, &rate),
        FlagRow("--force", &request.force),
    };
    ParsedLine line;
    // Help returns before the checks below, so --help works without a script or a folder.
    switch (ParseCommandLine(argc, argv, rows, true, &line)) {
        case ParseEnd::Help: std::fputs(kVoicesUsage, stdout); return kExitSuccess;
        case ParseEnd::Refused: return UsageError(line.error);
        case ParseEnd::ExtraOperand: return UsageError("expected one script");
        case ParseEnd::Go: break;
    }
    // The cast loses nothing: rate is either the default or a value within the row's bounds of
    // 8000 to 96000.
    request.sampleRate = static_cast<int>(rate);
    // A missing operand and an empty one ("") both become an empty path and get the same message;
    // "-" passes through unchanged.
    std::string scriptPath = line.operands.empty() ? "" : line.operands[0];
    if (scriptPath.empty()) return UsageError("expected a script");
    if (request.folder.empty()) return UsageError("expected -o DIR");
    // The default is looked up only when --phrases gave nothing, so a program without a host
    // folder still runs with an explicit table. If the path is still empty after this, the lookup
    // failed.
    if (request.phrases.empty()) request.phrases = DefaultPhraseTable();
    if (request.phrases.empty())
        return UsageError("no host folder with system/twk2_0.txt found beside the program, so no "
                          "phrase table: give --phrases FILE");
    return VoicesExitStatus(MakeScriptVoices(scriptPath, request));
}
