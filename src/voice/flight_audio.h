// The sounds of a whole previewed flight in one track: each sound played, in order,
// with short pauses where the script waited.
#pragma once

#include <string>
#include <vector>

#include "voice/phrase_table.h"
#include "voice/speech.h"

struct TimedSound {
    double time;  // simulated seconds
    std::string path;
};

// Silence between sounds played at the same simulated moment, and in place of any wait.
constexpr double kSameMomentPause = 0.08;
constexpr double kWaitPause = 0.6;

// The track at sampleRate. A path without a phrase is left out and listed in *unsaid
// (once each); false with *error when speech fails.
bool RenderFlightAudio(SpeechEngine& engine, const PhraseTable& table, const std::vector<TimedSound>& sounds,
                       int sampleRate, std::vector<float>* track, std::vector<std::string>* unsaid,
                       std::string* error);
