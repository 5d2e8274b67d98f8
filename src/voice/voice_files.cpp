// The loop of the voices command: for each sound path, check it, find its file, speak
// its phrase and write it.
#include "voice/voice_files.h"

#include <set>

#include "voice/phrase_audio.h"
#include "voice/sound_folder.h"
#include "voice/sound_paths.h"
#include "voice/wave_file.h"

// Drops repeated paths, then takes each remaining one through splitting, lookup, phrase search,
// rendering, encoding and writing. MakeOne returns at the first step that settles the outcome, and
// WriteVoiceFiles collects its results, so a path that fails does not stop those after it.
std::vector<std::string> DistinctSoundPaths(const std::vector<std::string>& paths) {
    std::vector<std::string> distinct;
    for (size_t i : FirstOfEachSoundFile(paths)) distinct.push_back(paths[i]);
    return distinct;
}

// A path checked before anything is spoken: its result when it is done with (refused,
// present, without a phrase), else the phrase to speak and where it goes.
struct PlannedFile {
    VoiceFileResult result;
    bool toSpeak = false;
    std::vector<std::string> elements;
    Phrase phrase;
};

static PlannedFile Plan(const PhraseTable& table, const std::string& path, const VoiceFilesOptions& options) {
    PlannedFile planned;
    planned.result = {path, VoiceFileOutcome::Written, ""};
    std::string problem;
    if (!SplitSoundPath(path, &planned.elements, &problem)) {
        planned.result = {path, VoiceFileOutcome::Refused, problem};
        return planned;
    }
    SoundFileState state = FindSoundFile(options.folder, planned.elements, &problem);
    if (state == SoundFileState::Unusable) planned.result = {path, VoiceFileOutcome::Failed, problem};
    else if (state == SoundFileState::Present && !options.force) planned.result = {path, VoiceFileOutcome::Present, ""};
    else if (!FindSpokenPhrase(table, path, &planned.phrase))
        planned.result = {path, VoiceFileOutcome::NoPhrase, "no phrase in the phrase table"};
    else planned.toSpeak = true;
    // Known to be writable before anything is spoken: speaking takes far longer than
    // opening, and a name the system refuses should cost no speech.
    if (planned.toSpeak && !ProbeSoundFile(options.folder, planned.elements, &problem)) {
        planned.result = {path, VoiceFileOutcome::Failed, problem};
        planned.toSpeak = false;
    }
    return planned;
}

static VoiceFileResult MakeOne(SpeechEngine& engine, const PlannedFile& planned, const VoiceFilesOptions& options) {
    const std::string& path = planned.result.path;
    std::string problem;
    SoundFileOutput output;
    if (!OpenSoundFile(options.folder, planned.elements, &output, &problem))
        return {path, VoiceFileOutcome::Failed, problem};
    std::vector<float> samples;
    if (!RenderPhrase(engine, planned.phrase, options.sampleRate, &samples, &problem))
        return {path, VoiceFileOutcome::Failed, problem};
    std::string wave;
    if (!EncodeWave(samples, options.sampleRate, &wave, &problem) || !FinishSoundFile(&output, wave, &problem))
        return {path, VoiceFileOutcome::Failed, problem};
    return {path, VoiceFileOutcome::Written, ""};
}

std::vector<VoiceFileResult> WriteVoiceFiles(SpeechEngine& engine, const PhraseTable& table,
                                             const std::vector<std::string>& paths,
                                             const VoiceFilesOptions& options) {
    std::vector<PlannedFile> planned;
    for (const std::string& path : DistinctSoundPaths(paths)) planned.push_back(Plan(table, path, options));
    // Every phrase to speak at once, on all cores; the files are then made in order.
    std::vector<SpeechRequest> ahead;
    for (const PlannedFile& p : planned)
        if (SpeakerVoice voice; p.toSpeak && ResolveVoice(p.phrase.speaker, p.phrase.engineVoice, &voice))
            ahead.push_back({voice, p.phrase.words, p.phrase.continuing});
    SpeakAhead(engine, ahead);
    std::vector<VoiceFileResult> results;
    std::set<std::string> told;  // an engine that cannot be loaded or started is named once
    for (const PlannedFile& p : planned) {
        results.push_back(p.toSpeak ? MakeOne(engine, p, options) : p.result);
        VoiceFileResult& r = results.back();
        const bool engineFault = r.message.find("library cannot be loaded") != std::string::npos ||
                                 r.message.find("could not start") != std::string::npos;
        if (r.outcome == VoiceFileOutcome::Failed && engineFault && !told.insert(r.message).second)
            r.message.clear();
    }
    return results;
}
