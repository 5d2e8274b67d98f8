// Encoding samples as a canonical 44-byte-header PCM WAVE file, little-endian.
#include "voice/wave_file.h"

#include <cmath>
#include <cstdint>
#include <utility>

static void PutLE(std::string* out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

static int16_t ToPcm16(float sample) {
    if (!(sample == sample)) return 0;  // NaN
    double scaled = std::lround(static_cast<double>(sample) * 32767.0);
    if (scaled > 32767) return 32767;
    if (scaled < -32768) return -32768;
    return static_cast<int16_t>(scaled);
}

// The RIFF size counts the 36 header bytes after it and the data, 2 bytes a sample.
static constexpr size_t kMaxWaveSamples = (UINT32_MAX - 36) / 2;

bool WaveCanHold(size_t sampleCount) { return sampleCount <= kMaxWaveSamples; }

bool EncodeWave(const std::vector<float>& samples, int sampleRate, std::string* bytes, std::string* problem) {
    if (!WaveCanHold(samples.size())) {
        *problem = "too long for a WAVE file: " + std::to_string(samples.size()) + " samples, at most " +
                   std::to_string(kMaxWaveSamples);
        return false;
    }
    const size_t count = samples.size();
    const uint32_t dataBytes = static_cast<uint32_t>(count * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    PutLE(&out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLE(&out, 16, 4);                                      // format chunk size
    PutLE(&out, 1, 2);                                       // PCM
    PutLE(&out, 1, 2);                                       // mono
    PutLE(&out, static_cast<uint32_t>(sampleRate), 4);
    PutLE(&out, static_cast<uint32_t>(sampleRate) * 2, 4);  // bytes a second
    PutLE(&out, 2, 2);                                       // bytes a frame
    PutLE(&out, 16, 2);                                      // bits a sample
    out += "data";
    PutLE(&out, dataBytes, 4);
    for (size_t i = 0; i < count; ++i) PutLE(&out, static_cast<uint16_t>(ToPcm16(samples[i])), 2);
    *bytes = std::move(out);
    return true;
}
