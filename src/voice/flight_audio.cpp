// Joining the phrases of a flight into one track; each distinct path is spoken once.
#include "voice/flight_audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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

// The part of a sound that is kept where it joins a call: from kCallMargin before its first
// sample at a twentieth of its peak or more to kCallMargin after its last, so that the
// synthesiser's silence (and the radio's noise) at the join is left out.
struct Span {
    size_t begin = 0, end = 0;
};
constexpr double kCallMargin = 0.010;  // seconds

Span SpeechSpan(const std::vector<float>& s, int sampleRate) {
    float peak = 0;
    for (float x : s) peak = std::max(peak, x < 0 ? -x : x);
    Span span{0, s.size()};
    if (peak <= 0) return span;
    size_t first = 0, last = s.size();
    while (first < s.size() && std::abs(s[first]) < peak / 20) ++first;
    while (last > first && std::abs(s[last - 1]) < peak / 20) --last;
    size_t margin = static_cast<size_t>(kCallMargin * sampleRate);
    span.begin = first > margin ? first - margin : 0;
    span.end = std::min(s.size(), last + margin);
    return span;
}

bool UnderFolder(const std::string& key, const char* folder) { return key.compare(0, std::strlen(folder), folder) == 0; }

// A transmission over the radio is the radio sounds in a row of one transmission the
// script marks, or of one moment where it marks none: it ends before a sound not heard
// over the radio or of another transmission.
bool EndsTransmission(bool lastOnRadio, const TimedSound& last, bool onRadio, const TimedSound& sound) {
    if (!lastOnRadio) return false;
    if (!onRadio) return true;
    if (last.transmission >= 0 || sound.transmission >= 0) return last.transmission != sound.transmission;
    return last.time != sound.time;
}

// The squelch tail is the same after every transmission: its noise seeded once.
constexpr uint32_t kTailSeed = 0x7A11;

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
        SpeakerVoice voice;
        if (ResolveVoice(phrase.speaker, phrase.engineVoice, &voice))
            phrases.push_back({voice, phrase.words, phrase.continuing});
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
    std::map<std::string, bool> missing, onRadio;
    // The sound of each entry of sounds; null for one left out.
    std::vector<const std::vector<float>*> played(sounds.size(), nullptr);
    // The part of each played, and whether it follows the one before with no pause: the
    // characters spelled at the moment of a callsign (twk\id\) are one call with it.
    std::vector<Span> spans(sounds.size());
    std::vector<bool> joined(sounds.size(), false);
    // Whether each is heard over the radio, for the carrier's noise between the files of
    // one transmission and the squelch tail where it ends.
    std::vector<bool> radio(sounds.size(), false);
    const std::vector<float> tail = SquelchTail(sampleRate, kTailSeed);
    bool inCall = false;
    size_t previous = 0;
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
            SpeakerVoice voice;
            onRadio[key] = ResolveVoice(phrase.speaker, phrase.engineVoice, &voice) && voice.radio;
        }
        radio[i] = onRadio[key];
        bool hiss = false;
        size_t silence = first ? 0 : PauseSamples(PauseBefore(sound.time - lastTime, &hiss), sampleRate);
        spans[i] = {0, found->second.size()};
        if (inCall && sound.time == lastTime && UnderFolder(key, "twk\\alpha\\")) {
            // Joined: the call's last sound loses its trailing silence, this one its
            // leading silence, and no pause is put between them.
            Span kept = SpeechSpan(*played[previous], sampleRate);
            length -= spans[previous].end - kept.end;
            spans[previous].end = kept.end;
            spans[i].begin = SpeechSpan(found->second, sampleRate).begin;
            joined[i] = true;
            silence = 0;
        } else {
            inCall = UnderFolder(key, "twk\\id\\");
        }
        // The transmission before this one ends here: its squelch tail comes before the pause.
        if (!first && EndsTransmission(radio[previous], sounds[previous], radio[i], sound)) silence += tail.size();
        size_t count = spans[i].end - spans[i].begin;
        if (silence > maxSamples - length || count > maxSamples - length - silence) {
            *error = TooLong(maxSamples);
            return false;
        }
        length += silence + count;
        played[i] = &found->second;
        previous = i;
        first = false;
        lastTime = sound.time;
    }
    if (!first && radio[previous]) {
        if (tail.size() > maxSamples - length) {
            *error = TooLong(maxSamples);
            return false;
        }
        length += tail.size();
    }
    track->reserve(length);
    // The hiss of every quiet stretch is the same: its noise seeded once.
    const std::vector<float> hissSound = RadioHiss(PauseSamples(kHissSeconds, sampleRate), sampleRate, 0x5EED);
    first = true;
    lastTime = 0;
    previous = 0;
    for (size_t i = 0; i < sounds.size(); ++i) {
        if (!played[i]) continue;
        bool hiss = false;
        size_t silence = PauseSamples(PauseBefore(sounds[i].time - lastTime, &hiss), sampleRate);
        bool ends = !first && EndsTransmission(radio[previous], sounds[previous], radio[i], sounds[i]);
        if (ends) track->insert(track->end(), tail.begin(), tail.end());
        if (!first && !joined[i]) {
            size_t start = track->size();
            if (radio[previous] && !ends) {
                // Between two files of one transmission the carrier stays on.
                std::vector<float> bed = CarrierBed(silence, sampleRate, static_cast<uint32_t>(kTailSeed + i));
                track->insert(track->end(), bed.begin(), bed.end());
            } else {
                track->insert(track->end(), silence, 0.0f);
            }
            if (hiss) {
                size_t at = start + PauseSamples(kHissAt, sampleRate);
                std::copy(hissSound.begin(), hissSound.end(), track->begin() + static_cast<std::ptrdiff_t>(at));
            }
        }
        track->insert(track->end(), played[i]->begin() + static_cast<std::ptrdiff_t>(spans[i].begin),
                      played[i]->begin() + static_cast<std::ptrdiff_t>(spans[i].end));
        first = false;
        lastTime = sounds[i].time;
        previous = i;
    }
    if (!first && radio[previous]) track->insert(track->end(), tail.begin(), tail.end());
    return true;
}
