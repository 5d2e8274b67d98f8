// flite loaded with dlopen at its first use, as espeak-ng is; its few functions and its
// wave record declared here, so that building needs no flite headers.
#include "voice/flite_speech.h"

#include <dlfcn.h>

#include <cctype>
#include <cmath>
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

// The head of flite's cst_voice (cst_voice.h): its name and its features, which the
// synthesis reads for the pitch and the duration.
struct FliteVoice {
    const char* name;
    void* features;
};

const char kPackage[] = "libflite1";

struct FliteLibrary {
    bool tried = false, loaded = false;
    std::string error;
    FliteWave* (*textToWave)(const char*, void*) = nullptr;
    void (*deleteWave)(FliteWave*) = nullptr;
    void (*setFloat)(void*, const char*, float) = nullptr;
    float (*getFloat)(const void*, const char*, float) = nullptr;
    std::map<std::string, FliteVoice*> voices;  // registered, by name
    // Each voice's own settings, which a speaker's are applied to: its mean pitch in Hz
    // (the diphone voices' alone, else -1), its pitch factor and its duration factor.
    std::map<std::string, float> baseF0, baseShift, baseStretch;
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
            flite.setFloat = reinterpret_cast<void (*)(void*, const char*, float)>(dlsym(handle, "feat_set_float"));
            flite.getFloat = reinterpret_cast<float (*)(const void*, const char*, float)>(dlsym(handle, "get_param_float"));
            if (!init || !flite.textToWave || !flite.deleteWave || !flite.setFloat || !flite.getFloat)
                flite.error = Unloadable("libflite.so.1");
            else flite.loaded = init() == 0;
            if (flite.error.empty() && !flite.loaded) flite.error = "flite does not start";
        }
    }
    if (!flite.loaded) *error = flite.error;
    return flite.loaded;
}

FliteVoice* LoadVoice(const std::string& name, std::string* error) {
    auto found = flite.voices.find(name);
    if (found != flite.voices.end()) return found->second;
    auto failed = flite.voiceErrors.find(name);
    if (failed != flite.voiceErrors.end()) {
        *error = failed->second;
        return nullptr;
    }
    std::string soname = "libflite_cmu_us_" + name + ".so.1";
    void* handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_GLOBAL);
    using Register = FliteVoice* (*)(const char*);
    auto reg = handle ? reinterpret_cast<Register>(dlsym(handle, ("register_cmu_us_" + name).c_str())) : nullptr;
    FliteVoice* voice = reg ? reg(nullptr) : nullptr;
    if (!voice) {
        *error = flite.voiceErrors[name] = Unloadable(soname);
        return nullptr;
    }
    flite.baseF0[name] = flite.getFloat(voice->features, "int_f0_target_mean", -1);
    flite.baseShift[name] = flite.getFloat(voice->features, "f0_shift", 1);
    flite.baseStretch[name] = flite.getFloat(voice->features, "duration_stretch", 1);
    return flite.voices[name] = voice;
}

// Whether the words hold a letter or a digit, something to say.
bool Speakable(const std::string& words) {
    for (unsigned char c : words)
        if (std::isalnum(c) || c >= 0x80) return true;
    return false;
}

}  // namespace

bool FliteSpeak(const FliteSettings& settings, const std::string& words, std::vector<int16_t>* samples,
                int* sampleRate, std::string* error) {
    if (!LoadFlite(error)) return false;
    FliteVoice* v = LoadVoice(settings.voice, error);
    if (!v) return false;
    // Set before every phrase, as speakers sharing a voice differ in them. The
    // clustergen voices scale their predicted pitch by f0_shift (rms keeps its own); the
    // diphone voices (kal, kal16) draw theirs around int_f0_target_mean, which only they
    // have. The durations are stretched by the scale too, so that the playback at the
    // scaled rate below keeps the speaker's tempo.
    const std::string& name = settings.voice;
    flite.setFloat(v->features, "f0_shift", static_cast<float>(flite.baseShift[name] * settings.pitch));
    float base = flite.baseF0[name];
    if (base > 0) flite.setFloat(v->features, "int_f0_target_mean", static_cast<float>(base * settings.pitch));
    const double stretch = flite.baseStretch[name] * settings.stretch * settings.scale;
    flite.setFloat(v->features, "duration_stretch", static_cast<float>(stretch));
    // The clustergen voices (slt, rms, awb) draw their excitation noise from the C
    // library's rand(): seeded the same before every phrase, a phrase gives the same
    // samples whatever was spoken before (nothing else in the program uses rand()).
    std::srand(1);
    if (!Speakable(words)) {
        // A phrase of punctuation alone (the comma files) is a pause, which the diphone
        // voices give as no samples at all and the clustergen ones as a murmur: 10 ms of
        // silence, as espeak-ng gives.
        samples->assign(160, 0);
        *sampleRate = 16000;
        return true;
    }
    FliteWave* wave = flite.textToWave(words.c_str(), v);
    if (!wave || wave->num_samples <= 0 || wave->num_channels != 1) {
        if (wave) flite.deleteWave(wave);
        *error = "flite made no sound of the words";
        return false;
    }
    samples->assign(wave->samples, wave->samples + wave->num_samples);
    // Samples made at the voice's rate, taken as made at the scaled rate: the pitch and the
    // formants move by the scale, as between a smaller and a larger speaker.
    *sampleRate = static_cast<int>(std::lround(wave->sample_rate * settings.scale));
    flite.deleteWave(wave);
    return true;
}
