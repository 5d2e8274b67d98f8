// A pitch (F0) estimator for measuring synthesised speech: the normalised
// autocorrelation of 30 ms frames, and the pitch at a word's end against its median.
#pragma once

#include <vector>

struct PitchFrame {
    double seconds;  // the frame's centre
    double hertz;    // its F0, 0 when the frame is not voiced
};

// The F0 of every 30 ms frame, 10 ms apart, searched from 60 to 400 Hz. A frame is voiced
// when its energy is above a fiftieth of the loudest frame's and its autocorrelation
// peak reaches 0.6 of the frame's energy.
std::vector<PitchFrame> TrackPitch(const std::vector<float>& samples, int sampleRate);

// The median F0 of the voiced frames in the last `seconds` of voicing (the last voiced
// frame's centre and those up to `seconds` before it) over the median F0 of every voiced
// frame: under 1 when the pitch falls at the end. 0 when no frame is voiced.
double EndPitchRatio(const std::vector<PitchFrame>& track, double seconds);
