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

struct SpeechEngine;
// Whether the speech is ready and, for a rate other than the speech's own, the
// resampling library loads; else tells why on standard error as "prefix: why".
bool SpeechReady(const SpeechEngine& engine, int sampleRate, const std::string& prefix);

int RunVoicesCommand(int argc, char** argv);
