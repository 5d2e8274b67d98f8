// Levelling a sound to one loudness: ITU-R BS.1770-4 integrated loudness and true peak,
// measured by libebur128.
#pragma once

#include <string>
#include <vector>

// The loudness every sound file is brought to, and the true peak none passes.
constexpr double kTargetLufs = -18.0;
constexpr double kTruePeakCeilingDbtp = -1.0;
// A sound shorter than this is measured padded with silence to this length, as the
// gate of BS.1770 needs 400 ms blocks and a short word would otherwise be over-counted.
constexpr double kShortestMeasuredSeconds = 1.2;

struct LoudnessReading {
    double lufs;       // integrated; -HUGE_VAL for silence
    double truePeakDb;  // dBTP
};

// The integrated loudness and true peak of samples (mono, -1 to 1) at sampleRate, padded
// as above; false with *error when libebur128 cannot be loaded or fails.
bool MeasureLoudness(const std::vector<float>& samples, int sampleRate, LoudnessReading* reading,
                     std::string* error);

// Brings samples to kTargetLufs with their true peak under kTruePeakCeilingDbtp: a gain,
// and where the peaks would pass the ceiling a look-ahead limiter, then the gain again.
// Silence stays silent. Deterministic: the same samples give the same result.
bool LevelLoudness(std::vector<float>* samples, int sampleRate, std::string* error);
