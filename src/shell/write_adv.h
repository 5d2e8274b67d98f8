// The plug-in's one export.
#pragma once

#include <cstdint>

struct AdvParams;

// The calling convention of the export. The Windows build makes the plug-in twice:
// ADVTWK2.DLL with __cdecl (the caller removes the arguments) and a second one with
// __stdcall. It must match the host's call: the other one corrupts the host's stack.
// Empty (the compiler's default) everywhere else.
#ifndef ADV_EXPORTCALL
#define ADV_EXPORTCALL
#endif

// Shows the options dialog, then runs one generation. 1 success, 2 the script could
// not be created or written, 7 the leg list could not be created.
extern "C" int32_t ADV_EXPORTCALL WriteAdv(const char* outputPath, AdvParams* params);
