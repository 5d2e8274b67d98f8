// The HEARD lines of the preview's transcript: each marked transmission as its speaker
// and the words the phrase table writes for its sounds.
#pragma once

#include <string>
#include <vector>

#include "sim/transcript.h"

struct PhraseTable;

// "speaker: words": the speaker of the first sound the table has a phrase for
// ("unknown" when none has one), then each sound's written words (placeholders
// expanded, no respelling), a sound without a phrase as "[path]", joined by spaces (no
// space before words that open with , . ; or :); empty for a transmission without
// sounds.
std::string HeardText(const PhraseTable& table, const std::vector<PlayedSound>& sounds);

// Puts one HEARD line for each transmission the script marked into the transcript, at
// the place and time of the transmission's end.
void AddHeardLines(const PhraseTable& table, AdventureTranscript* transcript);
