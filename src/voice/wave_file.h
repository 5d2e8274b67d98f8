// RIFF WAVE files as the simulator plays them: PCM, 16 bits, one channel.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

constexpr int kDefaultWaveRate = 22050;

// Whether a WAVE file's 32-bit sizes can count sampleCount samples (about 27 hours at
// 22,050 Hz).
bool WaveCanHold(size_t sampleCount);

// The bytes of a WAVE file holding samples (-1 to 1, clipped beyond) at sampleRate into
// *bytes; false with *problem when the samples are more than a WAVE file can hold, so
// that none is left out unseen.
bool EncodeWave(const std::vector<float>& samples, int sampleRate, std::string* bytes, std::string* problem);
