// A VHF AM voice channel: compressor and limiter, noise bed and squelch tail, band-pass.
// Written here because no library at hand has these as a deterministic in-memory effect
// chain; the filter sections are the audio cookbook's (bilinear, cutoff prewarped).
#include "voice/radio_filter.h"

#include <cmath>

static const double kPi = 3.14159265358979323846;

Biquad FilterSection(double cutoffHz, double sampleRate, double q, bool highPass) {
    double w = 2 * kPi * cutoffHz / sampleRate;
    double alpha = std::sin(w) / (2 * q);
    double c = std::cos(w);
    double a0 = 1 + alpha;
    Biquad s{};
    double edge = highPass ? (1 + c) / 2 : (1 - c) / 2;
    s.b0 = edge / a0;
    s.b1 = (highPass ? -2 * edge : 2 * edge) / a0;
    s.b2 = edge / a0;
    s.a1 = -2 * c / a0;
    s.a2 = (1 - alpha) / a0;
    return s;
}

// A Butterworth filter's poles lie evenly on a half circle: pair k has
// Q = 1 / (2 cos((2k - 1) pi / (2 order))).
std::vector<Biquad> ButterworthSections(int order, double cutoffHz, double sampleRate, bool highPass) {
    std::vector<Biquad> sections;
    for (int k = 1; k <= order / 2; ++k) {
        double q = 1 / (2 * std::cos((2 * k - 1) * kPi / (2 * order)));
        sections.push_back(FilterSection(cutoffHz, sampleRate, q, highPass));
    }
    return sections;
}

double RunBiquad(Biquad* s, double x) {
    double y = s->b0 * x + s->b1 * s->x1 + s->b2 * s->x2 - s->a1 * s->y1 - s->a2 * s->y2;
    s->x2 = s->x1;
    s->x1 = x;
    s->y2 = s->y1;
    s->y1 = y;
    return y;
}

void ApplyRadioBand(std::vector<float>* samples, int sampleRate) {
    std::vector<Biquad> sections = ButterworthSections(8, 300, sampleRate, true);
    std::vector<Biquad> low = ButterworthSections(16, 3000, sampleRate, false);
    sections.insert(sections.end(), low.begin(), low.end());
    for (float& sample : *samples) {
        double y = sample;
        for (Biquad& s : sections) y = RunBiquad(&s, y);
        sample = static_cast<float>(y);
    }
}

namespace {

// xorshift32: a fixed sequence, the same on every platform; values from -1 to 1.
struct Noise {
    uint32_t state;
    double next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 4294967295.0 * 2 - 1;
    }
};

// The transmitter's speech processing: a compressor (2 ms attack, 150 ms release, 4:1
// above -26 dBFS, 12 dB of make-up gain) lifting the quiet syllables, then a soft clipper
// standing for the modulation limiter, whose rounding of the loudest peaks is the
// channel's little distortion. The output's peaks stay under 0.6.
void Transmit(std::vector<float>* samples, int sampleRate) {
    const double attack = 1 - std::exp(-1 / (0.002 * sampleRate));
    const double release = 1 - std::exp(-1 / (0.150 * sampleRate));
    const double threshold = 0.05, ratio = 4, makeup = 4;
    const double drive = 1.2, norm = std::tanh(drive);
    double envelope = 0;
    for (float& sample : *samples) {
        double x = sample, level = std::fabs(x);
        envelope += (level > envelope ? attack : release) * (level - envelope);
        double gain = envelope > threshold ? std::pow(threshold / envelope, 1 - 1 / ratio) : 1;
        sample = static_cast<float>(std::tanh(drive * x * gain * makeup) / norm * 0.6);
    }
}

// The noise levels are of the limited voice's scale (peaks near 0.6): the bed about
// 36 dB under the voice while the carrier quiets the receiver, the tail some 14 dB
// louder.
const double kBedLevel = 0.012, kTailLevel = 0.06;

}  // namespace

void ApplyRadioSound(std::vector<float>* samples, int sampleRate, uint32_t seed) {
    Transmit(samples, sampleRate);
    const double ramp = 0.005 * sampleRate;
    const size_t count = samples->size();
    Noise noise{seed ? seed : 1};
    for (size_t i = 0; i < count; ++i) {
        double edge = std::fmin(static_cast<double>(i), static_cast<double>(count - 1 - i));
        double level = kBedLevel * std::fmin(1.0, edge / ramp);
        (*samples)[i] = static_cast<float>((*samples)[i] + level * noise.next());
    }
    ApplyRadioBand(samples, sampleRate);
}

std::vector<float> CarrierBed(size_t count, int sampleRate, uint32_t seed) {
    std::vector<float> bed(count);
    Noise noise{seed ? seed : 1};
    for (float& x : bed) x = static_cast<float>(kBedLevel * noise.next());
    ApplyRadioBand(&bed, sampleRate);
    return bed;
}

std::vector<float> SquelchTail(int sampleRate, uint32_t seed) {
    std::vector<float> tail(static_cast<size_t>(kSquelchTailSeconds * sampleRate));
    const double ramp = 0.005 * sampleRate, fade = 0.040 * sampleRate;
    Noise noise{seed ? seed : 1};
    for (size_t i = 0; i < tail.size(); ++i) {
        double left = static_cast<double>(tail.size() - i);
        double level = kTailLevel * std::fmin(1.0, std::fmin(static_cast<double>(i) / ramp, left / fade));
        tail[i] = static_cast<float>(level * noise.next());
    }
    ApplyRadioBand(&tail, sampleRate);
    return tail;
}

std::vector<float> RadioHiss(size_t count, int sampleRate, uint32_t seed) {
    std::vector<float> hiss(count);
    Noise noise{seed ? seed : 1};
    const double fade = 0.020 * sampleRate;
    for (size_t i = 0; i < count; ++i) {
        double edge = std::fmin(static_cast<double>(i), static_cast<double>(count - i)) / fade;
        hiss[i] = static_cast<float>(0.1 * std::fmin(1.0, edge) * noise.next());
    }
    ApplyRadioBand(&hiss, sampleRate);
    return hiss;
}
