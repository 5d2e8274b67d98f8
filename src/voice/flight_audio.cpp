// Joining the phrases of a flight into one track; each distinct path is spoken once.
#include "voice/flight_audio.h"

#include <map>
#include <set>

#include "flightdata/text_utils.h"
#include "voice/phrase_audio.h"
#include "voice/sound_paths.h"

static void AppendSilence(std::vector<float>* track, double seconds, int sampleRate) {
    track->insert(track->end(), static_cast<size_t>(seconds * sampleRate), 0.0f);
}

// The phrases of the sounds, each once, to be spoken at once before the track is made.
static std::vector<SpeechRequest> PhrasesOf(const PhraseTable& table, const std::vector<TimedSound>& sounds) {
    std::vector<SpeechRequest> phrases;
    std::set<std::string> seen;
    for (const TimedSound& sound : sounds) {
        Phrase phrase;
        if (!seen.insert(SoundPathKey(sound.path)).second || !FindSpokenPhrase(table, sound.path, &phrase)) continue;
        if (const SpeakerVoice* voice = FindSpeaker(phrase.speaker)) phrases.push_back({voice, phrase.words});
    }
    return phrases;
}

bool RenderFlightAudio(SpeechEngine& engine, const PhraseTable& table, const std::vector<TimedSound>& sounds,
                       int sampleRate, std::vector<float>* track, std::vector<std::string>* unsaid,
                       std::string* error) {
    track->clear();
    SpeakAhead(engine, PhrasesOf(table, sounds));
    std::map<std::string, std::vector<float>> spoken;
    std::map<std::string, bool> missing;
    bool first = true;
    double lastTime = 0;
    for (const TimedSound& sound : sounds) {
        std::string key = SoundPathKey(sound.path);  // paths of one file share their samples
        if (missing.count(key)) continue;
        auto found = spoken.find(key);
        if (found == spoken.end()) {
            Phrase phrase;
            if (!FindSpokenPhrase(table, sound.path, &phrase)) {
                missing[key] = true;
                unsaid->push_back(sound.path);
                continue;
            }
            std::vector<float> samples;
            if (!RenderPhrase(engine, phrase, sampleRate, &samples, error)) return false;
            found = spoken.emplace(key, samples).first;
        }
        if (!first) AppendSilence(track, sound.time > lastTime ? kWaitPause : kSameMomentPause, sampleRate);
        track->insert(track->end(), found->second.begin(), found->second.end());
        first = false;
        lastTime = sound.time;
    }
    return true;
}
