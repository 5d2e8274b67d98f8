// One generation: gathers the flight, writes the script and the briefing.
// Run state (shell/run_state.h): sets every member at the start, calls the writers in
// the file's order, and frees the lists and the outputs not put in place on every way out.
#pragma once

#include <cstdint>

struct AdvParams;

// 1 success; 2 the script could not be created or written (or the plan has fewer than
// two legs); 7 the leg list could not be created or a record could not be kept.
int32_t GenerateAdventure(const char* outputPath, AdvParams* params, int takeoffAnnounce,
                          int landingAnnounce);

constexpr int32_t kRunSuccess = 1;
constexpr int32_t kRunCannotWrite = 2;
constexpr int32_t kRunNoLegList = 7;
