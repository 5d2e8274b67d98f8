// Speech from espeak-ng's library: words in a speaker's voice as samples.
#pragma once

#include <string>
#include <vector>

#include "voice/speakers.h"

// The synthesiser's own rate; every sample this module returns is at this rate.
constexpr int kSpeechRate = 22050;

// Checks once that espeak-ng can start; each phrase is then spoken by a synthesiser of
// its own (see Speak).
struct SpeechEngine {
    bool ready = false;
    std::string error;  // why it is not ready
    SpeechEngine();
};

// The words spoken by voice, as samples from -1 to 1 at kSpeechRate; false with *error
// when the synthesiser fails.
bool Speak(SpeechEngine& engine, const SpeakerVoice& voice, const std::string& words,
           std::vector<float>* samples, std::string* error);
