// Making the sound files a script plays and lacks, under one sound folder.
#pragma once

#include <string>
#include <vector>

#include "voice/phrase_table.h"
#include "voice/speech.h"

enum class VoiceFileOutcome { Written, Present, Refused, NoPhrase, Failed };

struct VoiceFileResult {
    std::string path;  // as the script writes it
    VoiceFileOutcome outcome;
    std::string message;  // why it was refused or failed
};

struct VoiceFilesOptions {
    std::string folder;  // the sound folder: the script's relative paths are mapped under it
    bool force = false;  // rewrite files that exist
    int sampleRate = 22050;
};

// The paths named twice, ignoring case and separator, stay once, first one first.
std::vector<std::string> DistinctSoundPaths(const std::vector<std::string>& paths);

// One result per distinct path, in the order of paths: missing files (every file when
// options.force) are spoken and written; a path that could leave the folder is refused;
// a path with no phrase is reported and nothing is guessed for it. A speech library that
// cannot be loaded fails each of its files, its message given with the first alone (the
// others' messages are empty).
std::vector<VoiceFileResult> WriteVoiceFiles(SpeechEngine& engine, const PhraseTable& table,
                                             const std::vector<std::string>& paths,
                                             const VoiceFilesOptions& options);
