// Changing the sample rate of a sound, with libsoxr.
#pragma once

#include <string>
#include <vector>

// samples at fromRate become samples at toRate (same rate: unchanged); false with
// *error when the resampler fails.
bool Resample(const std::vector<float>& samples, int fromRate, int toRate, std::vector<float>* out,
              std::string* error);
