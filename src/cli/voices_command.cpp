// advtwk2 voices SCRIPT.adv -o DIR: speaks and writes the sound files of a script.
#include "cli/voices_command.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "adventure/play_paths.h"
#include "cli/argument_forms.h"
#include "cli/default_host_dir.h"
#include "cli/exit_status.h"
#include "cli/option_values.h"
#include "standin/whole_file.h"
#include "text/quoted_input.h"
#include "voice/phrase_table.h"
#include "voice/sound_paths.h"
#include "voice/speech.h"
#include "voice/voice_files.h"
#include "voice/voice_libraries.h"

constexpr int kExitWriteFailed = 2;

static const char kVoicesUsage[] =
    "usage: advtwk2 voices SCRIPT.adv -o DIR [options]\n"
    "\n"
    "Writes every sound file that the script's PLAY statements name and that DIR does\n"
    "not hold yet: the script's relative path is mapped onto folders under DIR\n"
    "(twk\\alpha\\A.wav -> DIR/twk/alpha/A.wav), names compared ignoring letter case as\n"
    "the simulator's file system does. What each file says comes from the phrase table\n"
    "(path pattern, speaker, words); the speech is flite's (espeak-ng's where the table\n"
    "names it), the controllers heard through a radio band (300-3,400 Hz, a little\n"
    "noise), every file levelled to -18 LUFS. The files are\n"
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

std::string DefaultPhraseTable() {
    std::string hostDir = FindDefaultHostDir(nullptr);
    return hostDir.empty() ? std::string() : hostDir + "/voices.txt";
}

bool ParseSampleRate(const std::string& text, int* rate) {
    uint32_t value = 0;
    if (!ParseUnsigned32(text, &value) || value < 8000 || value > 96000) return false;
    *rate = static_cast<int>(value);
    return true;
}

int LoadPhraseTable(const std::string& path, PhraseTable* table) {
    std::string text, error;
    if (!ReadWholeFile(path, &text, &error)) {
        std::fprintf(stderr, "advtwk2: %s: cannot read: %s\n", path.c_str(), error.c_str());
        return kExitUnreadable;
    }
    std::vector<PhraseTableError> errors;
    *table = ParsePhraseTable(text, &errors);
    for (const PhraseTableError& e : errors)
        std::fprintf(stderr, "advtwk2: %s:%d: %s\n", path.c_str(), e.line, e.message.c_str());
    return errors.empty() ? -1 : kExitRefusedFlight;
}

bool SpeechReady(int sampleRate, const std::string& prefix) {
    std::string error;
    if ((sampleRate == kSpeechRate || LoadResampleLibrary(&error)) && LoadLoudnessLibrary(&error)) return true;
    std::fprintf(stderr, "%s: %s\n", prefix.c_str(), error.c_str());
    return false;
}

int MakeScriptVoices(const std::string& scriptArgument, const VoicesRequest& request) {
    // "-" is the script on standard input, named so in the messages, as check does.
    const bool fromInput = scriptArgument == "-";
    const std::string scriptPath = fromInput ? "standard input" : scriptArgument;
    std::string script, error;
    if (!ReadWholeFile(fromInput ? "/dev/stdin" : scriptArgument, &script, &error)) {
        std::fprintf(stderr, "advtwk2: %s: cannot read: %s\n", scriptPath.c_str(), error.c_str());
        return kExitUnreadable;
    }
    PhraseTable table;
    int status = LoadPhraseTable(request.phrases, &table);
    if (status >= 0) return status;
    std::vector<PlayPath> plays = CollectPlayPaths(script);
    std::vector<std::string> allPaths;
    for (const PlayPath& p : plays) allPaths.push_back(p.path);
    // Each file once, for its first PLAY: a file that cannot be made is told with that line.
    std::vector<size_t> firsts = FirstOfEachSoundFile(allPaths);
    std::vector<std::string> paths;
    for (size_t i : firsts) paths.push_back(plays[i].path);

    if (!SpeechReady(request.sampleRate, "advtwk2 voices")) return kExitWriteFailed;
    SpeechEngine engine;
    VoiceFilesOptions options;
    options.folder = request.folder;
    options.force = request.force;
    options.sampleRate = request.sampleRate;
    int written = 0, present = 0;
    bool unsaid = false, failed = false;
    // The paths are distinct already: one result for each, in their order.
    std::vector<VoiceFileResult> results = WriteVoiceFiles(engine, table, paths, options);
    for (size_t k = 0; k < results.size(); ++k) {
        const VoiceFileResult& r = results[k];
        switch (r.outcome) {
            case VoiceFileOutcome::Written: ++written; continue;
            case VoiceFileOutcome::Present: ++present; continue;
            case VoiceFileOutcome::Refused:
            case VoiceFileOutcome::NoPhrase: unsaid = true; break;
            case VoiceFileOutcome::Failed: failed = true; break;
        }
        if (r.message.empty()) continue;  // a library already named
        // Refused, without a phrase or not written: told with the line that plays it.
        std::fprintf(stderr, "advtwk2: %s:%d: %s: %s\n", scriptPath.c_str(), plays[firsts[k]].line,
                     QuotedInput(r.path).c_str(), r.message.c_str());
    }
    std::printf("%d sound files written, %d already in %s\n", written, present, request.folder.c_str());
    if (failed) return kExitWriteFailed;
    return unsaid ? kExitRefusedFlight : kExitSuccess;
}

static int UsageError(const std::string& message) {
    std::fprintf(stderr, "advtwk2: %s (try 'advtwk2 voices --help')\n", message.c_str());
    return kExitUsage;
}

int RunVoicesCommand(int argc, char** argv) {
    ExpandedArguments expanded;
    ExpandArguments(argc, argv, {"-o", "--output", "--phrases", "--rate"}, &expanded);
    argc = expanded.argc();
    argv = expanded.argv.data();
    std::string scriptPath;
    VoicesRequest request;
    bool operandsOnly = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (operandsOnly || !IsOptionWord(arg)) {
            if (!scriptPath.empty()) return UsageError("expected one script");
            scriptPath = arg;
        } else if (arg == "--") {
            operandsOnly = true;
        } else if (arg == "-h" || arg == "--help") {
            std::fputs(kVoicesUsage, stdout);
            return kExitSuccess;
        } else if (arg == "-o" || arg == "--output") {
            if (!hasValue) return UsageError(arg + " needs a folder");
            request.folder = argv[++i];
        } else if (arg == "--phrases") {
            if (!hasValue) return UsageError("--phrases needs a file");
            request.phrases = argv[++i];
        } else if (arg == "--rate") {
            if (!hasValue || !ParseSampleRate(argv[i + 1], &request.sampleRate))
                return UsageError("--rate needs a number from 8000 to 96000");
            ++i;
        } else if (arg == "--force") {
            request.force = true;
        } else {
            return UsageError(UnknownOptionMessage(arg, {"--help", "--force"}));
        }
    }
    if (scriptPath.empty()) return UsageError("expected a script");
    if (request.folder.empty()) return UsageError("expected -o DIR");
    if (request.phrases.empty()) request.phrases = DefaultPhraseTable();
    if (request.phrases.empty())
        return UsageError("no host folder with system/twk2_0.txt found beside the program, so no "
                          "phrase table: give --phrases FILE");
    return MakeScriptVoices(scriptPath, request);
}
