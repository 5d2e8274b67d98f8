// Speech from flite's library (libflite1): every speaker's default voice, and the voice a
// phrase table names as `SPEAKER flite:VOICE`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A flite voice and how a speaker changes it.
struct FliteSettings {
    std::string voice;    // slt, rms, awb, kal or kal16
    double pitch = 1;     // the voice's own pitch times this
    double stretch = 1;   // its durations times this: above 1 slower
    double scale = 1;     // its pitch and formants times this: played at its rate times this
};

// The words in flite's voice settings.voice, changed as settings say, as 16-bit samples at
// *sampleRate (the voice's own, 16,000 Hz or 8,000 for kal, times settings.scale).
// A phrase without a letter or digit is 10 ms of silence. The library and the voice are
// loaded at their first use and kept; false with *error (the library, its package and
// the reason) when they cannot be loaded or the synthesis fails. flite is deterministic:
// the same words and settings give the same samples.
//
// continuing: the words are said as the middle of a call, not its end. flite gives a
// phrase's last word the falling pitch and the lengthening of a finished statement (and
// punctuation does not change it), so the words are spoken with one more word after them
// and only their own samples are kept: up to 20 ms after the end of their last sound,
// faded to zero over those 20 ms so that the cut does not click. Only for the voices
// whose last word falls so (rms, awb); the others say the words whole either way.
bool FliteSpeak(const FliteSettings& settings, const std::string& words, bool continuing,
                std::vector<int16_t>* samples, int* sampleRate, std::string* error);

// The word spoken after continuing words and cut away. Chosen by measuring the pitch at
// the words' end (docs/voices.md): its first sound, h, takes its shape from the vowel
// around it, so it colours the end of the word before it least.
extern const char kFliteFollowingWord[];
