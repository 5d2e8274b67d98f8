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

// One transmission the script marked: the sounds played between its start and its end
// (sounds[firstSound] up to but not including sounds[endSound]), the time of its end and
// where its line goes (before lines[lineIndex]; lines.size() then: after the last).
struct MarkedTransmission {
    size_t firstSound = 0, endSound = 0;
    double time = 0.0;
    size_t lineIndex = 0;
};

struct AdventureTranscript {
    std::vector<TranscriptLine> lines;
    std::vector<PlayedSound> sounds;  // in the order played
    std::vector<std::string> pendingWords;  // spoken characters not yet written as one line
    double pendingTime = 0.0;
    std::vector<MarkedTransmission> transmissions;  // in the order they ended
    bool transmitting = false;                      // a start without its end yet
    size_t transmissionStart = 0;                   // the first sound of that one
};

void AddTranscriptLine(AdventureTranscript* transcript, double time, const std::string& kind,
                       const std::string& text);
// A spoken character joins the words of the line being spoken.
void AddSpokenWord(AdventureTranscript* transcript, double time, const std::string& word);
// Writes the spoken words, if any, as one SAY line.
void FlushSpeech(AdventureTranscript* transcript);

// The script marks a transmission's start and end: the sounds played between are one
// transmission. A start while one is open begins it again (the sounds before are in
// none); an end without a start is no transmission.
void BeginTransmission(AdventureTranscript* transcript);
void EndTransmission(AdventureTranscript* transcript, double time);

// The word a pilot hears for the spoken-character subroutine Say<name>: "A" -> "Alpha",
// "9" -> "Niner", "PNT" -> "Point", "HEAVY" -> "Heavy"; empty for any other name.
std::string SpokenWord(const std::string& upperName);

// A number as the transcript shows it: whole numbers without decimals, others with up
// to four.
std::string NumberText(double number);

// "HH:MM:SS" of a number of seconds (negative and huge values are clamped).
std::string ClockText(double seconds);
// The transcript as text, one "[HH:MM:SS] KIND    text" per line, in UTF-8: the
// script's bytes above 127 are taken as the characters of those codes.
std::string TranscriptText(const AdventureTranscript& transcript);
