// The fixed voice settings of each speaker, so a phrase sounds the same on every run.
#include "voice/speakers.h"

#include <strings.h>

// Each controller differs from the others in at least two of variant, pitch and speed,
// so that a pilot tells the positions apart as on a real frequency.
static const SpeakerVoice kSpeakers[] = {
    {"pilot", "en-us+m3", 42, 40, 165, false},
    {"copilot", "en-us+m5", 58, 45, 175, false},
    {"cabin", "en+f2", 62, 60, 155, false},
    {"controller0", "en-us+m1", 35, 35, 185, true},
    {"controller1", "en+m2", 50, 50, 170, true},
    {"controller2", "en-us+f1", 55, 45, 180, true},
    {"controller3", "en+m4", 30, 30, 160, true},
    {"controller4", "en-us+f3", 65, 55, 175, true},
    {"controller5", "en+m6", 45, 40, 190, true},
    {"controller6", "en-us+f4", 48, 50, 165, true},
    {"controller7", "en+m7", 60, 35, 178, true},
};

const SpeakerVoice* FindSpeaker(const std::string& name) {
    for (const SpeakerVoice& s : kSpeakers)
        if (strcasecmp(s.name, name.c_str()) == 0) return &s;
    return nullptr;
}

const SpeakerVoice* AllSpeakers(int* count) {
    *count = static_cast<int>(sizeof kSpeakers / sizeof kSpeakers[0]);
    return kSpeakers;
}

static const char* const kFliteVoices[] = {"slt", "rms", "awb", "kal", "kal16"};

bool IsFliteVoice(const std::string& name) { return FliteVoiceName(name) != nullptr; }

const char* FliteVoiceName(const std::string& name) {
    for (const char* v : kFliteVoices)
        if (name == v) return v;
    return nullptr;
}

std::string FliteVoiceNames() {
    std::string names;
    for (const char* v : kFliteVoices) names += (names.empty() ? "" : ", ") + std::string(v);
    return names;
}

bool ParseSpeakerField(const std::string& given, std::string* name, std::string* engineVoice,
                       std::string* problem) {
    const std::string field = given;  // name may be given itself
    size_t blank = field.find_first_of(" \t");
    *name = field.substr(0, blank);
    engineVoice->clear();
    if (blank != std::string::npos) {
        size_t start = field.find_first_not_of(" \t", blank);
        if (start != std::string::npos) *engineVoice = field.substr(start);
    }
    if (!FindSpeaker(*name)) {
        *problem = "unknown speaker '" + *name + "'";
        return false;
    }
    if (engineVoice->empty() || *engineVoice == "espeak-ng") return true;
    size_t colon = engineVoice->find(':');
    std::string engine = engineVoice->substr(0, colon);
    std::string voice = colon == std::string::npos ? "" : engineVoice->substr(colon + 1);
    if (engine != "flite") {
        *problem = "unknown speech engine '" + engine + "' (espeak-ng or flite:VOICE)";
        return false;
    }
    if (!IsFliteVoice(voice)) {
        *problem = "unknown flite voice '" + voice + "' (" + FliteVoiceNames() + ")";
        return false;
    }
    return true;
}

bool ResolveVoice(const std::string& name, const std::string& engineVoice, SpeakerVoice* voice) {
    const SpeakerVoice* speaker = FindSpeaker(name);
    if (!speaker) return false;
    *voice = *speaker;
    if (engineVoice.empty() || engineVoice == "espeak-ng") return true;
    if (engineVoice.compare(0, 6, "flite:") != 0) return false;
    voice->fliteVoice = FliteVoiceName(engineVoice.substr(6));
    return voice->fliteVoice != nullptr;
}
