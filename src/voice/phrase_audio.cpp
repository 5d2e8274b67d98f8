// From a phrase to the samples of its sound file.
#include "voice/phrase_audio.h"

#include <cmath>

#include "text/quoted_input.h"
#include "voice/radio_filter.h"
#include "voice/resample.h"

// Every phrase peaks at the same level, so that voices sound equally loud.
static void Level(std::vector<float>* samples, float peak) {
    float highest = 0;
    for (float s : *samples) highest = std::fmax(highest, std::fabs(s));
    if (highest <= 0) return;
    for (float& s : *samples) s *= peak / highest;
}

uint32_t NoiseSeed(const Phrase& phrase) {
    uint32_t hash = 2166136261u;  // FNV-1a
    for (char c : phrase.speaker + "|" + phrase.words) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

bool RenderPhrase(SpeechEngine& engine, const Phrase& phrase, int sampleRate,
                  std::vector<float>* samples, std::string* error) {
    const SpeakerVoice* voice = FindSpeaker(phrase.speaker);
    if (!voice) {
        *error = "unknown speaker " + QuotedInput(phrase.speaker);
        return false;
    }
    if (phrase.words.size() > kMaxPhraseBytes) {
        *error = "the phrase " + QuotedInput(phrase.words) + " has " + std::to_string(phrase.words.size()) +
                 " bytes; at most " + std::to_string(kMaxPhraseBytes) + " are spoken";
        return false;
    }
    std::vector<float> spoken;
    if (!Speak(engine, *voice, phrase.words, &spoken, error)) return false;
    if (spoken.empty()) {
        *error = "espeak-ng made no sound of " + QuotedInput(phrase.words);
        return false;
    }
    Level(&spoken, 0.7f);
    if (voice->radio) {
        ApplyRadioSound(&spoken, kSpeechRate, NoiseSeed(phrase));
        Level(&spoken, 0.7f);
    }
    return Resample(spoken, kSpeechRate, sampleRate, samples, error);
}
