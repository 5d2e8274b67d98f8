/*
 * Collects the transcript's lines, joins spoken characters into one line and formats the result as
 * text. Spoken words wait in pendingWords until another line or the end of a transmission writes
 * them through FlushSpeech. TranscriptText prints only what is in lines, so words still pending at
 * the end need a FlushSpeech call first.
 */
#include "sim/transcript.h"

#include <cmath>
#include <cstdio>

#include "text/single_byte_text.h"


void FlushSpeech(AdventureTranscript* transcript) {
    if (transcript->pendingWords.empty()) return;
    std::string text;
    for (const std::string& word : transcript->pendingWords) text += (text.empty() ? "" : " ") + word;
    transcript->pendingWords.clear();
    // The line carries the time of its first word, though it is written only now.
    transcript->lines.push_back({transcript->pendingTime, "SAY", text});
}

void AddTranscriptLine(AdventureTranscript* transcript, double time, const std::string& kind,
                       const std::string& text) {
    // Words spoken earlier must stand before this line, so they are written first.
    FlushSpeech(transcript);
    transcript->lines.push_back({time, kind, text});
}

void AddSpokenWord(AdventureTranscript* transcript, double time, const std::string& word) {
    if (transcript->pendingWords.empty()) transcript->pendingTime = time;
    transcript->pendingWords.push_back(word);
}

void BeginTransmission(AdventureTranscript* transcript) {
    transcript->transmitting = true;
    transcript->transmissionStart = transcript->sounds.size();
}

void EndTransmission(AdventureTranscript* transcript, double time) {
    if (!transcript->transmitting) return;
    transcript->transmitting = false;
    // The words of its last spoken characters come before the transmission's line.
    FlushSpeech(transcript);
    // The line index is taken after the flush and so lies behind the SAY line just written. With
    // no sound played since the start, both sound indexes are equal and the range is empty.
    transcript->transmissions.push_back(
        {transcript->transmissionStart, transcript->sounds.size(), time, transcript->lines.size()});
}

std::string SpokenWord(const std::string& upperName) {
    static const char* const kLetters[26] = {
        "Alpha", "Bravo",   "Charlie", "Delta",  "Echo",    "Foxtrot", "Golf",
        "Hotel", "India",   "Juliett", "Kilo",   "Lima",    "Mike",    "November",
        "Oscar", "Papa",    "Quebec",  "Romeo",  "Sierra",  "Tango",   "Uniform",
        "Victor", "Whiskey", "X-ray",  "Yankee", "Zulu"};
    static const char* const kDigits[10] = {"Zero", "One", "Two",   "Three", "Four",
                                            "Five", "Six", "Seven", "Eight", "Niner"};
    if (upperName == "PNT") return "Point";
    if (upperName == "HEAVY") return "Heavy";
    if (upperName.size() != 1) return "";
    char c = upperName[0];
    if (c >= 'A' && c <= 'Z') return kLetters[c - 'A'];
    if (c >= '0' && c <= '9') return kDigits[c - '0'];
    return "";
}

std::string NumberText(double n) {
    char text[64];
    if (std::isfinite(n) && std::fabs(n) < 1e15 && n == std::trunc(n))
        std::snprintf(text, sizeof text, "%.0f", n);
    else
        std::snprintf(text, sizeof text, "%.4f", n);
    std::string s = text;
    // Only a text with a decimal point may lose zeros, otherwise 100 would become 1. So 2.5 goes
    // from 2.5000 to 2.5.
    if (s.find('.') != std::string::npos && s.find_first_of("en") == std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    return s;
}

std::string ClockText(double seconds) {
    // Written as a negation so that a time that is not a number also becomes 0.
    if (!(seconds > 0.0)) seconds = 0.0;
    // 359999 seconds is 99:59:59, the last time with two-digit hours.
    if (seconds > 359999.0) seconds = 359999.0;
    long total = static_cast<long>(std::floor(seconds));
    char text[64];
    // 3725.9 seconds is floored to 3725 and gives 01:02:05.
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
    return text;
}

std::string TranscriptText(const AdventureTranscript& transcript) {
    std::string out;
    for (const TranscriptLine& line : transcript.lines) {
        char head[40];
        // The kind is padded to nine characters so that the texts line up; only this head is
        // bounded by the buffer, the text is appended whole.
        std::snprintf(head, sizeof head, "[%s] %-9s", ClockText(line.time).c_str(), line.kind.c_str());
        out += head;
        out += SingleByteToUtf8(line.text);  // the host's single-byte text, printed as UTF-8
        out += "\n";
    }
    return out;
}
