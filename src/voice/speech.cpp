// espeak-ng driven synchronously, one phrase per synthesiser.
//
// The library keeps state from one phrase to the next (its flutter phase, the echo
// buffer, breath noise drawn from the C library's rand()), and it cannot be stopped
// and started again within a process. So each phrase is spoken in a child process that
// starts the library, speaks and sends the samples back through a pipe: a phrase then
// sounds the same, byte for byte, whichever phrases were spoken before it.
#include "voice/speech.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/posix/write_all.h"
#include "text/quoted_input.h"
#include "voice/voice_libraries.h"

#ifndef ADVTWK2_ESPEAK_DATA_PARENT
#define ADVTWK2_ESPEAK_DATA_PARENT ""
#endif

// The folder holding espeak-ng-data: ESPEAK_DATA_PATH when set, else where the build
// found the installed data. Passing it keeps the library from guessing from $HOME,
// which is unset or root's under CI.
static const char* DataParent() {
    const char* env = std::getenv("ESPEAK_DATA_PATH");
    if (env && *env) return env;
    if (*ADVTWK2_ESPEAK_DATA_PARENT) return ADVTWK2_ESPEAK_DATA_PARENT;
    return nullptr;
}

// What the child reports before the samples.
enum ChildStatus : int32_t { kSpoken = 0, kNoStart = 1, kNoVoice = 2, kNoSpeech = 3 };

static int GatherSamples(short* wav, int count, espeak_EVENT* events) {
    if (!wav || count <= 0) return 0;
    auto* samples = static_cast<std::vector<int16_t>*>(events->user_data);
    samples->insert(samples->end(), wav, wav + count);
    return 0;
}

// The child's whole work: never returns.
[[noreturn]] static void SpeakInChild(int fd, const SpeakerVoice* voice, const std::string& words) {
    // The library writes its own complaints to standard error, without the program's
    // prefix; the status sent back tells the parent what failed, and it says so.
    int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (quiet >= 0) {
        dup2(quiet, STDERR_FILENO);
        close(quiet);
    }
    std::vector<int16_t> samples;
    int32_t status = kSpoken;
    if (SpeechInitialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, DataParent(), espeakINITIALIZE_DONT_EXIT) !=
        kSpeechRate) {
        status = kNoStart;
    } else if (voice) {
        SpeechSetSynthCallback(GatherSamples);
        std::srand(1);
        if (SpeechSetVoiceByName(voice->espeakVoice) != EE_OK) {
            status = kNoVoice;
        } else {
            SpeechSetParameter(espeakRATE, voice->wordsPerMinute, 0);
            SpeechSetParameter(espeakPITCH, voice->pitch, 0);
            SpeechSetParameter(espeakRANGE, voice->pitchRange, 0);
            SpeechSetParameter(espeakVOLUME, 100, 0);
            if (SpeechSynth(words.c_str(), words.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                             nullptr, &samples) != EE_OK ||
                SpeechSynchronize() != EE_OK)
                status = kNoSpeech;
        }
    }
    bool sent = PosixWriteAll(fd, &status, sizeof status) &&
                PosixWriteAll(fd, samples.data(), samples.size() * sizeof(int16_t));
    _exit(sent ? 0 : 1);
}

// Runs the synthesiser in a child for words in voice (nullptr: only start it); the
// child's status and samples, or false when the child could not run.
static bool RunChild(const SpeakerVoice* voice, const std::string& words, int32_t* status,
                     std::vector<int16_t>* samples, std::string* error) {
    int fds[2];
    if (pipe(fds) != 0) {
        *error = std::string("cannot start the synthesiser: ") + std::strerror(errno);
        return false;
    }
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0) {
        *error = std::string("cannot start the synthesiser: ") + std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (child == 0) {
        close(fds[0]);
        SpeakInChild(fds[1], voice, words);
    }
    close(fds[1]);
    std::string bytes;
    char buffer[65536];
    while (true) {
        ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    int waitStatus = 0;
    while (waitpid(child, &waitStatus, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(waitStatus) || WEXITSTATUS(waitStatus) != 0 || bytes.size() < sizeof(int32_t)) {
        *error = "the synthesiser stopped before it finished";
        return false;
    }
    std::memcpy(status, bytes.data(), sizeof(int32_t));
    size_t count = (bytes.size() - sizeof(int32_t)) / sizeof(int16_t);
    samples->resize(count);
    if (count) std::memcpy(samples->data(), bytes.data() + sizeof(int32_t), count * sizeof(int16_t));
    return true;
}

static const char kNoStartText[] =
    "espeak-ng could not start (is its data installed? ESPEAK_DATA_PATH names the folder "
    "holding espeak-ng-data)";

SpeechEngine::SpeechEngine() {
    // Loaded here, before any child: each child speaks through the library it inherits.
    if (!LoadSpeechLibrary(&error)) return;
    int32_t status = kNoStart;
    std::vector<int16_t> none;
    if (!RunChild(nullptr, "", &status, &none, &error)) return;
    if (status != kSpoken) {
        error = kNoStartText;
        return;
    }
    ready = true;
}

bool Speak(SpeechEngine& engine, const SpeakerVoice& voice, const std::string& words,
           std::vector<float>* samples, std::string* error) {
    samples->clear();
    if (!engine.ready) {
        *error = engine.error;
        return false;
    }
    int32_t status = kNoStart;
    std::vector<int16_t> pcm;
    if (!RunChild(&voice, words, &status, &pcm, error)) return false;
    if (status == kNoStart) *error = kNoStartText;
    if (status == kNoVoice) *error = std::string("espeak-ng has no voice ") + voice.espeakVoice;
    if (status == kNoSpeech) *error = "espeak-ng could not speak " + QuotedInput(words);
    if (status != kSpoken) return false;
    samples->reserve(pcm.size());
    for (int16_t s : pcm) samples->push_back(static_cast<float>(s) / 32768.0f);
    return true;
}
