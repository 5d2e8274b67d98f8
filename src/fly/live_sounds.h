// The sounds of the live run: each PLAY's file found in the sound folder and queued on
// the sound output, one transmission after another. A missing file is named once; with
// no sound output one warning is given and the flight goes on in text.
#pragma once

#include <cstdio>
#include <set>
#include <string>

#include "audio/sound_output.h"

struct LiveSounds {
    std::string folder;            // empty: no --sounds, nothing is played
    std::FILE* messages = stderr;  // the warnings
    SoundOutput output;
    bool silent = false;           // the output failed: text only from here on
    std::set<std::string> named;   // the sound paths already named missing or unusable
    const volatile int* stop = nullptr;  // Ctrl-C: the play-out at the end stops too
};

void PlayLiveSound(LiveSounds* sounds, const std::string& path);
// At the end of the run: lets what is queued play out (bounded by its length) when
// the run finished, else stops it at once.
void FinishLiveSounds(LiveSounds* sounds, bool playOut);
