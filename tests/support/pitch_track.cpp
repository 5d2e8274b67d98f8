// The pitch estimator of the intonation tests: autocorrelation over voiced frames.
#include "tests/support/pitch_track.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFrameSeconds = 0.030, kHopSeconds = 0.010;
constexpr double kLowestHertz = 60, kHighestHertz = 400;
constexpr double kVoicedCorrelation = 0.6;  // of the frame's own energy
constexpr double kQuietFraction = 0.02;     // of the loudest frame's energy

double Energy(const float* x, int n) {
    double sum = 0;
    for (int i = 0; i < n; ++i) sum += static_cast<double>(x[i]) * x[i];
    return sum;
}

// The normalised autocorrelation of the frame at lag: 1 for a signal repeating at it.
double Correlation(const std::vector<double>& x, int lag) {
    double cross = 0, head = 0, tail = 0;
    for (size_t i = 0; i + static_cast<size_t>(lag) < x.size(); ++i) {
        cross += x[i] * x[i + static_cast<size_t>(lag)];
        head += x[i] * x[i];
        tail += x[i + static_cast<size_t>(lag)] * x[i + static_cast<size_t>(lag)];
    }
    return head > 0 && tail > 0 ? cross / std::sqrt(head * tail) : 0;
}

// The F0 of one frame (its mean removed), 0 when no lag repeats it well enough. The
// shortest lag within 90 % of the best is taken, so that a lag of two periods (which
// correlates about as well) does not halve the pitch.
double FramePitch(const std::vector<double>& x, int sampleRate) {
    const int shortest = static_cast<int>(sampleRate / kHighestHertz);
    const int longest = static_cast<int>(sampleRate / kLowestHertz);
    std::vector<double> r(static_cast<size_t>(longest) + 2, 0);
    double best = 0;
    for (int lag = shortest - 1; lag <= longest + 1; ++lag) {
        r[static_cast<size_t>(lag)] = Correlation(x, lag);
        if (lag >= shortest && lag <= longest) best = std::max(best, r[static_cast<size_t>(lag)]);
    }
    if (best < kVoicedCorrelation) return 0;
    for (int lag = shortest; lag <= longest; ++lag) {
        const double here = r[static_cast<size_t>(lag)];
        if (here < 0.9 * best || here < r[static_cast<size_t>(lag) - 1] || here < r[static_cast<size_t>(lag) + 1])
            continue;
        // The peak between samples, by the parabola through it and its neighbours.
        const double before = r[static_cast<size_t>(lag) - 1], after = r[static_cast<size_t>(lag) + 1];
        const double bend = before - 2 * here + after;
        const double shift = bend < 0 ? 0.5 * (before - after) / bend : 0;
        return sampleRate / (lag + shift);
    }
    return 0;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : 0.5 * (values[mid - 1] + values[mid]);
}

}  // namespace

std::vector<PitchFrame> TrackPitch(const std::vector<float>& samples, int sampleRate) {
    const int length = static_cast<int>(std::lround(kFrameSeconds * sampleRate));
    const int hop = static_cast<int>(std::lround(kHopSeconds * sampleRate));
    std::vector<PitchFrame> track;
    if (static_cast<int>(samples.size()) < length) return track;
    double loudest = 0;
    for (size_t start = 0; start + static_cast<size_t>(length) <= samples.size(); start += static_cast<size_t>(hop))
        loudest = std::max(loudest, Energy(&samples[start], length));
    for (size_t start = 0; start + static_cast<size_t>(length) <= samples.size(); start += static_cast<size_t>(hop)) {
        const double seconds = (static_cast<double>(start) + length / 2.0) / sampleRate;
        if (Energy(&samples[start], length) < kQuietFraction * loudest) {
            track.push_back({seconds, 0});
            continue;
        }
        std::vector<double> frame(samples.begin() + static_cast<long>(start),
                                  samples.begin() + static_cast<long>(start) + length);
        double mean = 0;
        for (double v : frame) mean += v;
        mean /= length;
        for (double& v : frame) v -= mean;
        track.push_back({seconds, FramePitch(frame, sampleRate)});
    }
    return track;
}

double EndPitchRatio(const std::vector<PitchFrame>& track, double seconds) {
    std::vector<double> all, end;
    double last = -1;
    for (const PitchFrame& f : track)
        if (f.hertz > 0) {
            all.push_back(f.hertz);
            last = f.seconds;
        }
    if (all.empty()) return 0;
    for (const PitchFrame& f : track)
        if (f.hertz > 0 && f.seconds >= last - seconds - 1e-9) end.push_back(f.hertz);
    return Median(end) / Median(all);
}
