// A phrase made audible: spoken, levelled, given the radio sound when its speaker is a
// controller, and brought to the file's sample rate.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "voice/phrase_table.h"
#include "voice/speech.h"

// The samples of phrase at sampleRate; false with *error when it cannot be made.
bool RenderPhrase(SpeechEngine& engine, const Phrase& phrase, int sampleRate,
                  std::vector<float>* samples, std::string* error);

// The seed of a phrase's radio noise: fixed by its speaker and words.
uint32_t NoiseSeed(const Phrase& phrase);
