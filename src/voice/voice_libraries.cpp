// dlopen of espeak-ng, libsoxr and libebur128 at their first use. Linked into the program, the two
// brought some 35 shared libraries (espeak-ng's audio output pulls in PulseAudio, ALSA,
// X11 and more) into every run, costing most of a short run's start-up.
#include "voice/voice_libraries.h"

#include <dlfcn.h>

// The header declares these names extern, and that gives them external linkage: a const at
// namespace scope is otherwise private to its file, so without the include above other files could
// not link to them.
const char kSpeechLibrary[] = "libespeak-ng.so.1";
const char kSpeechPackage[] = "libespeak-ng1";
const char kResampleLibrary[] = "libsoxr.so.0";
const char kResamplePackage[] = "libsoxr0";
const char kLoudnessLibrary[] = "libebur128.so.1";
const char kLoudnessPackage[] = "libebur128-1";

namespace {

// The outcome of the first attempt at a library, kept for the process.
struct LoadedLibrary {
    // Set by the first attempt whatever its outcome, so a failure is remembered just as a success
    // is.
    bool tried = false;
    bool loaded = false;
    // The whole message for the user, filled when the attempt fails and handed out again to each
    // later caller.
    std::string error;
};

// Each pointer takes its type from the library's own header. decltype does not evaluate its
// operand, so naming a function here makes no link-time reference to it and the program starts
// without the library.
struct SpeechFunctions {
    decltype(&espeak_Initialize) initialize = nullptr;
    decltype(&espeak_SetSynthCallback) setSynthCallback = nullptr;
    decltype(&espeak_SetVoiceByName) setVoiceByName = nullptr;
    decltype(&espeak_SetParameter) setParameter = nullptr;
    decltype(&espeak_Synth) synth = nullptr;
    decltype(&espeak_Synchronize) synchronize = nullptr;
    decltype(&espeak_ListVoices) listVoices = nullptr;
};

struct ResampleFunctions {
    decltype(&soxr_io_spec) ioSpec = nullptr;
    decltype(&soxr_quality_spec) qualitySpec = nullptr;
    decltype(&soxr_runtime_spec) runtimeSpec = nullptr;
    decltype(&soxr_oneshot) oneshot = nullptr;
};

struct LoudnessFunctions {
    decltype(&ebur128_init) init = nullptr;
    decltype(&ebur128_destroy) destroy = nullptr;
    decltype(&ebur128_add_frames_float) addFramesFloat = nullptr;
    decltype(&ebur128_loudness_global) global = nullptr;
    decltype(&ebur128_true_peak) truePeak = nullptr;
};

// One record and one table of pointers per library, shared by the whole process. Nothing here
// locks them, so the first load of a library must not run on two threads at once.
LoadedLibrary speechLibrary, resampleLibrary, loudnessLibrary;
SpeechFunctions speech;
ResampleFunctions resample;
LoudnessFunctions loudness;

// dlerror hands over the latest failure and clears it, so this has to run before any other loader
// call. The text is copied because the loader may reuse its buffer.
std::string LoaderError() {
    const char* text = dlerror();
    return text ? text : "unknown reason";
}

// For espeak-ng the text starts "the speech library cannot be loaded (Debian package
// libespeak-ng1): ". WriteVoiceFiles searches failure messages for "library cannot be loaded" to
// name an engine fault once, so a change of wording here must be made there too.
std::string Unloadable(const char* what, const char* package, const std::string& reason) {
    return std::string("the ") + what + " library cannot be loaded (Debian package " + package + "): " + reason;
}

// Looks up name in handle into *function; false when the library lacks it.
template <typename Function>
bool Find(void* handle, const char* name, Function* function) {
    dlerror();
    // A null address counts as a missing function, and *function then keeps its earlier value.
    void* address = dlsym(handle, name);
    if (!address) return false;
    *function = reinterpret_cast<Function>(address);
    return true;
}

// Opens the library once and calls bind(handle) to find its functions; the library stays
// loaded for the life of the process (the children that speak inherit it).
template <typename Bind>
bool LoadOnce(LoadedLibrary* library, const char* soname, const char* what, const char* package, Bind bind,
              std::string* error) {
    if (!library->tried) {
        // Set before the attempt, not after its success: a library installed while the process
        // runs is not noticed until the next start.
        library->tried = true;
        // RTLD_NOW resolves the library's function references at once, so an unmet one fails here
        // with a message and not in the middle of speaking. RTLD_LOCAL keeps its symbols out of
        // the lookups of libraries loaded later; they are reached through the handle.
        void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            library->error = Unloadable(what, package, LoaderError());
        } else if (const char* missing = bind(handle)) {
            // bind returned the first name it did not find, which gives for example "libsoxr.so.0
            // has no function soxr_oneshot" as the reason.
            library->error = Unloadable(what, package, std::string(soname) + " has no function " + missing);
            // Pointers bound before the missing one stay set but must not be called after this.
            // Callers go by the false result, since loaded stays false.
            dlclose(handle);
        } else {
            // The handle is not stored, so no later dlclose can invalidate the bound pointers.
            library->loaded = true;
        }
    }
    // On success *error is left untouched, so callers must look at the result and not at the text.
    if (!library->loaded) *error = library->error;
    return library->loaded;
}

// The name of the first function the library lacks, or nullptr when it has them all.
const char* BindSpeech(void* handle) {
    // The name and the member must agree in every line of the Bind functions: Find casts the
    // address to whatever type the member has, so a mismatched pair would compile and fail only
    // when called. A new function needs its member, its line here and its wrapper below.
    if (!Find(handle, "espeak_Initialize", &speech.initialize)) return "espeak_Initialize";
    if (!Find(handle, "espeak_SetSynthCallback", &speech.setSynthCallback)) return "espeak_SetSynthCallback";
    if (!Find(handle, "espeak_SetVoiceByName", &speech.setVoiceByName)) return "espeak_SetVoiceByName";
    if (!Find(handle, "espeak_SetParameter", &speech.setParameter)) return "espeak_SetParameter";
    if (!Find(handle, "espeak_Synth", &speech.synth)) return "espeak_Synth";
    if (!Find(handle, "espeak_Synchronize", &speech.synchronize)) return "espeak_Synchronize";
    if (!Find(handle, "espeak_ListVoices", &speech.listVoices)) return "espeak_ListVoices";
    return nullptr;
}

const char* BindResample(void* handle) {
    if (!Find(handle, "soxr_io_spec", &resample.ioSpec)) return "soxr_io_spec";
    if (!Find(handle, "soxr_quality_spec", &resample.qualitySpec)) return "soxr_quality_spec";
    if (!Find(handle, "soxr_runtime_spec", &resample.runtimeSpec)) return "soxr_runtime_spec";
    if (!Find(handle, "soxr_oneshot", &resample.oneshot)) return "soxr_oneshot";
    return nullptr;
}

const char* BindLoudness(void* handle) {
    if (!Find(handle, "ebur128_init", &loudness.init)) return "ebur128_init";
    if (!Find(handle, "ebur128_destroy", &loudness.destroy)) return "ebur128_destroy";
    if (!Find(handle, "ebur128_add_frames_float", &loudness.addFramesFloat)) return "ebur128_add_frames_float";
    if (!Find(handle, "ebur128_loudness_global", &loudness.global)) return "ebur128_loudness_global";
    if (!Find(handle, "ebur128_true_peak", &loudness.truePeak)) return "ebur128_true_peak";
    return nullptr;
}

}  // namespace

// error must point to a string, as a failed load writes through it without a check.
bool LoadSpeechLibrary(std::string* error) {
    return LoadOnce(&speechLibrary, kSpeechLibrary, "speech", kSpeechPackage, BindSpeech, error);
}

bool LoadResampleLibrary(std::string* error) {
    return LoadOnce(&resampleLibrary, kResampleLibrary, "resampling", kResamplePackage, BindResample, error);
}

bool LoadLoudnessLibrary(std::string* error) {
    return LoadOnce(&loudnessLibrary, kLoudnessLibrary, "loudness", kLoudnessPackage, BindLoudness, error);
}

// This and the other wrappers pass their arguments and results through unchanged. They do not test
// the pointer, which is null until the matching load has bound it.
int SpeechInitialize(espeak_AUDIO_OUTPUT output, int bufferLength, const char* path, int options) {
    return speech.initialize(output, bufferLength, path, options);
}

void SpeechSetSynthCallback(t_espeak_callback* callback) { speech.setSynthCallback(callback); }

espeak_ERROR SpeechSetVoiceByName(const char* name) { return speech.setVoiceByName(name); }

espeak_ERROR SpeechSetParameter(espeak_PARAMETER parameter, int value, int relative) {
    return speech.setParameter(parameter, value, relative);
}

espeak_ERROR SpeechSynth(const void* text, size_t size, unsigned int position, espeak_POSITION_TYPE positionType,
                         unsigned int endPosition, unsigned int flags, unsigned int* uniqueIdentifier,
                         void* userData) {
    return speech.synth(text, size, position, positionType, endPosition, flags, uniqueIdentifier, userData);
}

espeak_ERROR SpeechSynchronize() { return speech.synchronize(); }

// A null filter asks for all voices. The array the library returns is dropped, because the call is
// made for its effect on the library's list.
void SpeechListVoices() { speech.listVoices(nullptr); }

soxr_io_spec_t ResampleIoSpec(soxr_datatype_t input, soxr_datatype_t output) {
    return resample.ioSpec(input, output);
}

soxr_quality_spec_t ResampleQualitySpec(unsigned long recipe, unsigned long flags) {
    return resample.qualitySpec(recipe, flags);
}

soxr_runtime_spec_t ResampleRuntimeSpec(unsigned threads) { return resample.runtimeSpec(threads); }

// io, quality and runtime take the addresses of specs such as the three functions above return. As
// in libsoxr, the result is null on success and an error text otherwise, and the lengths count
// samples per channel.
soxr_error_t ResampleOneshot(double inputRate, double outputRate, unsigned channels, soxr_in_t input,
                             size_t inputLength, size_t* inputUsed, soxr_out_t output, size_t outputLength,
                             size_t* outputMade, const soxr_io_spec_t* io, const soxr_quality_spec_t* quality,
                             const soxr_runtime_spec_t* runtime) {
    return resample.oneshot(inputRate, outputRate, channels, input, inputLength, inputUsed, output, outputLength,
                            outputMade, io, quality, runtime);
}

// mode decides which measurements the state can give later: global loudness and true peak each
// need their own libebur128 mode flag. The result is null when the state cannot be created.
ebur128_state* LoudnessInit(unsigned channels, unsigned long sampleRate, int mode) {
    return loudness.init(channels, sampleRate, mode);
}

// Takes the address of the caller's pointer because the library frees the state and sets that
// pointer to null.
void LoudnessDestroy(ebur128_state** state) { loudness.destroy(state); }

// count is in frames, not floats: 100 frames of two channels are 200 interleaved values.
int LoudnessAddFramesFloat(ebur128_state* state, const float* frames, size_t count) {
    return loudness.addFramesFloat(state, frames, count);
}

// The status is returned and the loudness goes to *lufs, which can be negative infinity for
// silence.
int LoudnessGlobal(ebur128_state* state, double* lufs) { return loudness.global(state, lufs); }

// channel counts from 0, and the peak is a linear amplitude, where 1.0 is full scale, not
// decibels.
int LoudnessTruePeak(ebur128_state* state, unsigned channel, double* peak) {
    return loudness.truePeak(state, channel, peak);
}
