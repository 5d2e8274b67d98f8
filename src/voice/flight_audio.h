// The sounds of a whole previewed flight in one track: each sound played, in order,
// with pauses that follow the script's timing, shortened where the flight is quiet.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "voice/phrase_table.h"
#include "voice/speech.h"

struct TimedSound {
    double time;  // simulated seconds
    std::string path;
    int transmission = -1;  // the transmission the script marks it in, by number; -1 unmarked
};

// Silence between sounds played at the same simulated moment, in seconds.
constexpr double kSameMomentPause = 0.08;
// A wait is heard as it is, at least kShortestWaitPause and at most kLongestWaitPause,
// so that a reply after a short wait sounds like a reply; a wait longer than kQuietAfter
// is a quiet stretch of the flight: kQuietPause of silence with a short radio hiss
// (kHissSeconds from kHissAt), so that the next call is heard as a new one.
constexpr double kShortestWaitPause = 0.3;
constexpr double kLongestWaitPause = 3.0;
constexpr double kQuietAfter = 10.0;
constexpr double kQuietPause = 3.5;
constexpr double kHissAt = 1.5;
constexpr double kHissSeconds = 0.25;

// The pause before a sound played sinceLast simulated seconds after the one before, in
// seconds; *hiss tells whether it holds the hiss of a quiet stretch.
double PauseBefore(double sinceLast, bool* hiss);

// The bound of a flight's track as it is held: 1 GiB of samples (2^28, a WAVE file of
// 512 MiB; 3 h 22 min at 22050 samples a second). A flight that would pass it gets no
// track, so a script that plays in a loop cannot take the memory of the machine.
constexpr size_t kMaxFlightTrackBytes = size_t{1} << 30;
constexpr size_t kMaxFlightTrackSamples = kMaxFlightTrackBytes / sizeof(float);

// The track at sampleRate. The files of one transmission over the radio (the radio
// speakers' sounds in a row of one transmission the script marks, or of one moment where
// it marks none) are joined by the carrier's noise bed, and the squelch tail follows
// where it ends. A path without a phrase is left out and listed in *unsaid
// (once each); false with *error when speech fails or the track would pass maxSamples.
bool RenderFlightAudio(SpeechEngine& engine, const PhraseTable& table, const std::vector<TimedSound>& sounds,
                       int sampleRate, std::vector<float>* track, std::vector<std::string>* unsaid,
                       std::string* error, size_t maxSamples = kMaxFlightTrackSamples);
