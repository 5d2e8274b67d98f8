// The preview's sound track: the sounds the transcript played, spoken by the phrase
// table at their times, in one WAVE file.
#include "preview/preview_audio.h"

#include <cstdio>
#include <vector>

#include "platform/posix/replace_file.h"
#include "text/quoted_input.h"
#include "voice/flight_audio.h"
#include "voice/script_voices.h"
#include "voice/speech.h"
#include "voice/wave_file.h"

// Copies the transcript's sounds into a timed list, tags the ones inside a marked transmission
// with its index, renders the list to samples and encodes these as a WAVE. The file is written
// last, so a failure in speech, rendering or encoding returns false with audioPath untouched.
// Sounds left unsaid only give a message each; the result is still true.
bool WritePreviewAudio(const std::string& audioPath, int sampleRate, const PhraseTable& table,
                       const AdventureTranscript& transcript) {
    if (!SpeechReady(sampleRate, "advtwk2: " + audioPath)) return false;
    SpeechEngine engine;
    std::vector<TimedSound> sounds;
    for (const PlayedSound& s : transcript.sounds) sounds.push_back({s.time, s.path});
    for (size_t t = 0; t < transcript.transmissions.size(); ++t) {
        const MarkedTransmission& marked = transcript.transmissions[t];
        // The list has the order and length of transcript.sounds, so the marks index both.
        // endSound is exclusive: marks 2 and 5 tag sounds 2, 3 and 4. Sounds outside every mark
        // keep the default transmission.
        for (size_t i = marked.firstSound; i < marked.endSound && i < sounds.size(); ++i)
            sounds[i].transmission = static_cast<int>(t);
    }
    std::vector<float> track;
    std::vector<std::string> unsaid;
    std::string error;
    if (!RenderFlightAudio(engine, table, sounds, sampleRate, &track, &unsaid, &error)) {
        std::fprintf(stderr, "advtwk2: %s: %s\n", audioPath.c_str(), error.c_str());
        return false;
    }
    for (const std::string& path : unsaid)
        std::fprintf(stderr, "advtwk2: %s: no phrase in the phrase table, left out of %s\n", QuotedInput(path).c_str(),
                     audioPath.c_str());
    std::string wave;
    if (!EncodeWave(track, sampleRate, &wave, &error)) {
        std::fprintf(stderr, "advtwk2: %s: %s\n", audioPath.c_str(), error.c_str());
        return false;
    }
    if (!PosixWriteFileReplacing(audioPath, wave, &error)) {
        std::fprintf(stderr, "advtwk2: %s: cannot write: %s\n", audioPath.c_str(), error.c_str());
        return false;
    }
    return true;
}
