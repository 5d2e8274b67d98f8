// The text briefing beside the script.
#pragma once

struct AdvParams;

// Writes the briefing (".brf" beside outputPath) through the run's briefing output;
// a briefing that cannot be written is skipped without a word.
void WriteBriefing(const char* outputPath, const AdvParams* params);
// Formats an angle as degrees, minutes and seconds into buffer (32 characters);
// kind 1 is a latitude, any other a longitude. Returns buffer.
char* FormatDms(char* buffer, double angle, int kind);
