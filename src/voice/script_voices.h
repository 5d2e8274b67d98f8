// Making the sound files a script plays and its sound folder lacks: the step of voices
// and of generate --voices, and the phrase table and speech checks preview shares.
#pragma once

#include <string>

struct PhraseTable;

struct VoicesRequest {
    std::string folder;   // the sound folder
    std::string phrases;  // the phrase table
    bool force = false;   // rewrite the files that exist
    int sampleRate = 22050;
};

// How a step ended; each but Done has had its lines on standard error.
enum class VoicesEnd {
    Done,        // every file is there (LoadPhraseTable: read without faults)
    Unreadable,  // the script or the phrase table cannot be read
    Refused,     // a PLAY path with no phrase or refused, or a faulty phrase table
    NotWritten,  // a file could not be written, or a library cannot be loaded
};

// Writes the missing sound files of the script at scriptArgument ("-": standard
// input), one line on standard output saying how many were written.
VoicesEnd MakeScriptVoices(const std::string& scriptArgument, const VoicesRequest& request);

// Reads and parses the phrase table, each fault on standard error as "PATH:LINE: ...".
VoicesEnd LoadPhraseTable(const std::string& path, PhraseTable* table);

// Whether the loudness library and, for a rate other than the speech's own, the
// resampling library load; else tells why on standard error as "prefix: why". The
// speech libraries are loaded by the phrases that need them, each told with its phrase.
bool SpeechReady(int sampleRate, const std::string& prefix);
