// SDL2's audio queue, reached through dlopen.
#include "audio/sound_output.h"

#include <dlfcn.h>

namespace {

// SDL2's audio format record as its ABI lays it out (SDL_audio.h); the program does not need the
// headers to build.
struct SdlAudioFormat {
    int freq;
    uint16_t format;
    uint8_t channels;
    uint8_t silence;
    uint16_t samples;
    uint16_t padding;
    uint32_t size;
    void (*callback)(void*, uint8_t*, int);
    void* userdata;
};

constexpr uint32_t kSdlInitAudio = 0x10;
constexpr uint16_t kAudioS16Lsb = 0x8010;

struct SdlCalls {
    int (*init)(uint32_t);
    void (*quit)(void);
    const char* (*getError)(void);
    uint32_t (*openDevice)(const char*, int, const SdlAudioFormat*, SdlAudioFormat*, int);
    void (*pauseDevice)(uint32_t, int);
    int (*queue)(uint32_t, const void*, uint32_t);
    uint32_t (*queuedSize)(uint32_t);
    void (*clearQueued)(uint32_t);
    void (*closeDevice)(uint32_t);
};

// A name the library lacks leaves *out null, and that is the failure the caller sees.
template <typename F>
bool Load(void* library, const char* name, F* out) {
    *out = reinterpret_cast<F>(dlsym(library, name));
    return *out != nullptr;
}

// Stops at the first missing name, so after false the table is only partly filled and none of it
// may be called. The functions below look the table up again from the library handle each time;
// SoundOutput keeps just the handle and the device.
bool Calls(void* library, SdlCalls* c) {
    return Load(library, "SDL_Init", &c->init) && Load(library, "SDL_Quit", &c->quit) &&
           Load(library, "SDL_GetError", &c->getError) && Load(library, "SDL_OpenAudioDevice", &c->openDevice) &&
           Load(library, "SDL_PauseAudioDevice", &c->pauseDevice) && Load(library, "SDL_QueueAudio", &c->queue) &&
           Load(library, "SDL_GetQueuedAudioSize", &c->queuedSize) &&
           Load(library, "SDL_ClearQueuedAudio", &c->clearQueued) &&
           Load(library, "SDL_CloseAudioDevice", &c->closeDevice);
}

}  // namespace

SoundOutput::~SoundOutput() {
    SdlCalls c;
    if (!library || !Calls(library, &c)) return;
    // The device closes before SDL quits, and the library goes last because the calls in c point
    // into its code.
    if (device) c.closeDevice(device);
    c.quit();
    dlclose(library);
}

bool OpenSoundOutput(SoundOutput* o, std::string* problem) {
    if (o->device) return true;
    if (o->tried) return false;
    o->tried = true;
    o->library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    SdlCalls c;
    if (!o->library || !Calls(o->library, &c)) {
        *problem = "cannot load the sound library SDL2 (libSDL2-2.0.so.0, Debian's libsdl2-2.0-0)";
        if (o->library) dlclose(o->library);
        // A null handle keeps the destructor from closing the library a second time.
        o->library = nullptr;
        return false;
    }
    if (c.init(kSdlInitAudio) != 0) {
        *problem = std::string("no sound output: ") + c.getError();
        // The library stays loaded after this failure; the destructor still quits SDL and unloads
        // it.
        return false;
    }
    // Zeroed fields leave callback null, which SDL requires of a device fed through
    // SDL_QueueAudio.
    SdlAudioFormat want{};
    want.freq = kSoundOutputRate;
    want.format = kAudioS16Lsb;
    want.channels = 1;
    want.samples = 1024;
    SdlAudioFormat got{};
    o->device = c.openDevice(nullptr, 0, &want, &got, 0);  // SDL converts to what the device takes
    if (!o->device) {
        *problem = std::string("no sound device: ") + c.getError();
        return false;
    }
    // SDL opens a device paused; 0 starts it playing.
    c.pauseDevice(o->device, 0);
    return true;
}

bool QueueSound(SoundOutput* o, const std::vector<int16_t>& samples, std::string* problem) {
    SdlCalls c;
    if (!o->device || !Calls(o->library, &c)) return false;
    if (samples.empty()) return true;
    // SDL counts bytes, not samples: 22050 samples are passed as 44100.
    if (c.queue(o->device, samples.data(), static_cast<uint32_t>(samples.size() * sizeof(int16_t))) != 0) {
        *problem = std::string("cannot play: ") + c.getError();
        return false;
    }
    return true;
}

double QueuedSoundSeconds(const SoundOutput& o) {
    SdlCalls c;
    if (!o.device || !Calls(o.library, &c)) return 0.0;
    // Two bytes a sample, one channel: 44100 queued bytes make 44100 / (2.0 * 22050) = 1 second.
    return static_cast<double>(c.queuedSize(o.device)) / (2.0 * kSoundOutputRate);
}

void StopSound(SoundOutput* o) {
    SdlCalls c;
    if (!o->device || !Calls(o->library, &c)) return;
    c.clearQueued(o->device);
    // The device stays paused: OpenSoundOutput returns early while device is set, so sound queued
    // later would not start.
    c.pauseDevice(o->device, 1);
}
