// The sound of the voice files: the radio channel, the WAVE encoding and the speech.
#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>

#include "voice/flite_speech.h"
#include "voice/icao_words.h"
#include "voice/loudness.h"
#include "voice/phrase_audio.h"
#include "voice/radio_filter.h"
#include "voice/resample.h"
#include "voice/speakers.h"
#include "voice/speech.h"
#include "voice/wave_file.h"
#include "tests/support/pitch_track.h"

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

// The power spectrum's mean over Hann windows of n samples (n a power of two), half
// overlapping; bins 0 to n/2.
std::vector<double> WelchPower(const std::vector<float>& s, size_t n) {
    std::vector<double> power(n / 2 + 1, 0.0);
    for (size_t start = 0; start + n <= s.size(); start += n / 2) {
        std::vector<std::complex<double>> x(n);
        for (size_t i = 0; i < n; ++i)
            x[i] = s[start + i] * (0.5 - 0.5 * std::cos(2 * kPi * static_cast<double>(i) / static_cast<double>(n)));
        // Iterative radix-2 FFT: bit-reversed order, then butterflies.
        for (size_t i = 1, j = 0; i < n; ++i) {
            size_t bit = n >> 1;
            for (; j & bit; bit >>= 1) j ^= bit;
            j ^= bit;
            if (i < j) std::swap(x[i], x[j]);
        }
        for (size_t len = 2; len <= n; len <<= 1) {
            std::complex<double> step = std::polar(1.0, -2 * kPi / static_cast<double>(len));
            for (size_t i = 0; i < n; i += len) {
                std::complex<double> w = 1;
                for (size_t k = 0; k < len / 2; ++k, w *= step) {
                    std::complex<double> u = x[i + k], v = x[i + k + len / 2] * w;
                    x[i + k] = u + v;
                    x[i + k + len / 2] = u - v;
                }
            }
        }
        for (size_t k = 0; k <= n / 2; ++k) power[k] += std::norm(x[k]);
    }
    return power;
}

// The share of a sound's energy below 200 Hz, where a man's voice has its fundamental
// and the radio passes nothing, from its spectrum.
double LowShare(const std::vector<float>& s) {
    std::vector<double> power = WelchPower(s, 1024);
    double low = 0, all = 0;
    for (size_t k = 0; k < power.size(); ++k) {
        if (static_cast<double>(k) * 22050 / 1024 < 200) low += power[k];
        all += power[k];
    }
    return all > 0 ? low / all : 0;
}

uint32_t Le(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}

}  // namespace

// The band alone, tone by tone, against what a Butterworth filter gives: -3 dB at each
// cutoff, flat between, and at least 48 dB down an octave outside either edge.
TEST(RadioSound, BandPassesTheVoiceBandAndFallsSteeplyOutsideIt) {
    const int rate = 22050;
    struct Case {
        double hz;
        double lowestDb, highestDb;
    } cases[] = {
        {60, -400, -100},   // mains hum
        {150, -400, -48},   // an octave under 300 Hz
        {300, -3.5, -2.5},  // the cutoffs
        {1000, -0.3, 0.3},
        {2000, -0.3, 0.3},
        {3000, -3.5, -2.5},
        {6000, -400, -48},  // an octave over 3,000 Hz
        {10000, -400, -100},
    };
    for (const Case& c : cases) {
        std::vector<float> s = Sine(c.hz, rate, 1.0, 0.5);
        double before = SettledRms(s);
        ApplyRadioBand(&s, rate);
        double db = 20 * std::log10(std::fmax(SettledRms(s), 1e-30) / before);
        EXPECT_GE(db, c.lowestDb) << c.hz;
        EXPECT_LE(db, c.highestDb) << c.hz;
    }
}

// White noise through the whole channel, its spectrum by Welch's method (Hann windows of
// 2048 samples, half overlapping): what lies above 3.4 kHz and below 250 Hz is each at
// least 25 dB under the voice band of 300 to 3,000 Hz; at both rates a file is made at.
TEST(RadioSound, WhiteNoiseKeepsItsEnergyInTheVoiceBand) {
    for (int rate : {22050, 16000}) {
        SCOPED_TRACE(rate);
        std::vector<float> s(static_cast<size_t>(rate) * 2);
        uint32_t state = 12345;
        for (float& x : s) {
            state = state * 1664525u + 1013904223u;  // a generator other than the channel's own
            x = static_cast<float>((static_cast<double>(state) / 4294967296.0 * 2 - 1) * 0.5);
        }
        ApplyRadioSound(&s, rate, 9);
        std::vector<double> power = WelchPower(s, 2048);
        double binHz = static_cast<double>(rate) / 2048;
        double below = 0, band = 0, above = 0;
        for (size_t k = 0; k < power.size(); ++k) {
            double hz = static_cast<double>(k) * binHz;
            if (hz < 250) below += power[k];
            if (hz >= 300 && hz <= 3000) band += power[k];
            if (hz > 3400) above += power[k];
        }
        EXPECT_LE(10 * std::log10(above / band), -25);
        EXPECT_LE(10 * std::log10(below / band), -25);
    }
}

namespace {

// The amplitude of the tone of hz in s, by Goertzel's recurrence over whole cycles of
// the second half.
double ToneAmplitude(const std::vector<float>& s, double hz, int rate) {
    size_t cycle = static_cast<size_t>(rate / hz);
    size_t from = s.size() / 2, count = (s.size() - from) / cycle * cycle;
    double w = 2 * kPi * hz / rate, k = 2 * std::cos(w), s1 = 0, s2 = 0;
    for (size_t i = from; i < from + count; ++i) {
        double s0 = s[i] + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    double re = s1 - s2 * std::cos(w), im = s2 * std::sin(w);
    return 2 * std::sqrt(re * re + im * im) / static_cast<double>(count);
}

}  // namespace

// The transmitter: a loud and a quiet voice come out far closer in level than they went
// in (28 dB apart); its peaks are limited; and its clipping is a little distortion, the
// harmonics of a loud 500 Hz tone (those the band passes) between 0.5 % and 10 % of it.
TEST(RadioSound, TransmitterCompressesLimitsAndDistortsALittle) {
    const int rate = 22050;
    std::vector<float> loud = Sine(1000, rate, 1.0, 0.5), quiet = Sine(1000, rate, 1.0, 0.02);
    ApplyRadioSound(&loud, rate, 3);
    ApplyRadioSound(&quiet, rate, 3);
    double apart = 20 * std::log10(SettledRms(loud) / SettledRms(quiet));
    EXPECT_LT(apart, 14);
    EXPECT_GT(apart, 0);
    float peak = 0;
    for (float x : loud) peak = std::fmax(peak, std::fabs(x));
    EXPECT_LT(peak, 1.0f);
    std::vector<float> tone = Sine(500, rate, 1.0, 0.7);  // the synthesiser's peak before the channel
    ApplyRadioSound(&tone, rate, 3);
    double fundamental = ToneAmplitude(tone, 500, rate), harmonics = 0;
    for (int n = 2; n <= 5; ++n) harmonics += std::pow(ToneAmplitude(tone, 500.0 * n, rate), 2);
    double distortion = std::sqrt(harmonics) / fundamental;
    EXPECT_GT(distortion, 0.005);
    EXPECT_LT(distortion, 0.10);
}

// The noise bed under the carrier: a quiet hiss over the whole file, opening and closing
// with it; the file keeps its length (the squelch tail is the track's, where the
// transmission ends); the same seed gives the same noise.
TEST(RadioSound, NoiseBedIsQuietAndTheSameForTheSameSeed) {
    const size_t second = 22050;
    std::vector<float> a(second, 0.0f), b(second, 0.0f), c(second, 0.0f);
    ApplyRadioSound(&a, 22050, 42);
    ApplyRadioSound(&b, 22050, 42);
    ApplyRadioSound(&c, 22050, 43);
    ASSERT_EQ(a.size(), second);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    double bedRms = SettledRms(a);
    EXPECT_GT(bedRms, 0.0005);  // heard as a hiss
    EXPECT_LT(bedRms, 0.01);    // far below a voice
    EXPECT_EQ(a.front(), 0.0f);
    std::vector<float> bed = CarrierBed(second, 22050, 42);
    EXPECT_NEAR(SettledRms(bed) / bedRms, 1, 0.1);  // the bed between files is the same hiss
}

// The squelch tail: a burst of the receiver's noise some 14 dB over the bed, dying away,
// in the radio's band; the same seed gives the same tail.
TEST(RadioSound, SquelchTailIsALouderBurstThatDiesAway) {
    std::vector<float> a = SquelchTail(22050, 5), b = SquelchTail(22050, 5), c = SquelchTail(22050, 6);
    ASSERT_EQ(a.size(), static_cast<size_t>(kSquelchTailSeconds * 22050));
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    std::vector<float> bed(22050, 0.0f);
    ApplyRadioSound(&bed, 22050, 42);
    std::vector<float> burst(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(a.size() / 2));
    double burstDb = 20 * std::log10(SettledRms(burst) / SettledRms(bed));
    EXPECT_GT(burstDb, 10);
    EXPECT_LT(burstDb, 18);
    std::vector<float> end(a.end() - 50, a.end());
    EXPECT_LT(SettledRms(end), SettledRms(burst) / 4);
}

// The hiss of a quiet frequency: audible, far below a voice, faded in from silence, and
// the same for the same seed.
TEST(RadioSound, HissIsQuietFadedAndTheSameForTheSameSeed) {
    std::vector<float> a = RadioHiss(5512, 22050, 7), b = RadioHiss(5512, 22050, 7), c = RadioHiss(5512, 22050, 8);
    ASSERT_EQ(a.size(), 5512u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(a[0], 0.0f);
    double rms = SettledRms(a);
    EXPECT_GT(rms, 0.005);
    EXPECT_LT(rms, 0.1);
}

// Levelling to -18 LUFS, against BS.1770's own reference: a 997 Hz sine at full scale
// reads -3.01 LUFS, so at -18 LUFS its amplitude is 10^(-14.99/20) = 0.1779. A sine of
// 0.3 s is measured padded to 1.2 s: of the nine 400 ms blocks (100 ms apart) three hold
// it, 0.75, 0.5 and 0.25 full, and pass the gates, their mean half the tone's power, so it
// reads 3.01 dB under the tone itself and is raised to 10^(-11.98/20) = 0.2517.
TEST(Loudness, LevelsToMinusEighteenLufsAsTheStandardReadsASine) {
    struct Case {
        double seconds;
        double amplitude;  // expected after levelling
    } cases[] = {{3.0, 0.1779}, {0.3, 0.2517}};
    for (const Case& c : cases) {
        std::vector<float> s = Sine(997, 48000, c.seconds, 0.5);
        std::string error;
        ASSERT_TRUE(LevelLoudness(&s, 48000, &error)) << error;
        float peak = 0;
        for (float x : s) peak = std::fmax(peak, std::fabs(x));
        EXPECT_NEAR(peak, c.amplitude, c.amplitude * 0.02) << c.seconds;
    }
}

// A quiet sound with sharp clicks in it would pass the peak ceiling if only its gain were
// set: the limiter keeps its true peak under -1 dBTP while it still reads -18 LUFS within
// 1 LU. Silence stays silent.
TEST(Loudness, PeaksStayUnderTheCeilingAndSilenceStaysSilent) {
    std::vector<float> s = Sine(500, 22050, 2.0, 0.02);
    for (size_t i = 1000; i < s.size(); i += 2205) s[i] = 0.9f;
    std::string error;
    ASSERT_TRUE(LevelLoudness(&s, 22050, &error)) << error;
    LoudnessReading r{};
    ASSERT_TRUE(MeasureLoudness(s, 22050, &r, &error)) << error;
    EXPECT_NEAR(r.lufs, -18.0, 1.0);
    EXPECT_LT(r.truePeakDb, -1.0);
    std::vector<float> silence(22050, 0.0f);
    ASSERT_TRUE(LevelLoudness(&silence, 22050, &error)) << error;
    EXPECT_EQ(silence, std::vector<float>(22050, 0.0f));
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
    // against the synthesiser's own sound of the words; the pilot's keeps it.
    auto dry = [&](const std::string& speaker) {
        std::vector<float> s;
        std::string error;
        EXPECT_TRUE(Speak(engine, *FindSpeaker(speaker), "Lufthansa", &s, &error)) << error;
        return s;
    };
    EXPECT_GT(LowShare(pilot), LowShare(dry("pilot")) / 2);
    for (size_t i = 1; i < voices.size(); ++i) {
        std::string name = "controller" + std::to_string(i - 1);
        EXPECT_LT(LowShare(voices[i]), LowShare(dry(name)) / 4) << name;
    }
}

// A phrase table's flite voice: the same words give the same samples on every render
// (whatever was spoken between: its voices draw noise from rand()), in
// a voice other than espeak-ng's for the speaker, still through the speaker's radio.
TEST(Speech, FliteVoiceIsRepeatableAndHeardOverTheRadio) {
    SpeechEngine engine;
    std::vector<float> first, again, espeak, plain;
    std::string error;
    if (!RenderPhrase(engine, {"controller3", "Lufthansa", "flite:rms"}, 22050, &first, &error) &&
        error.find("cannot be loaded") != std::string::npos)
        GTEST_SKIP() << error;
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_TRUE(RenderPhrase(engine, {"controller3", "Lufthansa"}, 22050, &espeak, &error)) << error;
    std::vector<float> other;
    ASSERT_TRUE(RenderPhrase(engine, {"controller3", "Bravo", "flite:rms"}, 22050, &other, &error)) << error;
    ASSERT_TRUE(RenderPhrase(engine, {"controller3", "Lufthansa", "flite:rms"}, 22050, &again, &error)) << error;
    ASSERT_TRUE(RenderPhrase(engine, {"pilot", "Lufthansa", "flite:rms"}, 22050, &plain, &error)) << error;
    EXPECT_GT(first.size(), 22050u / 4);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, espeak);
    EXPECT_LT(LowShare(first), LowShare(plain) / 4);
}

namespace {

// A voice's mean spectral shape: its power in third-octave bands from 100 Hz to 8 kHz
// (Welch, 1024-sample windows), in dB, less their mean, so that loudness does not count.
std::vector<double> SpectralShape(const std::vector<float>& s) {
    std::vector<double> power = WelchPower(s, 1024), bands;
    for (double low = 100; low < 8000; low *= std::cbrt(2.0)) {
        double sum = 1e-30;
        for (size_t k = 0; k < power.size(); ++k) {
            double hz = static_cast<double>(k) * 22050 / 1024;
            if (hz >= low && hz < low * std::cbrt(2.0)) sum += power[k];
        }
        bands.push_back(10 * std::log10(sum));
    }
    double mean = 0;
    for (double b : bands) mean += b / static_cast<double>(bands.size());
    for (double& b : bands) b -= mean;
    return bands;
}

// The root mean square of two shapes' difference, in dB.
double ShapeDistance(const std::vector<double>& a, const std::vector<double>& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(sum / static_cast<double>(a.size()));
}

}  // namespace

// The eleven speakers tell apart: heard on the first half of the ICAO alphabet and digits
// (A to R) and then on the second (S to 9), each speaker's second half is nearer, by the
// distance of mean spectral shapes, to its own first half than to any other speaker's:
// each is told by its voice. The halves are the same words for every speaker, so what
// tells them apart is the voice, not the words.
TEST(Speech, SpeakersAreDistinctByTheirSpectralShape) {
    SpeechEngine engine;
    const std::string all = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    int count = 0;
    const SpeakerVoice* speakers = AllSpeakers(&count);
    std::vector<std::vector<double>> first, second;
    for (int v = 0; v < count; ++v) {
        std::vector<float> halves[2];
        for (size_t i = 0; i < all.size(); ++i) {
            std::vector<float> spoken;
            std::string error;
            ASSERT_TRUE(Speak(engine, speakers[v], IcaoWord(all[i]), &spoken, &error)) << error;
            std::vector<float>& half = halves[i < all.size() / 2 ? 0 : 1];
            half.insert(half.end(), spoken.begin(), spoken.end());
        }
        first.push_back(SpectralShape(halves[0]));
        second.push_back(SpectralShape(halves[1]));
    }
    for (size_t i = 0; i < first.size(); ++i) {
        double own = ShapeDistance(second[i], first[i]);
        for (size_t j = 0; j < first.size(); ++j) {
            if (j == i) continue;
            double other = ShapeDistance(second[i], first[j]);
            EXPECT_GT(other, own) << speakers[i].name << " heard as near " << speakers[j].name << " (" << other
                                  << " dB) as itself (" << own << " dB)";
        }
    }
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

// Phrases spoken ahead on two workers, a dozen each, give the samples each gives spoken
// alone in an engine of its own, whatever the order of the list, and the workers stop
// with the engine. flite's phrases and espeak-ng's share the workers: a worker that spoke
// flite first starts espeak-ng at its first espeak-ng phrase, and flite's phrases, whose
// voices draw noise from rand(), sound the same after any others.
TEST(Speech, PhrasesSpokenAheadOnWorkersAreThoseSpokenAlone) {
    const char* const kWords[] = {"Lufthansa", "Rotate", "Vee one", "Ladies and gentlemen", "Niner", "Heavy"};
    // Two speakers in each engine: pilot and controller3 as espeak-ng speaks them, and
    // as flite does (their own flite voices, and kal16's through a speaker's scale).
    const struct {
        const char* speaker;
        const char* engineVoice;
    } kVoices[] = {{"pilot", "espeak-ng"}, {"controller3", "espeak-ng"}, {"pilot", ""}, {"copilot", ""}};
    std::vector<SpeechRequest> phrases;
    for (const char* w : kWords)
        for (const auto& v : kVoices) {
            SpeakerVoice voice;
            ASSERT_TRUE(ResolveVoice(v.speaker, v.engineVoice, &voice)) << v.speaker;
            phrases.push_back({voice, w});
            // Callsigns and characters are said as the middle of a call (flite's cut from a
            // longer utterance, espeak-ng's with a comma): other samples, spoken ahead too.
            if (std::string(w) == "Lufthansa" || std::string(w) == "Niner") phrases.push_back({voice, w, true});
        }
    auto byFlite = [](const SpeechRequest& p) { return p.voice.fliteVoice != nullptr; };
    ASSERT_TRUE(std::any_of(phrases.begin(), phrases.end(), byFlite) && !byFlite(phrases[0]));
    auto alone = [](const SpeechRequest& p) {
        SpeechEngine engine;
        std::vector<float> s;
        std::string error;
        EXPECT_TRUE(Speak(engine, p.voice, p.words, &s, &error, p.continuing)) << error;
        EXPECT_GT(s.size(), 22050u / 10) << p.words;
        return s;
    };
    std::vector<std::vector<float>> expected;
    for (const SpeechRequest& p : phrases) expected.push_back(alone(p));
    TwoCoresScope cores;
    ASSERT_TRUE(cores.restricted) << "the test needs two cores";
    ASSERT_EQ(SpeechWorkerLimit(), 2);
    {
        // flite's phrases alone are spoken ahead too, on both workers.
        std::vector<SpeechRequest> flite;
        for (const SpeechRequest& p : phrases)
            if (p.voice.fliteVoice) flite.push_back(p);
        SpeechEngine engine;
        SpeakAhead(engine, flite);
        EXPECT_EQ(engine.workers.size(), 2u);
        EXPECT_EQ(engine.waiting.size(), flite.size() - 2);
    }
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reversed" : "in order");
        std::vector<SpeechRequest> ahead(phrases);
        if (reversed) std::reverse(ahead.begin(), ahead.end());
        std::vector<pid_t> workers;
        {
            SpeechEngine engine;
            SpeakAhead(engine, ahead);
            EXPECT_EQ(engine.workers.size(), 2u);
            for (const SpeechWorker& w : engine.workers) workers.push_back(w.pid);
            for (size_t i = 0; i < phrases.size(); ++i) {
                std::vector<float> s;
                std::string error;
                EXPECT_TRUE(Speak(engine, phrases[i].voice, phrases[i].words, &s, &error, phrases[i].continuing))
                    << error;
                EXPECT_EQ(s, expected[i]) << phrases[i].words << " " << (phrases[i].voice.fliteVoice ? "flite" : "")
                                          << (phrases[i].continuing ? " continuing" : "");
            }
            EXPECT_TRUE(engine.ahead.empty());
            EXPECT_EQ(engine.workers.size(), 2u);  // every phrase spoken ahead, none by a worker of its own
        }
        for (pid_t pid : workers) EXPECT_EQ(kill(pid, 0), -1) << pid;  // reaped, gone
    }
}

namespace {

// The end pitch ratios (EndPitchRatio over the last 100 ms of voicing) of the 36 ICAO
// words said by a voice, whole or as the middle of a call.
std::vector<double> EndRatios(const SpeakerVoice& voice, bool continuing) {
    const std::string all = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::vector<SpeechRequest> words;
    for (char c : all) words.push_back({voice, IcaoWord(c), continuing});
    SpeechEngine engine;
    SpeakAhead(engine, words);
    std::vector<double> ratios;
    for (const SpeechRequest& w : words) {
        std::vector<float> s;
        std::string error;
        EXPECT_TRUE(Speak(engine, voice, w.words, &s, &error, continuing)) << error;
        ratios.push_back(EndPitchRatio(TrackPitch(s, kSpeechRate), 0.1));
    }
    return ratios;
}

}  // namespace

// A spelled character is said as the middle of a call: its pitch does not fall at its
// end as a finished statement's does. The measure: a word falls when the median pitch of
// its last 100 ms of voicing is more than 15 % under the word's median pitch. Said whole,
// the pilot's and controller2's flite voices (rms and awb) end a third and a quarter of
// the 36 ICAO words so (more than 12 and 8); said continuing, at most a sixth (6), most of
// them words stressed on their first syllable, whose second is lower wherever they are
// said. espeak-ng's voices fall a little, their median under 0.97, and said with a comma
// after the word end with its rise: the median at least 1.
// Rerun with --gtest_filter=Speech.SpelledCharactersKeepAContinuingPitch for the figures.
TEST(Speech, SpelledCharactersKeepAContinuingPitch) {
    struct Case {
        const char* speaker;
        const char* engineVoice;
        size_t wholeFallAtLeast, continuingFallAtMost;  // of the 36 characters
        double wholeMedianBelow, continuingMedianAtLeast;  // of the end ratios
    } cases[] = {
        {"pilot", "", 12, 6, 2, 0},
        {"controller2", "", 8, 6, 2, 0},
        {"pilot", "espeak-ng", 0, 36, 0.97, 1.0},
        {"controller1", "espeak-ng", 0, 36, 0.97, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.speaker) + " " + c.engineVoice);
        SpeakerVoice voice;
        ASSERT_TRUE(ResolveVoice(c.speaker, c.engineVoice, &voice));
        size_t falls[2] = {0, 0};
        double medians[2] = {0, 0};
        for (int continuing = 0; continuing < 2; ++continuing) {
            std::vector<double> ratios = EndRatios(voice, continuing != 0);
            for (double r : ratios) falls[continuing] += r < 0.85;
            std::sort(ratios.begin(), ratios.end());
            medians[continuing] = ratios[ratios.size() / 2];
        }
        std::printf("%s %s: whole %zu of 36 fall, median %.3f; continuing %zu fall, median %.3f\n", c.speaker,
                    voice.fliteVoice ? voice.fliteVoice : voice.espeakVoice, falls[0], medians[0], falls[1],
                    medians[1]);
        EXPECT_GE(falls[0], c.wholeFallAtLeast);
        EXPECT_LE(falls[1], c.continuingFallAtMost);
        EXPECT_LT(medians[0], c.wholeMedianBelow);
        EXPECT_GE(medians[1], c.continuingMedianAtLeast);
    }
}

// A continuing word of flite is cut from a longer utterance: it ends faded to silence (no
// click), shorter than the word said whole, which ends in a pause. The voices whose words
// do not fall at the end (slt, kal16) say them whole either way.
TEST(Speech, ContinuingWordsEndFadedToSilence) {
    struct Case {
        const char* voice;
        bool cut;
    } cases[] = {{"rms", true}, {"awb", true}, {"slt", false}, {"kal16", false}};
    for (const Case& c : cases) {
        for (const char* words : {"Two", "Juliett", "Luft-hansa"}) {
            SCOPED_TRACE(std::string(c.voice) + " " + words);
            FliteSettings settings;
            settings.voice = c.voice;
            std::vector<int16_t> whole, continuing;
            int wholeRate = 0, continuingRate = 0;
            std::string error;
            if (!FliteSpeak(settings, words, false, &whole, &wholeRate, &error) &&
                error.find("cannot be loaded") != std::string::npos)
                GTEST_SKIP() << error;
            ASSERT_TRUE(FliteSpeak(settings, words, true, &continuing, &continuingRate, &error)) << error;
            EXPECT_EQ(continuingRate, wholeRate);
            if (!c.cut) {
                EXPECT_EQ(continuing, whole);
                continue;
            }
            ASSERT_LT(continuing.size(), whole.size());
            int peak = 0;
            for (int16_t s : continuing) peak = std::max(peak, std::abs(static_cast<int>(s)));
            EXPECT_GT(peak, 3000);  // the word is there
            EXPECT_EQ(continuing.back(), 0);
            // Its last millisecond under a hundredth of its peak: faded, not stopped.
            for (size_t i = continuing.size() - static_cast<size_t>(continuingRate / 1000); i < continuing.size(); ++i)
                EXPECT_LE(std::abs(static_cast<int>(continuing[i])), peak / 100) << i;
        }
    }
}
