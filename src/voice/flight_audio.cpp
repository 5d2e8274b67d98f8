// Joining the phrases of a flight into one track; each distinct path is spoken once.
#include "voice/flight_audio.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "flightdata/text_utils.h"
#include "voice/phrase_audio.h"
#include "voice/radio_filter.h"
#include "voice/sound_paths.h"

namespace {

std::string TooLong(size_t maxSamples) {
    return "the track would pass its bound of " + std::to_string(maxSamples) + " samples (" +
           std::to_string(maxSamples * sizeof(float) >> 20) + " MiB): nothing written";
}

}  // namespace

double PauseBefore(double sinceLast, bool* hiss) {
    *hiss = sinceLast > kQuietAfter;
    if (sinceLast <= 0) return kSameMomentPause;
    if (*hiss) return kQuietPause;
    return sinceLast < kShortestWaitPause ? kShortestWaitPause : sinceLast > kLongestWaitPause ? kLongestWaitPause
                                                                                               : sinceLast;
}

static size_t PauseSamples(double seconds, int sampleRate) { return static_cast<size_t>(seconds * sampleRate); }

// The phrases of the sounds, each once, to be spoken at once before the track is made.
static std::vector<SpeechRequest> PhrasesOf(const PhraseTable& table, const std::vector<TimedSound>& sounds) {
    std::vector<SpeechRequest> phrases;
    std::set<std::string> seen;
    for (const TimedSound& sound : sounds) {
        Phrase phrase;
        if (!seen.insert(SoundPathKey(sound.path)).second || !FindSpokenPhrase(table, sound.path, &phrase)) continue;
        if (!phrase.engineVoice.empty()) continue;  // another engine's: spoken when needed
        if (const SpeakerVoice* voice = FindSpeaker(phrase.speaker)) phrases.push_back({voice, phrase.words});
    }
    return phrases;
}

// Two passes: the first speaks each distinct phrase and adds up the track's length, so
// that a track past the bound is refused before any of it is held; the second joins it
// into room taken once.
bool RenderFlightAudio(SpeechEngine& engine, const PhraseTable& table, const std::vector<TimedSound>& sounds,
                       int sampleRate, std::vector<float>* track, std::vector<std::string>* unsaid,
                       std::string* error, size_t maxSamples) {
    track->clear();
    SpeakAhead(engine, PhrasesOf(table, sounds));
    std::map<std::string, std::vector<float>> spoken;
    std::map<std::string, bool> missing;
    // The sound of each entry of sounds; null for one left out.
    std::vector<const std::vector<float>*> played(sounds.size(), nullptr);
    size_t length = 0;
    bool first = true;
    double lastTime = 0;
    for (size_t i = 0; i < sounds.size(); ++i) {
        const TimedSound& sound = sounds[i];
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
            found = spoken.emplace(key, std::move(samples)).first;
        }
        bool hiss = false;
        size_t silence = first ? 0 : PauseSamples(PauseBefore(sound.time - lastTime, &hiss), sampleRate);
        size_t count = found->second.size();
        if (silence > maxSamples - length || count > maxSamples - length - silence) {
            *error = TooLong(maxSamples);
            return false;
        }
        length += silence + count;
        played[i] = &found->second;
        first = false;
        lastTime = sound.time;
    }
    track->reserve(length);
    // The hiss of every quiet stretch is the same: its noise seeded once.
    const std::vector<float> hissSound = RadioHiss(PauseSamples(kHissSeconds, sampleRate), sampleRate, 0x5EED);
    first = true;
    lastTime = 0;
    for (size_t i = 0; i < sounds.size(); ++i) {
        if (!played[i]) continue;
        bool hiss = false;
        size_t silence = PauseSamples(PauseBefore(sounds[i].time - lastTime, &hiss), sampleRate);
        if (!first) {
            size_t start = track->size();
            track->insert(track->end(), silence, 0.0f);
            if (hiss) {
                size_t at = start + PauseSamples(kHissAt, sampleRate);
                std::copy(hissSound.begin(), hissSound.end(), track->begin() + static_cast<std::ptrdiff_t>(at));
            }
        }
        track->insert(track->end(), played[i]->begin(), played[i]->end());
        first = false;
        lastTime = sounds[i].time;
    }
    return true;
}
