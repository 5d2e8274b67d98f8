// advtwk2 voices: the sound files a script plays and lacks.
#pragma once

#include <string>

struct VoicesRequest {
    std::string folder;   // the sound folder
    std::string phrases;  // the phrase table
    bool force = false;
    int sampleRate = 22050;
};

// The phrase table of the default host installation.
std::string DefaultPhraseTable();

// Writes the missing sound files of the script at scriptPath, reporting on standard
// output and standard error; returns the voices command's exit status.
int MakeScriptVoices(const std::string& scriptPath, const VoicesRequest& request);

struct PhraseTable;
// Reads and parses the phrase table, reporting its faults on standard error; -1 to go
// on, else the exit status (66 unreadable, 1 faulty).
int LoadPhraseTable(const std::string& path, PhraseTable* table);

// Whether the loudness library and, for a rate other than the speech's own, the
// resampling library load; else tells why on standard error as "prefix: why". The
// speech libraries are loaded by the phrases that need them, each told with its phrase.
bool SpeechReady(int sampleRate, const std::string& prefix);

// Parses "--rate N" values: 8000 to 96000 samples a second.
bool ParseSampleRate(const std::string& text, int* rate);

int RunVoicesCommand(int argc, char** argv);
