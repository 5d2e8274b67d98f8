// The sound of a voice heard over the radio: band-limited to 300-3,400 Hz with a little
// noise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Second-order filter section (direct form I).
struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

Biquad HighPassSection(double cutoffHz, double sampleRate);
Biquad LowPassSection(double cutoffHz, double sampleRate);
double RunBiquad(Biquad* section, double x);

// Filters samples in place: two high-pass sections at 300 Hz and two low-pass sections
// at 3,400 Hz (Butterworth, 24 dB an octave each side), after adding noise at about
// -40 dB from a fixed pseudo-random sequence started at seed, so the same input gives
// the same output.
void ApplyRadioSound(std::vector<float>* samples, int sampleRate, uint32_t seed);

// count samples of the receiver's hiss, heard in a quiet stretch between transmissions:
// noise at about -30 dBFS from its own fixed pseudo-random sequence started at seed,
// faded in and out over 20 ms, through the same band-pass; the same seed gives the same
// samples.
std::vector<float> RadioHiss(size_t count, int sampleRate, uint32_t seed);
