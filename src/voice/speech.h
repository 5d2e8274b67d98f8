// Speech from flite's and espeak-ng's libraries, on worker processes: words in a
// speaker's voice as samples.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "voice/speakers.h"

// The synthesiser's own rate; every sample this module returns is at this rate.
constexpr int kSpeechRate = 22050;

// A process that speaks the phrases it is sent: flite's itself, espeak-ng's each in a
// child forked from the library as it stood once started; fd is this side of the
// socket to it (-1 once it has stopped).
struct SpeechWorker {
    pid_t pid = -1;
    int fd = -1;
    std::string phrase;  // the key of the phrase it speaks; empty when idle
};

// A phrase spoken ahead of its Speak: whether its worker (or child) ran to the end,
// what it said of the synthesiser (a message when it said more than a status), and its
// samples at their rate.
struct SpokenPhrase {
    bool ran = false;
    int32_t status = 0;
    int32_t rate = 0;
    std::string message;
    std::vector<int16_t> pcm;
};

// The workers (see speech.cpp), started as the phrases need them; the workers stop when
// the engine goes. Nothing is loaded nor started before the first phrase: espeak-ng only
// for a phrase in one of its voices, flite only for one in its.
struct SpeechEngine {
    std::string error;  // why the last worker could not be started
    std::vector<SpeechWorker> workers;
    struct Waiting {
        std::string key;
        SpeakerVoice voice;
        std::string words;
        bool continuing;
    };
    std::deque<Waiting> waiting;                // phrases no worker has taken yet
    std::map<std::string, SpokenPhrase> ahead;  // by voice and words, until Speak takes it
    SpeechEngine() = default;
    ~SpeechEngine();
    SpeechEngine(const SpeechEngine&) = delete;
    SpeechEngine& operator=(const SpeechEngine&) = delete;
};

struct SpeechRequest {
    SpeakerVoice voice;
    std::string words;
    bool continuing = false;  // as Speak's
};

// Hands the phrases to as many workers as the process may use cores (one a phrase at
// most) and returns at once: they speak while the program goes on, and Speak answers
// from what they said, waiting only for a phrase not spoken yet. A phrase sounds the
// same, byte for byte, whichever worker speaks it and whatever was spoken before;
// faults are told by Speak, phrase by phrase.
void SpeakAhead(SpeechEngine& engine, const std::vector<SpeechRequest>& phrases);

// The words spoken by voice, as samples from -1 to 1 at kSpeechRate; false with *error
// when the synthesiser fails. continuing: the words are said as the middle of a call (a
// callsign or a spelled character that more characters follow), their pitch not falling
// at the end as a finished statement's does: flite's words cut from a longer utterance
// (FliteSpeak), espeak-ng's said with a comma after them, which it gives a continuing
// rise.
bool Speak(SpeechEngine& engine, const SpeakerVoice& voice, const std::string& words,
           std::vector<float>* samples, std::string* error, bool continuing = false);

// The cores this process may run on (at least 1): the most workers SpeakAhead starts.
int SpeechWorkerLimit();
