// The local sound output (PipeWire, PulseAudio or ALSA) through SDL2, loaded with dlopen
// at the first sound so that the program needs the library only when it plays: sounds
// are queued one after another and never overlap. SDL_AUDIODRIVER chooses the driver
// (SDL's "disk" driver writes the samples to SDL_DISKAUDIOFILE, for tests).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kSoundOutputRate = 22050;

struct SoundOutput {
    void* library = nullptr;
    uint32_t device = 0;
    bool tried = false;  // an open was tried: a failure is not tried again
    SoundOutput() = default;
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;
};

// Opens the output at kSoundOutputRate, one channel, 16 bits, the first time; false with
// *problem (once, at the first try) when there is no library or no sound device.
bool OpenSoundOutput(SoundOutput* output, std::string* problem);
// Queues samples at kSoundOutputRate after what is already queued.
bool QueueSound(SoundOutput* output, const std::vector<int16_t>& samples, std::string* problem);
// Seconds of sound queued and not yet played.
double QueuedSoundSeconds(const SoundOutput& output);
// Stops at once: what is queued is dropped (Ctrl-C, a fault).
void StopSound(SoundOutput* output);
