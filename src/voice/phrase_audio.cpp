// From a phrase to the samples of its sound file.
#include "voice/phrase_audio.h"

#include <cmath>

#include "text/quoted_input.h"
#include "voice/loudness.h"
#include "voice/radio_filter.h"
#include "voice/resample.h"

// The synthesiser's output brought to one peak before the radio channel, whose
// compressor works on an absolute level.
// False, the samples untouched, when they are silent.
static bool Level(std::vector<float>* samples, float peak) {
    float highest = 0;
    for (float s : *samples) highest = std::fmax(highest, std::fabs(s));
    if (highest <= 0) return false;
    for (float& s : *samples) s *= peak / highest;
    return true;
}

uint32_t NoiseSeed(const Phrase& phrase) {
    uint32_t hash = 2166136261u;  // FNV-1a
    // The bar keeps speaker "ab" with words "c" apart from speaker "a" with words "bc".
    for (char c : phrase.speaker + "|" + phrase.words) {
        // Without the cast, a byte above 0x7F could be sign-extended where char is signed, and the
        // seed would differ between platforms.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

bool RenderPhrase(SpeechEngine& engine, const Phrase& phrase, int sampleRate,
                  std::vector<float>* samples, std::string* error) {
    SpeakerVoice resolved;
    if (!ResolveVoice(phrase.speaker, phrase.engineVoice, &resolved)) {
        *error = "unknown speaker " + QuotedInput(phrase.speaker + " " + phrase.engineVoice);
        return false;
    }
    return RenderVoice(engine, resolved, phrase.words, phrase.continuing, NoiseSeed(phrase), sampleRate, samples,
                       error);
}

bool RenderVoice(SpeechEngine& engine, const SpeakerVoice& voice, const std::string& words, bool continuing,
                 uint32_t seed, int sampleRate, std::vector<float>* samples, std::string* error) {
    if (words.size() > kMaxPhraseBytes) {
        *error = "the phrase " + QuotedInput(words) + " has " + std::to_string(words.size()) +
                 " bytes; at most " + std::to_string(kMaxPhraseBytes) + " are spoken";
        return false;
    }
    std::vector<float> spoken;
    if (!Speak(engine, voice, words, &spoken, error, continuing)) return false;
    if (spoken.empty()) {
        *error = std::string(voice.fliteVoice ? "flite" : "espeak-ng") + " made no sound of " + QuotedInput(words);
        return false;
    }
    // A phrase of silence (a comma, a pause in a sentence) stays silence: no carrier
    // and no levelling, which would raise the noise to a voice's loudness.
    if (!Level(&spoken, 0.7f)) return Resample(spoken, kSpeechRate, sampleRate, samples, error);
    if (voice.radio) ApplyRadioSound(&spoken, kSpeechRate, seed);
    // Levelled at the file's own rate, where its true peak is what a player will meet.
    return Resample(spoken, kSpeechRate, sampleRate, samples, error) && LevelLoudness(samples, sampleRate, error);
}
