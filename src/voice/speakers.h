// The voices of the adventure: the pilot, the copilot, the cabin and the eight
// controller voices of the identification folders twk\id\0 ... twk\id\7.
#pragma once

#include <string>

struct SpeakerVoice {
    const char* name;         // as written in the phrase table
    const char* espeakVoice;  // language and variant, as espeak-ng names them
    int pitch;                // espeak-ng base pitch, 0 to 100
    int pitchRange;           // 0 monotone to 100
    int wordsPerMinute;
    bool radio;  // heard over the radio: band-limited with a little noise
    const char* fliteVoice = nullptr;  // spoken by flite in this voice instead of espeak-ng
    double flitePitch = 1;             // flite's pitch of the voice times this
    double fliteStretch = 1;           // flite's durations times this
    double fliteScale = 1;             // flite's pitch and formants times this
};

// The flite voices Debian ships (libflite1), by the names a phrase table gives them.
bool IsFliteVoice(const std::string& name);
// The lasting spelling of a flite voice's name, or nullptr when there is none such.
const char* FliteVoiceName(const std::string& name);
// "slt, rms, awb, kal, kal16", for messages.
std::string FliteVoiceNames();

// A phrase table's SPEAKER field: a speaker name, alone or followed by an engine and
// voice ("controller3 flite:rms"; "espeak-ng" alone is the speaker's own voice). False
// with *problem when the name, the engine or the voice is unknown.
bool ParseSpeakerField(const std::string& field, std::string* name, std::string* engineVoice,
                       std::string* problem);
// The voice of speaker name with engineVoice (as ParseSpeakerField gives it) applied;
// false when either is unknown.
bool ResolveVoice(const std::string& name, const std::string& engineVoice, SpeakerVoice* voice);

// The voice of a speaker name (compared ignoring case), or nullptr when there is none.
const SpeakerVoice* FindSpeaker(const std::string& name);
// Every speaker, in a fixed order; *count receives their number.
const SpeakerVoice* AllSpeakers(int* count);
