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
};

// The voice of a speaker name (compared ignoring case), or nullptr when there is none.
const SpeakerVoice* FindSpeaker(const std::string& name);
// Every speaker, in a fixed order; *count receives their number.
const SpeakerVoice* AllSpeakers(int* count);
