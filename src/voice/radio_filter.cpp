// Band-pass and noise of the radio sound, and the hiss of a quiet frequency; the sections are the audio cookbook's
// Butterworth biquads (Q = 1/sqrt 2).
#include "voice/radio_filter.h"

#include <cmath>

static const double kPi = 3.14159265358979323846;
static const double kButterworthQ = 0.70710678118654752;

Biquad HighPassSection(double cutoffHz, double sampleRate) {
    double w = 2 * kPi * cutoffHz / sampleRate;
    double alpha = std::sin(w) / (2 * kButterworthQ);
    double c = std::cos(w);
    double a0 = 1 + alpha;
    Biquad s{};
    s.b0 = (1 + c) / 2 / a0;
    s.b1 = -(1 + c) / a0;
    s.b2 = (1 + c) / 2 / a0;
    s.a1 = -2 * c / a0;
    s.a2 = (1 - alpha) / a0;
    return s;
}

Biquad LowPassSection(double cutoffHz, double sampleRate) {
    double w = 2 * kPi * cutoffHz / sampleRate;
    double alpha = std::sin(w) / (2 * kButterworthQ);
    double c = std::cos(w);
    double a0 = 1 + alpha;
    Biquad s{};
    s.b0 = (1 - c) / 2 / a0;
    s.b1 = (1 - c) / a0;
    s.b2 = (1 - c) / 2 / a0;
    s.a1 = -2 * c / a0;
    s.a2 = (1 - alpha) / a0;
    return s;
}

double RunBiquad(Biquad* s, double x) {
    double y = s->b0 * x + s->b1 * s->x1 + s->b2 * s->x2 - s->a1 * s->y1 - s->a2 * s->y2;
    s->x2 = s->x1;
    s->x1 = x;
    s->y2 = s->y1;
    s->y1 = y;
    return y;
}

void ApplyRadioSound(std::vector<float>* samples, int sampleRate, uint32_t seed) {
    Biquad sections[4] = {HighPassSection(300, sampleRate), HighPassSection(300, sampleRate),
                          LowPassSection(3400, sampleRate), LowPassSection(3400, sampleRate)};
    uint32_t state = seed ? seed : 1;
    const double noiseLevel = 0.01;
    for (float& sample : *samples) {
        // xorshift32: a fixed sequence, the same on every platform. The noise goes
        // through the filter too, as a radio's hiss does.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        double y = sample + (static_cast<double>(state) / 4294967295.0 * 2 - 1) * noiseLevel;
        for (Biquad& s : sections) y = RunBiquad(&s, y);
        sample = static_cast<float>(y);
    }
}

std::vector<float> RadioHiss(size_t count, int sampleRate, uint32_t seed) {
    Biquad sections[4] = {HighPassSection(300, sampleRate), HighPassSection(300, sampleRate),
                          LowPassSection(3400, sampleRate), LowPassSection(3400, sampleRate)};
    std::vector<float> hiss(count);
    uint32_t state = seed ? seed : 1;
    const double fade = 0.020 * sampleRate;
    for (size_t i = 0; i < count; ++i) {
        state ^= state << 13;  // xorshift32, as above
        state ^= state >> 17;
        state ^= state << 5;
        double edge = std::fmin(static_cast<double>(i), static_cast<double>(count - i)) / fade;
        double y = 0.1 * std::fmin(1.0, edge) * (static_cast<double>(state) / 4294967295.0 * 2 - 1);
        for (Biquad& s : sections) y = RunBiquad(&s, y);
        hiss[i] = static_cast<float>(y);
    }
    return hiss;
}
