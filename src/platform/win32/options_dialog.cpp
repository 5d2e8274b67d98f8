#include <windows.h>

#include "platform/dialog_commands.h"
#include "platform/platform.h"
#include "platform/win32/win32_handles.h"

// Handles WM_COMMAND only, keyed on the control ID whatever the notification code. The
// boxes are automatic check boxes: the click has toggled the box before it is read.
static INT_PTR CALLBACK MainDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message != WM_COMMAND) return FALSE;
    int controlId = LOWORD(wParam);
    bool checked = false;
    if (controlId == kDialogTakeoffBox || controlId == kDialogLandingBox)
        checked = SendDlgItemMessageA(dialog, controlId, BM_GETCHECK, 0, 0) == BST_CHECKED;
    bool endDialog = false;
    bool handled = HandleDialogCommand(controlId, checked, &endDialog);
    if (endDialog) EndDialog(dialog, 0);
    return handled ? TRUE : FALSE;
}

long PlatformRunOptionsDialog() {
    INT_PTR result = DialogBoxParamA(moduleHandle, "MainDialog", ownerWindow, MainDialogProc, 0);
    return static_cast<long>(result);
}
