/*
 * Turns a text into script subroutine calls, upper-casing it first so that the A-to-Z test also
 * catches small letters.
 */
#include "atc/spelled_text.h"

#include "shell/script_writer.h"
#include "text/ascii_case.h"

void WriteSpelledText(char* text) {
    UpperAsciiInPlace(text);
    for (const char* p = text; *p; ++p) {
        bool letter = *p >= 'A' && *p <= 'Z';
        bool digit = *p >= '0' && *p <= '9';
        if (letter || digit) ScriptPrint("\tgosub Say%c\n", *p);
        else if (*p == '.') ScriptPrint("\tgosub SayPNT\n");
    }
}
