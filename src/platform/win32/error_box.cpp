/*
 * Shows the text in an ownerless error box and returns once the user dismisses it.
 */
#include <windows.h>

#include "platform/platform.h"

void PlatformErrorBox(const char* text) { MessageBoxA(nullptr, text, "Error", MB_ICONERROR | MB_OK); }
