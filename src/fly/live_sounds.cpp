// Playing the script's sound files live.
#include "fly/live_sounds.h"

#include <chrono>
#include <thread>
#include <vector>

#include "audio/wave_samples.h"
#include "voice/sound_folder.h"
#include "voice/sound_paths.h"

namespace {

// Paths with the same SoundPathKey share one message: once one has been named, a later failure
// under that key prints nothing, even if its reason differs.
void NameOnce(LiveSounds* s, const std::string& path, const std::string& text) {
    if (!s->named.insert(SoundPathKey(path)).second) return;
    std::fprintf(s->messages, "advtwk2: sound file \"%s\" %s\n", path.c_str(), text.c_str());
    std::fflush(s->messages);
}

}  // namespace

void PlayLiveSound(LiveSounds* s, const std::string& path) {
    if (s->folder.empty() || s->silent) return;
    std::vector<std::string> elements;
    std::string problem;
    if (!SplitSoundPath(path, &elements, &problem)) return NameOnce(s, path, "not played: " + problem);
    std::string bytes;
    // When the read fails, an empty problem means the file was not found; any other text is
    // reported as a read error.
    if (!ReadSoundFile(s->folder, elements, &bytes, &problem))
        return NameOnce(s, path, problem.empty() ? "is not in " + s->folder : "cannot be read: " + problem);
    std::vector<int16_t> samples;
    int rate = 0;
    if (!DecodeWave(bytes, &samples, &rate, &problem)) return NameOnce(s, path, "not played: " + problem);
    // Failures above concern one file and leave later sounds playable. A failure here sets silent,
    // so every later call returns at the top and this warning appears once.
    if (!OpenSoundOutput(&s->output, &problem) ||
        !QueueSound(&s->output, ResampleLinear(samples, rate, kSoundOutputRate), &problem)) {
        s->silent = true;
        std::fprintf(s->messages, "advtwk2: %s; the flight goes on in text\n", problem.c_str());
        std::fflush(s->messages);
    }
}

void FinishLiveSounds(LiveSounds* s, bool playOut) {
    if (!playOut) return StopSound(&s->output);
    double left = QueuedSoundSeconds(s->output);
    // The two spare seconds bound the wait if the queue stops draining: with 3.5 seconds queued,
    // the loop gives up after about 5.5.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(left + 2.0);
    while (QueuedSoundSeconds(s->output) > 0.0 && std::chrono::steady_clock::now() < deadline) {
        if (s->stop && *s->stop) return StopSound(&s->output);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // SDL's device buffer still holds the last fraction of a second.
    if (left > 0.0) std::this_thread::sleep_for(std::chrono::milliseconds(150));
}
