// ICAO phonetics for letters and digits, and callsigns worded as a radio call.
#include "voice/icao_words.h"

// Indexed by the distance from 'A', so the order must stay alphabetical; the digit words below are
// indexed by value in the same way.
static const char* const kLetterWords[26] = {
    "Alfa",  "Bravo",   "Charlie", "Delta",  "Echo",   "Foxtrot", "Golf",
    "Hotel", "India",   "Juliett", "Kilo",   "Lima",   "Mike",    "November",
    "Oscar", "Papa",    "Quebec",  "Romeo",  "Sierra", "Tango",   "Uniform",
    "Victor", "Whiskey", "Xray",   "Yankee", "Zulu"};
static const char* const kDigitWords[10] = {"Zero", "One", "Two",   "Tree",  "Fower",
                                            "Fife", "Six", "Seven", "Eight", "Niner"};

// Plain ASCII ranges, independent of the locale: a byte of an accented letter is no letter and
// ends a run in SayAsRadioCall.
static bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string IcaoWord(char c) {
    if (c >= 'A' && c <= 'Z') return kLetterWords[c - 'A'];
    if (c >= 'a' && c <= 'z') return kLetterWords[c - 'a'];
    if (IsDigit(c)) return kDigitWords[c - '0'];
    return "";
}

// An empty word adds no blank either, which is how characters without an ICAO word vanish from
// SpellIcao's result.
static void AppendWord(std::string* out, const std::string& word) {
    if (word.empty()) return;
    if (!out->empty()) *out += ' ';
    *out += word;
}

// "A1.5" becomes "Alfa One Point Fife".
std::string SpellIcao(const std::string& text) {
    std::string out;
    for (char c : text) AppendWord(&out, c == '.' ? std::string("Point") : IcaoWord(c));
    return out;
}

std::string SayAsRadioCall(const std::string& callsign) {
    std::string out;
    size_t i = 0;
    while (i < callsign.size()) {
        char c = callsign[i];
        if (IsDigit(c)) {
            AppendWord(&out, IcaoWord(c));
            ++i;
        } else if (IsLetter(c)) {
            size_t start = i;
            while (i < callsign.size() && IsLetter(callsign[i])) ++i;
            // The length of the run decides, not the blanks around it: "DLH4B" gives "DLH Fower
            // Bravo", since B stands alone after the digit.
            if (i - start == 1)
                AppendWord(&out, IcaoWord(c));
            else
                AppendWord(&out, callsign.substr(start, i - start));
        } else {
            ++i;
        }
    }
    return out;
}
