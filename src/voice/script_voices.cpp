// Making the sound files a script plays and its sound folder lacks, the step of voices
// and of generate --voices: the script and the phrase table read, the speech made
// ready, the files written, each problem told on standard error with the script's line.
#include "voice/script_voices.h"

#include <cstdio>
#include <vector>

#include "adventure/play_paths.h"
#include "files/whole_file.h"
#include "text/quoted_input.h"
#include "voice/phrase_table.h"
#include "voice/sound_paths.h"
#include "voice/speech.h"
#include "voice/voice_files.h"
#include "voice/voice_libraries.h"

VoicesEnd LoadPhraseTable(const std::string& path, PhraseTable* table) {
    std::string text, error;
    if (!ReadWholeFile(path, &text, &error)) {
        std::fprintf(stderr, "advtwk2: %s: cannot read: %s\n", path.c_str(), error.c_str());
        return VoicesEnd::Unreadable;
    }
    std::vector<PhraseTableError> errors;
    *table = ParsePhraseTable(text, &errors);
    for (const PhraseTableError& e : errors)
        std::fprintf(stderr, "advtwk2: %s:%d: %s\n", path.c_str(), e.line, e.message.c_str());
    return errors.empty() ? VoicesEnd::Done : VoicesEnd::Refused;
}

bool SpeechReady(int sampleRate, const std::string& prefix) {
    std::string error;
    if ((sampleRate == kSpeechRate || LoadResampleLibrary(&error)) && LoadLoudnessLibrary(&error)) return true;
    std::fprintf(stderr, "%s: %s\n", prefix.c_str(), error.c_str());
    return false;
}

VoicesEnd MakeScriptVoices(const std::string& scriptArgument, const VoicesRequest& request) {
    // "-" is the script on standard input, named so in the messages, as check does.
    const bool fromInput = scriptArgument == "-";
    const std::string scriptPath = fromInput ? "standard input" : scriptArgument;
    std::string script, error;
    if (!ReadWholeFile(fromInput ? "/dev/stdin" : scriptArgument, &script, &error)) {
        std::fprintf(stderr, "advtwk2: %s: cannot read: %s\n", scriptPath.c_str(), error.c_str());
        return VoicesEnd::Unreadable;
    }
    PhraseTable table;
    VoicesEnd loaded = LoadPhraseTable(request.phrases, &table);
    if (loaded != VoicesEnd::Done) return loaded;
    std::vector<PlayPath> plays = CollectPlayPaths(script);
    std::vector<std::string> allPaths;
    for (const PlayPath& p : plays) allPaths.push_back(p.path);
    // Each file once, for its first PLAY: a file that cannot be made is told with that line.
    std::vector<size_t> firsts = FirstOfEachSoundFile(allPaths);
    std::vector<std::string> paths;
    for (size_t i : firsts) paths.push_back(plays[i].path);

    if (!SpeechReady(request.sampleRate, "advtwk2 voices")) return VoicesEnd::NotWritten;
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
    if (failed) return VoicesEnd::NotWritten;
    return unsaid ? VoicesEnd::Refused : VoicesEnd::Done;
}

