// The pitch estimator of the intonation tests, on tones of known pitch.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "tests/support/pitch_track.h"

namespace {

const double kPi = 3.14159265358979323846;

// A voice-like tone: a fundamental gliding linearly from `from` to `to` Hz over the
// seconds, with its second and third harmonics (half and a third as loud), so that a
// lag of two periods correlates nearly as well as one.
std::vector<float> Glide(double from, double to, int rate, double seconds) {
    std::vector<float> s(static_cast<size_t>(rate * seconds));
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        phase += 2 * kPi * (from + (to - from) * t / seconds) / rate;
        s[i] = static_cast<float>(0.4 * std::sin(phase) + 0.2 * std::sin(2 * phase) + 0.13 * std::sin(3 * phase));
    }
    return s;
}

}  // namespace

// Each voiced frame's pitch is the glide's at the frame's centre, within 2 %, and the
// end ratio is what the glide gives by hand: the median of the last 100 ms of frames
// (centres from 0.115 s to 0.015 s before the end of 0.5 s, median 0.065 s before it)
// over the median of all (the middle, 150 Hz).
TEST(PitchTrack, FollowsRisingFallingAndLevelTones) {
    struct Case {
        double from, to;
        int rate;
        double endRatio;
    } cases[] = {
        {150, 150, 16000, 1.0},
        {150, 150, 22050, 1.0},
        {100, 200, 16000, (100 + 100 * 0.435 / 0.5) / 150},  // 1.247: a rise
        {200, 100, 22050, (200 - 100 * 0.435 / 0.5) / 150},  // 0.753: a fall
        {80, 120, 16000, (80 + 40 * 0.435 / 0.5) / 100},     // a man's low voice rising
        {300, 240, 16000, (300 - 60 * 0.435 / 0.5) / 270},   // a woman's falling
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to) + " at " + std::to_string(c.rate));
        const double seconds = 0.5;
        std::vector<PitchFrame> track = TrackPitch(Glide(c.from, c.to, c.rate, seconds), c.rate);
        // (0.5 s - 30 ms) / 10 ms and the first frame; a frame and a hop rounded to whole
        // samples at 22,050 Hz fit one fewer.
        ASSERT_GE(track.size(), 47u);
        ASSERT_LE(track.size(), 48u);
        EXPECT_NEAR(track.front().seconds, 0.015, 1e-3);
        for (const PitchFrame& f : track) {
            const double expected = c.from + (c.to - c.from) * f.seconds / seconds;
            EXPECT_NEAR(f.hertz, expected, 0.02 * expected) << f.seconds;
        }
        EXPECT_NEAR(EndPitchRatio(track, 0.1), c.endRatio, 0.02);
    }
}

// Silence and the quiet edges of a sound are not voiced; nor is noise, which repeats at
// no lag; a track without a voiced frame has no ratio.
TEST(PitchTrack, SilenceAndNoiseAreNotVoiced) {
    const int rate = 16000;
    std::vector<float> s(static_cast<size_t>(rate) / 5, 0.0f);  // 0.2 s of silence
    std::vector<float> tone = Glide(120, 120, rate, 0.3);
    s.insert(s.end(), tone.begin(), tone.end());
    uint32_t seed = 12345;
    for (int i = 0; i < rate / 5; ++i) {  // then 0.2 s of loud white noise
        seed = seed * 1664525u + 1013904223u;
        s.push_back(static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) - 0.5f);
    }
    size_t voiced = 0;
    for (const PitchFrame& f : TrackPitch(s, rate)) {
        const bool inTone = f.seconds > 0.2 + 0.015 && f.seconds < 0.5 - 0.015;
        if (inTone) {
            EXPECT_NEAR(f.hertz, 120, 2.4) << f.seconds;
        } else if (f.seconds < 0.2 - 0.015 || f.seconds > 0.5 + 0.015) {
            EXPECT_EQ(f.hertz, 0) << f.seconds;
        }
        voiced += f.hertz > 0;
    }
    EXPECT_GE(voiced, 27u);  // the tone's whole frames
    EXPECT_EQ(EndPitchRatio(TrackPitch(std::vector<float>(8000, 0.0f), rate), 0.1), 0);
    EXPECT_TRUE(TrackPitch(std::vector<float>(100, 0.5f), rate).empty());  // shorter than a frame
}
