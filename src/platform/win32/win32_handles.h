// The two handles the options dialog needs, taken when the library is attached.
#pragma once

#include <windows.h>

// The library's own instance: the dialog template is loaded from it.
extern HINSTANCE moduleHandle;
// The window that was active at attach time: owner of the dialog.
extern HWND ownerWindow;
