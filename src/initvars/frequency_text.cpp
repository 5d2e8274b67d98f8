#include "initvars/frequency_text.h"

#include <cstring>

void RepairFrequencyText(char* text) {
    for (const char* p = text; *p; ++p) {
        if ((*p < '0' || *p > '9') && *p != '.') {
            std::strcpy(text, "0");
            return;
        }
    }
    size_t length = std::strlen(text);
    if (length == 0) return;
    char last = text[length - 1];
    // A last digit 2 or 7 stands for a 25 kHz channel ending in 25 or 75.
    if (last == '2' || last == '7') {
        text[length] = '5';
        text[length + 1] = '\0';
    }
}
