// The preview's transcript: what a pilot sees and hears, with the simulated time.
#pragma once

#include <string>
#include <vector>

struct TranscriptLine {
    double time;       // simulated seconds since the start
    std::string kind;  // PRINT, PLAY, SAY, RADIO, WEATHER, RUNWAY, CENTRE, LEG, FLIGHT, ...
    std::string text;
};

// A sound file the script played, spoken characters included.
struct PlayedSound {
    double time;
    std::string path;
};

struct AdventureTranscript {
    std::vector<TranscriptLine> lines;
    std::vector<PlayedSound> sounds;  // in the order played
    std::vector<std::string> pendingWords;  // spoken characters not yet written as one line
    double pendingTime = 0.0;
};

void AddTranscriptLine(AdventureTranscript* transcript, double time, const std::string& kind,
                       const std::string& text);
// A spoken character joins the words of the line being spoken.
void AddSpokenWord(AdventureTranscript* transcript, double time, const std::string& word);
// Writes the spoken words, if any, as one SAY line.
void FlushSpeech(AdventureTranscript* transcript);

// The word a pilot hears for the spoken-character subroutine Say<name>: "A" -> "Alpha",
// "9" -> "Niner", "PNT" -> "Point", "HEAVY" -> "Heavy"; empty for any other name.
std::string SpokenWord(const std::string& upperName);

// A number as the transcript shows it: whole numbers without decimals, others with up
// to four.
std::string NumberText(double number);

// "HH:MM:SS" of a number of seconds (negative and huge values are clamped).
std::string ClockText(double seconds);
// The transcript as text, one "[HH:MM:SS] KIND    text" per line.
std::string TranscriptText(const AdventureTranscript& transcript);
