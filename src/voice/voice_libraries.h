// The voices' libraries, espeak-ng, libsoxr and libebur128, loaded when a voice feature first needs
// them rather than at every start of the program: generating and checking never do.
#pragma once

#include <espeak-ng/speak_lib.h>
#include <ebur128.h>
#include <soxr.h>

#include <cstddef>
#include <string>

// The shared libraries by their sonames, and the Debian packages that install them.
extern const char kSpeechLibrary[];      // libespeak-ng.so.1
extern const char kSpeechPackage[];      // libespeak-ng1
extern const char kResampleLibrary[];    // libsoxr.so.0
extern const char kResamplePackage[];    // libsoxr0
extern const char kLoudnessLibrary[];    // libebur128.so.1
extern const char kLoudnessPackage[];    // libebur128-1

// Loads espeak-ng once per process; later calls give the first answer. False with
// *error (the library, its package and the loader's reason) when it cannot be loaded
// or lacks a function used here.
bool LoadSpeechLibrary(std::string* error);
// The same for libsoxr.
bool LoadResampleLibrary(std::string* error);
// The same for libebur128.
bool LoadLoudnessLibrary(std::string* error);

// espeak-ng's functions of the same names; LoadSpeechLibrary must have succeeded.
int SpeechInitialize(espeak_AUDIO_OUTPUT output, int bufferLength, const char* path, int options);
void SpeechSetSynthCallback(t_espeak_callback* callback);
espeak_ERROR SpeechSetVoiceByName(const char* name);
espeak_ERROR SpeechSetParameter(espeak_PARAMETER parameter, int value, int relative);
espeak_ERROR SpeechSynth(const void* text, size_t size, unsigned int position, espeak_POSITION_TYPE positionType,
                         unsigned int endPosition, unsigned int flags, unsigned int* uniqueIdentifier,
                         void* userData);
espeak_ERROR SpeechSynchronize();
// espeak_ListVoices(NULL): reads every voice file into the library's list.
void SpeechListVoices();

// libsoxr's functions of the same names; LoadResampleLibrary must have succeeded.
soxr_io_spec_t ResampleIoSpec(soxr_datatype_t input, soxr_datatype_t output);
soxr_quality_spec_t ResampleQualitySpec(unsigned long recipe, unsigned long flags);
soxr_runtime_spec_t ResampleRuntimeSpec(unsigned threads);
soxr_error_t ResampleOneshot(double inputRate, double outputRate, unsigned channels, soxr_in_t input,
                             size_t inputLength, size_t* inputUsed, soxr_out_t output, size_t outputLength,
                             size_t* outputMade, const soxr_io_spec_t* io, const soxr_quality_spec_t* quality,
                             const soxr_runtime_spec_t* runtime);

// libebur128's functions of the same names; LoadLoudnessLibrary must have succeeded.
ebur128_state* LoudnessInit(unsigned channels, unsigned long sampleRate, int mode);
void LoudnessDestroy(ebur128_state** state);
int LoudnessAddFramesFloat(ebur128_state* state, const float* frames, size_t count);
int LoudnessGlobal(ebur128_state* state, double* lufs);
int LoudnessTruePeak(ebur128_state* state, unsigned channel, double* peak);
