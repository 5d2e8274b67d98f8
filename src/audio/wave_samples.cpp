// Reading PCM WAVE files, chunk by chunk.
#include "audio/wave_samples.h"

#include <cmath>

namespace {

// Little-endian, with the caller making sure that four bytes are there. Going through unsigned
// char stops a byte such as 0xFF from turning negative and setting all the higher bits.
uint32_t U32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

uint16_t U16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

}  // namespace

// Walks the chunks from byte 12 and returns at the first data chunk, so the format chunk must come
// before it; other chunks are skipped.
bool DecodeWave(const std::string& b, std::vector<int16_t>* samples, int* rate, std::string* problem) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        *problem = "not a WAVE file";
        return false;
    }
    int channels = 0, bits = 0;
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        uint32_t size = U32(b, at + 4);
        size_t body = at + 8;
        size_t available = b.size() - body;
        // A chunk that claims more than the file holds is cut to what is there, so a truncated
        // file still plays.
        size_t length = size < available ? size : available;
        if (b.compare(at, 4, "fmt ") == 0 && length >= 16) {
            if (U16(b, body) != 1) return *problem = "not PCM", false;
            channels = U16(b, body + 2);
            *rate = static_cast<int>(U32(b, body + 4));
            bits = U16(b, body + 14);
            haveFormat = true;
        } else if (b.compare(at, 4, "data") == 0) {
            if (!haveFormat) return *problem = "data before its format", false;
            if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16) || *rate < 1000 || *rate > 192000)
                return *problem = "PCM of " + std::to_string(bits) + " bits, " + std::to_string(channels) +
                                  " channels at " + std::to_string(*rate) + " Hz is not played",
                       false;
            size_t frame = static_cast<size_t>(channels * bits / 8);
            samples->clear();
            // An incomplete last frame is dropped: 10 bytes of 4-byte frames give two samples.
            for (size_t f = body; f + frame <= body + length; f += frame) {
                int sum = 0;
                for (int c = 0; c < channels; ++c) {
                    size_t s = f + static_cast<size_t>(c * bits / 8);
                    // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and
                    // 255 becomes 32512.
                    sum += bits == 8 ? (static_cast<unsigned char>(b[s]) - 128) * 256 : static_cast<int16_t>(U16(b, s));
                }
                samples->push_back(static_cast<int16_t>(sum / channels));
            }
            return true;
        }
        // Chunks are padded to an even length: with body 20 and size 5 the next one starts at 26.
        at = body + size + (size & 1);
        if (at < body) break;  // a size that wraps around
    }
    *problem = haveFormat ? "no data chunk" : "no format chunk";
    return false;
}

std::vector<int16_t> ResampleLinear(const std::vector<int16_t>& in, int from, int to) {
    if (from == to || in.empty()) return in;
    size_t count = static_cast<size_t>(std::floor(static_cast<double>(in.size()) * to / from));
    std::vector<int16_t> out(count);
    for (size_t i = 0; i < count; ++i) {
        // Position in the input: from 11025 to 22050, output 3 falls at 1.5, halfway between in[1]
        // and in[2].
        double x = static_cast<double>(i) * from / to;
        size_t k = static_cast<size_t>(x);
        double f = x - static_cast<double>(k);
        // Past the last input sample there is no neighbour, so that sample is held.
        double a = in[k], b = k + 1 < in.size() ? in[k + 1] : in[k];
        out[i] = static_cast<int16_t>(std::lround(a + (b - a) * f));
    }
    return out;
}
