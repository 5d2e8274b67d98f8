// The words a radio call uses for letters and digits (ICAO phonetics) and for a callsign.
#pragma once

#include <string>

// The ICAO word of a letter (either case) or digit: "Alfa" ... "Zulu", "Zero", "One",
// "Two", "Tree", "Fower", "Fife", "Six", "Seven", "Eight", "Niner"; empty for anything else.
std::string IcaoWord(char c);

// Every letter and digit of text as its ICAO word, separated by blanks; a point is
// "Point"; other characters are skipped.
std::string SpellIcao(const std::string& text);

// A callsign as a radio call says it: a run of two or more letters stays a word
// ("Lufthansa"), a single letter and every digit is said in ICAO words
// ("Speedbird 12A" -> "Speedbird One Two Alfa"); other characters separate words.
std::string SayAsRadioCall(const std::string& callsign);
