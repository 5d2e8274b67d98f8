/*
 * Captures the library's instance and the active window for the options dialog at process attach,
 * then primes exception handling; process detach undoes any frame registration, and thread
 * notifications change nothing.
 */
#include <windows.h>

#include "platform/win32/exception_primer.h"
#include "platform/win32/win32_handles.h"

HINSTANCE moduleHandle = nullptr;
HWND ownerWindow = nullptr;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        moduleHandle = instance;
        ownerWindow = GetActiveWindow();
        PrimeExceptionHandling();
    } else if (reason == DLL_PROCESS_DETACH) {
        ReleaseExceptionHandling();
    }
    // The primer's result is not consulted, so it never stops the library from loading.
    return TRUE;
}
