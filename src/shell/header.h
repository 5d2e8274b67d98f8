// The generated half's banner, TITLE and DESCRIPTION lines, and the welcome subroutines.
// Run state (shell/run_state.h): WriteHeader reads legs, sets filedAltitude and writes
// script; WriteWelcome writes script.
#pragma once

// Sets filedAltitude.
void WriteHeader(const char* outputPath);
// DLL_revision and WelcomeMsg.
void WriteWelcome();

extern const char kProductVersionText[];  // "2.X.X"
extern const char kLibraryVersionText[];  // "2.0.0.6"
