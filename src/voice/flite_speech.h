// Speech from flite's library (libflite1), the second engine a phrase table may name:
// `SPEAKER flite:VOICE`.
#pragma once

#include <string>
#include <vector>

// The words in flite's voice name, as samples from -1 to 1 at *sampleRate (the voice's
// own: 16,000 Hz, or 8,000 for kal). The library and the voice are loaded at their first
// use and kept; false with *error (the library, its package and the reason) when they
// cannot be loaded or the synthesis fails. flite is deterministic: the same words give
// the same samples.
bool FliteSpeak(const std::string& voice, const std::string& words, std::vector<float>* samples, int* sampleRate,
                std::string* error);
