// flite loaded with dlopen at its first use, as espeak-ng is; its few functions and its
// wave record declared here, so that building needs no flite headers.
#include "voice/flite_speech.h"

#include <dlfcn.h>

#include <cstdlib>
#include <map>

namespace {

// flite's cst_wave (cst_wave.h), whose layout is part of the library's interface.
struct FliteWave {
    const char* type;
    int sample_rate;
    int num_samples;
    int num_channels;
    short* samples;
};

const char kPackage[] = "libflite1";

struct FliteLibrary {
    bool tried = false, loaded = false;
    std::string error;
    FliteWave* (*textToWave)(const char*, void*) = nullptr;
    void (*deleteWave)(FliteWave*) = nullptr;
    std::map<std::string, void*> voices;  // registered, by name
    std::map<std::string, std::string> voiceErrors;
};

FliteLibrary flite;

std::string Unloadable(const std::string& what) {
    const char* reason = dlerror();
    return "the flite speech library cannot be loaded (Debian package " + std::string(kPackage) + "): " + what +
           ": " + (reason ? reason : "unknown reason");
}

// The library and its English front end, global so that the voice libraries find them.
bool LoadFlite(std::string* error) {
    if (!flite.tried) {
        flite.tried = true;
        void* handle = nullptr;
        for (const char* name : {"libflite.so.1", "libflite_usenglish.so.1", "libflite_cmulex.so.1"}) {
            void* h = dlopen(name, RTLD_NOW | RTLD_GLOBAL);
            if (!h) {
                flite.error = Unloadable(name);
                break;
            }
            if (!handle) handle = h;
        }
        if (flite.error.empty()) {
            auto init = reinterpret_cast<int (*)()>(dlsym(handle, "flite_init"));
            flite.textToWave = reinterpret_cast<FliteWave* (*)(const char*, void*)>(dlsym(handle, "flite_text_to_wave"));
            flite.deleteWave = reinterpret_cast<void (*)(FliteWave*)>(dlsym(handle, "delete_wave"));
            if (!init || !flite.textToWave || !flite.deleteWave) flite.error = Unloadable("libflite.so.1");
            else flite.loaded = init() == 0;
            if (flite.error.empty() && !flite.loaded) flite.error = "flite does not start";
        }
    }
    if (!flite.loaded) *error = flite.error;
    return flite.loaded;
}

void* LoadVoice(const std::string& name, std::string* error) {
    auto found = flite.voices.find(name);
    if (found != flite.voices.end()) return found->second;
    auto failed = flite.voiceErrors.find(name);
    if (failed != flite.voiceErrors.end()) {
        *error = failed->second;
        return nullptr;
    }
    std::string soname = "libflite_cmu_us_" + name + ".so.1";
    void* handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_GLOBAL);
    using Register = void* (*)(const char*);
    auto reg = handle ? reinterpret_cast<Register>(dlsym(handle, ("register_cmu_us_" + name).c_str())) : nullptr;
    void* voice = reg ? reg(nullptr) : nullptr;
    if (!voice) {
        *error = flite.voiceErrors[name] = Unloadable(soname);
        return nullptr;
    }
    return flite.voices[name] = voice;
}

}  // namespace

bool FliteSpeak(const std::string& voice, const std::string& words, std::vector<float>* samples, int* sampleRate,
                std::string* error) {
    if (!LoadFlite(error)) return false;
    void* v = LoadVoice(voice, error);
    if (!v) return false;
    // The clustergen voices (slt, rms, awb) draw their excitation noise from the C
    // library's rand(): seeded the same before every phrase, a phrase gives the same
    // samples whatever was spoken before (nothing else in the program uses rand()).
    std::srand(1);
    FliteWave* wave = flite.textToWave(words.c_str(), v);
    if (!wave || wave->num_samples <= 0 || wave->num_channels != 1) {
        if (wave) flite.deleteWave(wave);
        *error = "flite made no sound of the words";
        return false;
    }
    samples->resize(static_cast<size_t>(wave->num_samples));
    for (size_t i = 0; i < samples->size(); ++i) (*samples)[i] = static_cast<float>(wave->samples[i] / 32768.0);
    *sampleRate = wave->sample_rate;
    flite.deleteWave(wave);
    return true;
}
