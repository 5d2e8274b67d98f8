#include "shell/script_writer.h"

#include <cstdarg>

#include "shell/run_state.h"
#include "shell/text_format.h"

const char kSeparatorText[] =
    ";===================================================================================";
static_assert(sizeof kSeparatorText == 85, "separator is 84 characters");

void ScriptPrint(const char* format, ...) {
    if (!script) return;
    va_list args;
    va_start(args, format);
    FormatToStreamV(script, format, args);
    va_end(args);
}

void WriteSeparator() { ScriptPrint("%s\n", kSeparatorText); }

void WriteBlankLine() { ScriptPrint("\n"); }

void OpenSection(const std::string& label) {
    WriteBlankLine();
    WriteSeparator();
    ScriptPrint("%s:\n", label.c_str());
}

void WriteReturn(FILE* stream) {
    // Through the formatter, as every other line: a write through the C library goes to
    // the file at once.
    if (stream) FormatToStream(stream, "RETURN\n");
}
