// RIFF WAVE files as the simulator plays them: PCM, 16 bits, one channel.
#pragma once

#include <string>
#include <vector>

constexpr int kDefaultWaveRate = 22050;

// The bytes of a WAVE file holding samples (-1 to 1, clipped beyond) at sampleRate; at
// most as many samples as a WAVE file's 32-bit sizes can count.
std::string EncodeWave(const std::vector<float>& samples, int sampleRate);
