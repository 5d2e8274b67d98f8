// The sounds of a whole previewed flight in one track: each sound played, in order,
// with short pauses where the script waited.
#pragma once

#include <cstddef>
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

// The bound of a flight's track as it is held: 1 GiB of samples (2^28, a WAVE file of
// 512 MiB; 3 h 22 min at 22050 samples a second). A flight that would pass it gets no
// track, so a script that plays in a loop cannot take the memory of the machine.
constexpr size_t kMaxFlightTrackBytes = size_t{1} << 30;
constexpr size_t kMaxFlightTrackSamples = kMaxFlightTrackBytes / sizeof(float);

// The track at sampleRate. A path without a phrase is left out and listed in *unsaid
// (once each); false with *error when speech fails or the track would pass maxSamples.
bool RenderFlightAudio(SpeechEngine& engine, const PhraseTable& table, const std::vector<TimedSound>& sounds,
                       int sampleRate, std::vector<float>* track, std::vector<std::string>* unsaid,
                       std::string* error, size_t maxSamples = kMaxFlightTrackSamples);
