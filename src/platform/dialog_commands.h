// The options dialog's controls and the command handler the dialog feeds: the
// platform's dialogs (Win32 and POSIX) call the handler through this header, the
// plug-in implements it (shell/options_dialog.cpp). The platform never includes the
// shell.
#pragma once

constexpr int kDialogOk = 1000;
constexpr int kDialogTakeoffBox = 1001;
constexpr int kDialogLandingBox = 1002;

// WM_COMMAND for controlId; boxChecked is the box's state after the click (only read
// for the two boxes). Returns whether the command was handled (the dialog procedure's
// TRUE); sets *endDialog when the dialog is to end with result 0.
bool HandleDialogCommand(int controlId, bool boxChecked, bool* endDialog);
