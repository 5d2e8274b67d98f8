// The preview's sound track (--audio): the transcript's sounds in one WAVE file.
#pragma once

#include <string>

#include "sim/transcript.h"

struct PhraseTable;

// Speaks each sound the transcript played by the phrase table at its time and writes
// the track to audioPath (replaced whole); a sound without a phrase is told and left
// out. False after a line on standard error when the speech or the file fails.
bool WritePreviewAudio(const std::string& audioPath, int sampleRate, const PhraseTable& table,
                       const AdventureTranscript& transcript);
