// The sound of a voice heard over a VHF AM radio: the transmitter's compression and
// clipping, the receiver's noise with its squelch tail, and the voice band of 300 to
// 3,000 Hz.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Second-order filter section (direct form I).
struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// The sections of a Butterworth filter of order (even) at cutoffHz, high-pass or
// low-pass: the audio cookbook's biquads with the pole pairs' own Q values, so that the
// cascade falls 6 dB an octave for each order outside the band.
std::vector<Biquad> ButterworthSections(int order, double cutoffHz, double sampleRate, bool highPass);
double RunBiquad(Biquad* section, double x);

// The radio's band alone, in place: 8th-order high-pass at 300 Hz (48 dB an octave) and
// 16th-order low-pass at 3,000 Hz (96 dB an octave: the band above 3.4 kHz is then more
// than 25 dB under the voice band).
void ApplyRadioBand(std::vector<float>* samples, int sampleRate);

// The length of the squelch tail added after a transmission, in seconds.
constexpr double kSquelchTailSeconds = 0.12;

// A transmission over the radio, in place: compressed and softly clipped as a
// transmitter's modulation limiter does, the receiver's noise bed added while the
// carrier is on and a louder burst of it for kSquelchTailSeconds after (the samples grow
// by that much), then the whole through ApplyRadioBand. The noise is a fixed
// pseudo-random sequence started at seed, so the same input gives the same output.
void ApplyRadioSound(std::vector<float>* samples, int sampleRate, uint32_t seed);

// count samples of the receiver's hiss as a squelch opening without a carrier gives it:
// noise at about -30 dBFS through ApplyRadioBand, faded in and out over 20 ms; the same
// seed gives the same samples.
std::vector<float> RadioHiss(size_t count, int sampleRate, uint32_t seed);
