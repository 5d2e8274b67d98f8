// The text briefing beside the script.
// Run state (shell/run_state.h): reads legs; replaces briefingOutput with the briefing
// written and closed, or left empty when it cannot be; writes no script.
#pragma once

struct AdvParams;

// Writes the briefing (".brf" beside outputPath) through the run's briefing output;
// a briefing that cannot be written is skipped without a word.
void WriteBriefing(const char* outputPath, const AdvParams* params);
// Formats an angle as degrees, minutes and seconds into buffer (32 characters);
// kind 1 is a latitude, any other a longitude. Returns buffer.
char* FormatDms(char* buffer, double angle, int kind);
