// Loudness levelling of a sound: libebur128's measurement, a gain and a peak limiter.
#include "voice/loudness.h"

#include <algorithm>
#include <cmath>

#include "voice/voice_libraries.h"

namespace {

struct MeterGuard {
    ebur128_state* state = nullptr;
    ~MeterGuard() {
        if (state) LoudnessDestroy(&state);
    }
};

double DbToGain(double db) { return std::pow(10.0, db / 20); }

// A look-ahead limiter that keeps every sample under ceiling: the gain each sample needs,
// its minimum over a window of 2w+1 samples, then the mean over the same window. The
// mean of minima over windows that all hold sample i is at most the gain sample i needs,
// so no sample passes the ceiling, and the gain moves smoothly over about 2 ms.
void Limit(std::vector<float>* samples, int sampleRate, double ceiling) {
    const size_t n = samples->size();
    const size_t w = static_cast<size_t>(0.001 * sampleRate) + 1;
    std::vector<double> need(n), low(n);
    for (size_t i = 0; i < n; ++i) {
        double a = std::fabs((*samples)[i]);
        need[i] = a > ceiling ? ceiling / a : 1.0;
    }
    for (size_t i = 0; i < n; ++i) {
        size_t from = i >= w ? i - w : 0, to = std::min(n - 1, i + w);
        low[i] = *std::min_element(need.begin() + static_cast<std::ptrdiff_t>(from),
                                   need.begin() + static_cast<std::ptrdiff_t>(to) + 1);
    }
    for (size_t i = 0; i < n; ++i) {
        size_t from = i >= w ? i - w : 0, to = std::min(n - 1, i + w);
        double sum = 0;
        for (size_t j = from; j <= to; ++j) sum += low[j];
        // Each window of the mean holds only samples whose own window holds i, at the
        // ends too, where the windows are cut short.
        double gain = sum / static_cast<double>(to - from + 1);
        (*samples)[i] = static_cast<float>((*samples)[i] * gain);
    }
}

void Scale(std::vector<float>* samples, double gain) {
    for (float& s : *samples) s = static_cast<float>(s * gain);
}

}  // namespace

bool MeasureLoudness(const std::vector<float>& samples, int sampleRate, LoudnessReading* reading,
                     std::string* error) {
    if (!LoadLoudnessLibrary(error)) return false;
    MeterGuard meter;
    meter.state = LoudnessInit(1, static_cast<unsigned long>(sampleRate), EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
    if (!meter.state) {
        *error = "the loudness meter could not start";
        return false;
    }
    size_t shortest = static_cast<size_t>(kShortestMeasuredSeconds * sampleRate);
    std::vector<float> padding(samples.size() < shortest ? shortest - samples.size() : 0, 0.0f);
    double peak = 0;
    if (LoudnessAddFramesFloat(meter.state, samples.data(), samples.size()) != EBUR128_SUCCESS ||
        LoudnessAddFramesFloat(meter.state, padding.data(), padding.size()) != EBUR128_SUCCESS ||
        LoudnessGlobal(meter.state, &reading->lufs) != EBUR128_SUCCESS ||
        LoudnessTruePeak(meter.state, 0, &peak) != EBUR128_SUCCESS) {
        *error = "the loudness meter failed";
        return false;
    }
    reading->truePeakDb = peak > 0 ? 20 * std::log10(peak) : -HUGE_VAL;
    return true;
}

// The limiter's ceiling is a sample peak 1 dB under the true-peak ceiling, room for the
// peaks between samples; a few rounds bring the gain and the limiter to agree, each
// round's limiting smaller than the last.
bool LevelLoudness(std::vector<float>* samples, int sampleRate, std::string* error) {
    const double margin = 0.3;  // dB under the ceiling, room for 16-bit rounding
    for (int round = 0; round < 4; ++round) {
        LoudnessReading r{};
        if (!MeasureLoudness(*samples, sampleRate, &r, error)) return false;
        if (!std::isfinite(r.lufs)) return true;  // silence, or too quiet to gate
        Scale(samples, DbToGain(kTargetLufs - r.lufs));
        if (!MeasureLoudness(*samples, sampleRate, &r, error)) return false;
        if (r.truePeakDb < kTruePeakCeilingDbtp - margin) return true;
        Limit(samples, sampleRate, DbToGain(kTruePeakCeilingDbtp - margin - 1.0));
    }
    // Still above: give up loudness rather than pass the peak ceiling.
    LoudnessReading r{};
    if (!MeasureLoudness(*samples, sampleRate, &r, error)) return false;
    if (r.truePeakDb >= kTruePeakCeilingDbtp - margin)
        Scale(samples, DbToGain(kTruePeakCeilingDbtp - margin - r.truePeakDb));
    return true;
}
