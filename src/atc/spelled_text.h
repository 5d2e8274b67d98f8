// Spelling a text out in the script: one Say subroutine call per letter, digit and point.
// Run state (shell/run_state.h): writes script, through ScriptPrint; reads nothing else.
#pragma once

// Upper-cases text in place and writes one "\tgosub Say%c\n" per letter or digit and
// "\tgosub SayPNT\n" per point; other characters write nothing.
void WriteSpelledText(char* text);
