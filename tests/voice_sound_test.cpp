// The sound of the voice files: the radio band-pass, the WAVE encoding and the speech.
#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "voice/phrase_audio.h"
#include "voice/radio_filter.h"
#include "voice/resample.h"
#include "voice/speech.h"
#include "voice/wave_file.h"

namespace {

const double kPi = 3.14159265358979323846;

std::vector<float> Sine(double hz, int rate, double seconds, double amplitude) {
    std::vector<float> s(static_cast<size_t>(rate * seconds));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<float>(amplitude * std::sin(2 * kPi * hz * static_cast<double>(i) / rate));
    return s;
}

// RMS of the second half (the filter has settled by then).
double SettledRms(const std::vector<float>& s) {
    double sum = 0;
    for (size_t i = s.size() / 2; i < s.size(); ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(s.size() - s.size() / 2));
}

// The share of a sound's energy below about 150 Hz: a one-pole low-pass applied twice
// (12 dB an octave), its energy over the whole energy.
double LowShare(const std::vector<float>& s) {
    const double a = std::exp(-2 * kPi * 150.0 / 22050.0);
    double y1 = 0, y2 = 0, low = 0, all = 0;
    for (float x : s) {
        y1 = (1 - a) * x + a * y1;
        y2 = (1 - a) * y1 + a * y2;
        low += y2 * y2;
        all += static_cast<double>(x) * x;
    }
    return all > 0 ? low / all : 0;
}

uint32_t Le(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}

}  // namespace

TEST(RadioSound, PassesTheVoiceBandAndCutsOutsideIt) {
    const int rate = 22050;
    struct Case {
        double hz;
        double lowestGain, highestGain;
    } cases[] = {
        {60, 0.0, 0.02},    // mains hum: more than 34 dB down
        {150, 0.0, 0.1},
        {1000, 0.9, 1.1},   // the middle of the band
        {2000, 0.9, 1.1},
        {7000, 0.0, 0.05},
        {10000, 0.0, 0.02},
    };
    for (const Case& c : cases) {
        std::vector<float> s = Sine(c.hz, rate, 1.0, 0.5);
        double before = SettledRms(s);
        ApplyRadioSound(&s, rate, 7);
        // Subtract the noise floor's power to see the tone's own gain.
        std::vector<float> silence(s.size(), 0.0f);
        ApplyRadioSound(&silence, rate, 7);
        double noise = SettledRms(silence);
        double tone = std::sqrt(std::fmax(0.0, SettledRms(s) * SettledRms(s) - noise * noise));
        double gain = tone / before;
        EXPECT_GE(gain, c.lowestGain) << c.hz;
        EXPECT_LE(gain, c.highestGain) << c.hz;
    }
}

TEST(RadioSound, NoiseIsSmallAudibleAndTheSameForTheSameSeed) {
    std::vector<float> a(22050, 0.0f), b(22050, 0.0f), c(22050, 0.0f);
    ApplyRadioSound(&a, 22050, 42);
    ApplyRadioSound(&b, 22050, 42);
    ApplyRadioSound(&c, 22050, 43);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    double rms = SettledRms(a);
    EXPECT_GT(rms, 0.0005);  // heard as a hiss
    EXPECT_LT(rms, 0.01);    // far below a voice
}

TEST(WaveFile, CanonicalPcm16MonoHeaderAndSamples) {
    std::string b, problem;
    ASSERT_TRUE(EncodeWave({0.0f, 0.5f, -1.0f, 2.0f, -2.0f, 1.0f}, 16000, &b, &problem)) << problem;
    ASSERT_EQ(b.size(), 44u + 12u);
    EXPECT_EQ(b.substr(0, 4), "RIFF");
    EXPECT_EQ(Le(b, 4, 4), b.size() - 8);
    EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(Le(b, 16, 4), 16u);
    EXPECT_EQ(Le(b, 20, 2), 1u);  // PCM
    EXPECT_EQ(Le(b, 22, 2), 1u);  // mono
    EXPECT_EQ(Le(b, 24, 4), 16000u);
    EXPECT_EQ(Le(b, 28, 4), 32000u);
    EXPECT_EQ(Le(b, 32, 2), 2u);
    EXPECT_EQ(Le(b, 34, 2), 16u);
    EXPECT_EQ(b.substr(36, 4), "data");
    EXPECT_EQ(Le(b, 40, 4), 12u);
    const int16_t expected[] = {0, 16384, -32767, 32767, -32768, 32767};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(static_cast<int16_t>(Le(b, 44 + 2 * static_cast<size_t>(i), 2)), expected[i]) << i;
}

TEST(WaveFile, SizesCountAtMostWhatTheirThirtyTwoBitsHold) {
    // The RIFF size (36 header bytes after it, then 2 bytes a sample) must fit 32 bits:
    // (2^32 - 1 - 36) / 2 samples at most, rounded down.
    const size_t largest = 2147483629u;
    EXPECT_LE(36u + 2u * uint64_t{largest}, uint64_t{UINT32_MAX});
    EXPECT_GT(36u + 2u * (uint64_t{largest} + 1), uint64_t{UINT32_MAX});
    EXPECT_TRUE(WaveCanHold(0));
    EXPECT_TRUE(WaveCanHold(largest));
    EXPECT_FALSE(WaveCanHold(largest + 1));
    EXPECT_FALSE(WaveCanHold(SIZE_MAX));
}

TEST(WaveFile, EmptyTrackIsAHeaderAlone) {
    std::string b, problem;
    ASSERT_TRUE(EncodeWave({}, 22050, &b, &problem)) << problem;
    ASSERT_EQ(b.size(), 44u);
    EXPECT_EQ(Le(b, 4, 4), 36u);
    EXPECT_EQ(Le(b, 40, 4), 0u);
}

TEST(Resample, KeepsDurationAndPitch) {
    std::vector<float> in = Sine(1000, 22050, 1.0, 0.5), out;
    std::string error;
    ASSERT_TRUE(Resample(in, 22050, 16000, &out, &error)) << error;
    EXPECT_NEAR(static_cast<double>(out.size()), 16000.0, 40.0);
    // A 1 kHz tone at 16 kHz crosses zero going up 1000 times a second.
    int rising = 0;
    for (size_t i = 1000; i < 15000; ++i) rising += out[i - 1] < 0 && out[i] >= 0;
    EXPECT_NEAR(rising, 875, 3);
    ASSERT_TRUE(Resample(in, 22050, 22050, &out, &error));
    EXPECT_EQ(out, in);
}

TEST(Speech, PhrasesAreAudibleRepeatableAndDifferBySpeaker) {
    SpeechEngine engine;
    ASSERT_TRUE(engine.ready) << engine.error;
    auto render = [&](const char* speaker, const char* words) {
        std::vector<float> s;
        std::string error;
        EXPECT_TRUE(RenderPhrase(engine, {speaker, words}, 22050, &s, &error)) << error;
        return s;
    };
    std::vector<float> pilot = render("pilot", "Lufthansa");
    EXPECT_GT(SettledRms(pilot), 0.03);
    // The same phrase after another one: the same samples.
    render("controller4", "Ladies and gentlemen");
    EXPECT_EQ(render("pilot", "Lufthansa"), pilot);
    // A longer phrase takes longer.
    EXPECT_GT(render("pilot", "Lufthansa One Zero Two Eight").size(), pilot.size() + 22050 / 2);
    // Every controller voice is its own.
    std::vector<std::vector<float>> voices = {pilot};
    for (char v = '0'; v <= '7'; ++v) voices.push_back(render((std::string("controller") + v).c_str(), "Lufthansa"));
    for (size_t i = 0; i < voices.size(); ++i)
        for (size_t j = i + 1; j < voices.size(); ++j) EXPECT_NE(voices[i], voices[j]) << i << " " << j;
    // The controllers come over the radio: their voices lose what lies below the band,
    // the pilot's keeps it.
    for (size_t i = 1; i < voices.size(); ++i)
        EXPECT_LT(LowShare(voices[i]), LowShare(pilot) / 4) << "controller" << i - 1;
}

// Keeps the process on at most two of its cores for a scope, so that each worker
// speaks several phrases.
struct TwoCoresScope {
    cpu_set_t saved;
    bool restricted = false;
    TwoCoresScope() {
        CPU_ZERO(&saved);
        if (sched_getaffinity(0, sizeof saved, &saved) != 0 || CPU_COUNT(&saved) < 2) return;
        cpu_set_t two;
        CPU_ZERO(&two);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu)
            if (CPU_ISSET(cpu, &saved)) {
                CPU_SET(cpu, &two);
                ++taken;
            }
        restricted = sched_setaffinity(0, sizeof two, &two) == 0;
    }
    ~TwoCoresScope() {
        if (restricted) sched_setaffinity(0, sizeof saved, &saved);
    }
};

// Phrases spoken ahead on two workers, six each, give the samples each gives spoken
// alone in an engine of its own, whatever the order of the list, and the workers stop
// with the engine.
TEST(Speech, PhrasesSpokenAheadOnWorkersAreThoseSpokenAlone) {
    const char* const kWords[] = {"Lufthansa", "Rotate", "Vee one", "Ladies and gentlemen", "Niner", "Heavy"};
    const SpeakerVoice* pilot = FindSpeaker("pilot");
    const SpeakerVoice* controller = FindSpeaker("controller3");
    ASSERT_TRUE(pilot && controller);
    std::vector<SpeechRequest> phrases;
    for (const char* w : kWords) {
        phrases.push_back({pilot, w});
        phrases.push_back({controller, w});
    }
    auto alone = [](const SpeechRequest& p) {
        SpeechEngine engine;
        std::vector<float> s;
        std::string error;
        EXPECT_TRUE(Speak(engine, *p.voice, p.words, &s, &error)) << error;
        return s;
    };
    std::vector<std::vector<float>> expected;
    for (const SpeechRequest& p : phrases) expected.push_back(alone(p));
    TwoCoresScope cores;
    ASSERT_TRUE(cores.restricted) << "the test needs two cores";
    ASSERT_EQ(SpeechWorkerLimit(), 2);
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reversed" : "in order");
        std::vector<SpeechRequest> ahead(phrases);
        if (reversed) std::reverse(ahead.begin(), ahead.end());
        std::vector<pid_t> workers;
        {
            SpeechEngine engine;
            ASSERT_TRUE(engine.ready) << engine.error;
            SpeakAhead(engine, ahead);
            EXPECT_EQ(engine.workers.size(), 2u);
            for (const SpeechWorker& w : engine.workers) workers.push_back(w.pid);
            for (size_t i = 0; i < phrases.size(); ++i) {
                std::vector<float> s;
                std::string error;
                EXPECT_TRUE(Speak(engine, *phrases[i].voice, phrases[i].words, &s, &error)) << error;
                EXPECT_EQ(s, expected[i]) << phrases[i].words;
            }
            EXPECT_TRUE(engine.ahead.empty());
        }
        for (pid_t pid : workers) EXPECT_EQ(kill(pid, 0), -1) << pid;  // reaped, gone
    }
}
