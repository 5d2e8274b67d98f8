// One-shot resampling through libsoxr at its high quality, without dither, so that the
// same input gives the same output.
#include "voice/resample.h"

#include "voice/voice_libraries.h"

// Copies the samples when the rates are equal, which needs no library; otherwise loads libsoxr and
// converts the whole single-channel buffer in one call.
bool Resample(const std::vector<float>& samples, int fromRate, int toRate, std::vector<float>* out,
              std::string* error) {
    if (fromRate == toRate) {
        *out = samples;
        return true;
    }
    if (!LoadResampleLibrary(error)) return false;
    // The scaled length plus 16 spare samples for rounding: 22050 samples taken from 22050 to
    // 44100 Hz get room for 44116.
    size_t expected = static_cast<size_t>(static_cast<double>(samples.size()) * toRate / fromRate) + 16;
    out->assign(expected, 0.0f);
    size_t used = 0, made = 0;
    soxr_io_spec_t io = ResampleIoSpec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    io.flags |= SOXR_NO_DITHER;
    soxr_quality_spec_t quality = ResampleQualitySpec(SOXR_HQ, 0);
    soxr_runtime_spec_t runtime = ResampleRuntimeSpec(1);
    soxr_error_t failure = ResampleOneshot(fromRate, toRate, 1, samples.data(), samples.size(), &used,
                                        out->data(), out->size(), &made, &io, &quality, &runtime);
    if (failure) {
        *error = std::string("resampling failed: ") + failure;
        return false;
    }
    // Cuts off the zero-filled tail, since made is the number of samples really produced.
    out->resize(made);
    return true;
}
