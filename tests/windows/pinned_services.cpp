/*
 * Answers chosen system calls of a loaded plug-in with fixed values, so that a run depends on its
 * settings and not on the machine. PinServices copies the settings into one shared record and
 * rebinds the imports they ask for; the replacements read that record at each call and pass what
 * they do not answer to the function the import pointed at before. Allocation failure is armed
 * separately and keeps its own counters. All this state is file-wide and has no lock.
 */
#include "pinned_services.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "import_patch.h"

namespace {

PinnedServices pinned;

DWORD WINAPI PinnedGetTickCount() { return pinned.tick; }

// The result is UTC, since no time zone is applied. With epochSeconds 0, ticks is
// 116444736000000000, which converts to 1970-01-01 00:00:00.
void WINAPI PinnedGetLocalTime(SYSTEMTIME* time) {
    // FILETIME counts 100 ns steps since 1601-01-01; 1970-01-01 is 11644473600 s later.
    ULONGLONG ticks = (static_cast<ULONGLONG>(pinned.epochSeconds) + 11644473600ULL) * 10000000ULL;
    FILETIME file{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    FileTimeToSystemTime(&file, time);
}

using GetLocaleInfoFunction = int(WINAPI*)(LCID, LCTYPE, LPSTR, int);
GetLocaleInfoFunction realGetLocaleInfoA = nullptr;

int WINAPI PinnedGetLocaleInfoA(LCID locale, LCTYPE type, LPSTR buffer, int size) {
    // The mask drops option flags in the high word, such as LOCALE_NOUSEROVERRIDE, so a query
    // carrying them is still recognised.
    if ((type & 0xFFFF) != LOCALE_ICOUNTRY) return realGetLocaleInfoA(locale, type, buffer, size);
    char text[16];
    int length = std::snprintf(text, sizeof text, "%ld", pinned.countryCode);
    // Size 0 asks for the room needed, counting the terminating null: country code 49 gives 3.
    if (size == 0) return length + 1;
    if (!buffer || size < length + 1) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, text, length + 1);
    return length + 1;
}

// The dialog without a window: the plug-in's own dialog procedure hears the clicks the
// options ask for, then OK; the boxes it asks about answer from here.
HWND const kPinnedDialog = reinterpret_cast<HWND>(0x7A11);
// Index 0 is the box with control id 1001, index 1 the one with 1002; id - 1001 maps between them.
bool boxState[2];
bool dialogEnded = false;
INT_PTR dialogResult = 0;

using SendDlgItemMessageFunction = LRESULT(WINAPI*)(HWND, int, UINT, WPARAM, LPARAM);
using EndDialogFunction = BOOL(WINAPI*)(HWND, INT_PTR);
SendDlgItemMessageFunction realSendDlgItemMessageA = nullptr;
EndDialogFunction realEndDialog = nullptr;

// For the pinned dialog only BM_GETCHECK on the two boxes gets a real answer. Other messages
// return 0 and go no further, because the handle belongs to no window.
LRESULT WINAPI PinnedSendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    if (dialog != kPinnedDialog) return realSendDlgItemMessageA(dialog, id, message, wParam, lParam);
    if (message != BM_GETCHECK || (id != 1001 && id != 1002)) return 0;
    return boxState[id - 1001] ? BST_CHECKED : BST_UNCHECKED;
}

// Only records the end. PinnedDialogBoxParamA is still running the dialog procedure at this point
// and returns the stored result afterwards.
BOOL WINAPI PinnedEndDialog(HWND dialog, INT_PTR result) {
    if (dialog != kPinnedDialog) return realEndDialog(dialog, result);
    dialogEnded = true;
    dialogResult = result;
    return TRUE;
}

// Runs a whole dialog session inside one call: WM_INITDIALOG, a click for each wanted box, then a
// click on id 1000 as OK. The procedure's calls to SendDlgItemMessageA and EndDialog come back to
// the two replacements above, so all three must be bound together.
INT_PTR WINAPI PinnedDialogBoxParamA(HINSTANCE, LPCSTR, HWND, DLGPROC procedure, LPARAM parameter) {
    boxState[0] = boxState[1] = false;
    dialogEnded = false;
    procedure(kPinnedDialog, WM_INITDIALOG, 0, parameter);
    const bool wanted[2] = {pinned.takeoffBox, pinned.landingBox};
    for (int i = 0; i < 2; ++i) {
        if (!wanted[i]) continue;
        // Ticked before the click is reported, so a procedure that reads the box while handling
        // the click sees the new state.
        boxState[i] = true;
        procedure(kPinnedDialog, WM_COMMAND, MAKEWPARAM(1001 + i, BN_CLICKED), 0);
    }
    procedure(kPinnedDialog, WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED), 0);
    // dialogResult is not reset between sessions; this check keeps an earlier session's result
    // from being returned. -1 is also what the real DialogBoxParamA returns on failure.
    if (!dialogEnded) {
        std::printf("FAIL the dialog procedure did not end the dialog on OK\n");
        return -1;
    }
    return dialogResult;
}

// Files made exclusively fail with the error asked for; every other open goes through.
using CreateFileFunction = HANDLE(WINAPI*)(LPCSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE);
CreateFileFunction realCreateFileA = nullptr;

HANDLE WINAPI PinnedCreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                DWORD disposition, DWORD flags, HANDLE templateFile) {
    if (disposition == CREATE_NEW) {
        SetLastError(pinned.failCreateNew);
        return INVALID_HANDLE_VALUE;
    }
    return realCreateFileA(name, access, share, security, disposition, flags, templateFile);
}

// Allocation failure.
using MallocFunction = void*(__cdecl*)(size_t);
using CallocFunction = void*(__cdecl*)(size_t, size_t);
using ReallocFunction = void*(__cdecl*)(void*, size_t);
MallocFunction realMalloc = nullptr;
CallocFunction realCalloc = nullptr;
ReallocFunction realRealloc = nullptr;
bool allocArmed = false;
bool allocPersistent = false;
long allocCountdown = 0;
long allocCalls = 0;
long allocFailures = 0;

// Counts one allocation and decides whether it fails. With countdown 3, two calls pass and the
// third brings it to 0 and fails; it then stays at 0 and later calls pass. When persistent, it is
// put back to 1, so the next call reaches 0 again and fails too. A countdown of 0 at the start
// only counts.
bool AllocationFails() {
    if (!allocArmed) return false;
    ++allocCalls;
    bool fails = false;
    if (allocCountdown > 0) {
        fails = --allocCountdown == 0;
        if (fails && allocPersistent) allocCountdown = 1;
    }
    if (fails) ++allocFailures;
    return fails;
}

void* __cdecl FailingMalloc(size_t size) { return AllocationFails() ? nullptr : realMalloc(size); }
void* __cdecl FailingCalloc(size_t count, size_t size) {
    return AllocationFails() ? nullptr : realCalloc(count, size);
}
void* __cdecl FailingRealloc(void* block, size_t size) {
    // realloc(p, 0) frees; it is no allocation that can fail.
    if (size != 0 && AllocationFails()) return nullptr;
    return realRealloc(block, size);
}

// Passing nullptr for real suits a replacement that never forwards. *real is written only on
// success, *error only on failure.
bool Bind(HMODULE plugin, const char* dll, const char* function, void* replacement, void** real,
          std::string* error) {
    void* previous = PatchImport(plugin, dll, function, replacement);
    if (!previous) {
        *error = std::string("the plug-in does not import ") + dll + "!" + function;
        return false;
    }
    if (real) *real = previous;
    return true;
}

}  // namespace

// Stops at the first missing import, leaving those already bound in place. Bind once per module: a
// second binding would return the replacement itself as the previous function, and forwarding
// would then call itself without end.
bool PinServices(HMODULE plugin, const PinnedServices& services, std::string* error) {
    pinned = services;
    void* real = nullptr;
    if (services.pinTick &&
        !Bind(plugin, "KERNEL32.dll", "GetTickCount", reinterpret_cast<void*>(PinnedGetTickCount), nullptr, error))
        return false;
    if (services.pinTime &&
        !Bind(plugin, "KERNEL32.dll", "GetLocalTime", reinterpret_cast<void*>(PinnedGetLocalTime), nullptr, error))
        return false;
    if (services.pinCountry) {
        if (!Bind(plugin, "KERNEL32.dll", "GetLocaleInfoA", reinterpret_cast<void*>(PinnedGetLocaleInfoA), &real, error))
            return false;
        realGetLocaleInfoA = reinterpret_cast<GetLocaleInfoFunction>(real);
    }
    if (services.pinBoxes) {
        if (!Bind(plugin, "USER32.dll", "DialogBoxParamA", reinterpret_cast<void*>(PinnedDialogBoxParamA), nullptr, error))
            return false;
        if (!Bind(plugin, "USER32.dll", "SendDlgItemMessageA", reinterpret_cast<void*>(PinnedSendDlgItemMessageA), &real, error))
            return false;
        realSendDlgItemMessageA = reinterpret_cast<SendDlgItemMessageFunction>(real);
        if (!Bind(plugin, "USER32.dll", "EndDialog", reinterpret_cast<void*>(PinnedEndDialog), &real, error))
            return false;
        realEndDialog = reinterpret_cast<EndDialogFunction>(real);
    }
    if (services.failCreateNew != 0) {
        if (!Bind(plugin, "KERNEL32.dll", "CreateFileA", reinterpret_cast<void*>(PinnedCreateFileA), &real, error))
            return false;
        realCreateFileA = reinterpret_cast<CreateFileFunction>(real);
    }
    return true;
}

bool ArmPluginAllocationFailure(HMODULE plugin, long countdown, bool persistent, std::string* error) {
    // Binds only while realMalloc is unset, so arming again for a later call does not take
    // FailingMalloc for the real function.
    if (!realMalloc) {
        void* real = nullptr;
        if (!Bind(plugin, "msvcrt.dll", "malloc", reinterpret_cast<void*>(FailingMalloc), &real, error)) return false;
        realMalloc = reinterpret_cast<MallocFunction>(real);
        if (!Bind(plugin, "msvcrt.dll", "calloc", reinterpret_cast<void*>(FailingCalloc), &real, error)) return false;
        realCalloc = reinterpret_cast<CallocFunction>(real);
        if (!Bind(plugin, "msvcrt.dll", "realloc", reinterpret_cast<void*>(FailingRealloc), &real, error)) return false;
        realRealloc = reinterpret_cast<ReallocFunction>(real);
    }
    // Set only after all three imports are bound. The counters restart here, so they cover the
    // calls since the latest arming.
    allocArmed = true;
    allocPersistent = persistent;
    allocCountdown = countdown;
    allocCalls = 0;
    allocFailures = 0;
    return true;
}

// The imports stay bound and simply forward from now on. allocCalls and allocFailures keep their
// values, so they can be read after disarming.
void DisarmPluginAllocationFailure() {
    allocArmed = false;
    allocCountdown = 0;
}

long PluginAllocationCalls() { return allocCalls; }
long PluginAllocationFailures() { return allocFailures; }
