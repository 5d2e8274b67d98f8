// The plug-in's one export.
#pragma once

#include <cstdint>

struct AdvParams;

// The calling convention of the export. The Windows build sets it from the configure
// option ADVTWK2_EXPORT_CALL: __cdecl by default (the caller removes the arguments),
// __stdcall on request. It must match the host's call: the other one corrupts the
// host's stack. Empty (the compiler's default) everywhere else.
#ifndef ADV_EXPORTCALL
#define ADV_EXPORTCALL
#endif

// Shows the options dialog, then runs one generation. 1 success, 2 the script could
// not be created or written, 7 the leg list could not be created.
extern "C" int32_t ADV_EXPORTCALL WriteAdv(const char* outputPath, AdvParams* params);
