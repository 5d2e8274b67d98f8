// Speech on worker processes, as many as the process may use cores: flite's phrases and
// espeak-ng's, each phrase on whichever worker is idle.
//
// flite keeps nothing from one phrase to the next but the C library's rand(), which it
// draws excitation noise from and which is seeded before every phrase: a worker speaks
// flite's phrases itself, loading flite at its first.
//
// espeak-ng keeps state from one phrase to the next (its flutter phase, the echo buffer,
// breath noise drawn from rand()), and it cannot be stopped and started again within a
// process. Starting it reads its data (some 390 files), so a worker starts it once, at
// its first espeak-ng phrase, and then forks a child for every such phrase: the child
// begins from the state the library had just after it started, speaks, and sends the
// samples to the worker through a pipe; the worker passes them on.
//
// A phrase then sounds the same, byte for byte, whichever phrases were spoken before it
// and on whichever worker. The program talks to each worker over a socket: a request
// (engine, voice, words), then a reply (whether it ran to the end, its status, a
// message, the samples' rate, the samples). It sends a worker its next phrase only after
// the reply to the last, so neither side waits on the other.
#include "voice/speech.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "platform/posix/write_all.h"
#include "text/quoted_input.h"
#include "voice/flite_speech.h"
#include "voice/resample.h"
#include "voice/voice_libraries.h"

#ifndef ADVTWK2_ESPEAK_DATA_PARENT
#define ADVTWK2_ESPEAK_DATA_PARENT ""
#endif

namespace {

// The folder holding espeak-ng-data: ESPEAK_DATA_PATH when set, else where the build
// found the installed data. Passing it keeps the library from guessing from $HOME,
// which is unset or root's under CI.
const char* DataParent() {
    const char* env = std::getenv("ESPEAK_DATA_PATH");
    if (env && *env) return env;
    if (*ADVTWK2_ESPEAK_DATA_PARENT) return ADVTWK2_ESPEAK_DATA_PARENT;
    return nullptr;
}

// What a worker reports of the synthesiser with every phrase; kFailed with the reply's
// message.
enum ChildStatus : int32_t { kSpoken = 0, kNoStart = 1, kNoVoice = 2, kNoSpeech = 3, kFailed = 4 };

// The engine a phrase is spoken by, as it travels to a worker.
enum Engine : int32_t { kEspeak = 0, kFlite = 1 };

const char kNoStartText[] =
    "espeak-ng could not start (is its data installed? ESPEAK_DATA_PATH names the folder "
    "holding espeak-ng-data)";
const char kStoppedText[] = "the synthesiser stopped before it finished";

// Sends all bytes; a worker that has gone is a failed send, not a SIGPIPE.
bool SendAll(int fd, const void* bytes, size_t count) {
    const char* p = static_cast<const char*>(bytes);
    while (count > 0) {
        ssize_t n = send(fd, p, count, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

// Reads exactly count bytes; false at the end of the stream or a failure.
bool ReadExactly(int fd, void* bytes, size_t count) {
    char* p = static_cast<char*>(bytes);
    while (count > 0) {
        ssize_t n = read(fd, p, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

template <typename T>
bool SendValue(int fd, T value) {
    return SendAll(fd, &value, sizeof value);
}

template <typename T>
bool ReadValue(int fd, T* value) {
    return ReadExactly(fd, value, sizeof *value);
}

bool SendText(int fd, const std::string& text) {
    return SendValue<uint64_t>(fd, text.size()) && SendAll(fd, text.data(), text.size());
}

bool ReadText(int fd, std::string* text) {
    uint64_t size = 0;
    if (!ReadValue(fd, &size)) return false;
    text->resize(size);
    return ReadExactly(fd, &(*text)[0], size);
}

// A phrase as it travels to a worker: the voice's settings, not a pointer into the
// program's tables; those of the engine not named are sent all the same.
struct Request {
    int32_t engine = kEspeak;
    std::string espeakVoice, words;
    int32_t pitch = 0, pitchRange = 0, wordsPerMinute = 0;
    FliteSettings flite;
    int32_t continuing = 0;
};

bool SendRequest(int fd, const SpeakerVoice& voice, const std::string& words, bool continuing) {
    const char* fliteVoice = voice.fliteVoice ? voice.fliteVoice : "";
    return SendValue<int32_t>(fd, voice.fliteVoice ? kFlite : kEspeak) && SendText(fd, voice.espeakVoice) &&
           SendValue<int32_t>(fd, voice.pitch) && SendValue<int32_t>(fd, voice.pitchRange) &&
           SendValue<int32_t>(fd, voice.wordsPerMinute) && SendText(fd, fliteVoice) &&
           SendValue<double>(fd, voice.flitePitch) && SendValue<double>(fd, voice.fliteStretch) &&
           SendValue<double>(fd, voice.fliteScale) && SendText(fd, words) &&
           SendValue<int32_t>(fd, continuing ? 1 : 0);
}

bool ReadRequest(int fd, Request* r) {
    return ReadValue(fd, &r->engine) && ReadText(fd, &r->espeakVoice) && ReadValue(fd, &r->pitch) &&
           ReadValue(fd, &r->pitchRange) && ReadValue(fd, &r->wordsPerMinute) && ReadText(fd, &r->flite.voice) &&
           ReadValue(fd, &r->flite.pitch) && ReadValue(fd, &r->flite.stretch) && ReadValue(fd, &r->flite.scale) &&
           ReadText(fd, &r->words) && ReadValue(fd, &r->continuing);
}

bool SendReply(int fd, const SpokenPhrase& spoken) {
    return SendValue<int32_t>(fd, spoken.ran ? 1 : 0) && SendValue<int32_t>(fd, spoken.status) &&
           SendValue<int32_t>(fd, spoken.rate) && SendText(fd, spoken.message) &&
           SendValue<uint64_t>(fd, spoken.pcm.size()) &&
           SendAll(fd, spoken.pcm.data(), spoken.pcm.size() * sizeof(int16_t));
}

bool ReadReply(int fd, SpokenPhrase* spoken) {
    int32_t ran = 0;
    uint64_t count = 0;
    if (!ReadValue(fd, &ran) || !ReadValue(fd, &spoken->status) || !ReadValue(fd, &spoken->rate) ||
        !ReadText(fd, &spoken->message) || !ReadValue(fd, &count))
        return false;
    spoken->ran = ran != 0;
    spoken->pcm.resize(count);
    return ReadExactly(fd, spoken->pcm.data(), count * sizeof(int16_t));
}

int GatherSamples(short* wav, int count, espeak_EVENT* events) {
    if (!wav || count <= 0) return 0;
    auto* samples = static_cast<std::vector<int16_t>*>(events->user_data);
    samples->insert(samples->end(), wav, wav + count);
    return 0;
}

// The child's whole work, from the library as it stood just after it started: never
// returns.
[[noreturn]] void SpeakInChild(int fd, const Request& r) {
    std::vector<int16_t> samples;
    int32_t status = kSpoken;
    SpeechSetSynthCallback(GatherSamples);
    std::srand(1);
    if (SpeechSetVoiceByName(r.espeakVoice.c_str()) != EE_OK) {
        status = kNoVoice;
    } else {
        SpeechSetParameter(espeakRATE, r.wordsPerMinute, 0);
        SpeechSetParameter(espeakPITCH, r.pitch, 0);
        SpeechSetParameter(espeakRANGE, r.pitchRange, 0);
        SpeechSetParameter(espeakVOLUME, 100, 0);
        // A clause ended by a comma is said with a rising, continuing pitch.
        const std::string words = r.continuing ? r.words + "," : r.words;
        if (SpeechSynth(words.c_str(), words.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                        &samples) != EE_OK ||
            SpeechSynchronize() != EE_OK)
            status = kNoSpeech;
    }
    bool sent = PosixWriteAll(fd, &status, sizeof status) &&
                PosixWriteAll(fd, samples.data(), samples.size() * sizeof(int16_t));
    _exit(sent ? 0 : 1);
}

// One phrase in a child of the worker: its status and samples, ran false when the
// child did not run to the end.
SpokenPhrase SpeakOnce(const Request& r) {
    SpokenPhrase spoken;
    int fds[2];
    if (pipe(fds) != 0) return spoken;
    pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return spoken;
    }
    if (child == 0) {
        close(fds[0]);
        SpeakInChild(fds[1], r);
    }
    close(fds[1]);
    std::string bytes;
    char buffer[65536];
    for (;;) {
        ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    int waitStatus = 0;
    while (waitpid(child, &waitStatus, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(waitStatus) || WEXITSTATUS(waitStatus) != 0 || bytes.size() < sizeof(int32_t)) return spoken;
    spoken.ran = true;
    spoken.rate = kSpeechRate;
    std::memcpy(&spoken.status, bytes.data(), sizeof(int32_t));
    size_t count = (bytes.size() - sizeof(int32_t)) / sizeof(int16_t);
    spoken.pcm.resize(count);
    if (count) std::memcpy(spoken.pcm.data(), bytes.data() + sizeof(int32_t), count * sizeof(int16_t));
    return spoken;
}

// espeak-ng in this worker, started at its first phrase: kSpoken once started, else why
// not (kFailed with *message when the library cannot be loaded).
int32_t StartEspeak(std::string* message) {
    static bool tried = false;
    static int32_t started = kNoStart;
    static std::string why;
    if (!tried) {
        tried = true;
        // Loaded already when the program loaded it before this worker was made.
        if (!LoadSpeechLibrary(&why)) {
            started = kFailed;
        } else if (SpeechInitialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, DataParent(), espeakINITIALIZE_DONT_EXIT) ==
                   kSpeechRate) {
            // A voice named by language ("en-us+m3") is looked up in the list of every
            // voice file, which the library reads at its first such lookup and keeps:
            // read here, once, it is what every child would have read for itself.
            SpeechListVoices();
            started = kSpoken;
        }
    }
    *message = why;
    return started;
}

// One flite phrase, spoken in the worker itself.
SpokenPhrase SpeakFlite(const Request& r) {
    SpokenPhrase spoken;
    spoken.ran = true;
    int rate = 0;
    spoken.status =
        FliteSpeak(r.flite, r.words, r.continuing != 0, &spoken.pcm, &rate, &spoken.message) ? kSpoken : kFailed;
    spoken.rate = rate;
    return spoken;
}

SpokenPhrase SpeakRequest(const Request& r) {
    if (r.engine == kFlite) return SpeakFlite(r);
    SpokenPhrase failed;
    failed.ran = true;
    failed.status = StartEspeak(&failed.message);
    return failed.status == kSpoken ? SpeakOnce(r) : failed;
}

// The worker's whole work: one phrase per request until the program closes its end.
// Never returns.
[[noreturn]] void RunWorker(int fd) {
    // The libraries write their own complaints to standard error, without the program's
    // prefix; the status sent back tells the program what failed, and it says so.
    int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (quiet >= 0) {
        dup2(quiet, STDERR_FILENO);
        close(quiet);
    }
    for (Request r; ReadRequest(fd, &r);)
        if (!SendReply(fd, SpeakRequest(r))) _exit(1);
    _exit(0);
}

void StopWorker(SpeechWorker* w) {
    if (w->fd >= 0) close(w->fd);
    w->fd = -1;
    if (w->pid <= 0) return;
    while (waitpid(w->pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    w->pid = -1;
}

// Starts a worker process; false with *error when it cannot be made.
bool SpawnWorker(const std::vector<SpeechWorker>& others, SpeechWorker* worker, std::string* error) {
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) {
        *error = std::string("cannot start the synthesiser: ") + std::strerror(errno);
        return false;
    }
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) {
        *error = std::string("cannot start the synthesiser: ") + std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        close(fds[0]);
        // The other workers see the end of their requests only when every copy of the
        // program's side is closed.
        for (const SpeechWorker& other : others)
            if (other.fd >= 0) close(other.fd);
        RunWorker(fds[1]);
    }
    close(fds[1]);
    *worker = SpeechWorker{pid, fds[0], {}};
    return true;
}

size_t LiveWorkers(const SpeechEngine& engine) {
    size_t live = 0;
    for (const SpeechWorker& w : engine.workers) live += w.fd >= 0 ? 1 : 0;
    return live;
}

// Starts workers until `count` are running; one that cannot be made leaves its reason
// in engine->error.
void StartWorkers(SpeechEngine* engine, size_t count) {
    while (LiveWorkers(*engine) < count) {
        SpeechWorker w;
        if (!SpawnWorker(engine->workers, &w, &engine->error)) return;
        engine->workers.push_back(w);
    }
}

// A real number as its exact bits: two settings that differ give two keys.
std::string ExactText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}

std::string PhraseKey(const SpeakerVoice& voice, const std::string& words, bool continuing) {
    const std::string said = (continuing ? "continuing|" : "whole|") + words;
    if (voice.fliteVoice)
        return std::string("flite|") + voice.fliteVoice + "|" + ExactText(voice.flitePitch) + "|" +
               ExactText(voice.fliteStretch) + "|" + ExactText(voice.fliteScale) + "|" + said;
    return std::string(voice.espeakVoice) + "|" + std::to_string(voice.pitch) + "|" +
           std::to_string(voice.pitchRange) + "|" + std::to_string(voice.wordsPerMinute) + "|" + said;
}

// Sends idle workers the next phrases waiting; a worker that cannot take one is stopped.
void FeedWorkers(SpeechEngine* engine) {
    for (size_t w = 0; w < engine->workers.size() && !engine->waiting.empty(); ++w) {
        SpeechWorker& worker = engine->workers[w];
        if (worker.fd < 0 || !worker.phrase.empty()) continue;
        const SpeechEngine::Waiting& next = engine->waiting.front();
        if (!SendRequest(worker.fd, next.voice, next.words, next.continuing)) {
            StopWorker(&worker);
            continue;
        }
        worker.phrase = next.key;
        engine->waiting.pop_front();
    }
}

// Waits for at least one reply and keeps every reply that came, then feeds the workers
// again; false when no phrase is being spoken (nothing to wait for).
bool CollectReplies(SpeechEngine* engine) {
    FeedWorkers(engine);
    std::vector<pollfd> polled;
    std::vector<size_t> whose;
    for (size_t w = 0; w < engine->workers.size(); ++w) {
        if (engine->workers[w].phrase.empty()) continue;
        polled.push_back({engine->workers[w].fd, POLLIN, 0});
        whose.push_back(w);
    }
    if (polled.empty()) return false;
    while (poll(polled.data(), polled.size(), -1) < 0)
        if (errno != EINTR) return false;
    for (size_t i = 0; i < polled.size(); ++i) {
        if (!polled[i].revents) continue;
        SpeechWorker& worker = engine->workers[whose[i]];
        SpokenPhrase spoken;
        if (!ReadReply(worker.fd, &spoken)) {
            StopWorker(&worker);
            spoken = SpokenPhrase{};  // told as a synthesiser that stopped
        }
        engine->ahead[worker.phrase] = std::move(spoken);
        worker.phrase.clear();
    }
    FeedWorkers(engine);
    return true;
}

bool Queued(const SpeechEngine& engine, const std::string& key) {
    if (engine.ahead.count(key)) return true;
    for (const SpeechWorker& w : engine.workers)
        if (w.phrase == key) return true;
    for (const SpeechEngine::Waiting& w : engine.waiting)
        if (w.key == key) return true;
    return false;
}

}  // namespace

int SpeechWorkerLimit() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}

SpeechEngine::~SpeechEngine() {
    for (SpeechWorker& w : workers) StopWorker(&w);
}

void SpeakAhead(SpeechEngine& engine, const std::vector<SpeechRequest>& phrases) {
    // espeak-ng is loaded here, before the workers are made, so that each inherits it;
    // its phrases are left to Speak, which tells why, when it cannot be.
    int espeak = -1;  // unknown until a phrase needs it
    std::set<std::string> queued;
    for (const SpeechRequest& p : phrases) {
        if (!p.voice.fliteVoice && espeak < 0) {
            std::string ignored;
            espeak = LoadSpeechLibrary(&ignored) ? 1 : 0;
        }
        if (!p.voice.fliteVoice && espeak == 0) continue;
        std::string key = PhraseKey(p.voice, p.words, p.continuing);
        if (!queued.insert(key).second || Queued(engine, key)) continue;
        engine.waiting.push_back({key, p.voice, p.words, p.continuing});
    }
    size_t unspoken = engine.waiting.size();
    for (const SpeechWorker& w : engine.workers) unspoken += w.phrase.empty() ? 0 : 1;
    // A worker that cannot be made leaves the phrases to the others.
    StartWorkers(&engine, std::min(unspoken, static_cast<size_t>(SpeechWorkerLimit())));
    FeedWorkers(&engine);
}

bool Speak(SpeechEngine& engine, const SpeakerVoice& voice, const std::string& words,
           std::vector<float>* samples, std::string* error, bool continuing) {
    samples->clear();
    if (!voice.fliteVoice && !LoadSpeechLibrary(error)) return false;
    // The phrase is spoken on the next idle worker unless it is on its way already; while
    // it is, the replies of the others are kept as they come.
    StartWorkers(&engine, 1);
    if (LiveWorkers(engine) == 0) {
        *error = engine.error;
        return false;
    }
    const std::string key = PhraseKey(voice, words, continuing);
    if (!Queued(engine, key)) engine.waiting.push_front({key, voice, words, continuing});
    while (!engine.ahead.count(key))
        if (!CollectReplies(&engine)) break;
    SpokenPhrase spoken;  // not run when no worker is left
    auto found = engine.ahead.find(key);
    if (found != engine.ahead.end()) {
        spoken = std::move(found->second);
        engine.ahead.erase(found);
    }
    if (!spoken.ran) {
        *error = kStoppedText;
        return false;
    }
    if (spoken.status == kNoStart) *error = kNoStartText;
    if (spoken.status == kNoVoice) *error = std::string("espeak-ng has no voice ") + voice.espeakVoice;
    if (spoken.status == kNoSpeech) *error = "espeak-ng could not speak " + QuotedInput(words);
    if (spoken.status == kFailed) *error = spoken.message;
    if (spoken.status != kSpoken) return false;
    std::vector<float> own;
    std::vector<float>* made = voice.fliteVoice ? &own : samples;
    made->reserve(spoken.pcm.size());
    for (int16_t s : spoken.pcm) made->push_back(static_cast<float>(s) / 32768.0f);
    // flite's voices speak at their own rates, brought to this module's.
    return !voice.fliteVoice || Resample(own, spoken.rate, kSpeechRate, samples, error);
}
