// The fixed voice settings of each speaker, so a phrase sounds the same on every run.
#include "voice/speakers.h"

#include <strings.h>

// Each speaker is flite's (docs/voices.md measures why): four recorded voices, slt a woman's,
// rms and kal16 American men's, awb a Scottish man's, made eleven by scaling a voice's pitch
// and formants (a smaller or larger speaker) and its pitch alone. The espeak-ng settings are
// each speaker's voice when the phrase table names espeak-ng. The units of one flight
// (clearance and ground, tower, departure; approach, tower, ground; the two centres
// taking turns) never share a flite voice.
static const SpeakerVoice kSpeakers[] = {
    //  name          espeak-ng   pitch range wpm radio  flite  pitch stretch scale
    {"pilot", "en-us+m3", 42, 40, 165, false, "rms", 1.00, 1.00, 1.00},
    {"copilot", "en-us+m5", 58, 45, 175, false, "kal16", 1.15, 1.00, 0.88},
    {"cabin", "en+f2", 62, 60, 155, false, "slt", 1.15, 1.05, 0.96},
    {"controller0", "en-us+m1", 35, 35, 185, true, "rms", 1.00, 0.95, 1.08},
    {"controller1", "en+m2", 50, 50, 170, true, "slt", 1.00, 1.00, 0.92},
    {"controller2", "en-us+f1", 55, 45, 180, true, "awb", 1.00, 1.00, 1.00},
    {"controller3", "en+m4", 30, 30, 160, true, "kal16", 1.00, 1.00, 1.00},
    {"controller4", "en-us+f3", 65, 55, 175, true, "slt", 0.90, 0.95, 1.04},
    {"controller5", "en+m6", 45, 40, 190, true, "awb", 1.00, 1.05, 1.08},
    {"controller6", "en-us+f4", 48, 50, 165, true, "rms", 1.00, 1.05, 0.92},
    {"controller7", "en+m7", 60, 35, 178, true, "kal16", 1.00, 0.95, 1.08},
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
    if (engineVoice.empty()) return true;
    voice->fliteVoice = nullptr;
    if (engineVoice == "espeak-ng") return true;
    if (engineVoice.compare(0, 6, "flite:") != 0) return false;
    // A voice named is that voice as flite makes it, as it was before speakers had their own.
    voice->flitePitch = voice->fliteStretch = voice->fliteScale = 1;
    voice->fliteVoice = FliteVoiceName(engineVoice.substr(6));
    return voice->fliteVoice != nullptr;
}
