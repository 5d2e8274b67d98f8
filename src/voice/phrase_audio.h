// A phrase made audible: spoken, given the radio channel when its speaker is a
// controller, brought to the file's sample rate and levelled to -18 LUFS.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "voice/phrase_table.h"
#include "voice/speech.h"

// The longest phrase spoken, in bytes: far above any sentence of radio telephony (the
// sample table's longest is 149), and a bound on the speech of a phrase whose words
// come from a captured file name or an outside table.
constexpr size_t kMaxPhraseBytes = 1000;

// The samples of phrase at sampleRate; false with *error when it cannot be made (a
// phrase longer than kMaxPhraseBytes among the reasons).
bool RenderPhrase(SpeechEngine& engine, const Phrase& phrase, int sampleRate,
                  std::vector<float>* samples, std::string* error);

// The same for the words of a phrase in a voice already resolved (RenderPhrase resolves
// the phrase's speaker), said as the middle of a call when continuing (as Speak's), given
// the radio channel when voice.radio says so; seed is the channel noise's (NoiseSeed).
bool RenderVoice(SpeechEngine& engine, const SpeakerVoice& voice, const std::string& words, bool continuing,
                 uint32_t seed, int sampleRate, std::vector<float>* samples, std::string* error);

// The seed of a phrase's radio noise: fixed by its speaker and words.
uint32_t NoiseSeed(const Phrase& phrase);
