// Rebinds one import of a loaded module: the module's own calls of that function then
// reach a replacement of the test host's, and nothing else in the process changes.
#pragma once

#include <windows.h>

// Points the import of dllName!functionName (both compared ignoring case) in module's
// import address table at replacement. Returns the function it pointed at before, or
// nullptr when the module does not import the function by name.
void* PatchImport(HMODULE module, const char* dllName, const char* functionName, void* replacement);
