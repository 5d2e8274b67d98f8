// The HEARD lines: what each marked transmission says, by the phrase table.
#include "preview/heard_lines.h"

#include <algorithm>
#include <cstddef>

#include "flightdata/text_utils.h"
#include "voice/phrase_table.h"

std::string HeardText(const PhraseTable& table, const std::vector<PlayedSound>& sounds) {
    std::string speaker, words;
    for (const PlayedSound& sound : sounds) {
        Phrase phrase;
        std::string said;
        if (FindWrittenPhrase(table, sound.path, &phrase)) {
            said = TrimmedText(phrase.words, " \t");
            if (speaker.empty()) speaker = phrase.speaker;
        } else {
            said = "[" + sound.path + "]";
        }
        if (said.empty()) continue;  // a placeholder whose "*" matched nothing
        // A phrase that opens with a punctuation mark ends the words before it: ", wind".
        bool joins = said[0] == ',' || said[0] == '.' || said[0] == ';' || said[0] == ':';
        words += (words.empty() || joins ? "" : " ") + said;
    }
    if (sounds.empty()) return "";
    return (speaker.empty() ? "unknown" : speaker) + ": " + words;
}

void AddHeardLines(const PhraseTable& table, AdventureTranscript* transcript) {
    std::vector<TranscriptLine>& lines = transcript->lines;
    // From the last: each insertion leaves the places of the ones before as they are.
    for (auto t = transcript->transmissions.rbegin(); t != transcript->transmissions.rend(); ++t) {
        if (t->firstSound >= t->endSound || t->endSound > transcript->sounds.size()) continue;
        std::vector<PlayedSound> sounds(transcript->sounds.begin() + static_cast<std::ptrdiff_t>(t->firstSound),
                                        transcript->sounds.begin() + static_cast<std::ptrdiff_t>(t->endSound));
        size_t at = std::min(t->lineIndex, lines.size());
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), {t->time, "HEARD", HeardText(table, sounds)});
    }
}
