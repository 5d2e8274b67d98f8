// Spelling a text out in the script: one Say subroutine call per letter, digit and point.
#pragma once

// Upper-cases text in place and writes one "\tgosub Say%c\n" per letter or digit and
// "\tgosub SayPNT\n" per point; other characters write nothing.
void WriteSpelledText(char* text);
