// The samples of a RIFF WAVE file as the sound output plays them: PCM of 8 or 16 bits,
// one or two channels (mixed to one).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// False with *problem for a file that is no PCM WAVE file of those kinds.
bool DecodeWave(const std::string& bytes, std::vector<int16_t>* samples, int* rate, std::string* problem);

// The samples at another rate (linear interpolation: enough for radio voices).
std::vector<int16_t> ResampleLinear(const std::vector<int16_t>& samples, int from, int to);
