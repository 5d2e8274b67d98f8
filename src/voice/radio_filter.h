// The sound of a voice heard over a VHF AM radio: the transmitter's compression and
// clipping, the receiver's noise bed while the carrier is on, the squelch tail when it
// drops, and the voice band of 300 to 3,000 Hz.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Second-order filter section (direct form I).
struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// One high-pass or low-pass section of the audio cookbook at cutoffHz with quality q.
Biquad FilterSection(double cutoffHz, double sampleRate, double q, bool highPass);
// The sections of a Butterworth filter of order (even) at cutoffHz, high-pass or
// low-pass: cookbook sections with the pole pairs' own Q values, so that the cascade is
// 3 dB down at the cutoff and falls 6 dB an octave for each order outside the band.
std::vector<Biquad> ButterworthSections(int order, double cutoffHz, double sampleRate, bool highPass);
double RunBiquad(Biquad* section, double x);

// The radio's band alone, in place: 8th-order high-pass at 300 Hz (48 dB an octave) and
// 16th-order low-pass at 3,000 Hz (96 dB an octave: white noise above 3.4 kHz comes out
// more than 25 dB under the voice band).
void ApplyRadioBand(std::vector<float>* samples, int sampleRate);

// A transmission over the radio, in place: compressed and softly clipped as a
// transmitter's modulation limiter does, the receiver's noise bed added for as long as
// the carrier is on (the whole of the samples, opening and closing over 5 ms), then the
// whole through ApplyRadioBand. The noise is a fixed pseudo-random sequence started at
// seed, so the same input gives the same output. The samples keep their length: a
// sound file cannot know whether it ends a transmission, so the squelch tail is added
// where one ends (SquelchTail).
void ApplyRadioSound(std::vector<float>* samples, int sampleRate, uint32_t seed);

// count samples of the receiver's noise bed alone, as it is heard under the carrier
// between the sound files of one transmission: the level ApplyRadioSound adds, through
// the radio's band. The same seed gives the same samples.
std::vector<float> CarrierBed(size_t count, int sampleRate, uint32_t seed);

// The length of the squelch tail heard when a transmission ends, in seconds.
constexpr double kSquelchTailSeconds = 0.12;

// The squelch tail after a transmission: the receiver's noise, some 14 dB louder than
// its bed under the carrier, dying away over its last 40 ms, through the radio's band;
// kSquelchTailSeconds long. The same seed gives the same samples.
std::vector<float> SquelchTail(int sampleRate, uint32_t seed);

// count samples of the receiver's hiss, heard in a quiet stretch between transmissions:
// noise at about -30 dBFS from its own fixed pseudo-random sequence started at seed,
// faded in and out over 20 ms, through the radio's band; the same seed gives the same
// samples.
std::vector<float> RadioHiss(size_t count, int sampleRate, uint32_t seed);
