// Words of the frequency rows' unit names.
#include "plan/unit_names.h"

#include "text/ascii_case.h"

// Splits a unit name into upper-cased words and compares each with the wanted one; the advisory
// test runs this once per listed word until one matches.
bool HasUnitWord(const std::string& name, const char* word) {
    std::string target = UpperAsciiText(word), current;
    // The added blank closes the last word, which would otherwise never be compared.
    for (char c : name + " ") {
        if (c == ' ' || c == '/' || c == '-' || c == '(' || c == ')' || c == '.' || c == ',') {
            if (current == target) return true;
            current.clear();
        } else {
            current += UpperAscii(c);
        }
    }
    return false;
}

bool IsAdvisoryUnit(const std::string& name) {
    static const char* const kWords[] = {"TCA", "GCA",  "INFO", "INFORMATION", "ADVISORY", "FIS", "TRSA", "CLASS",
                                         "PAR", "MIL",  "MILITARY", "ARMY", "NAVY",    "AFB", "RAF",  "NAS", "OPS"};
    // Whole words only: "MILAN TOWER" does not match MIL.
    for (const char* w : kWords)
        if (HasUnitWord(name, w)) return true;
    return false;
}
