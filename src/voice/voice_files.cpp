// The loop of the voices command: for each sound path, check it, find its file, speak
// its phrase and write it.
#include "voice/voice_files.h"

#include "voice/phrase_audio.h"
#include "voice/sound_folder.h"
#include "voice/sound_paths.h"
#include "voice/wave_file.h"

std::vector<std::string> DistinctSoundPaths(const std::vector<std::string>& paths) {
    std::vector<std::string> distinct;
    for (size_t i : FirstOfEachSoundFile(paths)) distinct.push_back(paths[i]);
    return distinct;
}

static VoiceFileResult MakeOne(SpeechEngine& engine, const PhraseTable& table, const std::string& path,
                               const VoiceFilesOptions& options) {
    std::vector<std::string> elements;
    std::string problem;
    if (!SplitSoundPath(path, &elements, &problem)) return {path, VoiceFileOutcome::Refused, problem};
    SoundFileState state = FindSoundFile(options.folder, elements, &problem);
    if (state == SoundFileState::Unusable) return {path, VoiceFileOutcome::Failed, problem};
    if (state == SoundFileState::Present && !options.force) return {path, VoiceFileOutcome::Present, ""};
    Phrase phrase;
    if (!FindSpokenPhrase(table, path, &phrase))
        return {path, VoiceFileOutcome::NoPhrase, "no phrase in the phrase table"};
    // Known to be writable before it is spoken: speaking takes far longer than opening.
    SoundFileOutput output;
    if (!OpenSoundFile(options.folder, elements, &output, &problem)) return {path, VoiceFileOutcome::Failed, problem};
    std::vector<float> samples;
    if (!RenderPhrase(engine, phrase, options.sampleRate, &samples, &problem))
        return {path, VoiceFileOutcome::Failed, problem};
    std::string wave;
    if (!EncodeWave(samples, options.sampleRate, &wave, &problem) || !FinishSoundFile(&output, wave, &problem))
        return {path, VoiceFileOutcome::Failed, problem};
    return {path, VoiceFileOutcome::Written, ""};
}

std::vector<VoiceFileResult> WriteVoiceFiles(SpeechEngine& engine, const PhraseTable& table,
                                             const std::vector<std::string>& paths,
                                             const VoiceFilesOptions& options) {
    std::vector<VoiceFileResult> results;
    for (const std::string& path : DistinctSoundPaths(paths))
        results.push_back(MakeOne(engine, table, path, options));
    return results;
}
