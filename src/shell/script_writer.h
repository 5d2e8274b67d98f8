// The one write primitive onto the open script, and the three small writers.
// Run state (shell/run_state.h): ScriptPrint and the writers but WriteReturn write
// script, nothing when there is none; WriteReturn writes the stream it is given.
#pragma once

#include <cstdio>
#include <string>

#include "shell/printf_format.h"

// Every integer the script's texts format is 32-bit. A "%ld" is passed a long made
// from it, so that -Wformat checks each call on every platform.
void ScriptPrint(const char* format, ...) ADV_PRINTF_FORMAT(1, 2);
void WriteSeparator();
void WriteBlankLine();
void WriteReturn(FILE* stream);
// Opens a subroutine: a blank line, the separator, then "label:".
void OpenSection(const std::string& label);

// ";" and 83 "=", 84 characters.
extern const char kSeparatorText[];
