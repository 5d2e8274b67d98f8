// flite loaded with dlopen at its first use, as espeak-ng is; its few functions and its
// wave record declared here, so that building needs no flite headers. Its utterances,
// items and relations are only passed back to it, as opaque pointers.
#include "voice/flite_speech.h"

#include <dlfcn.h>

#include <algorithm>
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
    // The utterance: its wave, and its words with the times of their sounds.
    void* (*synthText)(const char*, void*) = nullptr;
    FliteWave* (*uttWave)(void*) = nullptr;
    void (*deleteUtterance)(void*) = nullptr;
    void* (*uttRelation)(const void*, const char*) = nullptr;
    void* (*relationHead)(void*) = nullptr;
    void* (*itemNext)(const void*) = nullptr;
    float (*featureFloat)(const void*, const char*) = nullptr;
    const char* (*featureString)(const void*, const char*) = nullptr;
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
            flite.synthText = reinterpret_cast<void* (*)(const char*, void*)>(dlsym(handle, "flite_synth_text"));
            flite.uttWave = reinterpret_cast<FliteWave* (*)(void*)>(dlsym(handle, "utt_wave"));
            flite.deleteUtterance = reinterpret_cast<void (*)(void*)>(dlsym(handle, "delete_utterance"));
            flite.uttRelation = reinterpret_cast<void* (*)(const void*, const char*)>(dlsym(handle, "utt_relation"));
            flite.relationHead = reinterpret_cast<void* (*)(void*)>(dlsym(handle, "relation_head"));
            flite.itemNext = reinterpret_cast<void* (*)(const void*)>(dlsym(handle, "item_next"));
            flite.featureFloat = reinterpret_cast<float (*)(const void*, const char*)>(dlsym(handle, "ffeature_float"));
            flite.featureString =
                reinterpret_cast<const char* (*)(const void*, const char*)>(dlsym(handle, "ffeature_string"));
            const bool utterances = flite.synthText && flite.uttWave && flite.deleteUtterance && flite.uttRelation &&
                                    flite.relationHead && flite.itemNext && flite.featureFloat && flite.featureString;
            if (!init || !flite.textToWave || !flite.deleteWave || !flite.setFloat || !flite.getFloat || !utterances)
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

// Whether the voice gives the last word of a phrase a falling pitch that a word in the
// middle of a call does not have. Measured on the ICAO words (docs/voices.md): rms and
// awb end 17 and 9 of the 36 more than 15 % under the word's median pitch, slt and kal16
// none, and kal16's pitch at the end of a word is the same mid-phrase as alone. The
// others keep their words whole: a longer utterance changes every word's prosody a little,
// which gains them nothing.
bool FallsAtTheEnd(const std::string& voice) { return voice == "rms" || voice == "awb"; }

// The words as flite says them alone: a finished statement. False when it made no sound.
bool SayWhole(const std::string& words, FliteVoice* v, std::vector<int16_t>* samples, int* rate) {
    FliteWave* wave = flite.textToWave(words.c_str(), v);
    const bool made = wave && wave->num_samples > 0 && wave->num_channels == 1;
    if (made) {
        samples->assign(wave->samples, wave->samples + wave->num_samples);
        *rate = wave->sample_rate;
    }
    if (wave) flite.deleteWave(wave);
    return made;
}

// The last count samples brought down to zero along half a cosine, the last one at zero.
void FadeOut(std::vector<int16_t>* samples, size_t count) {
    count = std::min(count, samples->size());
    const double pi = 3.14159265358979323846;
    for (size_t i = 0; i < count; ++i) {
        int16_t& s = (*samples)[samples->size() - count + i];
        const double gain = 0.5 * (1 + std::cos(pi * static_cast<double>(i + 1) / static_cast<double>(count)));
        s = static_cast<int16_t>(std::lround(s * gain));
    }
}

constexpr double kCutTailSeconds = 0.020;

// The words said as the middle of a call: spoken with kFliteFollowingWord after them,
// cut just after their last sound ends. False, nothing kept, when the utterance is not
// the words and that one word after them (then they are said whole).
bool SayContinuing(const std::string& said, FliteVoice* v, std::vector<int16_t>* samples, int* rate) {
    const std::string text = said + " " + kFliteFollowingWord;
    void* utterance = flite.synthText(text.c_str(), v);
    if (!utterance) return false;
    FliteWave* wave = flite.uttWave(utterance);
    void* words = flite.uttRelation(utterance, "Word");
    void *before = nullptr, *last = nullptr;
    for (void* w = words ? flite.relationHead(words) : nullptr; w; w = flite.itemNext(w)) {
        before = last;
        last = w;
    }
    const char* lastName = last ? flite.featureString(last, "name") : nullptr;
    bool cut = wave && wave->num_channels == 1 && wave->num_samples > 0 && before && lastName &&
               std::string(lastName) == kFliteFollowingWord;
    // The end, in seconds, of the last sound of the last syllable of the word before it
    // (0 when flite has no such item).
    const double end = cut ? flite.featureFloat(before, "R:SylStructure.daughtern.daughtern.end") : 0;
    cut = end > 0 && std::lround(end * wave->sample_rate) <= wave->num_samples;
    if (cut) {
        // 20 ms of the next word's h kept and faded out: the word's last sound decays as
        // it does in speech instead of stopping at its boundary, where a final t or the end
        // of a vowel cut short was heard as another word (J as "two", L as "mike", X as
        // "echo").
        const long tail = std::lround((end + kCutTailSeconds) * wave->sample_rate);
        const long count = std::min<long>(tail, wave->num_samples);
        samples->assign(wave->samples, wave->samples + count);
        *rate = wave->sample_rate;
        FadeOut(samples, static_cast<size_t>(std::lround(kCutTailSeconds * wave->sample_rate)));
    }
    flite.deleteUtterance(utterance);
    return cut;
}

}  // namespace

const char kFliteFollowingWord[] = "hotel";

bool FliteSpeak(const FliteSettings& settings, const std::string& words, bool continuing,
                std::vector<int16_t>* samples, int* sampleRate, std::string* error) {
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
    int rate = 0;
    bool made = continuing && FallsAtTheEnd(name) && SayContinuing(words, v, samples, &rate);
    if (!made) {
        // Seeded again: words said whole after an utterance that could not be cut sound
        // as they do alone.
        std::srand(1);
        made = SayWhole(words, v, samples, &rate);
    }
    if (!made) {
        *error = "flite made no sound of the words";
        return false;
    }
    // Samples made at the voice's rate, taken as made at the scaled rate: the pitch and the
    // formants move by the scale, as between a smaller and a larger speaker.
    *sampleRate = static_cast<int>(std::lround(rate * settings.scale));
    return true;
}
